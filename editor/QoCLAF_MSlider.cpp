/*
 * Draws unipolar step bars, each filled with a gradient from the value line down to the bar's
 * bottom. A one-pixel border is added while the mouse is over the slider.
 */
#include "editor/QoCLAF_MSlider.h"

QoCLAF_MSlider::QoCLAF_MSlider() : QoCLAF_StepBarSlider (0.03f) {}
QoCLAF_MSlider::~QoCLAF_MSlider() = default;

void QoCLAF_MSlider::drawBar (juce::Graphics& g, const Bar& bar)
{
    const float p = bar.value;

    // Values here are vertical pixel positions, so the bar is drawn only when the value lies above
    // the bottom; the bright colour sits at the value.
    if (bar.bottom > p)
    {
        g.setGradientFill (juce::ColourGradient (bar.bright, bar.centreX, p, bar.dark, bar.centreX, bar.bottom, false));
        g.fillRect (juce::Rectangle<float> (bar.x, p, bar.width, bar.bottom - p));
    }
}

void QoCLAF_MSlider::drawOverlay (juce::Graphics& g, juce::Slider& slider, juce::Colour lineColour)
{
    if (slider.isMouseOver (false))
    {
        g.setColour (lineColour);
        g.drawRect (slider.getLocalBounds(), 1);
    }
}
