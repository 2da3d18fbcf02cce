// Keeping the editor clickable when a host window lies over it: while it is
// covered, the editor's height grows by one pixel and is restored on the next
// message-loop pass, at most every 500 ms, which makes the host re-stack it.
// Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qel::hostwindows
{
/** True when another window of the host lies over the component's window.
    Only macOS plug-in hosts cover their editors this way; elsewhere the answer
    is always false. */
bool isCovered (juce::Component& c);

class KeepClickable : private juce::Timer
{
public:
    using CoveredCheck = std::function<bool (juce::Component&)>;
    using Clock = std::function<juce::uint32()>;

    /** Watches the component every 50 ms with isCovered and the millisecond counter. */
    explicit KeepClickable (juce::Component& component);

    /** The same with a coverage check and clock of the caller's (tests). */
    KeepClickable (juce::Component& component, CoveredCheck covered, Clock clock);

    ~KeepClickable() override;

    /** One look: nudges the component when it is covered and the last nudge
        is more than 499 ms ago. */
    void check();

    void stop() { stopTimer(); }

private:
    void timerCallback() override { check(); }

    juce::Component& target;
    juce::uint32 lastNudge = 0;
    CoveredCheck covered;
    Clock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeepClickable)
};
} // namespace qel::hostwindows
