#include "core/QoValueTreeHandler.h"

QoValueTreeHandler::~QoValueTreeHandler()
{
    valueTreeState.reset();
}

void QoValueTreeHandler::undo()
{
    if (undoManager.canUndo())
        undoManager.undo();
}

void QoValueTreeHandler::redo()
{
    if (undoManager.canRedo())
        undoManager.redo();
}

void QoValueTreeHandler::beginNewTransaction()
{
    undoManager.beginNewTransaction();
}
