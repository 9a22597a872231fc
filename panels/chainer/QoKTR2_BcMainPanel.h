#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"

// The block-chainer panel of the sequencer page's control column.
// Placeholder: an empty panel with the interface the control column uses.
class QoKTR2_BcMainPanel : public QoKTR2_GuiBase
{
public:
    QoKTR2_BcMainPanel();
    ~QoKTR2_BcMainPanel() override;

    void attach (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_BcMainPanel)
};
