#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "core/ParameterDefinitionTable.h"

// Owns the parameter tree, its undo manager and the parameter table, and the
// setters of the interface state kept in the "uistate" child of the state tree.
class QoValueTreeHandler
{
public:
    QoValueTreeHandler() = default;
    virtual ~QoValueTreeHandler();

    virtual juce::AudioProcessorValueTreeState* getValueTreeState() = 0;

    // Interface state: each setter writes one property of "uistate" without
    // undo; nothing happens while that child does not exist.
    void setRandomRange (int index, float range);
    void setScrollPosition (int which, double position);
    void setMouseWheelToSlider (bool shouldMoveSliders);
    void setChainerAutoScroll (bool shouldAutoScroll);
    void setScaleLock (bool shouldLock);
    void setMainTab (int tabIndex);
    juce::ValueTree getUiState() const;

    void undo();
    void redo();
    // Closes the transaction in progress (after writing pending parameter
    // changes into it) and opens a new one.
    void beginNewTransaction();
    // Writes parameter changes that the parameter tree has not yet recorded
    // into the tree now, so they land in the transaction in progress.
    void flushParameterChanges();

    std::unique_ptr<juce::AudioProcessorValueTreeState> valueTreeState;
    juce::UndoManager undoManager;
    ParameterDefinitionTable parameterTable;
    bool initialised = false;
    juce::StringArray parameterIds;
    juce::CriticalSection parameterLock;

protected:
    // Called around an undo or redo step that the undo manager applies.
    virtual void undoRedoStarting() {}
    virtual void undoRedoFinished() {}

private:
    void setUiStateProperty (const juce::Identifier& name, const juce::var& value);

    JUCE_DECLARE_NON_COPYABLE (QoValueTreeHandler)
};
