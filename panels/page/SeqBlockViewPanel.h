#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"
#include "panels/page/QoKTR2_SeqBlockUnitPanel.h"

// The three sequencer blocks side by side. Follows the processor's playing
// block step and lights that step in the playing block.
class SeqBlockViewPanel : public QoKTR2_GuiBase
{
public:
    static constexpr int numBlocks = 3;
    static constexpr int bindDelayMs = 300;

    SeqBlockViewPanel();
    ~SeqBlockViewPanel() override;

    void attach (juce::AudioProcessorValueTreeState& state);
    void setMouseWheelControl (bool on);
    void setScaleNoteNames (const juce::StringArray& names);
    // Refers the block step value to the processor's playing block step and
    // listens to it; nothing happens outside an editor.
    void bindBlockStepValue();

    void valueChanged (juce::Value&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::Array<juce::Rectangle<int>> cells;
    juce::OwnedArray<QoKTR2_SeqBlockUnitPanel> unitPanels;
    juce::Value blockStepValue;
    int lastLitBlock = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqBlockViewPanel)
};
