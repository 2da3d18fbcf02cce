// Help texts: every control of a product carries a short title and a text,
// kept in two component properties that the help strip (qel::InfoStrip) reads.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace qel
{
/** The property holding a component's help title; a component has help when
    it has this property, even an empty one. */
inline const juce::Identifier helpNameProperty { "qelHelpName" };

/** The property holding a component's help text. */
inline const juce::Identifier helpDescriptionProperty { "qelHelpDescription" };

/** Gives a component its help title and text, replacing earlier ones. */
void setHelp (juce::Component& c, const juce::String& name, const juce::String& description);
} // namespace qel
