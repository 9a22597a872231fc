#pragma once

#include "engine/QoKTR2_BcEngineBase.h"
#include "engine/StepPhasor.h"
#include "engine/ChainerClockInput.h"
#include "engine/ChainerResult.h"
#include "engine/TriggerState.h"

// The chainer clock. The playing chainer step is a function of the host's
// song position: the absolute step since song start is mapped onto the
// chainer's size by its direction, so it does not depend on where audio
// blocks begin.
class QoWendel : public QoKTR2_BcEngineBase
{
public:
    QoWendel();
    ~QoWendel() override;

    void setTempo (float newBpm) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void syncToPosition (double ppq) override;

    void updateRate();

    // Finds the chainer steps that begin in this audio block and fills their
    // offsets and step indices into result (blocks are chosen by the caller).
    void advanceClock (int speed, int direction, int length, const ChainerClockInput& input,
                       const TriggerState& trigger, bool& stop, bool& releaseTies, ChainerResult& result);

    // Quarter notes per chainer step at the rate in use.
    double quarterNotesPerStep() const noexcept;

    StepPhasor phasor { true };
    bool followHostPosition = true;
    std::vector<double> phaseBuffer;
    int currentPair = 0;
    static constexpr int speedPairs[7] = { 9, 12, 15, 18, 21, 22, 23 };
};
