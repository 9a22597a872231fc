#include "panels/settings/RCButton3.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "core/Qoktr2FreeAudioProcessor.h"

RCButton3::RCButton3()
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
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdddddd));
        button.setTooltip ("Rnd/Clear All  :  randomize/clear all param values");
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        button.setButtonText (texts[b]);
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button.onClick = [this, b] { press (b); };
    }

    setOpaque (true);
}

RCButton3::~RCButton3()
{
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void RCButton3::press (int b)
{
    auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>();
    if (editor == nullptr)
        return;

    // Every row, and within a row blocks 1 to 3.
    std::vector<std::pair<int, int>> rows;
    for (int row = 0; row < 7; ++row)
        for (int block = 0; block < 3; ++block)
            rows.emplace_back (block, row);

    editor->audioProcessor.randomiseStepRows (rows, b == 1);
}

void RCButton3::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void RCButton3::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    if (localBounds == juce::Rectangle<int> (0, 0, w, h))
        return;

    localBounds = { 0, 0, w, h };
    localBoundsF = localBounds.toFloat();

    const int bh = (int) ((float) h * 0.45f);
    buttonRects[0] = { 0, 0, w, bh };
    buttonRects[1] = { 0, h - bh, w, bh };
}

void RCButton3::resized()
{
    updateLayout();
    for (int b = 0; b < 2; ++b)
        buttons[b].setBounds (buttonRects[b]);
}
