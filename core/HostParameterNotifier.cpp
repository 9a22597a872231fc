#include "core/HostParameterNotifier.h"

HostParameterNotifier::HostParameterNotifier (juce::CriticalSection& lockToUse, Sender senderToUse)
    : restoreLock (lockToUse), sender (std::move (senderToUse))
{
    for (auto& f : flags)
        f.store (false, std::memory_order_relaxed);
}

HostParameterNotifier::~HostParameterNotifier()
{
    cancel();
}

void HostParameterNotifier::markChanged (int index, uint32_t processCount) noexcept
{
    if (! juce::isPositiveAndBelow (index, maxParameters))
        return;

    markedProcessCount.store (processCount, std::memory_order_relaxed);
    flags[(size_t) index].store (true, std::memory_order_relaxed);
    anyPending.store (true, std::memory_order_release);
}

void HostParameterNotifier::hostWrote (int index) noexcept
{
    if (juce::isPositiveAndBelow (index, maxParameters))
        flags[(size_t) index].store (false, std::memory_order_relaxed);
}

void HostParameterNotifier::deliverSoon()
{
    if (isPending())
        triggerAsyncUpdate();
}

void HostParameterNotifier::deliverNow()
{
    cancelPendingUpdate();
    handleAsyncUpdate();
}

void HostParameterNotifier::cancel()
{
    cancelPendingUpdate();
    anyPending.store (false, std::memory_order_relaxed);
    for (auto& f : flags)
        f.store (false, std::memory_order_relaxed);
}

void HostParameterNotifier::handleAsyncUpdate()
{
    const juce::ScopedTryLock stl (restoreLock);
    if (! stl.isLocked())
    {
        // A state restore is running on another thread: try again afterwards.
        triggerAsyncUpdate();
        return;
    }

    // Cleared before the flags are read: a change marked meanwhile raises it
    // again and is sent next time.
    if (! anyPending.exchange (false, std::memory_order_acq_rel))
        return;

    for (int i = 0; i < maxParameters; ++i)
        if (flags[(size_t) i].exchange (false, std::memory_order_relaxed) && sender != nullptr)
            sender (i);
}
