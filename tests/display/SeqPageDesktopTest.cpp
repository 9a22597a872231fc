// The whole editor in a desktop window on an X display, edited through JUCE's
// real mouse path (events handed to the window's peer): clicks and paint
// strokes on a block's on/off row, a drag across a block's velocity sliders
// and presses on the chainer grid change their parameters, and the host sees
// balanced gestures.
#include <gtest/gtest.h>
#include <map>
#include "display/DesktopEditorFixture.h"

namespace
{
    // Gesture begins and ends the host receives, by parameter index.
    struct GestureRecorder : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override   { ++ends[index]; }
        std::map<int, int> begins, ends;
    };

    class SeqPageDesktop : public DesktopEditorFixture
    {
    protected:
        void SetUp() override
        {
            openEditor (200);
            if (editor != nullptr)
                processor->addListener (&gestures);
        }

        void TearDown() override
        {
            if (editor != nullptr)
                processor->removeListener (&gestures);

            DesktopEditorFixture::TearDown();
        }

        QoKTR2_SeqBlockUnitPanel& unit (int block)   { return *editor->mainPanel->seqPanel.blockView.unitPanels[block]; }
        QoGridPanelComp& grid()                       { return editor->mainPanel->seqPanel.controlColumn.chainerPanel.gridPage->grid; }

        float value (const juce::String& id)
        {
            return processor->getParameterValue (processor->parameterIds.indexOf (id));
        }

        // A point of a component, in the peer's coordinates.
        juce::Point<float> at (juce::Component& c, juce::Point<int> p)   { return editor->getLocalPoint (&c, p).toFloat(); }

        void send (juce::Point<float> p, bool down)
        {
            time += 20;
            const auto mods = down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
            editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                                 juce::MouseInputSource::defaultPressure,
                                                 juce::MouseInputSource::defaultOrientation, time);
            pump (5);
        }

        // Move to the first point, press, move through the others, release at
        // the last; the next stroke comes long after this one (no double-click).
        void stroke (std::vector<juce::Point<float>> points)
        {
            send (points.front(), false);
            send (points.front(), true);
            for (size_t i = 1; i < points.size(); ++i)
                send (points[i], true);
            send (points.back(), false);
            time += 2000;
            pump (20);
        }

        void expectBalancedGestures (const juce::String& id)
        {
            const auto index = processor->parameterIds.indexOf (id);
            EXPECT_GE (gestures.begins[index], 1) << id;
            EXPECT_EQ (gestures.begins[index], gestures.ends[index]) << id;
        }

        GestureRecorder gestures;
        juce::int64 time = juce::Time::currentTimeMillis();
    };
}

TEST_F (SeqPageDesktop, PressesAndDragsEditBlockStepsAndChainerCells)
{
    ASSERT_NE (editor->getPeer(), nullptr);

    // A click on block 1's second on/off button switches that step off.
    {
        auto& row = unit (0).toggleHolder.onOffRow;
        auto& button = *row.buttons[1];
        stroke ({ at (row, button.getBounds().getCentre()) });
        EXPECT_EQ (value ("blk1_onoff_stp2"), 0.0f);
        EXPECT_FALSE (button.getToggleState());
        EXPECT_EQ (value ("blk1_onoff_stp1"), 1.0f);
        EXPECT_EQ (value ("blk1_onoff_stp3"), 1.0f);
        expectBalancedGestures ("blk1_onoff_stp2");
    }

    // A stroke across block 2's on/off row paints the state the first
    // button took onto every step it crosses.
    {
        auto& row = unit (1).toggleHolder.onOffRow;
        std::vector<juce::Point<float>> across;
        for (int s = 0; s < 3; ++s)
            across.push_back (at (row, row.buttons[s]->getBounds().getCentre()));
        stroke (across);
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ (value ("blk2_onoff_stp" + juce::String (s)), 0.0f) << s;
        EXPECT_EQ (value ("blk2_onoff_stp4"), 1.0f);
    }

    // A drag across block 3's velocity sliders sets each crossed step from
    // the pointer's height, as one undo step.
    {
        auto& row = *unit (2).sliderRows[2];
        const auto& s = row.sliders;
        const int top = s[0]->getY(), h = s[0]->getHeight();
        const int ys[] = { top + 1, top + h / 4, top + h / 2, top + h - 2 };
        std::vector<juce::Point<float>> curve;
        for (int i = 0; i < 4; ++i)
            curve.push_back (at (row, { s[i]->getX() + s[i]->getWidth() / 2, ys[i] }));
        stroke (curve);

        float previous = 2.0f;
        for (int i = 0; i < 4; ++i)
        {
            const auto id = "blk3_vel_stp" + juce::String (i + 1);
            const auto expected = juce::jlimit (0.0, 1.0, 1.0 - (double) (ys[i] - top - 1) / (double) (h - 2));
            EXPECT_NEAR (value (id), expected, 0.01) << i;
            EXPECT_LT (value (id), previous) << i;
            previous = value (id);
            expectBalancedGestures (id);
        }
        EXPECT_FLOAT_EQ (value ("blk3_vel_stp1"), 1.0f);
        EXPECT_EQ (row.valueLabels[0]->getText(), "127");
        EXPECT_FLOAT_EQ (value ("blk3_vel_stp5"), 0.945f);   // a hidden step stays

        processor->undo();
        pump (20);
        for (int i = 1; i <= 4; ++i)
            EXPECT_FLOAT_EQ (value ("blk3_vel_stp" + juce::String (i)), 0.945f) << i;
    }

    // The chainer grid inside the page's control column: a press sets the
    // cell under the pointer, a drag paints the row it moves along.
    {
        auto& g = grid();
        const auto cell = [&] (int column, int v)
        {
            const auto r = g.columnRects[column];
            return at (g, { r.getCentreX(), r.getY() + (9 - v) * g.getCellHeight() + g.getCellHeight() / 2 });
        };
        stroke ({ cell (2, 5) });
        EXPECT_EQ (value ("bc_stpblk3"), 5.0f);
        expectBalancedGestures ("bc_stpblk3");

        stroke ({ cell (4, 9), cell (5, 9), cell (6, 9) });
        for (int column = 4; column <= 6; ++column)
            EXPECT_EQ (value ("bc_stpblk" + juce::String (column + 1)), 9.0f) << column;
        EXPECT_EQ (value ("bc_stpblk4"), 0.0f);   // its default, untouched
        EXPECT_EQ (g.sliders[5].getValue(), 9.0);
    }
}
