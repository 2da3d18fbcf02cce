// The scaled editor base: opening size from the stored zoom and the display,
// the zoom saved on every user resize (and never on opening), the aspect
// ratio, and the zoom menu.

#include "kit/ScaledEditor.h"
#include "kit/Settings.h"

#include "KitTestSupport.h"
#include "QuietProcessor.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using testsupport::QuietProcessor;

// The design size is 1280 by 816, and every expected size below scales from it.
struct DesignContent : juce::Component
{
    DesignContent() { setSize (1280, 816); }
};

// The content exists, at its design size, before the base is built.
struct ContentHolder
{
    DesignContent designContent;
};

// Bases are built in declaration order, so the private ContentHolder's designContent exists before
// ScaledEditor's constructor receives it, and it is destroyed after ScaledEditor.
struct TestEditor : private ContentHolder, public qel::ScaledEditor
{
    explicit TestEditor (juce::AudioProcessor& p, double defaultZoom = 1.0)
        : qel::ScaledEditor (p, designContent, "Test window", defaultZoom)
    {
    }

    // The processor is told the editor is going away before the base classes are destroyed.
    ~TestEditor() override { processor.editorBeingDeleted (this); }

    juce::Component& scaledContent() { return designContent; }
    const juce::ComponentBoundsConstrainer& limits() const { return constrainer; }
};

// The stored key is "zoom." followed by the window name.
const juce::String zoomKey = "zoom.Test window";

juce::File windowSettings() { return qel::settings::fileFor ("Window"); }

// What the main display allows, as the editor would see it here.
std::optional<juce::Rectangle<int>> mainArea()
{
    for (const auto& d : juce::Desktop::getInstance().getDisplays().displays)
        if (d.isMain)
            return d.userArea;

    return std::nullopt;
}

double expectedOpening (double stored)
{
    // The stored zoom is fitted to the main area with a floor of 0.7, then clamped to 0.7..2.0.
    // For example, 0.95 with no display stays 0.95, giving a width of 1216.
    return juce::jlimit (0.7, 2.0, qel::ScaledEditor::fitToArea (stored, 1280, 816, mainArea(), 0.7));
}

class ScaledEditorTest : public ::testing::Test
{
protected:
    // Each test starts with the file deleted and the in-memory values cleared. The file is deleted
    // again in case the save wrote an empty one.
    void SetUp() override
    {
        windowSettings().deleteFile();
        qel::settings::windowFile().clear();
        qel::settings::windowFile().saveIfNeeded();
        windowSettings().deleteFile();
    }

    // The zoom text is written straight to disk and the file's time is set to a fixed value before
    // reloading. A later rewrite then shows up as a changed time.
    void storeZoomText (const char* text)
    {
        kittest::writeSettingsFile (windowSettings(), { { "zoom.Test window", text } });
        ASSERT_TRUE (kittest::setModified (windowSettings(), 1'600'000'000, 0));
        qel::settings::windowFile().reload();
    }

    QuietProcessor processor;
};
} // namespace

TEST (ScaledEditorFit, LadderOnTheMainDisplay)
{
    using Area = std::optional<juce::Rectangle<int>>;
    // A zoom that fits is kept: 1.2 gives a height of 979 within 1080 - 80 = 1000. One that does
    // not fit steps down from 1.0, so 2.0 ends at 1.0 (816). With no display the zoom is kept, but
    // the 0.7 floor still applies.
    const struct
    {
        double zoom;
        Area area;
        double expected;
    } cases[] {
        { 1.5, juce::Rectangle<int> (0, 0, 1280, 800), 0.85 },  // 1.0, 0.9, then 0.85 fits
        { 1.0, juce::Rectangle<int> (0, 0, 1440, 930), 1.0 },
        { 1.2, juce::Rectangle<int> (0, 0, 1920, 1080), 1.2 },
        { 2.0, juce::Rectangle<int> (0, 0, 1920, 1080), 1.0 },
        { 1.0, juce::Rectangle<int> (0, 0, 1440, 900), 1.0 },   // 816 fits in 900 - 80
        { 1.0, juce::Rectangle<int> (0, 0, 1440, 895), 0.9 },
        { 1.5, juce::Rectangle<int> (0, 0, 800, 600), 0.7 },    // the ladder ends at 0.6; the floor is 0.7
        { 1.5, juce::Rectangle<int> (0, 0, 1000, 50), 0.7 },    // height less 80 is taken as 0
        { 1.5, std::nullopt, 1.5 },                              // no main display: kept
        { 0.5, std::nullopt, 0.7 },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (qel::ScaledEditor::fitToArea (c.zoom, 1280, 816, c.area, 0.7), c.expected)
            << c.zoom << " on " << (c.area ? c.area->toString() : juce::String ("no display"));
}

// Headless there is no main display: the branch of fitting that once let the
// opening size be saved. Under an X server the other branch is tested too.
TEST_F (ScaledEditorTest, OpeningNeverWritesTheSettings)
{
    {
        // With nothing stored, the default 0.95 opens the editor. Destroying it at the end of the
        // block must not create the file.
        TestEditor editor (processor, 0.95);
        EXPECT_EQ (editor.getWidth(), juce::roundToInt (1280 * expectedOpening (0.95)));
    }
    EXPECT_FALSE (windowSettings().exists());

    storeZoomText ("1.5");
    // An opening that shrinks the stored 1.5 to fit the display must leave both the file's time
    // and the stored 1.5 unchanged.
    const auto before = kittest::modifiedMs (windowSettings());
    {
        TestEditor editor (processor);
        EXPECT_EQ (editor.getWidth(), juce::roundToInt (1280 * expectedOpening (1.5)));
        EXPECT_EQ (editor.getHeight(), juce::roundToInt (816 * expectedOpening (1.5)));
    }
    EXPECT_EQ (kittest::modifiedMs (windowSettings()), before);
    // A default of 0.0 makes an absent key read as 0.
    EXPECT_EQ (qel::settings::zoomFor ("Test window", 0.0), 1.5);
}

TEST_F (ScaledEditorTest, StoredZoomIsLimitedAndNonFiniteIsAbsent)
{
    // "nan" and "inf" fall back to the default 1.1. "5" is clamped to 2.0 and "0.1" to 0.7, and
    // text that is not a number reads as 0, which becomes 0.7.
    const struct
    {
        const char* stored;
        double expected;
    } cases[] {
        { "nan", expectedOpening (1.1) }, // the default zoom, not 0 by 0
        { "inf", expectedOpening (1.1) },
        { "5", expectedOpening (2.0) },
        { "0.1", expectedOpening (0.7) },
        { "not a number", expectedOpening (0.7) }, // JUCE reads 0
    };

    for (const auto& c : cases)
    {
        storeZoomText (c.stored);
        TestEditor editor (processor, 1.1);
        EXPECT_EQ (editor.getWidth(), juce::roundToInt (1280 * c.expected)) << c.stored;
        // 896 is 1280 * 0.7, the smallest width allowed.
        EXPECT_GE (editor.getWidth(), 896) << c.stored;
    }
}

TEST_F (ScaledEditorTest, UserResizeScalesTheContentAndSavesTheRoundedZoom)
{
    TestEditor editor (processor);
    // Zoom 1.337 gives a width of 1711, and 1711 / 1280 ≈ 1.3367 is saved rounded to two places as
    // 1.34.
    editor.setSize (juce::roundToInt (1280 * 1.337), juce::roundToInt (816 * 1.337));

    // The content keeps its design bounds; only its transform scales it, by the editor's width
    // over 1280.
    EXPECT_EQ (editor.scaledContent().getBounds(), juce::Rectangle<int> (0, 0, 1280, 816));
    const auto s = (float) editor.getWidth() / 1280.0f;
    EXPECT_TRUE (editor.scaledContent().getTransform() == juce::AffineTransform::scale (s));
    EXPECT_EQ (qel::settings::zoomFor ("Test window", 0.0), 1.34);

    // Nothing in the menu is ticked at 1.337.
    const auto menu = editor.buildSizeMenu();

    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
        EXPECT_FALSE (items.getItem().isTicked) << items.getItem().text;

    // A size of 1920 by 1224 is exactly 1.5 times the design size, and it saves 1.5.
    editor.setSize (1280 / 2 * 3, 816 / 2 * 3);
    EXPECT_EQ (qel::settings::zoomFor ("Test window", 0.0), 1.5);
}

TEST_F (ScaledEditorTest, ZoomMenuListsTheZoomsWithinTheLimits)
{
    TestEditor editor (processor);
    editor.setSize (1280, 816);

    juce::StringArray texts;
    juce::Array<int> ids;
    juce::String ticked;
    const auto menu = editor.buildSizeMenu();

    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        const auto& item = items.getItem();
        texts.add (item.text);
        ids.add (item.itemID);
        EXPECT_TRUE (item.isEnabled);

        if (item.isTicked)
            ticked << item.text;
    }

    // Items 1 to 8 map to 75% through 200% in order. Choice 6 gives 1920 by 1224, choice 1 gives
    // 960 by 612, and ids outside 1..8 leave the size as it was.
    EXPECT_EQ (texts, juce::StringArray ({ "75%", "85%", "100%", "115%", "125%", "150%", "175%", "200%" }));
    EXPECT_EQ (ids, juce::Array<int> ({ 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ (ticked, "100%");

    editor.applySizeChoice (6);
    EXPECT_EQ (editor.getBounds().getWidth(), 1920);
    EXPECT_EQ (editor.getBounds().getHeight(), 1224);
    EXPECT_EQ (qel::settings::zoomFor ("Test window", 0.0), 1.5);

    editor.applySizeChoice (1);
    EXPECT_EQ (editor.getWidth(), 960);
    EXPECT_EQ (editor.getHeight(), 612);
    EXPECT_EQ (qel::settings::zoomFor ("Test window", 0.0), 0.75);

    for (auto nothing : { 0, -1, 9 })
    {
        editor.applySizeChoice (nothing);
        EXPECT_EQ (editor.getWidth(), 960);
    }
}

TEST_F (ScaledEditorTest, KeepsTheAspectRatioWithinItsLimits)
{
    TestEditor editor (processor);
    const auto& limits = editor.limits();
    EXPECT_DOUBLE_EQ (limits.getFixedAspectRatio(), 1280.0 / 816.0);
    EXPECT_EQ (limits.getMinimumWidth(), 896);
    // 571 is 816 * 0.7 = 571.2 rounded down, and the maximum is twice the design size.
    EXPECT_EQ (limits.getMinimumHeight(), 571);
    EXPECT_EQ (limits.getMaximumWidth(), 2560);
    EXPECT_EQ (limits.getMaximumHeight(), 1632);
    EXPECT_EQ (editor.getConstrainer(), &limits);
    EXPECT_TRUE (editor.isResizable());

    // A corner drag to a stretched shape comes out in the design's proportions.
    const struct
    {
        int width, height;
    } drags[] { { 1600, 820 }, { 1000, 1000 }, { 4000, 3000 }, { 300, 200 } };

    for (const auto& d : drags)
    {
        // The last two flags mark the bottom and right edges as stretched, which acts as a
        // bottom-right corner drag. The constrainer then resizes the editor, and that resize saves
        // the zoom.
        editor.getConstrainer()->setBoundsForComponent (&editor, { 0, 0, d.width, d.height }, false, false, true, true);
        const auto ratio = (double) editor.getWidth() / editor.getHeight();
        EXPECT_NEAR (ratio, 1280.0 / 816.0, 0.005) << d.width << "x" << d.height;
        EXPECT_GE (editor.getWidth(), 896);
        EXPECT_LE (editor.getWidth(), 2560);
        // The saved zoom follows width / 1280 to within the two-place rounding.
        EXPECT_NEAR (qel::settings::zoomFor ("Test window", 0.0), editor.getWidth() / 1280.0, 0.005);
    }
}

TEST_F (ScaledEditorTest, ReopensAtTheLastZoom)
{
    {
        TestEditor editor (processor);
        // Applying the 85% choice saves 0.85, and reopening fits that saved value again.
        editor.applySizeChoice (2); // 85%
    }

    TestEditor again (processor);
    EXPECT_EQ (again.getWidth(), juce::roundToInt (1280 * expectedOpening (0.85)));
}
