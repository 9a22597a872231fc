#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

// MIDI-in transposition switch, MIDI trigger switch and trigger mode.
class MidiTriggerSettings
{
public:
    MidiTriggerSettings();

    void fillIds();
    bool trySetValueByName (const juce::String& id, float value);
    void setValueByName (const juce::String& id, float value);

    juce::StringArray ids;
    std::atomic<bool> midiTransposeOn { false };
    std::atomic<bool> triggerOn { false };
    std::atomic<int32_t> triggerMode { 0 };
};
