#include "CLogLines.h"
#include "CqvnCommBaseThreadFixture.h"
#include "CqvnManageComm.h"
#include "CWatchedSerialPort.h"

#include "CqvnProtocol1.h"
#include "CqvnProtocol2V1.h"
#include "CqvnProtocol2V2.h"
#include "CqvnProtocolBase.h"

#include "CManageDataFile.h"

#include "CIniFile.h"
#include "NClock.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <thread>
#include <typeindex>
#include <typeinfo>

using namespace NCommTest;

namespace
{
constexpr std::chrono::milliseconds QUICK_SUPERVISION = 100ms;

std::type_index classOf(const CqvnCommBaseThread &thread)
{
    const std::shared_ptr<CqvnProtocolBase> protocol = thread.getProtocol();
    return std::type_index(typeid(*protocol));
}

// The manager on a simulated drive named in the option file.
class CqvnManageCommTest : public CqvnCommBaseThreadFixture
{
protected:
    void TearDown() override
    {
        m_manager.reset();
        CqvnCommBaseThreadFixture::TearDown();
    }

    void startManager(const sDevSimState &state, int maximumBaud,
                      std::chrono::milliseconds supervision = QUICK_SUPERVISION,
                      const sDevSimConfig &config = fastConfig())
    {
        startDevice(state, config);
        startManagerOn(m_drive.portName(), maximumBaud, supervision);
    }

    /// The manager on the program's link, or on the given one.
    void startManagerOn(const QString &port, int maximumBaud,
                        std::chrono::milliseconds supervision = QUICK_SUPERVISION,
                        std::unique_ptr<CqvnCustomComm> link = nullptr)
    {
        CqvnOption options;
        ASSERT_EQ(options.setOptComPort(port), 0);
        if (maximumBaud != 0) {
            ASSERT_EQ(options.setIniI32(NOptionIni::SEC_COMM, NOptionIni::KEY_CBR, maximumBaud),
                      0);
        }
        m_manager = link ? std::make_unique<CqvnManageComm>(m_data.get(), std::move(link),
                                                            supervision)
                         : std::make_unique<CqvnManageComm>(m_data.get(), supervision);
        ASSERT_NE(*m_manager->getCommPtr(), nullptr);
    }

    /// On the drive, through the system's serial port that m_watch watches.
    void startManagerOnWatchedPort(int maximumBaud, std::chrono::milliseconds supervision)
    {
        startManagerOn(m_drive.portName(), maximumBaud, supervision,
                       std::make_unique<CqvnCustomComm>(
                           std::make_unique<CWatchedSerialPort>(m_watch)));
    }

    CqvnCommBaseThread &polling() { return **m_manager->getCommPtr(); }

    int maximumBaudInOptions() const
    {
        return CIniFile(optionFile()).readInteger(NOptionIni::SEC_COMM, NOptionIni::KEY_CBR, 0);
    }

    bool sawRequest(quint8 index) const { return requestCount(sim(), index) > 0; }
    /// The status reads at the rate since a rate was last agreed with the drive; none before.
    int statusReadsAfterAgreeing(int baud) const
    {
        int reads = -1;
        for (const sDevSimRequest &request : sim().requestLog()) {
            if (request.index == CMD_BAUD_RATE)
                reads = 0;
            else if (reads >= 0 && request.index == CMD_STATUS && request.baudRate == baud)
                ++reads;
        }
        return std::max(reads, 0);
    }
    QString connectedArticle()
    {
        return polling().getDeviceIdentity().value(E_WDU_DEVICE_TYPE).getText();
    }

    CWatchedSerialPort::sWatch m_watch;     // outlives the manager and its port
    std::unique_ptr<CqvnManageComm> m_manager;
};

TEST_F(CqvnManageCommTest, FreshInstallationAgreesTheDefaultMaximumRate)
{
    startManager(stateOf(QStringLiteral("047.80.3105A")), 0);

    EXPECT_TRUE(waitUntil([this]() { return sim().baudRate() == 115200; }));
    EXPECT_EQ(m_manager->getCBR(), 115200);
    EXPECT_EQ(maximumBaudInOptions(), 115200);
    EXPECT_EQ(classOf(polling()), std::type_index(typeid(CqvnProtocol2V1)));
    EXPECT_TRUE(waitUntil([this]() { return isOnline(); }));
}

struct sRateCase
{
    const char *name;
    const char *article;
    bool asked;
    int deviceBaud;
};

class ConfiguredMaximumRate : public CqvnManageCommTest,
                              public testing::WithParamInterface<sRateCase>
{
};

TEST_P(ConfiguredMaximumRate, IsAskedOfProtocol2DevicesOnly)
{
    const sRateCase &c = GetParam();
    startManager(stateOf(QString::fromLatin1(c.article)), 57600);
    ASSERT_TRUE(waitUntil([this]() { return isOnline(); }));
    ASSERT_TRUE(waitUntil([this]() { return requestCount(sim(), CMD_STATUS) > 10; }));
    // the supervision's first round has agreed the rate
    ASSERT_TRUE(waitUntil([this]() { return m_manager->getCBR() == 57600; }));

    EXPECT_EQ(sawRequest(CMD_BAUD_RATE), c.asked);
    EXPECT_EQ(sim().baudRate(), c.deviceBaud);
    if (c.asked) {
        const QList<sDevSimRequest> log = sim().requestLog();
        const auto request = std::find_if(log.cbegin(), log.cend(), [](const auto &entry) {
            return entry.index == CMD_BAUD_RATE;
        });
        ASSERT_NE(request, log.cend());
        EXPECT_EQ(request->data, QByteArray::fromHex("168000"));
        EXPECT_EQ(m_manager->getCBR(), 57600);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ConfiguredMaximumRate,
    testing::Values(sRateCase{.name = "protocol2", .article = "047.82.1005A", .asked = true,
                              .deviceBaud = 57600},
                    sRateCase{.name = "protocol1", .article = "047.80.5023", .asked = false,
                              .deviceBaud = 19200}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CqvnManageCommTest, UnknownProtocolTypeShowsTheDetectionErrorAndKeepsThePlainProtocol)
{
    startManager(stateOf(QStringLiteral("047.80.3105A"), 3), 19200);

    EXPECT_EQ(m_boxes.last().text, CqvnManageComm::DETECTION_ERROR_TEXT);
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    EXPECT_EQ(classOf(polling()), std::type_index(typeid(CqvnProtocolBase)));
    EXPECT_EQ(polling().getCommMode(), NSComm::E_UPDATE_CYCLIC);
}

TEST_F(CqvnManageCommTest, PortThatCannotBeOpenedStartsOfflineAndALaterPortIsDetected)
{
    startDevice(stateOf(QStringLiteral("047.80.3105A")));
    startManagerOn(QStringLiteral("COM99"), 19200);
    EXPECT_EQ(m_boxes.last().text,
              QStringLiteral("Unable to open the port COM99.\nNo port has this name."));
    EXPECT_FALSE(isOnline());
    EXPECT_EQ(classOf(polling()), std::type_index(typeid(CqvnProtocolBase)));

    ASSERT_EQ(m_manager->openCOMPort(sim().slavePath()), 0);

    EXPECT_TRUE(waitUntil([this]() {
        return classOf(polling()) == std::type_index(typeid(CqvnProtocol2V1));
    }));
    EXPECT_TRUE(waitUntil([this]() { return isOnline(); }));
    EXPECT_EQ(m_manager->closeCOMPort(), 0);
}

TEST_F(CqvnManageCommTest, TextsFollowTheLanguage)
{
    startManager(stateOf(QStringLiteral("047.80.3105A")), 19200);
    EXPECT_EQ(m_manager->changeTextFiles(LANGUAGE_GERMAN), 0);
    EXPECT_EQ(polling().getErrorText(7), QStringLiteral("Gerätefehler 7"));
}

TEST_F(CqvnManageCommTest, CommunicationLogNeedsItsFileFirst)
{
    startManager(stateOf(QStringLiteral("047.80.3105A")), 19200);
    EXPECT_EQ(m_manager->setDebugging(true), 1);
    const QString log = m_base + QStringLiteral("comm.log");
    ASSERT_EQ(m_manager->setDebugFile(log, QStringLiteral("wt")), 0);
    EXPECT_EQ(m_manager->setDebugging(true), 0);
    EXPECT_EQ(m_manager->writeDebugData(QStringLiteral("marker line"), CLogComm::E_LOG_MESSAGE),
              0);
    EXPECT_EQ(m_manager->setDebugging(false), 0);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("marker line"));
}

struct sReturnCase
{
    const char *name;
    const char *firstArticle;
    const char *secondArticle;
    std::type_index secondClass;
    bool keepsObject;
};

class DeviceReturns : public CqvnManageCommTest, public testing::WithParamInterface<sReturnCase>
{
};

TEST_P(DeviceReturns, WithTheClassOfItsTypeAndLogicCode)
{
    const sReturnCase &c = GetParam();
    startManager(stateOf(QString::fromLatin1(c.firstArticle)), 19200);
    ASSERT_TRUE(waitUntil([this]() { return isOnline(); }));
    const std::shared_ptr<CqvnProtocolBase> first = polling().getProtocol();

    sim().injectFault(EDevSimFault::Nak);                   // gone ...
    ASSERT_TRUE(waitUntil([this]() { return !isOnline(); }));
    sim().clearRecords();
    ASSERT_TRUE(waitUntil([this]() { return sawRequest(CMD_DEVICE_INFO); }));   // probed
    ASSERT_TRUE(sim().setState(stateOf(QString::fromLatin1(c.secondArticle))));
    sim().clearFaults();                                    // ... and back

    ASSERT_TRUE(waitUntil([this, &c]() {
        return connectedArticle() == QLatin1String(c.secondArticle);
    }));
    const int polls = requestCount(sim(), CMD_STATUS);      // none while the detection runs
    ASSERT_TRUE(waitUntil([this, polls]() { return requestCount(sim(), CMD_STATUS) > polls; }));
    EXPECT_TRUE(waitUntil([this]() { return isOnline(); }));   // set when the round ends
    EXPECT_EQ(classOf(polling()), c.secondClass);
    EXPECT_EQ(polling().getProtocol() == first, c.keepsObject);
    EXPECT_EQ(polling().getCommMode(), NSComm::E_UPDATE_CYCLIC);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceReturns,
    testing::Values(
        sReturnCase{"asProtocol1", "047.80.3105A", "047.80.5023", typeid(CqvnProtocol1), false},
        sReturnCase{"asProtocol2", "047.80.5023", "047.80.3105A", typeid(CqvnProtocol2V1), false},
        sReturnCase{"asOtherVariant", "047.80.3105A", "047.81.1005A", typeid(CqvnProtocol2V2),
                    false},
        sReturnCase{"asSameVariantClass", "047.80.3105A", "047.80.9905A",
                    typeid(CqvnProtocol2V1), true}),
    [](const auto &info) { return std::string(info.param.name); });

/// The device identity a data set holds, ids 5 to 19.
QList<CEditValue> identityOf(const CCustomData &data)
{
    QList<CEditValue> values;
    for (int id = sDeviceIdentity::FIRST; id <= sDeviceIdentity::LAST; ++id)
        values << data.getData(CWduData(id));
    return values;
}

// The open file's data set keeps the identity of the file's device while another device is
// detected on the link, and a save writes that identity, not the connected device's.
TEST_F(CqvnManageCommTest, DetectedDriveLeavesTheIdentityOfTheOpenFile)
{
    ASSERT_NO_FATAL_FAILURE(installProgram("program"));     // the version a file names
    CCustomData protocol1Set(m_level);
    const int protocol1Code = NSDataConst::E_DEVICE_80_50;
    ASSERT_EQ(protocol1Set.setData(E_WDU_LOGIC_CODE, CEditValue(protocol1Code)), 0);
    (void)protocol1Set.setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.80.5023")));
    for (int id = sDeviceIdentity::FIRST; id <= sDeviceIdentity::LAST; ++id)
        ASSERT_EQ(protocol1Set.setData(CWduData(id), CEditValue(QStringLiteral("p1 %1").arg(id))),
                  0);
    const QString opened = m_base + QStringLiteral("protocol1.qvn");
    ASSERT_EQ(CManageDataFile(&protocol1Set).saveqvnDataFile(opened), 0);
    ASSERT_EQ(CManageDataFile(m_data.get()).openqvnDataFile(opened), 0);
    const QList<CEditValue> fileIdentity = identityOf(data());
    ASSERT_EQ(fileIdentity, identityOf(protocol1Set));

    startManager(stateOf(QStringLiteral("047.80.3105A")), 19200);     // protocol 2
    ASSERT_TRUE(waitUntil([this]() {
        return isOnline() && connectedArticle() == QLatin1String("047.80.3105A");
    }));
    EXPECT_EQ(identityOf(data()), fileIdentity);

    const QString saved = m_base + QStringLiteral("saved.qvn");
    ASSERT_EQ(CManageDataFile(m_data.get()).saveqvnDataFile(saved), 0);
    CCustomData reopened(m_level);
    ASSERT_EQ(CManageDataFile(&reopened).openqvnDataFile(saved), 0);
    EXPECT_EQ(identityOf(reopened), fileIdentity);
}

TEST_F(CqvnManageCommTest, CutAndRestoredLinkComesBackAtTheAgreedRateSlow)
{
    startManager(stateOf(QStringLiteral("047.80.3105A")), 115200,
                 CqvnManageComm::SUPERVISION_PERIOD);
    ASSERT_TRUE(waitUntil([this]() { return sim().baudRate() == 115200 && isOnline(); }));
    const std::shared_ptr<CqvnProtocolBase> installed = polling().getProtocol();

    sim().injectFault(EDevSimFault::CutLink);
    ASSERT_TRUE(waitUntil([this]() { return !isOnline(); }, 15s));
    ASSERT_TRUE(waitUntil([this]() { return m_manager->getCBR() == 19200; }, 15s));
    ASSERT_TRUE(waitUntil([this]() { return sim().baudRate() == 19200; }, 5s));
    sim().clearRecords();
    sim().clearFaults();

    EXPECT_TRUE(waitUntil([this]() {
        return m_manager->getCBR() == 115200 && sim().baudRate() == 115200 && isOnline();
    }, 30s));
    EXPECT_TRUE(sawRequest(CMD_DEVICE_NUMBER));             // detected again on its return
    EXPECT_EQ(polling().getProtocol(), installed);
    const int polls = requestCount(sim(), CMD_STATUS);
    EXPECT_TRUE(waitUntil([this, polls]() {
        return requestCount(sim(), CMD_STATUS) > polls + 5;
    }));
}

// A thread that runs a page's device calls over and over until it is destroyed.
class CPageCalling
{
public:
    explicit CPageCalling(std::function<void()> call)
        : m_thread([this, call = std::move(call)]() {
            while (!m_stop)
                call();
        })
    {
    }
    ~CPageCalling()
    {
        m_stop = true;
        m_thread.join();
    }
    CPageCalling(const CPageCalling &) = delete;
    CPageCalling &operator=(const CPageCalling &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A page that calls the device over and over while the link is lost, on a drive that has gone
// back to 19200 Bd meanwhile: the supervision still gets its turn, falls back and finds the
// drive, and the program polls at the option file's rate again. No byte reaches the drive at
// a rate it has left.
TEST_F(CqvnManageCommTest, LinkLostWhileAPageCallsInALoopIsFoundAgainSlow)
{
    startManager(stateOf(QStringLiteral("047.80.3105A")), 115200,
                 CqvnManageComm::SUPERVISION_PERIOD);
    ASSERT_TRUE(waitUntil([this]() { return sim().baudRate() == 115200 && isOnline(); }));
    std::atomic<int> answered{0};
    const CPageCalling page([this, &answered]() {
        if (polling().getDeviceNumber() == 0)
            ++answered;
    });
    sim().injectFault(EDevSimFault::CutLink);
    ASSERT_TRUE(waitUntil([this]() { return !isOnline(); }, 15s));
    ASSERT_TRUE(waitUntil([this]() { return sim().baudRate() == 19200; }, 5s))
        << "the drive falls back by itself";
    ASSERT_TRUE(waitUntil([this]() { return m_manager->getCBR() == 19200; }, 15s));
    sim().clearFaults();
    const int answeredBefore = answered;

    EXPECT_TRUE(waitUntil([this]() {
        return sim().baudRate() == 115200 && isOnline() && m_manager->getCBR() == 115200;
    }, 30s));
    const int polls = requestCount(sim(), CMD_STATUS);
    EXPECT_TRUE(waitUntil([&answered, answeredBefore]() { return answered > answeredBefore; }));
    EXPECT_TRUE(waitUntil([this, polls]() {
        return requestCount(sim(), CMD_STATUS) > polls + 5;
    }));
    EXPECT_EQ(sim().counters().bytesDropped, 0);
}

// A page operation that holds the link for longer than a page's operations wait for it (as a
// download may) while the link is lost: the supervision, which asked for its turn first, keeps
// its place ahead of an operation that asked after it, and has taken the port to 19200 Bd when
// that one runs.
TEST_F(CqvnManageCommTest, LongPageOperationWhileTheLinkIsLostLeavesTheSupervisionItsTurnSlow)
{
    using Clock = std::chrono::steady_clock;
    startManager(stateOf(QStringLiteral("047.80.3105A")), 115200,
                 CqvnManageComm::SUPERVISION_PERIOD);
    ASSERT_TRUE(waitUntil([this]() { return sim().baudRate() == 115200 && isOnline(); }));
    sim().injectFault(EDevSimFault::CutLink);

    std::promise<void> holding;
    std::promise<void> release;
    std::thread longOperation([this, &holding, held = release.get_future()]() {
        (void)polling().runExclusive([this, &holding, &held]() {
            (void)polling().getDeviceNumber();      // meets the cut: the loss is seen
            holding.set_value();
            held.wait();
            return 0;
        });
    });
    // No assertion ends the case before both operations are joined.
    EXPECT_EQ(holding.get_future().wait_for(30s), std::future_status::ready);
    EXPECT_TRUE(waitUntil([this]() { return polling().exclusiveWaiting() == 1; }, 15s))
        << "the supervision asks for its turn";
    const Clock::time_point supervisionAsked = Clock::now();
    std::atomic<int> rateInTheLaterTurn{-1};
    std::thread laterOperation([this, &rateInTheLaterTurn]() {
        // Waits as long as it takes: only the order of the turns is under test.
        const CqvnCommBaseThread::CExclusiveMode turn(polling(), 60s);
        if (turn.taken())
            rateInTheLaterTurn = m_manager->getCBR();
    });
    EXPECT_TRUE(waitUntil([this]() { return polling().exclusiveWaiting() == 2; }));
    EXPECT_TRUE(waitUntil([this]() { return sim().baudRate() == 19200; }, 15s));
    sim().clearFaults();
    // The operation's length is the case: a supervision waiting no longer than a page's
    // operation would have given up its place by now.
    std::this_thread::sleep_until(supervisionAsked + CqvnCommBaseThread::EXCLUSIVE_WAIT + 2s);
    release.set_value();
    longOperation.join();
    laterOperation.join();
    EXPECT_EQ(rateInTheLaterTurn, CqvnManageComm::FALLBACK_BAUD)
        << "the supervision's turn came before the later operation";
    EXPECT_TRUE(waitUntil([this]() {
        return sim().baudRate() == 115200 && m_manager->getCBR() == 115200;
    }, 30s));
}

// A step refused four times within an operation wakes the supervision, but the operation's
// next step gets through: once the supervision has its turn, the link is online again at the
// agreed rate, and its round ends there (the drive is detected again, not asked down to
// 19200 Bd and up again).
TEST_F(CqvnManageCommTest, OperationThatGotOverARefusedStepLeavesNoLostRound)
{
    startManager(stateOf(QStringLiteral("047.80.3105A")), 115200,
                 CqvnManageComm::SUPERVISION_PERIOD);
    ASSERT_TRUE(waitUntil([this]() { return sim().baudRate() == 115200 && isOnline(); }));
    sDevSimFault refusals;
    refusals.count = CqvnBaseComm::MAXTRAIL;
    refusals.index = CMD_DEVICE_NUMBER;
    sim().injectFault(EDevSimFault::Nak, refusals);
    const int rateRequests = requestCount(sim(), CMD_BAUD_RATE);
    bool supervisionWaited = false;
    EXPECT_EQ(polling().runExclusive([this, &supervisionWaited]() {
        EXPECT_NE(polling().getDeviceNumber(), 0);
        supervisionWaited = waitUntil([this]() { return polling().exclusiveWaiting() == 1; });
        return polling().getWduInfos();
    }), 0);
    EXPECT_TRUE(supervisionWaited) << "the refusal woke the supervision";
    {
        // behind the supervision's turn: its step has run
        const CqvnCommBaseThread::CExclusiveMode after(polling(), 60s);
        ASSERT_TRUE(after.taken());
    }
    EXPECT_EQ(requestCount(sim(), CMD_BAUD_RATE), rateRequests);
    EXPECT_EQ(sim().baudRate(), 115200);
    EXPECT_EQ(m_manager->getCBR(), 115200);
    EXPECT_TRUE(waitUntil([this]() { return isOnline(); })) << "the polling loop's next round";
}

// A page's operation asked while the supervision probes a silent drive runs after the probe
// under way: each exchange of a lost round takes a turn of its own, so the page waits one
// answer window, not the round's two to four.
TEST_F(CqvnManageCommTest, OperationAskedDuringALostRoundWaitsOneExchangeOfItSlow)
{
    startManager(stateOf(QStringLiteral("047.80.3105A")), 115200,
                 CqvnManageComm::SUPERVISION_PERIOD);
    ASSERT_TRUE(waitUntil([this]() { return sim().baudRate() == 115200 && isOnline(); }));
    sim().injectFault(EDevSimFault::Silent);
    ASSERT_TRUE(waitUntil([this]() {
        return m_manager->getCBR() == 19200 && sim().baudRate() == 19200;
    }, 15s));
    for (int probe = 0; probe < 3; ++probe) {
        SCOPED_TRACE(probe);
        const int probes = sim().counters().telegramsPerIndex[CMD_DEVICE_INFO];
        ASSERT_TRUE(waitUntil([this, probes]() {
            return sim().counters().telegramsPerIndex[CMD_DEVICE_INFO] > probes;
        }, 15s));
        const int before = sim().counters().telegramsUnanswered;
        const CqvnCommBaseThread::CExclusiveMode turn(polling(), 60s);
        ASSERT_TRUE(turn.taken());
        EXPECT_EQ(sim().counters().telegramsUnanswered, before)
            << "no exchange of the round after the one under way";
    }
}

// A drive without the fall-back to 19200 Bd (switched off: the link must reach a drive that
// stays at its rate, too), after a cut long enough that the link no longer sends at that
// rate: a later lost round asks it there, and it is polled at the option file's rate again.
class DriveThatKeepsItsRate : public CqvnManageCommTest, public testing::WithParamInterface<int>
{
};

// Whatever rate it was lost at; the ask sends once, and the requests after it have their sends
// again: a request lost on its way is sent again and answered.
TEST_P(DriveThatKeepsItsRate, IsAskedAtTheRateOfTheLossSlow)
{
    const int baud = GetParam();
    sDevSimConfig config = fastConfig();
    config.revertAfter = std::chrono::hours(1);
    startManager(stateOf(QStringLiteral("047.80.3105A")), baud, QUICK_SUPERVISION, config);
    ASSERT_TRUE(waitUntil([this, baud]() { return sim().baudRate() == baud && isOnline(); }));
    sim().injectFault(EDevSimFault::CutLink);
    ASSERT_TRUE(waitUntil([this]() { return m_manager->getCBR() == 19200; }, 15s));
    sim().clearFaults();
    EXPECT_EQ(sim().baudRate(), baud);
    ASSERT_TRUE(waitUntil([this, baud]() {
        return isOnline() && m_manager->getCBR() == baud && requestCount(sim(), CMD_STATUS) > 0;
    }, 40s));

    sDevSimFault once;
    once.count = 1;
    once.index = CMD_DEVICE_NUMBER;
    sim().injectFault(EDevSimFault::LoseRequest, once);
    EXPECT_EQ(polling().getDeviceNumber(), 0);
    EXPECT_EQ(sim().counters().requestsLost, 1);
}

INSTANTIATE_TEST_SUITE_P(Rates, DriveThatKeepsItsRate, testing::Values(38400, 57600, 115200));

// ---- the program's end while the drive is silent, and a port gone under the program

/// Far beyond any answer window: a wait on the port that nobody cancels lasts that long.
constexpr std::chrono::milliseconds HOLD = 10s;

void sleepProcessingEvents(std::chrono::milliseconds duration)
{
    (void)waitUntil([]() { return false; }, duration);
}

struct sEndCase
{
    const char *name;
    std::function<void(std::unique_ptr<CqvnManageComm> &)> end;
};

class EndingTheSupervision : public CqvnManageCommTest,
                             public testing::WithParamInterface<sEndCase>
{
};

// The line cut and given up, the supervision in its round, a thread waiting on the port for
// the silent drive: the supervision's end, as the main window asks for it or as the manager's
// destruction does, cancels that wait at once.
TEST_P(EndingTheSupervision, CancelsTheWaitOnThePortForASilentDriveSlow)
{
    startDevice(stateOf(QStringLiteral("047.80.3105A")));
    startManagerOnWatchedPort(19200, QUICK_SUPERVISION);
    ASSERT_TRUE(waitUntil([this]() { return isOnline(); }));
    sim().injectFault(EDevSimFault::CutLink);
    ASSERT_TRUE(waitUntil([this]() { return !isOnline(); }, 30s));
    m_watch.holdFor = HOLD;
    ASSERT_TRUE(waitUntil([this]() {
        return m_watch.readsHeld > 0
               && (polling().exclusiveTaken() || polling().exclusiveWaiting() > 0);
    }, 15s)) << "the supervision's round waits for the drive, or its turn behind the loop's read";

    GetParam().end(m_manager);
    EXPECT_EQ(m_watch.readsRunOut, 0) << "the wait on the port was not cancelled";
}

INSTANTIATE_TEST_SUITE_P(
    Callers, EndingTheSupervision,
    testing::Values(sEndCase{"terminateThenWait",
                             [](std::unique_ptr<CqvnManageComm> &manager) {
                                 manager->terminate();      // the main window's order
                                 manager->waitFor();
                             }},
                    sEndCase{"destruction",
                             [](std::unique_ptr<CqvnManageComm> &manager) { manager.reset(); }}),
    [](const auto &info) { return std::string(info.param.name); });

/// More than the threads can make in a second when they wait their periods out (the polling
/// thread a second after a failed read, the supervision its period), on any machine; threads
/// that spin make thousands.
constexpr int PORT_CALLS_PER_SECOND = 50;
const QString CONFIGURE_BOX = QStringLiteral("Unable to configure the serial port");

struct sGoneCase
{
    const char *name;
    int baud;
};

class PortGoneUnderTheProgram : public CqvnManageCommTest,
                                public testing::WithParamInterface<sGoneCase>
{
};

// The port's USB adapter pulled while the program polls at the rate: every call of the port
// fails, and the port keeps the rate it cannot leave. Once the drive's fall-back time has
// passed, the link sends nothing more above 19200 Bd; the polling thread and the supervision
// go on at their pace, each failure is logged once and told in one box.
TEST_P(PortGoneUnderTheProgram, LeavesTheThreadsAtTheirPaceAndTellsEachFailureOnceSlow)
{
    const int baud = GetParam().baud;
    startDevice(stateOf(QStringLiteral("047.80.3105A")));
    startManagerOnWatchedPort(baud, CqvnManageComm::SUPERVISION_PERIOD);
    ASSERT_TRUE(waitUntil([this, baud]() {
        return statusReadsAfterAgreeing(baud) >= 2 && isOnline();
    }, 15s));
    m_boxes.clear();
    const CLogLines log;

    m_watch.pulled = true;
    sleepProcessingEvents(CLinkRecovery::RATE_FALLBACK + CLinkRecovery::FALLBACK_MARGIN + 500ms);
    const int callsBefore = m_watch.failedCalls;
    sleepProcessingEvents(1s);
    const int calls = m_watch.failedCalls - callsBefore;

    EXPECT_LE(calls, PORT_CALLS_PER_SECOND) << "calls of the port in a second";
    const QStringList lines = log.lines();
    QStringList kinds = lines;
    kinds.removeDuplicates();
    EXPECT_EQ(lines.size(), kinds.size())
        << lines.size() << " log lines, of them: " << kinds.join(u'|').toStdString();
    EXPECT_EQ(m_boxes.texts().filter(CONFIGURE_BOX).size(), 1)
        << m_boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(isOnline());
}

INSTANTIATE_TEST_SUITE_P(Rates, PortGoneUnderTheProgram,
                         testing::Values(sGoneCase{"fallbackRate", 19200},
                                         sGoneCase{"fastRate", 115200}),
                         [](const auto &info) { return std::string(info.param.name); });

// A silent fake port that counts the device-information requests of the program's own
// threads: the supervision's probes (the polling thread reads the status only).
class CProbeCountingPort : public CFakeBytePort
{
public:
    static constexpr int INDEX_BYTE = 5;

    bool write(QByteArrayView bytes) override
    {
        if (std::this_thread::get_id() != m_testThread && bytes.size() > INDEX_BYTE
            && quint8(bytes[INDEX_BYTE]) == CMD_DEVICE_INFO)
            ++m_probes;
        return CFakeBytePort::write(bytes);
    }
    int probes() const { return m_probes; }

private:
    const std::thread::id m_testThread = std::this_thread::get_id();
    std::atomic<int> m_probes{0};
};

/// The supervision's period in these cases: no round comes of it while they run.
constexpr std::chrono::milliseconds LONG_PERIOD = std::chrono::hours(1);
/// Long enough to see rounds nobody asked for: a supervision that runs them runs them at once.
constexpr std::chrono::milliseconds QUIET_WINDOW = 500ms;

// The manager on a silent fake port, its supervision's first (lost) round over, the link on
// the program's clock, which the test moves.
class CqvnManageCommOnFakePort : public CqvnManageCommTest
{
protected:
    static constexpr int PROBES_PER_ROUND = 2;      // whether it answers, and its information

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CqvnManageCommTest::SetUp());
        auto port = std::make_unique<CProbeCountingPort>();
        m_port = port.get();
        auto link = std::make_unique<CqvnCustomComm>(std::move(port));
        m_line = link.get();
        ASSERT_NO_FATAL_FAILURE(
            startManagerOn(QStringLiteral("COM129"), 19200, LONG_PERIOD, std::move(link)));
        ASSERT_TRUE(waitUntil([this]() {
            return m_port->probes() == PROBES_PER_ROUND && !polling().exclusiveTaken();
        })) << m_port->probes() << " probes";
    }

    CManualClock m_clock;
    CProbeCountingPort *m_port = nullptr;   // owned by the link
    CqvnCustomComm *m_line = nullptr;       // owned by the manager
};

// The link coming online wakes the supervision: its round runs long before the period ends.
// The wake is for that wait only: after the round and the one its own loss of the drive asks
// for, the supervision keeps its period again.
TEST_F(CqvnManageCommOnFakePort, ChangeOfTheOnlineStateStartsOneLostRoundAtOnce)
{
    m_line->setOnlineState(true);           // as after a request the drive answered

    EXPECT_TRUE(waitUntil([this]() { return m_port->probes() > PROBES_PER_ROUND; }));
    sleepProcessingEvents(QUIET_WINDOW);
    EXPECT_LE(m_port->probes(), 3 * PROBES_PER_ROUND) << "the wakes were not used up";
}

// Above 19200 Bd, past the drive's fall-back time, a request is refused while the link is
// offline already: no change of the online state, so no round before the period is over.
TEST_F(CqvnManageCommOnFakePort, RequestRefusedAtARateTheDriveHasLeftStartsNoRound)
{
    {
        const CqvnCommBaseThread::CExclusiveMode turn(polling());
        ASSERT_TRUE(turn.taken());
        ASSERT_EQ(polling().switchProtocol(2), 0);  // a round would ask the drive down
    }
    ASSERT_EQ(m_line->setBoudRate(115200), 0);
    m_clock.advance(CLinkRecovery::RATE_FALLBACK + CLinkRecovery::FALLBACK_MARGIN);
    QByteArray answer;
    int length = CqvnCommBaseThread::COMM_ACTVALUE_BOOT_LENGTH;
    ASSERT_EQ(m_line->getDevData(CMD_STATUS, answer, length), 1);

    sleepProcessingEvents(QUIET_WINDOW);
    EXPECT_EQ(m_port->probes(), PROBES_PER_ROUND);
    EXPECT_EQ(m_port->baudRate(), 115200) << "a round set the port to 19200 Bd";
}

TEST_F(CqvnManageCommTest, DestroyingTheManagerEndsBothThreads)
{
    startManager(stateOf(QStringLiteral("047.80.3105A")), 19200);
    ASSERT_TRUE(waitUntil([this]() { return isOnline(); }));
    m_manager.reset();
    const int polls = requestCount(sim(), CMD_STATUS);
    std::this_thread::sleep_for(200ms);
    // The request written just before the end may reach the drive after it; a loop that
    // still ran would poll on and on.
    EXPECT_LE(requestCount(sim(), CMD_STATUS), polls + 1);
}
} // namespace
