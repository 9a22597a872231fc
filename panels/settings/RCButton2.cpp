/*
 * Adds the per-kind parts to RCButtonPair for one row kind: the kind's colour and tooltip, the
 * rows a press works on, and side-by-side placement of the two buttons.
 */
#include "panels/settings/RCButton2.h"

namespace
{
    // Palette index of each row kind's colour.
    constexpr int kindPalette[7] = { 2, 4, 5, 6, 7, 8, 3 };
}

juce::Colour RCButton2::getKindColour (int rowKind)
{
    juce::SharedResourcePointer<GuiColourPalette> colours;
    // A kind outside 0..6 falls back to palette colour 10.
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
    // A kind outside 0..6 gets an empty tooltip.
    return juce::isPositiveAndBelow (rowKind, 7) ? juce::String (tips[rowKind]) : juce::String();
}

RCButton2::RCButton2 (int rowKind)
    : RCButtonPair (getKindColour (rowKind), getKindTooltip (rowKind)),
      kind (rowKind)
{
}

RCButton2::~RCButton2() = default;

std::vector<std::pair<int, int>> RCButton2::getPressedRows() const
{
    // A negative row from rowIndexMap gives an empty list, and the base then ignores the press.
    const int row = rowIndexMap->getRowIndex (kind);
    if (row < 0)
        return {};

    // The same row in blocks 0, 1 and 2.
    return { { 0, row }, { 1, row }, { 2, row } };
}

void RCButton2::layOutButtons (int w, int h)
{
    // Each button is 45% of the width, one at each edge. For example w = 40 gives 0..18 and
    // 22..40, with a 4 px gap.
    const int bw = (int) ((float) w * 0.45f);
    buttonRects[0] = { 0, 0, bw, h };
    buttonRects[1] = { w - bw, 0, bw, h };
}
