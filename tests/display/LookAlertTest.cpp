/*
 * Checks the base look's alert windows and its call-out box. It tests which buttons an alert gets,
 * with their return values and keyboard shortcuts, the colours an alert box and its warning icon
 * are painted in, and how the call-out background draws and caches its shadow. SetUp gives each
 * test a fresh ScopedBaseLook from the harness and TearDown drops it; without an X display every
 * test is skipped. Drawing goes through RenderHarness into images that are sampled pixel by pixel,
 * and some are also written out as PNGs.
 */
#include <gtest/gtest.h>
#include "support/RenderHarness.h"
#include "editor/QoCLAF_Base.h"

using RH = RenderHarness;

namespace
{
    bool haveDisplay()
    {
        const char* d = std::getenv ("DISPLAY");
        return d != nullptr && *d != 0;
    }

    // Collects the TextButton children in child order; the table compares them by index.
    juce::Array<juce::TextButton*> buttonsOf (juce::AlertWindow& w)
    {
        juce::Array<juce::TextButton*> result;
        for (auto* child : w.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child))
                result.add (b);
        return result;
    }
}

class LookAlerts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! haveDisplay())
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        base = std::make_unique<RH::ScopedBaseLook>();
    }

    void TearDown() override { base.reset(); }

    // Unused button texts stay empty, and numButtons alone decides how many buttons are made.
    std::unique_ptr<juce::AlertWindow> create (int numButtons, const char* b1, const char* b2 = "", const char* b3 = "",
                                               juce::MessageBoxIconType icon = juce::MessageBoxIconType::NoIcon)
    {
        return std::unique_ptr<juce::AlertWindow> (base->get().createAlertWindow (
            "Title", "A message for the user.", b1, b2, b3, icon, numButtons, nullptr));
    }

    std::unique_ptr<RH::ScopedBaseLook> base;
};

TEST_F (LookAlerts, ButtonValuesAndKeysTable)
{
    using juce::KeyPress;
    const KeyPress esc (KeyPress::escapeKey), ret (KeyPress::returnKey);

    // For each button: its text, the command ID it returns, the keys that must trigger it and the
    // keys that must not.
    struct Expect { const char* text; int value; std::vector<KeyPress> keys; std::vector<KeyPress> notKeys; };
    struct Case { const char* what; int count; const char* b1; const char* b2; const char* b3; std::vector<Expect> buttons; };

    // With one button it returns 0 and takes both escape and return. With two, the first returns 1
    // and takes return, and the last returns 0 and takes escape. Each button also takes its first
    // letter, except that Save and skip share 's', so only Save gets it. With three buttons, Yes
    // and No get no escape or return. Counts of 4 and 0 give no buttons.
    const Case cases[] = {
        { "one button", 1, "OK", "", "", { { "OK", 0, { esc, ret }, { KeyPress ('o') } } } },
        { "two, different letters", 2, "Yes", "No", "",
          { { "Yes", 1, { ret, KeyPress ('y') }, { esc } }, { "No", 0, { esc, KeyPress ('n') }, { ret } } } },
        { "two, same letter", 2, "Save", "skip", "",
          { { "Save", 1, { ret, KeyPress ('s') }, {} }, { "skip", 0, { esc }, { KeyPress ('s') } } } },
        { "three", 3, "Yes", "No", "Cancel",
          { { "Yes", 1, { KeyPress ('y') }, { ret, esc } }, { "No", 2, { KeyPress ('n') }, { esc } },
            { "Cancel", 0, { esc }, { KeyPress ('c') } } } },
        { "four adds none", 4, "A", "B", "C", {} },
        { "none", 0, "A", "B", "C", {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto w = create (c.count, c.b1, c.b2, c.b3);
        ASSERT_NE (w, nullptr);
        // Both button colours on the alert must be fully transparent.
        EXPECT_EQ (w->findColour (juce::TextButton::buttonColourId), juce::Colour (0x00000000));
        EXPECT_EQ (w->findColour (juce::TextButton::buttonOnColourId), juce::Colour (0x00000000));

        const auto buttons = buttonsOf (*w);
        ASSERT_EQ (buttons.size(), (int) c.buttons.size());

        for (int i = 0; i < buttons.size(); ++i)
        {
            auto& e = c.buttons[(size_t) i];
            SCOPED_TRACE (e.text);
            EXPECT_EQ (buttons[i]->getButtonText(), e.text);
            EXPECT_EQ (buttons[i]->getCommandID(), e.value);
            for (auto& k : e.keys)
                EXPECT_TRUE (buttons[i]->isRegisteredForShortcut (k)) << k.getTextDescription();
            for (auto& k : e.notKeys)
                EXPECT_FALSE (buttons[i]->isRegisteredForShortcut (k)) << k.getTextDescription();
        }
    }
}

TEST_F (LookAlerts, AlertBoxHasGradientBackgroundAndNoBorder)
{
    auto w = create (1, "OK");
    // A red outline is set so that any border drawn would show at the edges, where the checks
    // below expect the gradient instead.
    w->setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xffff0000));
    w->setColour (juce::AlertWindow::textColourId, juce::Colour (0xffffffff));
    const int width = w->getWidth(), height = w->getHeight();
    ASSERT_GT (width, 50);

    const auto image = RH::render (*w);
    RH::writePng (image, "alert-box");

    const auto left = juce::Colour (0xff1d4443), right = juce::Colour (0xff315554);
    EXPECT_TRUE (RH::near (RH::pixel (image, 0, 0), left, 2)) << RH::hex (RH::pixel (image, 0, 0));
    EXPECT_TRUE (RH::near (RH::pixel (image, 0, height - 1), left, 2));
    // The gradient ends beyond the right edge, at 1.2 x the width.
    const auto expectedRight = left.interpolatedWith (right, (float) (width - 1) / (float) (int) (1.2f * (float) width));
    EXPECT_TRUE (RH::near (RH::pixel (image, width - 1, 0), expectedRight, 3)) << RH::hex (RH::pixel (image, width - 1, 0));
    EXPECT_FALSE (RH::near (RH::pixel (image, width - 1, 0), right, 3));
    // Text drawn in the text colour.
    EXPECT_GT (RH::countNear (image, image.getBounds(), juce::Colour (0xffffffff), 30), 10);
}

TEST_F (LookAlerts, WarningIconIsDrawnAtTheTopLeft)
{
    auto plain = create (1, "OK");
    auto warning = create (1, "OK", "", "", juce::MessageBoxIconType::WarningIcon);
    // Both alerts get the same size so their pixels compare at the same positions.
    warning->setSize (plain->getWidth(), plain->getHeight());
    const auto a = RH::render (*plain);
    const auto b = RH::render (*warning);
    RH::writePng (b, "alert-box-warning");

    // The icon (reddish, translucent) lies within the first ~120 pixels.
    EXPECT_GT (RH::countInk (b, { 0, 0, 60, 60 }, RH::pixel (a, 30, 30), 8), 50);
}

TEST_F (LookAlerts, CallOutBoxBackgroundCachesItsShadowAndUsesTheBoxColours)
{
    auto content = std::make_unique<juce::Component>();
    content->setSize (80, 40);
    // The box points at a 10 by 10 target at (100, 100) and has no parent. content is declared
    // first, so it outlives the box that shows it.
    juce::CallOutBox box (*content, { 100, 100, 10, 10 }, nullptr);
    box.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff0000ff));
    box.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xffff0000));
    const int w = box.getWidth(), h = box.getHeight();
    ASSERT_GT (w, 40);
    ASSERT_GT (h, 40);

    juce::Path shape;
    // The shape is inset 15 px on every side, which leaves room around it for the shadow inside
    // the box's bounds.
    shape.addRectangle (15.0f, 15.0f, (float) w - 30.0f, (float) h - 30.0f);

    // The cache starts empty; the first drawCallOutBoxBackground must fill it at the box's size.
    juce::Image cache;
    const auto image = RH::draw (w, h, juce::Colours::white, [&] (juce::Graphics& g)
    {
        base->get().drawCallOutBoxBackground (box, g, shape, cache);
    });

    ASSERT_TRUE (cache.isValid());
    EXPECT_EQ (cache.getWidth(), w);
    EXPECT_EQ (cache.getHeight(), h);
    // The middle of the shape is exactly the background colour, and x = 15, its left edge, shows
    // the outline colour.
    EXPECT_EQ (RH::pixel (image, w / 2, h / 2), juce::Colour (0xff0000ff));
    EXPECT_TRUE (RH::near (RH::pixel (image, 15, h / 2), juce::Colour (0xffff0000), 3)) << RH::hex (RH::pixel (image, 15, h / 2));
    // The drop shadow darkens the outside near the shape, offset downwards.
    EXPECT_LT (RH::pixel (image, w / 2, h - 12).getBrightness(), 0.95f);
    EXPECT_GT (RH::pixel (image, w / 2, 2).getBrightness(), RH::pixel (image, w / 2, h - 12).getBrightness());

    // A second paint reuses the cached shadow.
    const auto* pixelsBefore = cache.getPixelData();
    RH::draw (w, h, juce::Colours::white, [&] (juce::Graphics& g)
    {
        base->get().drawCallOutBoxBackground (box, g, shape, cache);
    });
    EXPECT_EQ (cache.getPixelData(), pixelsBefore);
}
