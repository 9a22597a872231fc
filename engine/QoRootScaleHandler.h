#pragma once

#include <juce_core/juce_core.h>

// Scaler: scale tables, custom scale, root and root shift.
class QoRootScaleHandler
{
public:
    QoRootScaleHandler();
};
