/*
 * A viewport holding a constant kind number; scrolling triggers nothing extra.
 */
#include "editor/QoCustomViewPort.h"

QoCustomViewPort::QoCustomViewPort (int viewKind)
    : juce::Viewport (juce::String()), kind (viewKind)
{
}

void QoCustomViewPort::visibleAreaChanged (const juce::Rectangle<int>&)
{
}
