#pragma once

#include "CqvnCommBaseThread.h"
#include "NSComm.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// The polling thread with a gate before the turns of other threads (the supervision's):
// held, the next thread to ask for the exclusive mode while nobody holds it waits before it
// queues, until the test lets it go at once or once the loop has ended a status read it
// decided on after the release (the loop first). The thread that constructs it (the test's)
// passes the gate always, so the manager's first detection and the test's own turns never
// wait at it; so do the turns nested in one that is held.
class CGatedPollThread : public CqvnCommBaseThread
{
public:
    static constexpr std::chrono::seconds WAIT_BOUND{20};     // a bound for a loaded machine

    using CqvnCommBaseThread::CqvnCommBaseThread;
    ~CGatedPollThread() override
    {
        open();
        terminate();
        waitFor();                          // no call of the overrides after this object
    }
    CGatedPollThread(const CGatedPollThread &) = delete;
    CGatedPollThread &operator=(const CGatedPollThread &) = delete;

    /// The asks after the next `passing` ones wait at the gate.
    void hold(int passing = 0)
    {
        const std::scoped_lock lock(m_lock);
        m_holding = true;
        m_passing = passing;
        m_held = false;
        m_afterReadOf = NO_READ;
    }
    /// Waits until an ask waits at the gate; false when the bound ran out first.
    bool waitUntilHeld()
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, WAIT_BOUND, [this]() { return m_held; });
    }
    /// Lets the asks go on from now.
    void open()
    {
        {
            const std::scoped_lock lock(m_lock);
            m_holding = false;
            m_afterReadOf = NO_READ;
        }
        m_changed.notify_all();
    }
    /// Lets the asks go on once a status read the loop decides on from now has ended.
    void openAfterARead()
    {
        {
            const std::scoped_lock lock(m_lock);
            m_afterReadOf = m_readsDecided + 1;
        }
        m_changed.notify_all();
    }
    /// The asks of other threads at the gate so far, held or not.
    int asks() const
    {
        const std::scoped_lock lock(m_lock);
        return m_asks;
    }

protected:
    void _roundDecided(NSComm::EUpdateMode mode) override
    {
        if (mode != NSComm::E_UPDATE_CYCLIC)
            return;
        const std::scoped_lock lock(m_lock);
        ++m_readsDecided;
    }

    int _readActStatus() override
    {
        const int result = CqvnCommBaseThread::_readActStatus();
        {
            const std::scoped_lock lock(m_lock);
            m_readsEnded = m_readsDecided;
        }
        m_changed.notify_all();
        return result;
    }

    void _exclusiveAsked() override
    {
        // a turn nested in one the thread holds already, and the test's turns, pass
        if (std::this_thread::get_id() == m_testThread || exclusiveTaken())
            return;
        std::unique_lock lock(m_lock);
        ++m_asks;
        if (!m_holding)
            return;
        if (m_passing > 0) {
            --m_passing;
            return;
        }
        m_held = true;
        m_changed.notify_all();
        (void)m_changed.wait_for(lock, WAIT_BOUND, [this]() {
            return !m_holding || (m_afterReadOf != NO_READ && m_readsEnded >= m_afterReadOf);
        });
        m_holding = false;                  // one ask held: the round goes on
        m_held = false;
        m_afterReadOf = NO_READ;
    }

private:
    static constexpr int NO_READ = -1;

    const std::thread::id m_testThread = std::this_thread::get_id();
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_holding = false;
    int m_passing = 0;
    bool m_held = false;
    int m_afterReadOf = NO_READ;            // the first read whose end opens the gate
    int m_readsDecided = 0;
    int m_readsEnded = 0;                   // the last read that has ended
    int m_asks = 0;
};
