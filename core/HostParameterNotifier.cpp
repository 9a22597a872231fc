#include "core/HostParameterNotifier.h"

HostParameterNotifier::HostParameterNotifier (Sender senderToUse, DeliveryCheck checkToUse)
    : sender (std::move (senderToUse)), check (std::move (checkToUse))
{
    for (auto& f : flags)
        f.store (false, std::memory_order_relaxed);
}

HostParameterNotifier::~HostParameterNotifier()
{
    cancel();
}

void HostParameterNotifier::markChanged (int index, uint32_t processCount, bool onAudioThread) noexcept
{
    if (! juce::isPositiveAndBelow (index, maxParameters))
        return;

    markedProcessCount.store (processCount, std::memory_order_relaxed);
    markedOnAudioThread.store (onAudioThread, std::memory_order_relaxed);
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

bool HostParameterNotifier::deliverNow()
{
    cancelPendingUpdate();

    // A value that changes while it is sent is flagged again and goes out
    // in the next pass; a few passes settle any race with another thread.
    for (int pass = 0; pass < 4; ++pass)
    {
        if (isRestoring())
            return false;

        // Cleared before the flags are read: a change marked meanwhile raises
        // it again.
        if (! anyPending.exchange (false, std::memory_order_acq_rel))
            return true;

        for (int i = 0; i < maxParameters; ++i)
        {
            if (! flags[(size_t) i].exchange (false, std::memory_order_relaxed) || sender == nullptr)
                continue;

            if (sender (i))
            {
                flags[(size_t) i].store (true, std::memory_order_relaxed);
                anyPending.store (true, std::memory_order_release);
            }
        }
    }

    if (isPending())
        triggerAsyncUpdate();
    return ! isPending();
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
    if (! isPending())
        return;

    if (check != nullptr)
        check();
    else
        deliverNow();
}
