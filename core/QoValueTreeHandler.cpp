#include "core/QoValueTreeHandler.h"

QoValueTreeHandler::~QoValueTreeHandler()
{
    valueTreeState.reset();
}

juce::ValueTree QoValueTreeHandler::getUiState() const
{
    if (valueTreeState == nullptr)
        return {};

    return valueTreeState->state.getChildWithName ("uistate");
}

void QoValueTreeHandler::setUiStateProperty (const juce::Identifier& name, const juce::var& value)
{
    auto uiState = getUiState();
    if (uiState.isValid())
        uiState.setProperty (name, value, nullptr);
}

void QoValueTreeHandler::setRandomRange (int index, float range)
{
    if (juce::isPositiveAndBelow (index, 6))
        setUiStateProperty ("rndrange" + juce::String (index + 1), (double) range);
}

void QoValueTreeHandler::setScrollPosition (int which, double position)
{
    if (which == 0)
        setUiStateProperty ("mainscrollpos", position);
    else if (which == 1)
        setUiStateProperty ("bcscrollpos", position);
}

void QoValueTreeHandler::setMouseWheelToSlider (bool shouldMoveSliders)
{
    setUiStateProperty ("mwtoslider", shouldMoveSliders ? 1.0 : 0.0);
}

void QoValueTreeHandler::setChainerAutoScroll (bool shouldAutoScroll)
{
    setUiStateProperty ("bcpanel_autoscroll", shouldAutoScroll ? 1.0 : 0.0);
}

void QoValueTreeHandler::setScaleLock (bool shouldLock)
{
    setUiStateProperty ("scalelock", shouldLock ? 1.0 : 0.0);
}

void QoValueTreeHandler::setMainTab (int tabIndex)
{
    setUiStateProperty ("maintab", tabIndex);
}

void QoValueTreeHandler::flushParameterChanges()
{
    // The parameter tree records changes only when it copies parameter values
    // into its value tree; copyState does that at once.
    if (valueTreeState != nullptr)
        valueTreeState->copyState();
}

void QoValueTreeHandler::undo()
{
    flushParameterChanges();
    if (! undoManager.canUndo())
        return;

    undoRedoStarting();
    undoManager.undo();
    undoRedoFinished();
    flushParameterChanges();
}

void QoValueTreeHandler::redo()
{
    flushParameterChanges();
    if (! undoManager.canRedo())
        return;

    undoRedoStarting();
    undoManager.redo();
    undoRedoFinished();
    flushParameterChanges();
}

void QoValueTreeHandler::beginNewTransaction()
{
    flushParameterChanges();
    undoManager.beginNewTransaction();
}
