#include "panels/settings/RCButton2.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "core/Qoktr2FreeAudioProcessor.h"

namespace
{
    // Palette index of each row kind's colour.
    constexpr int kindPalette[7] = { 2, 4, 5, 6, 7, 8, 3 };
}

juce::Colour RCButton2::getKindColour (int rowKind)
{
    juce::SharedResourcePointer<GuiColourPalette> colours;
    return juce::isPositiveAndBelow (rowKind, 7) ? colours->getColour (kindPalette[rowKind]) : colours->getColour (10);
}

juce::String RCButton2::getKindTooltip (int rowKind)
{
    static const char* const tips[7] = {
        "Rnd/Clear Pitch  :  randomize/clear pitch value of all seq blocks",
        "Rnd/Clear Octave  :  randomize/clear octave slider value of all seq blocks",
        "Rnd/Clear Velocity  :  randomize/clear velocity slider value of all seq blocks",
        "Rnd/Clear Gate  :  randomize/clear gate slider value of all seq blocks",
        "Rnd/Clear Probability  :  randomize/clear probability slider value of all seq blocks",
        "Rnd/Clear Shift  :  randomize/clear shift slider value of all seq blocks",
        "Rnd/Clear Step On/Off  :  randomize/clear step on/off value of all seq blocks"
    };
    return juce::isPositiveAndBelow (rowKind, 7) ? juce::String (tips[rowKind]) : juce::String();
}

RCButton2::RCButton2 (int rowKind)
    : kind (rowKind)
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
        button.setColour (juce::TextButton::textColourOffId, getKindColour (kind));
        button.setTooltip (getKindTooltip (kind));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        button.setButtonText (texts[b]);
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button.onClick = [this, b] { press (b); };
    }

    setOpaque (true);
}

RCButton2::~RCButton2()
{
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void RCButton2::press (int b)
{
    auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>();
    if (editor == nullptr)
        return;

    const int row = rowIndexMap->getRowIndex (kind);
    if (row < 0)
        return;

    editor->audioProcessor.randomiseStepRows ({ { 0, row }, { 1, row }, { 2, row } }, b == 1);
}

void RCButton2::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void RCButton2::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    if (localBounds == juce::Rectangle<int> (0, 0, w, h))
        return;

    localBounds = { 0, 0, w, h };
    localBoundsF = localBounds.toFloat();

    const int bw = (int) ((float) w * 0.45f);
    buttonRects[0] = { 0, 0, bw, h };
    buttonRects[1] = { w - bw, 0, bw, h };
}

void RCButton2::resized()
{
    updateLayout();
    for (int b = 0; b < 2; ++b)
        buttons[b].setBounds (buttonRects[b]);
}
