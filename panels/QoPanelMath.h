#pragma once

#include <juce_core/juce_core.h>

// Layout arithmetic shared by the page's panels: proportions are
// single-precision products truncated toward zero, sizes never negative.
class QoPanelMath
{
public:
    // (int) (value * factor) computed in float.
    static int mul (int value, float factor) noexcept     { return (int) ((float) value * factor); }
    static int max0 (int value) noexcept                   { return juce::jmax (0, value); }

    // Width of one step as a fraction of a step row's width, by size index
    // (shown steps - 1, 0..7); an index outside that range is clamped.
    static float stepWidthFactor (int sizeIndex) noexcept
    {
        static constexpr float factors[8] = { 0.95f, 0.48f, 0.317f, 0.234f, 0.189f, 0.154f, 0.13f, 0.114f };
        return factors[juce::jlimit (0, 7, sizeIndex)];
    }

    QoPanelMath() = delete;
};
