/*
 * The all-rows pair: white text, rows 0..6 in all three blocks, buttons stacked.
 */
#include "panels/settings/RCButton3.h"

RCButton3::RCButton3()
    : RCButtonPair (juce::Colour (0xffdddddd), "Rnd/Clear All  :  randomize/clear all param values")
{
}

RCButton3::~RCButton3() = default;

std::vector<std::pair<int, int>> RCButton3::getPressedRows() const
{
    std::vector<std::pair<int, int>> rows;
    // 21 pairs, ordered by row and then block.
    for (int row = 0; row < 7; ++row)
        for (int block = 0; block < 3; ++block)
            rows.emplace_back (block, row);

    return rows;
}

void RCButton3::layOutButtons (int w, int h)
{
    // Each button is 45% of the height, one at the top and one at the bottom.
    const int bh = (int) ((float) h * 0.45f);
    buttonRects[0] = { 0, 0, w, bh };
    buttonRects[1] = { 0, h - bh, w, bh };
}
