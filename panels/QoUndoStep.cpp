#include "panels/QoUndoStep.h"
#include "core/QoValueTreeHandler.h"

void QoUndoStep::begin (juce::AudioProcessorValueTreeState* state)
{
    if (state == nullptr)
        return;

    // The processor's own transaction start writes pending changes into the
    // step before first, so they are not taken into this one.
    if (auto* handler = dynamic_cast<QoValueTreeHandler*> (&state->processor))
        handler->beginNewTransaction();
    else if (state->undoManager != nullptr)
        state->undoManager->beginNewTransaction();
}
