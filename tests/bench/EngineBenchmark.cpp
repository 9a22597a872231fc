// Cost of one processor audio block with a busy pattern, beside a bare block
// that only clears the buffer and swaps the MIDI.
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include <cstdlib>
#include "tests/support/BusySong.h"

namespace
{
// The baseline block does the least a block must do: it clears every channel and leaves the MIDI
// buffer empty. The swap moves the incoming events into spare and the cleared spare into midi,
// whatever the number of events.
void bareBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, juce::MidiBuffer& spare)
{
    // Sets the floating-point denormal mode for the length of the block, as an audio callback
    // would.
    juce::ScopedNoDenormals noDenormals;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());
    spare.clear();
    midi.swapWith (spare);
}

void BM_BareProcessBlock (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi, spare;
    // Storage is reserved up front, so the swapped pair of buffers does not start empty.
    spare.ensureSize (4096);
    int k = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        midi.clear();
        // The input for block k is built while timing is paused, so only bareBlock is measured.
        midi.addEvents (busyInput (k++, blockSize), 0, blockSize, 0);
        state.ResumeTiming();
        bareBlock (buffer, midi, spare);
        benchmark::DoNotOptimize (midi.getNumEvents());
    }
}

void BM_ProcessBlockBusy (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    EngineRenderer r (44100.0, blockSize, 174.0);
    setUpBusySong (r);
    r.play();
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    auto& info = r.playHead.info;
    info.setIsPlaying (true);
    info.setBpm (174.0);
    long long k = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // This is the beat position at the start of block k: samples k × blockSize, divided by
        // 44100 to get seconds, times 174/60 to get beats. With 512-sample blocks, k = 1 gives
        // about 0.034 beats.
        info.setPpqPosition ((double) k * blockSize * 174.0 / 60.0 / 44100.0);
        midi.clear();
        midi.addEvents (busyInput ((int) k, blockSize), 0, blockSize, 0);
        // Every 64th block runs the processor's timer callback outside the timed part, so its cost
        // is never counted.
        if (k % 64 == 0)
            r.processor.timerCallback (5);
        ++k;
        state.ResumeTiming();
        r.processor.processBlock (buffer, midi);
        // Keeps the processed block from being optimised away.
        benchmark::DoNotOptimize (midi.getNumEvents());
    }
}
} // namespace

BENCHMARK (BM_BareProcessBlock)->Arg (64)->Arg (512);
BENCHMARK (BM_ProcessBlockBusy)->Arg (64)->Arg (512);

int main (int argc, char** argv)
{
    char tmpl[] = "/tmp/qoktr2-bench-home-XXXXXX";
    if (const char* dir = mkdtemp (tmpl))
        setenv ("HOME", dir, 1);
    // DISPLAY is removed, because no window is needed for audio blocks.
    unsetenv ("DISPLAY");

    benchmark::Initialize (&argc, argv);
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    // The temporary HOME is deleted only after the JUCE initialiser has gone out of scope.
    juce::File (tmpl).deleteRecursively();
    return 0;
}
