#pragma once

#include <cmath>
#include "tests/support/FakePlayHead.h"

// A play head that reports the song position and the loop points rounded to
// ticks, as hosts that keep their timeline in ticks do (1920 or 960 ticks per
// quarter note); 0 ticks reports them exactly.
class RoundingPlayHead : public FakePlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        auto position = FakePlayHead::getPosition();
        if (! position.hasValue() || ticksPerQuarter <= 0)
            return position;

        const auto round = [this] (double ppq) { return std::round (ppq * ticksPerQuarter) / ticksPerQuarter; };
        if (const auto ppq = position->getPpqPosition())
            position->setPpqPosition (round (*ppq));
        if (const auto loop = position->getLoopPoints())
            position->setLoopPoints (LoopPoints { round (loop->ppqStart), round (loop->ppqEnd) });
        return position;
    }

    int ticksPerQuarter = 0;
};
