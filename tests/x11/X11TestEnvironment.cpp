// JUCE's message manager and a scratch home folder for the tests that open
// real windows, plus the X error handler JUCE installs only in a standalone
// application: without it the first harmless X error (a BadAtom from a
// property call under a bare Xvfb) ends the process.

#include "ScratchHomeGuiEnvironment.h"

#include <cstdlib>
#include <dlfcn.h>

namespace
{
// Xlib's handler type, declared by hand: Xlib.h clashes with juce::Font.
using XErrorHandler = int (*) (void* display, void* event);
using SetErrorHandler = XErrorHandler (*) (XErrorHandler);

int ignoreXError (void*, void*)
{
    return 0;
}

void installXErrorHandler()
{
    // JUCE opens libX11 itself at run time; the handler is set in the same library.
    if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL))
        if (auto set = reinterpret_cast<SetErrorHandler> (dlsym (x11, "XSetErrorHandler")))
            set (ignoreXError);
}

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (
    new testsupport::ScratchHomeGuiEnvironment ("clattermere-x11-", [] {
        if (std::getenv ("DISPLAY") != nullptr)
            installXErrorHandler();
    }));
} // namespace
