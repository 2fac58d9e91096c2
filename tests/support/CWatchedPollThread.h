#pragma once

#include "CqvnCommBaseThread.h"
#include "NSComm.h"

#include <QList>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

// The polling thread with its loop under the test's eye: the mode of every round it does not
// idle in, as the loop decides on it; a hold of the next status read before its exchange; the
// threads that asked for the exclusive mode; and, on request, a fresh round of the loop before
// each ask, so that a status read can come in wherever the exclusive mode lets it.
class CWatchedPollThread : public CqvnCommBaseThread
{
public:
    static constexpr std::chrono::seconds WAIT_BOUND{10};    // a bound for a loaded machine

    using CqvnCommBaseThread::CqvnCommBaseThread;
    ~CWatchedPollThread() override
    {
        release();
        roundBeforeEachAsk(false);
        terminate();
        waitFor();                          // no call of the overrides after this object
    }
    CWatchedPollThread(const CWatchedPollThread &) = delete;
    CWatchedPollThread &operator=(const CWatchedPollThread &) = delete;

    /// Takes the place of the thread in the slot, on the same link and data set; idle with the
    /// plain protocol until detected.
    static CWatchedPollThread &takePlaceOf(std::unique_ptr<CqvnCommBaseThread> &slot,
                                           CqvnAdvComm *link, CCustomData *data,
                                           CMainWindowReports *reports)
    {
        slot.reset();                       // its loop ends before this one starts
        auto thread = std::make_unique<CWatchedPollThread>(link, data);
        CWatchedPollThread &watched = *thread;
        watched.setMainWindow(reports);
        slot = std::move(thread);
        return watched;
    }

    /// Holds the next status read the loop decides on; true once it is held.
    bool holdNextRead()
    {
        std::unique_lock lock(m_lock);
        m_hold = true;
        m_held = false;
        return m_changed.wait_for(lock, WAIT_BOUND, [this]() { return m_held; });
    }
    void release()
    {
        {
            const std::scoped_lock lock(m_lock);
            m_hold = false;
        }
        m_changed.notify_all();
    }

    /// The first round the loop surely decides on after this call: the one before it may
    /// have been decided already.
    int nextRound() const
    {
        const std::scoped_lock lock(m_lock);
        return int(m_rounds.size()) + 1;
    }
    /// Waits until the loop has decided on the round; false when the bound ran out first.
    bool waitForRound(int round)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, WAIT_BOUND,
                                  [this, round]() { return int(m_rounds.size()) > round; });
    }
    /// The status reads the loop decided on from the round on.
    int readsFrom(int round) const
    {
        const std::scoped_lock lock(m_lock);
        return int(std::count(m_rounds.cbegin() + std::min<qsizetype>(round, m_rounds.size()),
                              m_rounds.cend(), NSComm::E_UPDATE_CYCLIC));
    }
    /// The mode the loop decided on for the round, which it has decided on.
    NSComm::EUpdateMode modeOf(int round) const
    {
        const std::scoped_lock lock(m_lock);
        return m_rounds.value(round, NSComm::E_UPDATE_IDLE);
    }

    /// From now on each ask for the exclusive mode waits first until the loop has decided on
    /// a round that it began after the ask.
    void roundBeforeEachAsk(bool on)
    {
        {
            const std::scoped_lock lock(m_lock);
            m_roundBeforeAsk = on;
        }
        m_changed.notify_all();
    }
    /// Whether every ask so far that waited for a round had it within the bound.
    bool everyAskHadItsRound() const
    {
        const std::scoped_lock lock(m_lock);
        return !m_roundMissed;
    }
    /// Waits until the thread has asked for the exclusive mode; false when the bound ran out.
    bool waitForAskOf(std::thread::id asker)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, WAIT_BOUND,
                                  [this, asker]() { return m_askers.contains(asker); });
    }

protected:
    void _roundDecided(NSComm::EUpdateMode mode) override
    {
        std::unique_lock lock(m_lock);
        m_rounds.append(mode);
        m_changed.notify_all();
        if (mode == NSComm::E_UPDATE_CYCLIC && m_hold) {
            m_held = true;
            m_changed.wait(lock, [this]() { return !m_hold; });
        }
    }

    void _exclusiveAsked() override
    {
        std::unique_lock lock(m_lock);
        m_askers.append(std::this_thread::get_id());
        m_changed.notify_all();
        if (!m_roundBeforeAsk)
            return;
        const int round = int(m_rounds.size()) + 1;
        if (!m_changed.wait_for(lock, WAIT_BOUND, [this, round]() {
                return !m_roundBeforeAsk || int(m_rounds.size()) > round;
            }))
            m_roundMissed = true;
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    QList<NSComm::EUpdateMode> m_rounds;    // every round that did not idle, in order
    QList<std::thread::id> m_askers;
    bool m_hold = false;
    bool m_held = false;
    bool m_roundBeforeAsk = false;
    bool m_roundMissed = false;
};
