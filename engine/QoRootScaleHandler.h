#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <atomic>
#include "engine/QoScaleList.h"

// The scaler: current scale, root, root shift and custom scale, the note maps
// built from them, the quantiser the note generator calls, and the note names
// the editor shows. Setters run on the parameter thread; quantiseNote runs on
// the audio thread. Every value the audio thread reads is an atomic word.
class QoRootScaleHandler : public QoScaleList
{
public:
    QoRootScaleHandler();
    ~QoRootScaleHandler() override;

    int quantiseNote (int note) const noexcept;

    void setCustomMode (bool customMode);
    void setRoot (int root);
    void setShiftMode (bool shiftMode);
    void setScaleIndex (int scaleIndex);
    void setCustomNote (int noteClass, bool on);

    // The 12 names of the note classes that keys C..B play; clears scaleChanged.
    juce::StringArray getScaleNoteNames();

    void updateNormalScaleMap();
    void updateCustomScaleMap();
    int findNearestCustomNote (int noteClass) const noexcept;

    std::atomic<int> root { 0 };
    std::atomic<int> scaleIndex { 0 };
    std::atomic<bool> customMode { false };
    std::atomic<bool> shiftMode { false };
    std::atomic<bool> scaleChanged { false };
    std::array<std::atomic<int>, 12> normalMap;
    std::array<std::atomic<int>, 12> shiftedMap;
    std::array<std::atomic<bool>, 12> customEnabled;
    std::array<std::atomic<int>, 12> customMap;
    std::array<juce::String, 12> noteNames;

private:
    void markChanged() noexcept { scaleChanged.exchange (true); }

    JUCE_DECLARE_NON_COPYABLE (QoRootScaleHandler)
};
