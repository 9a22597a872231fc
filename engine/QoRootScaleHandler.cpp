#include "engine/QoRootScaleHandler.h"

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

int floorDiv (int a, int b) noexcept
{
    const int q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

int floorMod (int a, int b) noexcept
{
    const int m = a % b;
    return m < 0 ? m + b : m;
}
} // namespace

QoRootScaleHandler::QoRootScaleHandler()
    : noteNames { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" }
{
    for (int k = 0; k < 12; ++k)
    {
        normalMap[(size_t) k].store (k, relaxed);
        shiftedMap[(size_t) k].store (k, relaxed);
        customEnabled[(size_t) k].store (true, relaxed);
        customMap[(size_t) k].store (k, relaxed);
    }

    scales.assign (scaleTable.begin(), scaleTable.end());
    updateNormalScaleMap();
}

QoRootScaleHandler::~QoRootScaleHandler() = default;

void QoRootScaleHandler::setRoot (int newRoot)
{
    root.store (juce::jlimit (0, 11, newRoot), relaxed);
    updateNormalScaleMap();
    markChanged();
}

void QoRootScaleHandler::setScaleIndex (int newIndex)
{
    scaleIndex.store (newIndex, relaxed);
    updateNormalScaleMap();
    markChanged();
}

void QoRootScaleHandler::setCustomMode (bool on)
{
    customMode.store (on, relaxed);
    markChanged();
}

void QoRootScaleHandler::setShiftMode (bool on)
{
    shiftMode.store (on, relaxed);
    markChanged();
}

void QoRootScaleHandler::setCustomNote (int noteClass, bool on)
{
    if (noteClass >= 0 && noteClass < 12)
        customEnabled[(size_t) noteClass].store (on, relaxed);

    updateCustomScaleMap();
    markChanged();
}

void QoRootScaleHandler::updateNormalScaleMap()
{
    const int index = scaleIndex.load (relaxed);
    Row row {};
    if (index >= 0 && index < (int) scales.size())
        row = scales[(size_t) index];

    const int r = root.load (relaxed);
    for (int k = 0; k < 12; ++k)
    {
        normalMap[(size_t) k].store (row[(size_t) k], relaxed);
        shiftedMap[(size_t) ((r + k) % 12)].store ((r + row[(size_t) k]) % 12, relaxed);
    }
}

void QoRootScaleHandler::updateCustomScaleMap()
{
    bool anyEnabled = false;
    for (const auto& enabled : customEnabled)
        anyEnabled = anyEnabled || enabled.load (relaxed);

    for (int q = 0; q < 12; ++q)
    {
        int target = q;
        if (anyEnabled && ! customEnabled[(size_t) q].load (relaxed))
            target = findNearestCustomNote (q);
        customMap[(size_t) q].store (target, relaxed);
    }
}

int QoRootScaleHandler::findNearestCustomNote (int q) const noexcept
{
    for (int distance = 1; distance <= 6; ++distance)
    {
        const int up = floorMod (q + distance, 12);
        if (customEnabled[(size_t) up].load (relaxed))
            return up;

        const int down = floorMod (q - distance, 12);
        if (customEnabled[(size_t) down].load (relaxed))
            return down;
    }
    return 0;
}

int QoRootScaleHandler::quantiseNote (int n) const noexcept
{
    if (customMode.load (relaxed))
        return floorDiv (n, 12) * 12 + customMap[(size_t) floorMod (n, 12)].load (relaxed);

    const int r = root.load (relaxed);

    if (shiftMode.load (relaxed))
    {
        // The root transposes the note and roots the scale. The scale step is
        // taken relative to the transposed note itself, so a class that maps
        // across the octave boundary stays next to the note instead of
        // jumping an octave.
        const int k = floorMod (n, 12);
        return n + r - k + normalMap[(size_t) k].load (relaxed);
    }

    // Floor division keeps notes below the root on the scale of the octave
    // beneath; at the bottom of the range, where the scale note below would
    // be negative, the next scale note upward is taken.
    const auto normal = [this, r] (int note)
    {
        const int d = note - r;
        return r + normalMap[(size_t) floorMod (d, 12)].load (relaxed) + floorDiv (d, 12) * 12;
    };

    int result = normal (n);
    for (int up = n + 1; result < 0 && up <= n + 12; ++up)
        result = normal (up);
    return juce::jmax (0, result);
}

juce::StringArray QoRootScaleHandler::getScaleNoteNames()
{
    scaleChanged.exchange (false);

    juce::StringArray names;
    const bool custom = customMode.load (relaxed);
    const bool shifted = shiftMode.load (relaxed);
    const int r = root.load (relaxed);

    for (int k = 0; k < 12; ++k)
    {
        int noteClass;
        if (custom)
            noteClass = customMap[(size_t) k].load (relaxed);
        else if (shifted)
            noteClass = shiftedMap[(size_t) ((r + k) % 12)].load (relaxed);
        else
            noteClass = shiftedMap[(size_t) k].load (relaxed);

        names.add (noteNames[(size_t) juce::jlimit (0, 11, noteClass)]);
    }
    return names;
}
