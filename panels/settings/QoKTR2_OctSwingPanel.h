#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_SectionLabel.h"
#include "editor/QoCLAF_NumbBoxSlider.h"
#include "editor/QoCLAF_FlatMenu.h"
#include "panels/selectors/QoGOctButton.h"

// Global octave ("global_oct"), swing ("global_swg") and the output MIDI
// channel (interface state "midich", applied through the processor).
class QoKTR2_OctSwingPanel : public QoKTR2_GuiBase
{
public:
    QoKTR2_OctSwingPanel();
    ~QoKTR2_OctSwingPanel() override;

    // Binds octave and swing, shows the stored channel and sends it to the
    // engine; from then on the menu follows "midich" when a paste or a
    // restore changes it under an open editor.
    void attach (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;
    void valueChanged (juce::Value&) override;

    juce::SharedResourcePointer<QoCLAF_SectionLabel> labelLook;
    juce::SharedResourcePointer<QoCLAF_NumbBoxSlider> swingLook;
    juce::SharedResourcePointer<QoCLAF_FlatMenu> menuLook;

    juce::Array<juce::Rectangle<int>> labelRects;
    juce::Rectangle<int> selectorRect, swingRect, menuRect;

    juce::Label labels[3];   // "Octave", "Swing", "Midi CH"
    QoGOctButton octaveSelector;
    juce::Slider swingSlider;
    juce::ComboBox channelMenu;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> swingAttachment;

    // "midich" of the interface state, once attached.
    juce::Value channelValue;

private:
    void showStoredChannel();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoKTR2_OctSwingPanel)
};
