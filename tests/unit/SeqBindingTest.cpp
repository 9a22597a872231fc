// The sequencer page inside the editor: what a fresh block shows, binding to
// the host parameters both ways, the size fan-out, the randomize/clear and
// rotate commands, the playing-step light, scroll memory and a picture.
#include <gtest/gtest.h>
#include "support/EditorHarness.h"
#include "support/MessagePump.h"
#include "support/RenderHarness.h"

namespace
{
    // page returns the sequencer page, and unit returns a block's panel by zero-based index, so
    // unit (h, 1) shows blk2.
    QoKTR2_SeqPanelMain& page (EditorHarness& h)   { return h.editor->mainPanel->seqPanel; }
    QoKTR2_SeqBlockUnitPanel& unit (EditorHarness& h, int block)   { return *page (h).blockView.unitPanels[block]; }

    float value (EditorHarness& h, const juce::String& id)
    {
        return h.processor->getParameterValue (h.processor->parameterIds.indexOf (id));
    }

    // set writes through the processor's index lookup. setFromHost writes through the parameter
    // object with a plain value converted to normalised, the way host automation does. Both drain
    // afterwards.
    void set (EditorHarness& h, const juce::String& id, float v)
    {
        h.processor->setParameterByIndex (h.processor->parameterIds.indexOf (id), v);
        MessagePump::drain();
    }

    void setFromHost (EditorHarness& h, const juce::String& id, float v)
    {
        auto* p = h.processor->valueTreeState->getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (v));
        MessagePump::drain();
    }

    // Counts value changes only and ignores gestures.
    struct ChangeCounter : juce::AudioProcessorParameter::Listener
    {
        explicit ChangeCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
        ~ChangeCounter() override { parameter.removeListener (this); }
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool) override {}
        juce::AudioProcessorParameter& parameter;
        int changes = 0;
    };

    // The control of a row kind at a block and step, read as a number.
    enum class Row { slider, onOff, tie, lock };
    // The parameter ID is "blk" plus the block number, then the suffix, then the step number.
    // sliderRow picks which of the six slider rows shows it, def is the fresh default, and changed
    // is a value different from def.
    struct RowKind { const char* suffix; Row row; int sliderRow; float def, changed; };
    const RowKind rowKinds[] = {
        { "_pitch_stp", Row::slider, 0, 0.0f, 7.0f },  { "_oct_stp", Row::slider, 1, 2.0f, 4.0f },
        { "_vel_stp", Row::slider, 2, 0.945f, 0.25f }, { "_gate_stp", Row::slider, 3, 0.5f, 0.75f },
        { "_prob_stp", Row::slider, 4, 1.0f, 0.5f },   { "_shift_stp", Row::slider, 5, 0.5f, 0.1f },
        { "_onoff_stp", Row::onOff, 0, 1.0f, 0.0f },   { "_tie_stp", Row::tie, 0, 0.0f, 1.0f },
        { "_lock_stp", Row::lock, 0, 0.0f, 1.0f },
    };

    // Toggle rows read as 1 or 0 so every kind compares against a number. -1 is returned only for
    // a Row outside the switch.
    double control (EditorHarness& h, const RowKind& k, int block, int step)
    {
        auto& u = unit (h, block);
        switch (k.row)
        {
            case Row::slider: return u.sliderRows[k.sliderRow]->sliders[step]->getValue();
            case Row::onOff:  return u.toggleHolder.onOffRow.buttons[step]->getToggleState() ? 1.0 : 0.0;
            case Row::tie:    return u.toggleHolder.tieRow.buttons[step]->getToggleState() ? 1.0 : 0.0;
            case Row::lock:   return u.lockRow.buttons[step]->getToggleState() ? 1.0 : 0.0;
        }
        return -1.0;
    }

    // Number of steps each row of a block shows.
    std::vector<int> shownSteps (EditorHarness& h, int block)
    {
        auto& u = unit (h, block);
        std::vector<int> counts;
        const auto count = [] (auto& array)
        {
            int n = 0;
            for (auto* c : array)
                n += c->isVisible() && c->isEnabled() ? 1 : 0;
            return n;
        };
        for (auto* row : u.sliderRows)
        {
            counts.push_back (count (row->sliders));
            counts.push_back (count (row->valueLabels));
        }
        counts.push_back (count (u.toggleHolder.onOffRow.buttons));
        counts.push_back (count (u.toggleHolder.tieRow.buttons));
        counts.push_back (count (u.stepPositions.stepLabels));
        counts.push_back (count (u.lockRow.buttons));
        return counts;
    }
}

TEST (SeqBinding, FreshBlocksShowTheirNumbersAndDefaults)
{
    EditorHarness h;
    // The default text of each slider row in order, pitch first.
    const char* texts[] = { "C", "0", "120", "50", "100", "0" };
    for (int b = 0; b < 3; ++b)
    {
        auto& u = unit (h, b);
        EXPECT_EQ (u.controlStrip.numberLabel.getText(), juce::String (b + 1));
        EXPECT_EQ (u.controlStrip.sizeMenu.getText(), "Size 4");
        EXPECT_EQ (u.controlStrip.clockMenu.getText(), "x1");
        for (int k = 0; k < 6; ++k)
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ (u.sliderRows[k]->valueLabels[s]->getText(), texts[k]) << b << " " << k << " " << s;
        // Size 4 means every one of the 16 counts is 4.
        EXPECT_EQ (shownSteps (h, b), std::vector<int> (16, 4));
    }
}

// For each row kind, a host write to blk2 step 3 (zero-based block 1, step 2) must give exactly
// one value change, so the moved control does not echo a write. It must also move only that
// control across three blocks and eight steps. The default is restored before the next kind.
TEST (SeqBinding, AHostChangeMovesExactlyThatStepsControlWithoutEcho)
{
    EditorHarness h;
    for (const auto& k : rowKinds)
    {
        const auto id = "blk2" + juce::String (k.suffix) + "3";
        ChangeCounter counter (*h.processor->valueTreeState->getParameter (id));
        setFromHost (h, id, k.changed);
        EXPECT_EQ (counter.changes, 1) << id;

        for (int b = 0; b < 3; ++b)
            for (int s = 0; s < 8; ++s)
            {
                const bool target = b == 1 && s == 2;
                // The tolerance absorbs float to double conversion of slider values such as 0.945.
                EXPECT_NEAR (control (h, k, b, s), target ? k.changed : k.def, 1.0e-6) << id << " at " << b << "/" << s;
            }

        setFromHost (h, id, k.def);
    }

    // And back: a control writes its own parameter once.
    auto& lock = *unit (h, 2).lockRow.buttons[2];
    ChangeCounter counter (*h.processor->valueTreeState->getParameter ("blk3_lock_stp3"));
    lock.triggerClick();
    MessagePump::drain();
    EXPECT_EQ (counter.changes, 1);
    EXPECT_FLOAT_EQ (value (h, "blk3_lock_stp3"), 1.0f);
}

// Sizes are stored zero-based: menu index 2 stores 2 and shows three steps, and host value 7 shows
// eight. Changing one block leaves the others at their own size.
TEST (SeqBinding, SizeShowsThatManyStepsInEveryRowOfThatBlockOnly)
{
    EditorHarness h;
    // Written while step 5 is visible, and checked after it is hidden.
    set (h, "blk2_pitch_stp5", 9.0f);

    // From the menu.
    unit (h, 1).controlStrip.sizeMenu.setSelectedItemIndex (2, juce::sendNotificationSync);
    MessagePump::drain();
    EXPECT_FLOAT_EQ (value (h, "blk2_seqsize"), 2.0f);
    EXPECT_EQ (shownSteps (h, 1), std::vector<int> (16, 3));
    EXPECT_EQ (shownSteps (h, 0), std::vector<int> (16, 4));
    EXPECT_EQ (shownSteps (h, 2), std::vector<int> (16, 4));

    // A hidden step keeps its value, also when it changes while hidden.
    set (h, "blk2_pitch_stp4", 10.0f);
    EXPECT_FLOAT_EQ (value (h, "blk2_pitch_stp5"), 9.0f);

    // From the host.
    setFromHost (h, "blk2_seqsize", 7.0f);
    EXPECT_EQ (unit (h, 1).controlStrip.sizeMenu.getText(), "Size 8");
    EXPECT_EQ (shownSteps (h, 1), std::vector<int> (16, 8));
    // Labels 3 and 4 show the values 10 and 9 written while those steps were hidden.
    EXPECT_EQ (unit (h, 1).sliderRows[0]->valueLabels[3]->getText(), "A#");
    EXPECT_EQ (unit (h, 1).sliderRows[0]->valueLabels[4]->getText(), "A");

    setFromHost (h, "blk3_seqsize", 2.0f);
    EXPECT_EQ (shownSteps (h, 2), std::vector<int> (16, 3));
    EXPECT_EQ (shownSteps (h, 1), std::vector<int> (16, 8));

    // A stored size reaches the rows when the editor opens, also the first
    // size, which the menu shows from the start.
    set (h, "blk1_seqsize", 0.0f);
    h.open();
    MessagePump::drain();
    EXPECT_EQ (shownSteps (h, 1), std::vector<int> (16, 8));
    EXPECT_EQ (shownSteps (h, 2), std::vector<int> (16, 3));
    EXPECT_EQ (shownSteps (h, 0), std::vector<int> (16, 1));
}

// Locks step 2, clears the pitch row with the first pair's C button, and expects one undo to
// restore all four steps.
TEST (SeqBinding, ClearSparesLockedStepsAsOneUndoStep)
{
    EditorHarness h;
    for (int s = 1; s <= 4; ++s)
        set (h, "blk1_pitch_stp" + juce::String (s), 5.0f);
    // Left at 0 until the on/off clear below; the pitch undo must not affect it.
    set (h, "blk1_onoff_stp1", 0.0f);
    unit (h, 0).lockRow.buttons[1]->triggerClick();
    MessagePump::drain();
    ASSERT_FLOAT_EQ (value (h, "blk1_lock_stp2"), 1.0f);

    auto& rc = unit (h, 0).controlStrip.rcPanel;
    // ASSERT the label first, since the test relies on button 1 of the first pair being the one
    // that clears.
    ASSERT_EQ (rc.buttons[0]->buttons[1].getButtonText(), "C");
    rc.buttons[0]->buttons[1].triggerClick(); // pitch
    MessagePump::drain();
    // Step 2 is locked and keeps its 5; the other shown steps return to 0.
    const float cleared[] = { 0.0f, 5.0f, 0.0f, 0.0f };
    for (int s = 0; s < 4; ++s)
    {
        EXPECT_FLOAT_EQ (value (h, "blk1_pitch_stp" + juce::String (s + 1)), cleared[s]) << s;
        EXPECT_EQ (unit (h, 0).sliderRows[0]->valueLabels[s]->getText(), cleared[s] == 0.0f ? "C" : "F") << s;
    }

    h.processor->undo();
    MessagePump::drain();
    for (int s = 1; s <= 4; ++s)
        EXPECT_FLOAT_EQ (value (h, "blk1_pitch_stp" + juce::String (s)), 5.0f) << s;

    // The second pair clears the on/off row; the other blocks are untouched.
    set (h, "blk2_onoff_stp1", 0.0f);
    rc.buttons[1]->buttons[1].triggerClick();
    MessagePump::drain();
    EXPECT_FLOAT_EQ (value (h, "blk1_onoff_stp1"), 1.0f);
    EXPECT_FLOAT_EQ (value (h, "blk2_onoff_stp1"), 0.0f);
    EXPECT_TRUE (unit (h, 0).toggleHolder.onOffRow.buttons[0]->getToggleState());
}

// Rotation covers only the four shown steps: hidden step 5 and block 2 are untouched, and "<"
// undoes ">".
TEST (SeqBinding, RotatePairRotatesTheShownSteps)
{
    EditorHarness h;
    for (int s = 1; s <= 5; ++s)
        set (h, "blk1_pitch_stp" + juce::String (s), (float) s);

    auto& pair = unit (h, 0).controlStrip.rotatePair;
    pair.buttons[1].triggerClick(); // ">"
    MessagePump::drain();
    // ">" moves the last shown step to the front: 1, 2, 3, 4 becomes 4, 1, 2, 3.
    const float right[] = { 4.0f, 1.0f, 2.0f, 3.0f, 5.0f };
    for (int s = 0; s < 5; ++s)
        EXPECT_FLOAT_EQ (value (h, "blk1_pitch_stp" + juce::String (s + 1)), right[s]) << s;

    pair.buttons[0].triggerClick(); // "<"
    MessagePump::drain();
    for (int s = 0; s < 5; ++s)
        EXPECT_FLOAT_EQ (value (h, "blk1_pitch_stp" + juce::String (s + 1)), (float) (s + 1)) << s;
    EXPECT_FLOAT_EQ (value (h, "blk2_pitch_stp1"), 0.0f);
}

// blockStepValue carries block and step: the tens digit minus 1 is the block and the units digit
// the zero-based step. So 12 is block 0, step 2, and 25 is block 1, step 5. -10 gives lastLitBlock
// -2 and lights neither block.
TEST (SeqBinding, PlayingStepLight)
{
    EditorHarness h;
    set (h, "blk1_seqsize", 7.0f);
    set (h, "blk2_seqsize", 7.0f);
    // Size 8 in both blocks makes step 7 exist. The block view's bind timers must fire before the
    // light follows the value.
    ASSERT_TRUE (MessagePump::runTimersStartedWithin (SeqBlockViewPanel::bindDelayMs));

    const auto positions = [&] (int b) -> StepPosPanel& { return unit (h, b).stepPositions; };
    const auto lightAt = [&] (int b)
    {
        // Passing true finishes any moving animation, so the bounds read are final.
        positions (b).animator.cancelAllAnimations (true);
        return positions (b).light.getBounds();
    };

    struct Step { int value; int block; int step; };
    const Step sequence[] = { { 12, 0, 2 }, { 25, 1, 5 }, { -10, -1, -1 }, { 17, 0, 7 }, { 13, 0, 3 } };
    juce::Rectangle<int> previous[2];
    for (const auto& s : sequence)
    {
        h.processor->blockStepValue = s.value;
        MessagePump::drain();
        for (int b = 0; b < 2; ++b)
        {
            const auto at = lightAt (b);
            if (b == s.block)
            {
                EXPECT_EQ (at, positions (b).cells[s.step]) << s.value;
                EXPECT_TRUE (positions (b).light.isVisible()) << s.value;
            }
            else if (! previous[b].isEmpty())
            {
                EXPECT_EQ (at, positions (b).restArea) << s.value << " block " << b;
            }
            // A rest position counts as unlit, so the rest check applies only to a block that had
            // been lit before.
            previous[b] = at == positions (b).restArea ? juce::Rectangle<int>() : at;
        }
        EXPECT_EQ (page (h).blockView.lastLitBlock, s.value / 10 - 1);
    }

    // A step beyond the shown ones goes to the empty rectangle at the origin.
    set (h, "blk1_seqsize", 3.0f);
    h.processor->blockStepValue = 15;
    MessagePump::drain();
    EXPECT_TRUE (lightAt (0).isEmpty());
    EXPECT_EQ (lightAt (0).getPosition(), juce::Point<int>());
}

// The third block's own snapshot selector opens its menu on a right press, reports zero-based
// indexes 2 and 3, and keeps selection 0.
TEST (SeqBinding, SnapshotButtonOfTheThirdBlockOpensItsCopyMenu)
{
    EditorHarness h;
    auto& selector = unit (h, 2).controlStrip.snapshotSelector;
    auto& button = *selector.getSnapButton (3);
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto now = juce::Time::getCurrentTime();
    button.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 2.0f, 2.0f }, right,
                                        0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &button, &button, now, { 2.0f, 2.0f }, now, 1, false));
    ASSERT_EQ (h.platform->menus.size(), 1u);
    EXPECT_EQ (h.platform->menus[0].options.getTargetComponent(), &button);
    EXPECT_EQ (button.blockIndex, 2);
    EXPECT_EQ (button.snapshotIndex, 3);
    EXPECT_EQ (selector.selectedIndex, 0);
}

// Opening reads mainscrollpos from the uistate child into the page. A close without readyToSave
// leaves the stored 0.7. With readyToSave forced true, closing stores 0.0 instead.
TEST (SeqBinding, ScrollPositionIsStoredOnlyAfterTheFirstSeconds)
{
    EditorHarness h;
    auto ui = h.processor->valueTreeState->state.getChildWithName ("uistate");
    ui.setProperty ("mainscrollpos", 0.7, nullptr);

    h.open();
    EXPECT_DOUBLE_EQ (page (h).scrollPosition, 0.7);
    h.close();
    EXPECT_DOUBLE_EQ ((double) ui.getProperty ("mainscrollpos"), 0.7);

    h.open();
    page (h).readyToSave = true;
    h.close();
    EXPECT_DOUBLE_EQ ((double) ui.getProperty ("mainscrollpos"), 0.0);
}

// Renders the editor under the base look, writes a PNG, and samples pixels of the control column,
// the three blocks and the step light.
TEST (SeqBinding, PictureOfTheEditorAtBaseSize)
{
    EditorHarness h;
    RenderHarness::ScopedBaseLook look;
    set (h, "blk1_pitch_stp2", 7.0f);
    set (h, "blk2_seqsize", 7.0f);
    set (h, "blk3_seqsize", 2.0f);
    set (h, "blk3_lock_stp2", 1.0f);
    set (h, "blk1_vel_stp3", 0.3f);
    // Step value 12 is set before the bind timers run; 13 then moves the light to zero-based step
    // 3 of block 1.
    h.processor->blockStepValue = 12;
    ASSERT_TRUE (MessagePump::runTimersStartedWithin (SeqBlockViewPanel::bindDelayMs));
    h.processor->blockStepValue = 13;
    MessagePump::drain();
    unit (h, 0).stepPositions.animator.cancelAllAnimations (true);

    const auto image = RenderHarness::render (*h.editor);
    const auto file = RenderHarness::writePng (image, "seq-page-100");
    EXPECT_TRUE (file.existsAsFile());
    ASSERT_EQ (image.getWidth(), 969);

    // The control column area and the three block columns.
    auto& p = page (h);
    const auto origin = p.getScreenPosition() - h.editor->getScreenPosition();
    const auto column = p.controlColumn.getBounds().translated (origin.x, origin.y);
    EXPECT_TRUE (RenderHarness::near (RenderHarness::pixel (image, column.getX() + 5, column.getCentreY()),
                                      juce::Colour (0xff303030)));
    for (int b = 0; b < 3; ++b)
    {
        auto& u = unit (h, b);
        const auto area = u.getScreenBounds().translated (-h.editor->getScreenX(), -h.editor->getScreenY());
        // More than a twentieth of each block's pixels must carry the ink colour.
        EXPECT_GT (RenderHarness::countInk (image, area, juce::Colour (0xff202020)), area.getWidth() * area.getHeight() / 20) << b;
    }

    // The light sits on step 4 of block 1.
    auto& positions = unit (h, 0).stepPositions;
    const auto lit = positions.cells[3].getCentre() + positions.getScreenPosition() - h.editor->getScreenPosition();
    // A tolerance of 30 lets the light's centre pixel pass despite blending.
    EXPECT_TRUE (RenderHarness::near (RenderHarness::pixel (image, lit.x, lit.y), juce::Colour (0xfff17965), 30));
}
