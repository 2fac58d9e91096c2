#include "CFakeBytePort.h"
#include "CqvnCommBaseThreadFixture.h"

#include "CStayingBoxes.h"
#include "CqvnBaseComm.h"

#include <QStringList>

#include <atomic>
#include <cerrno>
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
};

const sCutCase CUTS[] = {
    {"readAfterPassword", false, CMD_READ_PASSWORD},
    {"readAfterDeviceInfo", false, CMD_DEVICE_INFO},
    {"readAfterParameters", false, CMD_READ_PARAMETERS},
    {"readAfterDeviceNumber", false, CMD_DEVICE_NUMBER},
    {"readAfterHardwareConfig", false, CMD_HARDWARE_CONFIG},
    {"readAfterMotorSelect", false, CMD_SELECT_MOTOR_SET},
    {"readAfterMotorSet", false, CMD_READ_MOTOR_SET},
    {"sendAfterPassword", true, CMD_WRITE_PASSWORD},
    {"sendAfterPasswordRead", true, CMD_READ_PASSWORD},
    {"sendAfterParameters", true, CMD_WRITE_PARAMETERS},
    {"sendAfterMotorSet", true, CMD_WRITE_MOTOR_SET},
    {"sendAfterMotorStore", true, CMD_STORE_MOTOR_DATA},
};

// One exchange that runs out of its retries on a silent line: its acknowledgement waits, each
// followed by the wait for a quiet line.
constexpr auto FAILED_EXCHANGE = CqvnBaseComm::MAXTRAIL
                                 * (CqvnBaseComm::ANSWER_TIMEOUT + CqvnBaseComm::BYTE_GAP);

class WholeSetOnALostLink : public CqvnCommBaseThreadFixture,
                            public testing::WithParamInterface<sCutCase>
{
};

// The device goes silent right after one of the operation's requests.
TEST_P(WholeSetOnALostLink, SlowEndsSoonAfterTheLastAnswer)
{
    const sCutCase &c = GetParam();
    startDetected(stateOf(QStringLiteral("047.80.3105A")));
    sDevSimFault cut;
    cut.index = c.lastAnswered;
    sim().injectFault(EDevSimFault::CutLink, cut);

    const int result = c.send ? thread().setAllDataToDev() : thread().getAllDataFromDev();
    const auto took = std::chrono::steady_clock::now() - sim().lastSentAt();
    const bool reachedTheCut = sim().fault(EDevSimFault::CutLink)->index
                               == sDevSimFault::ANY_INDEX;
    sim().clearFaults();                    // the loop's status read ends soon

    ASSERT_TRUE(reachedTheCut) << "the operation never reached the cut";
    EXPECT_NE(result, 0);
    // the failed exchange and one status telegram, never the retries of a later request
    EXPECT_LT(took, 2 * FAILED_EXCHANGE)
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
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
