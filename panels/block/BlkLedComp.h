#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The playing-step light: an opaque coloured box.
class BlkLedComp : public juce::Component
{
public:
    BlkLedComp();
    ~BlkLedComp() override;

    void paint (juce::Graphics&) override;

    juce::Colour colour { 0xfff17965 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlkLedComp)
};
