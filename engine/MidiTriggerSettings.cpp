#include "engine/MidiTriggerSettings.h"

MidiTriggerSettings::MidiTriggerSettings() = default;

void MidiTriggerSettings::fillIds()
{
    ids = { "transp_miditp", "mtrig_onoff", "mtrig_mode" };
}

bool MidiTriggerSettings::trySetValueByName (const juce::String& id, float value)
{
    if (! ids.contains (id))
        return false;
    setValueByName (id, value);
    return true;
}

void MidiTriggerSettings::setValueByName (const juce::String& id, float value)
{
    switch (ids.indexOf (id))
    {
        case 0: midiTransposeOn.store (value > 0.0f, std::memory_order_relaxed); break;
        case 1: triggerOn.store (value > 0.0f, std::memory_order_relaxed); break;
        case 2: triggerMode.store ((int32_t) value, std::memory_order_relaxed); break;
        default: break;
    }
}
