/*
 * Paints a scroll bar as its background colour plus a rounded thumb. The thumb gets a brighter
 * fill and a stronger contrasting outline while the mouse is over it or pressing it.
 */
#include "editor/QoCLAF_ViewPort.h"

QoCLAF_ViewPort::QoCLAF_ViewPort() = default;
QoCLAF_ViewPort::~QoCLAF_ViewPort() = default;

void QoCLAF_ViewPort::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                    bool vertical, int thumbStart, int thumbSize, bool over, bool down)
{
    g.fillAll (bar.findColour (juce::ScrollBar::backgroundColourId));

    // With no thumb length, only the background is painted.
    if (thumbSize <= 0)
        return;

    juce::Rectangle<float> thumb;
    float corner;

    if (vertical)
    {
        // Each side is inset by a quarter of the thickness, so the thumb is half as thick as the
        // bar; e.g. width 12 gives m = 3, a thumb 6 wide and corner radius 3, which gives fully
        // round ends.
        const float m = 0.25f * (float) width;
        thumb = { (float) x + m, (float) thumbStart + m, (float) width - 2.0f * m, (float) thumbSize - 2.0f * m };
        corner = ((float) width - 2.0f * m) / 2.0f;
    }
    else
    {
        const float m = 0.25f * (float) height;
        thumb = { (float) thumbStart + m, (float) y + m, (float) thumbSize - 2.0f * m, (float) height - 2.0f * m };
        corner = ((float) height - 2.0f * m) / 2.0f;
    }

    // A thumb shorter than twice the inset would have a negative size, so it is not drawn.
    if (thumb.getWidth() < 0.0f || thumb.getHeight() < 0.0f)
        return;

    const bool active = over || down;
    auto colour = bar.findColour (juce::ScrollBar::thumbColourId, true);
    if (active)
        colour = colour.brighter (0.95f);

    juce::Path shape;
    shape.addRoundedRectangle (thumb, juce::jmax (0.0f, corner));

    g.setColour (colour);
    g.fillPath (shape);
    g.setColour (colour.contrasting (active ? 0.2f : 0.1f));
    g.strokePath (shape, juce::PathStrokeType (1.0f));
}
