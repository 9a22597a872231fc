/*
 * Draws the swing and range number boxes as centred percentage text between four corner brackets.
 * Both the fill and the brackets change while the mouse is over the box or it is dragged.
 */
#include "editor/QoCLAF_NumbBoxSlider.h"

QoCLAF_NumbBoxSlider::QoCLAF_NumbBoxSlider() = default;
QoCLAF_NumbBoxSlider::~QoCLAF_NumbBoxSlider() = default;

namespace
{
    // Whole percent of a value. Values reach us as binary fractions that may
    // lie a hair below the percent they stand for (0.29 is 0.28999999...),
    // so a tiny allowance keeps each value on its own percent.
    int wholePercent (double value)
    {
        if (! std::isfinite (value))
            return 0;

        // Clamping keeps the int conversion in range for huge values.
        const double percent = juce::jlimit (-1.0e6, 1.0e6, value * 100.0);
        // The allowance lifts 0.29 * 100 = 28.9999... to 29.0009..., which floors to 29.
        return (int) std::floor (percent + 1.0e-3);
    }
}

juce::String QoCLAF_NumbBoxSlider::getDisplayText (const juce::String& sliderName, double value)
{
    if (sliderName == "Swing")
    {
        // Swing counts from 100%: 1.0 shows "0%", 1.25 shows "+25%" and 0.8 shows "-20%" (the sign
        // comes from the number itself).
        const int n = wholePercent (value) - 100;
        return (n > 0 ? "+" : "") + juce::String (n) + "%";
    }

    if (sliderName == "Range")
        return juce::String (wholePercent (value)).paddedLeft ('0', 3) + "%";

    return sliderName;
}

void QoCLAF_NumbBoxSlider::drawRotarySlider (juce::Graphics& g, int, int, int, int height, float, float, float,
                                            juce::Slider& slider)
{
    const float w = (float) slider.getWidth();
    const float h = (float) slider.getHeight();
    const bool over = slider.isMouseOverOrDragging (false);

    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    g.fillAll (background);
    // On hover a second, slightly darker fill covers the first.
    if (over)
        g.fillAll (background.darker (0.1f));

    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));

    // Other names keep a plain height of 1.1 times the slider height; Swing and Range switch to
    // point heights of 0.7 and 0.61 times it.
    auto font = makeFont ("SemiBold", 1.1f * h);
    const auto name = slider.getName();

    if (name == "Swing")
        font = font.withPointHeight (juce::jmax (0.1f, 0.7f * h));
    else if (name == "Range")
        font = font.withPointHeight (juce::jmax (0.1f, 0.61f * h));

    g.setFont (font);
    g.drawFittedText (getDisplayText (name, slider.getValue()), slider.getLocalBounds(),
                      juce::Justification::centred, 1, 0.3f);

    auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);
    if (over)
        outline = outline.brighter (0.8f);

    // Each bracket arm is 0.3 of the height long and meets its corner at the component's edge.
    const float l = 0.3f * h;
    juce::Path brackets;
    brackets.startNewSubPath (0.0f, l);     brackets.lineTo (0.0f, 0.0f); brackets.lineTo (l, 0.0f);
    brackets.startNewSubPath (0.0f, h - l); brackets.lineTo (0.0f, h);    brackets.lineTo (l, h);
    brackets.startNewSubPath (w, l);        brackets.lineTo (w, 0.0f);    brackets.lineTo (w - l, 0.0f);
    brackets.startNewSubPath (w, h - l);    brackets.lineTo (w, h);       brackets.lineTo (w - l, h);

    g.setColour (outline);
    // Stroke width is a tenth of the height argument, kept between 1 and 5: height 30 gives 3.
    g.strokePath (brackets, juce::PathStrokeType (juce::jlimit (1.0f, 5.0f, 0.1f * (float) height)));
}
