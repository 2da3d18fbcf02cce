// Writing and defensive reading of the processor's saved state.

#include "core/StateFormat.h"

#include "core/XmlNesting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
const juce::String stateMagic { "SWASHELS-STATE" };
constexpr int stateVersion = 1;

// The length of the string at bytes: up to its zero byte, or all that is available.
size_t lengthOfString (const char* bytes, size_t available)
{
    const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, available));
    return zero != nullptr ? (size_t) (zero - bytes) : available;
}

// XML that gives an element the same attribute twice is not well-formed, yet
// JUCE keeps both: the tree would then read one value and save the other.
// Property names are pooled identifiers, so equal names share an address.
bool repeatsAProperty (const juce::ValueTree& tree)
{
    std::vector<const void*> names;
    names.reserve ((size_t) tree.getNumProperties());

    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.push_back (tree.getPropertyName (i).getCharPointer().getAddress());

    std::sort (names.begin(), names.end());

    if (std::adjacent_find (names.begin(), names.end()) != names.end())
        return true;

    for (const auto& child : tree)
        if (repeatsAProperty (child))
            return true;

    return false;
}

void dropTextElements (juce::XmlElement& element)
{
    element.deleteAllTextElements();

    for (auto* child : element.getChildIterator())
        dropTextElements (*child);
}
} // namespace

const juce::Identifier StateFormat::treeType { "SWASHELS" };
const juce::Identifier StateFormat::textId { "text" };
const juce::Identifier StateFormat::keepTextId { "keepText" };
const juce::Identifier StateFormat::userPresetId { "userPreset" };
const juce::Identifier StateFormat::paramType { "PARAM" };
const juce::Identifier StateFormat::paramId { "id" };
const juce::Identifier StateFormat::paramValue { "value" };

void StateFormat::write (juce::MemoryBlock& block, const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out (block, false);
    out.writeString (stateMagic);
    out.writeInt (stateVersion);

    std::unique_ptr<juce::XmlElement> xml;
    if (tree.isValid())
        xml = tree.createXml();

    out.writeString (xml != nullptr ? xml->toString() : juce::String());
}

juce::ValueTree StateFormat::read (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    const auto available = (size_t) size;

    // The magic, compared byte for byte with its zero byte.
    const auto magicBytes = stateMagic.toRawUTF8();
    const auto magicLength = std::strlen (magicBytes);

    if (available < magicLength + 1 || std::memcmp (bytes, magicBytes, magicLength + 1) != 0)
        return {};

    // The version (4 bytes) is not examined; a state cut short inside it has
    // no XML and is rejected below.
    auto position = juce::jmin (available, magicLength + 1 + 4);

    const auto* xmlBytes = bytes + position;
    const auto xmlLength = lengthOfString (xmlBytes, available - position);

    if (xmlLength == 0 || xmlLength > (size_t) std::numeric_limits<int>::max()
        || ! juce::CharPointer_UTF8::isValidString (xmlBytes, (int) xmlLength))
        return {};

    const auto parsed = treeFromXml (juce::String::fromUTF8 (xmlBytes, (int) xmlLength));

    if (! parsed.isValid() || ! parsed.getType().toString().equalsIgnoreCase (treeType.toString()))
        return {};

    // Keep the type exact, so a later save writes "SWASHELS" again.
    juce::ValueTree tree (treeType);
    tree.copyPropertiesAndChildrenFrom (parsed, nullptr);
    return tree;
}

juce::ValueTree StateFormat::treeFromXml (const juce::String& text)
{
    if (! xmlNestingWithin (text, maxDepth))
        return {};

    const auto xml = juce::XmlDocument (text).getDocumentElement();
    if (xml == nullptr)
        return {};

    dropTextElements (*xml);
    auto tree = juce::ValueTree::fromXml (*xml);

    if (repeatsAProperty (tree))
        return {};

    return tree;
}

std::optional<double> StateFormat::finiteNumber (const juce::var& value)
{
    double number = 0.0;

    if (value.isInt() || value.isInt64() || value.isBool() || value.isDouble())
    {
        number = static_cast<double> (value);
    }
    else if (value.isString())
    {
        const auto text = value.toString().trim();
        if (! text.containsAnyOf ("0123456789"))
            return {};

        auto p = text.getCharPointer();
        number = juce::CharacterFunctions::readDoubleValue (p);

        if (! p.isEmpty())
            return {};
    }
    else
    {
        return {};
    }

    if (! std::isfinite (number))
        return {};

    return number;
}
