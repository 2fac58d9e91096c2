#pragma once

#include "CDevSim.h"
#include "CDevSimTestPort.h"
#include "NDevSimTypes.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace NDevSimTest
{
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds LINE_DEADLINE = 1000ms;    ///< only a failure waits for it
constexpr std::chrono::milliseconds QUIET = 100ms;             ///< "nothing more comes"
constexpr quint8 ACK = 0x06;
constexpr quint8 NAK = 0x15;

// Built here rather than with the simulator's framing, so a framing fault cannot hide.
inline QByteArray request(quint8 counter, quint8 index, const QByteArray &data = {})
{
    QByteArray telegram;
    telegram.append(char(data.size() + 6));
    telegram.append(char(counter));
    telegram.append(char(0x6B));
    telegram.append(char(0x01));
    telegram.append(char(0x66));
    telegram.append(char(index));
    telegram.append(data);
    int sum = 0;
    for (const char byte : std::as_const(telegram))
        sum += quint8(byte);
    telegram.append(char((256 - sum % 256) % 256));
    return telegram;
}

inline bool sumsToZero(const QByteArray &telegram)
{
    int sum = 0;
    for (const char byte : telegram)
        sum += quint8(byte);
    return sum % 256 == 0;
}

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

/// A bounded poll for a condition another thread makes true.
inline bool waitUntil(const std::function<bool()> &condition,
                      std::chrono::milliseconds timeout = 2000ms)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

/// The same, for a waiter on the GUI thread: events (queued boxes, reports) are processed
/// meanwhile.
inline bool waitUntilProcessingEvents(const std::function<bool()> &condition,
                                      std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

inline sDevSimState stateOf(const QString &article, int protocolType = -1)
{
    sDevSimType type;
    EXPECT_TRUE(NDevSimTypes::identify(article, protocolType, &type)) << article.toStdString();
    return NDevSimTypes::defaultState(type);
}

/// No pacing and steady values: fast, exact tests.
inline sDevSimConfig fastConfig()
{
    sDevSimConfig config;
    config.pacing = false;
    config.moveActualValues = false;
    return config;
}

inline quint16 u16At(const QByteArray &bytes, int offset)
{
    return quint16((quint8(bytes[offset]) << 8) | quint8(bytes[offset + 1]));
}

inline quint32 u32At(const QByteArray &bytes, int offset)
{
    return (quint32(u16At(bytes, offset)) << 16) | u16At(bytes, offset + 2);
}
} // namespace NDevSimTest

// A started simulator and the program's end of its line at 19200.
class CDevSimFixture : public testing::Test
{
protected:
    void TearDown() override
    {
        m_port.close();
        m_simulator.reset();
    }

    void startSimulator(const sDevSimState &state,
                        const sDevSimConfig &config = NDevSimTest::fastConfig())
    {
        startSimulatorLeavingTheLine(state, config);
        ASSERT_TRUE(m_port.setBaudRate(19200));
    }

    /// The program's end opened with the terminal's own settings.
    void startSimulatorLeavingTheLine(const sDevSimState &state,
                                      const sDevSimConfig &config = NDevSimTest::fastConfig())
    {
        m_simulator = std::make_unique<CDevSim>(config, state);
        QString error;
        ASSERT_TRUE(m_simulator->start(&error)) << error.toStdString();
        ASSERT_TRUE(m_port.openAsItIs(m_simulator->slavePath()));
    }

    CDevSim &sim() { return *m_simulator; }
    CDevSimTestPort &port() { return m_port; }
    quint8 nextCounter() { return ++m_counter; }

    /// Sends a telegram; the device's first reply byte, or -1 when none came.
    int send(const QByteArray &telegram)
    {
        EXPECT_TRUE(m_port.write(telegram));
        const QByteArray reply = m_port.read(1, NDevSimTest::LINE_DEADLINE);
        return reply.isEmpty() ? -1 : quint8(reply[0]);
    }

    /// One answer telegram: its length byte and as many bytes more.
    QByteArray readTelegram()
    {
        QByteArray telegram = m_port.read(1, NDevSimTest::LINE_DEADLINE);
        if (telegram.size() == 1)
            telegram += m_port.read(quint8(telegram[0]), NDevSimTest::LINE_DEADLINE);
        return telegram;
    }

    /// A request the device only acknowledges; true on ACK.
    bool command(quint8 index, const QByteArray &data = {})
    {
        return send(NDevSimTest::request(nextCounter(), index, data)) == NDevSimTest::ACK;
    }

    /// A request with answer, checked as the program checks it and acknowledged; the payload,
    /// or empty after a recorded failure.
    QByteArray query(quint8 index, int answerLength, const QByteArray &data = {})
    {
        const quint8 counter = nextCounter();
        const int first = send(NDevSimTest::request(counter, index, data));
        if (first != NDevSimTest::ACK) {
            ADD_FAILURE() << "index " << int(index) << ": no ACK but " << first;
            return {};
        }
        const QByteArray telegram = readTelegram();
        const bool ok = telegram.size() == answerLength + 7
                        && quint8(telegram[0]) == answerLength + 6
                        && quint8(telegram[1]) == counter && quint8(telegram[2]) == 0x01
                        && quint8(telegram[3]) == 0x6B && NDevSimTest::sumsToZero(telegram);
        EXPECT_TRUE(m_port.write(QByteArray(1, char(ok ? NDevSimTest::ACK : NDevSimTest::NAK))));
        if (!ok) {
            ADD_FAILURE() << "index " << int(index) << ": bad answer "
                          << telegram.toHex(' ').toStdString();
            return {};
        }
        return telegram.mid(6, answerLength);
    }

private:
    std::unique_ptr<CDevSim> m_simulator;
    CDevSimTestPort m_port;
    quint8 m_counter = 0;
};
