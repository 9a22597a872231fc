#pragma once

#include <juce_core/juce_core.h>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

// Conversions of property text into the numbers the block and chainer data,
// the parameters and the interface state hold. Text from a host state, a
// preset or the clipboard may be anything, so every result is clamped into
// the range the field is used with.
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

    // Whether a decimal number's text (digits with at most one point and an
    // optional exponent) stands for a magnitude of 1 or more: whether its
    // first non-zero digit lies at or above the units once the exponent has
    // moved it. The exponent saturates far beyond any double's, so that text
    // of any length gets the right answer.
    inline bool isOneOrMore (const char* p, const char* end)
    {
        constexpr juce::int64 limit = 1000000000000000LL;
        juce::int64 position = 0; // of the first non-zero digit, 1 for the units
        bool found = false, afterPoint = false;
        for (; p < end && ((*p >= '0' && *p <= '9') || *p == '.'); ++p)
        {
            if (*p == '.')
            {
                afterPoint = true;
            }
            else if (! found && *p == '0')
            {
                if (afterPoint)
                    --position;
            }
            else
            {
                found = true;
                if (! afterPoint)
                    ++position;
            }
        }

        juce::int64 exponent = 0;
        if (p < end && (*p == 'e' || *p == 'E'))
        {
            ++p;
            const bool negative = p < end && *p == '-';
            if (p < end && (*p == '-' || *p == '+'))
                ++p;
            for (; p < end && *p >= '0' && *p <= '9'; ++p)
                exponent = juce::jmin (limit, exponent * 10 + (juce::int64) (*p - '0'));
            if (negative)
                exponent = -exponent;
        }

        return found && position + exponent > 0;
    }

    // The decimal number the text begins with, in the forms that JUCE's
    // String::getDoubleValue reads: blanks first, an optional sign, then
    // digits with at most one point and an optional exponent ("12", "-0.25",
    // "1e-3"), or "nan" or "inf" in any case; anything after it is ignored
    // and text without digits gives 0. JUCE's reading keeps the exponent in
    // an int, which a long exponent overflows, and cuts a long digit string,
    // so that the same value spelt in different ways gave different numbers.
    // Here the whole number is read by std::from_chars (which no locale
    // changes) and one value always gives one result:
    // - a magnitude beyond the largest float reads as the largest float with
    //   its sign, however it is spelt ("1e39", "1e400", "1e4294967297", a
    //   thousand digits): every number read here ends up in a float, and a
    //   caller's clamp then takes the end of its range, as it does for "5"
    //   where the range ends at 1;
    // - a magnitude below the smallest double reads as 0, and so does -0;
    // - "nan" and "inf" still give non-finite values, which the callers
    //   replace with their defaults.
    // A number of at most 18 digits (zeros after the point count) reads to
    // the same bits as through JUCE: both round it to the nearest double.
    // Of a longer one JUCE dropped the digits beyond, which could move it by
    // the last bit of a double; the writer writes floats ("1.0",
    // "0.1000000014901161", "0.0002001763496082276"), and each reads back
    // as the same float either way.
    inline double decimalNumber (const juce::String& text)
    {
        const char* p = text.getCharPointer().findEndOfWhitespace().getAddress();
        const char* const end = p + std::strlen (p);

        bool negative = false;
        if (*p == '-' || *p == '+')
            negative = (*p++ == '-');

        auto lower = [] (char c) { return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c; };
        auto startsWithWord = [&] (const char* word)
        {
            return lower (p[0]) == word[0] && lower (p[1]) == word[1] && lower (p[2]) == word[2];
        };
        if (startsWithWord ("nan"))
            return std::numeric_limits<double>::quiet_NaN();
        if (startsWithWord ("inf"))
            return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();

        // from_chars would take a second sign.
        if (! ((*p >= '0' && *p <= '9') || *p == '.'))
            return 0.0;

        double value = 0.0;
        const auto [numberEnd, error] = std::from_chars (p, end, value);
        if (error == std::errc::result_out_of_range)
            value = isOneOrMore (p, numberEnd) ? std::numeric_limits<double>::max() : 0.0;
        else if (error != std::errc())
            return 0.0;

        constexpr auto largest = (double) std::numeric_limits<float>::max();
        value = juce::jmin (value, largest);
        if (value == 0.0)
            return 0.0;
        return negative ? -value : value;
    }

    // Decimal number of the text within 0..1; a non-finite value gives the fallback.
    inline float unitFloat (const juce::var& value, float fallback)
    {
        const double d = decimalNumber (value.toString());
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
