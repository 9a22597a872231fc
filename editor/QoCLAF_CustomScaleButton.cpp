/*
 * Draws the custom scale's note toggles as a rounded key with a 4-pixel corner radius. A darkened
 * accent rim surrounds a 90% inner key, which is brightened accent while on and the button colour
 * while off. A highlight stroke is added on hover, and no text is drawn.
 */
#include "editor/QoCLAF_CustomScaleButton.h"

QoCLAF_CustomScaleButton::QoCLAF_CustomScaleButton() = default;
QoCLAF_CustomScaleButton::~QoCLAF_CustomScaleButton() = default;

void QoCLAF_CustomScaleButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool highlighted, bool)
{
    // Buttons under two pixels wide or high give an empty outline and draw nothing.
    const auto outer = makeButtonOutline (button, 4.0f);
    if (outer.isEmpty())
        return;

    const auto b = outer.getBounds();
    auto inner = outer;
    // The inner key is the outline scaled to 90% about its centre, so the darker outer fill shows
    // as a rim around it.
    inner.applyTransform (juce::AffineTransform::scale (0.9f, 0.9f, b.getCentreX(), b.getCentreY()));
    const auto accent = button.findColour (juce::TextButton::buttonOnColourId);

    g.setColour (accent.darker (0.8f));
    g.fillPath (outer);

    g.setColour (button.getToggleState() ? accent.brighter (0.2f)
                                         : button.findColour (juce::TextButton::buttonColourId));
    g.fillPath (inner);

    if (highlighted)
    {
        g.setColour (accent.brighter (0.3f).withAlpha ((juce::uint8) 204));
        g.strokePath (outer, juce::PathStrokeType (1.5f));
    }
}

// Left empty so the toggles never show their text.
void QoCLAF_CustomScaleButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
