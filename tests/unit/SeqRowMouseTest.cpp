// Editing a block's rows with synthetic mouse events: drawing across the
// step sliders, painting across the on/off row, double-click, the wheel, and
// one undo step per stroke.
#include <gtest/gtest.h>
#include "core/Qoktr2FreeAudioProcessor.h"
#include "panels/page/QoKTR2_SeqBlockUnitPanel.h"
#include "support/MessagePump.h"

namespace
{
    // Block 2's panel bound to a processor's parameters at the editor's size.
    struct Block
    {
        Block()
        {
            unit.attach (*processor.valueTreeState);
            unit.setSize (230, 679);
            MessagePump::drain();
        }

        float value (const juce::String& id) const
        {
            return processor.getParameterValue (processor.parameterIds.indexOf (id));
        }

        void set (const juce::String& id, float v)
        {
            processor.setParameterByIndex (processor.parameterIds.indexOf (id), v);
            MessagePump::drain();
        }

        Qoktr2FreeAudioProcessor processor;
        QoKTR2_SeqBlockUnitPanel unit { 1 };
    };

    // Left-button events in a component's own coordinates, each with its own time.
    struct Mouse
    {
        explicit Mouse (juce::Component& c) : target (c) {}

        juce::MouseEvent at (juce::Point<int> p, int clicks = 1)
        {
            time += 20;
            const auto pos = p.toFloat();
            const auto when = juce::Time (time);
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos,
                                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                     0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, when, downAt, when, clicks, false);
        }

        juce::MouseEvent wheelEvent (juce::Point<int> p)
        {
            time += 20;
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), juce::ModifierKeys(),
                                     0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, juce::Time (time), p.toFloat(),
                                     juce::Time (time), 0, false);
        }

        void down (juce::Point<int> p)   { downAt = p.toFloat(); target.mouseDown (at (p)); }
        void drag (juce::Point<int> p)   { target.mouseDrag (at (p)); }
        void up (juce::Point<int> p)     { target.mouseUp (at (p)); }

        void wheel (juce::Point<int> p, float deltaY)
        {
            juce::MouseWheelDetails d;
            d.deltaX = 0.0f;
            d.deltaY = deltaY;
            d.isReversed = false;
            d.isSmooth = false;
            d.isInertial = false;
            target.mouseWheelMove (wheelEvent (p), d);
        }

        juce::Component& target;
        juce::int64 time = 1000000;
        juce::Point<float> downAt;
    };

    // The value a bar slider takes for a pointer at row height y.
    double valueAt (const juce::Slider& s, int rowY)
    {
        const auto y = (double) (rowY - s.getY());
        return juce::jlimit (0.0, 1.0, 1.0 - (y - 1.0) / (double) (s.getHeight() - 2));
    }

    juce::Point<int> centreOf (const juce::Component& c)   { return c.getBounds().getCentre(); }
}

TEST (SeqRowMouse, DrawingAcrossTheVelocityRowSetsEachCrossedStep)
{
    Block b;
    auto& row = *b.unit.sliderRows[2];
    Mouse m (row);
    const auto& s = row.sliders;
    const int top = s[0]->getY(), h = s[0]->getHeight();

    // A curve from step 1 to step 4 at four heights, then on past the right end.
    const int ys[] = { top + 5, top + h / 3, top + h / 2, top + h - 8 };
    m.down ({ s[0]->getX() + 2, ys[0] });
    for (int i = 1; i < 4; ++i)
        m.drag ({ s[i]->getX() + 2, ys[i] });

    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR (b.value ("blk2_vel_stp" + juce::String (i + 1)), valueAt (*s[i], ys[i]), 1.0e-4) << i;

    // Past the right end the last shown step follows; below the row gives 0.
    m.drag ({ row.getWidth() + 40, top + h / 4 });
    EXPECT_NEAR (b.value ("blk2_vel_stp4"), valueAt (*s[3], top + h / 4), 1.0e-4);
    m.drag ({ row.getWidth() + 40, row.getHeight() + 30 });
    EXPECT_FLOAT_EQ (b.value ("blk2_vel_stp4"), 0.0f);
    m.drag ({ s[1]->getX() + 2, -30 });
    EXPECT_FLOAT_EQ (b.value ("blk2_vel_stp2"), 1.0f);
    m.up ({ s[1]->getX() + 2, -30 });
    MessagePump::drain();
    EXPECT_EQ (row.valueLabels[1]->getText(), "127");
    EXPECT_EQ (row.valueLabels[3]->getText(), "0");

    // Hidden steps are never reached and keep their values.
    EXPECT_FLOAT_EQ (b.value ("blk2_vel_stp5"), 0.945f);

    // The whole stroke is one undo step.
    b.processor.undo();
    MessagePump::drain();
    for (int i = 1; i <= 4; ++i)
        EXPECT_FLOAT_EQ (b.value ("blk2_vel_stp" + juce::String (i)), 0.945f) << i;
    EXPECT_EQ (row.valueLabels[1]->getText(), "120");
}

TEST (SeqRowMouse, PressesThatHitNoSliderEditNothing)
{
    Block b;
    auto& row = *b.unit.sliderRows[2];
    Mouse m (row);
    const auto& s = row.sliders;

    struct Case { const char* what; juce::Point<int> at; };
    const Case cases[] = {
        { "label strip", centreOf (*row.valueLabels[1]) },
        { "gap", { s[1]->getRight(), s[1]->getY() + 5 } },
        { "left margin", { 0, s[0]->getY() + 5 } },
    };
    for (const auto& c : cases)
    {
        m.down (c.at);
        m.up (c.at);
        for (int i = 1; i <= 8; ++i)
            EXPECT_FLOAT_EQ (b.value ("blk2_vel_stp" + juce::String (i)), 0.945f) << c.what << " " << i;
    }
}

TEST (SeqRowMouse, TopPixelOfAPitchSliderGivesTheHighestNote)
{
    Block b;
    auto& row = *b.unit.sliderRows[0];
    Mouse m (row);
    auto& s = *row.sliders[2];

    m.down ({ s.getX() + 1, s.getY() });
    m.up ({ s.getX() + 1, s.getY() });
    MessagePump::drain();
    EXPECT_FLOAT_EQ (b.value ("blk2_pitch_stp3"), 11.0f);
    EXPECT_EQ (row.valueLabels[2]->getText(), "B");

    m.down ({ s.getX() + 1, s.getBottom() - 1 });
    m.up ({ s.getX() + 1, s.getBottom() - 1 });
    MessagePump::drain();
    EXPECT_FLOAT_EQ (b.value ("blk2_pitch_stp3"), 0.0f);
    EXPECT_EQ (row.valueLabels[2]->getText(), "C");
}

TEST (SeqRowMouse, DoubleClickRestoresEachRowsDefault)
{
    Block b;
    struct Case { int row; const char* id; float changed, def; };
    const Case cases[] = {
        { 0, "blk2_pitch_stp1", 7.0f, 0.0f }, { 1, "blk2_oct_stp1", 4.0f, 2.0f },
        { 2, "blk2_vel_stp1", 0.2f, 0.945f }, { 3, "blk2_gate_stp1", 0.9f, 0.5f },
        { 4, "blk2_prob_stp1", 0.3f, 1.0f },  { 5, "blk2_shift_stp1", 0.8f, 0.5f },
    };
    for (const auto& c : cases)
    {
        b.set (c.id, c.changed);
        auto& row = *b.unit.sliderRows[c.row];
        Mouse m (row);
        row.mouseDoubleClick (m.at (centreOf (*row.sliders[0]), 2));
        EXPECT_FLOAT_EQ (b.value (c.id), c.def) << c.id;
    }
}

TEST (SeqRowMouse, ShiftSnapsToTheCentreOnlyWhileDragging)
{
    Block b;
    auto& shift = *b.unit.sliderRows[5];
    auto& gate = *b.unit.sliderRows[3];
    b.set ("blk2_shift_stp1", 0.2f);
    b.set ("blk2_gate_stp1", 0.2f);

    // A pointer height that maps to just above the centre.
    for (auto* row : { &shift, &gate })
    {
        auto& s = *row->sliders[0];
        int y = s.getY() + s.getHeight() / 2;
        while (valueAt (s, y) < 0.505)
            --y;
        Mouse m (*row);
        m.down ({ s.getX() + 2, y });
        m.up ({ s.getX() + 2, y });
        const auto expected = row == &shift ? 0.5 : valueAt (s, y);
        EXPECT_NEAR (b.value (row == &shift ? "blk2_shift_stp1" : "blk2_gate_stp1"), expected, 1.0e-5) << row->kindName;
    }

    // One wheel notch from the centre moves the shift step off it.
    b.unit.setMouseWheelControl (true);
    b.set ("blk2_shift_stp1", 0.5f);
    Mouse m (shift);
    m.wheel (centreOf (*shift.sliders[0]), 50.0f / 256.0f);
    EXPECT_GT (b.value ("blk2_shift_stp1"), 0.52f);
    m.wheel (centreOf (*shift.sliders[0]), -50.0f / 256.0f);
    m.wheel (centreOf (*shift.sliders[0]), -50.0f / 256.0f);
    EXPECT_LT (b.value ("blk2_shift_stp1"), 0.48f);
}

TEST (SeqRowMouse, WheelNeedsTheOptionAndASliderThatTakesIt)
{
    Block b;
    auto& row = *b.unit.sliderRows[3];
    Mouse m (row);
    const auto at = centreOf (*row.sliders[1]);

    // Off: the row leaves the wheel to its parent.
    m.wheel (at, 0.5f);
    EXPECT_FLOAT_EQ (b.value ("blk2_gate_stp2"), 0.5f);

    b.unit.setMouseWheelControl (true);
    m.wheel ({ row.sliders[1]->getRight(), at.y }, 0.5f); // the gap between two sliders
    for (int i = 1; i <= 8; ++i)
        EXPECT_FLOAT_EQ (b.value ("blk2_gate_stp" + juce::String (i)), 0.5f) << i;

    m.wheel (at, 0.5f);
    EXPECT_GT (b.value ("blk2_gate_stp2"), 0.5f);

    // A slider that declines the wheel hands it back to the row, which drops
    // it instead of handing it on again.
    row.sliders[2]->setScrollWheelEnabled (false);
    m.wheel (centreOf (*row.sliders[2]), 0.5f);
    EXPECT_FLOAT_EQ (b.value ("blk2_gate_stp3"), 0.5f);
    row.sliders[3]->setEnabled (false);
    m.wheel (centreOf (*row.sliders[3]), 0.5f);
    EXPECT_FLOAT_EQ (b.value ("blk2_gate_stp4"), 0.5f);
}

TEST (SeqRowMouse, PaintingAcrossTheOnOffRow)
{
    Block b;
    auto& row = b.unit.toggleHolder.onOffRow;
    const auto& buttons = row.buttons;
    const auto id = [] (int i) { return "blk2_onoff_stp" + juce::String (i + 1); };
    const auto y = row.getHeight() / 2;
    const auto x = [&] (int i) { return buttons[i]->getBounds().getCentreX(); };

    // All steps start on. Pressing step 1 turns it off; dragging over steps
    // 2..4 and back turns each off once.
    Mouse m (row);
    m.down ({ x (0), y });
    for (int i : { 1, 2, 3, 2, 1, 0, 1 })
        m.drag ({ x (i), y });
    m.up ({ x (1), y });
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ (b.value (id (i)), 0.0f) << i;

    // One undo restores the whole stroke.
    b.processor.undo();
    MessagePump::drain();
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ (b.value (id (i)), 1.0f) << i;
        EXPECT_TRUE (buttons[i]->getToggleState()) << i;
    }

    // Step 3 off; a stroke from a gap takes its state from the first button it
    // reaches (step 3, toggled on), not from an earlier press.
    b.set (id (2), 0.0f);
    m.down ({ x (3), y });          // step 4 off: the last press painted "off"
    m.up ({ x (3), y });
    ASSERT_FLOAT_EQ (b.value (id (3)), 0.0f);
    const auto gap = buttons[1]->getRight() + 1;
    ASSERT_EQ (row.buttonAt ({ gap, y }), nullptr);
    m.down ({ gap, y });
    m.drag ({ x (2), y });          // step 3 toggles on
    m.drag ({ x (1), y });          // step 2 painted on (already on)
    m.drag ({ x (3), y });          // step 4 painted on
    m.up ({ x (3), y });
    EXPECT_FLOAT_EQ (b.value (id (2)), 1.0f);
    EXPECT_FLOAT_EQ (b.value (id (1)), 1.0f);
    EXPECT_FLOAT_EQ (b.value (id (3)), 1.0f);

    // A press outside the shown steps changes nothing; hidden steps are not painted.
    m.down ({ row.getWidth() - 1, y });
    m.drag ({ row.getWidth() - 1, y });
    m.up ({ row.getWidth() - 1, y });
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ (b.value (id (i)), 1.0f) << i;
}

TEST (SeqRowMouse, PaintingTheTieRowAndClickingTheLockRow)
{
    Block b;
    auto& tie = b.unit.toggleHolder.tieRow;
    Mouse m (tie);
    const auto y = tie.getHeight() / 2;
    m.down ({ tie.buttons[3]->getBounds().getCentreX(), y });
    m.drag ({ tie.buttons[0]->getBounds().getCentreX(), y });
    m.up ({ tie.buttons[0]->getBounds().getCentreX(), y });
    EXPECT_FLOAT_EQ (b.value ("blk2_tie_stp4"), 1.0f);
    EXPECT_FLOAT_EQ (b.value ("blk2_tie_stp1"), 1.0f);
    EXPECT_FLOAT_EQ (b.value ("blk2_tie_stp2"), 0.0f); // jumped over, not crossed

    auto& lock = *b.unit.lockRow.buttons[2];
    lock.triggerClick();
    MessagePump::drain();
    EXPECT_FLOAT_EQ (b.value ("blk2_lock_stp3"), 1.0f);
    b.set ("blk2_lock_stp3", 0.0f);
    EXPECT_FALSE (lock.getToggleState());
}
