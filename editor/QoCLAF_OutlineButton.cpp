/*
 * Draws outline buttons: button colour across the whole area, then a one-pixel rounded outline in
 * the constructor's colour. The outline is filled with the on colour while the button is toggled
 * on, and optionally while it is held down. On hover a thicker accent stroke is added. The text
 * colour follows the toggle state, brightened on hover.
 */
#include "editor/QoCLAF_OutlineButton.h"

QoCLAF_OutlineButton::QoCLAF_OutlineButton (juce::Colour outline, bool fillsDown)
    : outlineColour (outline), fillsWhileDown (fillsDown)
{
}

QoCLAF_OutlineButton::~QoCLAF_OutlineButton() = default;

void QoCLAF_OutlineButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool highlighted, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    // A button under two pixels in either direction shows only its background.
    const auto outline = makeButtonOutline (button, 4.0f);
    if (outline.isEmpty())
        return;

    const auto accent = button.findColour (juce::TextButton::buttonOnColourId);

    g.setColour (outlineColour);
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    // Pressing fills the key only when the look was built with fillsDown set; toggled buttons
    // always fill, covering the thin outline drawn before.
    if (button.getToggleState() || (fillsWhileDown && button.getState() == juce::Button::buttonDown))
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

// The on text colour for toggled buttons; the off colour otherwise, brightened by 0.3 while the
// mouse is over the button.
juce::Colour QoCLAF_OutlineButton::getTextColour (juce::TextButton& button)
{
    if (button.getToggleState())
        return button.findColour (juce::TextButton::textColourOnId);

    const auto colour = button.findColour (juce::TextButton::textColourOffId);
    return button.isMouseOver (false) ? colour.brighter (0.3f) : colour;
}
