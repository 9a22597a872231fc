#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_SectionLabel.h"
#include "panels/chainer/QoGridPanelComp.h"
#include "panels/chainer/LedComp.h"

// The page that scrolls in the block-chainer panel's viewport: a strip of the
// 64 step numbers over the grid, and a light over the number of the chainer
// step that is playing.
class QoKTR2_BcGridSeqPanel : public QoKTR2_GuiBase
{
public:
    static constexpr int numSteps = QoGridPanelComp::numColumns;
    static constexpr int bindDelayMs = 300;

    QoKTR2_BcGridSeqPanel();
    ~QoKTR2_BcGridSeqPanel() override;

    void attach (juce::AudioProcessorValueTreeState& state);

    // Makes the light follow the processor's playing chainer step; does
    // nothing while the page is not inside an editor.
    void bindPlayingStep();

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override;

    juce::SharedResourcePointer<QoCLAF_SectionLabel> labelLook;
    juce::Rectangle<int> pageArea;
    juce::Rectangle<int> topStrip;
    juce::Array<juce::Rectangle<int>> stepNumberRects;
    QoGridPanelComp grid;
    juce::Label stepLabels[numSteps];
    juce::Value playingStep;
    LedComp led;
    juce::ComponentAnimator ledAnimator;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_BcGridSeqPanel)
};
