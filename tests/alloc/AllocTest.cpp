// Counts heap allocations made by the calling thread while the processor
// renders audio blocks, and makes one chosen allocation of a restore fail.
// This executable replaces the global allocation functions, so it is kept
// apart from the other tests.
#include <gtest/gtest.h>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <new>
#include <thread>
#include "tests/support/BusySong.h"

namespace
{
thread_local bool countingThisThread = false;
std::atomic<long> allocations { 0 };

// operator new on this thread throws std::bad_alloc at its failAt-th call
// since failAt was set (0: never).
thread_local long failAt = 0;
thread_local long newCalls = 0;

void mayFail()
{
    if (failAt > 0 && ++newCalls == failAt)
        throw std::bad_alloc();
}

void noteAllocation() noexcept
{
    if (countingThisThread)
        allocations.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void __libc_free (void*);

void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}

void free (void* p)
{
    __libc_free (p);
}
}

void* operator new (std::size_t size)
{
    noteAllocation();
    mayFail();
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __libc_malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new (size, std::nothrow);
}

void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }

namespace
{
struct ScopedCount
{
    ScopedCount() { countingThisThread = true; }
    ~ScopedCount() { countingThisThread = false; }
};

long countProcessBlock (EngineRenderer& r, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool bypassed)
{
    const long before = allocations.load();
    {
        ScopedCount scope;
        if (bypassed)
            r.processor.processBlockBypassed (buffer, midi);
        else
            r.processor.processBlock (buffer, midi);
    }
    return allocations.load() - before;
}
} // namespace

TEST (EngineAllocations, TheHookSeesAllocations)
{
    const long before = allocations.load();
    {
        ScopedCount scope;
        auto v = std::make_unique<std::vector<int>> (100);
        juce::MidiBuffer b;
        b.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1), 0);
    }
    EXPECT_GE (allocations.load() - before, 3);
}

TEST (EngineAllocations, ProcessBlockAllocatesNothingAfterTheFirstBlocks)
{
    for (int blockSize : { 64, 512, 2048 })
    {
        EngineRenderer r (44100.0, blockSize, 174.0);
        setUpBusySong (r);
        r.play();

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        auto& info = r.playHead.info;
        info.setIsPlaying (true);
        info.setBpm (174.0);

        long counted = 0;
        const int warmUp = 64;
        const int blocks = warmUp + 300000 / blockSize;
        for (int k = 0; k < blocks; ++k)
        {
            info.setPpqPosition ((double) k * blockSize * 174.0 / 60.0 / 44100.0);
            info.setTimeInSamples ((juce::int64) k * blockSize);
            midi.clear();
            midi.addEvents (busyInput (k, blockSize), 0, blockSize, 0);

            const long n = countProcessBlock (r, buffer, midi, k % 97 == 50);
            if (k >= warmUp)
                counted += n;

            if (k % 16 == 0)
                r.processor.timerCallback (5);
        }
        EXPECT_EQ (counted, 0) << "block size " << blockSize;
        EXPECT_GT (r.processor.engine->getPublishedChainerStep(), 0);
    }
}

//==============================================================================
namespace
{
// Every value a state holds set from the salt: the parameters (snapshot
// selectors away from 0), every stored snapshot of the 8 blocks and of the
// chainer, the interface state and the preset name. Two salts give two states
// that differ in each part.
void fillState (Qoktr2FreeAudioProcessor& p, int salt)
{
    for (int i : { 3, 79, 155, 319 })
        p.setParameterByIndex (i, (float) (1 + (salt + i) % 7));
    for (int i = 0; i < p.parameterIds.size(); ++i)
    {
        if (i == 3 || i == 79 || i == 155 || i == 319)
            continue;
        const auto& range = p.parameterTable.getRange (i);
        const auto f = std::fmod (0.5f * (float) salt + 0.137f * (float) i + 0.1f, 1.0f);
        p.setParameterByIndex (i, range.snapToLegalValue (range.convertFrom0to1 (f)));
    }

    for (size_t b = 0; b < 8; ++b)
        for (size_t s = 0; s < 8; ++s)
        {
            auto& block = p.blockData[b];
            if (b < 3 && (int) s == block.currentSnapshot.load())
                continue;
            auto& snap = block.snapshots[s];
            const int n = salt * 5 + (int) (b * 3 + s);
            snap.direction = n % 4;
            snap.size = (n + 1) % 8;
            snap.clockMultiplier = (n + 2) % 4;
            for (size_t i = 0; i < 8; ++i)
            {
                snap.pitch[i] = (n + (int) i) % 12;
                snap.onOff[i] = (n + (int) i) % 2 == 0;
                snap.tie[i] = (n + (int) i) % 3 == 0;
                snap.octave[i] = (n + (int) i) % 5;
                snap.velocity[i] = 0.01f * (float) ((n * 7 + (int) i) % 100);
                snap.gate[i] = 0.01f * (float) ((n * 3 + (int) i) % 100);
                snap.probability[i] = 0.01f * (float) ((n * 11 + (int) i) % 100);
                snap.shift[i] = 0.01f * (float) ((n * 13 + (int) i) % 100);
            }
        }

    for (size_t s = 0; s < 8; ++s)
    {
        if ((int) s == p.chainerData.currentSnapshot.load())
            continue;
        auto& snap = p.chainerData.snapshots[s];
        const int n = salt * 5 + (int) s;
        snap.direction = n % 6;
        snap.size = (n * 9) % 64;
        snap.speed = n % 3;
        for (size_t i = 0; i < 64; ++i)
        {
            snap.stepBlock[i] = (n + (int) i) % 11;
            snap.stepSnapshot[i] = (n + (int) i) % 9;
        }
    }

    auto ui = p.valueTreeState->state.getChildWithName ("uistate");
    ui.setProperty ("scalelock", salt % 2, nullptr);
    ui.setProperty ("bcpanel_autoscroll", (salt + 1) % 2, nullptr);
    ui.setProperty ("maintab", salt % 3, nullptr);
    ui.setProperty ("modtab", (salt + 1) % 3, nullptr);
    ui.setProperty ("midich", salt % 16, nullptr);
    ui.setProperty ("mainscrollpos", 0.125 * (salt % 8), nullptr);
    ui.setProperty ("bcscrollpos", 0.25 * (salt % 4), nullptr);
    ui.setProperty ("mwtoslider", salt % 2, nullptr);
    for (int r = 1; r <= 6; ++r)
        ui.setProperty ("rndrange" + juce::String (r), 0.05 * ((salt + r) % 20), nullptr);

    p.setPresetName ("State " + juce::String (salt));
}

enum class RestoreKind { hostBlock, hostBlockOffMessageThread, clipboardText, presetElement };

const char* describe (RestoreKind kind)
{
    switch (kind)
    {
        case RestoreKind::hostBlock: return "HostState";
        case RestoreKind::hostBlockOffMessageThread: return "HostStateOffTheMessageThread";
        case RestoreKind::clipboardText: return "ClipboardText";
        case RestoreKind::presetElement: return "Preset";
    }
    return "";
}

// One restore of the given state the way its kind arrives, with the
// failingAllocation-th allocation on the restoring thread failing; false
// when it was refused or an exception left it.
bool restoreOnce (Qoktr2FreeAudioProcessor& p, RestoreKind kind, const juce::String& text,
                  const juce::MemoryBlock& block, long failingAllocation, long* allocationsMade = nullptr)
{
    auto run = [&]
    {
        std::unique_ptr<juce::XmlElement> preset;
        if (kind == RestoreKind::presetElement)
            preset = juce::parseXML (text);

        failAt = failingAllocation;
        newCalls = 0;
        bool restored = false;
        try
        {
            if (kind == RestoreKind::clipboardText)
                restored = p.loadStateFromXmlText (text);
            else if (kind == RestoreKind::presetElement)
                restored = p.restoreState (preset.get(), true);
            else
                restored = p.pluginState.setStateInformation (block.getData(), (int) block.getSize());
        }
        catch (const std::bad_alloc&)
        {
            restored = false;
        }
        failAt = 0;
        if (allocationsMade != nullptr)
            *allocationsMade = newCalls;
        return restored;
    };

    if (kind != RestoreKind::hostBlockOffMessageThread)
        return run();

    bool restored = false;
    std::thread host ([&] { restored = run(); });
    host.join();
    return restored;
}

// Stands in for what listens to the parameters and the interface state in a
// host (an editor's controls, the host's own view): each change it hears of
// allocates, so that a restore may also run out of memory while it applies.
// Notes the allocation at which a restore first changed something.
struct AllocatingListener : juce::AudioProcessorParameter::Listener,
                            juce::ValueTree::Listener
{
    explicit AllocatingListener (Qoktr2FreeAudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
        ui.addListener (this);
    }

    ~AllocatingListener() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }

    void heard (int what)
    {
        if (firstChangeAt == 0)
            firstChangeAt = newCalls;
        last = std::make_unique<int> (what);
    }

    void parameterValueChanged (int index, float) override { heard (index); }
    void parameterGestureChanged (int, bool) override {}
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { heard (-1); }

    Qoktr2FreeAudioProcessor& processor;
    juce::ValueTree ui { processor.valueTreeState->state.getChildWithName ("uistate") };
    std::unique_ptr<int> last;
    long firstChangeAt = 0;
};
} // namespace

// A restore that runs out of memory anywhere on its way changes the state
// whole or not at all: with the k-th allocation of the restore failing, the
// saved state afterwards is the old one (and the restore answered false) or
// the new one (and it answered true). Every allocation is tried from a little
// before the restore's first change to its end; before that, where it only
// reads, a dense sample.
class RestoreAllocations : public ::testing::TestWithParam<RestoreKind> {};

TEST_P (RestoreAllocations, AFailedAllocationLeavesTheOldStateOrTheNewOneNeverAMix)
{
    constexpr long readingStride = 16;
    constexpr long marginBeforeFirstChange = 100;
    const auto kind = GetParam();

    Qoktr2FreeAudioProcessor source;
    fillState (source, 2);
    const auto newText = source.getStateAsXmlText();
    juce::MemoryBlock newBlock;
    source.getStateInformation (newBlock);

    Qoktr2FreeAudioProcessor p;
    fillState (p, 1);
    AllocatingListener listener (p);
    juce::MemoryBlock oldBlock;
    p.getStateInformation (oldBlock);
    const auto oldText = p.getStateAsXmlText();

    auto putBack = [&]
    {
        p.pluginState.setStateInformation (oldBlock.getData(), (int) oldBlock.getSize());
        p.pluginState.applyPendingUiState();
    };

    long total = 0;
    ASSERT_TRUE (restoreOnce (p, kind, newText, newBlock, LONG_MAX, &total));
    const auto firstChange = listener.firstChangeAt;
    const auto restoredText = p.getStateAsXmlText();
    ASSERT_NE (restoredText, oldText);
    ASSERT_GT (firstChange, 0);
    putBack();
    ASSERT_EQ (p.getStateAsXmlText(), oldText);

    std::vector<long> mixed, answeredWrongly;
    long tried = 0;
    const long denseFrom = juce::jmax (1L, firstChange - marginBeforeFirstChange);
    for (long k = 1; k <= total; k += k < denseFrom ? readingStride : 1, ++tried)
    {
        const bool restored = restoreOnce (p, kind, newText, newBlock, k);
        const auto text = p.getStateAsXmlText();
        if (text != oldText && text != restoredText)
            mixed.push_back (k);
        else if (restored != (text == restoredText))
            answeredWrongly.push_back (k);
        EXPECT_FALSE (p.restoringState);

        if (text != oldText)
            putBack();
    }

    std::cout << describe (kind) << ": " << total << " allocations, the first change at " << firstChange
              << "; " << tried << " failure points tried, " << mixed.size() << " left a mix" << std::endl;
    EXPECT_TRUE (mixed.empty()) << mixed.size() << " of " << tried << " failure points left a mix, the first at allocation "
                                << (mixed.empty() ? 0 : mixed.front()) << " of " << total;
    EXPECT_TRUE (answeredWrongly.empty()) << answeredWrongly.size() << " answers did not match the state, the first at allocation "
                                          << (answeredWrongly.empty() ? 0 : answeredWrongly.front());
}

INSTANTIATE_TEST_SUITE_P (EveryWayIn, RestoreAllocations,
                          ::testing::Values (RestoreKind::hostBlock, RestoreKind::hostBlockOffMessageThread,
                                             RestoreKind::clipboardText, RestoreKind::presetElement),
                          [] (const auto& info) { return std::string (describe (info.param)); });
