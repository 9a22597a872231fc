/*
 * Builds the tie row as a StepToggleRowBase, using the shared tie look and a design labelled
 * "Slur". Its off colour is palette colour 0 and its on colour a darker shade of colour 3.
 */
#include "panels/block/StepTiePanel.h"

StepTiePanel::StepTiePanel()
    : StepToggleRowBase (makeDesign(), *look)
{
}

StepTiePanel::~StepTiePanel() = default;

StepToggleRowBase::Design StepTiePanel::makeDesign()
{
    juce::SharedResourcePointer<GuiColourPalette> palette;
    const auto& p = *palette;

    Design d;
    d.buttonText = "Slur";
    d.tooltip = "Step Tie  :  ties the note of each step to the note of the next step";
    d.buttonOn = p.getColour (3).darker (0.3f);
    d.buttonOff = p.getColour (0);
    d.textOff = p.getColour (3).darker (1.0f);
    d.textOn = p.getColour (3).brighter (0.3f);
    // A button reached while dragging keeps its hover look until the pointer leaves the row or the
    // button is hidden.
    d.releaseButtonWhileDragging = false;
    return d;
}
