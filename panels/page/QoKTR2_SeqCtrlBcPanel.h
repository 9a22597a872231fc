#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"
#include "panels/chainer/QoKTR2_BcMainPanel.h"
#include "panels/settings/QoKTR2_SeqCtrlPanel.h"

// The sequencer page's control column: the settings section above the
// block-chainer panel, parted by a dashed line.
class QoKTR2_SeqCtrlBcPanel : public QoKTR2_GuiBase
{
public:
    QoKTR2_SeqCtrlBcPanel();
    ~QoKTR2_SeqCtrlBcPanel() override;

    // Binds the settings section, then the chainer panel.
    void attach (juce::AudioProcessorValueTreeState& state);
    void setScaleNoteNames (const juce::StringArray& names);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::Rectangle<int> settingsArea, chainerArea;
    QoKTR2_SeqCtrlPanel settingsSection;
    QoKTR2_BcMainPanel chainerPanel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_SeqCtrlBcPanel)
};
