#pragma once

// The pronouncing dictionary: a hash map from a lower-case word to its phone
// string (ARPAbet names with stress digits, single spaces), and the chain that
// pronounces any word with it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Swashels::speech
{
class Lexicon
{
public:
    // Makes room for this many entries without rehashing.
    void reserve (std::size_t entries);

    // Adds a word unless it is already present; the first entry wins.
    // Returns whether it was added.
    bool insert (std::string_view word, std::string_view phones);

    // The word's phone string, empty when the word is unknown. The view
    // stays valid until the lexicon is next changed.
    std::string_view find (std::string_view word) const;
    bool contains (std::string_view word) const { return ! find (word).empty(); }

    std::size_t size() const { return count; }
    void clear();

    // The pronunciation chain: british overrides, the dictionary, stretched
    // words, compounds, spelled acronyms and letter-to-sound rules. The flag
    // marks a word of at least two characters without a lower-case ASCII
    // letter. Returns an empty string when nothing pronounces the word.
    std::string pronounceWord (const std::string& word, bool acronym) const;

    // Steps of the chain; each returns an empty string for no result.
    std::string unstretch (const std::string& word) const;
    std::string compound (const std::string& word, int depth) const;
    static std::string guess (const std::string& word);

private:
    // Open addressing over one arena holding every key followed by its
    // phones: 8 bytes a slot instead of a heap node and two strings an entry.
    struct Slot
    {
        std::uint32_t offset = 0;
        std::uint16_t wordLength = 0; // 0 marks an empty slot
        std::uint16_t phonesLength = 0;
    };

    std::size_t findSlot (std::string_view word) const;
    void rehash (std::size_t capacity);

    std::vector<Slot> slots;
    std::vector<char> arena;
    std::size_t count = 0;
    std::size_t longestWord = 0; // longer words cannot be present
};

// The one lexicon of the process, empty until loadWords fills it.
Lexicon& sharedLexicon();
} // namespace Swashels::speech
