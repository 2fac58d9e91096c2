#pragma once

#include "CSimulatedLine.h"

#include <QList>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// The simulated line (CSimulatedLine) for the program's threads: every call of the port under
// one lock (the link keeps its exchanges apart, but any thread asks for the rate), the drive
// reached under the same lock. holdReplyTo(index): the reply wait after the next telegram of
// the index stands until release(), so a test places the other threads' asks while that
// exchange is under way; the test's clock stands meanwhile. cancelWaits releases it too.
class CSharedSimulatedLine : public CBytePort
{
public:
    /// A request telegram the program wrote, at the line's time.
    struct sTelegram
    {
        quint8 index = 0;
        quint8 counter = 0;
        CSimulatedLine::Time at;
    };

    CSharedSimulatedLine(CManualClock &clock, const sDevSimConfig &config,
                         const sDevSimState &state)
        : m_line(clock, config, state)
    {
    }

    /// Calls change(drive, the line's time) under the line's lock.
    template <typename Change>
    auto withDrive(Change change)
    {
        const std::scoped_lock lock(m_lock);
        return change(m_line.drive(), m_line.now());
    }

    /// onTheTelegram(drive) runs just before the drive gets the held telegram (a fault for it).
    void holdReplyTo(quint8 index, std::function<void(CDevSimDrive &)> onTheTelegram = {})
    {
        const std::scoped_lock lock(m_holdLock);
        m_holdIndex = index;
        m_onHeldTelegram = std::move(onTheTelegram);
        m_holdArmed = true;
        m_holdNext = false;
        m_held = false;
    }
    /// Whether the hold stands now, within the bound.
    bool waitUntilHeld(std::chrono::milliseconds bound)
    {
        std::unique_lock lock(m_holdLock);
        return m_holdChanged.wait_for(lock, bound, [this]() { return m_held; });
    }
    void release()
    {
        {
            const std::scoped_lock lock(m_holdLock);
            m_holdArmed = false;
            m_holdNext = false;
            m_held = false;
        }
        m_holdChanged.notify_all();
    }

    QList<sTelegram> telegrams() const
    {
        const std::scoped_lock lock(m_lock);
        return m_telegrams;
    }

    bool open(const QString &path, int baud) override
    {
        const std::scoped_lock lock(m_lock);
        return m_line.open(path, baud);
    }
    bool isOpen() const override
    {
        const std::scoped_lock lock(m_lock);
        return m_line.isOpen();
    }
    bool close() override
    {
        const std::scoped_lock lock(m_lock);
        return m_line.close();
    }
    bool setBaudRate(int baud) override
    {
        const std::scoped_lock lock(m_lock);
        return m_line.setBaudRate(baud);
    }
    int baudRate() const override
    {
        const std::scoped_lock lock(m_lock);
        return m_line.baudRate();
    }
    bool write(QByteArrayView bytes) override
    {
        constexpr int COUNTER_BYTE = 1;
        constexpr int INDEX_BYTE = 5;
        const std::scoped_lock lock(m_lock);
        if (bytes.size() > INDEX_BYTE) {
            const quint8 index = quint8(bytes[INDEX_BYTE]);
            m_telegrams.append({index, quint8(bytes[COUNTER_BYTE]), m_line.now()});
            const std::scoped_lock hold(m_holdLock);
            if (m_holdArmed && index == m_holdIndex) {
                m_holdArmed = false;
                m_holdNext = true;
                if (m_onHeldTelegram)
                    m_onHeldTelegram(m_line.drive());
            }
        }
        return m_line.write(bytes);
    }
    QByteArray read(int count, std::chrono::milliseconds deadline,
                    std::chrono::milliseconds gap) override
    {
        {
            std::unique_lock lock(m_holdLock);
            if (m_holdNext) {
                m_holdNext = false;
                m_held = true;
                m_holdChanged.notify_all();
                m_holdChanged.wait(lock, [this]() { return !m_held; });
            }
        }
        const std::scoped_lock lock(m_lock);
        return m_line.read(count, deadline, gap);
    }
    bool purgeInput() override
    {
        const std::scoped_lock lock(m_lock);
        return m_line.purgeInput();
    }
    bool drainOutput() override
    {
        const std::scoped_lock lock(m_lock);
        return m_line.drainOutput();
    }
    void cancelWaits() override
    {
        m_line.cancelWaits();
        release();
    }
    int lastError() const override
    {
        const std::scoped_lock lock(m_lock);
        return m_line.lastError();
    }
    QString lastErrorText() const override
    {
        const std::scoped_lock lock(m_lock);
        return m_line.lastErrorText();
    }

private:
    mutable std::mutex m_lock;              // guards the line and the telegrams
    CSimulatedLine m_line;
    QList<sTelegram> m_telegrams;
    std::mutex m_holdLock;                  // guards the hold; taken inside m_lock
    std::condition_variable m_holdChanged;
    quint8 m_holdIndex = 0;
    std::function<void(CDevSimDrive &)> m_onHeldTelegram;
    bool m_holdArmed = false;               // the next telegram of the index is held
    bool m_holdNext = false;                // the next read is the held reply wait
    bool m_held = false;
};
