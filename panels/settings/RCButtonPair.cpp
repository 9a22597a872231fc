/*
 * Shared body of the R/C pairs. It builds the two buttons, sends each click to press, and places
 * the buttons through the subclass's layOutButtons. press asks for the subclass's row list and
 * hands it to the processor's randomiseStepRows. The flag is true only for the C button.
 */
#include "panels/settings/RCButtonPair.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "core/Qoktr2FreeAudioProcessor.h"

RCButtonPair::RCButtonPair (juce::Colour textColour, const juce::String& tooltip)
{
    const char* const texts[2] = { "R", "C" };

    for (int b = 0; b < 2; ++b)
    {
        auto& button = buttons[b];
        addAndMakeVisible (button);
        button.setLookAndFeel (&look.get());
        button.setOpaque (true);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff909090));
        button.setColour (juce::TextButton::buttonColourId, palette->getColour (9));
        button.setColour (juce::TextButton::textColourOffId, textColour);
        button.setTooltip (tooltip);
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        button.setButtonText (texts[b]);
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        // b is captured by value, so each button passes its own index.
        button.onClick = [this, b] { press (b); };
    }

    setOpaque (true);
}

RCButtonPair::~RCButtonPair()
{
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void RCButtonPair::press (int b)
{
    auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>();
    if (editor == nullptr)
        return;

    const auto rows = getPressedRows();
    if (rows.empty())
        return;

    // b == 1 is the C button, so the flag asks for a clear rather than a randomise.
    editor->audioProcessor.randomiseStepRows (rows, b == 1);
}

void RCButtonPair::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void RCButtonPair::updateLayout()
{
    // When takeNewLocalBounds reports no change, the rectangles from the last layout are kept.
    // resized still applies them.
    if (! takeNewLocalBounds())
        return;

    const int w = localBounds.getWidth();
    const int h = localBounds.getHeight();

    layOutButtons (w, h);
}

void RCButtonPair::resized()
{
    updateLayout();
    for (int b = 0; b < 2; ++b)
        buttons[b].setBounds (buttonRects[b]);
}
