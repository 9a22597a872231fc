#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the swing and randomize-range number boxes: the value as a
// percentage between four corner brackets.
class QoCLAF_NumbBoxSlider : public QoCLAF_Base
{
public:
    QoCLAF_NumbBoxSlider();
    ~QoCLAF_NumbBoxSlider() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // The text shown for a slider of the name ("Swing" or "Range") and value;
    // any other name shows itself.
    static juce::String getDisplayText (const juce::String& sliderName, double value);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_NumbBoxSlider)
};
