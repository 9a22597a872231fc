#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The light over the playing chainer step: an opaque block of one colour.
class LedComp : public juce::Component
{
public:
    LedComp();

    void paint (juce::Graphics& g) override;

    juce::Colour colour { 0xfff17965 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LedComp)
};
