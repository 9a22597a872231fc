#include "MessagePump.h"
#include <juce_events/juce_events.h>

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
