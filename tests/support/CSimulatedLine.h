#pragma once

#include "CBytePort.h"
#include "NClock.h"

#include "CDevSimDrive.h"
#include "sDevSimConfig.h"
#include "sDevSimState.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <optional>

// The program's serial port wired to a simulated drive (CDevSimDrive), both in the caller's
// thread and on the test's manual clock. A byte takes ten bit times of its sender's rate; the
// drive reads the program's bytes only at its own rate (else they are garbage to it), and what
// it sends arrives paced at its rate, whatever the port's (as on the pseudo-terminal). A wait
// of the port moves the clock on from one event of the line to the next (a byte arriving, a
// timer of the drive, the deadline or the gap), so a case is exact and takes no time. The
// line counts nanoseconds; the clock's milliseconds follow it, never ahead of it, and a clock
// moved on by the program (a pause) takes the line with it. Not thread-safe, except cancelWaits.
class CSimulatedLine : public CBytePort
{
public:
    using Time = CDevSimDrive::Time;

    CSimulatedLine(CManualClock &clock, const sDevSimConfig &config, const sDevSimState &state)
        : m_clock(clock)
        , m_now(std::chrono::nanoseconds(clock.tickCount()))
        , m_drive(onAWire(config), state, m_now)
        , m_outputFreeAt(m_now)
    {
    }

    CDevSimDrive &drive() { return m_drive; }
    const CDevSimDrive &drive() const { return m_drive; }
    /// The line's time: the clock's, to the nanosecond.
    Time now() const { return m_now; }
    /// The line left alone for the duration: the drive's timers and the bytes on their way
    /// play out.
    void pass(std::chrono::nanoseconds duration)
    {
        _catchUp();
        _runUntil(m_now + duration);
    }
    /// Every write of the program, in order.
    QList<QByteArray> written() const { return m_written; }
    /// When each of them was written, on the line's time.
    QList<Time> writtenAt() const { return m_writtenAt; }
    void clearWritten()
    {
        m_written.clear();
        m_writtenAt.clear();
    }

    bool open(const QString &, int baud) override
    {
        _catchUp();
        close();
        if (!_supported(baud))
            return _fail(EINVAL);
        m_open = true;
        m_baud = baud;
        m_lastError = 0;
        return true;
    }
    bool isOpen() const override { return m_open; }
    bool close() override
    {
        m_open = false;
        m_baud = 0;
        m_received.clear();
        return true;
    }

    bool setBaudRate(int baud) override
    {
        if (!m_open)
            return _fail(EBADF);
        if (!_supported(baud))
            return _fail(EINVAL);
        (void)drainOutput();            // as TCSADRAIN: what was written goes at the old rate
        m_baud = baud;
        return true;
    }
    int baudRate() const override { return m_baud; }

    bool write(QByteArrayView bytes) override
    {
        _catchUp();
        if (!m_open)
            return _fail(EBADF);
        const QByteArray sent = bytes.toByteArray();
        m_written.append(sent);
        m_writtenAt.append(m_now);
        m_drive.receive(sent, m_now, m_baud);
        m_outputFreeAt = std::max(m_outputFreeAt, m_now)
                         + CDevSimDrive::wireTime(int(sent.size()), m_baud);
        return true;
    }

    QByteArray read(int count, std::chrono::milliseconds deadline,
                    std::chrono::milliseconds gap) override
    {
        _catchUp();
        if (!m_open) {
            _fail(EBADF);
            return {};
        }
        if (count <= 0)
            return {};
        const Time end = m_now + std::max(deadline, std::chrono::milliseconds(0));
        gap = std::max(gap, std::chrono::milliseconds(0));
        QByteArray bytes;
        Time lastByte = m_now;
        while (bytes.size() < count && !m_cancelled) {
            if (!m_received.empty()) {
                // the gap counts from when they were read, as on the system's port
                for (; !m_received.empty() && bytes.size() < count; m_received.pop_front())
                    bytes.append(m_received.front());
                lastByte = m_now;
                continue;
            }
            const Time until = bytes.isEmpty() ? end : std::min(end, lastByte + gap);
            const std::optional<Time> next = _nextEventAt();
            if (!next || *next > until) {
                _moveTo(until);
                break;
            }
            _step(*next);
        }
        return bytes;
    }

    bool purgeInput() override
    {
        _catchUp();
        m_received.clear();             // what is still on the wire comes all the same
        return true;
    }
    bool drainOutput() override
    {
        _catchUp();
        _runUntil(m_outputFreeAt);
        return true;
    }
    void cancelWaits() override { m_cancelled = true; }

    int lastError() const override { return m_lastError; }
    QString lastErrorText() const override
    {
        return m_lastError == 0 ? QString() : QString::fromLocal8Bit(std::strerror(m_lastError));
    }

private:
    struct sArrival
    {
        Time at;
        char byte = 0;
    };

    static sDevSimConfig onAWire(sDevSimConfig config)
    {
        config.pacing = true;           // a wire: every byte takes its time
        return config;
    }
    static bool _supported(int baud)
    {
        return baud == 19200 || baud == 38400 || baud == 57600 || baud == 115200;
    }

    bool _fail(int error)
    {
        m_lastError = error;
        return false;
    }

    /// The program paused on the clock: the line plays that time.
    void _catchUp()
    {
        const Time clockNow(std::chrono::nanoseconds(m_clock.tickCount()));
        if (clockNow > m_now)
            _runUntil(clockNow);
    }

    std::optional<Time> _nextEventAt() const
    {
        std::optional<Time> next = m_drive.nextEventAt();
        if (!m_coming.empty())
            next = next ? std::min(*next, m_coming.front().at) : m_coming.front().at;
        return next;
    }

    void _runUntil(Time end)
    {
        for (std::optional<Time> next = _nextEventAt(); next && *next <= end;
             next = _nextEventAt())
            _step(*next);
        _moveTo(end);
    }

    /// Everything that is due at `at`.
    void _step(Time at)
    {
        _moveTo(at);
        m_drive.advance(m_now);
        for (std::optional<CDevSimDrive::sBurst> due = m_drive.nextBurst();
             due && due->start <= m_now; due = m_drive.nextBurst()) {
            const std::optional<CDevSimDrive::sBurst> burst = m_drive.takeBurst();
            if (!burst)
                break;
            for (int k = 0; k < burst->bytes.size(); ++k) {
                m_coming.push_back({burst->start + CDevSimDrive::wireTime(k + 1, burst->baud),
                                    burst->bytes[k]});
            }
            m_drive.noteSent(int(burst->bytes.size()), burst->end(true));
        }
        for (; !m_coming.empty() && m_coming.front().at <= m_now; m_coming.pop_front()) {
            if (m_open)
                m_received.push_back(m_coming.front().byte);    // no reader: gone
        }
    }

    void _moveTo(Time at)
    {
        m_now = std::max(m_now, at);
        const auto ms = std::chrono::floor<std::chrono::milliseconds>(m_now.time_since_epoch());
        if (ms > m_clock.tickCount())
            m_clock.advance(ms - m_clock.tickCount());
    }

    CManualClock &m_clock;
    Time m_now;
    CDevSimDrive m_drive;
    Time m_outputFreeAt;                ///< when the program's last written byte has left
    std::deque<sArrival> m_coming;      ///< from the drive, on the wire
    std::deque<char> m_received;        ///< arrived, not read yet
    QList<QByteArray> m_written;
    QList<Time> m_writtenAt;
    bool m_open = false;
    int m_baud = 0;
    int m_lastError = 0;
    std::atomic<bool> m_cancelled{false};
};
