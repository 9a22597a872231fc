/*
 * Declares the MIDI trigger row panel, whose rectangles are filled by updateLayout and applied in
 * resized.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_SectionLabel.h"
#include "editor/QoCLAF_PowerButton.h"
#include "panels/selectors/TrigModeButton.h"

// The MIDI trigger: on/off ("mtrig_onoff") and mode ("mtrig_mode"); the
// trigger note is fixed (C2).
class MidiTrigPanel : public QoKTR2_GuiBase
{
public:
    MidiTrigPanel();
    ~MidiTrigPanel() override;

    void attach (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    // Declared before the components, so they are destroyed after every child that points at them.
    juce::SharedResourcePointer<QoCLAF_SectionLabel> labelLook;
    juce::SharedResourcePointer<QoCLAF_PowerButton> powerLook;

    juce::Rectangle<int> powerRect, titleRect;
    juce::Array<juce::Rectangle<int>> labelRects;
    juce::Rectangle<int> modeRect;

    juce::Label titleLabel;
    juce::TextButton powerButton;
    juce::Label labels[2];   // "Mode", "Trig Note  :  C2"
    TrigModeButton modeSelector;
    // Null until attach; as the last member declared, it is destroyed first.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> powerAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiTrigPanel)
};
