#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_SectionLabel.h"
#include "panels/settings/QoScalePanelMain.h"
#include "panels/settings/QoKTR2_OctSwingPanel.h"
#include "panels/settings/QoTransposer.h"
#include "panels/settings/MidiTrigPanel.h"
#include "panels/settings/RndRangePanel.h"

// The "SEQ  Settings" section of the sequencer page's control column: the
// scaler, octave/swing/channel, transposer, MIDI trigger and randomize
// ranges, stacked from top to bottom, each inside a thin outline.
class QoKTR2_SeqCtrlPanel : public QoKTR2_GuiBase
{
public:
    static constexpr int numSections = 5;

    QoKTR2_SeqCtrlPanel();
    ~QoKTR2_SeqCtrlPanel() override;

    void attach (juce::AudioProcessorValueTreeState& state);
    void setScaleNoteNames (const juce::StringArray& names);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::SharedResourcePointer<QoCLAF_SectionLabel> labelLook;
    juce::Array<juce::Rectangle<int>> sectionRects;
    juce::Rectangle<int> titleRect;
    juce::Label titleLabel;

    QoScalePanelMain scalePanel;
    QoKTR2_OctSwingPanel octSwingPanel;
    QoTransposer transposer;
    MidiTrigPanel midiTrigPanel;
    RndRangePanel rndRangePanel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_SeqCtrlPanel)
};
