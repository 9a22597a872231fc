/*
 * Paints the tie cells as a one-pixel frame, in the full accent when on and the accent darkened by
 * 0.7 when off, with the text in the on or off text colour chosen by toggle state.
 */
#include "editor/QoCLAF_StepTieButton.h"

QoCLAF_StepTieButton::QoCLAF_StepTieButton() = default;
QoCLAF_StepTieButton::~QoCLAF_StepTieButton() = default;

void QoCLAF_StepTieButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool highlighted, bool)
{
    const auto accent = button.findColour (juce::TextButton::buttonOnColourId);
    const auto bounds = button.getLocalBounds();

    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    g.setColour (button.getToggleState() ? accent : accent.darker (0.7f));
    g.drawRect (bounds, 1);

    // The hover frame lands on the same pixels, so it replaces the state frame rather than adding
    // a second one.
    if (highlighted)
    {
        g.setColour (accent.brighter (0.5f));
        g.drawRect (bounds, 1);
    }
}

void QoCLAF_StepTieButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId));
    g.setFont (makeFont ("SemiBold", 0.96f * (float) button.getHeight()));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 0.5f);
}
