#pragma once

#include "CBytePort.h"
#include "CSerialPort.h"
#include "NSystem.h"

#include <atomic>
#include <cerrno>
#include <chrono>

// The system's serial port with two faults a test puts on it through its sWatch, which outlives
// the port (the program owns that). pulled: from then on every call fails with EIO, as when the
// port's USB adapter is pulled (on a pseudo-terminal: its far end closed), and each is counted.
// holdFor: every later read that gets nothing lasts until the port's waits are cancelled, at
// most that long; a read that lasts it all is counted as run out, and ends the holding.
class CWatchedSerialPort : public CBytePort
{
public:
    struct sWatch
    {
        std::atomic<bool> pulled{false};
        std::atomic<int> failedCalls{0};            ///< calls since the pull
        std::atomic<std::chrono::milliseconds> holdFor{std::chrono::milliseconds(0)};
        std::atomic<int> readsHeld{0};              ///< held reads under way
        std::atomic<int> readsRunOut{0};
    };

    explicit CWatchedSerialPort(sWatch &watch) : m_watch(watch) {}

    bool open(const QString &devicePath, int baud) override
    {
        return _works() && m_port.open(devicePath, baud);
    }
    bool isOpen() const override { return m_port.isOpen(); }
    bool close() override { return m_port.close(); }        // the descriptor goes in any case
    bool setBaudRate(int baud) override { return _works() && m_port.setBaudRate(baud); }
    int baudRate() const override { return m_port.baudRate(); }

    bool write(QByteArrayView bytes) override { return _works() && m_port.write(bytes); }
    QByteArray read(int count, std::chrono::milliseconds deadline,
                    std::chrono::milliseconds gap) override
    {
        if (!_works())
            return {};
        const std::chrono::milliseconds hold = m_watch.holdFor;
        if (hold <= std::chrono::milliseconds(0))
            return m_port.read(count, deadline, gap);
        ++m_watch.readsHeld;
        const auto start = std::chrono::steady_clock::now();
        const QByteArray bytes = m_port.read(count, hold, gap);
        if (bytes.isEmpty() && std::chrono::steady_clock::now() - start >= hold) {
            ++m_watch.readsRunOut;
            m_watch.holdFor = std::chrono::milliseconds(0);
        }
        --m_watch.readsHeld;
        return bytes;
    }

    bool purgeInput() override { return _works() && m_port.purgeInput(); }
    bool drainOutput() override { return _works() && m_port.drainOutput(); }
    void cancelWaits() override { m_port.cancelWaits(); }

    int lastError() const override { return m_watch.pulled ? EIO : m_port.lastError(); }
    QString lastErrorText() const override
    {
        return m_watch.pulled ? NSystem::errorText(EIO) : m_port.lastErrorText();
    }

private:
    bool _works()
    {
        if (!m_watch.pulled)
            return true;
        ++m_watch.failedCalls;
        return false;
    }

    sWatch &m_watch;
    CSerialPort m_port;
};
