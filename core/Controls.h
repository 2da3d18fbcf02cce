// One parsed preset settings text ("tempo=100;voice=Warm;..."), with its named choices mapped to numbers.

#pragma once

#include <string>

namespace Swashels
{

struct Controls
{
    std::string order = "Ripple";
    std::string timing = "Free";
    bool stop = false;
    double tempo = 120.0;
    std::string step = "1/16";
    int length = 3;
    double spread = 0.0;
    double xorMask = 0.0;
    double rotate = 0.0;
    double drift = 0.0;
    std::string voice = "Digital";
    std::string padTone = "Text";
    double pad = 0.0;
    std::string scale = "Minor pentatonic";
    int range = 1;
    double decay = 50.0;
    double bits = 16.0;
    double drive = 0.0;
    double tone = 80.0;
    double width = 70.0;
    double space = 0.0;
    double size = 60.0;
    double shimmer = 0.0;
    double echo = 30.0;
    bool keyLock = false;
    int key = 0;
    std::string keyMode = "Major";
    std::string robot = "Off";
    std::string says = "Words";
    std::string talk = "On the beat";
    double robotLevel = 80.0;
    std::string lead = "On";
    double lilt = 25.0;
    double human = 100.0;
    double low = 0.0;
    double mud = 0.0;
    double air = 0.0;
    double letters = 0.0;
    double numbers = 0.0;
    double symbols = 0.0;

    // The named choices as parameter values.
    struct Choices
    {
        int order = 0;
        int voice = 0;
        int padSound = 0;
        int scale = 0;
        int robot = 0;
        int robotSays = 0;
        int robotTiming = 0;
    };

    // Applies the items of a settings text over the current fields; unknown
    // keys, items without "=" and empty items are skipped.
    void read (const char* settings);

    Choices toSettings() const;
};

} // namespace Swashels
