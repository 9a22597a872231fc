#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// MIDI-learn base of the settings side.
class QoMidiLearnHandler
{
public:
    QoMidiLearnHandler();
    virtual ~QoMidiLearnHandler();
};
