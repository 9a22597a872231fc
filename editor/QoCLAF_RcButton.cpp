/*
 * Paints the randomize and clear buttons from the button's own state rather than the flags passed
 * in: an outline from makeButtonOutline with 4-pixel corners, filled in the off text colour only
 * while held, with the text switching to the button colour so it reads on that fill.
 */
#include "editor/QoCLAF_RcButton.h"

QoCLAF_RcButton::QoCLAF_RcButton() = default;
QoCLAF_RcButton::~QoCLAF_RcButton() = default;

void QoCLAF_RcButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                           bool highlighted, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    const auto outline = makeButtonOutline (button, 4.0f);
    // With an empty outline only the background fill is drawn.
    if (outline.isEmpty())
        return;

    const auto accent = button.findColour (juce::TextButton::textColourOffId);

    g.setColour (juce::Colour (0xff505050));
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    if (button.getState() == juce::Button::buttonDown)
    {
        g.setColour (accent);
        g.fillPath (outline);
    }

    if (highlighted)
    {
        g.setColour (accent);
        g.strokePath (outline, juce::PathStrokeType (1.8f));
    }
}

void QoCLAF_RcButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    juce::Colour colour;

    if (button.getState() == juce::Button::buttonDown)
        colour = button.findColour (juce::TextButton::buttonColourId);
    else
    {
        colour = button.findColour (juce::TextButton::textColourOffId);
        // The hover brightening applies only while not held; isMouseOver(false) ignores child
        // components.
        if (button.isMouseOver (false))
            colour = colour.brighter (0.3f);
    }

    g.setColour (colour);
    g.setFont (makeFont ("Medium", 0.99f * (float) button.getHeight()));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}
