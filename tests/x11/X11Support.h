#pragma once

// What the window tests share: pumping JUCE's message loop until a condition
// holds, and driving the X server's one pointer and keyboard with xdotool.

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

namespace x11test
{
// Runs posted messages until done() holds or limitMs pass; false on time-out.
inline bool pumpUntil (const std::function<bool()>& done, juce::uint32 limitMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + limitMs;

    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }

    return true;
}

// Runs xdotool with these arguments (its own argument list, no shell) and
// keeps the message loop going until it has finished.
inline void xdotool (const juce::StringArray& arguments)
{
    juce::StringArray command { "/usr/bin/xdotool" };
    command.addArray (arguments);

    juce::ChildProcess process;
    ASSERT_TRUE (process.start (command));
    ASSERT_TRUE (pumpUntil ([&] { return ! process.isRunning(); }));
}
} // namespace x11test
