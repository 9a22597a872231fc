#pragma once

#include <utility>
#include <vector>
#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_RcButton.h"

// An "R" / "C" pair of the randomize-range section: two buttons in the
// randomize/clear look that randomise ("R") or clear ("C") the step rows a
// subclass names, in all three sequencer blocks, as one undo step per press.
class RCButtonPair : public QoKTR2_GuiBase
{
public:
    ~RCButtonPair() override;

    // What a press of button b (0 randomise, 1 clear) does; no editor among
    // the parents: nothing.
    void press (int b);

    void paint (juce::Graphics&) override;
    void resized() override;
    // Nothing when the size is unchanged; otherwise layOutButtons.
    void updateLayout() override;

    juce::SharedResourcePointer<QoCLAF_RcButton> look;
    juce::TextButton buttons[2];
    juce::Rectangle<int> buttonRects[2];

protected:
    // Both buttons take the text colour and the tooltip.
    RCButtonPair (juce::Colour textColour, const juce::String& tooltip);

    // The (block, row) pairs a press works on, in order; none: a press does
    // nothing.
    virtual std::vector<std::pair<int, int>> getPressedRows() const = 0;

    // Sets the two button rectangles for a pair of the given size.
    virtual void layOutButtons (int width, int height) = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RCButtonPair)
};
