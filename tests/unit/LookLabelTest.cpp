/*
 * Pixel-level tests for the editor's look-and-feel classes. Each case draws a label, combo box,
 * popup menu item or scroll bar through one shared look instance, then probes the image for fills,
 * where the ink lands and exact colours. The fixture keeps a scoped base look for each test and
 * renders labels with fixed background and text colours, so probes can compare against those two
 * values exactly. Table-driven tests loop over cases under SCOPED_TRACE so a failure names its
 * case, and several write PNGs of the output.
 */
#include <gtest/gtest.h>
#include "support/RenderHarness.h"
#include "editor/QoCLAF_SectionLabel.h"
#include "editor/QoCLAF_TargetParamLabel.h"
#include "editor/QoCLAF_ValDispLabel.h"
#include "editor/QoCLAF_StepPosLabel.h"
#include "editor/QoCLAF_NumbLabel.h"
#include "editor/QoCLAF_TpDispLabel.h"
#include "editor/QoCLAF_FlatMenu.h"
#include "editor/QoCLAF_BcStepSnapMenu.h"
#include "editor/QoCLAF_ViewPort.h"

using RH = RenderHarness;

namespace
{
    // Background of every rendered label; probes compare pixels exactly against it, so it has to
    // stay opaque and distinct from the text colour.
    const juce::Colour bg { 0xff303030 };
    // Text colour, chosen to contrast with bg so the ink counts find the glyphs.
    const juce::Colour ink { 0xffffffff };
}

// StepSnapMenuItemsTable sets popup colours on the base look held here and expects the snap look
// to draw with some of them, so tests may change its colours freely.
class LookLabels : public ::testing::Test
{
protected:
    RH::ScopedBaseLook base;

    // Builds a fresh label with the shared colours, renders it through the given look and resets
    // the look to nullptr before the label goes out of scope.
    juce::Image renderLabel (juce::LookAndFeel& look, const juce::String& text, int w, int h,
                             juce::Justification just = juce::Justification::centredLeft)
    {
        juce::Label label ("l", text);
        label.setColour (juce::Label::backgroundColourId, bg);
        label.setColour (juce::Label::textColourId, ink);
        label.setJustificationType (just);
        label.setSize (w, h);
        label.setLookAndFeel (&look);
        auto image = RH::render (label);
        label.setLookAndFeel (nullptr);
        return image;
    }
};

TEST_F (LookLabels, LabelLooksTable)
{
    // SharedResourcePointer hands out one instance per look type while any pointer to it is alive,
    // so these are the same objects other code would share.
    juce::SharedResourcePointer<QoCLAF_SectionLabel> section;
    juce::SharedResourcePointer<QoCLAF_TargetParamLabel> target;
    juce::SharedResourcePointer<QoCLAF_ValDispLabel> value;
    juce::SharedResourcePointer<QoCLAF_StepPosLabel> stepPos;
    juce::SharedResourcePointer<QoCLAF_NumbLabel> numb;

    // fillsBackground says whether the look paints the label background. followsJustification says
    // whether centredLeft text lands on the left or is drawn in the middle regardless.
    struct Case { const char* what; juce::LookAndFeel* look; bool fillsBackground; bool followsJustification; };
    const Case cases[] = {
        { "section",  &section.get(), true,  true },
        { "target",   &target.get(),  false, true },
        { "value",    &value.get(),   true,  false },
        { "step pos", &stepPos.get(), true,  false },
        { "numb",     &numb.get(),    true,  false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Every case uses the same text, size and justification, so any difference comes from the
        // look alone.
        const auto image = renderLabel (*c.look, "12", 120, 20, juce::Justification::centredLeft);
        RH::writePng (image, juce::String ("label-") + c.what);

        // x 115 is near the right edge, past where two characters reach, so it shows only
        // background; that colour is also the reference for the ink counts.
        const auto corner = RH::pixel (image, 115, 10);
        if (c.fillsBackground)
            EXPECT_EQ (corner, bg) << RH::hex (corner);
        else
            EXPECT_EQ (corner.getAlpha(), 0) << RH::hex (corner); // the parent shows through

        // The left window covers x 0 to 39, where left-justified text sits. The middle one covers
        // x 45 to 74 and y 3 to 16 around the centre of the 120 by 20 label.
        const int left = RH::countInk (image, { 0, 0, 40, 20 }, corner, 60);
        const int middle = RH::countInk (image, { 45, 3, 30, 14 }, corner, 60);
        if (c.followsJustification)
        {
            // Justified looks need ink on the left and none in the middle. The others only need
            // ink in the middle, with the left unchecked.
            EXPECT_GT (left, 10);
            EXPECT_EQ (middle, 0);
        }
        else
        {
            EXPECT_GT (middle, 10);
        }
    }
}

TEST_F (LookLabels, NumbLabelFrame)
{
    juce::SharedResourcePointer<QoCLAF_NumbLabel> numb;

    // Height 12: d = int(0.96) = 0, so the frame spans the full height.
    const auto low = renderLabel (*numb, "", 60, 12);
    EXPECT_FALSE (RH::near (RH::pixel (low, 30, 0), bg, 40)) << RH::hex (RH::pixel (low, 30, 0));
    EXPECT_FALSE (RH::near (RH::pixel (low, 1, 6), bg, 40));
    EXPECT_FALSE (RH::near (RH::pixel (low, 58, 6), bg, 40));
    // The centre of the 60 by 12 label lies inside the frame, so it keeps the background colour.
    EXPECT_EQ (RH::pixel (low, 30, 6), bg);

    // Height 40: d = 3, the frame runs from y 3 to 37.
    const auto tall = renderLabel (*numb, "", 60, 40);
    // y 1 and y 38 lie outside the framed span, while y 3 and y 36 fall on its top and bottom
    // lines.
    EXPECT_EQ (RH::pixel (tall, 30, 1), bg);
    EXPECT_FALSE (RH::near (RH::pixel (tall, 30, 3), bg, 40)) << RH::hex (RH::pixel (tall, 30, 3));
    EXPECT_FALSE (RH::near (RH::pixel (tall, 30, 36), bg, 40)) << RH::hex (RH::pixel (tall, 30, 36));
    EXPECT_EQ (RH::pixel (tall, 30, 38), bg);
}

TEST_F (LookLabels, TransposeLegendIgnoresTheLabelText)
{
    juce::SharedResourcePointer<QoCLAF_TpDispLabel> legend;
    // Two renders that differ only in text. Pixel-for-pixel equality below shows the legend does
    // not depend on the label text.
    const auto a = renderLabel (*legend, "", 200, 16);
    const auto b = renderLabel (*legend, "something else", 200, 16);
    RH::writePng (a, "label-tp-legend");

    // Guards against a blank render, which would make the equality check pass trivially.
    EXPECT_EQ (RH::countInk (a, a.getBounds(), bg, 0) > 0, true);
    // ASSERT stops at the first differing pixel instead of reporting up to 3200 failures.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y));

    // The windows at the left edge, the centre (x 92 to 107 around 100) and the right edge must
    // carry ink, while the gap from x 40 to 79 must carry none.
    EXPECT_GT (RH::countInk (a, { 0, 0, 30, 16 }, bg), 5);     // "-12"
    EXPECT_GT (RH::countInk (a, { 92, 0, 16, 16 }, bg), 5);    // "0"
    EXPECT_GT (RH::countInk (a, { 170, 0, 30, 16 }, bg), 5);   // "+12"
    EXPECT_EQ (RH::countInk (a, { 40, 0, 40, 16 }, bg), 0);
}

//==============================================================================
TEST_F (LookLabels, FlatMenuDrawingTable)
{
    juce::SharedResourcePointer<QoCLAF_FlatMenu> flat;
    // Distinct pure colours make each probe show which part painted it.
    const juce::Colour outline (0xffff0000), text (0xffffffff), box (0xff000000);

    // arrowGrey is the expected red channel of the arrow pixels, which is lower when the box is
    // disabled.
    struct Case { const char* what; bool enabled; int arrowGrey; };
    const Case cases[] = { { "enabled", true, 153 }, { "disabled", false, 76 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::ComboBox cb;
        cb.setColour (juce::ComboBox::backgroundColourId, box);
        cb.setColour (juce::ComboBox::outlineColourId, outline);
        cb.setColour (juce::ComboBox::textColourId, text);
        cb.setEnabled (c.enabled);
        cb.setSize (100, 40);

        // A magenta background shows up as a mismatch wherever the look leaves pixels unpainted.
        const auto image = RH::draw (100, 40, juce::Colours::magenta, [&] (juce::Graphics& g)
        {
            // The button area is x 75, width 25, height 40, so both arrows are centred at x 87.5.
            flat->drawComboBox (g, 100, 40, false, 75, 0, 25, 40, cb);
        });

        // Both edge columns at mid-height must be outline and the interior must be box colour.
        EXPECT_EQ (RH::pixel (image, 0, 20), outline);
        EXPECT_EQ (RH::pixel (image, 99, 20), outline);
        EXPECT_EQ (RH::pixel (image, 40, 20), box);
        // Up arrow centre (87.5, 14), down arrow centre (87.5, 26), gap between.
        EXPECT_NEAR (RH::pixel (image, 87, 15).getRed(), c.arrowGrey, 2);
        EXPECT_NEAR (RH::pixel (image, 87, 25).getRed(), c.arrowGrey, 2);
        // y 20 lies in the gap between the arrows, so only the box colour may show there.
        EXPECT_EQ (RH::pixel (image, 87, 20), box);
    }
}

TEST_F (LookLabels, ComboTextPlacement)
{
    juce::SharedResourcePointer<QoCLAF_FlatMenu> flat;
    juce::SharedResourcePointer<QoCLAF_BcStepSnapMenu> snap;

    // points picks whether height is compared in points, within 0.01, or as the font's own height.
    struct Case { const char* what; juce::LookAndFeel* look; juce::Rectangle<int> bounds; juce::Justification just;
                  const char* typeface; bool points; float height; };
    const Case cases[] = {
        { "flat", &flat.get(), { 2, 0, 75, 20 }, juce::Justification::centredLeft, "Medium", true, 12.0f },
        { "snap", &snap.get(), { 0, 0, 100, 20 }, juce::Justification::centred, "SemiBold", false, 20.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::ComboBox cb;
        cb.setLookAndFeel (c.look);
        cb.setSize (100, 20);   // lays out the text label through the look

        // Finds the combo's Label child; if there were several, the last one found would win.
        juce::Label* label = nullptr;
        for (auto* child : cb.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child))
                label = l;
        ASSERT_NE (label, nullptr);

        EXPECT_EQ (label->getBounds(), c.bounds);
        EXPECT_EQ (label->getJustificationType(), c.just);
        // Both looks let the text squeeze down to a tenth of its width before truncating.
        EXPECT_FLOAT_EQ (label->getMinimumHorizontalScale(), 0.1f);
        EXPECT_EQ (label->getFont().getTypefaceName(), c.typeface);
        EXPECT_TRUE (label->getFont().isBold());
        if (c.points)
            EXPECT_NEAR (label->getFont().getHeightInPoints(), c.height, 0.01f);
        else
            EXPECT_FLOAT_EQ (label->getFont().getHeight(), c.height);

        // Detached before cb is destroyed, the same order as in renderLabel.
        cb.setLookAndFeel (nullptr);
    }
}

TEST_F (LookLabels, StepSnapMenuItemsTable)
{
    juce::SharedResourcePointer<QoCLAF_BcStepSnapMenu> snap;
    const juce::Colour defaultHighlight (0xffff0000), defaultHighlightText (0xff00ff00);
    const juce::Colour ownHighlight (0xff0000ff), ownText (0xffffffff), defaultText (0xffffff00);

    // The base look gets default colours and the snap look its own, so each probe tells them apart
    // by which colour appears.
    base.get().setColour (juce::PopupMenu::highlightedBackgroundColourId, defaultHighlight);
    base.get().setColour (juce::PopupMenu::highlightedTextColourId, defaultHighlightText);
    base.get().setColour (juce::PopupMenu::textColourId, defaultText);
    snap->setColour (juce::PopupMenu::highlightedBackgroundColourId, ownHighlight);
    snap->setColour (juce::PopupMenu::textColourId, ownText);

    // Draws one 120 by 24 item on black with the text "Snap 3", varying only separator, active and
    // highlighted. It passes no tick, submenu, icon or text colour.
    auto item = [&] (bool separator, bool active, bool highlighted)
    {
        return RH::draw (120, 24, juce::Colours::black, [&] (juce::Graphics& g)
        {
            snap->drawPopupMenuItem (g, { 0, 0, 120, 24 }, separator, active, highlighted, false, false,
                                     "Snap 3", {}, nullptr, nullptr);
        });
    };

    // Highlighted: the default look's colours, not this look's.
    const auto hi = item (false, true, true);
    RH::writePng (hi, "snapmenu-highlighted");
    // (2, 2) lies inside the highlight fill, while (0, 0) stays outside it.
    EXPECT_EQ (RH::pixel (hi, 2, 2), defaultHighlight);
    EXPECT_EQ (RH::pixel (hi, 0, 0), juce::Colours::black); // one pixel margin
    EXPECT_GT (RH::countNear (hi, hi.getBounds(), defaultHighlightText, 10), 10);
    // The snap look's own highlight colour must not appear anywhere.
    EXPECT_EQ (RH::countNear (hi, hi.getBounds(), ownHighlight, 10), 0);

    // Active: this look's own text colour; inactive: at half alpha, never highlighted.
    const auto active = item (false, true, false);
    EXPECT_GT (RH::countNear (active, active.getBounds(), ownText, 10), 10);
    const auto inactive = item (false, false, true);
    // An inactive item ignores highlighted: no fill at (2, 2) and no full-white text.
    EXPECT_EQ (RH::pixel (inactive, 2, 2), juce::Colours::black);
    EXPECT_EQ (RH::countNear (inactive, inactive.getBounds(), ownText, 10), 0);
    // White text at half alpha over black gives 0x80 per channel, which is the grey counted here.
    EXPECT_GT (RH::countNear (inactive, inactive.getBounds(), juce::Colour (0xff808080), 10), 5);

    // Separator: a one-pixel line of the default text colour at alpha 76 in the middle.
    const auto sep = item (true, true, false);
    // The expected line colour is composited over black, because the item is drawn on black.
    const auto line = juce::Colours::black.overlaidWith (defaultText.withAlpha ((juce::uint8) 76));
    // y 12 is the middle row of the 24-pixel item. Black at y 11 and y 13 shows the line is one
    // pixel thick, and black at x 2 shows it is inset from the left edge.
    EXPECT_TRUE (RH::near (RH::pixel (sep, 60, 12), line, 1)) << RH::hex (RH::pixel (sep, 60, 12));
    EXPECT_EQ (RH::pixel (sep, 60, 11), juce::Colours::black);
    EXPECT_EQ (RH::pixel (sep, 60, 13), juce::Colours::black);
    EXPECT_EQ (RH::pixel (sep, 2, 12), juce::Colours::black);

}

TEST_F (LookLabels, ScrollBarTable)
{
    juce::SharedResourcePointer<QoCLAF_ViewPort> view;
    // The thumb colour is set on the parent, so the test also covers colour lookup through the
    // parent.
    const juce::Colour barBg (0xff101010), thumb (0xff606060);

    // probe is a point expected inside the thumb. thumbShown is false only when thumbSize is 0.
    struct Case { const char* what; bool vertical; int thumbSize; bool over; juce::Point<int> probe; bool thumbShown; };
    const Case cases[] = {
        { "vertical",        true,  40, false, { 6, 30 }, true },
        { "vertical over",   true,  40, true,  { 6, 30 }, true },
        { "horizontal",      false, 40, false, { 30, 6 }, true },
        { "empty thumb",     true,  0,  false, { 6, 30 }, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::ScrollBar bar (c.vertical);
        bar.setColour (juce::ScrollBar::backgroundColourId, barBg);
        juce::Component parent;
        parent.setColour (juce::ScrollBar::thumbColourId, thumb); // inherited from a parent
        parent.addChildComponent (bar);
        // The thickness is 12 in both orientations, which is what gives the 3-pixel quarter inset.
        const int w = c.vertical ? 12 : 100, h = c.vertical ? 100 : 12;
        bar.setSize (w, h);

        const auto image = RH::draw (w, h, juce::Colours::magenta, [&] (juce::Graphics& g)
        {
            // Thumb starts at 10 with the case's size; mouse-over comes from the case and
            // mouse-down is always false.
            view->drawScrollbar (g, bar, 0, 0, w, h, c.vertical, 10, c.thumbSize, c.over, false);
        });

        // Hovering brightens the thumb by 0.95; otherwise it is the inherited colour unchanged.
        const auto expectedThumb = c.over ? thumb.brighter (0.95f) : thumb;
        if (c.thumbShown)
        {
            // For the vertical cases, (6, 30) is the centre column and sits inside a thumb
            // spanning 10 to 50.
            EXPECT_EQ (RH::pixel (image, c.probe.x, c.probe.y), expectedThumb);
            // Inset by a quarter of the thickness (3 pixels).
            EXPECT_EQ (RH::pixel (image, c.vertical ? 1 : 30, c.vertical ? 30 : 1), barBg);
        }
        else
        {
            // With a zero-size thumb every pixel must be exactly the bar background: 12 × 100 =
            // 1200 pixels.
            EXPECT_EQ (RH::countNear (image, image.getBounds(), barBg, 0), w * h);
        }
    }
}
