#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <vector>
#include "engine/TransposeEvent.h"

class QoRootScaleHandler;

// An AudioProcessor base with every required operation stubbed, plus the
// engine's own operations. Never placed in a graph; driven directly.
class QoAudioProcBase : public juce::AudioProcessor
{
public:
    QoAudioProcBase();
    ~QoAudioProcBase() override;

    const juce::String getName() const override { return {}; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    virtual void prepare (const juce::dsp::ProcessSpec&) {}
    virtual void reserved1() {}
    virtual void processBlockMidi (juce::MidiBuffer& /*midiIn*/, juce::MidiBuffer& /*midiOut*/,
                                   QoRootScaleHandler& /*scaleHandler*/,
                                   std::vector<TransposeEvent>& /*transposeEvents*/,
                                   int /*numSamples*/) {}
    virtual void reserved2() {}
    virtual void setTempo (float bpm) { tempo = bpm; }

protected:
    float tempo = 120.0f;
};
