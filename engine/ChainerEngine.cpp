#include "engine/ChainerEngine.h"
#include "core/ChainerData.h"

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
}

ChainerEngine::ChainerEngine (ChainerData* data, std::atomic<int>* publishedStep)
    : chainerStepValue (publishedStep), chainerData (data)
{
}

void ChainerEngine::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    sequencer.prepare (spec);
    sequencer.reset();
    waitingForNextStep = false;
}

void ChainerEngine::resize (const juce::dsp::ProcessSpec& newSpec)
{
    spec.maximumBlockSize = newSpec.maximumBlockSize;
    sequencer.phaseBuffer.resize ((size_t) juce::jmax ((juce::uint32) 1, spec.maximumBlockSize));
}

void ChainerEngine::reset()
{
    sequencer.reset();
    waitingForNextStep = false;
}

void ChainerEngine::setTempo (float bpm)
{
    sequencer.setTempo (bpm);
}

void ChainerEngine::setFixedSeed (int64_t seed)
{
    random.setFixedSeed (seed);
    sequencer.setFixedSeed (seed + 1);
}

ChainerResult ChainerEngine::processBlock (bool started, const ChainerClockInput& input,
                                           const TriggerState& trigger, bool& releaseTies)
{
    ChainerResult result;
    result.chainerOn = chainerData->on.load (relaxed);

    if (! (started && result.chainerOn))
    {
        chainerStepValue->store (-1, relaxed);
        result.blockBefore = -1;
        currentBlock = -1;
        return result;
    }

    const int snapshotIndex = juce::jlimit (0, 7, (int) chainerData->currentSnapshot.load (relaxed));
    const auto& snapshot = chainerData->snapshots[(size_t) snapshotIndex];
    const int direction = juce::jlimit (0, 5, (int) snapshot.direction.load (relaxed));
    const int length = juce::jlimit (0, 63, (int) snapshot.size.load (relaxed)) + 1;
    const int speed = juce::jlimit (0, 2, (int) snapshot.speed.load (relaxed));

    bool stop = false;
    sequencer.advanceClock (speed, direction, length, input, trigger, stop, releaseTies, result);

    result.stopped = stop;
    result.blockBefore = (stop || waitingForNextStep) ? -1 : currentBlock;

    if (stop)
    {
        waitingForNextStep = true;
        return result;
    }

    for (int i = 0; i < result.numSteps; ++i)
    {
        auto& s = result.steps[(size_t) i];
        const int stepIndex = juce::jlimit (0, ChainerSnapshot::numSteps - 1, s.step);
        int v = snapshot.stepBlock[(size_t) stepIndex].load (relaxed);
        if (v == 8)
            v = random.nextInt (8);
        else if (v < 0 || v > 7)
            v = -1;

        currentBlock = v;
        waitingForNextStep = false;
        s.block = v;
        s.snapshot = snapshot.stepSnapshot[(size_t) stepIndex].load (relaxed) - 1;
        chainerStepValue->store (s.step, relaxed);
    }

    return result;
}
