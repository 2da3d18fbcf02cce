// Reads the embedded, gzipped cmudict.dict into the shared lexicon: first
// entry of each word only, alternates and comments dropped, AH0 stored as AX0.

#include "engine/speech/LoadWords.h"

#include "engine/speech/Lexicon.h"

#include <ClattermereWords.h>
#include <juce_core/juce_core.h>

#include <mutex>
#include <string>
#include <string_view>

namespace Swashels::speech
{
namespace
{
std::string decompressedWords()
{
    juce::MemoryInputStream compressed (ClattermereWords::cmudict_dict_gz,
                                        static_cast<size_t> (ClattermereWords::cmudict_dict_gzSize),
                                        false);
    juce::GZIPDecompressorInputStream stream (&compressed, false, juce::GZIPDecompressorInputStream::gzipFormat);

    // Raw bytes rather than readString: the file is plain UTF-8 and a
    // juce::String would only be converted back.
    juce::MemoryBlock block;
    stream.readIntoMemoryBlock (block);
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

// The phones of one line: cut at "#", single spaces, AH0 as AX0.
void appendPhones (std::string_view rest, std::string& phones)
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
} // namespace

void loadWords()
{
    static std::once_flag once;
    std::call_once (once, [] {
        const auto text = decompressedWords();
        auto& lexicon = sharedLexicon();
        lexicon.reserve (140000);

        std::string phones;
        std::string_view rest (text);
        while (! rest.empty())
        {
            const auto newline = rest.find ('\n');
            auto line = rest.substr (0, newline);
            rest = newline == std::string_view::npos ? std::string_view() : rest.substr (newline + 1);

            if (line.empty() || line.front() == ';')
                continue;
            const auto space = line.find (' ');
            if (space == std::string_view::npos)
                continue;
            const auto word = line.substr (0, space);
            if (word.find ('(') != std::string_view::npos)
                continue;

            appendPhones (line.substr (space + 1), phones);
            lexicon.insert (word, phones);
        }
    });
}
} // namespace Swashels::speech
