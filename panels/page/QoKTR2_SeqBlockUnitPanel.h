#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"
#include "panels/block/QoKTR2_BlockControlPanel.h"
#include "panels/block/QoKTR2_MSliderPanel.h"
#include "panels/block/QoKTR2_StepOnOffDivTiePanel.h"
#include "panels/block/StepLockPanel.h"
#include "panels/block/StepPosPanel.h"

// Every control of one sequencer block, stacked from top to bottom: control
// strip, step numbers, pitch row, on/off and tie rows, octave, velocity,
// gate, probability and shift rows, lock row.
class QoKTR2_SeqBlockUnitPanel : public QoKTR2_GuiBase
{
public:
    static constexpr int numSliderRows = 6;

    explicit QoKTR2_SeqBlockUnitPanel (int blockIndex);
    ~QoKTR2_SeqBlockUnitPanel() override;

    void attach (juce::AudioProcessorValueTreeState& state);
    // Shows steps 0..sizeIndex in every row of the block.
    void setNumSteps (int sizeIndex);
    void setMouseWheelControl (bool on);
    void setScaleNoteNames (const juce::StringArray& names);
    void setPlayingStep (int step);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    const int blockIndex;
    juce::Array<juce::Rectangle<int>> rowAreas;
    juce::Rectangle<int> controlArea, positionArea, toggleArea, lockArea;
    juce::OwnedArray<QoKTR2_MSliderPanel> sliderRows;
    QoKTR2_BlockControlPanel controlStrip;
    QoKTR2_StepOnOffDivTiePanel toggleHolder;
    StepPosPanel stepPositions;
    StepLockPanel lockRow;
    const juce::StringArray rowSuffixes { "_pitch_stp", "_oct_stp", "_vel_stp", "_gate_stp", "_prob_stp", "_shift_stp" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_SeqBlockUnitPanel)
};
