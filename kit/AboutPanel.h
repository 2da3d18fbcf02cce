// The About overlay: covers its owner, dims it and shows a centred card with the
// maker's wordmark, the product's name, tagline and version, optional tips, the
// credits, the maker line and a review link. Esc or a click outside the card asks
// the owner to close it; the panel never deletes itself.

#pragma once

#include "kit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qel::family
{

class AboutPanel : public juce::Component
{
public:
    // The card's content.
    struct Info
    {
        juce::String product;   // drawn in the brand face
        juce::String tagline;   // drawn in capitals before the version
        juce::String version;
        juce::String tips;      // optional paragraph; empty means none
        juce::String credits;   // small print at the foot of the card; empty means none
        juce::String reviewUrl; // opened by the review link; empty means no link
    };

    static constexpr float cardWidth = 520.0f;
    static constexpr const char* reviewText = "Finding it useful? Leave a review";
    static constexpr const char* makerLine = "Made by Tamvoro";

    // The palette must outlive the panel.
    AboutPanel (const Palette& palette, Info info);

    // Height of the tips band: 0 without tips, else the laid-out tips plus 18, at least 110.
    float tipsHeight() const;
    // The card, centred in the panel; recomputed from the panel's size at every use.
    juce::Rectangle<float> card() const;
    // The card less its margins (32 at the sides, 28 at the top and bottom).
    juce::Rectangle<float> contentArea() const;
    // Where the review link sits: the content area's bottom-right corner.
    juce::Rectangle<float> reviewLink() const;

    bool isLinkHovered() const noexcept { return linkHover; }

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;

    // Called when the user asks to close the panel (Esc, or a click outside the card).
    std::function<void()> onClose;

    // Opens the review address; the default starts the desktop's web browser.
    // Replaceable, so that nothing is launched where that is not wanted.
    std::function<void (const juce::String& address)> openLink;

    // Starts the user's default web browser on an address.
    static void openInBrowser (const juce::String& address);

private:
    bool overLink (juce::Point<float> position) const;

    bool linkHover = false;
    const Palette* palette;
    const Info info;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};

} // namespace qel::family
