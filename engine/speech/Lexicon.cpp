// The lexicon's storage: an open-addressing hash table with linear probing
// whose slots point into one arena of words and phone strings.

#include "engine/speech/Lexicon.h"

#include <limits>

namespace Swashels::speech
{
namespace
{
std::uint64_t hashOf (std::string_view word)
{
    // FNV-1a, then a final mix so that the low bits used as the index vary.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : word)
        h = (h ^ c) * 1099511628211ull;
    // Shifting bits 29 and up into the low bits matters because findSlot keeps only the low bits
    // through its mask.
    return h ^ (h >> 29);
}

// At most three quarters full keeps probe runs short.
bool fits (std::size_t entries, std::size_t capacity)
{
    return entries * 4 <= capacity * 3;
}

// Starting at 16 and doubling keeps the capacity a power of two, which findSlot's mask needs; e.g.
// 13 entries need 32, since 13 × 4 = 52 > 16 × 3 = 48.
std::size_t capacityFor (std::size_t entries)
{
    std::size_t capacity = 16;
    while (! fits (entries, capacity))
        capacity *= 2;
    return capacity;
}
} // namespace

void Lexicon::reserve (std::size_t entries)
{
    if (capacityFor (entries) > slots.size())
        rehash (capacityFor (entries));
    // A dictionary word and its phones take 24.4 bytes on average.
    arena.reserve (entries * 26);
}

// Stops at the word's slot or at the first empty slot (wordLength 0). The loop ends only because
// fits keeps at least a quarter of the slots empty.
std::size_t Lexicon::findSlot (std::string_view word) const
{
    const auto mask = slots.size() - 1;
    for (auto i = static_cast<std::size_t> (hashOf (word)) & mask;; i = (i + 1) & mask)
    {
        const auto& slot = slots[i];
        if (slot.wordLength == 0
            || (slot.wordLength == word.size()
                && std::string_view (arena.data() + slot.offset, slot.wordLength) == word))
            return i;
    }
}

bool Lexicon::insert (std::string_view word, std::string_view phones)
{
    constexpr auto maxLength = std::numeric_limits<std::uint16_t>::max();
    // Longer input is refused rather than truncated, because lengths go into 16-bit slot fields
    // and offsets into a 32-bit field.
    if (word.empty() || word.size() > maxLength || phones.size() > maxLength
        || arena.size() + word.size() + phones.size() > std::numeric_limits<std::uint32_t>::max())
        return false;

    // Growing before probing keeps the slot found below valid in the final table.
    if (! fits (count + 1, slots.size()))
        rehash (capacityFor (count + 1));

    auto& slot = slots[findSlot (word)];
    // A duplicate word is refused and keeps its first phones.
    if (slot.wordLength != 0)
        return false;

    slot.offset = static_cast<std::uint32_t> (arena.size());
    slot.wordLength = static_cast<std::uint16_t> (word.size());
    slot.phonesLength = static_cast<std::uint16_t> (phones.size());
    arena.insert (arena.end(), word.begin(), word.end());
    arena.insert (arena.end(), phones.begin(), phones.end());
    ++count;
    if (word.size() > longestWord)
        longestWord = word.size();
    return true;
}

std::string_view Lexicon::find (std::string_view word) const
{
    if (count == 0 || word.empty() || word.size() > longestWord)
        return {};
    const auto& slot = slots[findSlot (word)];
    if (slot.wordLength == 0)
        return {};
    // The phones are stored right after the word in the arena.
    return { arena.data() + slot.offset + slot.wordLength, slot.phonesLength };
}

void Lexicon::rehash (std::size_t capacity)
{
    // Slots hold arena offsets rather than pointers, so only their places change; the arena itself
    // is left as it is.
    auto old = std::move (slots);
    slots.assign (capacity, Slot {});
    for (const auto& slot : old)
        if (slot.wordLength != 0)
            slots[findSlot ({ arena.data() + slot.offset, slot.wordLength })] = slot;
}

void Lexicon::clear()
{
    slots.clear();
    slots.shrink_to_fit();
    arena.clear();
    arena.shrink_to_fit();
    count = 0;
    longestWord = 0;
}

Lexicon& sharedLexicon()
{
    static Lexicon lexicon;
    return lexicon;
}
} // namespace Swashels::speech
