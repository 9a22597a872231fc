#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Opens one undo step for an edit that writes several parameters (a paint
// stroke across a row, a drag across sliders). Controls bound without an undo
// manager of their own write into it until the next step begins.
class QoUndoStep
{
public:
    static void begin (juce::AudioProcessorValueTreeState* state);

    QoUndoStep() = delete;
};
