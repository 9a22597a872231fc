#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_FlatMenu.h"
#include "editor/QoCLAF_SeqDirButton.h"

// The normal scale page: root and scale menus, the root-shift toggle "S" and
// a one-octave keyboard that lights the notes of the current scale (a
// display only: it takes no clicks and no keyboard focus).
class QoScale_NormalScalePanel : public QoKTR2_GuiBase,
                                 public juce::MidiKeyboardState::Listener
{
public:
    QoScale_NormalScalePanel();
    ~QoScale_NormalScalePanel() override;

    void attach (juce::AudioProcessorValueTreeState& state);
    // Keeps a list of exactly 12 note names and lights them soon after;
    // any other list changes nothing.
    void setScaleNoteNames (const juce::StringArray& names);

    static juce::StringArray getScaleNames();

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleAsyncUpdate() override;

    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override {}
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}

    juce::SharedResourcePointer<QoCLAF_FlatMenu> menuLook;
    juce::SharedResourcePointer<QoCLAF_SeqDirButton> toggleLook;

    juce::Rectangle<int> pageBounds, keyboardRect, rootRect, scaleRect, shiftRect;
    juce::MidiKeyboardState keyboardState;
    juce::MidiKeyboardComponent keyboard { keyboardState, juce::MidiKeyboardComponent::horizontalKeyboard };
    juce::ComboBox rootMenu;
    juce::ComboBox scaleMenu;
    juce::TextButton shiftButton;
    juce::StringArray noteNames;
    juce::HashMap<juce::String, int> noteIndex;

    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> menuAttachments;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> shiftAttachment;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoScale_NormalScalePanel)
};
