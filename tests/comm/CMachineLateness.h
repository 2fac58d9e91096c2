#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

// How late the machine lets a thread run: a watcher sleeps a few milliseconds at a time and
// keeps the largest oversleep since the last restart. A loaded machine that holds the
// program's or the drive's thread for longer than a case's margin shows here, so a test can
// tell a late send the program planned from one the machine delayed.
class CMachineLateness
{
public:
    using milliseconds = std::chrono::milliseconds;

    CMachineLateness()
        : m_thread([this]() { _watch(); })
    {
    }
    ~CMachineLateness()
    {
        m_stop = true;
        m_thread.join();
    }
    CMachineLateness(const CMachineLateness &) = delete;
    CMachineLateness &operator=(const CMachineLateness &) = delete;

    void restart() { m_worst = 0; }
    milliseconds worst() const { return milliseconds(m_worst.load()); }

private:
    static constexpr milliseconds NAP{5};

    void _watch()
    {
        using Clock = std::chrono::steady_clock;
        while (!m_stop) {
            const Clock::time_point before = Clock::now();
            // The measured nap itself: how late it ends is the machine's lateness.
            std::this_thread::sleep_for(NAP);
            const auto late = std::chrono::duration_cast<milliseconds>(Clock::now() - before
                                                                       - NAP);
            long long worst = m_worst.load();
            while (late.count() > worst && !m_worst.compare_exchange_weak(worst, late.count())) {
            }
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_worst{0};
    std::thread m_thread;
};
