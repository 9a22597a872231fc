// Text is drawn at the size the Windows build draws it: the embedded faces
// take their line height from the fonts' Windows metrics on every system.
#include <gtest/gtest.h>
#include "support/EditorHarness.h"
#include "support/MessagePump.h"
#include "support/RenderHarness.h"
#include "editor/QoEmbeddedFonts.h"
#include "editor/QoWindowsMetricsTypeface.h"

#if QO_HAS_EMBEDDED_FONTS
 #include "QoFontData.h"
#endif

using RH = RenderHarness;

namespace
{
    juce::Label* findLabel (juce::Component& root, const juce::String& text)
    {
        for (auto* child : root.getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*> (child))
                if (label->getText() == text && label->isVisible())
                    return label;

            if (auto* found = findLabel (*child, text))
                return found;
        }
        return nullptr;
    }

    // Width in pixels from the leftmost to the rightmost column with ink.
    int inkWidth (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
    {
        int left = -1, right = -1;
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            if (RH::countInk (image, { x, area.getY(), 1, area.getHeight() }, background, 48) > 0)
            {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        return left < 0 ? 0 : right - left + 1;
    }
}

TEST (TextSize, EmbeddedFacesUseTheWindowsLineHeight)
{
#if ! QO_HAS_EMBEDDED_FONTS
    GTEST_SKIP() << "built without font files";
#else
    // Exo 2: 1000 units per em; hhea 999 / -201; OS/2 usWinAscent 1158, usWinDescent 311.
    const auto m = QoWindowsMetricsTypeface::readMetrics (QoFontData::Exo2SemiBold_ttf,
                                                          (size_t) QoFontData::Exo2SemiBold_ttfSize);
    ASSERT_TRUE (m.isValid());
    EXPECT_EQ (m.unitsPerEm, 1000);
    EXPECT_EQ (m.hheaAscender - m.hheaDescender, 1200);
    EXPECT_EQ (m.winAscent, 1158);
    EXPECT_EQ (m.winDescent, 311);

    // The face's metrics are those JUCE's Windows typeface reports for it.
    juce::SharedResourcePointer<QoEmbeddedFonts> fonts;
    auto face = fonts->getTypefaceForName ("SemiBold");
    ASSERT_NE (face, nullptr);
    EXPECT_NEAR (face->getAscent(), 1158.0f / 1469.0f, 1.0e-6f);
    EXPECT_NEAR (face->getHeightToPointsFactor(), 1000.0f / 1469.0f, 1.0e-6f);

    // Against the face as FreeType alone sizes it, text is 1200 / 1469 as wide.
    auto native = juce::Typeface::createSystemTypefaceFor (QoFontData::Exo2SemiBold_ttf,
                                                           (size_t) QoFontData::Exo2SemiBold_ttfSize);
    const juce::String text ("SEQ  Settings");
    EXPECT_NEAR (face->getStringWidth (text), native->getStringWidth (text) * 1200.0f / 1469.0f, 1.0e-4f);

    // A plain font height: 1200 / 1469 as large as FreeType alone draws it.
    // A point height was already drawn at the Windows size (within 0.1 %).
    const juce::Font wrapped (face), freeType (native);
    EXPECT_NEAR (wrapped.withHeight (15.84f).getStringWidthFloat (text),
                 freeType.withHeight (15.84f).getStringWidthFloat (text) * 1200.0f / 1469.0f, 1.0e-3f);
    EXPECT_NEAR (wrapped.withPointHeight (12.0f).getStringWidthFloat (text)
                     / freeType.withPointHeight (12.0f).getStringWidthFloat (text), 1.0f, 1.0e-3f);

    // Malformed data gives invalid metrics (and the plain face).
    const char junk[40] = { 0, 1, 0, 0, 0, 5 };
    EXPECT_FALSE (QoWindowsMetricsTypeface::readMetrics (junk, sizeof (junk)).isValid());
    EXPECT_FALSE (QoWindowsMetricsTypeface::readMetrics (nullptr, 0).isValid());
#endif
}

#if QO_HAS_EMBEDDED_FONTS
namespace
{
    struct TitleCase { const char* text; int windowsWidth; };
    const TitleCase titleCases[] = { { "SEQ  Settings", 65 }, { "Block Chainer", 71 } };

    int titleWidth (Qoktr2FreeAudioProcessorEditor& editor, const juce::Image& image, const char* text)
    {
        auto* label = findLabel (editor, text);
        if (label == nullptr)
            return -1;
        const auto area = editor.getLocalArea (label, label->getLocalBounds());
        return inkWidth (image, area, label->findColour (juce::Label::backgroundColourId));
    }
}
#endif

// Ink widths of section titles at 100 %, as the Windows x64 build draws them.
TEST (TextSize, SectionTitlesAreAsWideAsInTheWindowsBuild)
{
#if ! QO_HAS_EMBEDDED_FONTS
    GTEST_SKIP() << "built without font files";
#else
    EditorHarness h;
    ASSERT_NE (h.editor, nullptr);
    ASSERT_EQ (h.editor->getWidth(), 969);
    MessagePump::drain();

    // JUCE caches text layouts by font, whatever the typeface: a drawing of
    // these titles with other faces earlier in the process would be reused.
    const auto image = RH::render (*h.editor);
    RH::writePng (image, "text-size-editor");

    for (const auto& c : titleCases)
    {
        SCOPED_TRACE (c.text);
        auto* label = findLabel (*h.editor, c.text);
        ASSERT_NE (label, nullptr);
        EXPECT_NEAR (titleWidth (*h.editor, image, c.text), c.windowsWidth, 1);
        EXPECT_LT (titleWidth (*h.editor, image, c.text), label->getWidth()) << "the title fits its label";
    }
#endif
}
