#pragma once

#include <juce_core/juce_core.h>

// Layout arithmetic of the block-chainer panels: a proportion of a size is a
// single-precision product truncated toward zero, and sizes never go below 0.
namespace BcLayoutMath
{
    inline int part (int size, float factor) noexcept   { return (int) ((float) size * factor); }
    inline int max0 (int value) noexcept                { return juce::jmax (0, value); }
}
