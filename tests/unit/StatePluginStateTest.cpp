/*
 * Tests how the processor saves and restores its whole state: parameters, the snapshots of each
 * block and of the chainer, the interface value tree and the preset name. Helpers fill one
 * processor with values away from the defaults, capture its state as a host block, an XML element
 * or clipboard text, restore it into another processor and compare the two field by field. The
 * same helpers also feed damaged, hostile and earlier-format input to the readers. Input reaches
 * them through setStateInformation, loadStateFromXmlText, restoreState with a preset-mode flag,
 * and a preset archive. Each test checks that a restore either refuses the input without change or
 * ends with values in range, and that the parameters agree with the current snapshots the engine
 * plays.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "core/Qoktr2FreeAudioProcessor.h"
#include "core/QoPluginState.h"
#include "core/QoPresetFiles.h"
#include "core/QoXmlGuard.h"
#include "tests/support/EngineRenderer.h"
#include <map>
#include <optional>

namespace
{
// Parameter count that the loops walk. The indices used below follow the layout
// currentSnapshotValue reads: three blocks of 76 from index 0, then 228 to 251 outside snapshots,
// the chainer's parameters from 252, and its selector at 319.
constexpr int numParams = 320;

juce::ValueTree uiState (Qoktr2FreeAudioProcessor& p)
{
    // The interface state is a child tree named uistate inside the parameter state;
    // getChildWithName returns an invalid tree if no such child exists.
    return p.valueTreeState->state.getChildWithName ("uistate");
}

juce::MemoryBlock stateBlock (Qoktr2FreeAudioProcessor& p)
{
    juce::MemoryBlock block;
    // Gives what a host would store: the framed binary form that
    // HostBlockHasTheMagicTheLengthAndATrailingZero takes apart.
    p.getStateInformation (block);
    return block;
}

juce::String stateText (Qoktr2FreeAudioProcessor& p)
{
    return p.getStateAsXmlText();
}

juce::String withoutLastPresetFolder (const juce::String& text)
{
    // Removes lastPresetFolder so that two states can be compared as text when only that attribute
    // may differ, as after a restore, which does not read the current preset file back.
    auto xml = juce::parseXML (text);
    xml->removeAttribute ("lastPresetFolder");
    return xml->toString();
}

// A value in the parameter's range away from its default, different per index.
float otherValue (Qoktr2FreeAudioProcessor& p, int index, float salt)
{
    const auto& range = p.parameterTable.getRange (index);
    const float def = p.parameterTable.getDefault (index);
    for (float f : { 0.73f, 0.21f, 0.96f, 0.05f })
    {
        // Tries fixed fractions shifted by salt and by 0.013 per index, wraps the sum into 0 to 1,
        // maps it into the range and snaps it to a legal value. For index 10 with salt 0.37 the
        // first try is fmod(0.73 + 0.37 + 0.13, 1) = 0.23. Snapping can land on the default in
        // small integer or switch ranges, so the next fraction is then tried.
        const float v = range.snapToLegalValue (range.convertFrom0to1 (std::fmod (f + salt + (float) index * 0.013f, 1.0f)));
        if (v != def)
            return v;
    }
    // If all four tries hit the default, the range end is used, or the start when the end is the
    // default.
    return range.end != def ? range.end : range.start;
}

// Changes every kind of value the state holds: all 320 parameters (with the
// snapshot selectors away from 0), stored snapshots that are not current,
// blocks 4 to 8, the chainer's step snapshots, the interface state and the
// preset name.
void changeEverything (Qoktr2FreeAudioProcessor& p, float salt)
{
    // Indices 3, 79 and 155 are offset 3 of each 76-parameter block, and 319 is the chainer's
    // selector; RestoredParametersAreTheStates reads currentSnapshot after setting them. They are
    // set first so that the parameter writes below go into the newly selected snapshots, and the
    // checks of currentSnapshot further down see the new choice.
    p.setParameterByIndex (3, 2.0f);
    p.setParameterByIndex (79, 5.0f);
    p.setParameterByIndex (155, 7.0f);
    p.setParameterByIndex (319, 3.0f);
    // The selectors are skipped so that otherValue cannot move them off the snapshots chosen
    // above.
    for (int i = 0; i < numParams; ++i)
        if (i != 3 && i != 79 && i != 155 && i != 319)
            p.setParameterByIndex (i, otherValue (p, i, salt));

    for (int b = 0; b < 8; ++b)
        for (int s = 0; s < 8; ++s)
        {
            auto& snap = p.blockData[(size_t) b].snapshots[(size_t) s];
            // In blocks 1 to 3 the current snapshot is what the parameters just set describe,
            // because currentSnapshotValue maps those parameters onto it, so it is left alone.
            // Blocks 4 to 8 have no such parameters, and every one of their snapshots is written
            // directly.
            if (b < 3 && s == p.blockData[(size_t) b].currentSnapshot.load())
                continue;
            // Each field gets a small value derived from b and s. For example, block 2 (b = 1),
            // snapshot 5 gets direction 2, size 0 and clockMultiplier 2. Only velocity depends on
            // salt, so two calls with different salts give different block data.
            snap.direction = (b + s) % 4;
            snap.size = (b * 3 + s) % 8;
            snap.clockMultiplier = (s + 1) % 4;
            for (size_t i = 0; i < 8; ++i)
            {
                snap.pitch[i] = (int) (b + s + i) % 12;
                snap.onOff[i] = ((b + s + i) % 3) != 0;
                snap.tie[i] = ((b + i) % 2) != 0;
                snap.octave[i] = (int) (s + i) % 5;
                // The largest value is 0.9 + salt * 0.01, which stays inside the 0 to 1 range that
                // expectAllInRange demands for any salt below 10.
                snap.velocity[i] = 0.1f * (float) ((b + i) % 10) + salt * 0.01f;
                // Gate runs from 0.25 to 0.6 and probability from 0 to 0.875, both inside 0 to 1.
                snap.gate[i] = 0.25f + 0.05f * (float) s;
                snap.probability[i] = 0.125f * (float) i;
                snap.shift[i] = 0.3f + 0.01f * (float) b;
            }
        }

    for (int s = 0; s < 8; ++s)
    {
        auto& snap = p.chainerData.snapshots[(size_t) s];
        for (size_t i = 0; i < 64; ++i)
        {
            // currentSnapshotValue maps no parameter to stepSnapshot, so it is written for every
            // chainer snapshot, the current one included.
            snap.stepSnapshot[i] = (int) (s + i) % 9;
            // stepBlock, direction, size and speed of the current chainer snapshot are parameters
            // 252 to 318, already set above, so only the other snapshots get them here. None of
            // the chainer values use salt, so any two processors filled this way hold the same
            // chainer data.
            if (s != p.chainerData.currentSnapshot.load())
                snap.stepBlock[i] = (int) (s * 7 + i) % 11;
        }
        if (s != p.chainerData.currentSnapshot.load())
        {
            snap.direction = s % 6;
            snap.size = 10 + s;
            snap.speed = s % 3;
        }
    }

    auto ui = uiState (p);
    // Every listed property is set away from its default. midich 9 is a zero-based channel that
    // the engine plays as channel 10, which the round-trip test checks.
    ui.setProperty ("scalelock", 1, nullptr);
    ui.setProperty ("bcpanel_autoscroll", 1, nullptr);
    ui.setProperty ("maintab", 2, nullptr);
    ui.setProperty ("modtab", 1, nullptr);
    ui.setProperty ("midich", 9, nullptr);
    ui.setProperty ("mainscrollpos", 0.25, nullptr);
    ui.setProperty ("bcscrollpos", 0.75, nullptr);
    ui.setProperty ("mwtoslider", 1, nullptr);
    // The six ranges become 0.1, 0.2 and so on up to 0.6.
    for (int r = 1; r <= 6; ++r)
        ui.setProperty ("rndrange" + juce::String (r), 0.1 * r, nullptr);

    p.setPresetName ("Round trip " + juce::String (salt));
    // Set so that the round trip can show the current preset file is written but not read back.
    p.setLastPresetFile ("/tmp/somewhere/Round trip.zip");
}

void expectSameData (Qoktr2FreeAudioProcessor& a, Qoktr2FreeAudioProcessor& b)
{
    // Exact float equality is used, so a value that passes through text must come back as the same
    // float.
    for (int i = 0; i < numParams; ++i)
        EXPECT_EQ (a.getParameterValue (i), b.getParameterValue (i)) << a.parameterIds[i];

    for (size_t blk = 0; blk < 8; ++blk)
        for (size_t s = 0; s < 8; ++s)
        {
            auto& x = a.blockData[blk].snapshots[s];
            auto& y = b.blockData[blk].snapshots[s];
            EXPECT_EQ (x.direction.load(), y.direction.load()) << blk << "/" << s;
            EXPECT_EQ (x.size.load(), y.size.load()) << blk << "/" << s;
            EXPECT_EQ (x.clockMultiplier.load(), y.clockMultiplier.load()) << blk << "/" << s;
            for (size_t i = 0; i < 8; ++i)
            {
                EXPECT_EQ (x.pitch[i].load(), y.pitch[i].load());
                EXPECT_EQ (x.onOff[i].load(), y.onOff[i].load());
                EXPECT_EQ (x.tie[i].load(), y.tie[i].load());
                EXPECT_EQ (x.octave[i].load(), y.octave[i].load());
                EXPECT_EQ (x.velocity[i].load(), y.velocity[i].load());
                EXPECT_EQ (x.gate[i].load(), y.gate[i].load());
                EXPECT_EQ (x.probability[i].load(), y.probability[i].load());
                EXPECT_EQ (x.shift[i].load(), y.shift[i].load());
            }
        }
    // The selector values are compared on their own, apart from the snapshot contents.
    for (size_t blk = 0; blk < 8; ++blk)
        EXPECT_EQ (a.blockData[blk].currentSnapshot.load(), b.blockData[blk].currentSnapshot.load());

    for (size_t s = 0; s < 8; ++s)
    {
        auto& x = a.chainerData.snapshots[s];
        auto& y = b.chainerData.snapshots[s];
        EXPECT_EQ (x.direction.load(), y.direction.load()) << s;
        EXPECT_EQ (x.size.load(), y.size.load()) << s;
        EXPECT_EQ (x.speed.load(), y.speed.load()) << s;
        for (size_t i = 0; i < 64; ++i)
        {
            EXPECT_EQ (x.stepBlock[i].load(), y.stepBlock[i].load()) << s << "/" << i;
            EXPECT_EQ (x.stepSnapshot[i].load(), y.stepSnapshot[i].load()) << s << "/" << i;
        }
    }
    EXPECT_EQ (a.chainerData.currentSnapshot.load(), b.chainerData.currentSnapshot.load());
    // The chainer's on flag is compared as well, although changeEverything leaves it untouched.
    EXPECT_EQ (a.chainerData.on.load(), b.chainerData.on.load());
}

void expectSameUiState (Qoktr2FreeAudioProcessor& a, Qoktr2FreeAudioProcessor& b)
{
    // Walks the records the state itself lists, so any property added to those records is compared
    // too; values are cast to float before comparing.
    for (auto& record : QoPluginState::uiStateRecords())
        EXPECT_EQ ((float) uiState (a).getProperty (record.name), (float) uiState (b).getProperty (record.name))
            << record.name;
}

// Plays a few blocks with incoming MIDI; the processor must keep working.
void playSomeBlocks (Qoktr2FreeAudioProcessor& p)
{
    // The prepared block size matches the buffer. Each of the four blocks carries a note-on for
    // note 60 on channel 1 at sample 10.
    p.prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> audio (2, 256);
    for (int n = 0; n < 4; ++n)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 10);
        p.processBlock (audio, midi);
    }
}
} // namespace

//==============================================================================
TEST (StatePluginState, FullRoundTripAcrossTwoInstancesRestoresEveryValue)
{
    // The target is a fresh instance and changeEverything moved every field of the source first,
    // so no value can match only because both processors start at defaults.
    Qoktr2FreeAudioProcessor source;
    changeEverything (source, 0.0f);
    const auto block = stateBlock (source);

    Qoktr2FreeAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());

    expectSameData (source, restored);
    expectSameUiState (source, restored);
    EXPECT_EQ (restored.presetName.toString(), source.presetName.toString());
    EXPECT_TRUE (restored.getLastPresetFile().isEmpty()) << "the current preset file is not read back";
    // Saving the restored processor must give the source's text, apart from the folder attribute.
    EXPECT_EQ (withoutLastPresetFolder (stateText (restored)), withoutLastPresetFolder (stateText (source)));
    EXPECT_FALSE (restored.restoringState);
    EXPECT_EQ (restored.engine->midiChannel, 10) << "the restored channel plays without an editor";
    // A restore leaves no modified mark in the name and no running timer 2, the timer a parameter
    // edit starts.
    EXPECT_EQ (restored.presetName.toString().containsChar ('*'), false);
    EXPECT_FALSE (restored.isTimerRunning (2));

    // And back again over a processor that holds other values.
    changeEverything (source, 0.37f);
    // The second restore goes over non-default values, so any field the reader skipped would keep
    // the first state's value and fail. Chainer data is the same for both salts, so only the
    // parameters and the blocks test this part.
    const auto second = stateBlock (source);
    restored.setStateInformation (second.getData(), (int) second.getSize());
    expectSameData (source, restored);
}

TEST (StatePluginState, ClipboardTextRoundTripRestoresTheSameState)
{
    Qoktr2FreeAudioProcessor source;
    changeEverything (source, 0.5f);
    const auto text = source.getStateAsXmlText();
    // Clipboard text has the XML declaration followed by a CR LF blank line, unlike the host
    // block, which uses a single space.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QOKTR2FREE "));

    Qoktr2FreeAudioProcessor restored;
    EXPECT_TRUE (restored.loadStateFromXmlText (text));
    expectSameData (source, restored);
    expectSameUiState (source, restored);
}

TEST (StatePluginState, HostBlockHasTheMagicTheLengthAndATrailingZero)
{
    Qoktr2FreeAudioProcessor p;
    const auto block = stateBlock (p);
    const auto* bytes = static_cast<const unsigned char*> (block.getData());
    // The block is a 4-byte magic, a 4-byte little-endian text length, the UTF-8 text and one zero
    // byte, so its size is the length plus 9. A 1,000-byte text gives a 1,009-byte block.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    // The text starts at offset 8 and the trailing zero ends it, so reading it as a C string
    // yields exactly the number of bytes the length field gives.
    const juce::String text (juce::CharPointer_UTF8 ((const char*) bytes + 8));
    EXPECT_EQ ((size_t) text.getNumBytesAsUTF8(), block.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <QOKTR2FREE pluginVersion="));
    // The host form is written on one line, with no CR or LF anywhere in it.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
}

TEST (StatePluginState, ElementListsItsAttributesAndChildrenInOrderWithJucesNumberForms)
{
    Qoktr2FreeAudioProcessor p;
    p.setPresetName ("Bass");
    auto xml = p.createStateXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), juce::String ("QOKTR2FREE"));

    // The order is fixed: seventeen header and interface attributes first, then one attribute per
    // parameter in parameterIds order.
    juce::StringArray expected { "pluginVersion", "presetName", "lastPresetFolder", "scalelock", "bcpanel_autoscroll",
                                 "maintab", "modtab", "midich", "mainscrollpos", "bcscrollpos", "mwtoslider",
                                 "rndrange1", "rndrange2", "rndrange3", "rndrange4", "rndrange5", "rndrange6" };
    expected.addArray (p.parameterIds);
    ASSERT_EQ (xml->getNumAttributes(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (xml->getAttributeName (i), expected[i]) << i;

    juce::StringArray children;
    // Children are the eight block trees in order, then the chainer tree named bc.
    for (auto* child : xml->getChildIterator())
        children.add (child->getTagName());
    EXPECT_EQ (children, juce::StringArray ({ "seqblk1", "seqblk2", "seqblk3", "seqblk4", "seqblk5", "seqblk6",
                                              "seqblk7", "seqblk8", "bc" }));

    struct Form { const char* attribute; const char* text; };
    // Expected texts for a default processor. Values kept as float appear as the double expansion
    // of that float, whole-number parameters end in .0, and midich and maintab are plain integers.
    const Form forms[] {
        { "pluginVersion", "1.600000023841858" },
        { "presetName", "Bass" },
        { "lastPresetFolder", "" },
        { "midich", "0" },
        { "maintab", "0" },
        { "rndrange1", "1.0" },
        { "blk1_vel_stp1", "0.9449999928474426" },
        { "blk1_oct_stp1", "2.0" },
        { "blk1_seqsize", "3.0" },
        { "global_swg", "1.0" },
        { "transp_tp", "12.0" },
    };
    for (auto& f : forms)
        EXPECT_EQ (xml->getStringAttribute (f.attribute), juce::String (f.text)) << f.attribute;

    // 0.945 stored as a double must still be written through float, giving the same digits as
    // blk1_vel_stp1 above; scalelock stored as 1.0 must come out as the integer 1.
    uiState (p).setProperty ("mainscrollpos", 0.945, nullptr);
    uiState (p).setProperty ("scalelock", 1.0, nullptr);
    xml = p.createStateXml();
    EXPECT_EQ (xml->getStringAttribute ("mainscrollpos"), juce::String ("0.9449999928474426")) << "written as a float";
    EXPECT_EQ (xml->getStringAttribute ("scalelock"), juce::String ("1")) << "switches are integers";
}

//==============================================================================
TEST (StatePluginState, PresetModeKeepsTheInterfaceStateAndTheScalerWhileTheScaleIsLocked)
{
    Qoktr2FreeAudioProcessor source;
    changeEverything (source, 0.2f);
    // One source state is applied in preset mode to a target with the scale lock on, and then to
    // one with it off.
    const auto xml = source.createStateXml();

    for (bool locked : { true, false })
    {
        Qoktr2FreeAudioProcessor target;
        // maintab is set on the target so the check can tell whether the restore replaced the
        // interface state.
        uiState (target).setProperty ("scalelock", locked ? 1.0 : 0.0, nullptr);
        uiState (target).setProperty ("maintab", 1, nullptr);
        const auto uiBefore = uiState (target).createCopy();
        std::vector<float> before;
        for (int i = 0; i < numParams; ++i)
            before.push_back (target.getParameterValue (i));

        ASSERT_TRUE (target.restoreState (xml.get(), true));

        for (int i = 0; i < numParams; ++i)
        {
            // Indices 228 to 243, called the scaler here, keep the target's values only while the
            // lock is on; every other parameter takes the state's value.
            const bool scaler = i >= 228 && i <= 243;
            const float expected = (locked && scaler) ? before[(size_t) i] : source.getParameterValue (i);
            EXPECT_EQ (target.getParameterValue (i), expected) << target.parameterIds[i] << " locked " << locked;
        }
        EXPECT_TRUE (uiState (target).isEquivalentTo (uiBefore)) << "preset mode leaves the interface state alone";
        EXPECT_EQ (target.presetName.toString(), source.presetName.toString());
        // midich belongs to the interface state, so in preset mode the engine keeps the target's
        // default channel 1 rather than the state's 10.
        EXPECT_EQ (target.engine->midiChannel, 1) << "the channel is interface state";
    }

    // Full mode takes everything, the scaler and the lock itself included.
    Qoktr2FreeAudioProcessor target;
    // The target is locked and the source unlocked, so in full mode the lock itself must be
    // overwritten, which expectSameUiState checks against the source's 0.
    uiState (target).setProperty ("scalelock", 1.0, nullptr);
    uiState (source).setProperty ("scalelock", 0, nullptr);
    ASSERT_TRUE (target.restoreState (source.createStateXml().get(), false));
    for (int i = 0; i < numParams; ++i)
        EXPECT_EQ (target.getParameterValue (i), source.getParameterValue (i)) << target.parameterIds[i];
    expectSameUiState (source, target);
}

TEST (StatePluginState, RestoredParametersAreTheStatesEvenWhenSnapshotSelectorsChange)
{
    // The state: block 1 on snapshot 2, the chainer on snapshot 5, with
    // values that differ from what the target holds in those snapshots.
    Qoktr2FreeAudioProcessor source;
    // Only the two selectors move, block 1 to snapshot 2 and the chainer to snapshot 5, plus a few
    // parameters that belong to snapshots.
    source.setParameterByIndex (3, 2.0f);
    source.setParameterByIndex (319, 5.0f);
    // In currentSnapshotValue's layout these are block 1's direction, clock multiplier and size (0
    // to 2), the pitches of steps 1 and 2 (4 and 5), step 5's velocity (40) and step 8's shift
    // (67). They also include chainer step blocks 1, 2 and 49, and its direction, size and speed
    // (316 to 318).
    for (int i : { 0, 1, 2, 4, 5, 40, 67, 252, 253, 300, 316, 317, 318 })
        source.setParameterByIndex (i, otherValue (source, i, 0.4f));
    const auto xml = source.createStateXml();

    Qoktr2FreeAudioProcessor target;
    // The target already holds other contents in those two snapshots, so a reader that recalled
    // the newly selected snapshots into the parameters would show these values instead of the
    // state's.
    auto& old = target.blockData[0].snapshots[2];
    old.direction = 3;
    old.clockMultiplier = 3;
    old.size = 0;
    old.pitch[0] = 11;
    auto& oldChainer = target.chainerData.snapshots[5];
    oldChainer.size = 63;
    oldChainer.stepBlock[0] = 9;

    ASSERT_TRUE (target.restoreState (xml.get(), false));
    for (int i = 0; i < numParams; ++i)
        EXPECT_EQ (target.getParameterValue (i), source.getParameterValue (i)) << target.parameterIds[i];
    // The selectors themselves are restored, so the state's values now live in snapshot 2 of block
    // 1 and snapshot 5 of the chainer.
    EXPECT_EQ (target.blockData[0].currentSnapshot.load(), 2);
    EXPECT_EQ (target.chainerData.currentSnapshot.load(), 5);
    expectSameData (source, target);
}

TEST (StatePluginState, RestoreStopsAPendingModifiedMarkAndDoesNotMarkItself)
{
    Qoktr2FreeAudioProcessor source;
    source.setPresetName ("Clean");
    const auto block = stateBlock (source);

    Qoktr2FreeAudioProcessor target;
    // The edit starts timer 2, the pending modified mark. The restore must cancel it, and the name
    // check shows that the restore does not mark the name itself.
    target.setParameterByIndex (10, 5.0f);
    ASSERT_TRUE (target.isTimerRunning (2)) << "an edit starts the modified mark";
    target.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FALSE (target.isTimerRunning (2));
    EXPECT_EQ (target.presetName.toString(), juce::String ("Clean"));
}

TEST (StatePluginState, MissingPresetNameEmptiesTheName)
{
    Qoktr2FreeAudioProcessor p;
    p.setPresetName ("Bass");
    auto xml = p.createStateXml();
    // With presetName absent, the restore clears the target's earlier name instead of keeping it.
    xml->removeAttribute ("presetName");
    Qoktr2FreeAudioProcessor target;
    target.setPresetName ("Other");
    ASSERT_TRUE (target.restoreState (xml.get(), false));
    EXPECT_TRUE (target.presetName.toString().isEmpty());
}

//==============================================================================
namespace
{
juce::MemoryBlock blockFromText (const juce::String& text, juce::uint32 magic = QoPluginState::binaryMagic)
{
    // Frames any text the same way the writer does, with a magic that can be replaced. writeInt
    // writes little-endian, matching the length check above, and a zero byte follows as in a real
    // block.
    juce::MemoryOutputStream out;
    out.writeInt ((int) magic);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return out.getMemoryBlock();
}

void expectAllInRange (Qoktr2FreeAudioProcessor& p)
{
    // Checks what a restore must leave whatever it read. Parameters must be finite and inside
    // their ranges, interface values finite and, for records marked limited, inside their limits.
    // Every block snapshot's velocity and gate must lie in 0 to 1 and its pitch in 0 to 11.
    for (int i = 0; i < numParams; ++i)
    {
        const float v = p.getParameterValue (i);
        const auto& range = p.parameterTable.getRange (i);
        EXPECT_TRUE (std::isfinite (v)) << p.parameterIds[i];
        EXPECT_GE (v, range.start) << p.parameterIds[i];
        EXPECT_LE (v, range.end) << p.parameterIds[i];
    }
    auto ui = uiState (p);
    for (auto& record : QoPluginState::uiStateRecords())
    {
        const double v = ui.getProperty (record.name);
        EXPECT_TRUE (std::isfinite (v)) << record.name;
        if (record.limited)
        {
            EXPECT_GE (v, record.minValue) << record.name;
            EXPECT_LE (v, record.maxValue) << record.name;
        }
    }
    for (auto& block : p.blockData)
        for (auto& snap : block.snapshots)
            for (size_t i = 0; i < 8; ++i)
            {
                EXPECT_TRUE (snap.velocity[i] >= 0.0f && snap.velocity[i] <= 1.0f);
                EXPECT_TRUE (snap.gate[i] >= 0.0f && snap.gate[i] <= 1.0f);
                EXPECT_TRUE (snap.pitch[i] >= 0 && snap.pitch[i] <= 11);
            }
}
} // namespace

TEST (StatePluginState, HostileInputChangesNothingOrEndsWithEveryValueInRange)
{
    Qoktr2FreeAudioProcessor reference;
    // The reference uses a different salt from the processors under test, so any accepted state
    // shows up as a change.
    changeEverything (reference, 0.6f);
    const auto goodText = reference.getStateAsXmlText();
    const auto goodBlock = stateBlock (reference);

    auto modified = [&] (std::function<void (juce::XmlElement&)> edit)
    {
        // Parses the good text, lets the case edit the element and writes it back, so each case
        // changes only the parts it names.
        auto xml = juce::parseXML (goodText);
        edit (*xml);
        return xml->toString();
    };

    enum class Expect { unchanged, inRange };
    struct Case
    {
        juce::String name;
        juce::MemoryBlock block;
        Expect expect;
    };

    // Five MiB of spaces inside the root tag keep the XML well formed, so when this case is
    // refused it can only be because of the text's size.
    const juce::String bigPadding = juce::String::repeatedString (" ", 5 * 1024 * 1024);
    // Unchanged cases must be refused whole. inRange cases are accepted and must end with every
    // value in range. The truncated blob keeps its header, so its length field promises more bytes
    // than follow. The zero-length case clears bytes 4 to 7 of a good block. The invalid UTF-8
    // case puts 0xff at offset 60, inside the text. A lower-case root is expected to be accepted.
    std::vector<Case> cases {
        { "wrong root", blockFromText (goodText.replace ("QOKTR2FREE", "OTHERPLUGIN")), Expect::unchanged },
        { "truncated blob", juce::MemoryBlock (goodBlock.getData(), goodBlock.getSize() / 2), Expect::unchanged },
        { "wrong magic", blockFromText (goodText, 0x12345678), Expect::unchanged },
        { "eight bytes", juce::MemoryBlock (goodBlock.getData(), 8), Expect::unchanged },
        { "zero length", [&] { auto b = goodBlock; b[4] = b[5] = b[6] = b[7] = 0; return b; }(), Expect::unchanged },
        { "not xml", blockFromText ("QOKTR2FREE presetName=\"x\""), Expect::unchanged },
        { "entity definitions",
          blockFromText ("<?xml version=\"1.0\"?><!DOCTYPE QOKTR2FREE [<!ENTITY n \"Evil\">]>"
                         + goodText.fromFirstOccurrenceOf ("?>", false, false).replace ("presetName=\"", "presetName=\"&n;")),
          Expect::unchanged },
        { "huge text", blockFromText (goodText.replace ("<QOKTR2FREE ", "<QOKTR2FREE " + bigPadding)), Expect::unchanged },
        { "invalid utf-8", [&] { auto b = goodBlock; static_cast<char*> (b.getData())[60] = (char) 0xff; return b; }(),
          Expect::unchanged },
        { "nan and out of range",
          blockFromText (modified ([] (juce::XmlElement& e)
          {
              // Non-numbers, infinities, huge and negative values go into parameter and interface
              // attributes; maintab gets an integer far beyond the range of int.
              e.setAttribute ("blk1_vel_stp1", "nan");
              e.setAttribute ("blk1_pitch_stp2", "inf");
              e.setAttribute ("blk2_seqsize", "-1e30");
              e.setAttribute ("bc_seqsize", "1e30");
              e.setAttribute ("global_swg", "-inf");
              e.setAttribute ("midich", "99");
              e.setAttribute ("scalelock", "-7");
              e.setAttribute ("mwtoslider", "12");
              e.setAttribute ("mainscrollpos", "nan");
              e.setAttribute ("bcscrollpos", "-3");
              e.setAttribute ("rndrange1", "inf");
              e.setAttribute ("rndrange2", "4.5");
              e.setAttribute ("maintab", "999999999999999999999999");
              // The first snapshot of block 2's tree gets bad values too, so the readers of the
              // child trees are checked and not only the top-level attributes.
              if (auto* blk = e.getChildByName ("seqblk2"))
                  if (auto* snap = blk->getChildElement (0))
                  {
                      snap->setAttribute ("blk2_vel_stp1", "nan");
                      snap->setAttribute ("blk2_pitch_stp1", "4000000000");
                      snap->setAttribute ("blk2_gate_stp1", "-5");
                  }
          })),
          Expect::inRange },
        { "missing children and attributes",
          blockFromText (modified ([] (juce::XmlElement& e)
          {
              // All children and a few attributes are removed, so the readers must supply values
              // for data the state lacks.
              e.deleteAllChildElements();
              for (auto id : { "blk1_seqsize", "bc_stpblk4", "transp_tp", "midich", "rndrange3" })
                  e.removeAttribute (id);
          })),
          Expect::inRange },
        { "lower-case root", blockFromText (goodText.replace ("QOKTR2FREE", "qoktr2free")), Expect::inRange },
    };

    for (auto& c : cases)
    {
        Qoktr2FreeAudioProcessor p;
        // Each processor uses yet another salt, so a restore that is accepted always differs from
        // what the processor held before.
        changeEverything (p, 0.9f);
        const auto before = stateText (p);

        p.setStateInformation (c.block.getData(), (int) c.block.getSize());
        // restoringState must be false again after any input, whether the processor accepted it or
        // refused it.
        EXPECT_FALSE (p.restoringState) << c.name;

        if (c.expect == Expect::unchanged)
            EXPECT_EQ (stateText (p), before) << c.name;
        else
        {
            EXPECT_NE (stateText (p), before) << c.name;
            expectAllInRange (p);
        }

        // Whatever the processor read, it must then prepare and process incoming MIDI.
        playSomeBlocks (p);
    }
}

TEST (StatePluginState, SanitisedValuesTakeDefaultsAndRangeEnds)
{
    Qoktr2FreeAudioProcessor source;
    auto xml = source.createStateXml();
    xml->setAttribute ("blk1_vel_stp1", "nan");
    xml->setAttribute ("blk1_seqsize", "42");
    xml->setAttribute ("transp_tp", "abc");
    xml->removeAttribute ("global_oct");
    xml->setAttribute ("midich", "99");
    xml->setAttribute ("rndrange2", "nan");
    xml->setAttribute ("rndrange3", "-0.5");
    xml->setAttribute ("bcscrollpos", "1.5");
    xml->setAttribute ("scalelock", "3");
    xml->setAttribute ("maintab", "7");
    xml->removeAttribute ("rndrange4");
    // Without block and chainer trees the parameters are all the state says
    // of the current snapshots (with trees, those would give way to them).
    xml->deleteAllChildElements();

    Qoktr2FreeAudioProcessor p;
    // Index 36, which currentSnapshotValue reads as the first step's velocity of block 1, is moved
    // from its start value so that a restore that left it alone would be noticed.
    p.setParameterByIndex (36, 0.2f);
    ASSERT_TRUE (p.restoreState (xml.get(), false));
    const int vel = p.parameterIds.indexOf ("blk1_vel_stp1");
    EXPECT_FLOAT_EQ (p.getParameterValue (vel), p.parameterTable.getDefault (vel)) << "non-number: default";
    // 42 lies above the range, so the value is clamped to the upper end, 7, instead of being reset
    // to the default.
    EXPECT_FLOAT_EQ (p.getParameterValue (p.parameterIds.indexOf ("blk1_seqsize")), 7.0f) << "range end";
    EXPECT_FLOAT_EQ (p.getParameterValue (p.parameterIds.indexOf ("transp_tp")), 0.0f) << "text reads as 0";
    EXPECT_FLOAT_EQ (p.getParameterValue (p.parameterIds.indexOf ("global_oct")), 0.0f) << "missing reads as 0";

    auto ui = uiState (p);
    // 99 is clamped to 15, the highest zero-based channel, and the engine plays channel 16.
    EXPECT_EQ ((int) ui.getProperty ("midich"), 15);
    EXPECT_EQ (p.engine->midiChannel, 16);
    // A non-number in a limited interface value takes that value's default, 1.0 here, the same
    // value a missing rndrange4 gets. Out-of-range values are clamped instead: -0.5 goes to 0, 1.5
    // to 1 and scalelock 3 to 1.
    EXPECT_DOUBLE_EQ ((double) ui.getProperty ("rndrange2"), 1.0);
    EXPECT_DOUBLE_EQ ((double) ui.getProperty ("rndrange3"), 0.0);
    EXPECT_DOUBLE_EQ ((double) ui.getProperty ("rndrange4"), 1.0) << "missing: default";
    EXPECT_DOUBLE_EQ ((double) ui.getProperty ("bcscrollpos"), 1.0);
    EXPECT_EQ ((int) ui.getProperty ("scalelock"), 1);
    EXPECT_EQ ((int) ui.getProperty ("maintab"), 7) << "the tab is kept as stored";

    // The restore is repeated over the same processor, so the check shows that a missing channel
    // is reset to 0 (channel 1 in the engine) rather than keeping the 15 left by the first
    // restore.
    xml->removeAttribute ("midich");
    ASSERT_TRUE (p.restoreState (xml.get(), false));
    EXPECT_EQ ((int) uiState (p).getProperty ("midich"), 0) << "a missing channel ends at channel 1";
    EXPECT_EQ (p.engine->midiChannel, 1);
}

TEST (StatePluginState, ClipboardTextThatIsNoStateChangesNothing)
{
    Qoktr2FreeAudioProcessor p;
    changeEverything (p, 0.3f);
    const auto before = stateText (p);
    // An empty string, plain text, another root, an unclosed root and a root that uses a declared
    // entity must each be refused.
    for (auto text : { juce::String(), juce::String ("hello"), juce::String ("<OTHER a=\"1\"/>"),
                       juce::String ("<QOKTR2FREE presetName=\"x\">"),
                       juce::String ("<!DOCTYPE QOKTR2FREE [<!ENTITY a \"b\">]><QOKTR2FREE presetName=\"&a;\"/>") })
    {
        EXPECT_FALSE (p.loadStateFromXmlText (text)) << text;
        EXPECT_EQ (stateText (p), before) << text;
        EXPECT_FALSE (p.restoringState);
    }
    // A null element is refused too.
    EXPECT_FALSE (p.restoreState (nullptr, false));
}

TEST (StatePluginState, RestoreFromAnotherThreadLeavesTheInterfaceStateToTheMessageThread)
{
    Qoktr2FreeAudioProcessor source;
    changeEverything (source, 0.1f);
    const auto block = stateBlock (source);

    Qoktr2FreeAudioProcessor target;
    const auto uiBefore = uiState (target).createCopy();
    bool accepted = false;
    // The state is applied through pluginState on a thread other than the message thread. The
    // interface tree must stay as it was until applyPendingUiState runs.
    std::thread host ([&] { accepted = target.pluginState.setStateInformation (block.getData(), (int) block.getSize()); });
    host.join();
    ASSERT_TRUE (accepted);

    EXPECT_TRUE (uiState (target).isEquivalentTo (uiBefore)) << "not touched off the message thread";
    juce::String savedRightAway;
    // A save right after the restore, also off the message thread, must already hold the restored
    // interface values even though the tree has not changed yet.
    std::thread hostSaves ([&] { savedRightAway = target.getStateAsXmlText(); });
    hostSaves.join();
    EXPECT_EQ (withoutLastPresetFolder (savedRightAway), withoutLastPresetFolder (stateText (source)))
        << "a save right after the restore holds the restored values";
    for (int i = 0; i < numParams; ++i)
        EXPECT_EQ (target.getParameterValue (i), source.getParameterValue (i)) << target.parameterIds[i];
    // The engine's channel already follows the state (9 stored, channel 10) before the message
    // thread applies anything.
    EXPECT_EQ (target.engine->midiChannel, 10);

    // Only after the pending interface state is applied do the tree and the preset name match the
    // source.
    target.pluginState.applyPendingUiState();
    expectSameUiState (source, target);
    EXPECT_EQ (target.presetName.toString(), source.presetName.toString());
}

namespace
{
// The plain value that parameter index should show for the current snapshot
// of its block or of the chainer; nothing for parameters outside snapshots.
std::optional<float> currentSnapshotValue (Qoktr2FreeAudioProcessor& p, int index)
{
    // Indices below 228 form three blocks of 76. Offsets 0 to 2 are direction, clock multiplier
    // and size, offset 3 is the selector, and 68 to 75 lie outside snapshots. Offsets 4 to 67 form
    // eight groups of eight steps. For example, index 100 is block 2, offset 24, group (24 - 4) /
    // 8 = 2, which is tie, at step 4, so the fifth step's tie.
    if (index < 228)
    {
        const int b = index / 76, o = index % 76;
        if (o == 3 || o >= 68)
            return {};
        auto& data = p.blockData[(size_t) b];
        auto& s = data.snapshots[(size_t) data.currentSnapshot.load()];
        if (o == 0) return (float) s.direction.load();
        if (o == 1) return (float) s.clockMultiplier.load();
        if (o == 2) return (float) s.size.load();
        const auto step = (size_t) ((o - 4) % 8);
        switch ((o - 4) / 8)
        {
            case 0:  return (float) s.pitch[step].load();
            case 1:  return s.onOff[step].load() ? 1.0f : 0.0f;
            case 2:  return s.tie[step].load() ? 1.0f : 0.0f;
            case 3:  return (float) s.octave[step].load();
            case 4:  return s.velocity[step].load();
            case 5:  return s.gate[step].load();
            case 6:  return s.probability[step].load();
            default: return s.shift[step].load();
        }
    }

    // Above the blocks, 252 to 315 are the 64 step blocks of the current chainer snapshot, and 316
    // to 318 are its direction, size and speed. Indices 228 to 251 and the selector 319 return
    // nothing.
    auto& c = p.chainerData.snapshots[(size_t) p.chainerData.currentSnapshot.load()];
    if (index >= 252 && index < 316) return (float) c.stepBlock[(size_t) (index - 252)].load();
    if (index == 316) return (float) c.direction.load();
    if (index == 317) return (float) c.size.load();
    if (index == 318) return (float) c.speed.load();
    return {};
}

struct HostSpy : juce::AudioProcessorListener
{
    // Counts each notice the host gets for a parameter index; other change notices are ignored.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++counts[index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    std::map<int, int> counts;
};

std::vector<EngineRenderer::Event> playFourBars (EngineRenderer& r)
{
    r.play();
    // Renders 4 * 4 * 0.5 = 8 seconds of samples, 352,800 at 44,100 Hz, and returns the note-ons
    // so that whole patterns can be compared.
    r.renderSamples ((long long) (4 * 4 * 0.5 * r.sampleRate));
    return r.noteOns();
}
} // namespace

TEST (StatePluginState, AStateThatDisagreesWithItselfEndsWithTheHostShowingWhatPlays)
{
    // Parameters at their defaults beside block and chainer trees that say
    // otherwise: every child attribute replaced by one text. What the trees
    // hold plays, so the parameters must show it, and a host that then sets
    // every parameter to its default must get the default pattern back.
    enum class Entry { host, clipboard, preset };
    // Each fill text replaces every snapshot attribute of every child: non-numbers, infinity,
    // negative and huge values, and a plain 1. Each fill goes through all three ways in.
    const char* const fills[] = { "nan", "inf", "-5", "1000000000", "1" };
    const Entry entries[] = { Entry::host, Entry::clipboard, Entry::preset };

    EngineRenderer reference;
    const auto defaultPattern = playFourBars (reference);
    ASSERT_FALSE (defaultPattern.empty());

    for (auto entry : entries)
    {
        for (const juce::String fill : fills)
        {
            const auto name = fill + " / " + juce::String ((int) entry);
            Qoktr2FreeAudioProcessor source;
            auto xml = source.createStateXml();
            for (auto* child : xml->getChildIterator())
                for (auto* snapshot : child->getChildIterator())
                    for (int a = 0; a < snapshot->getNumAttributes(); ++a)
                        snapshot->setAttribute (snapshot->getAttributeName (a), fill);

            EngineRenderer r;
            auto& p = r.processor;
            std::map<int, float> before;
            for (int i = 0; i < numParams; ++i)
                before[i] = p.getParameterValue (i);

            HostSpy spy;
            p.addListener (&spy);
            if (entry == Entry::host)
            {
                juce::MemoryBlock block;
                // copyXmlToBinary produces the framework's own binary form rather than the
                // magic-framed one, and setStateInformation is expected to accept it as well.
                juce::AudioProcessor::copyXmlToBinary (*xml, block);
                p.setStateInformation (block.getData(), (int) block.getSize());
            }
            else if (entry == Entry::clipboard)
            {
                ASSERT_TRUE (p.loadStateFromXmlText (xml->toString())) << name;
            }
            else
            {
                ASSERT_TRUE (p.restoreState (xml.get(), true)) << name;
            }
            p.removeListener (&spy);

            int changed = 0;
            for (int i = 0; i < numParams; ++i)
            {
                // Every parameter backed by a snapshot must equal that snapshot's value in what
                // the engine now plays. Any parameter that moved must have reached the listener at
                // least once.
                if (const auto expected = currentSnapshotValue (p, i))
                {
                    EXPECT_EQ (p.getParameterValue (i), *expected) << name << ": " << p.parameterIds[i];
                }
                if (p.getParameterValue (i) != before[i])
                {
                    ++changed;
                    EXPECT_GE (spy.counts[i], 1) << name << ": the host is told of " << p.parameterIds[i];
                }
            }
            // More than 40 changes show that the checked values from the trees really replaced the
            // default parameters.
            EXPECT_GT (changed, 40) << name;

            // Every attribute written back is a checked value: the children's
            // snapshot numbers too, never the text that came in.
            const auto back = p.createStateXml();
            for (auto* child : back->getChildIterator())
                for (auto* snapshot : child->getChildIterator())
                    for (int a = 0; a < snapshot->getNumAttributes(); ++a)
                    {
                        const auto text = snapshot->getAttributeValue (a);
                        // Each child attribute written back must be a plain finite number from 0
                        // to 63, never the fill text.
                        EXPECT_TRUE (text.containsOnly ("0123456789.e-") && std::isfinite (text.getDoubleValue())
                                     && text.getDoubleValue() >= 0.0 && text.getDoubleValue() <= 63.0)
                            << name << ": " << snapshot->getAttributeName (a) << "=" << text;
                    }

            // The host sets every parameter to its default, as a host's reset does.
            for (int i = 0; i < numParams; ++i)
                p.getParameters()[i]->setValueNotifyingHost (p.parameterTable.getRange (i).convertTo0to1 (p.parameterTable.getDefault (i)));
            // The reset goes through setValueNotifyingHost, so it must also bring the current
            // snapshots back; the engine must then play the same note-ons as a fresh processor.
            EXPECT_EQ (playFourBars (r), defaultPattern) << name;
        }
    }
}

TEST (StatePluginState, AStateThatAgreesWithItselfRestoresWithoutAnyRecall)
{
    // Every state the plug-in writes agrees with itself: once its parameters
    // are set, reading its trees leaves every parameter as it is.
    Qoktr2FreeAudioProcessor source;
    changeEverything (source, 0.2f);
    const auto xml = source.createStateXml();

    Qoktr2FreeAudioProcessor target;
    ASSERT_TRUE (target.restoreState (xml.get(), false));
    expectSameData (source, target);
    EXPECT_EQ (withoutLastPresetFolder (stateText (target)), withoutLastPresetFolder (stateText (source)));

    HostSpy spy;
    target.addListener (&spy);
    // Restoring the same state over itself must change nothing, so the listener hears of no index
    // at all.
    ASSERT_TRUE (target.restoreState (xml.get(), false));
    target.removeListener (&spy);
    EXPECT_TRUE (spy.counts.empty()) << "the listener hears of no parameter: none changed";
    expectSameData (source, target);
}

//==============================================================================
namespace
{
// The first length characters of a text that repeats plain letters, the
// characters the writer escapes, and characters of two to four bytes.
juce::String mixedText (int length)
{
    // Characters repeat in this order. 0xe9, 0x20ac and 0x1f600 take two, three and four bytes in
    // UTF-8, and the writer has to escape the ampersand, angle brackets, quotes, newline and tab.
    static const juce::juce_wchar pattern[] = { 'B', 'a', 's', 's', ' ', 0xe9, '&', '<', '>', '"', '\'', '\n', '\t', 0x20ac, 0x1f600 };
    juce::String text;
    // No character needs more than four UTF-8 bytes, so the text is allocated once.
    text.preallocateBytes ((size_t) length * 4);
    for (int i = 0; i < length; ++i)
        text += pattern[(size_t) i % std::size (pattern)];
    return text;
}

// The state as versions that kept the whole preset name and preset file
// path wrote it: the same element, with both as they were.
std::unique_ptr<juce::XmlElement> earlierState (Qoktr2FreeAudioProcessor& p, const juce::String& name, const juce::String& path)
{
    // Starts from the state this version writes and only replaces the name and folder, so every
    // other value matches the source.
    auto xml = p.createStateXml();
    xml->setAttribute ("presetName", name);
    xml->setAttribute ("lastPresetFolder", path);
    return xml;
}

juce::File presetArchive (const juce::File& file, const juce::String& text)
{
    juce::ZipFile::Builder builder;
    // A single entry stored with compression level 1. The true flag makes the stream keep its own
    // copy of the bytes, so it does not depend on the temporary UTF-8 buffer.
    builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 1,
                      "earlier.qopreset", juce::Time::getCurrentTime());
    // FileOutputStream appends to an existing file, so the previous case's archive is deleted
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    EXPECT_TRUE (builder.writeToStream (out, nullptr));
    return file;
}
} // namespace

TEST (StatePluginState, AStateFromAnEarlierVersionWithALongerNameLoadsWholeWithTheNameCut)
{
    // A fresh folder under the home directory holds the archives and is deleted at the end.
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getNonexistentChildFile ("earlier", {}, false);
    ASSERT_TRUE (folder.createDirectory());
    Qoktr2FreeAudioProcessor source;
    changeEverything (source, 0.4f);

    struct Case { juce::String label; juce::String name; juce::String path; };
    const std::vector<Case> cases {
        { "1,025 letters", juce::String::repeatedString ("x", 1025), "/tmp/x.zip" },
        { "5,000 mixed characters and as long a path", mixedText (5000), "/tmp/" + mixedText (5000) },
        { "300,000 letters", juce::String::repeatedString ("y", 300000), {} },
        { "300,000 mixed characters", mixedText (300000), {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label.toStdString());
        const auto xml = earlierState (source, c.name, c.path);
        const auto expectedName = c.name.substring (0, QoPluginState::maxPresetNameLength);
        // Every case's name is longer than maxPresetNameLength, which this confirms, so the
        // expected name is its first maxPresetNameLength characters.
        ASSERT_EQ (expectedName.length(), QoPluginState::maxPresetNameLength);

        {
            juce::MemoryBlock block;
            juce::AudioProcessor::copyXmlToBinary (*xml, block);
            Qoktr2FreeAudioProcessor host;
            // The host entry accepts the oversized name, cuts it and still restores every other
            // value.
            EXPECT_TRUE (host.pluginState.setStateInformation (block.getData(), (int) block.getSize()));
            EXPECT_EQ (host.presetName.toString(), expectedName);
            expectSameData (source, host);
            expectSameUiState (source, host);

            // Saved again, it is what this version writes, and loads again.
            const auto again = stateBlock (host);
            Qoktr2FreeAudioProcessor next;
            EXPECT_TRUE (next.pluginState.setStateInformation (again.getData(), (int) again.getSize()));
            EXPECT_EQ (next.presetName.toString(), expectedName);
        }
        {
            // An element from anywhere else: the reader cuts the name itself.
            Qoktr2FreeAudioProcessor direct;
            // A caller that passes an element directly gets the same cut, made by the reader
            // itself.
            EXPECT_TRUE (direct.restoreState (xml.get(), false));
            EXPECT_EQ (direct.presetName.toString(), expectedName);
            expectSameData (source, direct);
        }
        {
            Qoktr2FreeAudioProcessor pasted;
            EXPECT_TRUE (pasted.loadStateFromXmlText (xml->toString()));
            EXPECT_EQ (pasted.presetName.toString(), expectedName);
            expectSameData (source, pasted);
        }
        {
            Qoktr2FreeAudioProcessor loaded;
            QoPresetFiles presets (loaded);
            const auto file = presetArchive (folder.getChildFile ("earlier.zip"), xml->toString());
            // The preset archive path must also report restored and cut the name.
            EXPECT_EQ (presets.loadPresetFile (file), QoPresetFiles::LoadResult::restored);
            EXPECT_EQ (loaded.presetName.toString(), expectedName);
            expectSameData (source, loaded);
        }
    }

    // A text over the size limit, or a name that is no text, is still
    // refused whole.
    Qoktr2FreeAudioProcessor target;
    changeEverything (target, 0.8f);
    const auto before = stateText (target);
    juce::MemoryBlock tooLarge;
    // A name of maxTextBytes letters alone makes the text too large, so the whole state is
    // refused.
    juce::AudioProcessor::copyXmlToBinary (*earlierState (source, juce::String::repeatedString ("z", (int) QoXmlGuard::maxTextBytes), {}), tooLarge);
    EXPECT_FALSE (target.pluginState.setStateInformation (tooLarge.getData(), (int) tooLarge.getSize()));

    juce::MemoryBlock notText;
    juce::AudioProcessor::copyXmlToBinary (*earlierState (source, juce::String::repeatedString ("z", 5000), {}), notText);
    const std::string bytes (static_cast<const char*> (notText.getData()), notText.getSize());
    // 0xc0 never occurs in valid UTF-8. It goes 3,000 bytes into the run of 5,000 z, so the XML
    // structure stays intact and only the encoding is wrong.
    static_cast<char*> (notText.getData())[bytes.find (std::string (5000, 'z')) + 3000] = (char) 0xc0;
    EXPECT_FALSE (target.pluginState.setStateInformation (notText.getData(), (int) notText.getSize()));
    // Neither refusal changed anything the target held.
    EXPECT_EQ (stateText (target), before);
    folder.deleteRecursively();
}

TEST (StatePluginState, AStateWithoutABlockOrTheChainerLeavesThatDataAsItWas)
{
    Qoktr2FreeAudioProcessor source;
    changeEverything (source, 0.4f);
    auto xml = source.createStateXml();
    // Block 3's tree (blockData[2]) and the chainer tree are taken out of the state.
    xml->removeChildElement (xml->getChildByName ("seqblk3"), true);
    xml->removeChildElement (xml->getChildByName ("bc"), true);

    Qoktr2FreeAudioProcessor target;
    changeEverything (target, 0.8f);
    // Chainer data from changeEverything does not depend on salt, so bumping stepBlock[0] makes
    // each target chainer snapshot differ from the source's, which expectSnapshots asserts first.
    for (auto& snap : target.chainerData.snapshots)
        snap.stepBlock[0] = (snap.stepBlock[0] + 1) % 11;
    // Copies of the trees as they were before the restore, taken after every change to the target.
    const auto block3 = target.blockData[2].writeToTree().createCopy();
    const auto chainer = target.chainerData.writeToTree().createCopy();
    ASSERT_EQ (block3.getNumChildren(), 8);
    ASSERT_EQ (chainer.getNumChildren(), 8);

    ASSERT_TRUE (target.restoreState (xml.get(), false));

    // The stored snapshots stay; the current one, like every current
    // snapshot, holds what the state's parameters say.
    auto expectSnapshots = [] (const juce::ValueTree& now, const juce::ValueTree& before, const juce::ValueTree& fromState, int current)
    {
        for (int s = 0; s < before.getNumChildren(); ++s)
        {
            // The snapshots must differ before the restore, otherwise the next check could not
            // tell which of the two sources a snapshot came from.
            EXPECT_FALSE (before.getChild (s).isEquivalentTo (fromState.getChild (s))) << s;
            // After the restore, the current snapshot holds the state's values, carried by its
            // parameters, and the other snapshots keep what the target held before.
            EXPECT_TRUE (now.getChild (s).isEquivalentTo ((s == current ? fromState : before).getChild (s))) << s;
        }
    };
    // Block 3's selector comes from the parameters in the state, so the current snapshot is read
    // from the target after the restore.
    expectSnapshots (target.blockData[2].writeToTree(), block3, source.blockData[2].writeToTree(),
                     target.blockData[2].currentSnapshot.load());
    expectSnapshots (target.chainerData.writeToTree(), chainer, source.chainerData.writeToTree(),
                     target.chainerData.currentSnapshot.load());
    // Block 2's tree was present in the state, so it matches the source completely.
    EXPECT_TRUE (target.blockData[1].writeToTree().isEquivalentTo (source.blockData[1].writeToTree()));
}
