/*
 * Paints the on/off switches: a flat fill of the button colour, a one-pixel frame in the on colour
 * only while the mouse is over it, and the power icon stretched over the whole button in the on or
 * off text colour, chosen by toggle state.
 */
#include "editor/QoCLAF_PowerButton.h"
#include "editor/QoIconPaths.h"

QoCLAF_PowerButton::QoCLAF_PowerButton() = default;
QoCLAF_PowerButton::~QoCLAF_PowerButton() = default;

void QoCLAF_PowerButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool highlighted, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    if (highlighted)
    {
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId));
        g.drawRect (button.getLocalBounds(), 1);
    }
}

void QoCLAF_PowerButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId));
    QoIconPaths::fillInto (g, QoIconPaths::power(), button.getLocalBounds().toFloat());
}
