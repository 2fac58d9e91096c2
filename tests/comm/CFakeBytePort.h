#pragma once

#include "CBytePort.h"

#include <QList>

#include <condition_variable>
#include <deque>
#include <mutex>

// In-memory CBytePort. respond(bytes): what the device sends after the program's next write
// (one scripted reply per write, an empty one for silence); written(): every write; reads
// never sleep unless holdReads() is on, when they wait until releaseReads().
class CFakeBytePort : public CBytePort
{
public:
    bool open(const QString &devicePath, int baud) override
    {
        const std::scoped_lock lock(m_lock);
        m_path = devicePath;
        m_baud = baud;
        m_open = !m_refuseOpen;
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
        m_baud = baud;
        return true;
    }
    int baudRate() const override { return m_baud; }

    bool write(QByteArrayView bytes) override
    {
        const std::scoped_lock lock(m_lock);
        if (m_failWrites)
            return false;
        m_written.append(bytes.toByteArray());
        if (!m_replies.empty()) {
            m_input += m_replies.front();
            m_replies.pop_front();
        }
        return true;
    }

    QByteArray read(int count, std::chrono::milliseconds, std::chrono::milliseconds) override
    {
        std::unique_lock lock(m_lock);
        m_readsWaiting++;
        m_changed.notify_all();
        m_changed.wait(lock, [this]() { return !m_holdReads; });
        m_readsWaiting--;
        const QByteArray bytes = m_input.left(count);
        m_input.remove(0, bytes.size());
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
    int lastError() const override { return 0; }
    QString lastErrorText() const override { return QStringLiteral("fake error"); }

    // scripting
    void respond(const QByteArray &bytes)
    {
        const std::scoped_lock lock(m_lock);
        m_replies.push_back(bytes);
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
    QString path() const
    {
        const std::scoped_lock lock(m_lock);
        return m_path;
    }
    void failWrites(bool fail) { m_failWrites = fail; }
    void refuseOpen(bool refuse) { m_refuseOpen = refuse; }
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
    std::deque<QByteArray> m_replies;
    QByteArray m_input;
    QList<QByteArray> m_written;
    QString m_path;
    int m_baud = 0;
    int m_purges = 0;
    int m_readsWaiting = 0;
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_failWrites{false};
    bool m_refuseOpen = false;
    bool m_holdReads = false;
};
