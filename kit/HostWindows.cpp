/*
 * Runs a 50 ms timer that asks whether the editor is covered. At most once per 500 ms, it grows
 * the editor's height by one pixel and restores it asynchronously. The coverage check and the
 * clock can be supplied, so tests can drive check directly.
 */
#include "kit/HostWindows.h"

namespace qel::hostwindows
{
// Here the answer is always false, so the default constructor's timer never nudges.
bool isCovered (juce::Component&)
{
    // Linux hosts do not lay their windows over a plug-in editor's window.
    return false;
}

KeepClickable::KeepClickable (juce::Component& component)
    : KeepClickable (component, isCovered, [] { return juce::Time::getMillisecondCounter(); })
{
}

KeepClickable::KeepClickable (juce::Component& component, CoveredCheck coveredCheck, Clock clockToUse)
    : target (component), covered (std::move (coveredCheck)), clock (std::move (clockToUse))
{
    startTimer (50);
}

KeepClickable::~KeepClickable()
{
    stopTimer();
}

void KeepClickable::check()
{
    const auto now = clock();

    // Unsigned subtraction keeps the 500 ms spacing across counter wrap-around. Because lastNudge
    // starts at 0, nothing happens while the clock reads 499 or less.
    if (now - lastNudge <= 499 || ! covered (target))
        return;

    lastNudge = now;
    const auto bounds = target.getBounds();
    target.setBounds (bounds.withHeight (bounds.getHeight() + 1));

    // The restore puts back the saved width and height but keeps the current position. The
    // SafePointer skips a component deleted before the call runs.
    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Component> (&target), bounds]
    {
        if (auto* c = safe.getComponent())
            c->setBounds (c->getBounds().withSize (bounds.getWidth(), bounds.getHeight()));
    });
}
} // namespace qel::hostwindows
