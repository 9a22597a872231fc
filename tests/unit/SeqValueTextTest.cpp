// The value labels under the step sliders.
#include <gtest/gtest.h>
#include "core/Qoktr2FreeAudioProcessor.h"
#include "panels/block/QoKTR2_MSliderPanel.h"
#include "support/MessagePump.h"

// Checks the text a step row shows for a raw value in each row kind, and how pitch labels follow a
// note-name list given to the row. The first test calls valueText on standalone rows. The second
// binds a pitch row to a processor's block-1 parameters and drains the message pump after each
// change so the labels can update.
TEST (SeqValueText, EachRowKindWritesItsValue)
{
    struct Case { int kind; double value; const char* text; };
    // Velocity reads on 0..127 (0.945 gives 120). Gate and probability read in percent. Shift
    // reads as a signed percent around 0.5, octave as a signed offset from 2, and pitch as a name
    // from 0 (C) to 11 (B). A shift of 0.499 shows -1, so a value just off centre does not read as
    // 0.
    const Case cases[] = {
        { QoKTR2_MSliderPanel::velocity, 0.945, "120" }, { QoKTR2_MSliderPanel::velocity, 1.0, "127" },
        { QoKTR2_MSliderPanel::velocity, 0.0, "0" },
        { QoKTR2_MSliderPanel::gate, 0.5, "50" },        { QoKTR2_MSliderPanel::gate, 1.0, "100" },
        { QoKTR2_MSliderPanel::probability, 0.0, "0" },  { QoKTR2_MSliderPanel::probability, 1.0, "100" },
        { QoKTR2_MSliderPanel::shift, 0.5, "0" },        { QoKTR2_MSliderPanel::shift, 1.0, "+100" },
        { QoKTR2_MSliderPanel::shift, 0.0, "-100" },     { QoKTR2_MSliderPanel::shift, 0.499, "-1" },
        { QoKTR2_MSliderPanel::shift, 0.6, "+20" },
        { QoKTR2_MSliderPanel::octave, 0.0, "-2" },      { QoKTR2_MSliderPanel::octave, 2.0, "0" },
        { QoKTR2_MSliderPanel::octave, 4.0, "+2" },      { QoKTR2_MSliderPanel::octave, 3.0, "+1" },
        { QoKTR2_MSliderPanel::pitch, 0.0, "C" },        { QoKTR2_MSliderPanel::pitch, 11.0, "B" },
        { QoKTR2_MSliderPanel::pitch, 1.0, "C#" },
    };

    for (const auto& c : cases)
    {
        // A fresh row of the case's kind is built each time, and valueText is called on it without
        // attaching any parameters.
        QoKTR2_MSliderPanel row (c.kind);
        EXPECT_EQ (row.valueText (c.value), juce::String (c.text)) << row.kindName << " " << c.value;
    }
}

TEST (SeqValueText, PitchNamesComeFromTheLastListAndOnlyWhereItHasOne)
{
    Qoktr2FreeAudioProcessor processor;
    QoKTR2_MSliderPanel row (QoKTR2_MSliderPanel::pitch);
    row.attach (*processor.valueTreeState, "blk1_pitch_stp");
    const auto set = [&] (int step, float pitch)
    {
        processor.setParameterByIndex (processor.parameterIds.indexOf ("blk1_pitch_stp" + juce::String (step + 1)), pitch);
        MessagePump::drain();
    };

    set (0, 2.0f);
    set (1, 9.0f);
    EXPECT_EQ (row.valueLabels[0]->getText(), "D");
    EXPECT_EQ (row.valueLabels[1]->getText(), "A");

    // With a twelve-name list, the pitch value indexes the list: pitch 2 gives E and pitch 9 gives
    // e.
    juce::StringArray scale { "C", "D", "E", "F", "G", "A", "B", "c", "d", "e", "f", "g" };
    row.setScaleNoteNames (scale);
    MessagePump::drain();
    EXPECT_EQ (row.valueLabels[0]->getText(), "E");
    EXPECT_EQ (row.valueLabels[1]->getText(), "e");

    // A shorter list names what it covers; the others keep the name shown.
    row.setScaleNoteNames ({ "p", "q", "r", "s", "t" });
    MessagePump::drain();
    EXPECT_EQ (row.valueLabels[0]->getText(), "r");
    EXPECT_EQ (row.valueLabels[1]->getText(), "e");
    // Pitch 11 has no entry in the five-name list, so its label keeps e. Pitch 4 has an entry and
    // becomes t.
    set (1, 11.0f);
    EXPECT_EQ (row.valueLabels[1]->getText(), "e");
    set (1, 4.0f);
    EXPECT_EQ (row.valueLabels[1]->getText(), "t");

    // An empty list names nothing, so the name shown last stays.
    row.setScaleNoteNames ({});
    MessagePump::drain();
    EXPECT_EQ (row.valueLabels[1]->getText(), "t");
}
