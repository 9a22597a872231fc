#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

// Set-up shared by the settings panels' keyboards and menus. The panels add
// the controls themselves, so each keeps its own child order.
class QoSettingsControls
{
public:
    // A one-channel keyboard in the settings' colours over the given key
    // range: no scroll buttons, black keys 0.65 of the key length, no hover
    // highlight, lit keys yellow, key labels in labelColour. It takes mouse
    // clicks only when takesClicks is true (never its children's), and never
    // keyboard focus: typed letters would play notes and keep the host's
    // shortcuts from it.
    static void setUpKeyboard (juce::MidiKeyboardComponent& keyboard, int lowestNote, int highestNote,
                               bool takesClicks, juce::Colour labelColour);

    // A flat, read-only menu with the given tooltip, name and look: text
    // centred left, switched by the mouse wheel, on the panels' background.
    static void setUpMenu (juce::ComboBox& menu, juce::LookAndFeel& look,
                           const juce::String& tooltip, const juce::String& name);

    QoSettingsControls() = delete;
};
