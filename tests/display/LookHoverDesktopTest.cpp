// What the step-value bar looks draw while the pointer is over the slider,
// on an X display: the unipolar bar gets a border, the bipolar one does not.
#include <gtest/gtest.h>
#include "display/DesktopEditorFixture.h"
#include "support/RenderHarness.h"
#include "editor/QoCLAF_MSlider.h"
#include "editor/QoCLAF_OctSlider.h"

using RH = RenderHarness;

namespace
{
    class LookHoverDesktop : public DesktopEditorFixture
    {
    protected:
        void SetUp() override
        {
            if (! haveDisplay())
                GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
    };
}

TEST_F (LookHoverDesktop, OnlyTheUnipolarBarDrawsABorderUnderThePointer)
{
    RH::ScopedBaseLook base;
    juce::SharedResourcePointer<QoCLAF_MSlider> unipolar;
    juce::SharedResourcePointer<QoCLAF_OctSlider> bipolar;

    const juce::Colour bg (0xff202020), track (0xff2d90f5);
    const auto line = track.brighter (0.7f);

    juce::Slider slider (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
    slider.setColour (juce::Slider::backgroundColourId, bg);
    slider.setColour (juce::Slider::trackColourId, track);
    slider.setBounds (100, 100, 40, 100);
    slider.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    slider.setVisible (true);
    pump (100);

    auto* peer = slider.getPeer();
    ASSERT_NE (peer, nullptr);

    auto drawWith = [&] (juce::LookAndFeel& look)
    {
        return RH::draw (40, 100, juce::Colours::magenta, [&] (juce::Graphics& g)
        {
            look.drawLinearSlider (g, 0, 0, 40, 100, 100.0f, 0.0f, 100.0f, juce::Slider::LinearBarVertical, slider);
        });
    };

    // Pointer away: neither draws a border.
    juce::Desktop::setMousePosition (slider.getScreenBounds().getBottomRight() + juce::Point<int> (200, 200));
    pump (50);
    ASSERT_FALSE (slider.isMouseOver (false));
    EXPECT_EQ (RH::pixel (drawWith (unipolar.get()), 0, 50), bg);

    // Pointer over the slider, as the window system and JUCE see it.
    const juce::Point<int> centre (20, 50);
    juce::Desktop::setMousePosition (slider.localPointToGlobal (centre));
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre.toFloat(), {},
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::currentTimeMillis());
    pump (50);
    if (! slider.isMouseOver (false))
        GTEST_SKIP() << "the display did not move its pointer";

    const auto over = drawWith (unipolar.get());
    for (auto p : { juce::Point<int> (0, 50), { 39, 50 }, { 20, 0 } })
        EXPECT_EQ (RH::pixel (over, p.x, p.y), line) << p.x << "," << p.y << " " << RH::hex (RH::pixel (over, p.x, p.y));

    // The margins beside the column stay the background.
    const auto bipolarOver = drawWith (bipolar.get());
    EXPECT_EQ (RH::pixel (bipolarOver, 0, 50), bg);
    EXPECT_EQ (RH::pixel (bipolarOver, 39, 50), bg);
}
