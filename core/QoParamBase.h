#pragma once

#include "core/QoValueTreeHandler.h"

// The processor's parameter side: creates the 320 parameters and gives access
// to them by index.
class QoParamBase : public QoValueTreeHandler,
                    public juce::MultiTimer,
                    public juce::AudioProcessorValueTreeState::Listener
{
public:
    QoParamBase();
    ~QoParamBase() override;

    juce::AudioProcessorValueTreeState* getValueTreeState() override { return valueTreeState.get(); }
    virtual void setMidiChannel (int) {}

    void timerCallback (int) override {}

    void createParameters();
    void setParameterByIndex (int index, float plainValue);
    float getParameterValue (int index) const;
    void resetAllParameters();

    juce::Random chainerRandom;
    juce::Random stepRandom;
};
