// The preset pill's edited mark: whether the sound or the text differ from the
// preset the pill names.

#pragma once

#include <juce_data_structures/juce_data_structures.h>

class SwashelsProcessor;

// With a user preset loaded, compares with that preset's file, read only when
// the loaded name differs from cachedName (cachedName and cachedState are the
// cache, which a save or delete clears); an unreadable file is never edited.
// Otherwise asks the processor whether the factory preset was edited and
// compares the text with the factory preset's text. "output" never counts,
// nor does the text while the processor keeps its text.
bool presetIsEdited (SwashelsProcessor& processor, juce::String& cachedName, juce::ValueTree& cachedState);
