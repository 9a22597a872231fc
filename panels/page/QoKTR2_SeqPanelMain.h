#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoCLAF_ViewPort.h"
#include "editor/QoCustomViewPort.h"
#include "editor/QoKTR2_GuiBase.h"
#include "panels/page/QoKTR2_SeqCtrlBcPanel.h"
#include "panels/page/SeqBlockViewPanel.h"

// The content of the main panel's "SEQ" tab: the control column on the left
// and the three sequencer blocks on the right. Binds the whole page in one
// call and remembers its scroll position in the interface state.
class QoKTR2_SeqPanelMain : public QoKTR2_GuiBase
{
public:
    static constexpr int readyToSaveDelayMs = 3000;
    static constexpr int scrollRestoreDelayMs = 100;

    QoKTR2_SeqPanelMain();
    ~QoKTR2_SeqPanelMain() override;

    void attach (juce::AudioProcessorValueTreeState& state);
    void setMouseWheelControl (bool on);
    void setScaleNoteNames (const juce::StringArray& names);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::SharedResourcePointer<QoCLAF_ViewPort> viewportLook;
    juce::Rectangle<int> controlColumnArea, blockViewArea;
    QoCustomViewPort viewport { 0 };
    SeqBlockViewPanel blockView;
    QoKTR2_SeqCtrlBcPanel controlColumn;
    bool readyToSave = false;
    double scrollPosition = 0.0;

private:
    void restoreScrollPosition();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_SeqPanelMain)
};
