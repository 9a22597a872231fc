#include "engine/QoBlkWendel.h"
#include <cmath>

constexpr int QoBlkWendel::speedPairs[7];
constexpr double QoBlkWendel::stepWindow[9];
constexpr int QoBlkWendel::directionModes[4];
constexpr double QoBlkWendel::swingFactors[2];

QoBlkWendel::QoBlkWendel() = default;
QoBlkWendel::~QoBlkWendel() = default;

void QoBlkWendel::setTempo (float newBpm)
{
    bpm = newBpm;
    updateRate();
    phasor.samplesPerBeat = sampleRate * 60.0 / bpm;
}

void QoBlkWendel::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate > 0.0 ? spec.sampleRate : 44100.0;
    inverseSampleRate = 1.0 / sampleRate;
    resize ((int) spec.maximumBlockSize);
    updateRate();
}

void QoBlkWendel::resize (int maximumBlockSize)
{
    phaseBuffer.resize ((size_t) juce::jmax (1, maximumBlockSize) * 5);
}

void QoBlkWendel::reset()
{
    currentPosition = -1;
    stepCounter = 0;
    phasor.phase = 0.0;
}

void QoBlkWendel::syncToPosition (double ppq)
{
    if (ppq < 0.0)
        return;
    const double x = samplesPerBeat * phasor.increment * ppq;
    phasor.phase = juce::jmax (0.0, x - std::floor (x));
    phasor.lastSyncPosition = ppq;
}

void QoBlkWendel::updateRate()
{
    samplesPerBeat = sampleRate * 60.0 / bpm;
    phasor.samplesPerBeat = samplesPerBeat;
    const auto& pair = phasor.notePairs[(size_t) speedPairs[juce::jlimit (0, 6, currentPair)]];
    const double seconds = (60.0 / bpm) * 4.0 * pair.first;
    phasor.increment = (1.0 / seconds) * pair.second / (sampleRate * phasor.rateDivisor);
}

double QoBlkWendel::stepOffset (int k, int size, double multiplier, float swing, const float* shifts) const noexcept
{
    const float x = (float) ((double) shifts[k] * 1.3 - 0.65);
    const float ax = std::pow (std::abs (x), 1.38f);
    const float y = x < 0.0f ? -ax : ax;
    const double u = stepWindow[size] / multiplier * 0.8;
    const double ay = std::pow ((double) std::abs (y), 1.3);
    const double shaped = y < 0.0f ? -ay : ay;
    const double w = (shaped * 0.45 + (double) swing * swingFactors[k % 2]) * u;
    return juce::jlimit (-u, u, w);
}

void QoBlkWendel::advanceClock (double increment, int startOffset, int directionIndex, int size, double multiplier,
                                float swing, const float* shifts, std::vector<StepEvent>& queue, int numSamples,
                                double phaseLimit)
{
    size = juce::jlimit (1, 8, size);
    directionIndex = juce::jlimit (0, 3, directionIndex);
    numSamples = juce::jlimit (0, (int) phaseBuffer.size(), numSamples);

    phasor.increment = increment;
    phasor.render (phaseBuffer.data(), numSamples);

    const int stepLimit = (int) multiplier * size;
    if (numSamples == 0 || stepCounter >= stepLimit)
        return;

    for (int i = 1; i < numSamples; ++i)
        if (phaseBuffer[(size_t) i] < phaseBuffer[0])
        {
            ++cycleCount;
            break;
        }

    // The offset is taken for the step after the current one and taken
    // again after every step, so each step keeps its own shift and swing
    // however many steps one audio block holds.
    double w = stepOffset ((currentPosition + 1) % size, size, multiplier, swing, shifts);

    for (int i = 0; i < numSamples; ++i)
    {
        const int position = (int) std::floor (juce::jmax (phaseBuffer[(size_t) i] - w, 0.0) * 31.999999);
        if (position <= currentPosition)
            continue;

        // The first step of a restart begins at once, whatever its offset.
        const double onset = position == 0 ? 0.0 : (double) position / 31.999999 + w;
        if (onset >= phaseLimit)
            break;

        ++stepCounter;
        currentPosition = position;
        if (position == 0)
            shuffleStepOrder (size);

        const int step = size == 1 ? 0
                                   : computeStepIndex (position, directionModes[directionIndex], 0, size, cycleCount,
                                                       stepValues.data());
        if (queue.size() < queue.capacity())
            queue.push_back ({ startOffset + i, step });

        if (stepCounter >= stepLimit)
            break;

        w = stepOffset ((currentPosition + 1) % size, size, multiplier, swing, shifts);
    }
}
