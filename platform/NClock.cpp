/*
 * Sends time reads and sleeps through one atomically exchanged clock pointer and falls back to the
 * steady clock while it is null. A manual clock installs itself when constructed and puts its
 * predecessor back when destroyed, so nested ones must end in reverse order of creation.
 */
#include "NClock.h"

#include <thread>

namespace
{
class CSteadyClock : public CClock
{
public:
    std::chrono::milliseconds tickCount() override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
    void sleepFor(std::chrono::milliseconds duration) override
    {
        std::this_thread::sleep_for(duration);
    }
};

CSteadyClock g_steadyClock;
std::atomic<CClock *> g_clock{nullptr};

CClock &currentClock()
{
    CClock *installed = g_clock.load();
    return installed ? *installed : g_steadyClock;
}
} // namespace

namespace NClock
{
std::chrono::milliseconds tickCount()
{
    return currentClock().tickCount();
}

void sleepFor(std::chrono::milliseconds duration)
{
    currentClock().sleepFor(duration);
}

CClock *setClock(CClock *newClock)
{
    return g_clock.exchange(newClock);
}
} // namespace NClock

CManualClock::CManualClock()
{
    m_previous = NClock::setClock(this);
}

CManualClock::~CManualClock()
{
    NClock::setClock(m_previous);
}

std::chrono::milliseconds CManualClock::tickCount()
{
    return std::chrono::milliseconds(m_now.load());
}

// A loop that sleeps towards a deadline ends without real waiting: from the initial 1000,
// sleepFor(250ms) makes the next tickCount() 1250.
void CManualClock::sleepFor(std::chrono::milliseconds duration)
{
    advance(duration);
}

void CManualClock::advance(std::chrono::milliseconds duration)
{
    m_now += duration.count();
}
