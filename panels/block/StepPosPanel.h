#pragma once

#include "editor/QoCLAF_StepPosLabel.h"
#include "editor/QoKTR2_GuiBase.h"
#include "panels/block/BlkLedComp.h"

// The step numbers of a block with the light on the playing step.
class StepPosPanel : public QoKTR2_GuiBase
{
public:
    static constexpr int numSteps = 8;

    StepPosPanel();
    ~StepPosPanel() override;

    // Shows the numbers 1..sizeIndex + 1.
    void setNumSteps (int sizeIndex);
    // Moves the light onto the step's number; a negative step puts it to rest
    // just left of the panel.
    void setPlayingStep (int step);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::SharedResourcePointer<QoCLAF_StepPosLabel> look;
    juce::Array<juce::Rectangle<int>> cells;
    juce::Rectangle<int> innerArea;
    juce::Rectangle<int> restArea;
    int sizeIndex = 3;
    juce::OwnedArray<juce::Label> stepLabels;
    juce::ComponentAnimator animator;
    BlkLedComp light;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepPosPanel)
};
