/*
 * Runs the shared drawing of the step bars in a fixed order: background, faint column, the
 * subclass's drawBar, the value line, then drawOverlay. The minimum and maximum positions and the
 * slider style are ignored.
 */
#include "editor/QoCLAF_StepBarSlider.h"

QoCLAF_StepBarSlider::QoCLAF_StepBarSlider (float margin) : marginFactor (margin) {}
QoCLAF_StepBarSlider::~QoCLAF_StepBarSlider() = default;

void QoCLAF_StepBarSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                             float sliderPos, float, float, juce::Slider::SliderStyle,
                                             juce::Slider& slider)
{
    const float K = marginFactor;

    const auto track = slider.findColour (juce::Slider::trackColourId);
    g.fillAll (slider.findColour (juce::Slider::backgroundColourId));

    const float fx = (float) x, fy = (float) y, fw = (float) width, fh = (float) height;
    const float barX = fx + K * fw;
    // E.g. width 40 and margin 0.1 give barX = x + 4 and barW = 32; with a margin of 0.5 or more,
    // jmax clamps the column to zero width.
    const float barW = juce::jmax (0.0f, fw - 2.0f * K * fw);
    const float bottom = fy + fh;
    const float centreX = barX + barW / 2.0f;

    g.setColour (track.darker (0.5f).withAlpha ((juce::uint8) 26));
    g.fillRect (juce::Rectangle<float> (barX, fy, barW, bottom - fy));

    const auto bright = track.brighter (0.2f).withAlpha ((juce::uint8) 153);
    const auto dark = track.darker (0.58f).withAlpha ((juce::uint8) 51);
    const float p = sliderPos;

    drawBar (g, { barX, barW, fy, bottom, centreX, fh, p, bright, dark });

    const auto lineColour = track.brighter (0.7f);
    juce::Path valueLine;
    // sliderPos is used directly as a y coordinate; the line is 2 pixels thick, centred on it.
    valueLine.addLineSegment ({ barX, p, barX + barW, p }, 2.0f);
    g.setColour (lineColour);
    g.fillPath (valueLine);

    drawOverlay (g, slider, lineColour);
}

void QoCLAF_StepBarSlider::drawOverlay (juce::Graphics&, juce::Slider&, juce::Colour) {}
