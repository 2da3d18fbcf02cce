// The pronunciation chain: british overrides, the dictionary, stretched
// words ("soooo"), compounds of dictionary words, spelled acronyms and, last,
// the letter-to-sound rules.

#include "engine/speech/Lexicon.h"

#include "engine/speech/LetterName.h"

#include <map>

namespace Swashels::speech
{
namespace
{
// Stretched words that keep two letters ("hmm", not "hm").
const char* const sounds[] = { "ooh", "aah", "ahh", "hmm", "mmm", "shh", "eek", "brr", "grr", "pss", "zzz" };

// True when some byte equals the two before it, so "sooo" qualifies and "book" does not; unstretch
// is tried only for such words.
bool hasTripleLetter (const std::string& word)
{
    for (std::size_t i = 2; i < word.size(); ++i)
        if (word[i] == word[i - 1] && word[i] == word[i - 2])
            return true;
    return false;
}

// Every run of equal bytes cut to at most maxRun.
std::string shortenRuns (const std::string& word, int maxRun)
{
    // The run counter restarts at 1 on each new byte, so "soooo" gives "soo" with maxRun 2 and
    // "so" with 1.
    std::string result;
    int run = 0;
    for (std::size_t i = 0; i < word.size(); ++i)
    {
        run = (i > 0 && word[i] == word[i - 1]) ? run + 1 : 1;
        if (run <= maxRun)
            result += word[i];
    }
    return result;
}

bool isSound (const std::string& word)
{
    for (const auto* sound : sounds)
        if (word == sound)
            return true;
    return false;
}

bool hasVowelLetter (const std::string& word)
{
    return word.find_first_of ("aeiouy") != std::string::npos;
}

// Only lower-case ASCII letters are named, joined by single spaces; other bytes are skipped, so a
// word with none gives an empty string.
std::string spelled (const std::string& word)
{
    std::string result;
    for (const char c : word)
    {
        if (c < 'a' || c > 'z')
            continue;
        if (! result.empty())
            result += ' ';
        result += letterName (static_cast<char32_t> (c - 'a' + 'A'));
    }
    return result;
}
} // namespace

std::string Lexicon::pronounceWord (const std::string& word, bool acronym) const
{
    // Where the dictionary's American first entry sounds wrong to us.
    static const std::map<std::string, std::string> british {
        { "hello", "HH EH0 L OW1" },
        { "and", "AE0 N D" },
    };

    if (const auto it = british.find (word); it != british.end())
        return it->second;

    if (const auto phones = find (word); ! phones.empty())
        return std::string (phones);

    if (hasTripleLetter (word))
        if (auto phones = unstretch (word); ! phones.empty())
            return phones;

    if (auto phones = compound (word, 0); ! phones.empty())
        return phones;

    // Tried only once the compound split fails, and only for words without a, e, i, o, u or y:
    // "bbc" can be spelled, while "nasa" goes on to guess.
    if (acronym && ! hasVowelLetter (word))
        if (auto phones = spelled (word); ! phones.empty())
            return phones;

    return guess (word);
}

// A listed sound keeps two letters ("hmmmm" to "hmm"); otherwise the one-letter form ("coooool" to
// "col") is tried, then the two-letter one ("cool"), which may be empty.
std::string Lexicon::unstretch (const std::string& word) const
{
    const auto twice = shortenRuns (word, 2);
    if (isSound (twice))
        if (const auto phones = find (twice); ! phones.empty())
            return std::string (phones);

    if (const auto phones = find (shortenRuns (word, 1)); ! phones.empty())
        return std::string (phones);
    return std::string (find (twice));
}

std::string Lexicon::compound (const std::string& word, int depth) const
{
    // Depths 0 to 2 may each take a prefix and depth 3 gives nothing, so a word splits into at
    // most four pieces; words of three bytes or fewer never split.
    if (depth == 3 || word.size() <= 3)
        return {};

    const std::string_view whole (word);
    // Prefixes are tried longest first, from two bytes short of the word down to two bytes, so
    // every piece is at least two bytes long and the first split whose rest resolves wins.
    for (auto e = word.size() - 2; e >= 2; --e)
    {
        // Prefixes longer than any dictionary word cannot be found.
        if (e > longestWord)
            continue;

        const auto prefix = find (whole.substr (0, e));
        if (prefix.empty())
            continue;

        const auto rest = whole.substr (e);
        if (const auto suffix = find (rest); ! suffix.empty())
            return std::string (prefix) + ' ' + std::string (suffix);
        if (const auto suffix = compound (std::string (rest), depth + 1); ! suffix.empty())
            return std::string (prefix) + ' ' + suffix;
    }
    return {};
}
} // namespace Swashels::speech
