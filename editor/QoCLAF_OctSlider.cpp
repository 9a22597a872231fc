/*
 * Draws bipolar step bars, each filled from the component's vertical middle to the value. The
 * gradient is bright at the value end and dark at the middle.
 */
#include "editor/QoCLAF_OctSlider.h"

// Bipolar bars are passed 0.033 to the base where unipolar ones pass 0.03.
QoCLAF_OctSlider::QoCLAF_OctSlider() : QoCLAF_StepBarSlider (0.033f) {}
QoCLAF_OctSlider::~QoCLAF_OctSlider() = default;

void QoCLAF_OctSlider::drawBar (juce::Graphics& g, const Bar& bar)
{
    const float p = bar.value;

    // The middle is measured from the component's top.
    const float c = bar.areaHeight / 2.0f;

    // Values are pixel positions from the top, so p below c means the bar rises above the middle;
    // at exactly the middle nothing is filled.
    if (p < c)
    {
        if (c > p)
        {
            g.setGradientFill (juce::ColourGradient (bar.bright, bar.centreX, p, bar.dark, bar.centreX, c, false));
            g.fillRect (juce::Rectangle<float> (bar.x, p, bar.width, c - p));
        }
    }
    else
    {
        if (p > c)
        {
            g.setGradientFill (juce::ColourGradient (bar.dark, bar.centreX, c, bar.bright, bar.centreX, p, false));
            g.fillRect (juce::Rectangle<float> (bar.x, c, bar.width, p - c));
        }
    }
}
