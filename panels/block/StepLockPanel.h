#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoCLAF_StepLockButton.h"
#include "editor/QoKTR2_GuiBase.h"

// The lock row of a sequencer block: one "Lock" toggle a step; a locked step
// is spared by randomize and clear.
class StepLockPanel : public QoKTR2_GuiBase
{
public:
    static constexpr int numSteps = 8;

    StepLockPanel();
    ~StepLockPanel() override;

    // Binds button i to the parameter idPrefix + (i + 1).
    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& idPrefix);
    void setNumSteps (int sizeIndex);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::SharedResourcePointer<QoCLAF_StepLockButton> look;
    juce::Array<juce::Rectangle<int>> buttonRects;
    int sizeIndex = 3;
    juce::OwnedArray<juce::TextButton> buttons;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> attachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepLockPanel)
};
