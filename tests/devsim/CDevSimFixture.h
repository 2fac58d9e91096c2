#pragma once

#include "CDevSimTestPort.h"

#include "CSimulatedDrive.h"
#include "NDevSimTest.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"

#include <gtest/gtest.h>

#include <chrono>

namespace NDevSimTest
{
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds LINE_DEADLINE = 3000ms;    ///< only a failure waits for it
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
} // namespace NDevSimTest

// A started simulator and the program's end of its line at 19200.
class CDevSimFixture : public testing::Test
{
protected:
    void TearDown() override
    {
        m_port.close();
        m_drive.stop();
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
        ASSERT_NO_FATAL_FAILURE(m_drive.start(state, config));
        ASSERT_TRUE(m_port.openAsItIs(m_drive.portName()));
    }

    CDevSim &sim() { return m_drive.sim(); }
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
    CSimulatedDrive m_drive;
    CDevSimTestPort m_port;
    quint8 m_counter = 0;
};
