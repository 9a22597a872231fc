/*
 * Builds the on/off row as a StepToggleRowBase, using the shared on/off look and a design with no
 * button text. The off colour is a dark shade of palette colour 3 and the on colour a lighter
 * shade of it.
 */
#include "panels/block/StepOnOffPanel.h"

// SharedLookHolder is listed first among the bases, so look already exists when the row base is
// built with it.
StepOnOffPanel::StepOnOffPanel()
    : StepToggleRowBase (makeDesign(), *look)
{
}

StepOnOffPanel::~StepOnOffPanel() = default;

StepToggleRowBase::Design StepOnOffPanel::makeDesign()
{
    juce::SharedResourcePointer<GuiColourPalette> palette;
    const auto& p = *palette;

    Design d;
    d.buttonText = {};
    d.tooltip = "Step OnOff  :  turns each step on or off";
    d.buttonOn = p.getColour (3).darker (0.3f);
    d.buttonOff = p.getColour (3).darker (1.9f);
    d.textOff = juce::Colour (0xffbbbbbb);
    d.textOn = juce::Colour (0xff121212);
    // During a drag, the button last reached drops back to normal while the pointer moves on.
    d.releaseButtonWhileDragging = true;
    return d;
}
