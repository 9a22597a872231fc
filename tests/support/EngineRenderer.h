#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <cmath>
#include <deque>
#include <map>
#include <vector>
#include "core/Qoktr2FreeAudioProcessor.h"
#include "tests/support/RoundingPlayHead.h"

// Drives a processor like a host: a transport with tempo, position, loop and
// stop, a fixed block size, MIDI input per block; records every MIDI event it
// produces with its audio block, offset and absolute sample, and the step
// positions published after each block. The play head can round positions to
// ticks, and a loop can end inside a block or, as some hosts split their
// blocks there, on a block boundary.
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

    // A note-on paired with the note-off that ended it (off -1 while sounding).
    struct Note
    {
        long long on = 0;
        long long off = -1;
        int number = 0;
        int velocity = 0;
        int channel = 1;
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
        int n = size < 0 ? (restOfCycle > 0 ? restOfCycle : blockSize) : size;
        restOfCycle = 0;
        const double startPpq = currentPpq();
        const double ppqPerSample = bpm / (60.0 * sampleRate);
        // The first sample at or after the loop end, when this block reaches it.
        long long wrapAt = -1;
        if (playing && looping && startPpq < loopEnd)
        {
            const auto toEnd = (int) std::ceil ((loopEnd - startPpq) / ppqPerSample - 1.0e-6);
            if (toEnd < n && splitAtLoopEnd && size < 0)
            {
                const int piece = juce::jmax (1, toEnd);
                if (splitKeepsCycle)
                    restOfCycle = n - piece;
                n = piece;
            }
            if (toEnd <= n)
                wrapAt = renderedSamples + toEnd;
        }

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
            if (wrapAt >= 0)
            {
                const double over = juce::jmax (0.0, currentPpq() - loopEnd);
                ppqOrigin = loopStart + over;
                originSample = hostSample;
                loopWraps.push_back (wrapAt);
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

    // Every note-on with the note-off that ended it, in note-on order.
    std::vector<Note> notes() const
    {
        std::vector<Note> out;
        std::map<std::pair<int, int>, std::deque<size_t>> open;
        for (const auto& e : events)
        {
            auto& queue = open[{ e.channel, e.note }];
            if (e.on)
            {
                queue.push_back (out.size());
                out.push_back ({ e.sample, -1, e.note, e.velocity, e.channel });
            }
            else if (! queue.empty())
            {
                out[queue.front()].off = e.sample;
                queue.pop_front();
            }
        }
        return out;
    }

    // The most notes of one pitch and channel that sounded at once.
    int mostNotesOfOnePitch() const
    {
        int most = 0;
        std::map<std::pair<int, int>, int> sounding;
        for (const auto& e : events)
        {
            auto& count = sounding[{ e.channel, e.note }];
            count = e.on ? count + 1 : juce::jmax (0, count - 1);
            most = juce::jmax (most, count);
        }
        return most;
    }

    static int valueOf (const juce::Value& v) { return v.getValue().isVoid() ? -999 : (int) v.getValue(); }

    Qoktr2FreeAudioProcessor processor;
    RoundingPlayHead playHead;
    double sampleRate;
    int blockSize;
    double bpm;
    bool playing = false;
    bool looping = false;
    bool splitAtLoopEnd = false;      // end the block that reaches the loop end there
    bool splitKeepsCycle = false;     // with splitAtLoopEnd: the rest of that block follows as a block of
                                      // its own, so blocks keep their cycle (otherwise whole blocks
                                      // start at the loop start)
    double loopStart = 0.0, loopEnd = 0.0;
    std::vector<long long> loopWraps; // absolute samples at which the loop jumped back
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
    int restOfCycle = 0;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};
