/*
 * Declares a component that owns one StepOnOffPanel and one StepTiePanel, gives each its own
 * rectangle, and keeps a frame path. attach takes one parameter state with a separate id prefix
 * for each row, and setNumSteps takes the size index the rows use.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"
#include "panels/block/StepOnOffPanel.h"
#include "panels/block/StepTiePanel.h"

// The framed holder of a block's on/off row above its tie row.
class QoKTR2_StepOnOffDivTiePanel : public QoKTR2_GuiBase
{
public:
    QoKTR2_StepOnOffDivTiePanel();
    ~QoKTR2_StepOnOffDivTiePanel() override;

    void attach (juce::AudioProcessorValueTreeState& state, const juce::String& onOffPrefix, const juce::String& tiePrefix);
    void setNumSteps (int sizeIndex);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    // Layout rectangles for the two rows, in this component's own coordinates.
    juce::Rectangle<int> onOffArea, tieArea;
    StepOnOffPanel onOffRow;
    StepTiePanel tieRow;
    juce::Path frame;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_StepOnOffDivTiePanel)
};
