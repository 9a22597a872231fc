#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>
#include "core/Qoktr2FreeAudioProcessor.h"
#include "tests/support/FakePlayHead.h"

// Drives a processor like a host: a transport with tempo, position, loop and
// stop, a fixed block size, MIDI input per block; records every MIDI event it
// produces with its audio block, offset and absolute sample, and the step
// positions published after each block.
class EngineRenderer
{
public:
    struct Event
    {
        int block = 0;
        int offset = 0;
        long long sample = 0;   // absolute sample since the renderer started
        bool on = false;
        int note = 0;
        int velocity = 0;
        int channel = 1;

        bool operator== (const Event& o) const
        {
            return block == o.block && offset == o.offset && on == o.on && note == o.note && velocity == o.velocity;
        }
    };

    struct Published
    {
        int chainerStep = 0;
        int blockStep = 0;
    };

    EngineRenderer (double sampleRateToUse = 44100.0, int blockSizeToUse = 512, double bpmToUse = 120.0,
                    bool seedRandom = true)
        : sampleRate (sampleRateToUse), blockSize (blockSizeToUse), bpm (bpmToUse)
    {
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, blockSize);
        if (seedRandom)
            processor.engine->setFixedSeed (1234);
        buffer.setSize (2, juce::jmax (blockSize, 8192));
        midi.ensureSize (8192);
    }

    void setParameter (const juce::String& id, float value)
    {
        const int index = processor.parameterIds.indexOf (id);
        jassert (index >= 0);
        processor.setParameterByIndex (index, value);
    }

    void play (double fromPpq = 0.0)
    {
        playing = true;
        ppqOrigin = fromPpq;
        originSample = hostSample;
    }

    void stop() { playing = false; }

    void setTempo (double newBpm)
    {
        ppqOrigin = currentPpq();
        originSample = hostSample;
        bpm = newBpm;
    }

    void setLoop (double start, double end)
    {
        looping = true;
        loopStart = start;
        loopEnd = end;
    }

    double currentPpq() const
    {
        return ppqOrigin + (double) (hostSample - originSample) * bpm / (60.0 * sampleRate);
    }

    // Renders one audio block of the given size (the renderer's block size by
    // default) with the given incoming MIDI.
    void renderBlock (const juce::MidiBuffer& input = {}, int size = -1, bool bypassed = false)
    {
        const int n = size < 0 ? blockSize : size;
        auto& info = playHead.info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setTimeInSamples (hostSample);
        info.setPpqPosition (currentPpq());
        info.setIsLooping (looping);
        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { loopStart, loopEnd });

        if (buffer.getNumSamples() < n)
            buffer.setSize (2, n);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, n);

        midi.clear();
        midi.addEvents (input, 0, n, 0);

        if (bypassed)
            processor.processBlockBypassed (view, midi);
        else
            processor.processBlock (view, midi);

        lastOutput = midi;
        for (const auto m : midi)
        {
            const auto msg = m.getMessage();
            if (! msg.isNoteOnOrOff())
                continue;
            Event e;
            e.block = blockIndex;
            e.offset = m.samplePosition;
            e.sample = renderedSamples + m.samplePosition;
            e.on = msg.isNoteOn();
            e.note = msg.getNoteNumber();
            e.velocity = msg.getVelocity();
            e.channel = msg.getChannel();
            events.push_back (e);
        }

        processor.timerCallback (Qoktr2FreeAudioProcessor::audioPollTimerId);
        published.push_back ({ valueOf (processor.chainerStepValue), valueOf (processor.blockStepValue) });

        ++blockIndex;
        renderedSamples += n;
        if (playing)
        {
            hostSample += n;
            if (looping && currentPpq() >= loopEnd)
            {
                const double over = currentPpq() - loopEnd;
                ppqOrigin = loopStart + over;
                originSample = hostSample;
            }
        }
    }

    void renderBlocks (int count)
    {
        for (int i = 0; i < count; ++i)
            renderBlock();
    }

    // Renders whole blocks until at least the given number of samples passed.
    void renderSamples (long long samples)
    {
        const long long end = renderedSamples + samples;
        while (renderedSamples < end)
            renderBlock();
    }

    std::vector<Event> noteOns() const { return filter (true); }
    std::vector<Event> noteOffs() const { return filter (false); }

    static int valueOf (const juce::Value& v) { return v.getValue().isVoid() ? -999 : (int) v.getValue(); }

    Qoktr2FreeAudioProcessor processor;
    FakePlayHead playHead;
    double sampleRate;
    int blockSize;
    double bpm;
    bool playing = false;
    bool looping = false;
    double loopStart = 0.0, loopEnd = 0.0;
    long long hostSample = 0;
    long long renderedSamples = 0;
    int blockIndex = 0;
    std::vector<Event> events;
    std::vector<Published> published;
    juce::MidiBuffer lastOutput;

private:
    std::vector<Event> filter (bool on) const
    {
        std::vector<Event> out;
        for (const auto& e : events)
            if (e.on == on)
                out.push_back (e);
        return out;
    }

    double ppqOrigin = 0.0;
    long long originSample = 0;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};
