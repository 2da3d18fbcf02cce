// The word stage of Field::makeText. Temporary: it finds no words, so every
// character keeps word -1 and the word, pronunciation and syllable lists stay
// empty until the pronunciation stage replaces this file.

#include "engine/Field.h"

namespace Swashels
{
void Field::addWords (Text&) const {}
} // namespace Swashels
