#include "engine/MidiTriggerSettings.h"

MidiTriggerSettings::MidiTriggerSettings() = default;

void MidiTriggerSettings::initIds()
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
        case 0: midiTransposeOn.exchange (value > 0.0f); break;
        case 1: triggerOn.exchange (value > 0.0f); break;
        case 2: triggerMode.exchange (std::isfinite (value) ? (int32_t) juce::jlimit (-1.0e6f, 1.0e6f, value) : 0); break;
        default: break;
    }
}
