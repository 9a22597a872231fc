#pragma once

#include <juce_core/juce_core.h>
#include <cmath>

// Conversions of value-tree property text into the numbers the block and
// chainer data hold. Text from a host state, a preset or the clipboard may be
// anything, so every result is clamped into the range the field is used with.
namespace TreeValueConversion
{
    // Leading whole number of the text (after blanks and an optional sign),
    // truncating any fraction; text without digits gives 0. An absurdly long
    // digit string saturates at plus or minus 10^10 instead of overflowing:
    // beyond every int, so that a caller's clamp to an int range holds.
    inline juce::int64 wholeNumber (const juce::String& text)
    {
        constexpr juce::int64 limit = 10000000000LL;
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
            v = juce::jmin (limit, v * 10 + (juce::int64) (*p - '0'));
            ++p;
        }

        return negative ? -v : v;
    }

    inline int wholeNumberInRange (const juce::var& value, int minValue, int maxValue)
    {
        return (int) juce::jlimit ((juce::int64) minValue, (juce::int64) maxValue, wholeNumber (value.toString()));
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
