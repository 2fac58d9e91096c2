#pragma once

#include "CBytePort.h"
#include "NClock.h"

#include <QList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

// In-memory CBytePort. respond(bytes, late): what the device sends after the program's next
// write (one scripted reply per write, an empty one for silence); the late part comes after a
// pause: at the first read that finds nothing else, or before the next reply; written(): every
// write; reads never sleep unless holdReads() is on, when they wait until releaseReads();
// chatter(): every read gets bytes; refuseOpen(), failBaudRate(): those fail with an error.
class CFakeBytePort : public CBytePort
{
public:
    bool open(const QString &devicePath, int baud) override
    {
        const std::scoped_lock lock(m_lock);
        m_path = devicePath;
        m_baud = baud;
        m_open = m_openError == 0;
        m_error = m_openError;
        return m_open;
    }
    bool isOpen() const override { return m_open; }
    bool close() override
    {
        m_open = false;
        return true;
    }
    bool setBaudRate(int baud) override
    {
        const std::scoped_lock lock(m_lock);
        if (m_baudRateError != 0) {
            m_error = m_baudRateError;
            return false;
        }
        m_baud = baud;
        return true;
    }
    int baudRate() const override
    {
        const std::scoped_lock lock(m_lock);
        return m_baud;
    }

    bool write(QByteArrayView bytes) override
    {
        const std::scoped_lock lock(m_lock);
        if (m_failWrites)
            return false;
        m_written.append(bytes.toByteArray());
        m_deadlineAfterWrite.append(NO_READ);
        for (; !m_late.empty(); m_late.pop_front())
            m_input += m_late.front();
        if (!m_replies.empty()) {
            m_input += m_replies.front().first;
            if (!m_replies.front().second.isEmpty())
                m_late.push_back(m_replies.front().second);
            m_replies.pop_front();
            m_replyDelay = m_replyDelays.empty() ? std::chrono::milliseconds(0)
                                                 : m_replyDelays.front();
            if (!m_replyDelays.empty())
                m_replyDelays.pop_front();
        }
        return true;
    }

    QByteArray read(int count, std::chrono::milliseconds deadline,
                    std::chrono::milliseconds) override
    {
        std::unique_lock lock(m_lock);
        m_deadlines.append(deadline);
        if (!m_deadlineAfterWrite.isEmpty() && m_deadlineAfterWrite.last() == NO_READ)
            m_deadlineAfterWrite.last() = deadline;
        m_readsWaiting++;
        m_changed.notify_all();
        m_changed.wait(lock, [this]() { return !m_holdReads; });
        m_readsWaiting--;
        m_reads++;
        if (m_chatter)
            return QByteArray(count, 'x');
        if (m_input.isEmpty() && !m_late.empty()) {
            m_input = m_late.front();
            m_late.pop_front();
        }
        const QByteArray bytes = m_input.left(count);
        m_input.remove(0, bytes.size());
        if (bytes.isEmpty() && m_clock)
            m_clock->advance(deadline);     // silence lasts the whole wait
        if (!bytes.isEmpty() && m_clock && m_replyDelay.count() > 0) {
            m_clock->advance(m_replyDelay); // the reply came that late
            m_replyDelay = std::chrono::milliseconds(0);
        }
        return bytes;
    }

    bool purgeInput() override
    {
        const std::scoped_lock lock(m_lock);
        m_input.clear();
        m_purges++;
        return true;
    }
    bool drainOutput() override { return true; }
    int lastError() const override
    {
        const std::scoped_lock lock(m_lock);
        return m_error;
    }
    QString lastErrorText() const override { return QStringLiteral("fake error"); }

    // scripting
    void respond(const QByteArray &bytes, const QByteArray &late = {})
    {
        const std::scoped_lock lock(m_lock);
        m_replies.emplace_back(bytes, late);
        m_replyDelays.push_back(std::chrono::milliseconds(0));
    }
    /// As respond, the bytes coming `delay` after the write on the clock of passTimeOn.
    void respondAfter(std::chrono::milliseconds delay, const QByteArray &bytes)
    {
        const std::scoped_lock lock(m_lock);
        m_replies.emplace_back(bytes, QByteArray());
        m_replyDelays.push_back(delay);
    }
    /// Bytes that came in now, before any write.
    void arrive(const QByteArray &bytes)
    {
        const std::scoped_lock lock(m_lock);
        m_input += bytes;
    }
    QList<QByteArray> written() const
    {
        const std::scoped_lock lock(m_lock);
        return m_written;
    }
    int purges() const
    {
        const std::scoped_lock lock(m_lock);
        return m_purges;
    }
    /// For every write, the deadline of the first read after it; NO_READ when none followed.
    QList<std::chrono::milliseconds> deadlinesAfterWrites() const
    {
        const std::scoped_lock lock(m_lock);
        return m_deadlineAfterWrite;
    }
    static constexpr std::chrono::milliseconds NO_READ{-1};
    /// The deadline of every read, in turn.
    QList<std::chrono::milliseconds> deadlines() const
    {
        const std::scoped_lock lock(m_lock);
        return m_deadlines;
    }
    QString path() const
    {
        const std::scoped_lock lock(m_lock);
        return m_path;
    }
    int reads() const
    {
        const std::scoped_lock lock(m_lock);
        return m_reads;
    }
    void failWrites(bool fail) { m_failWrites = fail; }
    /// A silent read moves the test's clock on by its deadline (nullptr: time stands still).
    void passTimeOn(CManualClock *clock) { m_clock = clock; }
    /// 0 opens again.
    void refuseOpen(int error)
    {
        const std::scoped_lock lock(m_lock);
        m_openError = error;
    }
    /// 0 takes rates again.
    void failBaudRate(int error)
    {
        const std::scoped_lock lock(m_lock);
        m_baudRateError = error;
    }
    void chatter(bool on)
    {
        const std::scoped_lock lock(m_lock);
        m_chatter = on;
    }
    void holdReads()
    {
        const std::scoped_lock lock(m_lock);
        m_holdReads = true;
    }
    void releaseReads()
    {
        const std::scoped_lock lock(m_lock);
        m_holdReads = false;
        m_changed.notify_all();
    }
    void waitForHeldRead()
    {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [this]() { return m_readsWaiting > 0; });
    }

private:
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<std::pair<QByteArray, QByteArray>> m_replies;   // at once, late
    std::deque<QByteArray> m_late;
    std::deque<std::chrono::milliseconds> m_replyDelays;    // of m_replies, in turn
    std::chrono::milliseconds m_replyDelay{0};  // of the bytes of the last write's reply
    QByteArray m_input;
    QList<QByteArray> m_written;
    QList<std::chrono::milliseconds> m_deadlines;
    QList<std::chrono::milliseconds> m_deadlineAfterWrite;
    QString m_path;
    int m_baud = 0;
    int m_purges = 0;
    int m_reads = 0;
    int m_readsWaiting = 0;
    int m_error = 0;
    int m_openError = 0;
    int m_baudRateError = 0;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_failWrites{false};
    bool m_holdReads = false;
    bool m_chatter = false;
    CManualClock *m_clock = nullptr;        // borrowed: the test's
};
