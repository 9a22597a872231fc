#pragma once

#include <juce_dsp/juce_dsp.h>
#include <array>
#include <limits>
#include <vector>
#include "engine/QoBlkWendel.h"
#include "engine/NoteEvent.h"
#include "engine/SeedableRandom.h"

class BlockData;
class QoRootScaleHandler;

// One sequencer block of the engine: owns its clock and turns the steps that
// begin in the current audio block into new notes.
class BlockEngine
{
public:
    struct Result
    {
        int sampleOffset = -1;
        int step = -1;
        bool processed = false;
    };

    // The part of the audio block this block plays, as the chainer gives it.
    struct Segment
    {
        double chainerIncrement = 0.0;
        bool restart = false;          // a chainer step begins at startOffset
        int startOffset = 0;
        int numSamples = 0;            // samples from startOffset on
        double joinQuarterNotes = -1.0;  // when above 0: start that far into the chainer step
        double startFraction = 0.0;      // with restart: the chainer step began this far into the first sample
        double clockOrigin = 0.0;        // with restart: the song position at which the clock is at 0
        double stepEnd = 0.0;            // with restart: the song position at which the chainer step ends
        // The song position at which the pass ends (a host loop's end), or
        // infinity: no step that begins there or later plays.
        double passEnd = std::numeric_limits<double>::infinity();
    };

    struct Modulation
    {
        float value = 0.0f;
        int kind = 0;
    };

    explicit BlockEngine (BlockData* data);

    void prepare (const juce::dsp::ProcessSpec& newSpec);
    void resize (const juce::dsp::ProcessSpec& newSpec);
    void setTempo (float bpm);
    void setFixedSeed (int64_t seed);

    Result generateNotes (bool started, int globalOctave, int transposition, int transposerOrder, float swing,
                          const QoRootScaleHandler& scaleHandler, const Segment& segment,
                          std::vector<NoteEvent>& newNotes, int numSamples);

    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    QoBlkWendel sequencer;
    std::vector<StepEvent> stepQueue;
    int currentSnapshot = 0;
    BlockData* blockData;
    SeedableRandom random;
    std::array<float, 8> shiftValues {};
    std::vector<Modulation> modulations;
    // Since the last restart: the song position at which the clock was at 0,
    // and the clock's phase at which the chainer step ends.
    double clockOrigin = 0.0;
    double stepEndPhase = std::numeric_limits<double>::infinity();
};
