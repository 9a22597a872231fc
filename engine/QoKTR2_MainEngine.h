#pragma once

#include "engine/QoAudioProcBase.h"

class ChainerData;
class BlockData;
struct GlobalPlaySettings;
class MidiTriggerSettings;

// The sequencer engine.
class QoKTR2_MainEngine : public QoAudioProcBase
{
public:
    QoKTR2_MainEngine (ChainerData* chainerData, BlockData* firstBlockData,
                       GlobalPlaySettings* globals, juce::Value* chainerStepValue,
                       juce::Value* blockStepValue, MidiTriggerSettings* triggerSettings);
    ~QoKTR2_MainEngine() override;

    void prepare (const juce::dsp::ProcessSpec& newSpec) override;
    void processBlockMidi (juce::MidiBuffer& midiIn, juce::MidiBuffer& midiOut,
                           QoRootScaleHandler& scaleHandler,
                           std::vector<TransposeEvent>& transposeEvents, int numSamples) override;
    void reset() override {}

    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;
    void setMidiChannel (int channel) { midiChannel = channel; }
    void enableHostStartSync() { hostStartSync = true; }

    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    bool hostStartSync = false;
    int midiChannel = 1;

private:
    juce::AudioPlayHead* hostPlayHead = nullptr;
};
