#pragma once

// Which characters the instrument treats as space, and which sound kind an
// 8-bit code plays as. The engine, the text fitting and the editor's legend
// all classify characters through these two functions, so they never disagree.

namespace Swashels
{
// Tab to carriage return, the space, the no-break space and the other
// Unicode spaces, the line and paragraph separators and the byte-order mark.
constexpr bool isSpace (char32_t c) noexcept
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0 || c == 0x1680
        || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F
        || c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

// The sound kind (0..17) of a code 0..255: its top three bits, except that a
// robot voice (1..10) takes over the codes below 32 and from 64 to 127.
constexpr int kindOf (int code, int voice) noexcept
{
    return voice > 0 && (code < 32 || (code >= 64 && code < 128)) ? voice + 7 : code >> 5;
}
} // namespace Swashels
