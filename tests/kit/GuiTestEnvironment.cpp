// JUCE's message manager and a scratch home folder for the interface tests.

#include "ScratchHomeGuiEnvironment.h"

namespace
{
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment (new testsupport::ScratchHomeGuiEnvironment ("clattermere-ui-"));
} // namespace
