#pragma once

#include <juce_core/juce_core.h>
#include <cmath>

// Conversions of value-tree property text into the numbers the block and
// chainer data hold. Text from a host state, a preset or the clipboard may be
// anything, so every result is clamped into the range the field is used with.
namespace TreeValueConversion
{
    // Leading whole number of the text (after blanks and an optional sign),
    // truncating any fraction; text without digits gives 0. Saturates instead
    // of overflowing on absurdly long digit strings.
    inline int wholeNumber (const juce::String& text)
    {
        auto p = text.getCharPointer();
        while (p.isWhitespace())
            ++p;

        bool negative = false;
        if (*p == '-' || *p == '+')
        {
            negative = (*p == '-');
            ++p;
        }

        juce::int64 v = 0;
        while (p.isDigit())
        {
            if (v < 10000000000LL)
                v = v * 10 + (juce::int64) (*p - '0');
            ++p;
        }

        if (negative)
            v = -v;
        return (int) juce::jlimit ((juce::int64) -2000000000, (juce::int64) 2000000000, v);
    }

    inline int wholeNumberInRange (const juce::var& value, int minValue, int maxValue)
    {
        return juce::jlimit (minValue, maxValue, wholeNumber (value.toString()));
    }

    // Decimal number of the text within 0..1; a non-finite value gives the fallback.
    inline float unitFloat (const juce::var& value, float fallback)
    {
        const double d = value.toString().getDoubleValue();
        if (! std::isfinite (d))
            return fallback;
        return (float) juce::jlimit (0.0, 1.0, d);
    }

    // Parameter values arrive as floats; integer fields take them truncated
    // toward zero and clamped into their range (NaN gives minValue).
    inline int truncatedInRange (float value, int minValue, int maxValue)
    {
        if (! (value >= (float) minValue))
            return minValue;
        if (value >= (float) maxValue)
            return maxValue;
        return (int) value;
    }

    inline float unitValue (float value, float fallback)
    {
        if (! std::isfinite (value))
            return fallback;
        return juce::jlimit (0.0f, 1.0f, value);
    }
}
