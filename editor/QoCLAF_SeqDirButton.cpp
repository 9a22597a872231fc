/*
 * Draws the text or chevron of the radio selectors and arrows; the outlined background, filled
 * while on or held, comes from QoCLAF_OutlineButton.
 */
#include "editor/QoCLAF_SeqDirButton.h"
#include "editor/QoIconPaths.h"

QoCLAF_SeqDirButton::QoCLAF_SeqDirButton() : QoCLAF_OutlineButton (juce::Colour (0xff505050), true) {}
QoCLAF_SeqDirButton::~QoCLAF_SeqDirButton() = default;

// Matching is exact and case sensitive, so any other text, an empty one included, gets 0.99.
float QoCLAF_SeqDirButton::textHeightFactor (const juce::String& text)
{
    if (text == "Mouse Wheel > Slider Control")
        return 0.78f;
    if (text == "R1" || text == "R2")
        return 0.72f;
    return 0.99f;
}

void QoCLAF_SeqDirButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (getTextColour (button));

    const auto text = button.getButtonText();
    const int w = button.getWidth();
    const int h = button.getHeight();

    if (text == "<" || text == ">")
    {
        // E.g. height 30 gives ix 3 and iy 6 after truncation, a chevron box 18 high and w − 6
        // wide; jmax stops a negative size on a narrow button.
        const int ix = (int) (0.13f * (float) h);
        const int iy = (int) (0.23f * (float) h);
        const juce::Rectangle<int> box (ix, iy, juce::jmax (0, w - 2 * ix), juce::jmax (0, h - 2 * iy));
        QoIconPaths::fillInto (g, text == "<" ? QoIconPaths::chevronLeft() : QoIconPaths::chevronRight(),
                               box.toFloat());
        return;
    }

    g.setFont (makeFont ("Medium", textHeightFactor (text) * (float) h));
    g.drawFittedText (text, button.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}
