#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_SectionLabel.h"
#include "editor/QoCLAF_TpDispLabel.h"
#include "editor/QoCLAF_TickButton.h"
#include "editor/QoCLAF_FlatMenu.h"

// The transposer: a two-octave keyboard (keys 60..84 for -12..+12 semitones)
// whose lit key is the transposition, the "MidiTP" switch and the order of
// transposer and scaler. A hidden slider bound to "transp_tp" connects the
// parameter and the keyboard; a clicked key takes effect once released.
class QoTransposer : public QoKTR2_GuiBase,
                     public juce::MidiKeyboardState::Listener
{
public:
    static constexpr int timerIntervalMs = 200;

    QoTransposer();
    ~QoTransposer() override;

    void attach (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    void sliderValueChanged (juce::Slider*) override;
    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
    void handleAsyncUpdate() override;
    void timerCallback() override;

    juce::SharedResourcePointer<QoCLAF_SectionLabel> titleLook;
    juce::SharedResourcePointer<QoCLAF_TpDispLabel> legendLook;
    juce::SharedResourcePointer<QoCLAF_TickButton> tickLook;
    juce::SharedResourcePointer<QoCLAF_FlatMenu> menuLook;

    juce::Rectangle<int> tickRect, keyboardRect, titleRect, legendRect, menuRect;
    int lastNote = 0;

    juce::ToggleButton midiTpButton;
    juce::Label titleLabel;
    juce::Label legendLabel;
    juce::Slider transposeSlider;
    juce::ComboBox orderMenu;
    juce::MidiKeyboardState keyboardState;
    juce::MidiKeyboardComponent keyboard { keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard };

    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> midiTpAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> transposeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> orderAttachment;

private:
    void lightKey (int note);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoTransposer)
};
