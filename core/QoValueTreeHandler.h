#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "core/ParameterDefinitionTable.h"

// Owns the parameter tree, its undo manager and the parameter table.
class QoValueTreeHandler
{
public:
    QoValueTreeHandler() = default;
    virtual ~QoValueTreeHandler();

    virtual juce::AudioProcessorValueTreeState* getValueTreeState() = 0;

    void undo();
    void redo();
    void beginNewTransaction();

    std::unique_ptr<juce::AudioProcessorValueTreeState> valueTreeState;
    juce::UndoManager undoManager;
    ParameterDefinitionTable parameterTable;
    bool initialised = false;
    juce::StringArray parameterIds;
    juce::CriticalSection parameterLock;

    JUCE_DECLARE_NON_COPYABLE (QoValueTreeHandler)
};
