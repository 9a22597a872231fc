/*
 * Paints tick-box toggles. drawToggleButton sizes everything from the button height, draws the box
 * through drawTickBox, then fits the text to its right. changeToggleButtonWidthToFitText resizes
 * the button to its text using its own capped font size.
 */
#include "editor/QoCLAF_TickButton.h"
#include "editor/QoIconPaths.h"

QoCLAF_TickButton::QoCLAF_TickButton() = default;
QoCLAF_TickButton::~QoCLAF_TickButton() = default;

void QoCLAF_TickButton::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                         bool highlighted, bool down)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    const float height = (float) button.getHeight();
    const float fontSize = 0.7f * height;
    // E.g. height 20: a 14 font and a 15.4-pixel square box at x 4, y 2.3, with the text starting
    // at x 25.
    const float tickWidth = 1.1f * fontSize;

    drawTickBox (g, button, 4.0f, (height - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), highlighted, down);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (makePointFont ("Medium", fontSize));

    // Set after the colour, so disabled text draws at half opacity.
    if (! button.isEnabled())
        g.setOpacity (0.5f);

    const int right = (int) (0.98f * (float) button.getWidth());
    // jmin keeps left no greater than right, so a narrow button gets an empty text area rather
    // than a negative width.
    const int left = juce::jmin (juce::roundToInt (tickWidth) + 10, right);

    g.drawFittedText (button.getButtonText(), juce::Rectangle<int> (left, 0, right - left, button.getHeight()),
                      juce::Justification::centredLeft, 1, 0.3f);
}

void QoCLAF_TickButton::changeToggleButtonWidthToFitText (juce::ToggleButton& button)
{
    // The font size is 0.9 of the height but at most 15; the width is the tick box plus 14 pixels
    // plus the text width rounded up.
    const float fontSize = juce::jmin (15.0f, 0.9f * (float) button.getHeight());
    const float tickWidth = 1.1f * fontSize;
    const juce::Font font (fontSize);

    button.setSize (juce::roundToInt (tickWidth) + 14
                        + (int) std::ceil (font.getStringWidthFloat (button.getButtonText())),
                    button.getHeight());
}

void QoCLAF_TickButton::drawTickBox (juce::Graphics& g, juce::Component& component, float x, float y, float w, float h,
                                    bool ticked, bool, bool highlighted, bool)
{
    const juce::Rectangle<float> box (x, y, w, h);

    g.setColour (component.findColour (juce::ToggleButton::tickDisabledColourId));
    // The frame always uses the disabled-tick colour and is thicker while hovered; the enabled and
    // down flags are ignored.
    g.drawRoundedRectangle (box, 2.0f, highlighted ? 2.3f : 1.0f);

    if (ticked)
    {
        g.setColour (component.findColour (juce::ToggleButton::tickColourId));
        QoIconPaths::fillInto (g, QoIconPaths::tick(), box);
    }
}
