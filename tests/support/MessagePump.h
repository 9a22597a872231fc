#pragma once

// Turns the message loop of a test process by hand (the plug-in is built
// without modal loops, so runDispatchLoopUntil is not available).
class MessagePump
{
public:
    // Delivers every message that is already waiting.
    static void drain();
    // Delivers messages, timers included, for the given time.
    static void runFor (int milliseconds);
};
