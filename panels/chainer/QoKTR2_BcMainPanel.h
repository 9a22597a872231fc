#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_SectionLabel.h"
#include "editor/QoCLAF_TickButton.h"
#include "editor/QoCLAF_PowerButton.h"
#include "editor/QoCLAF_ViewPort.h"
#include "editor/QoCustomViewPort.h"
#include "panels/chainer/QoKTR2_BcGridSeqPanel.h"
#include "panels/chainer/BcSeqCtrlPanel.h"
#include "panels/chainer/BcArrowButton.h"
#include "panels/selectors/BcSnapButton.h"

class Qoktr2FreeAudioProcessor;

// The block-chainer panel of the sequencer page's control column: a header
// with the power button, the title and the auto-scroll toggle; the 64-step
// grid page in a horizontally scrolling viewport with the ten row labels to
// its left; the control row; the snapshot row with the rotate pair.
class QoKTR2_BcMainPanel : public QoKTR2_GuiBase
{
public:
    static constexpr int numRowLabels = 10;
    static constexpr int saveReadyDelayMs = 3000;
    static constexpr int scrollRestoreDelayMs = 100;

    QoKTR2_BcMainPanel();
    ~QoKTR2_BcMainPanel() override;

    void attach (juce::AudioProcessorValueTreeState& state);
    // Enables the grid's columns 0..count-1 (the chainer's size, 1..64).
    void setNumEnabledSteps (int count);

    // Also called by the grid with its own drag events: scrolls the view
    // toward the pointer near or beyond the viewport's edges while the
    // auto-scroll toggle is on.
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::SharedResourcePointer<QoCLAF_SectionLabel> labelLook;
    juce::SharedResourcePointer<QoCLAF_TickButton> tickLook;
    juce::SharedResourcePointer<QoCLAF_PowerButton> powerLook;
    juce::SharedResourcePointer<QoCLAF_ViewPort> viewportLook;

    juce::Rectangle<int> titleArea, viewportArea, gridPageArea, ctrlArea, snapArea,
                         autoScrollArea, powerArea, rotateArea;
    juce::Rectangle<int> rowLabelAreas[numRowLabels];

    juce::Label titleLabel;
    std::unique_ptr<QoKTR2_BcGridSeqPanel> gridPage;
    juce::Label rowLabels[numRowLabels];
    QoCustomViewPort viewport { 1 };
    int scrollBarThickness = 0;
    BcSeqCtrlPanel ctrlPanel;
    BcSnapButton snapSelector;
    juce::ToggleButton autoScrollToggle;
    juce::TextButton powerButton;
    BcArrowButton rotatePair;
    bool scrollSaveReady = false;
    double scrollPosition = 0.0;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;

private:
    Qoktr2FreeAudioProcessor* findProcessor() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_BcMainPanel)
};
