// The randomize-range panel: layout, texts, the ranges in the interface state
// and the randomize/clear buttons of all three blocks.
#include <gtest/gtest.h>
#include <set>
#include "support/EditorHarness.h"
#include "support/MessagePump.h"
#include "panels/settings/RndRangePanel.h"
#include "editor/QoCLAF_NumbBoxSlider.h"

namespace
{
    // Counts property writes on the "uistate" child.
    struct UiStateWatcher : juce::ValueTree::Listener
    {
        // The constructor registers on the tree it is given and the destructor unregisters, so a
        // watcher on the stack records only the writes made between its construction and the end
        // of its scope.
        explicit UiStateWatcher (juce::ValueTree t) : tree (t)   { tree.addListener (this); }
        ~UiStateWatcher() override                                 { tree.removeListener (this); }
        // Records the identifier of each changed property in arrival order, repeats included, so a
        // test can compare the whole list against the exact writes it expects.
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& p) override { written.add (p.toString()); }
        juce::ValueTree tree;
        juce::StringArray written;
    };

    // Builds a synthetic event from the main mouse source, with the component as both event target
    // and originator, one click, event and down time both set to 'when', and the dragged flag set
    // whenever pos differs from downPos.
    juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> pos, juce::ModifierKeys mods, juce::Time when,
                                 juce::Point<float> downPos)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, when, downPos, when, 1, pos != downPos);
    }

    // The panel inside the editor, so its buttons find the processor.
    struct PanelInEditor
    {
        // The panel is added to the editor before attach, so it already sits inside the editor's
        // hierarchy when its buttons run; 300 x 120 is the size whose layout the first test
        // checks.
        PanelInEditor()
        {
            h.editor->addAndMakeVisible (panel);
            panel.setBounds (0, 0, 300, 120);
            panel.attach (*h.processor->getValueTreeState());
        }

        // Both helpers turn the string id into an index through its position in parameterIds and
        // then read or write the processor by that index.
        float get (const juce::String& id) const { return h.processor->getParameterValue (h.processor->parameterIds.indexOf (id)); }
        void set (const juce::String& id, float v) { h.processor->setParameterByIndex (h.processor->parameterIds.indexOf (id), v); }

        EditorHarness h;
        RndRangePanel panel;
    };

    // The row stems follow the panel's seven columns from left to right; clearValues holds, at the
    // same index, the value each row must take after a clear.
    const char* const rowStems[7] = { "pitch", "onoff", "oct", "vel", "gate", "prob", "shift" };
    const float clearValues[7] = { 0.0f, 1.0f, 2.0f, 0.945f, 0.5f, 1.0f, 0.5f };

    // Every step of every row of blocks 1..3 off its cleared value; block 2
    // plays 4 steps; step 2 of block 1 is locked.
    void setUpRows (PanelInEditor& t)
    {
        // Each value differs from the clearValues entry at the same index (5 against 0, 0 against
        // 1, 0 against 2, 0.2 against 0.945 and so on), so any step that gets cleared shows up as
        // a change.
        const float values[7] = { 5.0f, 0.0f, 0.0f, 0.2f, 0.1f, 0.3f, 0.9f };
        for (int b = 1; b <= 3; ++b)
            for (int r = 0; r < 7; ++r)
                for (int s = 1; s <= 8; ++s)
                    t.set ("blk" + juce::String (b) + "_" + rowStems[r] + "_stp" + juce::String (s), values[r]);
        // Block 2's size of 3 is expected to give four played steps and 7 all eight, so in the
        // tests only steps 5 to 8 of block 2 lie outside a played sequence.
        t.set ("blk1_seqsize", 7.0f);
        t.set ("blk2_seqsize", 3.0f);
        t.set ("blk3_seqsize", 7.0f);
        // With step 2 of block 1 locked, the tests expect every row of that step to keep its value
        // under both clear and randomize.
        t.set ("blk1_lock_stp2", 1.0f);
    }

    // Snapshot of every parameter from index 0 to numParameters - 1; comparing whole snapshots
    // shows that nothing outside the expected steps moved and that undo restores everything.
    std::vector<float> allParameters (Qoktr2FreeAudioProcessor& p)
    {
        std::vector<float> v;
        for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
            v.push_back (p.getParameterValue (i));
        return v;
    }
}

TEST (SettingsRndRangePanel, LayoutAt300By120)
{
    // A bare panel with no editor or processor is enough, because layout depends only on the
    // bounds.
    RndRangePanel panel;
    panel.setBounds (0, 0, 300, 120);

    // Columns start at x 7 and step by 39 (33 wide plus a gap of 6): 7 + 6 × 39 = 241, whose right
    // edge at 274 plus the gap of 6 gives the all-rows pair's x of 280.
    const int xs[7] = { 7, 46, 85, 124, 163, 202, 241 };
    for (int c = 0; c < 7; ++c)
    {
        // In each column the button pair spans y 18 to 53 and the slider area y 65 to 107, which
        // leaves 12 pixels between them; 107 is also where the all-rows pair ends (18 + 89).
        EXPECT_EQ (panel.columnRects[c], juce::Rectangle<int> (xs[c], 65, 33, 42)) << "column " << c;
        EXPECT_EQ (panel.rowButtons[c]->getBounds(), juce::Rectangle<int> (xs[c], 18, 33, 35)) << "pair " << c;
    }

    // The on/off column (1) holds a pair but no range slider.
    const int sliderColumns[6] = { 0, 2, 3, 4, 5, 6 };
    // Slider i sits in column sliderColumns[i], so slider 1 occupies column 2 and column 1 holds
    // only its pair.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (panel.rangeSliders[i].getBounds(), panel.columnRects[sliderColumns[i]]) << "slider " << i;

    // All-rows pair: from column 6's right + gap 6 to W - 6, from the pairs' top to the sliders' bottom.
    EXPECT_EQ (panel.allRowsButton.getBounds(), juce::Rectangle<int> (280, 18, 14, 89));
    // Inside a 33-wide pair the two 14-wide buttons sit at x 0 and 19, 5 apart; the all-rows pair
    // stacks its two 40-high buttons at y 0 and 49 within its 89 height, 9 apart.
    EXPECT_EQ (panel.rowButtons[0]->buttons[0].getBounds(), juce::Rectangle<int> (0, 0, 14, 35));
    EXPECT_EQ (panel.rowButtons[0]->buttons[1].getBounds(), juce::Rectangle<int> (19, 0, 14, 35));
    EXPECT_EQ (panel.allRowsButton.buttons[0].getBounds(), juce::Rectangle<int> (0, 0, 14, 40));
    EXPECT_EQ (panel.allRowsButton.buttons[1].getBounds(), juce::Rectangle<int> (0, 49, 14, 40));

    // At zero, tiny and very narrow sizes no child, column rectangle or all-rows rectangle may end
    // up with a negative width or height.
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (3, 2), juce::Point<int> (1, 40) })
    {
        panel.setSize (size.x, size.y);
        for (auto* child : panel.getChildren())
            EXPECT_GE (juce::jmin (child->getWidth(), child->getHeight()), 0);
        for (auto& r : panel.columnRects)
            EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0);
        EXPECT_TRUE (panel.allRowsRect.getWidth() >= 0 && panel.allRowsRect.getHeight() >= 0);
    }
}

TEST (SettingsRndRangePanel, TextsTooltipsAndColours)
{
    RndRangePanel panel;
    const char* const names[6] = { "Pitch", "Octave", "Velocity", "Gate", "Probability", "Shift" };
    const juce::uint32 colours[6] = { 0xff2d90f5, 0xff50c9c6, 0xff4bc16b, 0xfff3d445, 0xfffb822c, 0xffdf6f72 };
    for (int i = 0; i < 6; ++i)
    {
        // Slider i goes with names[i] and colours[i], the same order as sliderColumns, without an
        // on/off entry.
        auto& s = panel.rangeSliders[i];
        EXPECT_EQ (s.getName(), "Range");
        EXPECT_EQ (s.getTooltip(), "Randomize Range > " + juce::String (names[i]));
        EXPECT_EQ (s.findColour (juce::Slider::textBoxTextColourId).getARGB(), colours[i]);
        // A 0..1 range snapped to 0.01 gives exactly 101 whole percentages, which the next test
        // walks one by one.
        EXPECT_EQ (s.getRange(), juce::Range<double> (0.0, 1.0));
        EXPECT_DOUBLE_EQ (s.getInterval(), 0.01);
    }

    // kind is the pair's own code for the row it acts on; the on/off column has kind 6 while the
    // other six columns take 0..5 in slider order, so kind does not follow column order.
    const struct { int kind; const char* tooltip; juce::uint32 colour; } pairs[7] = {
        { 0, "Rnd/Clear Pitch  :  randomize/clear pitch value of all seq blocks", 0xff2d90f5 },
        { 6, "Rnd/Clear Step On/Off  :  randomize/clear step on/off value of all seq blocks", 0xff6db3f8 },
        { 1, "Rnd/Clear Octave  :  randomize/clear octave slider value of all seq blocks", 0xff50c9c6 },
        { 2, "Rnd/Clear Velocity  :  randomize/clear velocity slider value of all seq blocks", 0xff4bc16b },
        { 3, "Rnd/Clear Gate  :  randomize/clear gate slider value of all seq blocks", 0xfff3d445 },
        { 4, "Rnd/Clear Probability  :  randomize/clear probability slider value of all seq blocks", 0xfffb822c },
        { 5, "Rnd/Clear Shift  :  randomize/clear shift slider value of all seq blocks", 0xffdf6f72 },
    };
    for (int c = 0; c < 7; ++c)
    {
        auto& pair = *panel.rowButtons[c];
        EXPECT_EQ (pair.kind, pairs[c].kind);
        for (int b = 0; b < 2; ++b)
        {
            EXPECT_EQ (pair.buttons[b].getButtonText(), b == 0 ? "R" : "C");
            EXPECT_EQ (pair.buttons[b].getTooltip(), pairs[c].tooltip);
            EXPECT_EQ (pair.buttons[b].findColour (juce::TextButton::textColourOffId).getARGB(), pairs[c].colour);
            // A flag value of 3 is ConnectedOnLeft (1) plus ConnectedOnRight (2), so each button
            // is drawn joined on both sides.
            EXPECT_EQ (pair.buttons[b].getConnectedEdgeFlags(), 3);
        }
    }
    for (int b = 0; b < 2; ++b)
    {
        EXPECT_EQ (panel.allRowsButton.buttons[b].getButtonText(), b == 0 ? "R" : "C");
        EXPECT_EQ (panel.allRowsButton.buttons[b].getTooltip(), "Rnd/Clear All  :  randomize/clear all param values");
    }
}

TEST (SettingsRndRangePanel, EveryWholePercentShowsOnceAndSurvivesStoring)
{
    // The slider snaps to 0.01; the stored range is a float read back as a
    // double. Each of 0..100 % must show as itself, before and after.
    PanelInEditor t;
    // Slider 2 is the Velocity range, and the same index 2 is passed to setRandomRange below.
    auto& slider = t.panel.rangeSliders[2];
    std::set<juce::String> seen;

    for (int k = 0; k <= 100; ++k)
    {
        const auto expected = juce::String (k).paddedLeft ('0', 3) + "%";
        // Adding 0.001 puts the value just past each step, so the 0.01 snapping has to bring it
        // back; for k = 37, 0.371 must snap to 0.37 and show "037%".
        slider.setValue (k / 100.0 + 0.001, juce::dontSendNotification);
        EXPECT_EQ (QoCLAF_NumbBoxSlider::getDisplayText (slider.getName(), slider.getValue()), expected);

        // The range is stored as a float and the drain lets it flow back into the slider as a
        // double; a rounding that moved the value across a percent boundary would change the text
        // here.
        t.h.processor->setRandomRange (2, (float) slider.getValue());
        MessagePump::drain();
        EXPECT_EQ (QoCLAF_NumbBoxSlider::getDisplayText (slider.getName(), slider.getValue()), expected) << "stored " << k;
        seen.insert (QoCLAF_NumbBoxSlider::getDisplayText (slider.getName(), slider.getValue()));
    }
    // 101 distinct texts means no two percentages collapse onto the same display.
    EXPECT_EQ (seen.size(), 101u);
}

TEST (SettingsRndRangePanel, StoredRangesShowWithoutAWriteAndADragStoresOnRelease)
{
    EditorHarness h;
    auto ui = h.processor->getUiState();
    // The ui keys count from 1 and the sliders from 0: rndrange3 feeds slider 2 and rndrange5
    // feeds slider 4.
    ui.setProperty ("rndrange3", 0.25, nullptr);
    // A key that has been removed makes its slider show 0.0, while slider 0, whose key is
    // untouched, shows 1.0.
    ui.removeProperty ("rndrange5", nullptr);

    RndRangePanel panel;
    h.editor->addAndMakeVisible (panel);
    panel.setBounds (0, 0, 300, 120);

    // The watcher starts before attach, so a write made merely to show the stored values would be
    // caught.
    UiStateWatcher watcher (ui);
    panel.attach (*h.processor->getValueTreeState());
    MessagePump::drain();

    EXPECT_DOUBLE_EQ (panel.rangeSliders[2].getValue(), 0.25);
    EXPECT_DOUBLE_EQ (panel.rangeSliders[4].getValue(), 0.0);   // missing
    EXPECT_DOUBLE_EQ (panel.rangeSliders[0].getValue(), 1.0);
    EXPECT_TRUE (watcher.written.isEmpty()) << watcher.written.joinIntoString (",");

    // Drag the shift range down and release it.
    auto& s = panel.rangeSliders[5];
    // The drag starts at the slider's centre and moves straight down in steps of 10 pixels up to
    // 60, 10 ms apart, which must lower the value below 1.0.
    const juce::Point<float> down (s.getWidth() / 2.0f, s.getHeight() / 2.0f);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    auto t0 = juce::Time::getCurrentTime();
    s.mouseDown (mouseEvent (s, down, left, t0, down));
    for (int dy = 10; dy <= 60; dy += 10)
        s.mouseDrag (mouseEvent (s, down.translated (0, (float) dy), left, t0 + juce::RelativeTime::milliseconds (dy), down));

    EXPECT_LT (s.getValue(), 1.0);
    // The value has already moved during the drag, yet nothing may be stored until the mouse comes
    // up.
    EXPECT_TRUE (watcher.written.isEmpty()) << "stored before the release";

    s.mouseUp (mouseEvent (s, down.translated (0, 60.0f), left, t0 + juce::RelativeTime::milliseconds (100), down));
    // Release makes exactly one write, to rndrange6 for slider 5, and the stored value matches the
    // slider to float precision.
    EXPECT_EQ (watcher.written, juce::StringArray ("rndrange6"));
    EXPECT_NEAR ((double) ui["rndrange6"], s.getValue(), 1.0e-6);
}

TEST (SettingsRndRangePanel, RangesFollowAPasteWithoutWritingBack)
{
    PanelInEditor t;
    auto& p = *t.h.processor;
    // The starting state as XML; reloading it further down first makes every range show 1.0.
    auto xml = p.getStateAsXmlText();

    // Another state: other ranges.
    auto ui = p.getUiState();
    // Keys rndrange1 to rndrange6 get 0.1 to 0.6; this state is captured as 'other' and then
    // replaced by reloading the first one.
    for (int i = 1; i <= 6; ++i)
        ui.setProperty ("rndrange" + juce::String (i), 0.1 * i, nullptr);
    const auto other = p.getStateAsXmlText();
    ASSERT_TRUE (p.loadStateFromXmlText (xml));
    MessagePump::drain();
    for (int i = 0; i < 6; ++i)
        ASSERT_DOUBLE_EQ (t.panel.rangeSliders[i].getValue(), 1.0);

    ASSERT_TRUE (p.loadStateFromXmlText (other));
    // The watcher starts after the load call but before the drain, so it sees any write the panel
    // makes while it follows the load.
    UiStateWatcher watcher (ui);
    MessagePump::drain();

    for (int i = 0; i < 6; ++i)
    {
        // Slider i must show 0.1 × (i + 1), and the stored key must still hold that same value.
        EXPECT_NEAR (t.panel.rangeSliders[i].getValue(), 0.1 * (i + 1), 1.0e-6) << i;
        EXPECT_NEAR ((double) ui["rndrange" + juce::String (i + 1)], 0.1 * (i + 1), 1.0e-6) << i;
    }
    EXPECT_TRUE (watcher.written.isEmpty()) << watcher.written.joinIntoString (",");
}

TEST (SettingsRndRangePanel, EachClearPairClearsItsRowInTheThreeBlocksAsOneUndoStep)
{
    // Column -> the row it clears (index into rowStems).
    const int columnRow[7] = { 0, 1, 2, 3, 4, 5, 6 };

    for (int c = 0; c < 7; ++c)
    {
        // A fresh editor for each column, so every press starts from the same set-up values.
        PanelInEditor t;
        setUpRows (t);
        auto& p = *t.h.processor;
        // Starting a transaction before the snapshot leaves the set-up writes in an earlier undo
        // step, so the single undo below can revert only the press.
        p.beginNewTransaction();
        const auto before = allParameters (p);

        // buttons[1] is the pair's "C" button.
        t.panel.rowButtons[c]->buttons[1].triggerClick();
        MessagePump::drain();

        const int row = columnRow[c];
        for (int b = 1; b <= 3; ++b)
            for (int r = 0; r < 7; ++r)
                for (int s = 1; s <= 8; ++s)
                {
                    const auto id = "blk" + juce::String (b) + "_" + rowStems[r] + "_stp" + juce::String (s);
                    const int i = p.parameterIds.indexOf (id);
                    // Steps 5 to 8 of block 2 and the locked step 2 of block 1 must keep their
                    // values exactly, as must every other row.
                    const bool used = (b == 2 ? s <= 4 : true);
                    const bool locked = (b == 1 && s == 2);
                    if (r == row && used && ! locked)
                        EXPECT_FLOAT_EQ (t.get (id), clearValues[r]) << id;
                    else
                        EXPECT_EQ (t.get (id), before[(size_t) i]) << id;
                }

        p.undo();
        // A single undo must bring back every parameter, which shows the whole press formed one
        // undo step.
        EXPECT_EQ (allParameters (p), before) << "one undo restores the press of column " << c;
    }
}

TEST (SettingsRndRangePanel, AllRowsPairActsOnTwentyOneRowsAsOneUndoStep)
{
    // b = 0 presses "R" (randomize) and b = 1 presses "C" (clear).
    for (int b = 0; b < 2; ++b)
    {
        PanelInEditor t;
        setUpRows (t);
        auto& p = *t.h.processor;
        p.beginNewTransaction();
        const auto before = allParameters (p);

        t.panel.allRowsButton.buttons[b].triggerClick();
        MessagePump::drain();

        int changedRows = 0;
        for (int blk = 1; blk <= 3; ++blk)
            for (int r = 0; r < 7; ++r)
            {
                bool changed = false;
                for (int s = 1; s <= 8; ++s)
                {
                    const auto id = "blk" + juce::String (blk) + "_" + rowStems[r] + "_stp" + juce::String (s);
                    const auto old = before[(size_t) p.parameterIds.indexOf (id)];
                    // Frozen steps are steps 5 to 8 of block 2 and the locked step 2 of block 1;
                    // they must not move under either button.
                    const bool frozen = (blk == 2 && s > 4) || (blk == 1 && s == 2);
                    if (frozen)
                    {
                        EXPECT_EQ (t.get (id), old) << id;
                    }
                    else if (b == 1)
                    {
                        EXPECT_FLOAT_EQ (t.get (id), clearValues[r]) << id;
                    }
                    // A row counts as changed when any of its eight steps differs from the
                    // snapshot.
                    changed = changed || t.get (id) != old;
                }
                changedRows += changed ? 1 : 0;
            }
        // Clear must change all 21 rows (3 blocks × 7 rows), since every set-up value differs from
        // its cleared one; randomize is held only to at least 15.
        if (b == 1)
            EXPECT_EQ (changedRows, 21);
        else
            EXPECT_GE (changedRows, 15) << "randomize moved almost nothing";

        p.undo();
        EXPECT_EQ (allParameters (p), before) << (b == 0 ? "R" : "C");
    }
}

// The processor has no editor and the panel has no parent, and the clicks must then leave every
// parameter as it was.
TEST (SettingsRndRangePanel, PressesWithoutAnEditorDoNothing)
{
    Qoktr2FreeAudioProcessor p;
    RndRangePanel panel;
    panel.attach (*p.getValueTreeState());
    const auto before = allParameters (p);
    panel.allRowsButton.buttons[1].triggerClick();
    panel.rowButtons[0]->buttons[0].triggerClick();
    MessagePump::drain();
    EXPECT_EQ (allParameters (p), before);
}
