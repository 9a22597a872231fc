#pragma once

#include <atomic>
#include <memory>
#include <vector>
#include "engine/QoAudioProcBase.h"
#include "engine/ChainerEngine.h"
#include "engine/BlockEngine.h"
#include "engine/MidiInputTracker.h"
#include "engine/NoteEvent.h"
#include "engine/TriggerState.h"

class ChainerData;
class BlockData;
struct GlobalPlaySettings;
class MidiTriggerSettings;

// The sequencer engine: per audio block, turns the host transport, the
// incoming MIDI and the chainer and block data into MIDI notes.
//
// The playing chainer step and block step are published through atomics; the
// owner copies them into its two juce::Value objects on the message thread
// (publishStepValues), so nothing on the audio thread touches a Value.
class QoKTR2_MainEngine : public QoAudioProcBase
{
public:
    static constexpr int numBlocks = 8;

    QoKTR2_MainEngine (ChainerData* chainerData, BlockData* firstBlockData,
                       GlobalPlaySettings* globals, juce::Value* chainerStepValue,
                       juce::Value* blockStepValue, MidiTriggerSettings* triggerSettings);
    ~QoKTR2_MainEngine() override;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    // Takes a larger block size from the audio thread: buffers grow, every
    // clock keeps its position.
    void resize (const juce::dsp::ProcessSpec& newSpec);
    void processBlockMidi (juce::MidiBuffer& midiIn, juce::MidiBuffer& midiOut,
                           QoRootScaleHandler& scaleHandler,
                           std::vector<TransposeEvent>& transposeEvents, int numSamples) override;
    void reset() override {}

    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
    void setMidiChannel (int channel) { midiChannel.store (channel, std::memory_order_relaxed); }
    void enableHostStartSync() { hostStartSync = true; }

    // Ends every sounding note at the given sample (used when the host bypasses
    // the plug-in, so no note is left hanging).
    void endAllNotes (juce::MidiBuffer& out, int sample);
    // Forgets every sounding note without sending anything.
    void forgetAllNotes() noexcept { activeNotes.clear(); }

    // Message thread: copies the published step positions into the two Values.
    void publishStepValues();
    int getPublishedChainerStep() const noexcept { return publishedChainerStep.load (std::memory_order_relaxed); }
    int getPublishedBlockStep() const noexcept { return publishedBlockStep.load (std::memory_order_relaxed); }

    // Makes every random choice of the sequencer reproducible.
    void setFixedSeed (int64_t seed);

    const std::vector<NoteEvent>& getActiveNotes() const noexcept { return activeNotes; }

    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    double currentBpm = 10.0;
    bool hostStartSync = false;
    bool waitingForStart = true;
    bool resetPending = false;
    bool phaseSyncPending = false;
    std::atomic<int> midiChannel { 1 };

private:
    struct Transport
    {
        bool started = false;
        bool synced = false;
        ChainerClockInput clock;
    };

    Transport readTransport (int numSamples);
    void runBlock (int block, const BlockEngine::Segment& segment, bool firstOfStart, int globalOctave,
                   int transposition, int order, float swing, const QoRootScaleHandler& scaleHandler,
                   juce::MidiBuffer& out, int channel, int numSamples);

    void advanceActiveNotes (juce::MidiBuffer& out, int numSamples);
    void endSoundingNote (juce::MidiBuffer& out, int channel, int note, int sample);
    void writeNoteOffsThenOns (juce::MidiBuffer& out);
    static int velocityByte (float velocity) noexcept;
    bool extendTiedNote (const NoteEvent& newNote);
    void releaseTiedNotes (juce::MidiBuffer& out, int numSamples);
    void allNotesOff (juce::MidiBuffer& out, int numSamples);
    static void addNoteOn (juce::MidiBuffer& out, int channel, int note, int velocity, int sample);
    static void addNoteOff (juce::MidiBuffer& out, int channel, int note, int sample);

    std::atomic<int> publishedChainerStep { std::numeric_limits<int>::min() };
    std::atomic<int> publishedBlockStep { std::numeric_limits<int>::min() };

    juce::AudioPlayHead* hostPlayHead = nullptr;
    double expectedPpq = 0.0;
    bool hasExpectedPpq = false;
    bool ranToLoopEnd = false;      // the previous block played inside the host loop up to its end

    // A note-off of the current audio block, written once its note-ons are known.
    struct EndingNote
    {
        int note = 0;
        int channel = 1;
        int sample = 0;
    };
    std::vector<EndingNote> endingNotes;

    // A note-on of the current audio block, written after all its note-offs.
    struct StartingNote
    {
        int note = 0;
        int channel = 1;
        int sample = 0;
        int velocity = 0;
    };
    std::vector<StartingNote> startingNotes;

public:
    ChainerEngine chainer;
    std::vector<std::unique_ptr<BlockEngine>> blocks;
    juce::Value* chainerStepValue;
    juce::Value* blockStepValue;
    MidiInputTracker inputTracker;
    TriggerState triggerState;
    std::vector<NoteEvent> activeNotes;
    std::vector<NoteEvent> newNotes;
    GlobalPlaySettings* globals;
};
