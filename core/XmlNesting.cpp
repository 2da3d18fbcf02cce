// Depth guard for untrusted XML, run before JUCE's recursive parser.

#include "core/XmlNesting.h"

namespace
{
using Pointer = juce::String::CharPointerType;

// The characters JUCE's parser accepts in tag and attribute names.
bool isNameChar (juce::juce_wchar c) noexcept
{
    if (c < 128)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_' || c == '-' || c == ':' || c == '.';

    if (c < 160)
        return false;

    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

bool startsWith (Pointer p, const char* ascii) noexcept
{
    for (; *ascii != 0; ++ascii, ++p)
        if (juce::CharacterFunctions::toLowerCase (*p) != (juce::juce_wchar) *ascii)
            return false;

    return true;
}

// p points just after an '&'. The named entities and character references
// that XML writers use are accepted; anything else could name an entity of a
// document type, which JUCE expands into text of its own choosing.
bool isPlainEntity (Pointer p) noexcept
{
    for (auto* name : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        if (startsWith (p, name))
            return true;

    if (*p != '#')
        return false;

    ++p;
    const bool hex = (*p == 'x' || *p == 'X');
    if (hex)
        ++p;

    int digits = 0;
    for (; *p != ';'; ++p, ++digits)
    {
        const auto c = *p;
        const bool isDigit = hex ? juce::CharacterFunctions::getHexDigitValue (c) >= 0 : (c >= '0' && c <= '9');

        if (! isDigit || digits >= 10)
            return false;
    }

    return digits > 0;
}

bool hasOnlyPlainMarkup (Pointer p) noexcept
{
    for (;;)
    {
        const auto c = p.getAndAdvance();

        if (c == 0)
            return true;

        if (c == '&' && ! isPlainEntity (p))
            return false;

        if (c == '<' && *p == '!')
            return false;
    }
}

void skipWhitespace (Pointer& p) noexcept
{
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;
}

void skipName (Pointer& p) noexcept
{
    while (isNameChar (*p))
        ++p;
}

// p points just after the '<' of an opening tag. Moves past the tag; sets
// selfClosing for "<name ... />". False for anything JUCE would read
// differently from the plain form its writer produces.
bool readOpeningTag (Pointer& p, bool& selfClosing) noexcept
{
    if (! isNameChar (*p))
        return false;

    skipName (p);

    for (;;)
    {
        skipWhitespace (p);
        const auto c = *p;

        if (c == '/' && p[1] == '>')
        {
            p += 2;
            selfClosing = true;
            return true;
        }

        if (c == '>')
        {
            ++p;
            selfClosing = false;
            return true;
        }

        if (! isNameChar (c))
            return false;

        skipName (p);
        skipWhitespace (p);

        if (*p != '=')
            return false;

        ++p;
        skipWhitespace (p);

        const auto quote = *p;
        if (quote != '"' && quote != '\'')
            return false;

        ++p;
        while (*p != quote)
        {
            if (*p == 0)
                return false;
            ++p;
        }
        ++p;
    }
}
} // namespace

bool xmlNestingWithin (const juce::String& text, int maxDepth)
{
    auto p = text.getCharPointer();

    if (! hasOnlyPlainMarkup (p))
        return false;

    // The prolog: white space and the XML declaration (or other processing
    // instructions), which the parser skips.
    for (;;)
    {
        skipWhitespace (p);

        if (*p != '<' || p[1] != '?')
            break;

        const auto close = p.indexOf (juce::CharPointer_ASCII ("?>"));
        if (close < 0)
            return false;

        p += close + 2;
    }

    if (*p != '<')
        return false;

    int depth = 0;

    for (;;)
    {
        const auto c = *p;

        if (c == 0)
            return false; // ends inside an element: the parser rejects it too

        if (c != '<')
        {
            ++p; // character data
            continue;
        }

        ++p;

        if (*p == '/')
        {
            if (depth == 0)
                return false; // a closing tag before any element: the depth would run below zero

            const auto close = p.indexOf ((juce::juce_wchar) '>');
            if (close < 0)
                return false;

            p += close + 1;

            if (--depth == 0)
                return true; // the document element is complete; the parser reads no further
            continue;
        }

        if (*p == '?')
            return false;

        if (++depth > maxDepth)
            return false;

        bool selfClosing = false;
        if (! readOpeningTag (p, selfClosing))
            return false;

        if (selfClosing && --depth == 0)
            return true;
    }
}
