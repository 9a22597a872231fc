#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include "core/TreeValueConversion.h"

using TreeValueConversion::decimalNumber;

namespace
{
// Equal numbers, or both not a number.
::testing::AssertionResult sameNumber (double a, double b)
{
    if ((std::isnan (a) && std::isnan (b)) || a == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::to_string (a) << " != " << std::to_string (b);
}
} // namespace

// Where JUCE's String::getDoubleValue reads a text without fault (an exponent
// of a few digits, at most 18 digits, a magnitude within float's range and
// above double's smallest normal), the number is what it reads, to the bit.
TEST (TreeValueConversion, DecimalNumberReadsWhatJuceReadsInItsSafeRange)
{
    std::vector<juce::String> texts {
        "1.0", "0.25", "0.1000000014901161", "0", "12", "-3", "-0.5", "  7.5", "\t\n 2", "+4", "1e-3", "1E+2",
        "2.5e-7", "5e", "5e+", "5e-x", ".5", "5.", "-.5", "+.25", "12abc", "1.5.5", "3 4", "abc", "", " ", "-",
        "+", ".", "-.", ".e5", "e5", "--5", "+-5", "-+5", "0x10", "00012.50", "3.4028234e38", "-3.4028234e38",
        "nan", "NaN", "-nan", "+NAN", "nanx", "na", "n", "inf", "-INF", "+inf", "infinity", "in", "i",
        "99999999999999999", "0.00000000000000001", "1e-307", "-2.2250738585072014e-308",
        "123456789012345678", "0.123456789012345678", "1234567.89012345678",
    };

    // Doubles as the writer's forms give them, where those have at most 18 digits.
    juce::Random random (40);
    juce::XmlElement element ("x");
    for (int i = 0; i < 20000; ++i)
    {
        const double d = (random.nextDouble() - 0.5) * std::pow (10.0, random.nextInt ({ -290, 38 }));
        element.setAttribute ("v", d);
        const auto text = element.getStringAttribute ("v");
        if (text.retainCharacters ("0123456789").length() <= 18)
            texts.push_back (text);
    }
    ASSERT_GT (texts.size(), 5000u);

    for (auto& text : texts)
        EXPECT_TRUE (sameNumber (decimalNumber (text), text.getDoubleValue())) << "'" << text << "'";
}

// The values the writer writes are floats (parameters and the interface
// state's decimal values), given as the state's attributes and as the
// interface state's text; every one reads back as itself, as it did through JUCE.
TEST (TreeValueConversion, DecimalNumberReadsEveryFloatAsTheWriterWritesItBackAsItself)
{
    juce::Random random (41);
    juce::XmlElement element ("x");
    int checked = 0;
    for (int i = 0; i < 50000; ++i)
    {
        const auto bits = (juce::uint32) random.nextInt();
        float f = 0.0f;
        std::memcpy (&f, &bits, sizeof (f));
        if (! std::isfinite (f))
            continue;

        element.setAttribute ("v", (double) f);
        for (auto& text : { element.getStringAttribute ("v"), juce::var ((double) f).toString() })
        {
            EXPECT_EQ ((float) decimalNumber (text), f) << text;
            EXPECT_EQ ((float) text.getDoubleValue(), f) << text;
            ++checked;
        }
    }
    EXPECT_GT (checked, 90000);
}

// Beyond that range JUCE gave one value spelt in different ways different
// numbers (and overflowed an int on the way); here one value gives one number.
TEST (TreeValueConversion, DecimalNumberGivesOneValueOneNumberHoweverItIsSpelt)
{
    const auto largest = (double) std::numeric_limits<float>::max();
    const std::string nines (1024, '9');
    const std::string zeros (1000, '0');

    struct Case { std::vector<std::string> texts; double expected; };
    const std::vector<Case> cases {
        { { "1e39", "1e300", "1e309", "1e400", "1e4294967297", "1e2147483648", "1e18446744073709551617",
            "1e" + zeros + "400", nines, "0.0001e400", "1" + zeros + ".5", "0." + zeros + "1e2000", " +1e400" },
          largest },
        { { "-1e39", "-1e400", "-1e4294967297", "-1e2147483648", "-" + nines.substr (1), "-0.0001e400" }, -largest },
        { { "1e-400", "1e-4294967297", "1e-2147483649", "1e-2147483648", "0." + zeros + "1", "-1e-400",
            "100e-18446744073709551617", nines + "e-2000", "0", "-0", "-0.0", "0e4294967297", "-0." + zeros },
          0.0 },
        { { "1e-310", "0.00000000001e-299", "10000000000e-320" }, 1.0e-310 },
        { { "0.5", "5e-1", "50000e-5", "0.5e0", "0." + std::string (1000, '0').replace (0, 1, "5") }, 0.5 },
    };

    for (auto& c : cases)
    {
        for (auto& text : c.texts)
        {
            const auto value = decimalNumber (juce::String (text));
            EXPECT_EQ (value, c.expected) << text.substr (0, 40) << " (" << text.size() << " characters)";
            EXPECT_FALSE (std::signbit (value) && value == 0.0) << "no negative zero: " << text.substr (0, 40);
        }
    }

    // Not a number stays not a number, for the callers' defaults.
    for (auto* text : { "nan", "inf", "-inf", "Infinity" })
        EXPECT_FALSE (std::isfinite (decimalNumber (text))) << text;
}

TEST (TreeValueConversion, UnitFloatClampsEveryMagnitudeAndGivesTheFallbackForNoNumber)
{
    struct Case { const char* text; float expected; };
    const Case cases[] {
        { "0.25", 0.25f }, { "1e400", 1.0f }, { "1e4294967297", 1.0f }, { "1e2147483648", 1.0f }, { "5", 1.0f },
        { "-1e400", 0.0f }, { "1e-400", 0.0f }, { "-0.5", 0.0f }, { "nan", 0.75f }, { "-inf", 0.75f }, { "x", 0.0f },
    };
    for (auto& c : cases)
        EXPECT_EQ (TreeValueConversion::unitFloat (juce::var (c.text), 0.75f), c.expected) << c.text;
}
