/*
 * Maps style names to seven indices and builds one typeface per index on first request from font
 * data compiled into the binary, then caches it for later calls. Name and index lookups fall back
 * to the Medium index, so they always yield a valid index; the typeface itself stays null when the
 * build has no embedded data. A spin lock is held across the check and the creation, so concurrent
 * first requests build each face only once.
 */
#include "editor/QoEmbeddedFonts.h"
#include "editor/QoWindowsMetricsTypeface.h"

#if QO_HAS_EMBEDDED_FONTS
 #include "QoFontData.h"
#endif

namespace
{
    // Order must match the cases in getFontData and mediumIndex (3).
    const char* const styleNames[QoEmbeddedFonts::numStyles] =
        { "Thin", "Light", "Regular", "Medium", "SemiBold", "Bold", "Black" };

    bool getFontData (int index, const void*& data, size_t& size)
    {
       #if QO_HAS_EMBEDDED_FONTS
        switch (index)
        {
            case 0: data = QoFontData::Exo2Thin_ttf;     size = (size_t) QoFontData::Exo2Thin_ttfSize;     return true;
            case 1: data = QoFontData::Exo2Light_ttf;    size = (size_t) QoFontData::Exo2Light_ttfSize;    return true;
            case 2: data = QoFontData::Exo2Regular_ttf;  size = (size_t) QoFontData::Exo2Regular_ttfSize;  return true;
            case 3: data = QoFontData::Exo2Medium_ttf;   size = (size_t) QoFontData::Exo2Medium_ttfSize;   return true;
            case 4: data = QoFontData::Exo2SemiBold_ttf; size = (size_t) QoFontData::Exo2SemiBold_ttfSize; return true;
            case 5: data = QoFontData::Exo2Bold_ttf;     size = (size_t) QoFontData::Exo2Bold_ttfSize;     return true;
            case 6: data = QoFontData::Exo2Black_ttf;    size = (size_t) QoFontData::Exo2Black_ttfSize;    return true;
            default: break;
        }
       #else
        juce::ignoreUnused (index, data, size);
       #endif
        // Reached for an index with no case, or when no font data is compiled in; data and size
        // are then left as passed.
        return false;
    }
}

QoEmbeddedFonts::QoEmbeddedFonts() = default;
QoEmbeddedFonts::~QoEmbeddedFonts() = default;

int QoEmbeddedFonts::styleIndexForName (const juce::String& typefaceName)
{
    for (int i = 0; i < numStyles; ++i)
        if (typefaceName == styleNames[i])
            return i;

    return mediumIndex;
}

juce::String QoEmbeddedFonts::styleName (int index)
{
    return juce::isPositiveAndBelow (index, numStyles) ? juce::String (styleNames[index])
                                                       : juce::String (styleNames[mediumIndex]);
}

juce::Typeface::Ptr QoEmbeddedFonts::getTypefaceForName (const juce::String& typefaceName)
{
    return getTypeface (styleIndexForName (typefaceName));
}

juce::Typeface::Ptr QoEmbeddedFonts::getTypeface (int styleIndex)
{
    // Out-of-range indices, e.g. -1 or 7, are served the Medium face.
    if (! juce::isPositiveAndBelow (styleIndex, numStyles))
        styleIndex = mediumIndex;

    const juce::SpinLock::ScopedLockType sl (lock);

    auto& face = faces[styleIndex];

    // With no data the slot stays null, and every later call repeats the lookup.
    if (face == nullptr)
    {
        const void* data = nullptr;
        size_t size = 0;

        if (getFontData (styleIndex, data, size))
            // On Linux drawn at the size Windows gives these fonts.
            face = QoWindowsMetricsTypeface::create (data, size);
    }

    return face;
}
