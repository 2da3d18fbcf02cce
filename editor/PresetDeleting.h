// Deleting the loaded user preset's file.

#pragma once

#include <juce_core/juce_core.h>

class SwashelsProcessor;

// Deletes the file of the user preset name; true when it is gone afterwards
// (a file already deleted from outside counts as deleted). Nothing is deleted
// when name does not lead to a file of exactly that preset name. On success
// "userPreset" is cleared if it still names name; the parameters and the text
// stay as they are.
bool deletePreset (SwashelsProcessor& processor, const juce::String& name);

// The texts of the delete confirmation and of a failed delete.
juce::String deleteQuestion (const juce::String& name);
juce::String notDeletedMessage (const juce::String& name);
