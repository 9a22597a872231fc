/*
 * Paints the step on/off cells: the button colour, wholly overpainted by the accent while toggled
 * on, plus a one-pixel frame in a brighter accent while hovered.
 */
#include "editor/QoCLAF_StepOnOffButton.h"

QoCLAF_StepOnOffButton::QoCLAF_StepOnOffButton() = default;
QoCLAF_StepOnOffButton::~QoCLAF_StepOnOffButton() = default;

void QoCLAF_StepOnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool highlighted, bool)
{
    const auto accent = button.findColour (juce::TextButton::buttonOnColourId);

    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    if (button.getToggleState())
        g.fillAll (accent);

    if (highlighted)
    {
        g.setColour (accent.brighter (0.5f));
        g.drawRect (button.getLocalBounds(), 1);
    }
}

// Left empty, so the cells never show their button text.
void QoCLAF_StepOnOffButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
