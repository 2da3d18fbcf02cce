// Reads the embedded, gzipped cmudict.dict into the shared lexicon: first
// entry of each word only, alternates and comments dropped, AH0 stored as AX0.

#include "engine/speech/LoadWords.h"

#include "engine/speech/Lexicon.h"

#include <ClattermereWords.h>
#include <juce_core/juce_core.h>

#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Swashels::speech
{
namespace
{
// The phones of one line: cut at "#", single spaces, AH0 as AX0.
void cleanPhones (std::string_view rest, std::string& phones)
{
    phones.clear();
    if (const auto hash = rest.find ('#'); hash != std::string_view::npos)
        rest = rest.substr (0, hash);

    std::size_t i = 0;
    while (i < rest.size())
    {
        while (i < rest.size() && rest[i] == ' ')
            ++i;
        auto j = i;
        while (j < rest.size() && rest[j] != ' ')
            ++j;
        if (j > i)
        {
            const auto piece = rest.substr (i, j - i);
            if (! phones.empty())
                phones += ' ';
            phones += piece == "AH0" ? std::string_view ("AX0") : piece;
        }
        i = j;
    }
}

void addLine (std::string_view line, Lexicon& lexicon, std::string& phones)
{
    if (line.empty() || line.front() == ';')
        return;
    const auto space = line.find (' ');
    if (space == std::string_view::npos)
        return;
    const auto word = line.substr (0, space);
    if (word.find ('(') != std::string_view::npos)
        return; // an alternate pronunciation, as in "a(2)"

    cleanPhones (line.substr (space + 1), phones);
    lexicon.insert (word, phones);
}
} // namespace

void loadWords()
{
    static std::once_flag once;
    std::call_once (once, [] {
        auto& lexicon = sharedLexicon();
        lexicon.reserve (140000);

        juce::MemoryInputStream compressed (ClattermereWords::cmudict_dict_gz,
                                            static_cast<size_t> (ClattermereWords::cmudict_dict_gzSize),
                                            false);
        juce::GZIPDecompressorInputStream stream (&compressed, false, juce::GZIPDecompressorInputStream::gzipFormat);

        // The text is read in chunks and split into lines as it comes, so
        // the 3.6 MB of it never sit in memory at once. A line longer than
        // the buffer makes it grow.
        std::vector<char> buffer (1 << 16);
        std::size_t filled = 0;
        std::string phones;
        for (;;)
        {
            if (filled == buffer.size())
                buffer.resize (buffer.size() * 2);
            const auto got = stream.read (buffer.data() + filled, (int) (buffer.size() - filled));
            const bool ended = got <= 0;
            if (! ended)
                filled += (std::size_t) got;

            std::string_view rest (buffer.data(), filled);
            for (auto newline = rest.find ('\n'); newline != std::string_view::npos; newline = rest.find ('\n'))
            {
                addLine (rest.substr (0, newline), lexicon, phones);
                rest.remove_prefix (newline + 1);
            }

            if (ended)
            {
                addLine (rest, lexicon, phones); // a last line without a line feed
                break;
            }

            std::memmove (buffer.data(), rest.data(), rest.size());
            filled = rest.size();
        }
    });
}
} // namespace Swashels::speech
