// The seven radio selectors: their buttons, binding both ways, one undo step
// and one host gesture per click, and the snapshot buttons' right press.
#include <gtest/gtest.h>
#include "core/Qoktr2FreeAudioProcessor.h"
#include "panels/selectors/SeqDirButton.h"
#include "panels/selectors/SnapButton.h"
#include "panels/selectors/BcSnapButton.h"
#include "panels/selectors/BcSeqDirButton.h"
#include "panels/selectors/TrigModeButton.h"
#include "panels/selectors/QoGOctButton.h"
#include "panels/selectors/ScaleModeButton.h"
#include "support/EditorHarness.h"
#include "support/MessagePump.h"

namespace
{
    using B = juce::Button;
    // Edge flags for a button joined to neighbours on both sides. End buttons of a row carry only
    // the inner side.
    constexpr int both = B::ConnectedOnLeft | B::ConnectedOnRight;

    // One row per selector kind: its factory, the parameter it binds to, the expected button
    // texts, a shared tooltip, per-button edge flags, the name of its value slider, and whether
    // each button takes the parameter ID as its component ID.
    struct Family
    {
        const char* name;
        // A factory rather than an instance, so every test and loop pass gets a fresh, unattached
        // selector.
        std::function<std::unique_ptr<QoRadioSelector>()> make;
        const char* parameterId;
        juce::StringArray texts;
        juce::String tooltip;
        // One entry per button, parallel to texts.
        juce::Array<int> edges;
        juce::String sliderName;
        bool buttonsTakeId;
    };

    // Builds the whole table on every call, so loops over it share no selector between tests.
    std::vector<Family> families()
    {
        // Both snapshot kinds show eight buttons labelled 1 to 8. All of them, the end ones
        // included, are expected to be joined on both sides.
        juce::StringArray eight;
        juce::Array<int> eightEdges;
        for (int i = 1; i <= 8; ++i)
        {
            eight.add (juce::String (i));
            eightEdges.add (both);
        }

        // SnapButton (1) binds blk2_snap because the constructor argument is the zero-based block:
        // SnapButton (2) later reports blockIndex 2 for blk3_snap. ScaleModeButton is the only
        // stacked kind, using top and bottom edges and an empty slider name.
        return {
            { "SeqDirButton", [] { return std::make_unique<SeqDirButton>(); }, "blk2_seqdir",
              { ">", "<", "R1", "R2" },
              "Running Direction  :  sets the running direction of this sequencer block",
              { B::ConnectedOnRight, both, both, B::ConnectedOnLeft }, "Seq Dir", false },
            { "SnapButton", [] { return std::make_unique<SnapButton> (1); }, "blk2_snap", eight,
              "Snapshot  :  you can make 8 snapshots of this sequencer block state", eightEdges, "Snap Index", false },
            { "BcSnapButton", [] { return std::make_unique<BcSnapButton>(); }, "bc_seqsnap", eight,
              "BC Snapshot  :  you can make 8 snapshots of block chainer state", eightEdges, "Snap Index", false },
            { "BcSeqDirButton", [] { return std::make_unique<BcSeqDirButton>(); }, "bc_seqdir",
              { ">", "<", "><1", "><2", "R1", "R2" },
              "Running Directions  :  sets the step seq running direction of the block chainer",
              { B::ConnectedOnRight, both, both, both, both, B::ConnectedOnLeft }, "Dir", false },
            { "TrigModeButton", [] { return std::make_unique<TrigModeButton>(); }, "mtrig_mode", { "1", "2" },
              "Midi Trig Mode  :  sets the midi trigger mode,  '1' = trig note will trig block chainer start/stop,  "
              "'2' = while trig note is pressed, block chainer will continue to run",
              { B::ConnectedOnRight, B::ConnectedOnLeft }, "Midi Trig Mode", true },
            { "QoGOctButton", [] { return std::make_unique<QoGOctButton>(); }, "global_oct",
              { "-2", "-1", "0", "+1", "+2" }, "Global Octave  :  sets the global octave value (-2 ~ +2)",
              { B::ConnectedOnRight, both, both, both, B::ConnectedOnLeft }, "GOct", true },
            { "ScaleModeButton", [] { return std::make_unique<ScaleModeButton>(); }, "scaler_mode",
              { "Normal", "Custom" }, "Scale Mode  :  changes the scale mode",
              { B::ConnectedOnBottom, B::ConnectedOnTop }, "", true },
        };
    }

    // BcSnapButton attaches with the state alone, so it is picked out by dynamic_cast and the id
    // is not passed to it; every other selector attaches by parameter ID.
    void attach (QoRadioSelector& s, juce::AudioProcessorValueTreeState& state, const char* id)
    {
        if (auto* bc = dynamic_cast<BcSnapButton*> (&s))
            bc->attach (state);
        else
            s.attach (state, id);
    }

    // Counts value changes and gesture edges of one parameter.
    struct ParameterWatch : juce::AudioProcessorParameter::Listener
    {
        // Adds itself as a listener in the constructor and removes itself in the destructor. A
        // watch declared inside a loop body therefore counts only that pass, and the parameter
        // must outlive it.
        explicit ParameterWatch (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
        ~ParameterWatch() override { parameter.removeListener (this); }
        void parameterValueChanged (int, float) override { ++changes; }
        // Gesture starts and ends are counted apart, so a begin without a matching end would show.
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
        juce::AudioProcessorParameter& parameter;
        int changes = 0, begins = 0, ends = 0;
    };

    // Returns the index of the single toggled-on button, or -1 when none is on. It returns -2 as
    // soon as a second lit button appears, so any test expecting an index fails on a broken radio
    // group.
    int litButton (const QoRadioSelector& s)
    {
        int lit = -1;
        for (int i = 0; i < s.buttons.size(); ++i)
            if (s.buttons[i]->getToggleState())
            {
                if (lit >= 0)
                    return -2; // more than one
                lit = i;
            }
        return lit;
    }

    // Every click is followed by MessagePump::drain, as every parameter write in these tests is.
    // Checks after click therefore see the state after that pumping.
    void click (juce::Button& b)
    {
        b.triggerClick();
        MessagePump::drain();
    }
}

// Checks every family's buttons before and after attach, against one shared processor because each
// family binds a different parameter.
TEST (Selector, ButtonsOfEachFamily)
{
    Qoktr2FreeAudioProcessor processor;
    auto& state = *processor.valueTreeState;

    for (const auto& f : families())
    {
        auto s = f.make();
        ASSERT_EQ (s->buttons.size(), f.texts.size()) << f.name;
        EXPECT_EQ (s->valueSlider.getName(), f.sliderName) << f.name;
        // Without a parent, the value slider is never shown.
        EXPECT_EQ (s->valueSlider.getParentComponent(), nullptr) << f.name;
        EXPECT_EQ (s->selectedIndex, 0) << f.name;
        // -1 although selectedIndex is already 0: before attach no button is lit.
        EXPECT_EQ (litButton (*s), -1) << f.name;

        attach (*s, state, f.parameterId);
        for (int i = 0; i < s->buttons.size(); ++i)
        {
            auto& b = *s->buttons[i];
            EXPECT_EQ (b.getButtonText(), f.texts[i]) << f.name << " " << i;
            EXPECT_EQ (b.getTooltip(), f.tooltip) << f.name << " " << i;
            EXPECT_EQ (b.getConnectedEdgeFlags(), f.edges[i]) << f.name << " " << i;
            // All families share radio group 1000 and toggle on click.
            EXPECT_EQ (b.getRadioGroupId(), 1000) << f.name;
            EXPECT_TRUE (b.getClickingTogglesState()) << f.name;
            EXPECT_EQ (b.getComponentID(), f.buttonsTakeId ? juce::String (f.parameterId) : juce::String())
                << f.name;
        }
    }
}

// For each family, the buttons are clicked from last to first. A click that moves the selection
// must give exactly one value change wrapped in one begin/end gesture pair. Clicking the lit
// button again must write nothing.
TEST (Selector, ClickWritesTheParameterAsOneGestureAndOneUndoStep)
{
    for (const auto& f : families())
    {
        // A new processor per family, so each family's undo history starts empty.
        Qoktr2FreeAudioProcessor processor;
        auto& state = *processor.valueTreeState;
        auto* parameter = state.getParameter (f.parameterId);
        ASSERT_NE (parameter, nullptr) << f.parameterId;

        auto s = f.make();
        attach (*s, state, f.parameterId);
        // The start comes from the stored default, so it need not be 0; the octave selector starts
        // at 2.
        const auto start = s->selectedIndex;
        EXPECT_EQ (litButton (*s), start) << f.name;

        const int index = processor.parameterIds.indexOf (f.parameterId);
        int current = start;
        for (int i = s->buttons.size() - 1; i >= 0; --i)
        {
            ParameterWatch watch (*parameter);
            click (*s->buttons[i]);
            // moved is 0 only when button i was already selected; then no value change and no
            // gesture are expected either.
            const int moved = i != current ? 1 : 0;
            current = i;
            EXPECT_EQ ((int) processor.getParameterValue (index), i) << f.name << " " << i;
            EXPECT_EQ (litButton (*s), i) << f.name << " " << i;
            EXPECT_EQ (s->selectedIndex, i) << f.name << " " << i;
            EXPECT_EQ (watch.changes, moved) << f.name << " " << i;
            EXPECT_EQ (watch.begins, moved) << f.name << " " << i;
            EXPECT_EQ (watch.ends, moved) << f.name << " " << i;

            // Clicking the lit button again writes nothing.
            ParameterWatch again (*parameter);
            click (*s->buttons[i]);
            EXPECT_EQ (again.changes + again.begins, 0) << f.name << " " << i;
            EXPECT_EQ (litButton (*s), i) << f.name;
        }

        // Each click was its own undo step: one undo goes back to button 1.
        processor.undo();
        MessagePump::drain();
        EXPECT_EQ ((int) processor.getParameterValue (index), 1) << f.name;
        EXPECT_EQ (litButton (*s), 1) << f.name;
    }
}

// Writes each value from the highest down through setParameterByIndex. After draining, exactly the
// button with that index must be lit and selectedIndex must follow.
TEST (Selector, ParameterChangesLightTheMatchingButtonAfterTheUpdate)
{
    Qoktr2FreeAudioProcessor processor;
    auto& state = *processor.valueTreeState;

    for (const auto& f : families())
    {
        auto s = f.make();
        attach (*s, state, f.parameterId);
        const int index = processor.parameterIds.indexOf (f.parameterId);

        for (int v = s->buttons.size() - 1; v >= 0; --v)
        {
            processor.setParameterByIndex (index, (float) v);
            MessagePump::drain();
            EXPECT_EQ (litButton (*s), v) << f.name << " " << v;
            EXPECT_EQ (s->selectedIndex, v) << f.name << " " << v;
        }
    }

    // The block snapshot from the host: "blk2_snap" 5 lights button "6" of
    // block 2's selector only.
    SnapButton block1 (0), block2 (1);
    block1.attach (state, "blk1_snap");
    block2.attach (state, "blk2_snap");
    auto* snap = state.getParameter ("blk2_snap");
    // convertTo0to1 turns the plain value 5 into the normalised value that setValueNotifyingHost
    // takes.
    snap->setValueNotifyingHost (snap->convertTo0to1 (5.0f));
    MessagePump::drain();
    EXPECT_EQ (litButton (block2), 5);
    EXPECT_EQ (block2.buttons[5]->getButtonText(), "6");
    EXPECT_EQ (litButton (block1), 0);
}

// Attach must light the stored value immediately; no drain runs between attach and the checks.
TEST (Selector, AttachLightsTheStoredValue)
{
    Qoktr2FreeAudioProcessor processor;
    auto& state = *processor.valueTreeState;

    QoGOctButton octave; // default 2 means octave 0
    octave.attach (state, "global_oct");
    EXPECT_EQ (octave.selectedIndex, 2);
    EXPECT_EQ (litButton (octave), 2);

    // Written before the selector exists, so only attach can pick the value up.
    processor.setParameterByIndex (processor.parameterIds.indexOf ("blk3_seqdir"), 3.0f);
    SeqDirButton direction;
    direction.attach (state, "blk3_seqdir");
    EXPECT_EQ (litButton (direction), 3);

    // A parameter whose range is wider than the buttons: the value is clamped.
    struct Wide : juce::AudioProcessor
    {
        // nullptr gives this state no undo manager.
        Wide() : state (*this, nullptr, "W", { std::make_unique<juce::AudioParameterFloat> (
                                                   juce::ParameterID { "w", 1 }, "w",
                                                   juce::NormalisableRange<float> (-3.0f, 12.0f, 1.0f), 9.0f) }) {}
        const juce::String getName() const override { return "W"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
        juce::AudioProcessorValueTreeState state;
    };

    // 9 and -3 fall outside 0..3 and clamp to buttons 3 and 0. 2 lies inside the range and selects
    // button 2, so the index follows the plain value and not the normalised one (2 in -3..12 is
    // 5/15).
    for (const auto& c : { std::pair<float, int> { 9.0f, 3 }, { -3.0f, 0 }, { 2.0f, 2 } })
    {
        // A fresh Wide per case, so every case starts from the default 9 before its write.
        Wide wide;
        wide.state.getParameter ("w")->setValueNotifyingHost (wide.state.getParameter ("w")->convertTo0to1 (c.first));
        SeqDirButton s;
        s.attach (wide.state, "w");
        EXPECT_EQ (s.selectedIndex, c.second) << c.first;
        EXPECT_EQ (litButton (s), c.second) << c.first;
    }
}

// Resizing a selector must lay its buttons out in a row centred across the width and filling the
// height. ScaleModeButton instead stacks its two buttons inside a one-pixel inset. The last two
// cases show sizes clamp at 0 while x may go negative.
TEST (Selector, LayoutCentresTheRow)
{
    struct Case { std::function<std::unique_ptr<QoRadioSelector>()> make; int w, h; std::vector<juce::Rectangle<int>> expected; };
    const Case cases[] = {
        // 4 buttons of (int)(100 * 0.25) = 25, no gap.
        { [] { return std::make_unique<SeqDirButton>(); }, 100, 20, { { 0, 0, 25, 20 }, { 25, 0, 25, 20 }, { 50, 0, 25, 20 }, { 75, 0, 25, 20 } } },
        // 8 buttons of (int)(200 * 0.11) = 22 with gap max(1, (int)(22 * 0.15)) = 3: x0 = (200 - 176 - 21) / 2 = 1.
        { [] { return std::make_unique<SnapButton> (0); }, 200, 18,
          { { 1, 0, 22, 18 }, { 26, 0, 22, 18 }, { 51, 0, 22, 18 }, { 76, 0, 22, 18 },
            { 101, 0, 22, 18 }, { 126, 0, 22, 18 }, { 151, 0, 22, 18 }, { 176, 0, 22, 18 } } },
        // 8 buttons of (int)(50 * 0.11) = 5, gap 1: x0 = (50 - 40 - 7) / 2 = 1.
        { [] { return std::make_unique<BcSnapButton>(); }, 50, 10,
          { { 1, 0, 5, 10 }, { 7, 0, 5, 10 }, { 13, 0, 5, 10 }, { 19, 0, 5, 10 },
            { 25, 0, 5, 10 }, { 31, 0, 5, 10 }, { 37, 0, 5, 10 }, { 43, 0, 5, 10 } } },
        // 6 buttons of (int)(300 * 0.163) = 48: x0 = (300 - 288) / 2 = 6.
        { [] { return std::make_unique<BcSeqDirButton>(); }, 300, 20,
          { { 6, 0, 48, 20 }, { 54, 0, 48, 20 }, { 102, 0, 48, 20 }, { 150, 0, 48, 20 }, { 198, 0, 48, 20 }, { 246, 0, 48, 20 } } },
        // 2 buttons of (int)(101 * 0.49) = 49: x0 = (101 - 98) / 2 = 1.
        { [] { return std::make_unique<TrigModeButton>(); }, 101, 16, { { 1, 0, 49, 16 }, { 50, 0, 49, 16 } } },
        // 5 buttons of (int)(100 * 0.19) = 19: x0 = (100 - 95) / 2 = 2.
        { [] { return std::make_unique<QoGOctButton>(); }, 100, 16,
          { { 2, 0, 19, 16 }, { 21, 0, 19, 16 }, { 40, 0, 19, 16 }, { 59, 0, 19, 16 }, { 78, 0, 19, 16 } } },
        // Stacked: inner height 39, d = 19: "Normal" (1, 1, 78, 20), "Custom" (1, 21, 78, 19).
        { [] { return std::make_unique<ScaleModeButton>(); }, 80, 41, { { 1, 1, 78, 20 }, { 1, 21, 78, 19 } } },
        // Too small: no negative sizes (gap 1, the row starts left of 0).
        { [] { return std::make_unique<ScaleModeButton>(); }, 1, 1, { { 1, 1, 0, 0 }, { 1, 1, 0, 0 } } },
        { [] { return std::make_unique<SnapButton> (0); }, 3, 2,
          { { -2, 0, 0, 2 }, { -1, 0, 0, 2 }, { 0, 0, 0, 2 }, { 1, 0, 0, 2 }, { 2, 0, 0, 2 }, { 3, 0, 0, 2 }, { 4, 0, 0, 2 }, { 5, 0, 0, 2 } } },
    };

    for (const auto& c : cases)
    {
        auto s = c.make();
        // setSize alone must lay the buttons out; the selector has no parent here.
        s->setSize (c.w, c.h);
        // ASSERT, because the loop below indexes expected by button number.
        ASSERT_EQ (s->buttons.size(), (int) c.expected.size());
        for (int i = 0; i < s->buttons.size(); ++i)
            EXPECT_EQ (s->buttons[i]->getBounds().toString(), c.expected[(size_t) i].toString()) << c.w << "x" << c.h << " button " << i;
    }
}

// Needs the editor harness, whose platform keeps a list of menu requests. Each entry holds its
// options and an onResult callback that the test calls to pick an item.
TEST (Selector, SnapshotButtonsRightPressOpensTheCopyMenu)
{
    EditorHarness h;
    auto& p = *h.processor;
    auto& state = *p.valueTreeState;
    const int snap = p.parameterIds.indexOf ("blk3_snap");
    const int pitch = p.parameterIds.indexOf ("blk3_pitch_stp1");

    // Block 3's snapshot 4 (index 3) holds pitch 7; snapshot 1 is current.
    p.setParameterByIndex (snap, 3.0f);
    p.setParameterByIndex (pitch, 7.0f);
    p.setParameterByIndex (snap, 0.0f);

    // Block argument 2 is the third block, matching blockIndex 2 below.
    SnapButton selector (2);
    h.editor->addAndMakeVisible (selector);
    selector.setBounds (0, 0, 200, 20);
    selector.attach (state, "blk3_snap");

    auto& button = *selector.getSnapButton (3);
    EXPECT_EQ (button.blockIndex, 2);
    EXPECT_EQ (button.snapshotIndex, 3);

    // Synthetic events for one right-button press, drag and release at 1, 2 and 3 ms after now,
    // delivered straight to the button's handlers.
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const auto event = [&] (juce::ModifierKeys mods, juce::Point<float> at, int ms)
    {
        return juce::MouseEvent (source, at, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &button, &button,
                                 now + juce::RelativeTime::milliseconds (ms), at, now, 1, false);
    };
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    button.mouseDown (event (right, { 5.0f, 5.0f }, 1));
    button.mouseDrag (event (right, { 6.0f, 5.0f }, 2));
    button.mouseUp (event (right, { 6.0f, 5.0f }, 3));
    MessagePump::drain();

    // The whole press, drag and release sequence must produce exactly one menu and must neither
    // toggle the button nor touch the parameter.
    ASSERT_EQ (h.platform->menus.size(), 1u);
    EXPECT_EQ (h.platform->menus[0].options.getTargetComponent(), &button);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (selector.selectedIndex, 0);
    EXPECT_FLOAT_EQ (p.getParameterValue (snap), 0.0f);

    // The menu copies block 3's snapshot 4: "Block3" > "Pattern 6".
    h.platform->menus[0].onResult (20 + 6);
    // Selecting snapshot index 5 shows pitch 7, so the chosen item copied into that snapshot.
    // Index 0 is restored afterwards.
    p.setParameterByIndex (snap, 5.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (pitch), 7.0f);
    p.setParameterByIndex (snap, 0.0f);
    MessagePump::drain();

    // A left click selects the snapshot.
    click (button);
    EXPECT_FLOAT_EQ (p.getParameterValue (snap), 3.0f);
    EXPECT_EQ (selector.selectedIndex, 3);

    // The chainer's snapshot buttons open the chainer's menu.
    BcSnapButton chainer;
    h.editor->addAndMakeVisible (chainer);
    chainer.setBounds (0, 30, 200, 20);
    chainer.attach (state);
    auto& bcButton = *chainer.getSnapButton (2);
    bcButton.mouseDown (juce::MouseEvent (source, { 3.0f, 3.0f }, right, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &bcButton, &bcButton,
                                          now, { 3.0f, 3.0f }, now, 1, false));
    ASSERT_EQ (h.platform->menus.size(), 2u);
    EXPECT_EQ (h.platform->menus[1].options.getTargetComponent(), &bcButton);
    EXPECT_EQ (chainer.selectedIndex, 0);

    h.editor->removeChildComponent (&selector);
    h.editor->removeChildComponent (&chainer);

    // Without an editor a right press does nothing.
    SnapButton alone (0);
    alone.getSnapButton (1)->mouseDown (event (right, { 1.0f, 1.0f }, 9));
    EXPECT_EQ (h.platform->menus.size(), 2u);
}
