/*
 * Sizes and paints the main tab bar. getTabButtonBestWidth measures with a plain font at 0.6 of
 * the tab depth. drawTabButton fills each tab, frames its top and sides, and lays out its own
 * text. drawTabAreaBehindFrontButton adds a faint shadow and the bottom rule that closes the tabs'
 * open lower edge, while drawTabButtonText paints text in the Black face at 0.9 of the bar
 * thickness.
 */
#include "editor/QoCLAF_TabbedComp.h"

int QoCLAF_TabbedComp::getTabButtonSpaceAroundImage()
{
    return 0;
}

int QoCLAF_TabbedComp::getTabButtonOverlap (int)
{
    return -1;
}

int QoCLAF_TabbedComp::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    const juce::Font font ((float) tabDepth * 0.6f);
    // The overlap of −1 takes two pixels off the measured width.
    auto width = (int) std::ceil (font.getStringWidthFloat (button.getButtonText().trim()))
                 + getTabButtonOverlap (tabDepth) * 2;

    if (auto* extra = button.getExtraComponent())
        width += button.getTabbedButtonBar().isVertical() ? extra->getHeight() : extra->getWidth();

    // The width is clamped between 2 and 8 tab depths; e.g. depth 30 and text 50 wide give 48,
    // raised to 60.
    return juce::jlimit (tabDepth * 2, tabDepth * 8, width);
}

juce::Rectangle<int> QoCLAF_TabbedComp::getTabButtonExtraComponentBounds (const juce::TabBarButton& button,
                                                                          juce::Rectangle<int>& textArea,
                                                                          juce::Component& extraComp)
{
    // Placement of any extra component is left to JUCE's LookAndFeel_V4.
    return juce::LookAndFeel_V4::getTabButtonExtraComponentBounds (button, textArea, extraComp);
}

void QoCLAF_TabbedComp::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                       bool isMouseDown)
{
    const auto area = button.getActiveArea();
    auto& bar = button.getTabbedButtonBar();

    auto background = button.getTabBackgroundColour();
    // Only the front tab keeps the exact tab colour; the others are brightened by 0.15.
    if (! button.isFrontTab())
        background = background.brighter (0.15f);

    g.setColour (background);
    g.fillRect (area);

    g.setColour (bar.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    auto edges = area;
    // Each removeFrom call trims edges, so the three strips never overlap, and the bottom edge is
    // left open.
    g.fillRect (edges.removeFromTop (1));
    g.fillRect (edges.removeFromLeft (1));
    g.fillRect (edges.removeFromRight (1));

    const auto enabled = button.isEnabled() && (button.getParentComponent() == nullptr
                                                || button.getParentComponent()->isEnabled());
    // The text opacity is 1 while hovered or pressed, 0.8 otherwise, and 0.3 when the tab or its
    // parent is disabled.
    const auto alpha = enabled ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;
    auto textColour = background.contrasting().withMultipliedAlpha (alpha);

    const auto colourId = button.isFrontTab() ? juce::TabbedButtonBar::frontTextColourId
                                              : juce::TabbedButtonBar::tabTextColourId;
    // A colour set on the bar wins over one set on this look-and-feel, and either replaces the
    // contrasting default entirely, alpha included.
    if (bar.isColourSpecified (colourId))
        textColour = bar.findColour (colourId);
    else if (isColourSpecified (colourId))
        textColour = findColour (colourId);

    const auto textArea = button.getTextArea().toFloat();

    juce::Font font (textArea.getHeight() * 0.75f);
    font.setUnderline (button.hasKeyboardFocus (false));

    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append (button.getButtonText().trim(), font, textColour);

    juce::TextLayout layout;
    layout.createLayout (text, textArea.getWidth());
    layout.draw (g, textArea);
}

void QoCLAF_TabbedComp::drawTabButtonText (juce::TabBarButton& button, juce::Graphics& g, bool, bool)
{
    const auto depth = (float) button.getTabbedButtonBar().getThickness();
    g.setFont (makeFont ("Black", 0.9f * depth));
    g.setColour (button.findColour (button.isFrontTab() ? juce::TabbedButtonBar::frontTextColourId
                                                        : juce::TabbedButtonBar::tabTextColourId));
    g.drawText (button.getButtonText().trim(), button.getTextArea(), juce::Justification::centred, false);
}

void QoCLAF_TabbedComp::drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h)
{
    const auto enabled = bar.isEnabled() && (bar.getParentComponent() == nullptr
                                             || bar.getParentComponent()->isEnabled());
    // The shadow's alpha is 20 when enabled (255 × 0.08, rounded) and 10 when disabled.
    const auto shadowAlpha = (juce::uint8) juce::roundToInt (255.0f * (enabled ? 0.08f : 0.04f));

    const auto top = (int) ((float) h * 0.85f);
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (shadowAlpha), 0.0f, (float) h,
                                             juce::Colours::transparentBlack, 0.0f, (float) h * 0.85f, false));
    // E.g. h 40 gives top 34; the gradient runs from black at 40 to clear at 34, and the fill
    // rectangle is expanded by 2 on every side.
    g.fillRect (juce::Rectangle<int> (0, top, w, h - top).expanded (2));

    g.setColour (bar.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    g.fillRect (0, h - 1, w, 1);
}
