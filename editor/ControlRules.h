#pragma once

// Which controls are dimmed or hidden for the current robot and tempo
// settings. The frame loop evaluates them every frame and repaints a widget
// only when its flag changes.

struct ControlRules
{
    // A robot speaking words or letters on the beat or naturally reads the
    // text in typed order whatever Read says.
    bool readDimmed = false;
    // Restart only acts on a sung robot song.
    bool restartDimmed = true;
    // Auto vibrato and Intonation share one place; exactly one shows.
    bool autoVibratoShown = false;
    bool robotLiltShown = true;
    // The tempo knob is ignored while Follow song is on.
    bool tempoDimmed = false;
};

// From the plain parameter values; choice values are rounded to whole numbers.
ControlRules controlRules (float robot, float robotSays, float robotTiming, float followTempo);
