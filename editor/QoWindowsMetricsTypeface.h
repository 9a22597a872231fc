#pragma once

#include <juce_graphics/juce_graphics.h>

// A typeface that draws another one at the size Windows gives the same font.
//
// JUCE sizes a typeface by the font's line height: on Windows that is the
// OS/2 table's usWinAscent + usWinDescent, on Linux (FreeType) the hhea
// table's ascender - descender. Where the two differ, one font height draws
// different text sizes on the two systems. This wrapper scales the inner
// typeface's glyphs, advances and metrics so that a font height means what
// it means on Windows.
class QoWindowsMetricsTypeface : public juce::Typeface
{
public:
    // The font file's vertical metrics, in font units.
    struct Metrics
    {
        int unitsPerEm = 0;
        int hheaAscender = 0, hheaDescender = 0;   // descender negative
        int winAscent = 0, winDescent = 0;         // both positive

        bool isValid() const noexcept;
    };

    // Reads the metrics from TrueType/OpenType data; invalid when a table is missing.
    static Metrics readMetrics (const void* fontData, size_t dataSize);

    // The typeface of the font data, wrapped when its Windows line height
    // differs from the one FreeType uses (else the plain typeface).
    static juce::Typeface::Ptr create (const void* fontData, size_t dataSize);

    QoWindowsMetricsTypeface (juce::Typeface::Ptr inner, const Metrics& metrics);

    float getAscent() const override;
    float getDescent() const override;
    float getHeightToPointsFactor() const override;
    float getStringWidth (const juce::String& text) override;
    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override;
    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override;
    bool isSuitableForFont (const juce::Font& font) const override;

    // Inner size per outer size: FreeType's line height over the Windows one.
    float getScale() const noexcept { return scale; }

private:
    juce::Typeface::Ptr inner;
    float scale = 1.0f, ascent = 0.0f, heightToPoints = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoWindowsMetricsTypeface)
};
