#include "CMainFormFixture.h"
#include "CWatchedSerialPort.h"

#include "CDevSimDevice.h"
#include "CqvnBaseComm.h"
#include "E2180Command.h"

#include "TStatusPanelBar.h"

#include "CDeviceOperationScope.h"

#include "CSerialPort.h"

#include <QFileInfo>
#include <QImage>
#include <QProgressBar>
#include <QThread>
#include <QTimer>

using namespace NMainFormTest;

namespace
{
const QString READ_DONE = QStringLiteral("The parameters were read from the converter.");
const QString SEND_DONE = QStringLiteral("The parameters were sent to the converter.");
const QString OFFLINE = QStringLiteral("The converter is offline.");
const QString REFUSED = QStringLiteral(
    "The parameters were not sent: the data set does not fit the connected converter.");
const QString CONVERTER_ON =
    QStringLiteral("The converter is switched on. Switch it off and try again.");
const QString READ_FAILED = QStringLiteral(
    "Reading from the converter failed. The parameter set was left as it was.");
const QString READ_FILE_RELEASED = QStringLiteral(
    "The parameters were read from the converter. Their article number differs from that of "
    "the data file, so the window names no file now: Save asks for a file name.");
/// A data file of another device than the simulated drive.
const QString REFERENCE_FILE = QStringLiteral(QVN_FIXTURE_DIR "/datafiles/Reference.qvn");
const QString REFERENCE_ARTICLE = QStringLiteral("047.80.7123A");
const QString OTHER_DEVICE_TYPE = QStringLiteral(
    "The data set belongs to another device type than the connected device (article group, "
    "series or type differ). The parameters were not sent.");
constexpr CMotorData MOTOR_NAME = CMotorData(34);
constexpr auto PAGE_TIMER_INTERVAL = 20ms;

/// The requests of a read-all, in order: password, device information, parameters, device
/// number, hardware configuration, each motor set selected and read, the active set selected.
QList<quint8> readAllRequests()
{
    QList<quint8> requests{CMD_READ_PASSWORD, CMD_DEVICE_INFO, CMD_READ_PARAMETERS,
                           CMD_DEVICE_NUMBER, CMD_HARDWARE_CONFIG};
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set)
        requests << CMD_SELECT_MOTOR_SET << CMD_READ_MOTOR_SET;
    requests << CMD_SELECT_MOTOR_SET;
    return requests;
}

/// The indexes of count requests of the log from the first password read on; the whole log
/// when it holds none.
QList<quint8> fromTheFirstPasswordRead(const QList<sDevSimRequest> &log, qsizetype count)
{
    QList<quint8> indexes;
    for (const sDevSimRequest &request : log)
        indexes.append(request.index);
    const qsizetype first = indexes.indexOf(quint8(CMD_READ_PASSWORD));
    return first < 0 ? indexes : indexes.mid(first, count);
}

/// Every parameter and motor value of the data set, its device identity included.
QList<CEditValue> parameterSet(const CCustomData &data)
{
    QList<CEditValue> values;
    for (int id = 0; id < NSDataConst::WDU_DATA_COUNT; ++id)
        values.append(data.getDataLL(CWduData(id)));
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        for (int id = 0; id < NSDataConst::MOTOR_DATA_COUNT; ++id)
            values.append(data.getDataLL(CMotorData(id), set));
    }
    return values;
}

/// True when the picture of the status text is the green tick.
bool statusShowsTick(TStatusPanelBar &bar)
{
    const QRect panel = bar.panelRect(TqvnMainForm::PANEL_STATUS);
    const QImage image = bar.grab(QRect(panel.left(), panel.top(), 30, panel.height())).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.green() > 100 && colour.red() < 80 && colour.blue() < 80)
                return true;
        }
    }
    return false;
}

// Records the boxes of the GUI thread and where the progress meter stood as each came up.
class CMeterAtBoxes : public CMessageBoxRecorder
{
public:
    explicit CMeterAtBoxes(const QProgressBar &meter) : m_meter(meter) {}

    EMsgResult show(const sMessageBox &box) override
    {
        if (QThread::currentThread() == m_meter.thread()) {
            guiTexts.append(box.text);
            meterValues.append(m_meter.value());
        }
        return CMessageBoxRecorder::show(box);
    }

    QStringList guiTexts;
    QList<int> meterValues;

private:
    const QProgressBar &m_meter;
};

// The main window on a simulated protocol-2 drive of the catalogue.
class TqvnMainFormDevSimTest : public CMainFormFixture
{
protected:
    void SetUp() override
    {
        CMainFormFixture::SetUp();
        startDevice(stateOf(ARTICLE));
    }

    /// The window online, its start done, the simulator's records cleared.
    TqvnMainForm &ready()
    {
        TqvnMainForm &created = makeFormOnline();
        endStartScreen(created);
        sim().clearRecords();
        return created;
    }

    int requestsOf(quint8 index) const { return m_drive.requestsOf(index); }
    bool linkOnline() const
    {
        return m_form->pollingThread()->isDevOnline() == CqvnCommBaseThread::DEV_ONLINE;
    }
    QByteArray deviceParameters() const { return m_drive.parameterBlock(); }

    /// A copy of the reference data file in the data directory.
    QString referenceFile()
    {
        const QString file = dataPath() + QStringLiteral("Reference.qvn");
        EXPECT_TRUE(QFile::copy(REFERENCE_FILE, file));
        return file;
    }
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(TqvnMainFormDevSimTest, ReadSaveOpenAgainAndSendRoundTrip)
{
    ready();
    const QByteArray original = deviceParameters();

    trigger("ACLoaderGetPar");

    ASSERT_EQ(form().statusLine().text, READ_DONE);
    EXPECT_EQ(data().getData(E_WDUGL_CODE_ART_NUMBER).getText(), ARTICLE);
    EXPECT_EQ(form().progressMeter()->value(), 0);
    EXPECT_FALSE(form().progressMeter()->isTextVisible());
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join(u'|').toStdString();
    const int speed = data().getData(E_WDU_SPEED_1).getInt();

    const QString file = dataPath() + QStringLiteral("FromDevice.qvn");
    m_nextFiles.append(file);
    trigger("acFileSaveAs");
    ASSERT_TRUE(QFileInfo::exists(file));
    ASSERT_EQ(form().currentFile(), file);

    (void)data().setData(E_WDU_SPEED_1, CEditValue(speed + 1000));
    (void)data().setData(E_WDU_MODIFIED, CEditValue(127));
    m_boxes.answer(EMsgResult::No);         // open again without saving the edit
    trigger("acDateiLastFile1");
    EXPECT_EQ(data().getData(E_WDU_SPEED_1).getInt(), speed);
    EXPECT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 0);

    ASSERT_TRUE(sim().modifyState([](sDevSimState &state) { state.parameterBlock.fill(0); }));
    m_boxes.clear();
    trigger("ACLoaderSetPar");

    EXPECT_EQ(form().statusLine().text, SEND_DONE);
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(deviceParameters(), original);
    EXPECT_FALSE(form().deviceOperationRuns());
}

struct sCatalogueCase
{
    const char *name;
    QByteArray catalogue;               ///< KQ_Ini/Device.xml at the start
    QString warning;                    ///< after the read
};

// After a read the warning tells an article the catalogue lacks from a catalogue that was not
// loaded at the start, which lacks every article.
TEST_F(TqvnMainFormDevSimTest, ReadWarnsOfTheArticleOnlyWhenTheCatalogueWasLoaded)
{
    const sCatalogueCase cases[] = {
        {"refusedAtTheStart", "<qvndevicetypes Version=\"1.0\"><device>",
         QStringLiteral("The device catalogue (Device.xml) was not loaded, so the article "
                        "number of the data set could not be looked up in it. The motor current "
                        "limits need the article in the catalogue: until then they are 0.00 to "
                        "0.00.")},
        {"withoutTheArticle", "<qvndevicetypes Version=\"1.0\"/>",
         QStringLiteral("The article number of the data set is not in the device catalogue "
                        "(Device.xml). The motor current limits need the article in the "
                        "catalogue: until then they are 0.00 to 0.00.")},
    };
    for (const sCatalogueCase &c : cases) {
        SCOPED_TRACE(c.name);
        m_form.reset();
        writeFile(iniPath() + QStringLiteral("Device.xml"), c.catalogue);
        ready();
        m_boxes.clear();

        trigger("ACLoaderGetPar");

        ASSERT_EQ(form().statusLine().text, READ_DONE);
        EXPECT_EQ(m_boxes.texts(), QStringList{c.warning});
        ASSERT_EQ(m_boxes.count(), 1);
        EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Warning);
    }
}

TEST_F(TqvnMainFormDevSimTest, SendOfDataForAnotherDeviceIsRefusedByTheVerification)
{
    ready();
    trigger("ACLoaderGetPar");
    ASSERT_EQ(form().statusLine().text, READ_DONE);
    (void)data().setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.82.1015")));
    const QByteArray before = deviceParameters();
    sim().clearRecords();
    m_boxes.clear();

    trigger("ACLoaderSetPar");

    EXPECT_EQ(form().statusLine().text, REFUSED);
    EXPECT_EQ(m_boxes.texts(), QStringList{OTHER_DEVICE_TYPE});     // one box for the cause
    EXPECT_EQ(requestsOf(CMD_WRITE_PARAMETERS), 0);
    EXPECT_EQ(requestsOf(CMD_WRITE_MOTOR_SET), 0);
    EXPECT_EQ(deviceParameters(), before);
}

// ---- a read into a window that names a data file

struct sReadIntoFileCase
{
    const char *name;
    bool sameArticle;           ///< the file holds the drive's set, else another device's
};

class ReadIntoAnOpenedFile : public TqvnMainFormDevSimTest,
                             public testing::WithParamInterface<sReadIntoFileCase>
{
};

TEST_P(ReadIntoAnOpenedFile, KeepsTheFileOnlyForASetOfItsArticle)
{
    const bool same = GetParam().sameArticle;
    ready();
    QString file = dataPath() + QStringLiteral("Drive.qvn");
    if (same) {
        trigger("ACLoaderGetPar");
        m_nextFiles.append(file);
        trigger("acFileSaveAs");
    } else {
        file = referenceFile();
        m_nextFiles.append(file);
        trigger("acFileOpen");
        ASSERT_EQ(data().getData(E_WDUGL_CODE_ART_NUMBER).getText(), REFERENCE_ARTICLE);
    }
    ASSERT_EQ(form().currentFile(), file);
    const QByteArray before = fileBytes(file);
    m_fileDialogs.clear();

    trigger("ACLoaderGetPar");

    EXPECT_EQ(data().getData(E_WDUGL_CODE_ART_NUMBER).getText(), ARTICLE);
    EXPECT_EQ(form().statusLine().text, same ? READ_DONE : READ_FILE_RELEASED);
    EXPECT_EQ(form().statusLine().state, E_STATE_SUCCESS);
    EXPECT_EQ(form().currentFile(), same ? file : QString());
    EXPECT_EQ(form().windowTitle(), form().getCaptionText());
    EXPECT_EQ(form().windowTitle().contains(file), same);

    trigger("acFileSave");                  // Ctrl+S; a Save as dialog is cancelled
    EXPECT_EQ(m_fileDialogs.size(), same ? 0 : 1);
    if (!same) {
        EXPECT_TRUE(m_fileDialogs.constFirst().save);
        EXPECT_TRUE(fileBytes(file) == before) << "the file was written";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadIntoAnOpenedFile,
                         testing::Values(sReadIntoFileCase{"sameArticle", true},
                                         sReadIntoFileCase{"otherArticle", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the start screen after the user's first action

struct sFirstActionCase
{
    const char *name;
    const char *action;
    bool fromFile;              ///< the action opens the reference file, else reads the drive
};

class FirstActionBeforeTheStartScreen : public TqvnMainFormDevSimTest,
                                        public testing::WithParamInterface<sFirstActionCase>
{
};

// The start-screen timer ends 300 ms after the window's start: an action of the first moments
// comes before it.
TEST_P(FirstActionBeforeTheStartScreen, TimerLeavesTheDataSetTheUserTook)
{
    const sFirstActionCase &c = GetParam();
    if (c.fromFile)
        m_nextFiles.append(referenceFile());
    makeFormOnline();
    trigger(c.action);
    ASSERT_EQ(data().getData(E_WDUGL_CODE_ART_NUMBER).getText(),
              c.fromFile ? REFERENCE_ARTICLE : ARTICLE);
    const QList<CEditValue> taken = parameterSet(data());
    const QString file = form().currentFile();
    const QString status = form().statusLine().text;

    form().TimerStartScreenTimer();

    EXPECT_EQ(parameterSet(data()), taken);
    EXPECT_EQ(form().currentFile(), file);
    EXPECT_EQ(form().statusLine().text, status);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, FirstActionBeforeTheStartScreen,
    testing::Values(sFirstActionCase{"read", "ACLoaderGetPar", false},
                    sFirstActionCase{"open", "acFileOpen", true}),
    [](const auto &info) { return std::string(info.param.name); });

struct sLossCase
{
    const char *name;
    EDevSimFault fault;
    int count;
};

class ReadFailingPartWay : public TqvnMainFormDevSimTest,
                           public testing::WithParamInterface<sLossCase>
{
};

// Cut, the read ends after the first motor-set request has run out of its retries.
TEST_P(ReadFailingPartWay, LeavesTheOpenedDataSetItsFileAndItsMarker)
{
    ready();
    // a data file of another device type, opened
    (void)data().setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.82.1005A")));
    (void)data().setData(E_WDU_LOGIC_CODE, CEditValue(int(NSDataConst::E_DEVICE_82_10)));
    (void)data().setData(E_WDU_SPEED_1, CEditValue(12340));
    (void)data().setData(MOTOR_NAME, CEditValue(QStringLiteral("From the file")), 0);
    const QString file = dataPath() + QStringLiteral("OtherDevice.qvn");
    m_nextFiles.append(file);
    trigger("acFileSaveAs");
    trigger("acDateiLastFile1");
    ASSERT_EQ(form().currentFile(), file);
    ASSERT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 0);
    const QList<CEditValue> opened = parameterSet(data());
    const QString caption = form().windowTitle();

    // after the hardware configuration, before the motor sets (83 %)
    const int failsAt = 5 * CqvnCommBaseThread::READ_STEP_PROGRESS;
    QObject::connect(form().progressMeter(), &QProgressBar::valueChanged, &form(),
                     [this, failsAt](int value) {
                         if (value == failsAt) {
                             sDevSimFault setting;
                             setting.count = GetParam().count;
                             sim().injectFault(GetParam().fault, setting);
                         }
                     });
    CMeterAtBoxes boxes(*form().progressMeter());

    trigger("ACLoaderGetPar");

    ASSERT_GT(requestsOf(CMD_HARDWARE_CONFIG), 0) << "the read did not get that far";
    EXPECT_EQ(form().statusLine().text, READ_FAILED);
    EXPECT_EQ(boxes.guiTexts, QStringList{READ_FAILED});
    EXPECT_EQ(boxes.meterValues, QList<int>{0});
    EXPECT_EQ(parameterSet(data()), opened);
    EXPECT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 0);
    EXPECT_EQ(form().currentFile(), file);
    EXPECT_EQ(form().windowTitle(), caption);

    // a save writes the opened set back, nothing of the device's
    trigger("acFileSave");
    (void)data().initDataBase();
    trigger("acDateiLastFile1");
    EXPECT_EQ(parameterSet(data()), opened);
    EXPECT_EQ(data().getData(MOTOR_NAME, 0).getText(), QStringLiteral("From the file"));
}

INSTANTIATE_TEST_SUITE_P(
    Losses, ReadFailingPartWay,
    testing::Values(sLossCase{"firstMotorSetRefused", EDevSimFault::Nak,
                              CqvnBaseComm::MAXTRAIL},
                    sLossCase{"linkCutSlow", EDevSimFault::CutLink, sDevSimFault::UNTIL_CLEARED}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TqvnMainFormDevSimTest, NoTickShowsBeforeTheTransferHasEnded)
{
    ready();
    form().show();
    QCoreApplication::processEvents();
    int looks = 0;
    bool tickWhileReading = false;
    QObject::connect(form().progressMeter(), &QProgressBar::valueChanged, &form(),
                     [this, &looks, &tickWhileReading](int value) {
                         if (value > 0) {            // the transfer runs
                             ++looks;
                             tickWhileReading |= statusShowsTick(*form().statusBar());
                         }
                     });

    trigger("ACLoaderGetPar");

    ASSERT_EQ(form().statusLine().text, READ_DONE);
    EXPECT_GT(looks, 0);
    EXPECT_FALSE(tickWhileReading);
    EXPECT_TRUE(statusShowsTick(*form().statusBar()));
}

// The link gives a cut wire up only after its retries: some seconds.
TEST_F(TqvnMainFormDevSimTest, DeviceLostAndFoundAgainWhileTheWindowIsOpenSlow)
{
    ready();
    sim().injectFault(EDevSimFault::CutLink);
    ASSERT_TRUE(waitUntil([this]() {
        return !linkOnline() && data().getRntData(E_RNT_ONLINE).getInt() != 1;
    }, 30s));

    trigger("ACLoaderGetPar");
    EXPECT_EQ(form().statusLine().text, OFFLINE);
    EXPECT_TRUE(m_boxes.texts().contains(OFFLINE));

    sim().clearFault(EDevSimFault::CutLink);
    ASSERT_TRUE(waitUntil([this]() {
        return linkOnline() && data().getRntData(E_RNT_ONLINE).getInt() == 1;
    }, 30s));
    trigger("ACLoaderGetPar");
    EXPECT_EQ(form().statusLine().text, READ_DONE);
    EXPECT_EQ(data().getData(E_WDUGL_CODE_ART_NUMBER).getText(), ARTICLE);
}

struct sSilenceCase
{
    const char *name;
    bool cut;                       ///< the line cut; else the drive switched off
};

// The main window on the drive, its link's port watched.
class ClosingWhileTheDriveIsSilent : public TqvnMainFormDevSimTest,
                                     public testing::WithParamInterface<sSilenceCase>
{
protected:
    /// Far beyond the drive's answer window: a wait on the port nobody cancels lasts that long.
    static constexpr std::chrono::milliseconds HOLD = 10s;

    void SetUp() override
    {
        TqvnMainFormDevSimTest::SetUp();
        m_makePort = [this]() { return std::make_unique<CWatchedSerialPort>(m_watch); };
    }

    CWatchedSerialPort::sWatch m_watch;     // outlives the window and its port
};

// The drive silent, given up, and the supervision in its round, a thread waiting on the port
// for the drive: destroying the window (File > Exit) cancels that wait, so the program ends at
// once, and the port is free for the next start.
TEST_P(ClosingWhileTheDriveIsSilent, CancelsTheWaitOnThePortAndLeavesThePortFreeSlow)
{
    ready();
    if (GetParam().cut)
        sim().injectFault(EDevSimFault::CutLink);
    else
        sim().powerOff();
    ASSERT_TRUE(waitUntil([this]() { return !linkOnline(); }, 30s));
    m_watch.holdFor = HOLD;
    ASSERT_TRUE(waitUntil([this]() {
        const CqvnCommBaseThread *polling = form().pollingThread();
        return m_watch.readsHeld > 0
               && (polling->exclusiveTaken() || polling->exclusiveWaiting() > 0);
    }, 15s)) << "the supervision's round waits for the drive, or its turn behind the loop's read";

    m_form.reset();
    EXPECT_EQ(m_watch.readsRunOut, 0) << "the wait on the port was not cancelled";
    CSerialPort next;
    EXPECT_TRUE(next.open(m_drive.portName(), 19200)) << next.lastErrorText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Silences, ClosingWhileTheDriveIsSilent,
                         testing::Values(sSilenceCase{"lineCut", true},
                                         sSilenceCase{"driveOff", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// The simulator at wire speed: a read-all lasts many page-timer intervals on any machine.
class TqvnMainFormPacedTest : public TqvnMainFormDevSimTest
{
protected:
    void SetUp() override
    {
        CMainFormFixture::SetUp();
        sDevSimConfig config = fastConfig();
        config.pacing = true;
        startDevice(stateOf(ARTICLE), config);
    }
};

// A page's timer that asks the device for its information directly: no event loop runs
// inside the read, so none of its requests lands between the read's steps.
TEST_F(TqvnMainFormPacedTest, PageTimerAskingTheDeviceStaysOutOfAReadAll)
{
    ready();
    int ticks = 0;
    int ticksInsideAnOperation = 0;
    QTimer pageTimer;
    pageTimer.setInterval(PAGE_TIMER_INTERVAL);
    QObject::connect(&pageTimer, &QTimer::timeout, &form(),
                     [this, &ticks, &ticksInsideAnOperation]() {
                         ++ticks;
                         ticksInsideAnOperation += CDeviceOperationScope::isRunning() ? 1 : 0;
                         (void)form().pollingThread()->getWduInfos();
                     });
    QList<bool> gateClosedAtSteps;
    QObject::connect(form().progressMeter(), &QProgressBar::valueChanged, &form(),
                     [&gateClosedAtSteps](int value) {
                         if (value > 0)
                             gateClosedAtSteps.append(CDeviceOperationScope::isRunning());
                     });
    pageTimer.start();

    trigger("ACLoaderGetPar");

    ASSERT_EQ(form().statusLine().text, READ_DONE);
    const QList<quint8> expected = readAllRequests();
    EXPECT_EQ(fromTheFirstPasswordRead(sim().requestLog(), expected.size()), expected);
    EXPECT_EQ(ticksInsideAnOperation, 0);
    EXPECT_FALSE(gateClosedAtSteps.isEmpty());
    EXPECT_FALSE(gateClosedAtSteps.contains(false));        // the pages' timers keep away
    EXPECT_FALSE(CDeviceOperationScope::isRunning());
    EXPECT_TRUE(waitUntil([&ticks]() { return ticks > 0; }));     // it runs, after the read
}

TEST_F(TqvnMainFormDevSimTest, ActionsAreRefusedWhileAReadRuns)
{
    ready();
    bool closed = true;
    bool tried = false;
    // no event loop runs inside the read: the actions come from within one of its steps
    QObject::connect(form().progressMeter(), &QProgressBar::valueChanged, &form(),
                     [this, &closed, &tried](int value) {
                         if (value == 0 || tried)
                             return;
                         tried = true;
                         trigger("acFileOpen");
                         trigger("ACSettingGerman");
                         trigger("ACLoaderSetPar");
                         closed = form().close();
                     });

    trigger("ACLoaderGetPar");

    EXPECT_EQ(form().statusLine().text, READ_DONE);
    ASSERT_TRUE(tried);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(m_fileDialogs.isEmpty());
    EXPECT_EQ(requestsOf(CMD_WRITE_PARAMETERS), 0);
    EXPECT_TRUE(action("ACSettingEnglish")->isChecked());
}

TEST_F(TqvnMainFormDevSimTest, ClosingIsRefusedWhileTheProgramRunsTheConverter)
{
    ASSERT_TRUE(sim().modifyState([](sDevSimState &state) {
        state.statusWord |= CDevSimDevice::STATUS_CONVERTER_ON;
    }));
    ready();
    ASSERT_TRUE(waitUntil([this]() {
        return data().getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 1;
    }));
    (void)data().setData(E_WDU_LOGIC_CODE, CEditValue(21800518));
    (void)data().setData(E_WDU_ADV_SOURCE_ENABLE, CEditValue(1));
    ASSERT_EQ(data().getData(E_WDU_ADV_SOURCE_ENABLE).getInt(), 1);

    EXPECT_FALSE(form().close());
    EXPECT_EQ(m_boxes.texts(), QStringList{CONVERTER_ON});

    (void)data().setData(E_WDU_ADV_SOURCE_ENABLE, CEditValue(0));
    (void)data().setData(E_WDU_MODIFIED, CEditValue(0));
    EXPECT_TRUE(form().close());
}

TEST_F(TqvnMainFormDevSimTest, ReadStopsWhenTheUserKeepsTheConverterOn)
{
    ASSERT_TRUE(sim().modifyState([](sDevSimState &state) {
        state.statusWord |= CDevSimDevice::STATUS_CONVERTER_ON;
    }));
    ready();
    ASSERT_TRUE(waitUntil([this]() {
        return data().getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 1;
    }));
    m_boxes.answer(EMsgResult::Cancel);     // the converter question

    trigger("ACLoaderGetPar");

    EXPECT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(requestsOf(CMD_READ_PARAMETERS), 0);
    EXPECT_EQ(requestsOf(CMD_CONVERTER_OFF), 0);
}
} // namespace
