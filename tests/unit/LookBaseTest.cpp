/*
 * Tests the base look QoCLAF_Base: how it resolves font names to the embedded faces of
 * QoEmbeddedFonts, which fonts and flags it gives alert windows and slider popups, and how it
 * paints bubbles and the lasso. The LookBaseFonts fixture keeps the base look installed through
 * RH::ScopedBaseLook and holds the shared font set, and images from RH::draw are judged by pixel
 * colours or ink counts. The file also checks GuiColourPalette, StepRowIndexMap and
 * snapValueToCentre, and that QoKTR2_GuiBase panels share one palette and row map.
 */
#include <gtest/gtest.h>
#include "support/RenderHarness.h"
#include "editor/QoCLAF_Base.h"
#include "editor/QoEmbeddedFonts.h"
#include "editor/GuiColourPalette.h"
#include "editor/StepRowIndexMap.h"
#include "editor/QoKTR2_GuiBase.h"

using RH = RenderHarness;

namespace
{
    // Ordered from lightest to heaviest; the weight test depends on this order.
    const char* const styleNames[] = { "Thin", "Light", "Regular", "Medium", "SemiBold", "Bold", "Black" };

    // Draws white text left-centred on black in a 360 x 60 image, so the counted ink is the glyphs
    // alone.
    juce::Image drawText (const juce::Font& font, const juce::String& text)
    {
        return RH::draw (360, 60, juce::Colours::black, [&] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::white);
            g.setFont (font);
            g.drawText (text, 0, 0, 360, 60, juce::Justification::centredLeft, false);
        });
    }
}

class LookBaseFonts : public ::testing::Test
{
protected:
    RH::ScopedBaseLook base;
    // Holding the shared font set keeps one instance alive for the whole test; the base look's
    // faces are compared against this instance.
    juce::SharedResourcePointer<QoEmbeddedFonts> fonts;
};

TEST_F (LookBaseFonts, SevenNamesGiveSevenDistinctFacesOfIncreasingWeight)
{
#if ! QO_HAS_EMBEDDED_FONTS
    GTEST_SKIP() << "built without font files";
#endif
    juce::Array<juce::Typeface*> seen;
    int previousInk = 0;

    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE (styleNames[i]);
        const juce::Font font (styleNames[i], 40.0f, juce::Font::plain);
        auto face = base.get().getTypefaceForFont (font);
        ASSERT_NE (face, nullptr);
        // Each of the seven names must return a face not seen before, so no two styles share a
        // face.
        EXPECT_FALSE (seen.contains (face.get()));
        seen.add (face.get());

        // Through JUCE's typeface cache, which asks the default look.
        EXPECT_EQ (font.getTypefacePtr().get(), face.get());

        // Heavier styles cover more pixels with the same text.
        auto image = drawText (font, "Hamburg 0123");
        const int ink = RH::countInk (image, image.getBounds(), juce::Colours::black, 128);
        // With the same text and size, each heavier style must ink more pixels than the one
        // before, which confirms the faces come in weight order.
        EXPECT_GT (ink, previousInk);
        previousInk = ink;
        RH::writePng (image, juce::String ("font-") + styleNames[i]);
    }
}

TEST_F (LookBaseFonts, OtherNamesFallBackToMedium)
{
#if ! QO_HAS_EMBEDDED_FONTS
    GTEST_SKIP() << "built without font files";
#endif
    auto medium = fonts->getTypeface (QoEmbeddedFonts::mediumIndex);
    ASSERT_NE (medium, nullptr);

    const auto reference = drawText (juce::Font ("Medium", 30.0f, juce::Font::plain), "Step 1 C#3");

    // Case variants of the style names, system names and unrelated names all resolve to the medium
    // face, so only exact names select their own style.
    for (auto* name : { "medium", "MEDIUM", "bold", "Semibold", "Arial", "", "<Sans-Serif>", "Exo 2" })
    {
        SCOPED_TRACE (name);
        const juce::Font font (name, 30.0f, juce::Font::plain);
        EXPECT_EQ (base.get().getTypefaceForFont (font).get(), medium.get());

        const auto image = drawText (font, "Step 1 C#3");
        EXPECT_EQ (RH::countInk (image, image.getBounds(), juce::Colours::black, 0) > 0, true);
        int differing = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != reference.getPixelAt (x, y))
                    ++differing;
        // The rendering must match the one drawn with Medium pixel for pixel.
        EXPECT_EQ (differing, 0);
    }
}

TEST_F (LookBaseFonts, FacesAreParsedOnceAndShared)
{
    const juce::Font font ("SemiBold", 12.0f, juce::Font::plain);
    auto first = base.get().getTypefaceForFont (font);
    auto second = base.get().getTypefaceForFont (font);
    EXPECT_EQ (first.get(), second.get());

    // Another look instance uses the same parsed face.
    QoCLAF_Base other;
    // A second QoCLAF_Base returns the same face object, so parsed faces are shared between look
    // instances rather than held by each one.
    EXPECT_EQ (other.getTypefaceForFont (font).get(), first.get());
}

TEST (LookBaseDefault, BecomingDefaultDropsFacesCachedThroughAnotherLook)
{
#if ! QO_HAS_EMBEDDED_FONTS
    GTEST_SKIP() << "built without font files";
#endif
    // The cache is cleared first, so the Thin face cached next comes from JUCE's own look.
    juce::Typeface::clearTypefaceCache();
    // Looked up while JUCE's own look is the default: a system face is cached.
    (void) juce::Font ("Thin", 20.0f, juce::Font::plain).getTypefacePtr();

    juce::SharedResourcePointer<QoEmbeddedFonts> fonts;
    {
        RH::ScopedBaseLook base;
        // Inside the scope the base look is the default, and Thin must now give embedded face 0,
        // which requires the system face cached earlier to be dropped.
        EXPECT_EQ (juce::Font ("Thin", 20.0f, juce::Font::plain).getTypefacePtr().get(),
                   fonts->getTypeface (0).get());
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &base.get());
    }
}

TEST_F (LookBaseFonts, FontSizes)
{
    auto& look = base.get();
    EXPECT_EQ (look.getAlertBoxWindowFlags(), 257);
    EXPECT_EQ (look.getAlertWindowButtonHeight(), 28);

    struct Case { const char* what; juce::Font font; float points; };
    const Case cases[] = {
        { "title",   look.getAlertWindowTitleFont(),   16.24f },
        { "message", look.getAlertWindowMessageFont(), 15.96f },
        { "buttons", look.getAlertWindowFont(),        11.2f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.font.getTypefaceName(), "Medium");
        // All three alert fonts use the Medium name at fractional point heights, with bold off.
        EXPECT_NEAR (c.font.getHeightInPoints(), c.points, 0.01f);
        EXPECT_FALSE (c.font.isBold());
    }

    juce::Slider slider;
    slider.setSize (100, 50);
    const auto popup = look.getSliderPopupFont (slider);
    EXPECT_EQ (popup.getTypefaceName(), "Bold");
    EXPECT_FLOAT_EQ (popup.getHeight(), 14.0f); // a plain height, not points
}

TEST_F (LookBaseFonts, BubbleIsAPlainBoxWithItsOwnColours)
{
    // A minimal bubble whose only job is to carry the background and outline colours that
    // drawBubble reads.
    struct Bubble : juce::BubbleComponent { void getContentSize (int& w, int& h) override { w = h = 10; }
                                           void paintContent (juce::Graphics&, int, int) override {} };
    Bubble bubble;
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xffff0000));
    bubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xff0000ff));

    const auto image = RH::draw (120, 60, juce::Colour (0xff00ff00), [&] (juce::Graphics& g)
    {
        // The tip at 5,55 lies outside the body rectangle, so any arrow would show in the lower
        // margin.
        base.get().drawBubble (g, bubble, { 5.0f, 55.0f }, { 10.0f, 10.0f, 100.0f, 40.0f });
    });

    EXPECT_TRUE (RH::near (RH::pixel (image, 60, 30), juce::Colour (0xffff0000))) << RH::hex (RH::pixel (image, 60, 30));
    // Square corners (no rounding): the corner pixel inside the outline is covered.
    EXPECT_FALSE (RH::near (RH::pixel (image, 11, 11), juce::Colour (0xff00ff00), 40));
    // Outline 2 pixels wide (0.05 x 40) on the edge.
    EXPECT_TRUE (RH::near (RH::pixel (image, 10, 30), juce::Colour (0xff0000ff), 3)) << RH::hex (RH::pixel (image, 10, 30));
    // One pixel further in, at 12,30, the body colour already shows, which bounds the outline's
    // inner side.
    EXPECT_TRUE (RH::near (RH::pixel (image, 12, 30), juce::Colour (0xffff0000), 3)) << RH::hex (RH::pixel (image, 12, 30));
    // No arrow toward the tip outside the body.
    EXPECT_TRUE (RH::near (RH::pixel (image, 7, 52), juce::Colour (0xff00ff00)));
    EXPECT_TRUE (RH::near (RH::pixel (image, 60, 52), juce::Colour (0xff00ff00)));
}

TEST_F (LookBaseFonts, LassoFillsGreenWithItsOutline)
{
    juce::Component lasso;
    lasso.setSize (40, 30);
    // The outline colour is set under this numeric id, and the corner pixels show that drawLasso
    // reads it from the component.
    lasso.setColour (0x1000441, juce::Colour (0xffff00ff));

    const auto image = RH::draw (40, 30, juce::Colours::black, [&] (juce::Graphics& g)
    {
        base.get().drawLasso (g, lasso);
    });

    EXPECT_EQ (RH::pixel (image, 20, 15), juce::Colour (0xff9acd32));
    EXPECT_EQ (RH::pixel (image, 0, 0), juce::Colour (0xffff00ff));
    EXPECT_EQ (RH::pixel (image, 39, 29), juce::Colour (0xffff00ff));
    // The fill colour is fixed rather than taken from the component, and 1,1 already shows it, so
    // the outline is one pixel wide.
    EXPECT_EQ (RH::pixel (image, 1, 1), juce::Colour (0xff9acd32));
}

//==============================================================================
TEST (GuiColourPaletteTest, HoldsTheFifteenColours)
{
    // Fifteen ARGB values, one for each palette index in order.
    const juce::uint32 expected[] = { 0xff202020, 0xff000000, 0xff2d90f5, 0xff6db3f8, 0xff50c9c6,
                                      0xff4bc16b, 0xfff3d445, 0xfffb822c, 0xffdf6f72, 0xff303030,
                                      0xffdddddd, 0xff282828, 0xff282828, 0xff808080, 0xff303030 };
    GuiColourPalette palette;

    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (palette.getColour (i).getARGB(), expected[i]) << "index " << i;

    // Indices outside 0..14 return a colour whose ARGB value is 0.
    for (int i : { -1, 15, 1000 })
        EXPECT_EQ (palette.getColour (i).getARGB(), 0u) << "index " << i;
}

TEST (StepRowIndexMapTest, MapsRowKindsToRowIndices)
{
    StepRowIndexMap map;
    // Pairs of row kind and row index: kind 6 takes row 1, and kinds 1 to 5 each move down one
    // row.
    const int expected[7][2] = { { 0, 0 }, { 6, 1 }, { 1, 2 }, { 2, 3 }, { 3, 4 }, { 4, 5 }, { 5, 6 } };

    EXPECT_EQ (map.size(), 7);
    for (auto& e : expected)
    {
        EXPECT_TRUE (map.contains (e[0]));
        EXPECT_EQ (map.getRowIndex (e[0]), e[1]) << "row kind " << e[0];
    }

    for (int kind : { -1, 7, 100 })
    {
        EXPECT_FALSE (map.contains (kind));
        EXPECT_EQ (map.getRowIndex (kind), -1) << "row kind " << kind;
    }
}

TEST (SnapValueToCentreTest, SnapsOnlyInsideTheOpenBand)
{
    // The band is open: 0.4701 and 0.5299 snap to 0.5, while 0.46, 0.53 and the float-rounded
    // 0.47f come back unchanged.
    const std::pair<double, double> cases[] = {
        { 0.48, 0.5 }, { 0.5, 0.5 }, { 0.52, 0.5 }, { 0.4701, 0.5 }, { 0.5299, 0.5 },
        { 0.46, 0.46 }, { 0.53, 0.53 }, { 0.6, 0.6 }, { 0.0, 0.0 }, { 1.0, 1.0 }, { (double) 0.47f, (double) 0.47f },
    };

    for (auto& c : cases)
        EXPECT_EQ (snapValueToCentre (c.first), c.second) << "value " << c.first;
}

namespace
{
    // Exposes QoKTR2_GuiBase's palette, rowIndexMap and localBounds members, so the test can
    // compare their addresses and contents.
    struct ProbePanel : QoKTR2_GuiBase
    {
        GuiColourPalette* paletteObject()   { return &palette.get(); }
        StepRowIndexMap* rowMapObject()     { return &rowIndexMap.get(); }
        juce::Rectangle<int> bounds() const { return localBounds; }
    };
}

TEST (GuiBaseTest, PanelsShareOnePaletteAndRowMapWhileAnyHoldsThem)
{
    auto first = std::make_unique<ProbePanel>();
    auto second = std::make_unique<ProbePanel>();

    EXPECT_EQ (first->paletteObject(), second->paletteObject());
    EXPECT_EQ (first->rowMapObject(), second->rowMapObject());
    EXPECT_TRUE (first->bounds().isEmpty());

    // After the first panel is destroyed, the second still reads correct values, so the shared
    // objects live as long as any panel holds them.
    first.reset();
    // The survivor's shared objects are still whole.
    EXPECT_EQ (second->paletteObject()->getColour (2).getARGB(), 0xff2d90f5u);
    EXPECT_EQ (second->rowMapObject()->getRowIndex (6), 1);
}
