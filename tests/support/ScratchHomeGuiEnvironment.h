#pragma once

// JUCE's message manager and a scratch home folder for a whole test process:
// settings files, user presets and the help switch are per-user files, so each
// process gets a fresh HOME before anything reads it and the machine's own
// files are never touched. The folder goes when the process ends.

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace testsupport
{
class ScratchHomeGuiEnvironment : public ::testing::Environment
{
public:
    // `folderPrefix` names the scratch folder (so a leftover one tells whose it
    // was); `beforeInitialising` runs after HOME is set, before JUCE starts.
    explicit ScratchHomeGuiEnvironment (juce::String folderPrefix, std::function<void()> beforeInitialising = {})
        : prefix (std::move (folderPrefix)), beforeJuce (std::move (beforeInitialising))
    {
    }

    void SetUp() override
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile (prefix + juce::Uuid().toString());
        home.createDirectory();
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

        if (beforeJuce)
            beforeJuce();

        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override
    {
        initialiser.reset();
        home.deleteRecursively();
    }

private:
    juce::String prefix;
    std::function<void()> beforeJuce;
    juce::File home;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};
} // namespace testsupport
