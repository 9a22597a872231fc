// The finished sequencer page as the opened editor holds it: the control
// column's split between the settings section and the block chainer, every
// kind of host parameter reaching its own control and no other one anywhere
// on the page, the editor's scale names reaching the pitch rows and the
// scale keyboard, and a picture of the whole editor.
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include "support/EditorHarness.h"
#include "support/MessagePump.h"
#include "support/RenderHarness.h"

namespace
{
    using Rect = juce::Rectangle<int>;

    // Shortcuts into the editor's page. They go through the harness on each call, so they still
    // reach the right controls after the harness closes and reopens the editor.
    QoKTR2_SeqPanelMain& page (EditorHarness& h)                 { return h.editor->mainPanel->seqPanel; }
    QoKTR2_SeqBlockUnitPanel& unit (EditorHarness& h, int b)    { return *page (h).blockView.unitPanels[b]; }
    QoKTR2_SeqCtrlPanel& settings (EditorHarness& h)             { return page (h).controlColumn.settingsSection; }
    QoKTR2_BcMainPanel& chainer (EditorHarness& h)               { return page (h).controlColumn.chainerPanel; }

    // What a control shows, in the units of its parameter.
    double shownBy (juce::Component& c)
    {
        // The radio selector is tried first, before the slider, combo box and button readings.
        if (auto* selector = dynamic_cast<QoRadioSelector*> (&c))
        {
            // The one lit button; -1 when none or more than one is lit.
            int lit = -1;
            for (int i = 0; i < selector->buttons.size(); ++i)
                if (selector->buttons[i]->getToggleState())
                    lit = lit == -1 ? i : -2;
            return lit < 0 ? -1.0 : (double) lit;
        }
        if (auto* slider = dynamic_cast<juce::Slider*> (&c))
            return slider->getValue();
        if (auto* box = dynamic_cast<juce::ComboBox*> (&c))
            return box->getSelectedItemIndex();
        if (auto* button = dynamic_cast<juce::Button*> (&c))
            return button->getToggleState() ? 1.0 : 0.0;
        if (auto* transposer = dynamic_cast<QoTransposer*> (&c))
        {
            // The one lit key of the two octaves, as a transposition.
            int lit = -1;
            // Notes 60 to 84 on channel 1 read as transpositions 0 to 24, so a lit note 79 reads
            // as 19.
            for (int note = 60; note <= 84; ++note)
                if (transposer->keyboardState.isNoteOn (1, note))
                    lit = lit == -1 ? note - 60 : -2;
            return lit < 0 ? -1.0 : (double) lit;
        }
        // Any other kind of control fails the test rather than giving a made-up reading.
        ADD_FAILURE() << "no reading for " << c.getName();
        return -1.0;
    }

    // Every value-holding control below the page (sliders, buttons, menus).
    std::map<juce::Component*, double> valuesBelow (juce::Component& root)
    {
        std::map<juce::Component*, double> values;
        // A std::function, so the lambda can call itself for each level of children.
        std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
        {
            for (auto* child : c.getChildren())
            {
                // Only sliders, buttons and combo boxes get an entry; other components are walked
                // through without one.
                if (dynamic_cast<juce::Slider*> (child) != nullptr || dynamic_cast<juce::Button*> (child) != nullptr
                    || dynamic_cast<juce::ComboBox*> (child) != nullptr)
                    values[child] = shownBy (*child);
                // Recorded controls are still walked into, so buttons inside them get entries of
                // their own.
                walk (*child);
            }
        };
        walk (root);
        return values;
    }

    juce::String pathOf (juce::Component* c, juce::Component& root)
    {
        juce::String path;
        // Climbs from the component up to, but not including, root, putting each ancestor's part
        // in front. typeid names are whatever the compiler produces, with the component name in
        // brackets when it is set.
        for (; c != nullptr && c != &root; c = c->getParentComponent())
            path = juce::String (typeid (*c).name()) + (c->getName().isEmpty() ? "" : "(" + c->getName() + ")")
                   + (path.isEmpty() ? "" : " / " + path);
        return path;
    }

    // A parameter ID, a value in the parameter's own units that must differ from its default, and
    // how to reach the one control that should show it.
    struct ParameterCase
    {
        const char* id;
        float value;
        std::function<juce::Component& (EditorHarness&)> control;
    };

    // Each row kind of a block step, block controls, chainer and settings.
    const ParameterCase parameterCases[] = {
        { "blk1_pitch_stp1", 7.0f,   [] (EditorHarness& h) -> juce::Component& { return *unit (h, 0).sliderRows[0]->sliders[0]; } },
        { "blk3_oct_stp8",   4.0f,   [] (EditorHarness& h) -> juce::Component& { return *unit (h, 2).sliderRows[1]->sliders[7]; } },
        { "blk1_vel_stp2",   0.25f,  [] (EditorHarness& h) -> juce::Component& { return *unit (h, 0).sliderRows[2]->sliders[1]; } },
        { "blk3_gate_stp7",  0.75f,  [] (EditorHarness& h) -> juce::Component& { return *unit (h, 2).sliderRows[3]->sliders[6]; } },
        { "blk1_prob_stp8",  0.5f,   [] (EditorHarness& h) -> juce::Component& { return *unit (h, 0).sliderRows[4]->sliders[7]; } },
        { "blk3_shift_stp1", 0.1f,   [] (EditorHarness& h) -> juce::Component& { return *unit (h, 2).sliderRows[5]->sliders[0]; } },
        { "blk1_onoff_stp5", 0.0f,   [] (EditorHarness& h) -> juce::Component& { return *unit (h, 0).toggleHolder.onOffRow.buttons[4]; } },
        { "blk3_tie_stp2",   1.0f,   [] (EditorHarness& h) -> juce::Component& { return *unit (h, 2).toggleHolder.tieRow.buttons[1]; } },
        { "blk1_lock_stp6",  1.0f,   [] (EditorHarness& h) -> juce::Component& { return *unit (h, 0).lockRow.buttons[5]; } },
        { "blk1_seqdir",     3.0f,   [] (EditorHarness& h) -> juce::Component& { return unit (h, 0).controlStrip.directionSelector; } },
        { "blk2_seqdiv",     2.0f,   [] (EditorHarness& h) -> juce::Component& { return unit (h, 1).controlStrip.clockMenu; } },
        { "blk3_seqsize",    6.0f,   [] (EditorHarness& h) -> juce::Component& { return unit (h, 2).controlStrip.sizeMenu; } },
        { "blk2_snap",       5.0f,   [] (EditorHarness& h) -> juce::Component& { return unit (h, 1).controlStrip.snapshotSelector; } },
        { "bc_onoff",        0.0f,   [] (EditorHarness& h) -> juce::Component& { return chainer (h).powerButton; } },
        { "bc_stpblk1",      7.0f,   [] (EditorHarness& h) -> juce::Component& { return chainer (h).gridPage->grid.sliders[0]; } },
        { "bc_stpblk64",     9.0f,   [] (EditorHarness& h) -> juce::Component& { return chainer (h).gridPage->grid.sliders[63]; } },
        { "bc_seqdir",       4.0f,   [] (EditorHarness& h) -> juce::Component& { return chainer (h).ctrlPanel.dirSelector; } },
        { "bc_seqsize",      40.0f,  [] (EditorHarness& h) -> juce::Component& { return chainer (h).ctrlPanel.sizeBox; } },
        { "bc_seqspd",       2.0f,   [] (EditorHarness& h) -> juce::Component& { return chainer (h).ctrlPanel.speedBox; } },
        { "bc_seqsnap",      6.0f,   [] (EditorHarness& h) -> juce::Component& { return chainer (h).snapSelector; } },
        { "scaler_mode",     1.0f,   [] (EditorHarness& h) -> juce::Component& { return settings (h).scalePanel.modeSelector; } },
        { "scaler_n_root",   2.0f,   [] (EditorHarness& h) -> juce::Component& { return settings (h).scalePanel.normalPage->rootMenu; } },
        { "scaler_n_shift",  1.0f,   [] (EditorHarness& h) -> juce::Component& { return settings (h).scalePanel.normalPage->shiftButton; } },
        { "scaler_n_scale",  4.0f,   [] (EditorHarness& h) -> juce::Component& { return settings (h).scalePanel.normalPage->scaleMenu; } },
        { "scaler_c_b2",     0.0f,   [] (EditorHarness& h) -> juce::Component& { return *settings (h).scalePanel.customPage->getButtonForPitchClass (1); } },
        { "scaler_c_b12",    0.0f,   [] (EditorHarness& h) -> juce::Component& { return *settings (h).scalePanel.customPage->getButtonForPitchClass (11); } },
        { "global_oct",      0.0f,   [] (EditorHarness& h) -> juce::Component& { return settings (h).octSwingPanel.octaveSelector; } },
        { "global_swg",      1.5f,   [] (EditorHarness& h) -> juce::Component& { return settings (h).octSwingPanel.swingSlider; } },
        { "transp_tp",       19.0f,  [] (EditorHarness& h) -> juce::Component& { return settings (h).transposer; } },
        { "transp_order",    1.0f,   [] (EditorHarness& h) -> juce::Component& { return settings (h).transposer.orderMenu; } },
        { "transp_miditp",   1.0f,   [] (EditorHarness& h) -> juce::Component& { return settings (h).transposer.midiTpButton; } },
        { "mtrig_onoff",     1.0f,   [] (EditorHarness& h) -> juce::Component& { return settings (h).midiTrigPanel.powerButton; } },
        { "mtrig_mode",      1.0f,   [] (EditorHarness& h) -> juce::Component& { return settings (h).midiTrigPanel.modeSelector; } },
    };

    // Counts value-change callbacks on one parameter while it lives; it registers as a listener in
    // its constructor and unregisters in its destructor.
    struct ChangeCounter : juce::AudioProcessorParameter::Listener
    {
        explicit ChangeCounter (juce::AudioProcessorParameter& p) : parameter (p)   { parameter.addListener (this); }
        ~ChangeCounter() override                                                  { parameter.removeListener (this); }
        // The count is atomic because the callback can arrive on the thread that sets the value.
        void parameterValueChanged (int, float) override                          { ++changes; }
        void parameterGestureChanged (int, bool) override                         {}
        juce::AudioProcessorParameter& parameter;
        std::atomic<int> changes { 0 };
    };
}

//==============================================================================
TEST (SeqPage, ControlColumnPartsTheSettingsSectionAndTheChainerInTheEditor)
{
    // Column height H: chainer area the bottom d = min(H, (int)(H * 0.43)),
    // less 1 pixel at its top; settings section the rest less 1 %.
    struct Case { float scale; Rect column, settings, chainer; };
    // At scale 1, H = 679 gives d = (int)(679 * 0.43) = 291, so the chainer area starts at 388 and
    // the panel at 389 with 290 rows; the settings section keeps 388 - (int)3.88 = 385. At 1.5, H
    // = 1018 gives d = 437, the area at 581, the chainer at 582 with 436 rows, and settings of 581
    // - 5 = 576.
    const Case cases[] = {
        { 1.0f, { 0, 0, 269, 679 },  { 0, 0, 269, 385 }, { 0, 389, 269, 290 } },
        { 1.5f, { 0, 0, 403, 1018 }, { 0, 0, 403, 576 }, { 0, 582, 403, 436 } },
        { 2.0f, { 0, 0, 538, 1357 }, { 0, 0, 538, 767 }, { 0, 775, 538, 582 } },
    };

    EditorHarness h;
    for (const auto& c : cases)
    {
        // The scale is set between closing and reopening, so each case lays out a freshly opened
        // editor at that scale.
        h.close();
        h.processor->windowScale = c.scale;
        h.open();
        SCOPED_TRACE (c.scale);

        auto& column = page (h).controlColumn;
        EXPECT_EQ (column.getBounds(), c.column);
        EXPECT_EQ (column.settingsSection.getBounds(), c.settings);
        EXPECT_EQ (column.chainerPanel.getBounds(), c.chainer);
        // Both panels are direct children of the column, so the bounds checked above are in the
        // column's coordinates.
        EXPECT_EQ (column.settingsSection.getParentComponent(), &column);
        EXPECT_EQ (column.chainerPanel.getParentComponent(), &column);

        // The dashed line's row belongs to neither panel.
        EXPECT_LT (column.settingsSection.getBottom(), column.chainerArea.getY() + 1);
        EXPECT_FALSE (column.chainerPanel.getBounds().contains (0, column.chainerArea.getY()));

        // Nothing that shows in one section reaches into the other or out of the column.
        const auto visibleInColumn = [&] (juce::Component& root)
        {
            juce::RectangleList<int> shown;
            std::function<void (juce::Component&, Rect)> walk = [&] (juce::Component& c, Rect clip)
            {
                for (auto* child : c.getChildren())
                {
                    if (! child->isVisible())
                        continue;
                    const auto area = column.getLocalArea (child, child->getLocalBounds()).getIntersection (clip);
                    shown.add (area);
                    walk (*child, area);
                }
            };
            walk (root, column.getLocalArea (&root, root.getLocalBounds()));
            return shown;
        };
        const auto settingsShown = visibleInColumn (column.settingsSection);
        const auto chainerShown = visibleInColumn (column.chainerPanel);
        // Neither section's shown area may overlap the other panel's bounds, and both must lie
        // inside the column.
        EXPECT_FALSE (settingsShown.intersects (column.chainerPanel.getBounds()));
        EXPECT_FALSE (chainerShown.intersects (column.settingsSection.getBounds()));
        EXPECT_TRUE (column.getLocalBounds().contains (settingsShown.getBounds()));
        EXPECT_TRUE (column.getLocalBounds().contains (chainerShown.getBounds()));
    }
}

TEST (SeqPage, EveryKindOfHostChangeLandsOnItsControlAndNoOther)
{
    EditorHarness h;
    auto& p = page (h);
    // Drains the updates queued while the editor opened, so they do not land inside the first
    // case.
    MessagePump::drain();

    // From the message thread, then from another thread as a host's audio
    // or automation thread would send it.
    for (const bool otherThread : { false, true })
    {
        for (const auto& c : parameterCases)
        {
            SCOPED_TRACE (juce::String (c.id) + (otherThread ? " (other thread)" : ""));
            auto* parameter = h.processor->valueTreeState->getParameter (c.id);
            ASSERT_NE (parameter, nullptr);
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            // The current value in the parameter's own units, the units the cases and the controls
            // use.
            const float initial = ranged->convertFrom0to1 (ranged->getValue());
            // A case whose value equalled the default could pass without the control ever moving.
            ASSERT_NE (initial, c.value);

            auto& control = c.control (h);
            // The whole page is read before the change, so any other control that moves can be
            // spotted.
            const auto before = valuesBelow (p);
            const double shownBefore = shownBy (control);
            EXPECT_NEAR (shownBefore, initial, 1.0e-4);

            // Created after the reading and before the set, so it counts only this change and any
            // echo of it.
            ChangeCounter counter (*parameter);
            const auto hostSets = [&] (float v) { parameter->setValueNotifyingHost (ranged->convertTo0to1 (v)); };
            if (otherThread)
                std::thread ([&] { hostSets (c.value); }).join();
            else
                hostSets (c.value);
            MessagePump::drain();

            EXPECT_NEAR (shownBy (control), c.value, 1.0e-4);
            // Exactly one notification, the host's own set; a control writing its new value back
            // would add another.
            EXPECT_EQ (counter.changes.load(), 1) << "a control wrote the host's change back";

            // Every control that moved belongs to the matching one.
            for (const auto& [component, value] : valuesBelow (p))
            {
                // Only controls present in both readings are compared; the target itself and
                // anything inside it may move.
                if (before.count (component) != 0 && before.at (component) != value)
                {
                    EXPECT_TRUE (component == &control || control.isParentOf (component))
                        << "also moved: " << pathOf (component, p) << " " << before.at (component) << " -> " << value;
                }
            }

            // Restored so that later cases, and the second pass, start from the defaults.
            hostSets (initial);
            MessagePump::drain();
            EXPECT_NEAR (shownBy (control), initial, 1.0e-4);
        }
    }
}

TEST (SeqPage, EveryParameterOfThePlugInIsShownOnThePage)
{
    EditorHarness h;
    auto& p = page (h);
    auto& transposer = settings (h).transposer;
    MessagePump::drain();

    // The page's controls, and the transposer's lit key (its slider is bound
    // but never shown).
    const auto shown = [&]
    {
        // The valuesBelow readings, plus the transposer read through its lit key.
        auto values = valuesBelow (p);
        values[&transposer] = shownBy (transposer);
        return values;
    };

    juce::StringArray unshown;
    for (auto* parameter : h.processor->getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const auto before = shown();
        // The normalised value, 0 to 1.
        const float initial = ranged->getValue();
        // Moves each parameter to the far end of its range from where it sits, so even a coarse
        // control has to change what it shows.
        ranged->setValueNotifyingHost (initial > 0.5f ? 0.0f : 1.0f);
        MessagePump::drain();

        // If no reading on the page changes, no control follows this parameter.
        if (shown() == before)
            unshown.add (ranged->getParameterID());

        ranged->setValueNotifyingHost (initial);
        MessagePump::drain();
    }
    // The loop above walked all 320 of the processor's parameters.
    EXPECT_EQ (h.processor->getParameters().size(), 320);
    EXPECT_TRUE (unshown.isEmpty()) << "no control follows " << unshown.joinIntoString (", ");
}

TEST (SeqPage, ScaleNamesFromTheEditorReachThePitchRowsAndTheScaleKeyboard)
{
    EditorHarness h;
    const auto pushNames = [&]
    {
        // Calls the editor's timer callback with the scale-names timer's ID directly, instead of
        // waiting for that timer to fire.
        h.editor->timerCallback (Qoktr2FreeAudioProcessorEditor::scaleNamesTimer);
        MessagePump::drain();
    };
    const auto set = [&] (const juce::String& id, float v)
    {
        // The parameter is picked by the ID's index in parameterIds.
        h.processor->setParameterByIndex (h.processor->parameterIds.indexOf (id), v);
        MessagePump::drain();
    };
    auto& keyboard = *settings (h).scalePanel.normalPage;
    const auto litKeys = [&]
    {
        std::set<int> keys;
        // Pitch classes 0 to 11 on channel 1 of the normal page's keyboard state.
        for (int n = 0; n < 12; ++n)
            if (keyboard.keyboardState.isNoteOn (1, n))
                keys.insert (n);
        return keys;
    };
    // Each block's pitch row: steps 1..4 at pitches C#, D, F#, B.
    const float pitches[] = { 1.0f, 2.0f, 6.0f, 11.0f };
    // Steps 1 to 4 of all three blocks' pitch rows get the same four pitches.
    for (int b = 1; b <= 3; ++b)
        for (int s = 0; s < 4; ++s)
            set ("blk" + juce::String (b) + "_pitch_stp" + juce::String (s + 1), pitches[s]);
    const auto rowTexts = [&] (int b)
    {
        juce::StringArray texts;
        for (int s = 0; s < 4; ++s)
            texts.add (unit (h, b).sliderRows[0]->valueLabels[s]->getText());
        return texts.joinIntoString (" ");
    };

    // D major: C# and D and F# and B are its own notes.
    set ("scaler_n_root", 2.0f);
    set ("scaler_n_scale", 1.0f);
    // After the push, the keyboard lights pitch classes 1, 2, 4, 6, 7, 9 and 11, and every block's
    // pitch row holds the processor's current name list.
    pushNames();
    EXPECT_EQ (litKeys(), (std::set<int> { 1, 2, 4, 6, 7, 9, 11 }));
    const auto dMajor = h.processor->rootScaleHandler.getScaleNoteNames();
    for (int b = 0; b < 3; ++b)
    {
        EXPECT_EQ (rowTexts (b), "C# D F# B") << b;
        EXPECT_EQ (unit (h, b).sliderRows[0]->noteNames, dMajor) << b;
    }

    // A custom scale of C, E and G only: the rows follow, the keyboard of the
    // hidden normal page keeps the last normal scale.
    set ("scaler_mode", 1.0f);
    // Custom buttons are numbered from 1, so b1, b5 and b8 are pitch classes 0, 4 and 7; every
    // other button is switched off.
    for (int n = 1; n <= 12; ++n)
        set ("scaler_c_b" + juce::String (n), (n == 1 || n == 5 || n == 8) ? 1.0f : 0.0f);
    pushNames();
    const auto custom = h.processor->rootScaleHandler.getScaleNoteNames();
    for (const auto& name : custom)
        EXPECT_TRUE (name == "C" || name == "E" || name == "G") << name;
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ (unit (h, b).sliderRows[0]->noteNames, custom) << b;
    // The hidden normal page's keyboard still shows the D major keys from before.
    EXPECT_EQ (litKeys(), (std::set<int> { 1, 2, 4, 6, 7, 9, 11 }));

    // Back on "Normal", a fresh push lights the normal scale's notes again
    // after a root change made meanwhile.
    set ("scaler_n_root", 7.0f);   // G major
    set ("scaler_mode", 0.0f);
    // Past the scale panel's next timer tick, however late it comes.
    ASSERT_TRUE (MessagePump::runTimersStartedWithin (QoScalePanelMain::timerIntervalMs));
    MessagePump::drain();
    pushNames();
    EXPECT_EQ (litKeys(), (std::set<int> { 0, 2, 4, 6, 7, 9, 11 }));
    const auto gMajor = h.processor->rootScaleHandler.getScaleNoteNames();
    // Step 1 holds pitch 1, so its label takes entry 1 of the G major name list; the other steps
    // keep D, F# and B.
    const auto expected = gMajor[1] + " D F# B";   // C# is no note of G major
    EXPECT_NE (gMajor[1], "C#");
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ (rowTexts (b), expected) << b;
}

TEST (SeqPage, PictureOfTheWholeEditor)
{
    EditorHarness h;
    // The base look stays in force for the rest of the test, so the render uses it.
    RenderHarness::ScopedBaseLook look;
    const auto set = [&] (const juce::String& id, float v)
    {
        h.processor->setParameterByIndex (h.processor->parameterIds.indexOf (id), v);
        MessagePump::drain();
    };
    set ("scaler_n_scale", 1.0f);   // C major
    set ("blk1_pitch_stp2", 4.0f);
    set ("blk1_pitch_stp4", 7.0f);
    set ("blk2_seqsize", 7.0f);
    set ("blk2_vel_stp3", 0.4f);
    set ("blk3_seqsize", 5.0f);
    set ("blk3_onoff_stp5", 0.0f);
    set ("bc_seqsize", 11.0f);
    // Pushes the scale names so the pitch labels in the picture use the C major list.
    h.editor->timerCallback (Qoktr2FreeAudioProcessorEditor::scaleNamesTimer);
    // The lights follow the playing steps once bound, from their next change.
    ASSERT_TRUE (MessagePump::runTimersStartedWithin (SeqBlockViewPanel::bindDelayMs));
    h.processor->blockStepValue = 12;
    h.processor->chainerStepValue = 2;
    MessagePump::drain();   // the values' listeners and the updates they trigger
    // Ends the light animations started by the new step values, so the picture shows where they
    // finish and not some frame along the way.
    unit (h, 0).stepPositions.animator.cancelAllAnimations (true);
    chainer (h).gridPage->ledAnimator.cancelAllAnimations (true);

    const auto image = RenderHarness::render (*h.editor);
    // Written out for inspection; only the file's existence is checked.
    EXPECT_TRUE (RenderHarness::writePng (image, "editor-page-100").existsAsFile());
    // At scale 1 the editor is 969 x 738.
    ASSERT_EQ (image.getWidth(), 969);
    ASSERT_EQ (image.getHeight(), 738);

    // The scale keyboard shows the notes of C major lit, the others not.
    auto& keyboard = settings (h).scalePanel.normalPage->keyboard;
    const juce::Colour lit (0xffe4dd43);
    for (int note = 0; note < 12; ++note)
    {
        const auto key = h.editor->getLocalArea (&keyboard, keyboard.getRectangleForKey (note).toNearestInt());
        // The bottom quarter of each key, inset by 2 pixels at the sides and 1 at top and bottom,
        // in editor coordinates.
        const auto bottom = key.withTrimmedTop (key.getHeight() * 3 / 4).reduced (2, 1);
        // One character per pitch class starting from C; '1' marks a note of C major.
        const bool inScale = juce::String ("101011010101")[note] == '1';
        // A key counts as lit when more than half of that area lies within 40 of the lit colour.
        EXPECT_EQ (RenderHarness::countNear (image, bottom, lit, 40) > bottom.getWidth() * bottom.getHeight() / 2, inScale) << note;
    }
}
