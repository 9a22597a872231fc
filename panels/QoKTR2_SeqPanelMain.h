#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"

// The content of the main panel's "SEQ" tab. For now a plain page that keeps
// what the main panel hands it (parameter tree, mouse-wheel mode, scale-note
// names) and remembers its scroll position in the interface state.
class QoKTR2_SeqPanelMain : public QoKTR2_GuiBase
{
public:
    QoKTR2_SeqPanelMain();
    ~QoKTR2_SeqPanelMain() override;

    void attach (juce::AudioProcessorValueTreeState& state);
    void setMouseWheelControl (bool on);
    void setScaleNoteNames (const juce::StringArray& names);

    void paint (juce::Graphics&) override;

    juce::AudioProcessorValueTreeState* attachedState = nullptr;
    bool mouseWheelControl = false;
    juce::StringArray scaleNoteNames;
    bool readyToSave = false;
    double scrollPosition = 0.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_SeqPanelMain)
};
