#pragma once

// The processor's saved state as the host stores it: the magic string
// "SWASHELS-STATE" with its zero byte, the 32-bit version 1 (little-endian),
// then the XML of the state tree with its zero byte.

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <optional>

struct StateFormat
{
    // The state tree's type and the root tag of its XML.
    static const juce::Identifier treeType;
    // Properties of the state tree that the processor and the user presets share.
    static const juce::Identifier textId, keepTextId, userPresetId;
    // A parameter's child of the state tree: its type and its two properties.
    static const juce::Identifier paramType, paramId, paramValue;
    // Nesting the state's XML never exceeds: the root and its "PARAM" children.
    static constexpr int maxDepth = 2;

    // Replaces the block's content with the saved form of the tree (an invalid
    // tree is written as an empty XML string).
    static void write (juce::MemoryBlock& block, const juce::ValueTree& tree);

    // The tree a saved state holds, of type "SWASHELS" whatever the case of
    // its root tag; an invalid tree when the data is not a saved state of
    // ours or its XML is broken, foreign or nested too deeply. Reads nothing
    // outside data .. data + size.
    static juce::ValueTree read (const void* data, int size);

    // The tree an XML text holds, of any root tag; an invalid tree when the
    // text is no XML, is nested deeper than maxDepth (checked before JUCE's
    // recursive parser sees it) or gives an element the same attribute twice.
    // Text nodes are dropped: trees have none.
    static juce::ValueTree treeFromXml (const juce::String& text);

    // The number a stored parameter value holds; nothing when the value is
    // missing, not a number or not finite.
    static std::optional<double> finiteNumber (const juce::var& value);
};
