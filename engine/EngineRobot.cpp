// Robot scheduling while the robot speaks (On the beat, Natural): the units
// it can say, the voice round robin, the placing of an utterance so that its
// first vowel falls on the step, the robot's take on a reader's step, units
// started ahead of their steps, and the reports of a sung unit's characters.

#include "engine/Engine.h"

#include "engine/CharacterClass.h"
#include "engine/CharacterCode.h"
#include "engine/RobotCharacter.h"
#include "engine/speech/CharacterSpeech.h"
#include "engine/speech/SpokenLetters.h"
#include "engine/speech/WholeSamples.h"

#include <algorithm>
#include <cmath>

namespace Swashels
{
namespace
{
bool isDigit (char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// The code in the character speech table whose spoken name says this
// character: the first letter of its Latin spelling, or the digit; -1 for none.
int nameCode (char32_t c)
{
    // Digits map to their own code point, so '7' gives 55, which the speech tables use as that
    // digit's index; any other character goes through its Latin spelling.
    if (isDigit (c))
        return (int) c;
    const std::string spelling = speech::spokenLetters (c);
    // The first byte is read as unsigned so the result stays in 0..255, the range the speech
    // tables are indexed with. An empty spelling means the character has no spoken name.
    return spelling.empty() ? -1 : (unsigned char) spelling[0];
}

// Natural timing's pause before the next unit, by the last unit's punctuation.
double pauseAfter (int mark)
{
    // Marks come from punctuationAfter. 1 and 2 (. ! ?) pause 0.28 s, 3 (, ; :) pauses 0.16 s, and
    // 0 or any other value pauses 0.08 s.
    switch (mark)
    {
        case 1: case 2: return 0.28;
        case 3: return 0.16;
        default: return 0.08;
    }
}

// Samples before the first nucleus; 0 when there is none.
int64_t leadOf (const std::vector<speech::Segment>& segments)
{
    // Segment lengths are summed until the first nucleus. A list with no nucleus gives 0, not its
    // total length, so startRobot then places the utterance's start on the step itself.
    int64_t lead = 0;
    for (const auto& g : segments)
    {
        if (g.nucleus)
            return lead;
        lead += g.length;
    }
    return 0;
}

// Caps sample offsets at 2^30 before they are stored as int, so a far-off step cannot overflow the
// queued start offset.
constexpr int64_t maxStartOffset = int64_t (1) << 30;
} // namespace

// --- Units ---------------------------------------------------------------------

int Engine::unitCount() const
{
    const auto& text = *field.text;
    // robotSays picks the unit list: 1 letters, 2 babble, any other value syllables. unitAt
    // switches on the same values, so indices agree between the two.
    switch (settings.robotSays)
    {
        case 1: return (int) text.letterUnits.size();
        case 2: return (int) text.babbleUnits.size();
        default: return (int) text.syllables.size();
    }
}

Engine::Unit Engine::unitAt (int n) const
{
    const auto& text = *field.text;
    const int length = (int) text.chars.size();
    Unit unit;
    // A negative index or an empty text gives a Unit with null tokens, which printUnit treats as
    // nothing to report.
    if (n < 0 || length == 0)
        return unit;

    const auto& speech = speech::characterSpeech();
    switch (settings.robotSays)
    {
        case 1:
        {
            if (n >= (int) text.letterUnits.size())
                return unit;
            const int i = text.letterUnits[(size_t) n];
            // A letter unit says its character's spoken name. A character without one, or a code
            // outside 0..255, gives an empty unit.
            const int code = i < length ? nameCode (text.chars[(size_t) i]) : -1;
            if (code < 0 || code > 255)
                return unit;
            unit.tokens = &speech.spoken[(size_t) code];
            unit.first = i;
            unit.end = i + 1;
            return unit;
        }
        case 2:
        {
            if (n >= (int) text.babbleUnits.size())
                return unit;
            const int i = text.babbleUnits[(size_t) n];
            if (i >= length)
                return unit;
            // Babble indexes its table with the character's low byte, passed through flipAndShift
            // with the xor mask and rotation settings.
            const int code = flipAndShift ((int) (text.chars[(size_t) i] & 0xFF), settings.xorMask, settings.rotate);
            unit.tokens = &speech.babble[(size_t) code];
            unit.first = i;
            unit.end = i + 1;
            return unit;
        }
        default:
        {
            if (n >= (int) text.syllables.size())
                return unit;
            const auto& syllable = text.syllables[(size_t) n];
            // A syllable brings its own token list and covers its text range begin..end, which may
            // span several characters.
            unit.tokens = &syllable.tokens;
            unit.first = syllable.begin;
            unit.end = syllable.end;
            return unit;
        }
    }
}

void Engine::advanceUnitCursor (int count)
{
    // The cursor steps round the units. When unset (negative) or when there are no units it goes
    // to 0; otherwise it wraps, so cursor 4 with count 5 goes to 0.
    unitCursor = (unitCursor < 0 || count <= 0) ? 0 : (unitCursor + 1) % count;
}

int Engine::takeVoice (Reader& reader)
{
    // The double modulo keeps the slot in 0..7 even if nextVoice is negative. Voices are handed
    // out round robin, and the taking reader overwrites the slot's previous owner.
    const int v = ((nextVoice % robotVoiceCount) + robotVoiceCount) % robotVoiceCount;
    nextVoice = (v + 1) % robotVoiceCount;
    reader.voiceSlot = v;
    voiceOwner[(size_t) v] = reader.id;
    return v;
}

// The punctuation class of the first non-space character at or after `index`.
int Engine::punctuationAfter (int index) const
{
    // Only spaces are skipped. A newline or letter ends the search with 0, and running off the end
    // of the text also gives 0.
    const auto& chars = field.text->chars;
    for (int i = std::max (0, index); i < (int) chars.size(); ++i)
    {
        switch (chars[(size_t) i])
        {
            case U' ': continue;
            case U'.': case U'!': return 1;
            case U'?': return 2;
            case U',': case U';': case U':': return 3;
            default: return 0;
        }
    }
    return 0;
}

// --- Placing an utterance ------------------------------------------------------

// Builds the utterance on the voice's scratch list as the voice will build it
// and returns the samples before its first vowel. With a target length the
// consonants before the vowel are added to the target until that lead settles,
// so the vowels keep the time the target gives them.
int64_t Engine::timeOnset (int voice, const speech::Token* tokens, int count, const speech::Settings& sound,
                           double targetLength, int64_t budget, double& builtTarget)
{
    // The voice's own scratch list is reused, so after this call it holds the last build, which
    // startRobot relies on to avoid building again.
    auto& v = robotVoices[(size_t) voice];
    auto& scratch = v.scratch;

    v.build (scratch, tokens, count, targetLength, sound);
    v.tightenOnset (scratch, budget);
    builtTarget = targetLength;
    int64_t lead = leadOf (scratch);
    // Without a positive target (NaN included, through the negated test), the first build's lead
    // is final.
    if (! (targetLength > 0.0))
        return lead;

    // Adding the lead to the target can change how the onset is tightened, so the utterance is
    // rebuilt up to five times until the lead repeats. For example, a 0.5 s target with a
    // 4800-sample lead at 48 kHz is rebuilt for 0.6 s.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        const double target = targetLength + (double) lead / sampleRate;
        v.build (scratch, tokens, count, target, sound);
        v.tightenOnset (scratch, budget);
        builtTarget = target;
        const int64_t again = leadOf (scratch);
        if (again == lead)
            break;
        lead = again;
    }
    return lead;
}

Engine::RobotTiming Engine::startRobot (int voice, const speech::Token* tokens, int count, double pitch,
                                        const speech::Settings& sound, double targetLength, int offset, bool sing,
                                        bool accent, int64_t earliest)
{
    RobotTiming timing;
    // Both times default to the step itself, so an out-of-range voice still returns a usable
    // timing without queueing anything.
    timing.onset = timing.end = clock + std::max (0, offset);
    if (voice < 0 || voice >= robotVoiceCount)
        return timing;

    // What is sung is at most what an utterance keeps, and the timing must
    // describe what is sung.
    count = tokens == nullptr ? 0 : std::clamp (count, 0, speech::Voice::maxTokens);
    const auto samples = [this] (double seconds) { return speech::wholeSamples (seconds * sampleRate); };
    if (! (targetLength > 0.0))
        targetLength = 0.0;

    // Only lookahead mode 2 shifts the vowel later, by the lookahead; in every other mode it falls
    // at offset.
    const int64_t h = settings.lookaheadMode == 2 ? lookaheadSamples() : 0;

    // The time the consonants before the first vowel may take.
    int64_t budget;
    // Consonant budget: sung units get the lookahead or 85 ms, and speech without a target gets
    // 200 ms. Accented speech gets half a step bounded to 100..160 ms, so a 0.25 s step gives 125
    // ms. Any other speech gets 160 ms.
    if (sing)
        budget = settings.lookaheadMode == 2 && h > 0 ? h : samples (0.085);
    else if (targetLength <= 0.0)
        budget = samples (0.2);
    else if (accent)
        budget = std::max (samples (0.1), std::min (samples (0.16), samples (0.5 * stepSeconds())));
    else
        budget = samples (0.16);

    double builtTarget = 0.0;
    int64_t lead = timeOnset (voice, tokens, count, sound, targetLength, budget, builtTarget);

    // Too little time before the step: squeeze the consonants harder.
    const int64_t f = (int64_t) offset + h;
    // f is where the vowel must land, in samples from the stretch start. If the consonants would
    // have to begin before the stretch, the budget shrinks to f, but never below 85 ms; start may
    // then still clamp at 0, and the vowel lands after f.
    if (f < lead)
    {
        budget = std::max (samples (0.085), f);
        lead = timeOnset (voice, tokens, count, sound, targetLength, budget, builtTarget);
    }

    // start is the utterance's first sample as an offset into the stretch. earliest, a clock
    // value, is converted to the same scale and can only delay it.
    int64_t start = std::max<int64_t> (0, f - lead);
    if (earliest >= 0)
        start = std::max (start, earliest - clock);

    // The queued target includes the lead, so the voice's own build matches the timing worked out
    // here.
    const double queuedTarget = targetLength > 0.0 ? targetLength + (double) lead / sampleRate : 0.0;
    auto& v = robotVoices[(size_t) voice];
    // When the queue is full nothing is queued, but the timing below is still computed and
    // returned.
    if (v.pendingCount >= 0 && v.pendingCount < speech::Voice::queueCapacity)
    {
        auto& u = v.pending[(size_t) v.pendingCount++];
        std::copy (tokens, tokens + count, u.tokens.begin());
        u.count = count;
        u.pitchHz = pitch;
        u.settings = sound;
        u.targetLength = queuedTarget;
        u.startOffset = (int) std::min (start, maxStartOffset);
        u.sing = sing;
        u.accent = accent;
        u.onsetBudget = budget;
    }

    // The scratch list already holds what the voice will build unless the
    // lead did not settle.
    if (builtTarget != queuedTarget)
    {
        v.build (v.scratch, tokens, count, queuedTarget, sound);
        v.tightenOnset (v.scratch, budget);
    }
    int64_t total = 0;
    const auto& scratch = v.scratch;
    // Every segment but the last is summed for the end time.
    for (size_t i = 0; i + 1 < scratch.size(); ++i)
        total += scratch[i].length;

    // Onset and end are absolute clock values: the clock at the stretch start, plus start, plus
    // the lead or the summed length.
    timing.onset = clock + start + leadOf (scratch);
    timing.end = clock + start + total;
    return timing;
}

// --- Speaking on the readers' steps --------------------------------------------

int Engine::robotTakes (Reader& reader, int cell, char32_t character, int code, double frequency, double pan,
                        int offset, int& word, bool alreadyStarted)
{
    // Characters with no spoken name are left to the letter voices (0) before any reader state is
    // touched.
    const int letter = nameCode (character);
    if (letter < 0)
        return 0;

    const auto& s = settings;
    const auto& text = *field.text;
    const auto& speech = speech::characterSpeech();
    const int length = (int) text.chars.size();
    // The cell is folded into the text's length, so pos indexes text.chars and the word tables
    // rather than the grid.
    const int pos = length > 0 ? cell % length : 0;

    const std::vector<speech::Token>* list = nullptr;
    const speech::Token* tokens = nullptr;
    int count = 0;
    int steps = 1;
    int after = pos + 1;

    // Whole words are said only with robotSays 0, and only while the text still has this character
    // at pos. A replaced character falls through to per-letter speech.
    const bool inWord = s.robotSays == 0 && pos < length && pos < (int) text.wordOf.size()
                     && text.wordOf[(size_t) pos] >= 0 && text.chars[(size_t) pos] == character;
    if (inWord)
    {
        // Steps on a word's later cells return 2: the whole word was queued at its first cell, and
        // the robot keeps the step.
        if (pos >= (int) text.wordStart.size() || text.wordStart[(size_t) pos] == 0)
            return 2;
        const int w = text.wordOf[(size_t) pos];
        if (w >= (int) text.words.size() || w >= (int) text.wordLength.size())
            return 0;
        // A word spans its length in steps, so the target below covers every cell it plays across.
        // Punctuation is sought after its last letter.
        const int wordLength = std::max (1, text.wordLength[(size_t) w]);
        list = &text.words[(size_t) w];
        steps = wordLength;
        after = pos + wordLength;
        word = w;

        if (s.wheelScramble > 0.0)
        {
            // The word's letters sit on the following cells of the row when the
            // word fits there, else at their cells of the column's text order.
            const int cols = std::max (1, field.cols);
            // For example, with 16 columns, cell 30 (column 14) and a 3-letter word, 14 + 2 is not
            // below 16, so the letters are looked up through the column's order instead.
            const bool fitsOnRow = cell % cols + wordLength - 1 < cols;
            const Order* typed = reader.column >= 0 && reader.column < (int) text.orders.size()
                                   ? &text.orders[(size_t) reader.column]
                                   : nullptr;
            const auto cellOf = [&] (int k)
            {
                if (fitsOnRow)
                    return cell + k < (int) text.cellCode.size() ? cell + k : -1;
                const int index = pos + k;
                return typed != nullptr && index < (int) typed->cells.size() ? typed->cells[(size_t) index] : -1;
            };
            const auto isLetter = [&] (int k)
            {
                const int index = pos + k;
                return index < length && nameCode (text.chars[(size_t) index]) >= 0;
            };

            bool scrambled = false;
            // One letter cell with a nonzero scramble mask is enough to babble the whole word.
            for (int k = 0; k < wordLength && ! scrambled; ++k)
            {
                const int c = cellOf (k);
                scrambled = isLetter (k) && c >= 0 && scrambleMask (c, s.wheelScramble) != 0;
            }
            if (scrambled)
            {
                // The scrambled word is babbled, letter by letter, as its cells play.
                scratchTokens.clear();
                for (int k = 0; k < wordLength; ++k)
                {
                    const int c = cellOf (k);
                    if (! isLetter (k) || c < 0)
                        continue;
                    // Each letter's babble index is its cell code through flipAndShift, xor'd with
                    // its scramble mask. Tokens are appended until the scratch list holds 512.
                    const int b = flipAndShift (text.cellCode[(size_t) c], s.xorMask, s.rotate)
                                ^ scrambleMask (c, s.wheelScramble);
                    for (const auto& token : speech.babble[(size_t) (b & 0xFF)])
                        if ((int) scratchTokens.size() < maxScratchTokens)
                            scratchTokens.push_back (token);
                }
                // list is cleared so the scratch tokens are not replaced below.
                list = nullptr;
                tokens = scratchTokens.data();
                count = (int) scratchTokens.size();
            }
        }
    }
    else if (s.robotSays == 2 || (s.wheelScramble > 0.0 && scrambleMask (cell, s.wheelScramble) != 0))
    {
        // In babble mode, or on a scrambled cell outside a word, the low byte of the caller's code
        // picks the babble.
        list = &speech.babble[(size_t) (code & 0xFF)];
    }
    else
    {
        list = &speech.spoken[(size_t) letter];
    }

    if (list != nullptr)
    {
        tokens = list->data();
        count = (int) list->size();
    }
    const int mark = punctuationAfter (after);

    // When the caller reports the unit as already started, the step is claimed for the robot and
    // nothing is queued again.
    if (alreadyStarted)
        return 1;

    if (count > 0)
    {
        const int v = takeVoice (reader);
        // The step's frequency becomes a MIDI-style pitch folded by octaves into 36..62. For
        // example, 880 Hz is 81 and drops to 57 (220 Hz).
        double m = 12.0 * std::log2 (std::max (frequency, 20.0) / 440.0) + 69.0;
        while (m > 62.0)
            m -= 12.0;
        while (m < 36.0)
            m += 12.0;

        speech::Settings sound = robotSettings (s.robot, reader.level, s.robotLevel);
        const double lilt = std::clamp (s.robotLilt, 0.0, 1.0);
        // The clamped lilt is squared, so 0.5 becomes 0.25.
        sound.lilt = lilt * lilt;
        sound.ending = mark;
        double target = 0.0;
        int64_t earliest = -1;
        // Natural timing sets no target. The reader's next utterance waits for its last one to
        // end, plus a pause set by that one's punctuation.
        if (s.robotNatural)
        {
            sound.speed = 0.85;
            if (reader.robotEnd >= 0)
                earliest = reader.robotEnd + speech::wholeSamples (pauseAfter (reader.lastMark) * sampleRate);
        }
        else
        {
            // On the beat, the utterance fills 92% of the steps it spans. A 3-letter word at 0.2 s
            // steps gets 0.552 s.
            target = stepSeconds() * steps * 0.92;
        }
        voicePan[(size_t) v] = std::clamp (pan, -1.0, 1.0);
        // This unit's mark sets the pause before the reader's next utterance.
        reader.lastMark = mark;

        const auto timing = startRobot (v, tokens, count, 440.0 * std::pow (2.0, (m - 69.0) / 12.0), sound, target,
                                        offset, false, false, earliest);
        reader.robotOnset = timing.onset;
        reader.robotEnd = timing.end;
    }
    else
    {
        // A word without a pronunciation is said in silence, on its step.
        reader.robotOnset = clock + std::max (0, offset);
    }
    // Both branches claim the step for the robot.
    return 1;
}

// Starts the units of steps due soon, so that each utterance can begin before
// its step and put its first vowel on it.
void Engine::robotLookAhead (const Stretch& stretch)
{
    const auto& text = *field.text;
    for (auto& reader : readers)
    {
        // Sung readers take no letter steps, and readers with no scheduled step have nothing to
        // start.
        if (reader.done || reader.sung || reader.nextStep <= unsetTime)
            continue;
        const double offsetExact = std::floor ((reader.nextStep - stretch.now) * sampleRate + 0.5);
        const bool beyond = reader.nextStep >= stretch.end || offsetExact >= stretch.frames;
        // Only steps past this stretch but less than 0.25 s after its end are started ahead. Steps
        // inside the stretch are left to the step stage, and a step that would end the reader says
        // nothing.
        if (! beyond || reader.nextStep >= stretch.end + 0.25 || endsBeforeStep (reader))
            continue;

        const Order& order = orderOf (reader);
        const int n = (int) order.cells.size();
        if (n == 0)
            continue;
        if (reader.pos < 0 || reader.pos >= n)
            reader.pos = 0;
        // aheadPos marks the position already started, so each step is queued once even across
        // several stretches.
        if (reader.aheadPos == reader.pos)
            continue;

        const int cell = order.cells[(size_t) reader.pos];
        if (cell < 0 || cell >= (int) text.cellChar.size())
            continue;
        const char32_t character = text.cellChar[(size_t) cell];
        if (character == U' ')
            continue;

        const StepSound sound = stepSound (reader, cell);
        // The offset lies beyond the stretch's frames, so the vowel is placed after this stretch,
        // while startRobot may begin the consonants inside it.
        const int offset = (int) std::min<double> (std::max (0.0, offsetExact), (double) maxStartOffset);
        int word = -1;
        // Only a step the robot says is marked; 0 leaves the step to the letters.
        if (robotTakes (reader, cell, character, sound.code, sound.frequency, sound.pan, offset, word, false) == 1)
            reader.aheadPos = reader.pos;
    }
}

// --- Reports of a sung unit ----------------------------------------------------

void Engine::printUnit (const Unit& unit, int readerId, int column, double level, int note, int shownNote,
                        int64_t time)
{
    if (listener == nullptr || unit.tokens == nullptr)
        return;
    const auto& text = *field.text;
    const int length = (int) text.chars.size();

    // A space just before the unit is reported first, with cell -1 and kind -1, so the printout
    // keeps the gap between words.
    if (unit.first > 0 && unit.first - 1 < length && text.chars[(size_t) (unit.first - 1)] == U' ')
    {
        ReadEvent space;
        space.time = time;
        space.cell = -1;
        space.column = column;
        space.character = U' ';
        space.kind = -1;
        space.note = note;
        space.readerNote = note;
        space.reader = readerId;
        space.level = level;
        report (space);
    }

    // wordStart is the index after the last space or newline before the unit (0 when none), so a
    // syllable in mid-word carries its word's first index.
    int wordStart = 0;
    for (int i = std::min (unit.first, length) - 1; i >= 0; --i)
        if (text.chars[(size_t) i] == U' ' || text.chars[(size_t) i] == U'\n')
        {
            wordStart = i + 1;
            break;
        }

    const Order* typed = column >= 0 && column < (int) text.orders.size() ? &text.orders[(size_t) column] : nullptr;
    for (int i = std::max (0, unit.first); i < unit.end && i < length; ++i)
    {
        const char32_t character = text.chars[(size_t) i];
        const int code = (int) (character & 0xFF);
        ReadEvent event;
        event.time = time;
        // The column's order is indexed by text position, which gives each character's cell; the
        // cell is -1 when the order is shorter.
        event.cell = typed != nullptr && i < (int) typed->cells.size() ? typed->cells[(size_t) i] : -1;
        event.column = column;
        event.character = character;
        event.code = code;
        event.kind = kindOf (code, settings.voice);
        // note carries the shown, sung pitch, while readerNote keeps the reader's own note.
        event.note = shownNote;
        event.reader = readerId;
        event.readerNote = note;
        event.level = level;
        event.wordStart = wordStart;
        report (event);
    }
}
} // namespace Swashels
