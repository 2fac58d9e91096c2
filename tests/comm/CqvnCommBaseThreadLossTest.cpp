#include "CFakeBytePort.h"
#include "CRecordingSerialPort.h"
#include "CqvnCommBaseThreadFixture.h"

#include "CStayingBoxes.h"

#include <QStringList>

#include <atomic>
#include <cerrno>
#include <ostream>
#include <thread>

using namespace NCommTest;

namespace
{
QStringList wholeSetReports(int start, int step, int parts, const char *end)
{
    QStringList lines{QStringLiteral("status %1 0 0").arg(start)};
    for (int part = 0; part < parts; ++part)
        lines << QStringLiteral("step %1").arg(step);
    return lines << QString::fromLatin1(end);
}

struct sCutCase
{
    const char *name;
    bool send;              ///< a send-all, else a read-all
    quint8 lastAnswered;    ///< the request whose reply is the last thing the device sends
    quint8 failed;          ///< the request after it, which fails
};

const sCutCase CUTS[] = {
    {"readAfterPassword", false, CMD_READ_PASSWORD, CMD_DEVICE_INFO},
    {"readAfterDeviceInfo", false, CMD_DEVICE_INFO, CMD_READ_PARAMETERS},
    {"readAfterParameters", false, CMD_READ_PARAMETERS, CMD_DEVICE_NUMBER},
    {"readAfterDeviceNumber", false, CMD_DEVICE_NUMBER, CMD_HARDWARE_CONFIG},
    {"readAfterHardwareConfig", false, CMD_HARDWARE_CONFIG, CMD_SELECT_MOTOR_SET},
    {"readAfterMotorSelect", false, CMD_SELECT_MOTOR_SET, CMD_READ_MOTOR_SET},
    {"readAfterMotorSet", false, CMD_READ_MOTOR_SET, CMD_SELECT_MOTOR_SET},
    {"sendAfterPassword", true, CMD_WRITE_PASSWORD, CMD_READ_PASSWORD},
    {"sendAfterPasswordRead", true, CMD_READ_PASSWORD, CMD_WRITE_PARAMETERS},
    {"sendAfterParameters", true, CMD_WRITE_PARAMETERS, CMD_WRITE_MOTOR_SET},
    {"sendAfterMotorSet", true, CMD_WRITE_MOTOR_SET, CMD_STORE_MOTOR_DATA},
    {"sendAfterMotorStore", true, CMD_STORE_MOTOR_DATA, CMD_WRITE_MOTOR_SET},
};

// A request telegram as it went on the line, however often.
struct sSentTelegram
{
    quint8 counter = 0;
    quint8 index = 0;
    bool operator==(const sSentTelegram &) const = default;
};

std::ostream &operator<<(std::ostream &out, const sSentTelegram &telegram)
{
    return out << "{counter " << int(telegram.counter) << ", index " << int(telegram.index)
               << '}';
}

/// The request telegrams written after the last one with the counter, each once; the
/// acknowledgements between them left out.
QList<sSentTelegram> telegramsAfter(const QList<QByteArray> &writes, quint8 counter)
{
    constexpr int COUNTER_BYTE = 1;
    constexpr int INDEX_BYTE = 5;
    QList<sSentTelegram> sent;
    for (const QByteArray &bytes : writes) {
        if (bytes.size() <= INDEX_BYTE)
            continue;
        const sSentTelegram telegram{quint8(bytes[COUNTER_BYTE]), quint8(bytes[INDEX_BYTE])};
        if (telegram.counter == counter)
            sent.clear();
        else if (sent.isEmpty() || !(sent.last() == telegram))
            sent.append(telegram);
    }
    return sent;
}

// A detected drive and the link on a port that keeps what the program sent; the loop idles,
// so only the operation's telegrams go on the line.
class WholeSetOnALostLink : public CqvnCommBaseThreadFixture,
                            public testing::WithParamInterface<sCutCase>
{
protected:
    void SetUp() override
    {
        CqvnCommBaseThreadFixture::SetUp();
        auto port = std::make_unique<CRecordingSerialPort>();
        m_port = port.get();
        ASSERT_NO_FATAL_FAILURE(startThreadOn(std::move(port),
                                              stateOf(QStringLiteral("047.80.3105A"))));
        ASSERT_NO_FATAL_FAILURE(detect());
        thread().setCommMode(NSComm::E_UPDATE_IDLE);
        m_mainWindow.clear();
        m_port->clearWritten();
    }

    CRecordingSerialPort *m_port = nullptr;     // owned by the link
};

// The device goes silent right after one of the operation's requests: the request after it
// fails, one status telegram finds the device gone, and nothing more is sent.
TEST_P(WholeSetOnALostLink, SlowSendsOneStatusTelegramAfterTheFailedRequestAndNothingMore)
{
    const sCutCase &c = GetParam();
    sDevSimFault cut;
    cut.index = c.lastAnswered;
    sim().injectFault(EDevSimFault::CutLink, cut);

    const int result = c.send ? thread().setAllDataToDev() : thread().getAllDataFromDev();
    const bool reachedTheCut = sim().fault(EDevSimFault::CutLink)->index
                               == sDevSimFault::ANY_INDEX;
    sim().clearFaults();

    ASSERT_TRUE(reachedTheCut) << "the operation never reached the cut";
    EXPECT_NE(result, 0);
    const QList<sDevSimRequest> accepted = sim().requestLog();
    ASSERT_FALSE(accepted.isEmpty());
    ASSERT_EQ(accepted.last().index, c.lastAnswered);
    const quint8 answered = accepted.last().counter;
    EXPECT_EQ(telegramsAfter(m_port->written(), answered),
              QList<sSentTelegram>({{quint8(answered + 1), c.failed},
                                    {quint8(answered + 2), quint8(CMD_STATUS)}}));
    EXPECT_EQ(m_mainWindow.lines(), c.send ? wholeSetReports(4, 40, 4, "status 9 2 1")
                                           : wholeSetReports(3, 20, 6, "status 10 2 1"));
}

INSTANTIATE_TEST_SUITE_P(Cuts, WholeSetOnALostLink, testing::ValuesIn(CUTS),
                         [](const auto &info) { return std::string(info.param.name); });

// Reports a failure in an error box, as the main window does.
class CBoxingMainWindow : public CRecordingMainWindow
{
public:
    void statusText(int textIndex, EStateStatusBar state, bool clearLater) override
    {
        CRecordingMainWindow::statusText(textIndex, state, clearLater);
        if (state == E_STATE_ERROR)
            NMessageBox::show(QStringLiteral("Main"), QStringLiteral("status %1").arg(textIndex),
                              EMsgButtons::Ok, EMsgIcon::Error);
    }
};

// A read whose port fails under it, while the supervision falls back to 19200 Bd after the
// loss.
class CqvnCommBaseThreadPortLoss : public CqvnCommBaseThreadOnFakePort
{
protected:
    void SetUp() override
    {
        CqvnCommBaseThreadOnFakePort::SetUp();
        m_link->setOnlineState(true);
        ASSERT_EQ(data().setRntData(E_RNT_ONLINE, CEditValue(1)), 0);
        m_thread->setMainWindow(&m_boxingWindow);
    }

    CBoxingMainWindow m_boxingWindow;
};

TEST_F(CqvnCommBaseThreadPortLoss, CauseIsToldFirstAndNoBoxStandsOnAnother)
{
    CStayingBoxes boxes(200ms);  // as long as a person reads it
    std::atomic<bool> stop = false;
    std::atomic<int> fallBacks = 0;
    std::thread supervision([this, &stop, &fallBacks]() {
        while (!stop) {
            if (!m_link->getOnlineState()) {
                const CqvnCommBaseThread::CExclusiveMode exclusive(thread());
                (void)m_link->setBoudRate(19200);
                ++fallBacks;
            }
            std::this_thread::sleep_for(10ms);
        }
    });
    m_port->failWrites(true);               // the adapter is pulled out
    m_port->failBaudRate(EIO);

    EXPECT_NE(thread().getAllDataFromDev(), 0);
    const int before = fallBacks;
    EXPECT_TRUE(waitUntil([&]() { return fallBacks > before + 3; }));
    stop = true;
    supervision.join();

    EXPECT_EQ(boxes.texts(),
              QStringList({QStringLiteral("Unable to configure the serial port COM129 "
                                          "(/dev/pts/1).\nfake error"),
                           QStringLiteral("status 10")}));
    EXPECT_FALSE(boxes.stacked());
}
} // namespace
