#pragma once

#include <juce_graphics/juce_graphics.h>

// The seven embedded Exo 2 faces, parsed once per process and shared by every
// look (hold it through juce::SharedResourcePointer).
class QoEmbeddedFonts
{
public:
    static constexpr int numStyles = 7;

    QoEmbeddedFonts();
    ~QoEmbeddedFonts();

    // Index 0..6 of the style whose name is exactly (case-sensitively) the
    // given name: "Thin", "Light", "Regular", "Medium", "SemiBold", "Bold",
    // "Black". Any other name gives the index of "Medium".
    static int styleIndexForName (const juce::String& typefaceName);
    static juce::String styleName (int index);
    static constexpr int mediumIndex = 3;

    // The face for a typeface name (see styleIndexForName); null only when the
    // plug-in was built without its font files.
    juce::Typeface::Ptr getTypefaceForName (const juce::String& typefaceName);
    juce::Typeface::Ptr getTypeface (int styleIndex);

private:
    juce::Typeface::Ptr faces[numStyles];
    juce::SpinLock lock;

    JUCE_DECLARE_NON_COPYABLE (QoEmbeddedFonts)
};
