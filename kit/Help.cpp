/*
 * Stores a control's help as two named properties on the component, where the help strip reads
 * them.
 */
#include "kit/Help.h"

namespace qel
{
void setHelp (juce::Component& c, const juce::String& name, const juce::String& description)
{
    c.getProperties().set (helpNameProperty, name);
    c.getProperties().set (helpDescriptionProperty, description);
}
} // namespace qel
