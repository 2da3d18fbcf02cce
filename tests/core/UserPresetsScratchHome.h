#pragma once

// A fixture that points HOME at a fresh scratch folder for each test, so the
// user preset folder lives there; plus helpers to lay files into that folder.

#include "ProcessorHarness.h"

#include "core/UserPresets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

struct ScratchHome : ::testing::Test
{
    void SetUp() override
    {
        harness::ensureJuce();

        if (const char* old = std::getenv ("HOME"))
        {
            hadHome = true;
            oldHome = old;
        }

        // A unique name: test processes run side by side share the temporary
        // folder, and a name merely free when looked at could be taken by two.
        home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getChildFile ("clattermere-user-presets-" + juce::Uuid().toString());
        ASSERT_TRUE (home.createDirectory());
        setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        if (hadHome)
            setenv ("HOME", oldHome.toRawUTF8(), 1);
        else
            unsetenv ("HOME");

        home.deleteRecursively();
    }

    // A file of exactly this name in the preset folder (plain concatenation,
    // so names starting with "~" stay inside the folder).
    static juce::File inFolder (const juce::String& fileName)
    {
        return juce::File (UserPresets::folder().getFullPathName() + "/" + fileName);
    }

    static juce::File writeFile (const juce::String& fileName, const juce::String& content)
    {
        UserPresets::folder().createDirectory();
        auto file = inFolder (fileName);
        EXPECT_TRUE (file.replaceWithText (content, false, false, nullptr)) << fileName;
        return file;
    }

    static juce::File writePreset (const juce::String& name, const juce::String& xml)
    {
        return writeFile (name + UserPresets::extension, xml);
    }

    // A FIFO of this name in the preset folder: opening it for reading waits
    // for a writer unless the reader asks not to.
    static juce::File makeFifo (const juce::String& fileName)
    {
        UserPresets::folder().createDirectory();
        auto file = inFolder (fileName);
        EXPECT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0) << fileName;
        return file;
    }

    // A symbolic link of this name in the preset folder, pointing at target.
    static juce::File makeLink (const juce::String& fileName, const juce::File& target)
    {
        UserPresets::folder().createDirectory();
        auto file = inFolder (fileName);
        EXPECT_EQ (::symlink (target.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()), 0) << fileName;
        return file;
    }

    // Every file and folder below dir, as paths relative to it.
    static juce::StringArray everythingBelow (const juce::File& dir)
    {
        juce::StringArray paths;
        for (const auto& f : dir.findChildFiles (juce::File::findFilesAndDirectories, true))
            paths.add (f.getRelativePathFrom (dir));
        paths.sort (false);
        return paths;
    }

    juce::File home;
    juce::String oldHome;
    bool hadHome = false;
};
