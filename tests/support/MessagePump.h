#pragma once

#include <functional>

// Turns the message loop of a test process by hand (the plug-in is built
// without modal loops, so runDispatchLoopUntil is not available).
class MessagePump
{
public:
    // Delivers every message that is already waiting.
    static void drain();
    // Delivers messages, timers included, for the given time.
    static void runFor (int milliseconds);
    // Delivers messages, timers included, until the condition holds or the
    // deadline has passed; returns whether it holds. The deadline is there
    // against a hang only: a busy machine makes timers late, and a test waits
    // for what it needs instead of guessing how long that takes.
    static bool runUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 20000);
    // Delivers messages until every timer started so far that was due within
    // the given time has run (JUCE calls timers that fall due together in the
    // order they were started), e.g. a Timer::callAfterDelay of a component
    // just made. Returns false at the deadline.
    static bool runTimersStartedWithin (int delayMilliseconds, int timeoutMilliseconds = 20000);
};
