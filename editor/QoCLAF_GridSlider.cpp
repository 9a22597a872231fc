/*
 * Draws a slider as a column of ten outlined cells and fills a mark in the cell chosen by the
 * slider's value. The cell rectangles and grid path are rebuilt on each paint and kept in public
 * members, so they always describe the last painted size.
 */
#include "editor/QoCLAF_GridSlider.h"

QoCLAF_GridSlider::QoCLAF_GridSlider() = default;
QoCLAF_GridSlider::~QoCLAF_GridSlider() = default;

void QoCLAF_GridSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                         juce::Slider::SliderStyle, juce::Slider& slider)
{
    const int w = slider.getWidth();
    const int h = slider.getHeight();

    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    cellRects.clearQuick();
    gridPath.clear();

    // Rows are a tenth of the height, truncated, so a 95-pixel slider gets 9-pixel rows and 5
    // blank pixels at the bottom.
    const int rowHeight = juce::jmax (0, (int) (0.1f * (float) h));

    for (int j = 0; j < 10; ++j)
    {
        const juce::Rectangle<int> cell (0, j * rowHeight, w, rowHeight);
        cellRects.add (cell);
        gridPath.addRectangle (cell);
    }

    g.setColour (juce::Colour (0xff505050));
    g.strokePath (gridPath, juce::PathStrokeType (1.0f));

    const double value = slider.getValue();
    // Non-finite values and values outside (-1, 10) draw no mark.
    if (! std::isfinite (value) || value <= -1.0 || value >= 10.0)
        return;

    // Row 0 is the top, so the value is flipped: 0 selects the bottom row (index 9) and 9.7
    // truncates to 9, giving the top row. A value of -0.5 also truncates to 0, giving the bottom
    // row.
    const int index = 9 - (int) value;
    if (! juce::isPositiveAndBelow (index, cellRects.size()))
        return;

    const auto cell = cellRects.getReference (index);
    // The inset comes from the width, not the row height; the jmax calls keep the mark from a
    // negative size when the inset is large.
    const int inset = (int) (0.15f * (float) w);
    const juce::Rectangle<int> mark (cell.getX() + inset, cell.getY() + inset,
                                     juce::jmax (0, cell.getWidth() - 2 * inset),
                                     juce::jmax (0, cell.getHeight() - 2 * inset));

    g.setColour (slider.isEnabled() ? markColour : markColour.darker (1.2f));
    g.fillRect (mark);
}

void QoCLAF_GridSlider::drawLinearSliderBackground (juce::Graphics&, int, int, int, int, float, float, float,
                                                   juce::Slider::SliderStyle, juce::Slider&)
{
}
