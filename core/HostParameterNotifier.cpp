#include "core/HostParameterNotifier.h"

HostParameterNotifier::HostParameterNotifier (juce::CriticalSection& lockToUse, GroupSender sender)
    : restoreLock (lockToUse), sendGroups (std::move (sender))
{
}

HostParameterNotifier::~HostParameterNotifier()
{
    cancel();
}

void HostParameterNotifier::notifyLater (uint32_t groupMask)
{
    if (groupMask == 0)
        return;

    pending.fetch_or (groupMask, std::memory_order_relaxed);
    triggerAsyncUpdate();
}

void HostParameterNotifier::rememberForLater (uint32_t groupMask) noexcept
{
    pending.fetch_or (groupMask, std::memory_order_relaxed);
}

void HostParameterNotifier::deliverNow()
{
    cancelPendingUpdate();
    handleAsyncUpdate();
}

void HostParameterNotifier::cancel()
{
    cancelPendingUpdate();
    pending.store (0, std::memory_order_relaxed);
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

    const auto groups = pending.exchange (0, std::memory_order_relaxed);
    if (groups != 0 && sendGroups != nullptr)
        sendGroups (groups);
}
