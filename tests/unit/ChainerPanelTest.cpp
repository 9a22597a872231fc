// The block-chainer panel: layout, bindings of its controls, the row
// operations of its buttons, auto-scroll, the stored scroll position and the
// light over the playing step.
#include "ChainerPanelFixture.h"
#include "support/RenderHarness.h"

namespace
{
    using Rect = juce::Rectangle<int>;

    // Adds helpers for the grid page, the view position, and the scroll range, which is the
    // largest view x: page width minus visible width, 988 - 247 = 741 at the default size.
    class ChainerPanel : public ChainerPanelFixture
    {
    protected:
        QoKTR2_BcGridSeqPanel& page()   { return *panel->gridPage; }
        int viewX()                     { return panel->viewport.getViewPositionX(); }
        int scrollRange()               { return page().getWidth() - panel->viewport.getViewWidth(); }

        // Past the delayed restore of the scroll position, however late the
        // timer comes on a busy machine.
        static void waitForRestore()
        {
            // Runs the message loop past every timer started within the restore delay.
            ASSERT_TRUE (MessagePump::runTimersStartedWithin (QoKTR2_BcMainPanel::scrollRestoreDelayMs));
        }

        // Past the delayed binding of the light to the playing step.
        void waitForBinding()
        {
            ASSERT_TRUE (MessagePump::runTimersStartedWithin (QoKTR2_BcGridSeqPanel::bindDelayMs));
            // After the delay the page's playingStep must share the processor's chainerStepValue,
            // or the light can never move.
            ASSERT_TRUE (isBound());
        }

        // Sharing a source means that assigning to the processor's value reaches the page's
        // listener.
        bool isBound()   { return page().playingStep.refersToSameSourceAs (h.processor->chainerStepValue); }

        // The light after the processor publishes a playing step: its value's
        // listener, the update and the animator's frames run until the light
        // stands, fully lit, where it is expected (or the deadline passes).
        Rect ledAfter (int step, Rect expected)
        {
            // Only the value is set here; the listener, the bounds update and the animation run on
            // the message loop pumped below.
            h.processor->chainerStepValue = step;
            auto& led = page().led;
            MessagePump::runUntil ([&] {
                return led.getBounds() == expected && led.isVisible() && led.getAlpha() == 1.0f
                       && ! page().ledAnimator.isAnimating();
            });
            // The bounds are returned even if the deadline passed, so the caller's comparison
            // reports the failure.
            return led.getBounds();
        }
    };
}

// At 200 % most sizes roughly double but not exactly, because each is rounded on its own, so both
// scales are listed in full.
TEST_F (ChainerPanel, LayoutAtDefaultSizeAnd200Percent)
{
    struct Case
    {
        Size size;
        Rect power, title, toggle, viewport;
        int scrollBar, pageW, pageH, strip;
        Rect firstCell, firstLabel, ctrl, snap, rotate, dir, sizeBox, speedBox, rc;
    };
    const Case cases[] = {
        { size100, { 11, 8, 17, 17 }, { 36, 8, 106, 17 }, { 155, 8, 106, 17 }, { 16, 35, 247, 187 },
          9, 988, 178, 12, { 3, 7, 15, 15 }, { 2, 54, 14, 15 },
          { 5, 231, 259, 24 }, { 5, 263, 205, 19 }, { 211, 263, 53, 19 },
          { 1, 1, 128, 22 }, { 134, 1, 51, 22 }, { 190, 1, 34, 22 }, { 230, 1, 28, 22 } },
        { size200, { 22, 15, 36, 36 }, { 76, 15, 206, 36 }, { 316, 15, 206, 36 }, { 32, 70, 495, 377 },
          18, 1980, 359, 25, { 6, 6, 30, 32 }, { 2, 101, 30, 32 },
          { 10, 465, 518, 49 }, { 10, 531, 410, 36 }, { 421, 531, 107, 36 },
          { 1, 1, 258, 47 }, { 269, 1, 103, 47 }, { 382, 1, 70, 47 }, { 463, 1, 54, 47 } },
    };

    for (const auto& c : cases)
    {
        auto& p = openPanel (c.size);
        SCOPED_TRACE (c.size.w);

        EXPECT_EQ (p.powerButton.getBounds(), c.power);
        EXPECT_EQ (p.titleLabel.getBounds(), c.title);
        EXPECT_EQ (p.autoScrollToggle.getBounds(), c.toggle);
        EXPECT_EQ (p.viewport.getBounds(), c.viewport);
        EXPECT_EQ (p.viewport.getScrollBarThickness(), c.scrollBar);
        EXPECT_EQ (p.ctrlPanel.getBounds(), c.ctrl);
        EXPECT_EQ (p.rotatePair.getBounds(), c.rotate);
        EXPECT_EQ (p.snapSelector.getBounds(), c.snap);
        EXPECT_EQ (p.ctrlPanel.dirSelector.getBounds(), c.dir);
        EXPECT_EQ (p.ctrlPanel.sizeBox.getBounds(), c.sizeBox);
        EXPECT_EQ (p.ctrlPanel.speedBox.getBounds(), c.speedBox);
        EXPECT_EQ (p.ctrlPanel.rcPair.getBounds(), c.rc);

        // The page: four viewports wide, above the horizontal scroll bar, at the view's origin.
        EXPECT_EQ (page().getBounds(), Rect (0, 0, c.pageW, c.pageH));
        // Only the horizontal bar shows, and dragging never scrolls the view, since a drag on the
        // grid paints steps instead.
        EXPECT_TRUE (p.viewport.getHorizontalScrollBar().isVisible());
        EXPECT_FALSE (p.viewport.getVerticalScrollBar().isVisible());
        EXPECT_EQ (p.viewport.getScrollOnDragMode(), juce::Viewport::ScrollOnDragMode::never);

        // Grid cells, columns and the step numbers above them.
        const auto cell = c.firstCell;
        // The grid starts below the step-number strip and leaves 2 pixels at the bottom: 178 - 2 -
        // 12 = 164 at 100 %.
        EXPECT_EQ (grid().getBounds(), Rect (0, c.strip, c.pageW, c.pageH - 2 - c.strip));
        // 640 cells = 64 columns × 10 rows, stored column by column with row 0 at the top, so 10 *
        // i + 9 is column i's bottom cell.
        EXPECT_EQ (grid().cellRects.size(), 640);
        for (int i = 0; i < 64; ++i)
        {
            // Column i starts at the first cell's x plus i widths. At 100 %, column 63 starts at 3
            // + 63 × 15 = 948 and ends at 963, inside the 988-pixel page.
            const Rect column (cell.getX() + i * cell.getWidth(), cell.getY(), cell.getWidth(), 10 * cell.getHeight());
            EXPECT_EQ (grid().sliders[i].getBounds(), column) << i;
            EXPECT_EQ (grid().cellRects[10 * i + 9], column.withTrimmedTop (9 * cell.getHeight())) << i;
            // Each step label fills the strip above its column and shows the 1-based step number.
            EXPECT_EQ (page().stepLabels[i].getBounds(), Rect (column.getX(), 0, cell.getWidth(), c.strip)) << i;
            EXPECT_EQ (page().stepLabels[i].getText(), juce::String (i + 1));
        }
        EXPECT_LE (grid().columnRects[63].getRight(), grid().getWidth());

        // Row labels stand beside the grid's rows, "X" row first.
        const char* texts[] = { "-", "-", "-", "-", "-", "-", "-", "3", "2", "1" };
        for (int row = 0; row < 10; ++row)
        {
            const auto label = p.rowLabels[row].getBounds();
            EXPECT_EQ (label, c.firstLabel.translated (0, row * cell.getHeight())) << row;
            // getLocalArea maps the grid cell into panel coordinates, so each row label lines up
            // with its row.
            EXPECT_EQ (label.getY(), p.getLocalArea (&grid(), grid().cellRects[row]).getY()) << row;
            EXPECT_EQ (p.rowLabels[row].getText(), juce::String (texts[row]));
        }
    }
}

// Checks the panel inside the editor's control column rather than standalone: at each window scale
// it sits at the column's bottom, with the fixture's size, and has one attachment per step column.
TEST_F (ChainerPanel, SitsInTheControlColumnAtEveryScale)
{
    struct Case { float scale; Size size; };
    const Case cases[] = { { 1.0f, size100 }, { 1.5f, size150 }, { 2.0f, size200 } };

    for (const auto& c : cases)
    {
        // The editor is closed first so that the reopened one is built at the new scale.
        h.close();
        h.processor->windowScale = c.scale;
        h.open();

        auto& column = h.editor->mainPanel->seqPanel.controlColumn;
        auto& chainer = column.chainerPanel;
        EXPECT_EQ (chainer.getParentComponent(), &column);
        EXPECT_EQ (chainer.getBounds(), Rect (0, column.getHeight() - c.size.h, c.size.w, c.size.h)) << c.scale;
        EXPECT_EQ (chainer.gridPage->grid.attachments.size(), 64);
    }
}

TEST_F (ChainerPanel, TextsNamesAndTooltips)
{
    auto& p = openPanel();
    auto& ctrl = p.ctrlPanel;

    EXPECT_EQ (p.titleLabel.getText(), "Block Chainer");
    EXPECT_EQ (p.powerButton.getName(), "Block Chainer OnOff");
    EXPECT_EQ (p.powerButton.getTooltip(), "Block Chainer On/Off :  switches the block chainer on/off");
    EXPECT_EQ (p.autoScrollToggle.getButtonText(), "Mouse Auto Scroll");
    EXPECT_EQ (p.autoScrollToggle.getTooltip(),
               "Auto Scroll On/Off  :  if this is active, grid panel will be auto scrolled");
    EXPECT_EQ (grid().getTooltip(),
               "Step SEQ Block  :  sets the seq block index of each step,  '1~8' = seq block index, "
               "'R' = random trigger,  'X' = nothing is triggered");

    EXPECT_EQ (ctrl.sizeBox.getName(), "Size");
    EXPECT_EQ (ctrl.sizeBox.getTooltip(), "Step Size  :  sets the step size of the block chainer step sequencer");
    // Item n reads "Size n", so its id is the step count and the parameter is that count minus
    // one.
    ASSERT_EQ (ctrl.sizeBox.getNumItems(), 64);
    for (int n = 1; n <= 64; ++n)
        EXPECT_EQ (ctrl.sizeBox.getItemText (n - 1), "Size " + juce::String (n));

    EXPECT_EQ (ctrl.speedBox.getName(), "Speed");
    EXPECT_EQ (ctrl.speedBox.getTooltip(), "SEQ Speed  :  sets the seq speed of the block chainer step sequencer");
    ASSERT_EQ (ctrl.speedBox.getNumItems(), 3);
    const char* speeds[] = { "1/4", "1/2", "1/1" };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (ctrl.speedBox.getItemText (i), juce::String (speeds[i]));

    const char* pairs[][2] = { { "<", ">" }, { "R", "C" } };
    BcButtonPair* owners[] = { &p.rotatePair, &ctrl.rcPair };
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 2; ++i)
        {
            auto& b = owners[k]->buttons[i];
            EXPECT_EQ (b.getButtonText(), juce::String (pairs[k][i]));
            // The first button joins on its right and the second on its left, so each pair draws
            // as one control.
            EXPECT_EQ (b.getConnectedEdgeFlags(), i == 0 ? juce::Button::ConnectedOnRight : juce::Button::ConnectedOnLeft);
        }
}

// A user change must write its parameter exactly once. A host change must update the control
// without the control writing the value back, which would fire the listener a second time.
TEST_F (ChainerPanel, ControlsFollowTheirParametersBothWaysWithoutEcho)
{
    auto& p = openPanel();
    auto& ctrl = p.ctrlPanel;

    struct Case
    {
        const char* id;
        std::function<void (float)> userSets;   // the user's change, in parameter units
        std::function<float()> shown;           // what the control shows, in parameter units
        float userValue, hostValue;
    };
    auto clickButton = [] (QoRadioSelector& selector, float v)
    {
        // The radio buttons are indexed by value, so value 4 clicks the fifth button.
        selector.buttons[(int) v]->triggerClick();
        MessagePump::drain();
    };

    const Case cases[] = {
        { "bc_seqdir", [&] (float v) { clickButton (ctrl.dirSelector, v); },
          [&] { return (float) ctrl.dirSelector.selectedIndex; }, 4.0f, 2.0f },
        { "bc_seqsnap", [&] (float v) { clickButton (p.snapSelector, v); },
          [&] { return (float) p.snapSelector.selectedIndex; }, 5.0f, 1.0f },
        { "bc_onoff", [&] (float v) { if (p.powerButton.getToggleState() != (v > 0.5f)) p.powerButton.triggerClick(); MessagePump::drain(); },
          [&] { return p.powerButton.getToggleState() ? 1.0f : 0.0f; }, 0.0f, 1.0f },
        { "bc_seqsize", [&] (float v) { ctrl.sizeBox.setSelectedId ((int) v + 1, juce::sendNotificationSync); },
          [&] { return (float) ctrl.sizeBox.getSelectedId() - 1.0f; }, 40.0f, 5.0f },
        { "bc_seqspd", [&] (float v) { ctrl.speedBox.setSelectedId ((int) v + 1, juce::sendNotificationSync); },
          [&] { return (float) ctrl.speedBox.getSelectedId() - 1.0f; }, 2.0f, 1.0f },
        { "bc_stpblk3", [&] (float v) { const auto r = grid().columnRects[2];
                                        // The row for value v is 9 - v from the top, so value 8 is
                                        // a press in row 1.
                                        click ({ r.getCentreX(), r.getY() + (9 - (int) v) * grid().getCellHeight() }); },
          [&] { return (float) grid().sliders[2].getValue(); }, 8.0f, 3.0f },
    };

    // Counts parameterChanged calls for one id, to catch both missing and repeated writes.
    struct Counter : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float) override   { ++calls; }
        int calls = 0;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        Counter counter;
        // The counter is local to the loop body, so it is removed again at the end of each case.
        state().addParameterListener (c.id, &counter);

        c.userSets (c.userValue);
        EXPECT_EQ (plain (c.id), c.userValue);
        EXPECT_EQ (counter.calls, 1);

        counter.calls = 0;
        hostSet (c.id, c.hostValue);
        MessagePump::drain();
        EXPECT_EQ (c.shown(), c.hostValue);
        EXPECT_EQ (plain (c.id), c.hostValue);
        // A second call would mean the control echoed the host's value back to the parameter.
        EXPECT_EQ (counter.calls, 1) << "the control wrote the host's change back";

        state().removeParameterListener (c.id, &counter);
    }
}

// The row buttons act only on the steps within the chainer size, here the default 8.
TEST_F (ChainerPanel, ButtonPairsRunTheChainerRowOperations)
{
    auto& p = openPanel();
    EXPECT_EQ (p.ctrlPanel.rcPair.buttons[0].getTooltip(),
               "Randomize/Clear Button :  'R' = randomize step values, 'C' = clear step values ");
    EXPECT_EQ (p.rotatePair.buttons[0].getTooltip(),
               "Step Rotate :  '<' = rotates step values left,  '>' = rotates step values right ");

    auto steps = [this] (int n)
    {
        std::vector<int> v;
        for (int i = 0; i < n; ++i)
            v.push_back ((int) plain (stepId (i)));
        return v;
    };
    auto press = [] (juce::Button& b) { b.triggerClick(); MessagePump::drain(); };

    // Size 8; steps 9 and on hold 9 so that any write beyond the size shows.
    for (int i = 8; i < 64; ++i)
        hostSet (stepId (i), 9.0f);
    // The first eight steps keep their i % 3 default, and step 9 holds the 9 set above.
    const std::vector<int> start { 0, 1, 2, 0, 1, 2, 0, 1, 9 };
    ASSERT_EQ (steps (9), start);

    // ">" moves the last of the eight steps to the front: 0,1,2,0,1,2,0,1 becomes 1,0,1,2,0,1,2,0,
    // while step 9 keeps 9.
    press (p.rotatePair.buttons[1]);
    EXPECT_EQ (steps (9), (std::vector<int> { 1, 0, 1, 2, 0, 1, 2, 0, 9 }));
    // "<" rotates back, so one press of each restores the start.
    press (p.rotatePair.buttons[0]);
    EXPECT_EQ (steps (9), start);

    // Randomize is random, so only the range 0..2 of the first eight steps is checked.
    press (p.ctrlPanel.rcPair.buttons[0]);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE (plain (stepId (i)) >= 0.0f && plain (stepId (i)) <= 2.0f) << i;
    // Clear zeroes the eight steps; step 9 and step 64 keep 9.
    press (p.ctrlPanel.rcPair.buttons[1]);
    EXPECT_EQ (steps (9), (std::vector<int> { 0, 0, 0, 0, 0, 0, 0, 0, 9 }));
    EXPECT_EQ (plain (stepId (63)), 9.0f);
}

// The table gives the scroll step: zero inside the view, and outside it one more pixel than the
// distance past the edge, capped at 5. For example x = w gives 1, x = w + 2 gives 3, x = -3 gives
// -4 and x = -40 gives -5.
TEST_F (ChainerPanel, AutoScrollFollowsThePointerInViewportCoordinatesOnlyWhenOn)
{
    auto& p = openPanel();
    const int w = p.viewport.getWidth();
    // 300 lies well inside the 741-pixel range, so both directions have room to move.
    const int middle = 300;

    // Pointer x in the viewport's coordinates -> change of the view position.
    struct Case { bool on; int x; int change; };
    const Case cases[] = {
        { true, w + 40, 5 }, { true, w + 2, 3 }, { true, w, 1 }, { true, w - 1, 0 }, { true, w - 10, 0 },
        { true, 10, 0 }, { true, 0, -1 }, { true, -3, -4 }, { true, -40, -5 },
        { false, w + 40, 0 }, { false, -40, 0 },
    };

    for (const auto& c : cases)
    {
        p.autoScrollToggle.setToggleState (c.on, juce::dontSendNotification);
        p.viewport.setViewPosition (middle, 0);
        // The point is given in viewport coordinates and mapped into the grid, whose position
        // inside the viewport moves with the scroll.
        const auto at = grid().getLocalPoint (&p.viewport, juce::Point<int> (c.x, 40));
        grid().mouseDrag (mouse (grid(), at));
        EXPECT_EQ (viewX() - middle, c.change) << "on " << c.on << " x " << c.x;
    }

    // Scrolling stops at both ends.
    p.autoScrollToggle.setToggleState (true, juce::dontSendNotification);
    p.viewport.setViewPosition (0, 0);
    // At x 0 a leftward pull stays at 0, and at the range's end a rightward pull stays at the end.
    grid().mouseDrag (mouse (grid(), grid().getLocalPoint (&p.viewport, juce::Point<int> (-40, 40))));
    EXPECT_EQ (viewX(), 0);
    p.viewport.setViewPosition (scrollRange(), 0);
    grid().mouseDrag (mouse (grid(), grid().getLocalPoint (&p.viewport, juce::Point<int> (w + 40, 40))));
    EXPECT_EQ (viewX(), scrollRange());
}

TEST_F (ChainerPanel, AutoScrollToggleIsStoredInTheInterfaceState)
{
    struct Case { juce::var stored; bool on; };
    // A missing property, 0 and "x" read as off; 1, 0.5 and "1.0" read as on.
    const Case cases[] = { { juce::var(), false }, { 0, false }, { 1, true }, { 0.5, true }, { "1.0", true }, { "x", false } };

    for (const auto& c : cases)
    {
        if (c.stored.isVoid())
            uiState().removeProperty ("bcpanel_autoscroll", nullptr);
        else
            uiState().setProperty ("bcpanel_autoscroll", c.stored, nullptr);
        // Each openPanel builds a new panel, which reads the stored property afresh.
        EXPECT_EQ (openPanel().autoScrollToggle.getToggleState(), c.on) << c.stored.toString();
    }

    auto& toggle = panel->autoScrollToggle;
    for (bool on : { false, true, false })
    {
        if (toggle.getToggleState() != on)
            toggle.triggerClick();
        MessagePump::drain();
        // Each click stores the toggle as 1.0 or 0.0 in the interface state.
        EXPECT_EQ ((double) uiState().getProperty ("bcpanel_autoscroll"), on ? 1.0 : 0.0);
    }
}

TEST_F (ChainerPanel, ScrollPositionIsRestoredAfter100MsClamped)
{
    struct Case { juce::var stored; int viewX; };
    // The scroll range at the default size is 988 - 247 = 741 pixels.
    const Case cases[] = { { 0.5, 370 }, { 0.25, 185 }, { 1.0, 741 }, { 1.7, 741 }, { -0.3, 0 }, { "junk", 0 } };

    for (const auto& c : cases)
    {
        uiState().setProperty ("bcscrollpos", c.stored, nullptr);
        openPanel();
        ASSERT_EQ (scrollRange(), 741);
        // Before the delay the view is still at 0.
        EXPECT_EQ (viewX(), 0) << "restored before the delay";
        waitForRestore();
        EXPECT_EQ (viewX(), c.viewX) << c.stored.toString();
    }
}

// Closing before scrollSaveReady stores nothing, so the old 0.9 survives the move to x 100.
TEST_F (ChainerPanel, ScrollPositionIsSavedOnCloseOnlyAfter3Seconds)
{
    uiState().setProperty ("bcscrollpos", 0.9, nullptr);
    openPanel();
    waitForRestore();
    panel->viewport.setViewPosition (100, 0);
    panel.reset();
    EXPECT_EQ ((double) uiState().getProperty ("bcscrollpos"), 0.9) << "saved within 3 s";

    openPanel();
    waitForRestore();
    panel->viewport.setViewPosition (247, 0);   // a third of the range
    // Waits for the flag to turn on instead of a fixed time; after that, closing saves 247 / 741 =
    // 1/3.
    ASSERT_TRUE (MessagePump::runUntil ([this] { return panel->scrollSaveReady; }));
    panel.reset();
    EXPECT_NEAR ((double) uiState().getProperty ("bcscrollpos"), 1.0 / 3.0, 1.0e-6);

    // Reopening restores what was saved.
    openPanel();
    waitForRestore();
    // A third of 741 restores to exactly 247.
    EXPECT_EQ (viewX(), 247);
}

TEST_F (ChainerPanel, ClosingAViewLeftWhereItWasRestoredKeepsTheStoredValue)
{
    // 0.7 of the 741-pixel range is 518.7 pixels: saving from the pixel position would store 0.70018.
    uiState().setProperty ("bcscrollpos", 0.7, nullptr);
    openPanel();
    waitForRestore();
    // 0.7 × 741 = 518.7 is shown as pixel 519.
    ASSERT_EQ (viewX(), 519);
    // Waits past the save-ready delay with a margin, so the close below does save.
    MessagePump::runFor (QoKTR2_BcMainPanel::saveReadyDelayMs + 250);
    ASSERT_TRUE (panel->scrollSaveReady);
    panel.reset();
    // The exact equality shows that the stored fraction is written back unchanged when the view
    // has not moved from its restored position.
    EXPECT_EQ ((double) uiState().getProperty ("bcscrollpos"), 0.7);
}

TEST_F (ChainerPanel, ResizeKeepsTheViewWhereItWas)
{
    auto& p = openPanel();
    p.viewport.setViewPosition (370, 0);   // half of the range

    struct Case { Size size; int range; int viewX; };
    // 370 of 741 is about half, so the larger ranges land near their halves; the tolerance of 1
    // absorbs the rounding.
    const Case cases[] = { { size200, 1485, 742 }, { size150, 1110, 555 }, { size100, 741, 370 } };
    for (const auto& c : cases)
    {
        p.setSize (c.size.w, c.size.h);
        EXPECT_EQ (scrollRange(), c.range);
        EXPECT_NEAR (viewX(), c.viewX, 1) << c.size.w;
    }

    // The view's end stays the end.
    p.viewport.setViewPosition (scrollRange(), 0);
    p.setSize (size200.w, size200.h);
    // A view at the range's end moves to the new end when the panel grows.
    EXPECT_EQ (viewX(), scrollRange());
}

TEST_F (ChainerPanel, LightCoversThePlayingStepOnceBound)
{
    openPanel();

    // Not bound yet: a playing step leaves the light without size (unless
    // the machine stalled past the binding's delay already).
    h.processor->chainerStepValue = 4;
    // The binding is delayed, so right after opening the step usually does not reach the light.
    MessagePump::drain();
    if (! isBound())
    {
        EXPECT_TRUE (page().led.getBounds().isEmpty());
    }

    waitForBinding();
    const auto& numbers = page().stepNumberRects;
    const auto first = numbers.getReference (0);

    struct Case { int step; Rect expected; };
    // Steps past 63 clamp to the last number, and -1 gives a rectangle of the first number's size
    // at x 0.
    const Case cases[] = {
        { 0, numbers[0] }, { 31, numbers[31] }, { 63, numbers[63] }, { 64, numbers[63] }, { 500, numbers[63] },
        { -1, Rect (0, first.getY(), first.getWidth(), first.getHeight()) }, { 1, numbers[1] },
    };
    for (const auto& c : cases)
    {
        // ledAfter waits until the light is in place, fully opaque and no longer animating, so
        // these checks see its final state.
        EXPECT_EQ (ledAfter (c.step, c.expected), c.expected) << c.step;
        EXPECT_TRUE (page().led.isVisible());
        EXPECT_EQ (page().led.getAlpha(), 1.0f);
    }

    // The light lies above the step numbers.
    EXPECT_GT (page().getIndexOfChildComponent (&page().led),
               page().getIndexOfChildComponent (&page().stepLabels[63]));
}

TEST_F (ChainerPanel, RendersGridMarksAndTheLight)
{
    RenderHarness::ScopedBaseLook look;
    auto& p = openPanel();
    waitForBinding();
    for (int i = 0; i < 64; ++i)
        hostSet (stepId (i), (float) ((i * 7) % 10));
    hostSet ("bc_seqsize", 10.0f);
    ASSERT_EQ (ledAfter (2, page().stepNumberRects[2]), page().stepNumberRects[2]);

    // The image is also written out as a PNG, which can be inspected when a pixel check fails.
    const auto image = RenderHarness::render (p);
    RenderHarness::writePng (image, "chainer-panel-100");

    // The light over step 3 and the mark of step 2 (value 7, third cell from the top).
    const auto led = p.getLocalArea (&page(), page().led.getBounds());
    EXPECT_TRUE (RenderHarness::near (RenderHarness::pixel (image, led.getCentreX(), led.getCentreY()),
                                      juce::Colour (0xfff17965)));
    // Value v is drawn in row 9 - v, so value 7 is cell 10 * 1 + 2 and value 8 of step 15 is cell
    // 10 * 14 + 1.
    const auto mark = p.getLocalArea (&grid(), grid().cellRects[10 * 1 + 2]);
    EXPECT_TRUE (RenderHarness::near (RenderHarness::pixel (image, mark.getCentreX(), mark.getCentreY()),
                                      juce::Colour (0xffcccccc)));
    // A step beyond the size (step 15, value 8) shows its mark darkened.
    const auto disabled = p.getLocalArea (&grid(), grid().cellRects[10 * 14 + 1]);
    EXPECT_TRUE (RenderHarness::near (RenderHarness::pixel (image, disabled.getCentreX(), disabled.getCentreY()),
                                      juce::Colour (0xffcccccc).darker (1.2f)));
}
