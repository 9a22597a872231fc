/*
 * Reads the vertical metrics of a TrueType or OpenType font from its raw bytes and, on Linux and
 * BSD, wraps the system typeface so that a font height gives the glyph size it gets on Windows.
 * findTable walks the sfnt table directory: the table count is at byte 4, and 16-byte records
 * start at byte 12. readMetrics uses it to pick single fields out of the head, hhea and OS/2
 * tables. create builds the wrapper only when the two line heights differ. The wrapper then scales
 * every width, offset and outline of the inner typeface by one factor fixed in its constructor.
 */
#include "editor/QoWindowsMetricsTypeface.h"

namespace
{
    // The offset and length of a table of an sfnt (TrueType/OpenType) file, or false.
    bool findTable (const juce::uint8* data, size_t size, const char* tag, size_t& offset, size_t& length)
    {
        // Data shorter than the 12-byte sfnt header has no table directory to read.
        if (size < 12)
            return false;

        const auto numTables = (size_t) juce::ByteOrder::bigEndianShort (data + 4);
        // The loop stops at the declared table count or at the first record that would run past
        // the data, whichever comes first, so a wrong count in a truncated file cannot cause a
        // read past the end.
        for (size_t i = 0; i < numTables && 12 + 16 * (i + 1) <= size; ++i)
        {
            const auto* record = data + 12 + 16 * i;
            if (std::memcmp (record, tag, 4) == 0)
            {
                offset = (size_t) juce::ByteOrder::bigEndianInt (record + 8);
                length = (size_t) juce::ByteOrder::bigEndianInt (record + 12);
                // Comparing the length with size - offset, after checking offset <= size, keeps
                // offset + length from overflowing.
                return offset <= size && length <= size - offset;
            }
        }
        return false;
    }

    int signed16 (const juce::uint8* p)     { return (int) (juce::int16) juce::ByteOrder::bigEndianShort (p); }
    int unsigned16 (const juce::uint8* p)   { return (int) (juce::uint16) juce::ByteOrder::bigEndianShort (p); }
}

bool QoWindowsMetricsTypeface::Metrics::isValid() const noexcept
{
    // Each field starts at 0, so any of the three tables that is missing or too short makes the
    // metrics invalid.
    return unitsPerEm > 0 && hheaAscender - hheaDescender > 0 && winAscent + winDescent > 0;
}

QoWindowsMetricsTypeface::Metrics QoWindowsMetricsTypeface::readMetrics (const void* fontData, size_t dataSize)
{
    Metrics m;
    const auto* data = static_cast<const juce::uint8*> (fontData);
    size_t offset = 0, length = 0;

    // Null data returns all-zero metrics, which isValid rejects.
    if (data == nullptr)
        return m;

    // The length checks make sure each 2-byte field lies inside its table: unitsPerEm ends at byte
    // 20 of head, and the hhea descender ends at byte 8.
    if (findTable (data, dataSize, "head", offset, length) && length >= 20)
        m.unitsPerEm = unsigned16 (data + offset + 18);

    if (findTable (data, dataSize, "hhea", offset, length) && length >= 10)
    {
        m.hheaAscender = signed16 (data + offset + 4);
        m.hheaDescender = signed16 (data + offset + 6);
    }

    // usWinAscent and usWinDescent stand at bytes 74 and 76 of every OS/2 version.
    if (findTable (data, dataSize, "OS/2", offset, length) && length >= 78)
    {
        m.winAscent = unsigned16 (data + offset + 74);
        m.winDescent = unsigned16 (data + offset + 76);
    }

    return m;
}

juce::Typeface::Ptr QoWindowsMetricsTypeface::create (const void* fontData, size_t dataSize)
{
    juce::Typeface::Ptr face = juce::Typeface::createSystemTypefaceFor (fontData, dataSize);

   #if JUCE_LINUX || JUCE_BSD
    // JUCE's FreeType typeface takes the hhea line height; Windows the OS/2 one.
    const auto metrics = readMetrics (fontData, dataSize);
    // Worked example: hhea 1900 and -500 give 2400, while OS/2 2000 + 600 gives 2600. The heights
    // differ, so the face is wrapped. A null face or invalid metrics return the face as it is.
    if (face != nullptr && metrics.isValid()
        && metrics.hheaAscender - metrics.hheaDescender != metrics.winAscent + metrics.winDescent)
        return new QoWindowsMetricsTypeface (face, metrics);
   #endif

    return face;
}

QoWindowsMetricsTypeface::QoWindowsMetricsTypeface (juce::Typeface::Ptr innerFace, const Metrics& m)
    : juce::Typeface (innerFace->getName(), innerFace->getStyle()),
      inner (innerFace)
{
    // create passes only valid metrics, so winHeight is above zero. With the example above, scale
    // = 2400 / 2600 ≈ 0.923, ascent = 2000 / 2600 ≈ 0.769, and with 2048 units per em
    // heightToPoints ≈ 0.788.
    const auto winHeight = (float) (m.winAscent + m.winDescent);
    scale = (float) (m.hheaAscender - m.hheaDescender) / winHeight;
    ascent = (float) m.winAscent / winHeight;
    heightToPoints = (float) m.unitsPerEm / winHeight;
}

float QoWindowsMetricsTypeface::getAscent() const                { return ascent; }
// Ascent and descent are fractions of the font height, so they add up to 1.
float QoWindowsMetricsTypeface::getDescent() const               { return 1.0f - ascent; }
float QoWindowsMetricsTypeface::getHeightToPointsFactor() const  { return heightToPoints; }

float QoWindowsMetricsTypeface::getStringWidth (const juce::String& text)
{
    // The inner typeface measures at FreeType's line height; multiplying by scale converts the
    // width to the Windows-sized height.
    return inner->getStringWidth (text) * scale;
}

void QoWindowsMetricsTypeface::getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs,
                                                  juce::Array<float>& xOffsets)
{
    inner->getGlyphPositions (text, glyphs, xOffsets);

    // Glyph ids are left unchanged; only the x offsets are scaled, so that spacing matches the
    // scaled outlines.
    for (auto& x : xOffsets)
        x *= scale;
}

bool QoWindowsMetricsTypeface::getOutlineForGlyph (int glyphNumber, juce::Path& path)
{
    // Glyph outlines stand on the baseline at y = 0: scaling about the origin
    // keeps them there.
    if (! inner->getOutlineForGlyph (glyphNumber, path))
        return false;

    path.applyTransform (juce::AffineTransform::scale (scale));
    return true;
}

bool QoWindowsMetricsTypeface::isSuitableForFont (const juce::Font& font) const
{
    return inner->isSuitableForFont (font);
}
