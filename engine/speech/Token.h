#pragma once

// A token is one phone or one pause of an utterance: the unit that words,
// syllables, spoken letter names and babble are made of.

namespace Swashels::speech
{
struct Phone;

struct Token
{
    const Phone* phone = nullptr; // null for a pause
    int stress = 1;               // ARPAbet stress digit; 1 for consonants and pauses
    bool boundary = false;        // last token before a comma, full stop or bar, or of a syllable
    float pause = 0.0f;           // pause length in milliseconds; 0 for phones
};
} // namespace Swashels::speech
