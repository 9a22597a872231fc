#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A viewport that remembers which view it serves (0 the sequencer page,
// 1 the block-chainer grid).
class QoCustomViewPort : public juce::Viewport
{
public:
    explicit QoCustomViewPort (int viewKind);

    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;

    const int kind;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCustomViewPort)
};
