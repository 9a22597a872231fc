#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"

// The "SEQ  Settings" section of the sequencer page's control column.
// Placeholder: an empty panel with the interface the control column uses.
class QoKTR2_SeqCtrlPanel : public QoKTR2_GuiBase
{
public:
    QoKTR2_SeqCtrlPanel();
    ~QoKTR2_SeqCtrlPanel() override;

    void attach (juce::AudioProcessorValueTreeState& state);
    void setScaleNoteNames (const juce::StringArray& names);

    void paint (juce::Graphics&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_SeqCtrlPanel)
};
