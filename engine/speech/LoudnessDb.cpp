// Loudness lifts of the vowels, diphthongs and sonorants: close vowels carry
// less energy through the resonators than open ones and are raised to match.

#include "engine/speech/LoudnessDb.h"

namespace Swashels::speech
{
namespace
{
struct Lift
{
    std::string_view name;
    double db;
};

// AA is the reference, so it is not listed.
const Lift lifts[] = {
    { "IY", 6.7 }, { "IH", 5.8 }, { "EH", 4.5 }, { "AE", 3.1 }, { "AO", 2.1 },
    { "UW", 4.7 }, { "AH", 2.6 }, { "AX", 2.6 }, { "ER", 2.1 }, { "UH", 3.5 },
    { "EY", 4.4 }, { "AY", 0.6 }, { "OW", 3.7 }, { "AW", 1.0 }, { "OY", 2.5 },
    { "L", 0.0 },  { "R", 0.0 },  { "W", 3.0 },  { "Y", 3.0 },
    { "M", 0.0 },  { "N", 0.0 },  { "NG", 0.0 },
};
} // namespace

double loudnessDb (std::string_view phoneName) noexcept
{
    for (const auto& lift : lifts)
        if (lift.name == phoneName)
            return lift.db;
    return 0.0;
}
} // namespace Swashels::speech
