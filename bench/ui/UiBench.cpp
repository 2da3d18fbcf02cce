// Interface benchmark: the real field view and printout, driven by the
// editor's own playback (queue drain, playback against the audio clock, the
// field's animation) with synthetic read events pushed into the processor's
// queue at known times on a simulated clock, and painted each frame into an opaque image the size of the window's backing
// store. Prints, per scenario, display scale and window zoom, the cost of a
// frame (state stepping + painting) as median, 95th percentile and maximum,
// in the thread's CPU time so that other work on a busy machine does not
// count, and counters that do not depend on the machine: cells redrawn per
// frame, whole-base redraws per second, base cells patched per frame and
// images built after warm-up.
//
// Each scenario also times the whole editor content's frame (its tick, with
// no window: events, playback, animation, keys, controls and legend).
//
// Scenarios:
//   idle      streaks only, nothing playing;
//   readers   32 readers stepping at 1/64 notes at 180 bpm (48 reads per
//             second each), the mod wheel scrambling at 0.5;
//   mutate    the same, with Mutate at 100 (about 616 changed cells per second).

#include "core/PluginProcessor.h"
#include "editor/ContentPlayback.h"
#include "editor/SwashelsContent.h"
#include "editor/widgets/FieldView.h"
#include "editor/widgets/PrintoutView.h"
#include "engine/Scales.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace
{
constexpr double frameSeconds = 1.0 / 60.0;
constexpr int warmupFrames = 120;
constexpr int measuredFrames = 600;
constexpr int numReaders = 32;
constexpr double readsPerSecond = 3.0 * 16.0; // 180 bpm, sixteen 1/64 notes a beat
constexpr double mutationsPerSecond = 440.0 * 2800.0 / 2000.0;
constexpr double outputLevel = 0.3;
constexpr double sampleRate = 48000.0;

struct Scenario
{
    const char* name;
    bool readers;
    bool mutate;
};

// A small deterministic generator for cells and characters.
struct Random
{
    uint32_t state = 1;

    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// Feeds the processor's queue what the engine would report: each reader
// steps through its column's text order; Mutate writes the text's glyphs into
// random cells.
class Player
{
public:
    Player (SwashelsProcessor& p, SwashelsUI::FieldView& v, const Scenario& s) : processor (p), view (v), scenario (s) {}

    void eventsUntil (double time)
    {
        const auto stamp = (int64_t) std::llround (time * sampleRate);
        const auto send = [this, stamp] (Swashels::ReadEvent e) {
            e.time = stamp;
            processor.readEvents.push (e);
        };

        const auto& text = *view.field.text;

        if (scenario.readers)
        {
            if (! started)
            {
                for (int r = 0; r < numReaders; ++r)
                {
                    Swashels::ReadEvent e;
                    e.started = true;
                    e.reader = r + 1;
                    e.column = column (r);
                    e.readerNote = 36 + r * 2;
                    e.level = 0.8;
                    send (e);
                }

                started = true;
            }

            while (nextRead <= time)
            {
                const int step = readsDone++;

                for (int r = 0; r < numReaders; ++r)
                {
                    const auto& order = text.orders[(size_t) column (r)];

                    if (order.cells.empty())
                        continue;

                    const auto i = (size_t) ((step + r * 7) % (int) order.cells.size());
                    const int cell = order.cells[i];
                    Swashels::ReadEvent e;
                    e.reader = r + 1;
                    e.column = column (r);
                    e.cell = cell;
                    e.character = text.cellChar[(size_t) cell];
                    e.code = text.cellCode[(size_t) cell];
                    e.kind = e.code >> 5;
                    e.note = e.readerNote = 36 + r * 2;
                    e.distance = order.dist[i];
                    e.duration = 0.05;
                    e.level = 0.8;
                    send (e);
                }

                nextRead += 1.0 / readsPerSecond;
            }
        }

        if (scenario.mutate)
        {
            while (nextMutation <= time)
            {
                Swashels::ReadEvent e;
                e.changed = true;
                e.cell = (int) (random.next() % (uint32_t) view.field.cells);
                e.character = text.glyphs[random.next() % text.glyphs.size()];
                send (e);
                nextMutation += 1.0 / mutationsPerSecond;
            }
        }
    }

private:
    static int column (int reader) { return 3 + reader * 5; }

    SwashelsProcessor& processor;
    SwashelsUI::FieldView& view;
    const Scenario& scenario;
    Random random;
    bool started = false;
    int readsDone = 0;
    double nextRead = 0.0;
    double nextMutation = 0.0;
};

double threadCpuMs()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1e3 + (double) t.tv_nsec * 1e-6;
}

double percentile (std::vector<double> values, double p)
{
    std::sort (values.begin(), values.end());
    const auto i = (size_t) std::min ((double) values.size() - 1.0, p * (double) (values.size() - 1) + 0.5);
    return values[i];
}

void paintInto (juce::Image& target, juce::Component& c, float physicalScale)
{
    juce::Graphics g (target);
    g.addTransform (juce::AffineTransform::scale (physicalScale));
    c.paintEntireComponent (g, true);
}

void run (const Scenario& scenario, float scale, float zoom)
{
    SwashelsProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, 512);
    processor.outputLevel = (float) outputLevel;
    SwashelsUI::FieldView field (processor);
    double time = 0.0;
    ContentPlayback playback (processor, field, [&time] { return time * 1000.0; });
    SwashelsUI::PrintoutView printout;
    field.setBounds (16, 495, 1248, 237);
    printout.setBounds (16, 355, 1248, 80);
    field.onRead = [&printout] (const Swashels::ReadEvent& e) { printout.add (e); };

    // The processor's default text, as the frame loop's text sync lays it.
    field.lastText = processor.getText();
    field.field.text = field.field.makeText (Swashels::Field::decode (field.lastText.toStdString()));
    field.dirty = true;
    field.garble = scenario.readers ? 0.5 : 0.0;

    const float physical = scale * zoom;
    juce::Image fieldTarget (juce::Image::RGB, juce::roundToInt (1248 * physical), juce::roundToInt (237 * physical), true);
    juce::Image printoutTarget (juce::Image::RGB, juce::roundToInt (1248 * physical), juce::roundToInt (80 * physical), true);

    Player player (processor, field, scenario);
    std::vector<double> costs, stepping, fieldPaint, printoutPaint;
    int64_t redrawn = 0, patched = 0;
    int64_t rebuildsAtStart = 0, imagesAtStart = 0, printoutImagesAtStart = 0;

    for (int frame = 0; frame < warmupFrames + measuredFrames; ++frame)
    {
        if (frame == warmupFrames)
        {
            rebuildsAtStart = field.counters.baseRebuilds;
            imagesAtStart = field.counters.imagesBuilt;
            printoutImagesAtStart = printout.glyphImagesBuilt;
        }

        const auto t0 = threadCpuMs();
        time += frameSeconds;
        player.eventsUntil (time);
        // The audio thread has just finished a block ending now.
        processor.samplesProcessed = (int64_t) std::llround (time * sampleRate);
        processor.lastBlockSize = 0;
        processor.lastBlockMs = time * 1000.0;
        playback.takeEvents();
        playback.animate (frameSeconds);
        printout.advance (frameSeconds);
        const auto t1 = threadCpuMs();
        paintInto (fieldTarget, field, physical);
        const auto tField = threadCpuMs();
        paintInto (printoutTarget, printout, physical);
        const auto t2 = threadCpuMs();

        if (frame >= warmupFrames)
        {
            costs.push_back (t2 - t0);
            stepping.push_back (t1 - t0);
            fieldPaint.push_back (tField - t1);
            printoutPaint.push_back (t2 - tField);
            redrawn += field.counters.cellsRedrawn;
            patched += field.counters.baseCellsPatched;
        }
    }

    const double seconds = measuredFrames * frameSeconds;
    std::printf ("%-8s scale %.0f zoom %.2f | frame CPU ms median %5.2f p95 %5.2f max %5.2f (median/p95 stepping %4.2f/%4.2f, field %4.2f/%4.2f, printout %4.2f/%4.2f)"
                 " | cells redrawn/frame %6.1f, base rebuilds/s %4.1f, base cells patched/frame %5.1f,"
                 " images built after warm-up %lld (printout %lld)\n",
                 scenario.name, (double) scale, (double) zoom, percentile (costs, 0.5), percentile (costs, 0.95),
                 percentile (costs, 1.0), percentile (stepping, 0.5), percentile (stepping, 0.95),
                 percentile (fieldPaint, 0.5), percentile (fieldPaint, 0.95), percentile (printoutPaint, 0.5), percentile (printoutPaint, 0.95), (double) redrawn / measuredFrames,
                 (double) (field.counters.baseRebuilds - rebuildsAtStart) / seconds, (double) patched / measuredFrames,
                 (long long) (field.counters.imagesBuilt - imagesAtStart),
                 (long long) (printout.glyphImagesBuilt - printoutImagesAtStart));
    std::fflush (stdout);
}
// The whole content's frame, as its timer runs it without a window: tick
// alone (events, playback, animation, keys, controls, legend), with the same
// synthetic events arriving through the processor's queue.
void runContent (const Scenario& scenario)
{
    SwashelsProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, 512);
    processor.outputLevel = (float) outputLevel;
    double time = 0.0;
    SwashelsContent content (processor);
    content.stopTimer();
    content.playback.wallClock = [&time] { return time * 1000.0; };
    content.tick (0.0); // lays the text
    content.field.garble = scenario.readers ? 0.5 : 0.0;

    Player player (processor, content.field, scenario);
    std::vector<double> ticks;

    for (int frame = 0; frame < warmupFrames + measuredFrames; ++frame)
    {
        time += frameSeconds;
        player.eventsUntil (time);
        processor.samplesProcessed = (int64_t) std::llround (time * sampleRate);
        processor.lastBlockSize = 0;
        processor.lastBlockMs = time * 1000.0;

        const auto t0 = threadCpuMs();
        content.tick (frameSeconds);
        const auto t1 = threadCpuMs();

        if (frame >= warmupFrames)
            ticks.push_back (t1 - t0);
    }

    std::printf ("%-8s content tick alone (no window) | CPU ms median %5.2f p95 %5.2f max %5.2f\n", scenario.name,
                 percentile (ticks, 0.5), percentile (ticks, 0.95), percentile (ticks, 1.0));
    std::fflush (stdout);
}
} // namespace

int main (int argc, char** argv)
{
    // An optional argument runs only the scenario of that name.
    const juce::String only = argc > 1 ? argv[1] : "";

    // Settings files (the chosen face) are per-user: keep the benchmark's apart.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("clattermere-ui-bench-" + juce::Uuid().toString());
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    {
        juce::ScopedJuceInitialiser_GUI gui;
        const Scenario scenarios[] = {
            { "idle", false, false },
            { "readers", true, false },
            { "mutate", true, true },
        };

        for (const auto& scenario : scenarios)
            if (only.isEmpty() || only == scenario.name)
            {
                runContent (scenario);

                for (float scale : { 1.0f, 2.0f })
                    for (float zoom : { 0.95f, 1.0f })
                        run (scenario, scale, zoom);
            }
    }

    home.deleteRecursively();
    return 0;
}
