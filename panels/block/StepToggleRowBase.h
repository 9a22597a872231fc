#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"

// A row of eight step toggles that take no mouse events themselves: the row
// receives every event and paints across its buttons. A press toggles the
// button under the pointer; dragging on sets every further button the pointer
// reaches to the pressed button's new state. One press and its drag are one
// undo step.
class StepToggleRowBase : public QoKTR2_GuiBase,
                          public juce::SettableTooltipClient
{
public:
    static constexpr int numSteps = 8;

    struct Design
    {
        juce::String buttonText;
        juce::String tooltip;
        juce::Colour buttonOn, buttonOff, textOff, textOn;
        bool releaseButtonWhileDragging = false;
    };

    StepToggleRowBase (const Design& design, juce::LookAndFeel& look);
    ~StepToggleRowBase() override;

    // Binds button i to the parameter idPrefix + (i + 1).
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& idPrefix);
    // Shows steps 0..sizeIndex, hides and disables the others.
    void setNumSteps (int sizeIndex);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    // The first shown button whose bounds hold the point, or nullptr.
    juce::TextButton* buttonAt (juce::Point<int> position) const;

    const Design design;
    juce::Array<juce::Rectangle<int>> buttonRects;
    int sizeIndex = 3;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::TextButton* currentButton = nullptr;
    bool paintState = false;
    juce::OwnedArray<juce::ButtonParameterAttachment> attachments;

private:
    void toggle (juce::TextButton& button);

    juce::AudioProcessorValueTreeState* boundState = nullptr;
    bool strokeHasState = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepToggleRowBase)
};
