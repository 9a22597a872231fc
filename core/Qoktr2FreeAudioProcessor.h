#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <array>
#include <vector>

#include "core/QoParamBase.h"
#include "core/PluginSettingState.h"
#include "core/ChainerData.h"
#include "core/BlockData.h"
#include "core/GlobalPlaySettings.h"
#include "core/QoPluginState.h"
#include "engine/QoKTR2_MainEngine.h"
#include "engine/QoRootScaleHandler.h"
#include "engine/MidiTriggerSettings.h"
#include "engine/TransposeEvent.h"
#include "core/Vst3AudioProcessorWrapper.h"

// The object the host drives: buses, MIDI flags, parameters, state, and the
// engine run once per audio block.
class Qoktr2FreeAudioProcessor : public juce::AudioProcessor,
                                 public QoParamBase,
                                 public PluginSettingState,
                                 public juce::VST3ClientExtensions
{
public:
    Qoktr2FreeAudioProcessor();
    ~Qoktr2FreeAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void reset() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // The one program carries a name: hosts list it, and an empty name shows
    // as a blank entry. Nothing stored depends on it.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The plug-in state's one writer and one reader (see QoPluginState).
    void writeState (juce::XmlElement& element) const { pluginState.writeState (element); }
    std::unique_ptr<juce::XmlElement> createStateXml() const { return pluginState.createStateXml(); }
    juce::String getStateAsXmlText() const { return pluginState.getStateAsXmlText(); }
    bool restoreState (const juce::XmlElement* element, bool presetMode, const QoXmlGuard::CutValues& cutValues = {})
    {
        return pluginState.restoreState (element, presetMode, cutValues);
    }
    bool loadStateFromXmlText (const juce::String& text) { return pluginState.loadStateFromXmlText (text); }

    void setMidiChannel (int channel) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void routeParameterChange (const juce::String& parameterID, float value) override;

    // Copy one snapshot over another (snapshots 0..7, blocks 0..7); a copy
    // into the snapshot in use also updates the host parameters, as one undo step.
    void copyChainerPattern (int sourceSnapshot, int destinationSnapshot);
    void copyBlockPattern (int sourceBlock, int sourceSnapshot, int destinationBlock, int destinationSnapshot);
    void parameterChangesRouted() override;
    void timerCallback (int timerID) override;

    // Every listener (the plug-in client among them) is registered through
    // the host notifier, which tells it of the plug-in's own changes.
    void addListener (juce::AudioProcessorListener* listener) override;
    void removeListener (juce::AudioProcessorListener* listener) override;
    // The VST3 host's IAudioProcessor: the client's own, with each process
    // call marked for the host notifier.
    int32_t queryIAudioProcessor (const Steinberg::TUID iid, void** obj) override;
    // The processor's timers are those of its MultiTimer; the settings side's
    // single timer belongs to MIDI learn.
    using juce::MultiTimer::startTimer;
    using juce::MultiTimer::stopTimer;
    using juce::MultiTimer::isTimerRunning;

    juce::dsp::ProcessSpec processSpec { 1000.0, 10, 2 };
    bool playHeadHandedOver = false;
    std::unique_ptr<QoKTR2_MainEngine> engine;
    juce::Value chainerStepValue;
    ChainerData chainerData;
    juce::Value blockStepValue;
    std::array<BlockData, 8> blockData;
    GlobalPlaySettings globalPlaySettings;
    juce::StringArray globalParamIds;
    QoRootScaleHandler rootScaleHandler;
    juce::StringArray scalerParamIds;
    MidiTriggerSettings midiTriggerSettings;
    std::vector<TransposeEvent> transposeEvents;

    // Single-producer (audio thread) single-consumer (message thread) queue of
    // MIDI-in transposition events waiting for timer 5.
    static constexpr int transposeQueueCapacity = 1024;
    juce::AbstractFifo transposeQueueFifo { transposeQueueCapacity };
    std::array<TransposeEvent, (size_t) transposeQueueCapacity> transposeQueue {};

    // Held while several values of the pattern change together: a restore,
    // a pattern copy, the routing of one change (with the recall it makes).
    // The routing of a change never waits for it: a write it cannot route at
    // once is routed later (routeLater).
    juce::CriticalSection patternLock;

    // Message-thread timer that takes over what the audio thread publishes.
    static constexpr int audioPollTimerId = 6;
    static constexpr int audioPollIntervalMs = 15;

    // Parameter changes arrive on the audio thread too (host automation).
    // There no timer is started and no message posted, which would lock or
    // allocate: the change only raises these flags, and the poll timer starts
    // timer 2 and announces recalled snapshots on the message thread.
    std::atomic<bool> audioPrepared { false };

    std::atomic<bool> presetModifiedPending { false };
    bool mustDeferToMessageThread() const noexcept;

    // Declared last: destroyed first, so no pending interface-state update
    // outlives the data it writes.
    QoPluginState pluginState { *this };

private:
    void runEngine (juce::MidiBuffer& midiIn, int numSamples);
    // Writes that came while the pattern was busy: routed, in the order they
    // came, once it is free (the next block, or the poll timer), with the
    // latest value of each parameter.
    void routeLater (int index, float plainValue) noexcept;
    void routeWhatCameLater();
    std::array<std::atomic<juce::int64>, (size_t) numParameters> laterOrder {};
    std::array<std::atomic<float>, (size_t) numParameters> laterValue {};
    std::atomic<juce::int64> laterCount { 0 };
    std::atomic<bool> anyLater { false };

    std::unique_ptr<Vst3AudioProcessorWrapper> vst3AudioProcessor;
    void queueTransposeEvents();

    juce::MidiBuffer engineMidiOut;
    juce::MidiBuffer bypassNoteOffs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Qoktr2FreeAudioProcessor)
};
