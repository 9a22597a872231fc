#include <gtest/gtest.h>
#include "support/RenderHarness.h"
#include "editor/TooltipComponent.h"
#include "editor/QoCLAF_TooltipLabel.h"

using RH = RenderHarness;

TEST (TooltipComponentTest, GetTipForCases)
{
    TooltipComponent tip;

    juce::TextButton button ("Save");
    button.setTooltip ("Save  :  Save the current preset  ");
    juce::TextButton silent ("Undo");
    juce::Component plain;
    juce::Label versionLabel ("version", "v1.6.0");

    struct Case { const char* what; juce::Component* component; juce::String expected; };
    const Case cases[] = {
        { "no component",        nullptr,        {} },
        { "not a tooltip client", &plain,        {} },
        { "tooltip kept exactly", &button,       "Save  :  Save the current preset  " },
        { "client without tip",   &silent,       {} },
        { "label without tip",    &versionLabel, {} },
    };

    for (auto& c : cases)
        EXPECT_EQ (tip.getTipFor (c.component), c.expected) << c.what;
}

TEST (TooltipComponentTest, ControlsBehindAModalComponentShowNothing)
{
    TooltipComponent tip;
    juce::Component editor;
    juce::TextButton button ("Menu");
    button.setTooltip ("Menu  :  plug-in menu");
    editor.addAndMakeVisible (button);

    juce::Component modal;
    modal.enterModalState (false);
    EXPECT_EQ (tip.getTipFor (&button), juce::String());

    // The modal component's own children still show theirs.
    juce::TextButton inside ("OK");
    inside.setTooltip ("OK  :  close");
    modal.addAndMakeVisible (inside);
    EXPECT_EQ (tip.getTipFor (&inside), "OK  :  close");

    modal.exitModalState (0);
    EXPECT_EQ (tip.getTipFor (&button), "Menu  :  plug-in menu");
}

TEST (TooltipComponentTest, IsALabelNamedTooltipThatPollsAndClearsWithNothingUnderTheMouse)
{
    TooltipComponent tip;
    EXPECT_EQ (tip.getName(), "tooltip");
    EXPECT_EQ (tip.getText(), juce::String());
    EXPECT_EQ (tip.isTimerRunning(), juce::Desktop::getInstance().getMainMouseSource().canHover());

    tip.setText ("stale", juce::dontSendNotification);
    tip.timerCallback();
    EXPECT_EQ (tip.getText(), juce::String());
}

class TooltipLabelLook : public ::testing::Test
{
protected:
    RH::ScopedBaseLook base;
    juce::SharedResourcePointer<QoCLAF_TooltipLabel> look;
    TooltipComponent label;

    void SetUp() override
    {
        label.stopTimer();
        label.setLookAndFeel (&look.get());
        label.setJustificationType (juce::Justification::centredLeft);
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
        label.setColour (juce::Label::textColourId, juce::Colour (0xff909090));
        label.setOpaque (true);
    }

    void TearDown() override { label.setLookAndFeel (nullptr); }
};

TEST_F (TooltipLabelLook, DrawsTextLeftAlignedOnItsBackground)
{
    label.setSize (300, 16);
    label.setText ("Save  :  Save the preset", juce::dontSendNotification);
    const auto image = RH::render (label);
    RH::writePng (image, "tooltip-label");

    const auto bg = juce::Colour (0xff000000);
    EXPECT_EQ (RH::pixel (image, 299, 8), bg);
    EXPECT_EQ (RH::pixel (image, 0, 0), bg);
    EXPECT_GT (RH::countInk (image, { 0, 0, 60, 16 }, bg), 20);
    EXPECT_EQ (RH::countInk (image, { 220, 0, 80, 16 }, bg), 0);
    EXPECT_GT (RH::countNear (image, image.getBounds(), juce::Colour (0xff909090), 8), 0);
}

TEST_F (TooltipLabelLook, ALongTipIsSqueezedWholeRatherThanCut)
{
    label.setSize (200, 16);
    const auto body = juce::String::repeatedString ("step ", 18);
    label.setText (body + "WWWW", juce::dontSendNotification);
    const auto a = RH::render (label);
    label.setText (body + "iiii", juce::dontSendNotification);
    const auto b = RH::render (label);
    RH::writePng (a, "tooltip-long");

    // The end of the text is visible, so the two tips differ at the right.
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 150; x < 200; ++x)
            differing += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 5);
}
