#include "MessagePump.h"
#include <juce_events/juce_events.h>
#include <atomic>
#include <memory>

namespace juce
{
    // JUCE's own message dispatch step (defined in juce_events on Linux).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

void MessagePump::drain()
{
    for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

void MessagePump::runFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    drain();
}

bool MessagePump::runUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

bool MessagePump::runTimersStartedWithin (int delayMilliseconds, int timeoutMilliseconds)
{
    // A marker timer of the same delay, started now, runs after all of them.
    auto fired = std::make_shared<std::atomic<bool>> (false);
    juce::Timer::callAfterDelay (delayMilliseconds, [fired] { fired->store (true); });
    return runUntil ([fired] { return fired->load(); }, timeoutMilliseconds);
}
