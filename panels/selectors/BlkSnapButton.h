#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A snapshot button of a sequencer block. A right press opens the editor's
// pattern-copy menu for this block and snapshot instead of pressing the
// button; the drag and release of that press are ignored too, so they never
// select the snapshot.
class BlkSnapButton : public juce::TextButton
{
public:
    BlkSnapButton();
    ~BlkSnapButton() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    int blockIndex = 0;
    int snapshotIndex = 0;

private:
    bool menuPress = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlkSnapButton)
};
