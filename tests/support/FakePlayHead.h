#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A play head whose position a test sets directly.
class FakePlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! available)
            return {};
        return info;
    }

    PositionInfo info;
    bool available = true;
};
