#include <gtest/gtest.h>
#include "support/RenderHarness.h"
#include "editor/QoCLAF_GridSlider.h"
#include "editor/QoCLAF_NumbBoxSlider.h"
#include "editor/QoCLAF_MSlider.h"
#include "editor/QoCLAF_OctSlider.h"

using RH = RenderHarness;

namespace
{
    const juce::Colour bg { 0xff202020 };
    const juce::Colour track { 0xff2d90f5 };
}

class LookSliders : public ::testing::Test
{
protected:
    RH::ScopedBaseLook base;
};

TEST (NumbBoxText, StringsTable)
{
    struct Case { const char* name; double value; const char* text; };
    const Case cases[] = {
        { "Swing", 1.0,  "0%" },     { "Swing", 1.5, "+50%" },  { "Swing", 0.5, "-50%" },
        { "Swing", 2.0,  "+100%" },  { "Swing", 0.0, "-100%" }, { "Swing", 1.01, "+1%" },
        { "Swing", 0.999, "-1%" },   { "Swing", 1.29, "+29%" }, { "Swing", (double) 1.29f, "+29%" },
        { "Swing", (double) 0.71f, "-29%" }, { "Swing", 1.57, "+57%" },
        { "Range", 0.0,  "000%" },   { "Range", 0.05, "005%" }, { "Range", 1.0, "100%" },
        { "Range", 0.999, "099%" },  { "Range", 0.29, "029%" }, { "Range", (double) 0.29f, "029%" },
        { "Range", 0.57, "057%" },   { "Range", (double) 0.57f, "057%" }, { "Range", 0.5, "050%" },
        { "Range", 0.129, "012%" },
        { "Other", 0.5,  "Other" },
    };

    for (auto& c : cases)
        EXPECT_EQ (QoCLAF_NumbBoxSlider::getDisplayText (c.name, c.value), c.text) << c.name << " " << c.value;

    // Every whole percent stored as a float shows itself.
    for (int i = 0; i <= 100; ++i)
    {
        const auto expected = juce::String (i).paddedLeft ('0', 3) + "%";
        EXPECT_EQ (QoCLAF_NumbBoxSlider::getDisplayText ("Range", (double) (float) (i / 100.0)), expected);
        EXPECT_EQ (QoCLAF_NumbBoxSlider::getDisplayText ("Range", i / 100.0), expected);
    }
    for (int i = 0; i <= 200; ++i)
    {
        const int n = i - 100;
        const auto expected = (n > 0 ? "+" : "") + juce::String (n) + "%";
        EXPECT_EQ (QoCLAF_NumbBoxSlider::getDisplayText ("Swing", (double) (float) (i / 100.0)), expected);
    }

    // Values that are not numbers show no garbage.
    EXPECT_EQ (QoCLAF_NumbBoxSlider::getDisplayText ("Range", std::nan ("")), "000%");
}

TEST_F (LookSliders, GridColumnTable)
{
    juce::SharedResourcePointer<QoCLAF_GridSlider> grid;
    const juce::Colour mark (0xffcccccc);

    struct Case { const char* what; double value; bool enabled; int height; int markedCell; juce::Colour markColour; };
    const Case cases[] = {
        { "value 9 marks the top",      9.0, true,  100, 0, mark },
        { "value 0 marks the bottom",   0.0, true,  100, 9, mark },
        { "value 4",                    4.0, true,  100, 5, mark },
        { "disabled mark is darker",    9.0, false, 100, 0, mark.darker (1.2f) },
        { "cells of height 0",          5.0, true,    9, -1, mark },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Slider s (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        s.setRange (0.0, 9.0, 1.0);
        s.setValue (c.value, juce::dontSendNotification);
        s.setEnabled (c.enabled);
        s.setColour (juce::Slider::backgroundColourId, bg);
        s.setSize (20, c.height);
        s.setLookAndFeel (&grid.get());
        const auto image = RH::render (s);
        s.setLookAndFeel (nullptr);
        RH::writePng (image, juce::String ("grid-") + c.what);

        const int row = juce::jmax (0, c.height / 10);
        for (int cell = 0; cell < 10 && row > 0; ++cell)
        {
            const auto p = RH::pixel (image, 10, cell * row + row / 2);
            EXPECT_EQ (p, cell == c.markedCell ? c.markColour : bg) << "cell " << cell << " " << RH::hex (p);
        }

        if (row == 0)
            EXPECT_EQ (RH::countNear (image, image.getBounds(), c.markColour, 0), 0);
        else
            // Cell outlines: the line between two cells is grey.
            EXPECT_FALSE (RH::near (RH::pixel (image, 10, row * 3), bg, 10)) << RH::hex (RH::pixel (image, 10, row * 3));
    }
}

TEST_F (LookSliders, NumberBoxDrawsValueAndCornerBrackets)
{
    juce::SharedResourcePointer<QoCLAF_NumbBoxSlider> box;
    const juce::Colour outline (0xffff0000), text (0xffffffff);

    juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    s.setName ("Range");
    s.setRange (0.0, 1.0);
    s.setValue (0.29, juce::dontSendNotification);
    s.setColour (juce::Slider::backgroundColourId, bg);
    s.setColour (juce::Slider::textBoxTextColourId, text);
    s.setColour (juce::Slider::textBoxOutlineColourId, outline);
    s.setSize (60, 20);
    s.setLookAndFeel (&box.get());
    const auto image = RH::render (s);
    s.setLookAndFeel (nullptr);
    RH::writePng (image, "numbbox-range");

    // Brackets 0.3 x 20 = 6 long at each corner, none in the middle of the edges.
    for (auto pt : { juce::Point<int> (0, 0), { 3, 0 }, { 0, 3 }, { 59, 0 }, { 0, 19 }, { 59, 19 }, { 56, 19 } })
        EXPECT_TRUE (RH::near (RH::pixel (image, pt.x, pt.y), outline, 10)) << pt.x << "," << pt.y << " "
                                                                             << RH::hex (RH::pixel (image, pt.x, pt.y));
    EXPECT_EQ (RH::pixel (image, 30, 0), bg);
    EXPECT_EQ (RH::pixel (image, 0, 10), bg);
    EXPECT_GT (RH::countNear (image, { 8, 2, 44, 16 }, text, 10), 10);
}

TEST_F (LookSliders, StepValueBarsTable)
{
    juce::SharedResourcePointer<QoCLAF_MSlider> unipolar;
    juce::SharedResourcePointer<QoCLAF_OctSlider> bipolar;

    const auto column = bg.overlaidWith (track.darker (0.5f).withAlpha ((juce::uint8) 26));
    const auto line = track.brighter (0.7f);

    // Area 40 x 100 at (0, 0); p is the value's y position.
    struct Case { const char* what; juce::LookAndFeel* look; float p; std::vector<int> barRows, columnRows; };
    const Case cases[] = {
        { "unipolar high",       &unipolar.get(), 30.0f, { 40, 60, 95 }, { 5, 20 } },
        { "unipolar at bottom",  &unipolar.get(), 100.0f, {}, { 5, 50, 95 } },
        { "bipolar above middle", &bipolar.get(), 20.0f, { 25, 40, 45 }, { 10, 55, 80 } },
        { "bipolar below middle", &bipolar.get(), 80.0f, { 55, 70, 75 }, { 10, 45, 90 } },
        { "bipolar at middle",    &bipolar.get(), 50.0f, {}, { 10, 40, 60, 90 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::Slider s (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
        s.setColour (juce::Slider::backgroundColourId, bg);
        s.setColour (juce::Slider::trackColourId, track);
        s.setSize (40, 100);

        const auto image = RH::draw (40, 100, juce::Colours::magenta, [&] (juce::Graphics& g)
        {
            c.look->drawLinearSlider (g, 0, 0, 40, 100, c.p, 0.0f, 100.0f, juce::Slider::LinearBarVertical, s);
        });
        RH::writePng (image, juce::String ("bar-") + c.what);

        for (int y : c.barRows)
        {
            const auto p = RH::pixel (image, 20, y);
            EXPECT_FALSE (RH::near (p, column, 6)) << "row " << y << " " << RH::hex (p);
            EXPECT_GT (p.getBlue(), column.getBlue() + 20) << "row " << y;
        }
        for (int y : c.columnRows)
            EXPECT_TRUE (RH::near (RH::pixel (image, 20, y), column, 1)) << "row " << y << " " << RH::hex (RH::pixel (image, 20, y));

        // The column leaves a margin of the background at both sides.
        EXPECT_EQ (RH::pixel (image, 0, 50), bg);
        EXPECT_EQ (RH::pixel (image, 39, 50), bg);

        // The value line, 2 pixels thick, centred on p.
        if (c.p < 100.0f)
        {
            EXPECT_TRUE (RH::near (RH::pixel (image, 20, (int) c.p), line, 3)) << RH::hex (RH::pixel (image, 20, (int) c.p));
        }
    }

    // The bright end of the bar is at the value, the dark end at the base.
    juce::Slider s;
    s.setColour (juce::Slider::backgroundColourId, bg);
    s.setColour (juce::Slider::trackColourId, track);
    const auto uni = RH::draw (40, 100, bg, [&] (juce::Graphics& g)
        { unipolar->drawLinearSlider (g, 0, 0, 40, 100, 20.0f, 0, 100, juce::Slider::LinearBarVertical, s); });
    EXPECT_GT (RH::pixel (uni, 20, 25).getBrightness(), RH::pixel (uni, 20, 95).getBrightness());
    const auto below = RH::draw (40, 100, bg, [&] (juce::Graphics& g)
        { bipolar->drawLinearSlider (g, 0, 0, 40, 100, 90.0f, 0, 100, juce::Slider::LinearBarVertical, s); });
    EXPECT_GT (RH::pixel (below, 20, 85).getBrightness(), RH::pixel (below, 20, 55).getBrightness());
}
