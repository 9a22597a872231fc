#include "engine/QoWendel.h"
#include <cmath>

constexpr int QoWendel::speedPairs[7];

QoWendel::QoWendel() = default;
QoWendel::~QoWendel() = default;

void QoWendel::setTempo (float newBpm)
{
    bpm = newBpm;
    updateRate();
}

void QoWendel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    inverseSampleRate = 1.0 / sampleRate;
    phaseBuffer.resize ((size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize));
    updateRate();
}

void QoWendel::reset()
{
    currentPosition = -1;
    cycleCount = -1;
    reshufflePending = true;
    followHostPosition = true;
}

void QoWendel::syncToPosition (double ppq)
{
    if (ppq < 0.0)
        return;
    const double x = samplesPerBeat * phasor.increment * ppq;
    phasor.phase = juce::jmax (0.0, x - std::floor (x));
    phasor.lastSyncPosition = ppq;
}

void QoWendel::updateRate()
{
    samplesPerBeat = sampleRate * 60.0 / bpm;
    phasor.samplesPerBeat = samplesPerBeat;
    const auto& pair = phasor.notePairs[(size_t) juce::jlimit (0, 23, currentPair)];
    const double seconds = (60.0 / bpm) * 4.0 * pair.first;
    phasor.increment = (1.0 / seconds) * pair.second / (sampleRate * phasor.rateDivisor);
}

double QoWendel::quarterNotesPerStep() const noexcept
{
    const double stepsPerQuarter = 64.0 * samplesPerBeat * phasor.increment;
    return stepsPerQuarter > 0.0 ? 1.0 / stepsPerQuarter : 1.0;
}

void QoWendel::advanceClock (int speed, int direction, int length, const ChainerClockInput& input,
                             const TriggerState& trigger, bool& stop, bool& releaseTies, ChainerResult& result)
{
    const int pair = speedPairs[juce::jlimit (0, 6, speed)];
    if (pair != currentPair)
    {
        currentPair = pair;
        const double keptSamplesPerBeat = samplesPerBeat;
        updateRate();
        samplesPerBeat = keptSamplesPerBeat;
        phasor.samplesPerBeat = keptSamplesPerBeat;
    }

    if (reshufflePending)
    {
        shuffleStepOrder (length);
        reshufflePending = false;
    }

    result.increment = phasor.increment;
    result.numSteps = 0;

    const double qnPerStep = quarterNotesPerStep();
    const double stepsPerQuarter = 1.0 / qnPerStep;
    const double qnPerSample = input.quarterNotesPerSample;
    // Positions are taken at the end of each sample, so a step whose boundary
    // falls inside a sample begins at that sample; the tolerance keeps a
    // boundary that falls exactly on a sample end from firing a sample early
    // through rounding.
    const double tolerance = 1.0e-3 * qnPerSample * stepsPerQuarter;
    const double loopShift = input.loopStart - input.loopEnd;
    // The step that holds a position from its start on (a loop start or the
    // target of a jump that lies on a step boundary plays that step).
    auto stepHolding = [stepsPerQuarter, tolerance] (double position)
    { return juce::jmax (0, (int) std::floor (position * stepsPerQuarter + tolerance)); };

    const bool held = (trigger.mode == 0 || trigger.mode == 1) && ! trigger.running;
    const int first = juce::jmax (0, input.startOffset);

    for (int i = first; i < input.numSamples; ++i)
    {
        const bool wrapped = input.wrapSample >= 0 && i >= input.wrapSample;
        double endPosition = input.ppq + (double) (i + 1) * qnPerSample;
        if (wrapped)
            endPosition += loopShift;
        else if (input.loopCounts)
            endPosition = juce::jmin (endPosition, input.loopEnd - roundingTolerance);   // nothing at or past the loop end plays

        const bool wraps = i == input.wrapSample;
        const bool jumps = input.jumped && i == first;
        const bool forced = wraps || jumps;

        int absolute;
        if (wraps)
            absolute = stepHolding (input.loopStart);
        else if (jumps)
            absolute = stepHolding (input.jumpPosition);
        else
        {
            absolute = juce::jmax (0, (int) std::floor (endPosition * stepsPerQuarter - tolerance));
            // Without a jump the position only moves on: a host position that
            // is rounded back behind a boundary the clock already passed
            // plays that step no second time.
            if (absolute <= currentPosition)
                continue;
        }

        currentPosition = absolute;

        // A new 64-step cycle, or a jump (a loop that wraps inside this
        // buffer or at its start), draws a new shuffled order.
        const int cycle = absolute / 64;
        if ((cycleCount >= 0 && cycle != cycleCount) || forced)
            shuffleStepOrder (length);
        cycleCount = cycle;

        const int step = computeStepIndex (absolute, direction, 0, length, 0, stepValues.data());

        if (held || result.numSteps >= ChainerResult::maxStepsPerBlock)
            continue;

        auto& s = result.steps[(size_t) result.numSteps++];
        s.sampleOffset = i;
        s.step = step;
        s.block = -1;
        s.snapshot = -1;
        const double startPosition = input.ppq + (double) i * qnPerSample + (wrapped ? loopShift : 0.0);
        s.quarterNotesIntoStep = juce::jmax (0.0, startPosition - (double) absolute * qnPerStep);
        s.joinsMidStep = forced || s.quarterNotesIntoStep > qnPerSample;
        // A boundary passed inside the sample: the blocks count from that
        // instant, so their steps keep the song's grid to the sample.
        if (! forced && qnPerSample > 0.0)
            s.startFraction = juce::jlimit (0.0, 0.999999, ((double) absolute * qnPerStep - startPosition) / qnPerSample);
        s.clockOrigin = startPosition + s.startFraction * qnPerSample;
        s.stepEnd = (double) (absolute + 1) * qnPerStep;
    }

    if (held)
    {
        stop = true;
        releaseTies = true;
    }
}
