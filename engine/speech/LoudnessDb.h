#pragma once

// Loudness lift of the voiced phones: how many dB a phone's voicing level is
// raised so that vowels and sonorants sound equally loud.

#include <string_view>

namespace Swashels::speech
{
// The lift in dB for an ARPAbet phone name; 0 for names without one.
double loudnessDb (std::string_view phoneName) noexcept;
} // namespace Swashels::speech
