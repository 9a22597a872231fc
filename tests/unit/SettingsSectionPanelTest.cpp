// The "SEQ  Settings" section: its layout, the MIDI trigger, octave/swing/
// channel and scaler panels, and how the section follows the interface state.
#include <gtest/gtest.h>
#include <functional>
#include <set>
#include "support/EditorHarness.h"
#include "support/EngineRenderer.h"
#include "support/MessagePump.h"
#include "support/RenderHarness.h"
#include "panels/settings/QoKTR2_SeqCtrlPanel.h"

namespace
{
    // The section inside the editor (so handlers find the processor), bound.
    struct SectionInEditor
    {
        // Defaults to 400 x 738; bounds are set before attach and the queue is drained, so each
        // test starts with all queued updates delivered.
        explicit SectionInEditor (int w = 400, int h = 738)
        {
            editor().addAndMakeVisible (section);
            section.setBounds (0, 0, w, h);
            section.attach (*processor().getValueTreeState());
            MessagePump::drain();
        }

        Qoktr2FreeAudioProcessor& processor()       { return *harness.processor; }
        Qoktr2FreeAudioProcessorEditor& editor()    { return *harness.editor; }
        float get (const juce::String& id)          { return processor().getParameterValue (processor().parameterIds.indexOf (id)); }
        void set (const juce::String& id, float v)  { processor().setParameterByIndex (processor().parameterIds.indexOf (id), v); }

        EditorHarness harness;
        QoKTR2_SeqCtrlPanel section;
    };

    struct UiStateWatcher : juce::ValueTree::Listener
    {
        explicit UiStateWatcher (juce::ValueTree t) : tree (t)   { tree.addListener (this); }
        ~UiStateWatcher() override                                 { tree.removeListener (this); }
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& p) override { written.add (p.toString()); }
        juce::ValueTree tree;
        juce::StringArray written;
    };

    // Maps index i to the panel that sits in sectionRects[i], from top to bottom: scaler,
    // octave/swing, transposer, MIDI trigger, randomize range.
    juce::Component* panelOf (QoKTR2_SeqCtrlPanel& s, int i)
    {
        juce::Component* panels[5] = { &s.scalePanel, &s.octSwingPanel, &s.transposer, &s.midiTrigPanel, &s.rndRangePanel };
        return panels[i];
    }
}

//==============================================================================
TEST (SettingsSectionPanel, LayoutAtDefaultSizeAndAtDoubleSize)
{
    // The expected figures at double size are not exact doubles of the default ones (31 becomes
    // 63, 59 becomes 120), so each size lists its own.
    const struct { int w, h; juce::Rectangle<int> title; int firstY; } sizes[] = {
        { 400, 738, { 80, 13, 240, 31 }, 59 },
        { 800, 1476, { 160, 26, 480, 63 }, 120 },
    };

    for (const auto& c : sizes)
    {
        QoKTR2_SeqCtrlPanel s;
        s.setBounds (0, 0, c.w, c.h);
        EXPECT_EQ (s.titleLabel.getBounds(), c.title) << c.w;
        ASSERT_EQ (s.sectionRects.size(), 5);
        EXPECT_EQ (s.sectionRects[0].getY(), c.firstY);

        const int h0 = s.sectionRects[0].getHeight();
        // The gap unit u is 6 % of the first section's height, truncated and at least 1; it
        // separates the sections and, doubled, is the margin below the last one.
        const int u = juce::jmax (1, (int) ((float) h0 * 0.06f));
        // Sections 1 to 3 take these fractions of the first section's height; heights[0] is not
        // used, and the last section runs down to h - 2u.
        const float heights[4] = { 1.0f, 0.63f, 0.97f, 0.4f };
        for (int i = 0; i < 5; ++i)
        {
            const auto& r = s.sectionRects[i];
            // The side insets are 3 % of the width, truncated: at width 400 that gives x 12 and a
            // right edge of 388.
            EXPECT_EQ (r.getX(), (int) ((float) c.w * 0.03f));
            EXPECT_EQ (r.getRight(), c.w - (int) ((float) c.w * 0.03f));
            if (i > 0)
            {
                EXPECT_EQ (r.getY(), s.sectionRects[i - 1].getBottom() + u) << "gap before section " << i;
            }
            if (i > 0 && i < 4)
            {
                EXPECT_EQ (r.getHeight(), (int) ((float) h0 * heights[i]));
            }
            // Each panel is its rectangle reduced by 1 on every side, leaving a one-pixel frame
            // around it for the outline.
            EXPECT_EQ (panelOf (s, i)->getBounds(), r.reduced (1)) << "panel " << i;
        }
        EXPECT_EQ (s.sectionRects[4].getBottom(), c.h - 2 * u);

        // One-pixel outlines around each panel, which sit one pixel inside.
        juce::Image image (juce::Image::ARGB, c.w, c.h, true);
        {
            // Calling paint directly draws only the section's own background and outlines, not its
            // child panels, so pixels inside the frames show the section's fill.
            juce::Graphics g (image);
            s.paint (g);
        }
        // The outline colour must sit on all four border pixels at each edge's midpoint, with the
        // fill colour just inside and just outside the top edge, so the line is exactly one pixel
        // wide.
        for (const auto& r : s.sectionRects)
        {
            const int mx = r.getCentreX(), my = r.getCentreY();
            for (auto p : { juce::Point<int> (mx, r.getY()), juce::Point<int> (mx, r.getBottom() - 1),
                            juce::Point<int> (r.getX(), my), juce::Point<int> (r.getRight() - 1, my) })
                EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), 0xff686868u) << p.toString();
            EXPECT_EQ (image.getPixelAt (mx, r.getY() + 1).getARGB(), 0xff303030u);
            EXPECT_EQ (image.getPixelAt (mx, r.getY() - 1).getARGB(), 0xff303030u);
        }
    }
}

TEST (SettingsSectionPanel, NothingNegativeAtTinySizes)
{
    QoKTR2_SeqCtrlPanel s;
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (7, 3), juce::Point<int> (60, 20), juce::Point<int> (2, 300) })
    {
        s.setSize (size.x, size.y);
        // u is computed the same way as in the layout test, from whatever height the first section
        // got at this size.
        const int u = juce::jmax (1, (int) ((float) s.sectionRects[0].getHeight() * 0.06f));
        for (const auto& r : s.sectionRects)
            EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0) << size.toString() << " " << r.toString();
        // The bottom rule is checked only when the last section got any height at all, since at
        // tiny sizes it can be squeezed to nothing.
        if (s.sectionRects[4].getHeight() > 0)
        {
            EXPECT_EQ (s.sectionRects[4].getBottom(), size.y - 2 * u);
        }

        // Walks the whole component tree recursively, so children nested inside the panels are
        // checked as well.
        std::function<void (juce::Component&)> check = [&] (juce::Component& c)
        {
            EXPECT_TRUE (c.getWidth() >= 0 && c.getHeight() >= 0) << size.toString();
            for (auto* child : c.getChildren())
                check (*child);
        };
        check (s);
    }
}

TEST (SettingsSectionPanel, TitleAndPanelTexts)
{
    QoKTR2_SeqCtrlPanel s;
    EXPECT_EQ (s.titleLabel.getText(), "SEQ  Settings");
    EXPECT_EQ (s.titleLabel.findColour (juce::Label::textColourId).getARGB(), 0xffbbbbbbu);
    EXPECT_TRUE (s.isOpaque());

    auto& m = s.midiTrigPanel;
    EXPECT_EQ (m.titleLabel.getText(), "Midi Trig");
    EXPECT_EQ (m.labels[0].getText(), "Mode");
    EXPECT_EQ (m.labels[1].getText(), "Trig Note  :  C2");
    EXPECT_EQ (m.powerButton.getName(), "Midi Trigger OnOff");
    EXPECT_EQ (m.powerButton.getTooltip(), "Midi Trigger On/Off  :  switches the midi trigger on/off");
    EXPECT_TRUE (m.powerButton.getClickingTogglesState());
    EXPECT_EQ (m.modeSelector.texts, juce::StringArray ({ "1", "2" }));

    auto& o = s.octSwingPanel;
    EXPECT_EQ (o.labels[0].getText(), "Octave");
    EXPECT_EQ (o.labels[1].getText(), "Swing");
    EXPECT_EQ (o.labels[2].getText(), "Midi CH");
    EXPECT_EQ (o.swingSlider.getName(), "Swing");
    EXPECT_EQ (o.swingSlider.getTooltip(), "Swing  :  sets the swing amount (-100 ~ +100%)");
    EXPECT_EQ (o.channelMenu.getName(), "Midi Ch");
    EXPECT_EQ (o.channelMenu.getTooltip(), "Midi CH  :  sets the output midi channel");
    ASSERT_EQ (o.channelMenu.getNumItems(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (o.channelMenu.getItemText (i), juce::String (i + 1));
    EXPECT_EQ (o.octaveSelector.texts, juce::StringArray ({ "-2", "-1", "0", "+1", "+2" }));

    auto& sc = s.scalePanel;
    EXPECT_EQ (sc.titleLabel.getText(), "Scaler");
    EXPECT_EQ (sc.lockButton.getButtonText(), "Lock");
    EXPECT_EQ (sc.lockButton.getComponentID(), "scalelock");
    EXPECT_EQ (sc.lockButton.getTooltip(), "Scale Lock  :  if lock is active, scale setting will not affected by preset changes");
    EXPECT_EQ (sc.modeSelector.texts, juce::StringArray ({ "Normal", "Custom" }));
    // The scaler panel's 300 ms timer is already running on a bare section that has never been
    // attached.
    EXPECT_TRUE (sc.isTimerRunning());
    EXPECT_EQ (sc.getTimerInterval(), 300);
}

TEST (SettingsSectionPanel, BindingGivesTheSelectorsAndScalerControlsTheirParameterIds)
{
    SectionInEditor t;
    // After attach every button of a selector carries its one parameter id; whiteKeys[6] of the
    // custom page is pitch class b, whose id is scaler_c_b12.
    for (auto* b : t.section.midiTrigPanel.modeSelector.buttons)
        EXPECT_EQ (b->getComponentID(), "mtrig_mode");
    for (auto* b : t.section.octSwingPanel.octaveSelector.buttons)
        EXPECT_EQ (b->getComponentID(), "global_oct");
    for (auto* b : t.section.scalePanel.modeSelector.buttons)
        EXPECT_EQ (b->getComponentID(), "scaler_mode");
    EXPECT_EQ (t.section.scalePanel.normalPage->rootMenu.getComponentID(), "scaler_n_root");
    EXPECT_EQ (t.section.scalePanel.customPage->whiteKeys[6].getComponentID(), "scaler_c_b12");
}

//==============================================================================
TEST (SettingsSectionPanel, MidiTriggerPanelLayout)
{
    MidiTrigPanel m;

    // Wide: the power button is a square of the row's height.
    m.setBounds (0, 0, 350, 60);
    // y0 = 13, rh = 34, margins 28: side 34.
    EXPECT_EQ (m.powerButton.getBounds(), juce::Rectangle<int> (7, 13, 34, 34));
    // The title starts 10 pixels past the button's right edge (7 + 34 = 41) and sits 3 pixels
    // lower and 6 shorter than the row.
    EXPECT_EQ (m.titleLabel.getBounds(), juce::Rectangle<int> (41 + 10, 16, 66, 28));
    // The label runs from 128 to 164, the selector starts 11 later and ends at 224, and the
    // trig-note label starts 23 after that and runs to 341.
    EXPECT_EQ (m.labels[0].getBounds(), juce::Rectangle<int> (28 + 34 + 66, 16, 36, 28));
    EXPECT_EQ (m.modeSelector.getBounds(), juce::Rectangle<int> (164 + 11, 13, 49, 34));
    EXPECT_EQ (m.labels[1].getBounds(), juce::Rectangle<int> (224 + 23, 16, 341 - 247, 28));

    // Narrow: the width shrinks to the row width, the height stays the row's.
    m.setBounds (0, 0, 30, 100);
    // At 30 x 100 the button is 26 wide at x 0 and is centred vertically: 23 + 54 + 23 = 100.
    EXPECT_EQ (m.powerButton.getBounds(), juce::Rectangle<int> (0, 23, 26, 54));

    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (3, 3) })
    {
        m.setSize (size.x, size.y);
        for (auto* child : m.getChildren())
            EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0);
    }
}

TEST (SettingsSectionPanel, MidiTriggerControlsFollowTheirParameters)
{
    SectionInEditor t;
    auto& m = t.section.midiTrigPanel;

    // The power toggle starts off, so a single click writes 1.
    m.powerButton.triggerClick();
    MessagePump::drain();
    EXPECT_EQ (t.get ("mtrig_onoff"), 1.0f);

    t.set ("mtrig_onoff", 0.0f);
    MessagePump::drain();
    EXPECT_FALSE (m.powerButton.getToggleState());

    // A selector button's index is the value it writes: button 1 writes 1, and setting the
    // parameter to 0 turns button 0 on.
    m.modeSelector.buttons[1]->triggerClick();
    MessagePump::drain();
    EXPECT_EQ (t.get ("mtrig_mode"), 1.0f);
    t.set ("mtrig_mode", 0.0f);
    MessagePump::drain();
    EXPECT_TRUE (m.modeSelector.buttons[0]->getToggleState());

    // The trigger note text never changes.
    EXPECT_EQ (m.labels[1].getText(), "Trig Note  :  C2");
}

//==============================================================================
TEST (SettingsSectionPanel, OctaveSwingPanelLayoutAndSwing)
{
    SectionInEditor t;
    auto& o = t.section.octSwingPanel;

    // The "Midi CH" label and the menu share one vertical centre line.
    const auto label = o.labels[2].getBounds();
    const auto menu = o.channelMenu.getBounds();
    // The centres come from integer halves and may differ by one pixel, hence the tolerance of 1.
    EXPECT_LE (std::abs ((label.getX() + label.getWidth() / 2) - (menu.getX() + menu.getWidth() / 2)), 1);
    EXPECT_EQ (menu.getY(), o.swingSlider.getY());
    EXPECT_EQ (menu.getWidth(), o.swingSlider.getWidth());
    EXPECT_EQ (o.labels[0].getX(), o.octaveSelector.getX());
    // The octave selector starts at or below the bottom of its label, so the two do not overlap.
    EXPECT_GT (o.octaveSelector.getY(), o.labels[0].getBottom() - 1);

    // Bound: the parameter's range; 1.0 (no swing) shows 0 %.
    EXPECT_EQ (o.swingSlider.getRange(), juce::Range<double> (0.0, 2.0));
    // The swing range is 0..2, where the centre value 1.0 shows as "0%".
    EXPECT_DOUBLE_EQ (o.swingSlider.getValue(), 1.0);
    EXPECT_EQ (QoCLAF_NumbBoxSlider::getDisplayText (o.swingSlider.getName(), o.swingSlider.getValue()), "0%");

    t.set ("global_swg", 1.5f);
    MessagePump::drain();
    EXPECT_DOUBLE_EQ (o.swingSlider.getValue(), 1.5);

    // Button 4 is "+2" and writes its index 4, not the text it shows.
    o.octaveSelector.buttons[4]->triggerClick();
    MessagePump::drain();
    EXPECT_EQ (t.get ("global_oct"), 4.0f);
}

TEST (SettingsSectionPanel, StoredChannelShowsAtOpenAndReachesTheNotes)
{
    // The stored channel counts from 0: 5 shows "6" and sends on channel 6; a missing key and -3
    // both give channel 1, 20 is held to 16, and the string "7" reads as 7, giving 8.
    const struct { juce::var stored; const char* shown; int channel; } cases[] = {
        { 5, "6", 6 }, { juce::var(), "1", 1 }, { 20, "16", 16 }, { -3, "1", 1 }, { "7", "8", 8 },
    };

    for (const auto& c : cases)
    {
        // EngineRenderer supplies a processor whose output can be rendered; the editor is created
        // from that processor.
        EngineRenderer r;
        auto ui = r.processor.getUiState();
        if (c.stored.isVoid())
            ui.removeProperty ("midich", nullptr);
        else
            ui.setProperty ("midich", c.stored, nullptr);

        auto* editor = dynamic_cast<Qoktr2FreeAudioProcessorEditor*> (r.processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        {
            // The section lives in an inner scope, so it is destroyed before the editor that holds
            // it is deleted.
            QoKTR2_SeqCtrlPanel s;
            editor->addAndMakeVisible (s);
            s.setBounds (0, 0, 400, 738);
            s.attach (*r.processor.getValueTreeState());
            MessagePump::drain();

            EXPECT_EQ (s.octSwingPanel.channelMenu.getText(), c.shown) << c.stored.toString();

            // Sixty rendered blocks must produce note-ons, and every event, not only the note-ons,
            // must carry the expected channel.
            r.play();
            r.renderBlocks (60);
            ASSERT_FALSE (r.noteOns().empty());
            for (const auto& e : r.events)
                EXPECT_EQ (e.channel, c.channel) << c.stored.toString();
        }
        // editorBeingDeleted is called before the editor is deleted, as an AudioProcessor expects
        // for its active editor.
        r.processor.editorBeingDeleted (editor);
        delete editor;
    }
}

TEST (SettingsSectionPanel, ChoosingAChannelStoresItAndTheNotesFollow)
{
    EngineRenderer r;
    auto* editor = dynamic_cast<Qoktr2FreeAudioProcessorEditor*> (r.processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    {
        QoKTR2_SeqCtrlPanel s;
        editor->addAndMakeVisible (s);
        s.setBounds (0, 0, 400, 738);
        s.attach (*r.processor.getValueTreeState());
        MessagePump::drain();

        // The watcher starts after attach, so it records only the writes the menu choice causes.
        UiStateWatcher watcher (r.processor.getUiState());
        // Menu id 3 is stored as 2, one less than the id, and the notes then go out on channel 3.
        s.octSwingPanel.channelMenu.setSelectedId (3, juce::sendNotificationSync);
        MessagePump::drain();
        EXPECT_EQ (watcher.written, juce::StringArray ("midich"));
        EXPECT_EQ ((int) r.processor.getUiState()["midich"], 2);

        r.play();
        r.renderBlocks (60);
        ASSERT_FALSE (r.noteOns().empty());
        for (const auto& e : r.events)
            EXPECT_EQ (e.channel, 3);
    }
    r.processor.editorBeingDeleted (editor);
    delete editor;
}

//==============================================================================
TEST (SettingsSectionPanel, ScalerPagesSwitchOnAClickAtOnceAndOnAHostChangeWithinTheTimer)
{
    SectionInEditor t;
    auto& sc = t.section.scalePanel;
    ASSERT_TRUE (sc.normalPage->isVisible());
    ASSERT_FALSE (sc.customPage->isVisible());
    // The normal page fills pageRect exactly, while the custom page is inset vertically by 10 % of
    // the page height at the top and the bottom.
    EXPECT_EQ (sc.normalPage->getBounds(), sc.pageRect);

    sc.modeSelector.buttons[1]->triggerClick();
    MessagePump::drain();   // no timer tick: the mode value's listener
    EXPECT_EQ (t.get ("scaler_mode"), 1.0f);
    EXPECT_TRUE (sc.customPage->isVisible());
    EXPECT_TRUE (sc.customPage->isEnabled());
    EXPECT_FALSE (sc.normalPage->isVisible());
    EXPECT_FALSE (sc.normalPage->isEnabled());
    // For a page height of 100 the custom page would start 10 pixels below pageRect's top and be
    // 80 high.
    const int ph = sc.pageRect.getHeight();
    EXPECT_EQ (sc.customPage->getBounds(),
               juce::Rectangle<int> (sc.pageRect.getX(), sc.pageRect.getY() + (int) ((float) ph * 0.1f),
                                     sc.pageRect.getWidth(), ph - 2 * (int) ((float) ph * 0.1f)));

    // A change from the host side comes without a click, so the page is expected to swap only
    // after a timer tick; the test runs the timers started within one interval before checking.
    t.set ("scaler_mode", 0.0f);
    ASSERT_TRUE (MessagePump::runTimersStartedWithin (QoScalePanelMain::timerIntervalMs));
    MessagePump::drain();
    EXPECT_TRUE (sc.normalPage->isVisible());
    EXPECT_FALSE (sc.customPage->isVisible());
}

TEST (SettingsSectionPanel, ScaleNamesReachTheKeyboardOnlyOnTheNormalPage)
{
    SectionInEditor t;
    auto& sc = t.section.scalePanel;
    // Only channel 1 and notes 0 to 11 are read, the range the scale keyboard shows.
    auto lit = [&]
    {
        sc.normalPage->handleUpdateNowIfNeeded();
        std::set<int> keys;
        for (int n = 0; n < 12; ++n)
            if (sc.normalPage->keyboardState.isNoteOn (1, n))
                keys.insert (n);
        return keys;
    };

    const juce::StringArray cMajor ({ "C", "C", "D", "D", "E", "F", "F", "G", "G", "A", "A", "B" });
    const juce::StringArray gMajor ({ "C", "C", "D", "D", "E", "F#", "F#", "G", "G", "A", "A", "B" });
    // On the normal page the names reach the keyboard: C major lights 0, 2, 4, 5, 7, 9 and 11.
    t.section.setScaleNoteNames (cMajor);
    EXPECT_EQ (lit(), (std::set<int> { 0, 2, 4, 5, 7, 9, 11 }));

    sc.modeSelector.buttons[1]->triggerClick();
    MessagePump::drain();
    // While the custom page shows, the pushed G major names are not taken, so the C major lighting
    // stays.
    t.section.setScaleNoteNames (gMajor);
    EXPECT_EQ (lit(), (std::set<int> { 0, 2, 4, 5, 7, 9, 11 })) << "names taken while Custom showed";

    // Back on Normal, the editor is asked for a fresh push of the names.
    t.editor().scaleNamesPending = false;
    sc.modeSelector.buttons[0]->triggerClick();
    MessagePump::drain();
    EXPECT_TRUE (t.editor().scaleNamesPending);

    t.section.setScaleNoteNames (gMajor);
    // G major differs from C major only at F#, so key 6 lights in place of key 5.
    EXPECT_EQ (lit(), (std::set<int> { 0, 2, 4, 6, 7, 9, 11 }));
}

TEST (SettingsSectionPanel, ScaleLockShowsTheStoredValueAndStoresClicks)
{
    EditorHarness h;
    auto ui = h.processor->getUiState();
    // scalelock is stored as 1 before the section exists, and the toggle must show it.
    ui.setProperty ("scalelock", 1, nullptr);

    QoKTR2_SeqCtrlPanel s;
    h.editor->addAndMakeVisible (s);
    s.setBounds (0, 0, 400, 738);
    // The watcher starts before attach, so showing the stored lock must not cause a write.
    UiStateWatcher watcher (ui);
    s.attach (*h.processor->getValueTreeState());
    MessagePump::drain();

    EXPECT_TRUE (s.scalePanel.lockButton.getToggleState());
    EXPECT_TRUE (watcher.written.isEmpty()) << watcher.written.joinIntoString (",");

    // Each click stores the new toggle state: 1 becomes 0 and then 1 again.
    s.scalePanel.lockButton.triggerClick();
    MessagePump::drain();
    EXPECT_EQ ((double) ui["scalelock"], 0.0);
    s.scalePanel.lockButton.triggerClick();
    MessagePump::drain();
    EXPECT_EQ ((double) ui["scalelock"], 1.0);
    MessagePump::drain();
    EXPECT_TRUE (s.scalePanel.lockButton.getToggleState());
}

TEST (SettingsSectionPanel, PasteOfAnotherStateUpdatesRangesChannelAndLock)
{
    SectionInEditor t;
    auto& p = t.processor();
    auto ui = p.getUiState();
    const auto original = p.getStateAsXmlText();

    ui.setProperty ("rndrange2", 0.4, nullptr);
    ui.setProperty ("rndrange6", 0.05, nullptr);
    ui.setProperty ("midich", 4, nullptr);
    ui.setProperty ("scalelock", 1, nullptr);
    // 'other' holds the changed values; reloading the original resets the ui, so the panels first
    // show channel "1" and the lock off.
    const auto other = p.getStateAsXmlText();
    ASSERT_TRUE (p.loadStateFromXmlText (original));
    MessagePump::drain();
    ASSERT_EQ (t.section.octSwingPanel.channelMenu.getText(), "1");
    ASSERT_FALSE (t.section.scalePanel.lockButton.getToggleState());

    // The paste goes through the editor's menu command, which reads the harness platform's
    // clipboard.
    t.harness.platform->clipboard = other;
    t.editor().menuItemSelected (QoMainMenuHandler::cmdPasteFromClipboard);
    // The watcher starts after the paste call but before the drain, so it sees any write made
    // while the panels follow the pasted state.
    UiStateWatcher watcher (ui);
    MessagePump::drain();

    EXPECT_NEAR (t.section.rndRangePanel.rangeSliders[1].getValue(), 0.4, 1.0e-6);
    EXPECT_NEAR (t.section.rndRangePanel.rangeSliders[5].getValue(), 0.05, 1.0e-6);
    EXPECT_NEAR (t.section.rndRangePanel.rangeSliders[0].getValue(), 1.0, 1.0e-6);
    // The pasted channel 4 shows as "5", one more than the stored value.
    EXPECT_EQ (t.section.octSwingPanel.channelMenu.getText(), "5");
    EXPECT_TRUE (t.section.scalePanel.lockButton.getToggleState());

    // Shown, not written back: the panels leave the pasted values alone.
    for (const auto& name : watcher.written)
        EXPECT_EQ (name, "midich") << "only the channel's harmless re-apply may touch the state";
    // The pasted values are still stored, so any re-apply of the channel wrote back the same 4.
    EXPECT_EQ ((int) ui["midich"], 4);
    EXPECT_NEAR ((double) ui["rndrange2"], 0.4, 1.0e-6);
    EXPECT_EQ ((double) ui["scalelock"], 1.0);
}

//==============================================================================
TEST (SettingsSectionPanel, RenderedSectionAndEditor)
{
    SectionInEditor t;
    // The names are pushed again after the scale parameter changes to 1, so the keyboard shows the
    // latest list when rendered.
    t.section.setScaleNoteNames (t.processor().rootScaleHandler.getScaleNoteNames());
    t.set ("scaler_n_scale", 1.0f);
    t.section.setScaleNoteNames (t.processor().rootScaleHandler.getScaleNoteNames());
    t.set ("mtrig_onoff", 1.0f);
    MessagePump::drain();
    t.section.scalePanel.normalPage->handleUpdateNowIfNeeded();

    // The rendered image is written as a PNG under the given name as well as being checked below.
    const auto image = RenderHarness::render (t.section);
    RenderHarness::writePng (image, "settings-section");

    // The transposer's lit key (72) shows in its key-down colour.
    auto& tp = t.section.transposer;
    // The key's rectangle is in keyboard coordinates; adding the keyboard's and transposer's
    // positions moves it into the section's image, and only its lower third is searched for pixels
    // near the colour, within 40.
    const auto key = tp.keyboard.getRectangleForKey (72).toNearestInt()
                       + tp.keyboard.getPosition() + tp.getPosition();
    EXPECT_GT (RenderHarness::countNear (image, key.withTrimmedTop (key.getHeight() * 2 / 3), juce::Colour (0xffe4dd43), 40), 0);

    // Section outlines.
    for (const auto& r : t.section.sectionRects)
        EXPECT_TRUE (RenderHarness::near (RenderHarness::pixel (image, r.getCentreX(), r.getY()), juce::Colour (0xff686868)));

    // About the size the sequencer page gives the section in a 969 x 738 editor.
    t.section.setSize (269, 385);
    RenderHarness::writePng (RenderHarness::render (t.section), "settings-section-269x385");

    // The whole editor as it opens, for people to look at.
    t.editor().removeChildComponent (&t.section);
    RenderHarness::writePng (RenderHarness::render (t.editor()), "editor-100-percent");
}
