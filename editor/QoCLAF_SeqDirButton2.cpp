#include "editor/QoCLAF_SeqDirButton2.h"

QoCLAF_SeqDirButton2::QoCLAF_SeqDirButton2() = default;
QoCLAF_SeqDirButton2::~QoCLAF_SeqDirButton2() = default;

float QoCLAF_SeqDirButton2::textHeightFactor (const juce::String& text)
{
    if (text == "R1" || text == "R2")
        return 0.72f;
    if (text == "><1" || text == "><2")
        return 0.67f;
    return 0.82f;
}

void QoCLAF_SeqDirButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool highlighted, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    const auto outline = makeButtonOutline (button, 4.0f);
    if (outline.isEmpty())
        return;

    const auto accent = button.findColour (juce::TextButton::buttonOnColourId);

    g.setColour (juce::Colour (0xff606060));
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    if (button.getToggleState())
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

void QoCLAF_SeqDirButton2::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    juce::Colour colour;

    if (button.getToggleState())
        colour = button.findColour (juce::TextButton::textColourOnId);
    else
    {
        colour = button.findColour (juce::TextButton::textColourOffId);
        if (button.isMouseOver (false))
            colour = colour.brighter (0.3f);
    }

    const auto text = button.getButtonText();
    g.setColour (colour);
    g.setFont (makeFont ("SemiBold", textHeightFactor (text) * (float) button.getHeight()));
    g.drawFittedText (text, button.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}
