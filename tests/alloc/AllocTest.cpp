// Counts heap allocations made by the calling thread while the processor
// renders audio blocks. This executable replaces the global allocation
// functions, so it is kept apart from the other tests.
#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>
#include <new>
#include "tests/support/BusySong.h"

namespace
{
thread_local bool countingThisThread = false;
std::atomic<long> allocations { 0 };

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
