#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

// Scaler: scale tables, custom scale, root and root shift.
class QoRootScaleHandler
{
public:
    QoRootScaleHandler();

    void setCustomMode (bool customMode);
    void setRoot (int root);
    void setShiftMode (bool shiftMode);
    void setScaleIndex (int scaleIndex);
    void setCustomNote (int note, bool on);

    std::atomic<bool> scaleChanged { false };
};
