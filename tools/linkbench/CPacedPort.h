#pragma once

#include "CBytePort.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

// A port whose writes take the wire time of their bytes, as on a real line: a pseudo-terminal
// hands the program's bytes over at once. Each byte goes out when it is due; write returns
// when the last one has left the wire. Everything else is the wrapped port's.
class CPacedPort : public CBytePort
{
public:
    static constexpr int BITS_PER_BYTE = 10;    // start, eight data bits, stop

    explicit CPacedPort(std::unique_ptr<CBytePort> port)
        : m_port(std::move(port))
    {
    }

    bool open(const QString &devicePath, int baud) override
    {
        return m_port->open(devicePath, baud);
    }
    bool isOpen() const override { return m_port->isOpen(); }
    bool close() override { return m_port->close(); }
    bool setBaudRate(int baud) override { return m_port->setBaudRate(baud); }
    int baudRate() const override { return m_port->baudRate(); }

    bool write(QByteArrayView bytes) override
    {
        using Clock = std::chrono::steady_clock;
        const int baud = m_port->baudRate();
        if (baud <= 0)
            return m_port->write(bytes);
        const auto byteTime = std::chrono::nanoseconds(std::chrono::seconds(BITS_PER_BYTE))
                              / baud;
        const Clock::time_point start = Clock::now();
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const qsizetype due = std::min<qsizetype>(bytes.size(),
                                                      (Clock::now() - start) / byteTime + 1);
            if (due > sent) {
                if (!m_port->write(bytes.sliced(sent, due - sent)))
                    return false;
                sent = due;
            }
            std::this_thread::sleep_until(start + sent * byteTime);
        }
        return true;
    }

    QByteArray read(int count, std::chrono::milliseconds deadline,
                    std::chrono::milliseconds gap) override
    {
        return m_port->read(count, deadline, gap);
    }
    bool purgeInput() override { return m_port->purgeInput(); }
    bool drainOutput() override { return m_port->drainOutput(); }
    int lastError() const override { return m_port->lastError(); }
    QString lastErrorText() const override { return m_port->lastErrorText(); }

private:
    std::unique_ptr<CBytePort> m_port;
};
