#pragma once

// A guard run before JUCE's XML parser sees untrusted text. The parser
// recurses once per nested element, so deeply nested input would exhaust the
// stack; this scan walks the text the way the parser does, without recursion,
// and says whether its elements stay within a nesting depth.

#include <juce_core/juce_core.h>

// True when every element of the document lies at most maxDepth levels deep
// (the document element is level 1) and the text holds nothing that JUCE would
// expand into further markup. Constructs a saved state never contains (a
// document type, comments, CDATA sections, processing instructions after the
// declaration, entities other than the five named ones and character
// references) count as too deep, so the answer never errs on the unsafe side.
bool xmlNestingWithin (const juce::String& text, int maxDepth);
