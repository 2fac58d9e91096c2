#pragma once

#include "platform_export.h"

#include <atomic>
#include <chrono>

// The program's clock: a steady millisecond tick and sleeping. Tests install a manual clock.
class PLATFORM_EXPORT CClock
{
public:
    virtual ~CClock() = default;
    virtual std::chrono::milliseconds tickCount() = 0;
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

namespace NClock
{
PLATFORM_EXPORT std::chrono::milliseconds tickCount();
PLATFORM_EXPORT void sleepFor(std::chrono::milliseconds duration);
/// Installs a clock (nullptr: the steady clock) and returns the one it replaces. Not owned.
PLATFORM_EXPORT CClock *setClock(CClock *clock);
} // namespace NClock

// Test clock: time moves only when advanced; sleepFor advances it at once.
class PLATFORM_EXPORT CManualClock : public CClock
{
public:
    CManualClock();
    ~CManualClock() override;
    CManualClock(const CManualClock &) = delete;
    CManualClock &operator=(const CManualClock &) = delete;

    std::chrono::milliseconds tickCount() override;
    void sleepFor(std::chrono::milliseconds duration) override;
    void advance(std::chrono::milliseconds duration);

private:
    std::atomic<long long> m_now{1000};
    CClock *m_previous = nullptr;
};
