#include "engine/BlockEngine.h"
#include "engine/QoRootScaleHandler.h"
#include "engine/ChainerClockInput.h"
#include "core/BlockData.h"
#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

float finiteOrZero (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}
} // namespace

BlockEngine::BlockEngine (BlockData* data) : blockData (data)
{
    shiftValues.fill (0.5f);
    stepQueue.reserve (256);
}

void BlockEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    sequencer.prepare (spec);
}

void BlockEngine::resize (const juce::dsp::ProcessSpec& newSpec)
{
    spec.maximumBlockSize = newSpec.maximumBlockSize;
    sequencer.resize ((int) newSpec.maximumBlockSize);
}

void BlockEngine::setTempo (float bpm)
{
    sequencer.setTempo (bpm);
}

void BlockEngine::setFixedSeed (int64_t seed)
{
    random.setFixedSeed (seed);
    sequencer.setFixedSeed (seed + 7);
}

BlockEngine::Result BlockEngine::generateNotes (bool started, int globalOctave, int transposition,
                                                int transposerOrder, float swing,
                                                const QoRootScaleHandler& scaleHandler, const Segment& segment,
                                                std::vector<NoteEvent>& newNotes, int numSamples)
{
    Result result;
    if (! started)
        return result;

    if (segment.restart)
    {
        currentSnapshot = juce::jlimit (0, 7, (int) blockData->currentSnapshot.load (relaxed));
        sequencer.reset();
        clockOrigin = segment.clockOrigin;
    }

    const auto& snap = blockData->snapshots[(size_t) juce::jlimit (0, 7, currentSnapshot)];
    const int direction = juce::jlimit (0, 3, (int) snap.direction.load (relaxed));
    const int size = juce::jlimit (0, 7, (int) snap.size.load (relaxed)) + 1;
    const int multiplier = juce::jlimit (0, 3, (int) snap.clockMultiplier.load (relaxed)) + 1;
    for (size_t i = 0; i < shiftValues.size(); ++i)
        shiftValues[i] = juce::jlimit (0.0f, 1.0f, finiteOrZero (snap.shift[i].load (relaxed)));
    stepQueue.clear();

    const double increment = 2.0 * size * segment.chainerIncrement * multiplier;

    if (segment.restart && segment.joinQuarterNotes > 0.0)
    {
        sequencer.phasor.increment = increment;
        sequencer.syncToPosition (segment.joinQuarterNotes);
    }
    else if (segment.restart && segment.startFraction > 0.0)
    {
        // The clock starts at the chainer step's boundary inside the first
        // sample; its first step still begins at that sample.
        sequencer.phasor.phase = -segment.startFraction * increment;
    }

    // The clock plays its steps up to the end of its chainer step and of the
    // host loop's pass, both counted on the clock's own phase from its
    // restart: with a host that rounds its positions, the clock and the
    // positions that end the step or the pass part by up to a tick, and a
    // step at either end would slip in a few samples before it.
    const double phasePerQuarter = increment * sequencer.samplesPerBeat;
    if (segment.restart)
        stepEndPhase = (segment.stepEnd - roundingTolerance - clockOrigin) * phasePerQuarter;
    double phaseLimit = stepEndPhase;
    if (std::isfinite (segment.passEnd))
        phaseLimit = juce::jmin (phaseLimit, (segment.passEnd - roundingTolerance - clockOrigin) * phasePerQuarter);

    const int startOffset = juce::jlimit (0, juce::jmax (0, numSamples), segment.startOffset);
    const int length = juce::jlimit (0, numSamples - startOffset, segment.numSamples);
    sequencer.advanceClock (increment, startOffset, direction, size, (double) multiplier, swing,
                            shiftValues.data(), stepQueue, length, phaseLimit);

    for (const auto& event : stepQueue)
    {
        result = { event.sampleOffset, event.step, true };
        const auto g = (size_t) juce::jlimit (0, 7, event.step);

        if (! snap.onOff[g].load (relaxed))
            continue;

        const float probability = finiteOrZero (snap.probability[g].load (relaxed));
        if (probability < 1.0f)
        {
            random.reseed();
            const float r = juce::jmin (random.nextFloat(), 0.9999999f);
            // A step plays when the draw falls below its probability, so a
            // probability of 0 never plays.
            if (! (r < probability))
                continue;
        }

        const int pitch = juce::jlimit (0, 11, (int) snap.pitch[g].load (relaxed));
        const int octave = juce::jlimit (0, 4, (int) snap.octave[g].load (relaxed));
        const int base = pitch + 12 * (globalOctave + octave + 3);

        int note;
        if (transposerOrder == 0)
            note = juce::jlimit (0, 127, scaleHandler.quantiseNote (juce::jlimit (0, 127, base + transposition)));
        else
            note = juce::jlimit (0, 127, scaleHandler.quantiseNote (juce::jlimit (0, 127, base)) + transposition);

        const float gate = finiteOrZero (snap.gate[g].load (relaxed));
        if (gate <= 0.0f)
            continue;

        const float inverseSize = 1.0f / (float) size;
        const double product = (double) inverseSize * sequencer.samplesPerBeat * (double) gate / (double) multiplier;
        const int lengthInSamples = (int) (float) product;
        const int remaining = juce::jmax (lengthInSamples - numSamples + event.sampleOffset, 50);

        if (newNotes.size() >= newNotes.capacity())
            continue;

        NoteEvent note_;
        note_.note = note;
        note_.velocity = juce::jlimit (0.0f, 1.0f, finiteOrZero (snap.velocity[g].load (relaxed)));
        note_.remainingSamples = remaining;
        note_.tie = snap.tie[g].load (relaxed);
        note_.channel = 1;
        note_.sampleOffset = event.sampleOffset;
        newNotes.push_back (note_);
    }

    return result;
}
