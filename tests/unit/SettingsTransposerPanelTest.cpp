// The transposer panel: layout, texts, the lit key and how clicks, host
// changes and MIDI-in transposition reach it.
#include <gtest/gtest.h>
#include "support/EditorHarness.h"
#include "support/EngineRenderer.h"
#include "support/MessagePump.h"
#include "panels/settings/QoTransposer.h"

namespace
{
    struct WriteCounter : juce::AudioProcessorValueTreeState::Listener
    {
        WriteCounter (juce::AudioProcessorValueTreeState& s, juce::String p) : state (s), id (p) { state.addParameterListener (id, this); }
        ~WriteCounter() override { state.removeParameterListener (id, this); }
        void parameterChanged (const juce::String&, float v) override { values.push_back (v); }
        juce::AudioProcessorValueTreeState& state;
        juce::String id;
        std::vector<float> values;
    };

    std::vector<int> litKeys (QoTransposer& t)
    {
        std::vector<int> keys;
        for (int n = 0; n < 128; ++n)
            if (t.keyboardState.isNoteOnForChannels (0xffff, n))
                keys.push_back (n);
        return keys;
    }

    // Past the panel's next timer tick and the update it triggers, however
    // late the tick comes.
    void pastATimerTick()
    {
        EXPECT_TRUE (MessagePump::runTimersStartedWithin (QoTransposer::timerIntervalMs));
        MessagePump::drain();
    }

    struct TransposerInEditor
    {
        TransposerInEditor()
        {
            h.editor->addAndMakeVisible (panel);
            panel.setBounds (0, 0, 300, 140);
            panel.attach (*h.processor->getValueTreeState());
        }

        float tp() const { return h.processor->getParameterValue (247); }

        EditorHarness h;
        QoTransposer panel;
    };
}

TEST (SettingsTransposerPanel, LayoutAt300Wide)
{
    QoTransposer t;
    t.setBounds (0, 0, 300, 140);

    // Row: th = 53; items at y 13, height 27; rw = 264.
    EXPECT_EQ (t.midiTpButton.getBounds(), juce::Rectangle<int> (300 - 5 - 66, 13, 66, 27));
    EXPECT_EQ (t.titleLabel.getBounds(), juce::Rectangle<int> (9, 13, 79, 27));
    EXPECT_EQ (t.orderMenu.getBounds(), juce::Rectangle<int> (88 + 23, 13, (229 - 23) - (88 + 23), 27));

    // Keys 18 wide (roundToInt (18.33)), 15 white keys + 1 = 271, centred.
    EXPECT_FLOAT_EQ (t.keyboard.getKeyWidth(), 18.0f);
    EXPECT_EQ (t.keyboard.getBounds(), juce::Rectangle<int> (150 - 135, 53 + 4, 271, 87 - 33));
    EXPECT_EQ (t.legendLabel.getBounds().getX(), t.keyboard.getX());
    EXPECT_EQ (t.legendLabel.getBounds().getWidth(), 271);
    EXPECT_EQ (t.legendLabel.getY(), t.keyboard.getBottom() + 5);

    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (5, 3), juce::Point<int> (600, 10) })
    {
        t.setSize (size.x, size.y);
        for (auto* child : t.getChildren())
            EXPECT_TRUE (child->getWidth() >= 0 && child->getHeight() >= 0);
    }
}

TEST (SettingsTransposerPanel, TextsTooltipsAndKeyboardSetUp)
{
    QoTransposer t;
    EXPECT_EQ (t.midiTpButton.getButtonText(), "MidiTP");
    EXPECT_EQ (t.midiTpButton.getTooltip(), "Midi In > Transpose On/Off  :  if this is active, transpose can be controlled by midi note input (C3 ~ C5)");
    EXPECT_EQ (t.titleLabel.getText(), "Transposer");
    EXPECT_EQ (t.orderMenu.getName(), "ScaleTpOrder");
    EXPECT_EQ (t.orderMenu.getTooltip(), "Transpose Pre/Post  :  sets the process order of the transposer and the note scaler");
    EXPECT_EQ (t.orderMenu.getNumItems(), 2);
    EXPECT_EQ (t.orderMenu.getItemText (0), "TP > Scale");
    EXPECT_EQ (t.orderMenu.getItemText (1), "Scale > TP");
    EXPECT_EQ (t.orderMenu.getItemId (1), 2);
    EXPECT_EQ (t.transposeSlider.getName(), "Transp");
    EXPECT_EQ (t.transposeSlider.getParentComponent(), nullptr);
    EXPECT_EQ (t.keyboard.getRangeStart(), 60);
    EXPECT_EQ (t.keyboard.getRangeEnd(), 84);
    EXPECT_EQ (t.keyboard.findColour (juce::MidiKeyboardComponent::keyDownOverlayColourId).getARGB(), 0xffe4dd43u);
    EXPECT_TRUE (t.isTimerRunning());
    EXPECT_EQ (t.getTimerInterval(), 200);
}

TEST (SettingsTransposerPanel, KeyboardTakesNoKeyboardFocus)
{
    // Typed letters would play notes and keep the host's shortcuts from it.
    TransposerInEditor t;
    EXPECT_FALSE (t.panel.keyboard.getWantsKeyboardFocus());
}

TEST (SettingsTransposerPanel, DefaultAndHostChangesLightOneKeyWithoutASecondWrite)
{
    TransposerInEditor t;
    MessagePump::drain();
    EXPECT_EQ (litKeys (t.panel), std::vector<int> { 72 });   // default 12: no transposition

    auto* parameter = t.h.processor->getValueTreeState()->getParameter ("transp_tp");
    for (int v : { 0, 24, 7 })
    {
        WriteCounter writes (*t.h.processor->getValueTreeState(), "transp_tp");
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) v));
        parameter->endChangeGesture();
        pastATimerTick();

        EXPECT_EQ (litKeys (t.panel), std::vector<int> { 60 + v }) << v;
        EXPECT_EQ (writes.values, std::vector<float> { (float) v }) << "echo for " << v;
    }
}

TEST (SettingsTransposerPanel, AClickedKeyAppliesAfterItsReleaseAsOneUndoStep)
{
    // A mouse press on a key turns its note on in the keyboard state and the
    // release turns it off (JUCE's keyboard; its hit test needs a desktop
    // window), so the presses are made on the state here.
    TransposerInEditor t;
    MessagePump::drain();
    t.h.processor->beginNewTransaction();
    auto& state = t.panel.keyboardState;

    state.noteOn (1, 67, 0.8f);
    pastATimerTick();
    EXPECT_EQ (t.tp(), 12.0f) << "changed while held";

    state.noteOff (1, 67, 0.0f);
    pastATimerTick();
    EXPECT_EQ (t.tp(), 7.0f);
    EXPECT_EQ (litKeys (t.panel), std::vector<int> { 67 });

    // Dragging across keys and releasing applies the last key pressed.
    state.noteOn (1, 62, 0.8f);
    state.noteOff (1, 62, 0.0f);
    state.noteOn (1, 84, 0.8f);
    MessagePump::drain();
    EXPECT_EQ (t.tp(), 7.0f);
    state.noteOff (1, 84, 0.0f);
    pastATimerTick();
    EXPECT_EQ (t.tp(), 24.0f);
    EXPECT_EQ (litKeys (t.panel), std::vector<int> { 84 });

    // Each applied key is its own undo step.
    t.h.processor->undo();
    MessagePump::drain();
    EXPECT_EQ (t.tp(), 7.0f);
    EXPECT_EQ (litKeys (t.panel), std::vector<int> { 67 });
    t.h.processor->undo();
    MessagePump::drain();
    EXPECT_EQ (t.tp(), 12.0f);
    EXPECT_EQ (litKeys (t.panel), std::vector<int> { 72 });
}

TEST (SettingsTransposerPanel, MidiInTranspositionThroughTheProcessorMovesTheLitKey)
{
    EngineRenderer r;
    auto* editor = dynamic_cast<Qoktr2FreeAudioProcessorEditor*> (r.processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    {
        QoTransposer panel;
        editor->addAndMakeVisible (panel);
        panel.setBounds (0, 0, 300, 140);
        panel.attach (*r.processor.getValueTreeState());

        panel.midiTpButton.triggerClick();
        MessagePump::drain();
        ASSERT_EQ (r.processor.getParameterValue (246), 1.0f);

        juce::MidiBuffer in;
        in.addEvent (juce::MidiMessage::noteOn (1, 65, (juce::uint8) 100), 10);
        r.renderBlock (in);
        // The processor passes the transposition on with a timer of its own.
        MessagePump::runUntil ([&] { return r.processor.getParameterValue (247) == 5.0f; });
        MessagePump::drain();

        EXPECT_EQ (r.processor.getParameterValue (247), 5.0f);
        EXPECT_EQ (litKeys (panel), std::vector<int> { 65 });
    }
    r.processor.editorBeingDeleted (editor);
    delete editor;
}

TEST (SettingsTransposerPanel, MenuAndSwitchFollowTheirParameters)
{
    TransposerInEditor t;
    auto& p = *t.h.processor;
    EXPECT_EQ (t.panel.orderMenu.getText(), "TP > Scale");
    p.setParameterByIndex (248, 1.0f);
    MessagePump::drain();
    EXPECT_EQ (t.panel.orderMenu.getText(), "Scale > TP");

    t.panel.orderMenu.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (p.getParameterValue (248), 0.0f);

    p.setParameterByIndex (246, 1.0f);
    MessagePump::drain();
    EXPECT_TRUE (t.panel.midiTpButton.getToggleState());
}
