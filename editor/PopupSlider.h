#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A plain slider type of its own, used for the randomize ranges.
class PopupSlider : public juce::Slider
{
public:
    PopupSlider();
    ~PopupSlider() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupSlider)
};
