#pragma once

// Fills the shared lexicon from the embedded pronouncing dictionary.

namespace Swashels::speech
{
// Decompresses and reads the dictionary into sharedLexicon(), once per
// process; later calls return at once. Call on the message thread before the
// first text is made.
void loadWords();
} // namespace Swashels::speech
