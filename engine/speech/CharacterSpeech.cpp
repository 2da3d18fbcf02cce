// Builds the spoken names and babble syllables of all 256 character codes.

#include "engine/speech/CharacterSpeech.h"

#include "engine/speech/BabbleSyllable.h"
#include "engine/speech/LetterName.h"
#include "engine/speech/Parse.h"

namespace Swashels::speech
{
CharacterSpeech::CharacterSpeech()
{
    for (int code = 0; code < 256; ++code)
    {
        // letterName is empty for everything but letters and digits.
        spoken[(size_t) code] = parse (letterName (static_cast<char32_t> (code)));
        babble[(size_t) code] = parse (babbleSyllable (code));
    }
}

const CharacterSpeech& characterSpeech()
{
    static const CharacterSpeech table;
    return table;
}
} // namespace Swashels::speech
