#include "engine/MidiTriggerSettings.h"

MidiTriggerSettings::MidiTriggerSettings() = default;
