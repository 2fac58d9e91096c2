/*
 * Google Tests drive a measuring page through its click handlers and timer slots, called directly,
 * so that samples and refreshes happen when the test says so. A small concrete page,
 * TFormMeasureProbe, supplies the graphs and the trial send that the abstract tool needs. Data
 * flows from the run-time values in CCustomData through TimerDataTimer into the row buffer, and
 * from there through TimerUpdateTimer into the charts. TBaseFormMeasureToolTest runs this on a
 * fake device and a manual clock, while TBaseFormMeasureToolDrive lets a simulated drive and its
 * polling set the status. In both fixtures the page must go before the data and device it was
 * built on.
 */
#include "TBaseFormMeasureTool.h"

#include "CGraph.h"
#include "TBaseChartFrm.h"

#include "../common/CPageFormFixture.h"
#include "CFakeDeviceOperations.h"
#include "CSimulatedDriveFixture.h"

#include "CDevSimDevice.h"

#include "CCustomData.h"
#include "CqvnDeviceOperations.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"
#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include "NClock.h"

#include <QApplication>
#include <QChart>
#include <QHash>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QXYSeries>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
using namespace std::chrono_literals;

// A variant for the tests: three graphs of speed, current and a constant, and a trial send
// that remembers its motor set as the real variants do.
class TFormMeasureProbe : public TBaseFormMeasureTool
{
public:
    static constexpr int GRAPHS = 3;
    // A fixed third value, so its graph needs no run-time data behind it; a test that sets nothing
    // still gets a defined sample of 7.0.
    static constexpr double CONSTANT_CHANNEL = 7.0;

    // The graphs are created before the texts because _initTexte gives each graph its title. Both
    // calls belong here and not in the base constructor: virtual calls made there would not reach
    // the overrides of this class.
    TFormMeasureProbe(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data)
        : TBaseFormMeasureTool(owner, device, data)
    {
        createGraphs(GRAPHS);
        changeFormTextFile(LANGUAGE_OF_OPTIONS);
    }

    // Status first, then the curves. This replaces the base refresh with two separate steps, where
    // TFormMeasurePolling below uses the single pollAndDraw.
    void TimerUpdateTimer() override
    {
        TBaseFormMeasureTool::TimerUpdateTimer();
        (void)drawMeasureValues(graphCount());
    }
    void TimerDataTimer() override
    {
        // Two values are passed, yet a row has GRAPHS + 1 = 4 entries: the tests read the time at
        // index 0, the speed at 1 and this current at 2.
        recordSample({m_data->getRntData(E_RNT_CURRENT).getNumber(), CONSTANT_CHANNEL});
    }
    // The motor set is read once, before the operation, and the same number goes to the device and
    // to setTrialMotorSet. Reading it again afterwards could pick up a set that changed meanwhile,
    // and leaving the page would then restore the wrong one. The buttons and the remembered set
    // change only on result 0, so a failed send leaves no trial waiting.
    void sendTrial()
    {
        const int motor = rntValue(E_RNT_MOTOR_SET);
        if (runDeviceOperation(m_device, [motor](CqvnDeviceOperations &device) {
                return device.writeMotorDataToDevice(motor);
            }) == 0) {
            BtnSend->setEnabled(false);
            BtnSave->setEnabled(true);
            setTrialMotorSet(motor);
        }
    }

protected:
    void _initTexte() override
    {
        EditSetSpeedL->setText(getFormText(QStringLiteral("Main"), 15));
        PanelParamTitle->setText(getFormText(QStringLiteral("Main"), 12));
        LabelUnitSpeed->setText(getFormText(QStringLiteral("Unit"), 0));
        BtnSend->setText(getFormText(QStringLiteral("Main"), 20));
        BtnSave->setText(getFormText(QStringLiteral("Main"), 21));
        // Text numbers of the three graphs, in graph order. They are not consecutive, which is why
        // they stand in a table and are not computed as 7 + graph.
        const int titles[] = {7, 9, 10};
        QCheckBox *boxes[] = {CheckCurve1, CheckCurve2, CheckCurve3, CheckCurve4, CheckCurve5};
        for (int graph = 0; graph < GRAPHS; ++graph) {
            const QString title = getFormText(QStringLiteral("Measure"), titles[graph]);
            (void)setGraphTitle(graph, title);
            boxes[graph]->setText(title);
        }
        // The boxes without a graph still get a text, so that none keeps a placeholder: box 3
        // takes text 10 and box 4 text 11.
        for (int box = GRAPHS; box < 5; ++box)
            boxes[box]->setText(getFormText(QStringLiteral("Measure"), 7 + box));
    }
    void _setHelpContext() override {}
};

QStringList motorNames()
{
    QStringList names;
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set)
        names << QStringLiteral("Motor %1").arg(set + 1);
    return names;
}

// The page on the data model of a series-80 type-71 device, with a fake device and the
// manual clock.
class TBaseFormMeasureToolTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        // An ASSERT inside a called function returns from that function alone. The wrapper makes
        // SetUp stop too, so that later steps do not work on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("MeasureTool")));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(NSDataConst::E_DEVICE_80_71))),
                  0);
        const QStringList names = motorNames();
        for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
            ASSERT_EQ(m_data->setUniData(NSMD_UNI::NAME, CEditValue(names[set]), set), 0);
            ASSERT_EQ(m_data->setUniData(NSMD_UNI::NMAX, CEditValue(3000), set), 0);
        }
        rnt(E_RNT_ONLINE, 1);
        m_previousClock = NClock::setClock(&m_clock);
    }
    void TearDown() override
    {
        // The former clock returns before the base teardown and before m_clock is destroyed with
        // the fixture; otherwise the global clock would point to a dead object.
        NClock::setClock(m_previousClock);
        CPageFormFixture::TearDown();
    }

    // A failed ASSERT leaves this helper but not the test that called it. The id is streamed
    // because the line reported is the one here, not the caller's. wdu below behaves the same way.
    void rnt(ERunTimeData id, const CEditValue &value) const
    {
        ASSERT_EQ(m_data->setRntData(id, value), 0) << int(id);
    }
    void wdu(CWduData id, int value) const
    {
        ASSERT_EQ(m_data->setData(id, CEditValue(value)), 0) << int(id);
    }
    // The page has no parent, so the unique_ptr is its sole owner. As a local of the test it is
    // destroyed before TearDown runs and before the m_data and m_device it points to. Pass false
    // to get a page that was built but not shown.
    std::unique_ptr<TFormMeasureProbe> page(bool shown = true)
    {
        auto made = std::make_unique<TFormMeasureProbe>(nullptr, &m_device, m_data.get());
        made->resize(700, 520);
        if (shown)
            made->show();
        return made;
    }
    /// A recording of the given number of samples, 40 ms of the clock apart.
    void record(TFormMeasureProbe &probe, int samples)
    {
        for (int sample = 0; sample < samples; ++sample) {
            probe.TimerDataTimer();
            m_clock.advance(40ms);
        }
    }
    // The filter matches a substring: it keeps "setDeviceData 27 03" but drops
    // "writeMotorDataToDevice 2", so trial transfers do not count as commands here.
    QStringList commands() const { return m_device.calls().filter(QStringLiteral("setDevice")); }

    // Declared ahead of m_data, which is built from it, so it is destroyed after it.
    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
    CFakeDeviceOperations m_device;
    CManualClock m_clock;
    CClock *m_previousClock = nullptr;
};

// Rows 0 to 9 are expected at row * 0.04 whatever the clock says: row 9 is taken 420 ms after row
// 0 but stamped 0.36. Row 10 must show the late tick. By the interval it would be 0.40; expected
// is 0.42, the clock time since the second sample: 7 * 40 + 100 + 40 ms.
TEST_F(TBaseFormMeasureToolTest, FirstTenRowsAreStampedByTheIntervalAndTheEleventhByTheClock)
{
    auto probe = page();
    probe->EditTime->setValue(10);
    probe->CBAutomatic->setChecked(false);
    probe->CBAutomaticClick();
    probe->initMeasure();
    probe->startDataTimer();
    for (int sample = 0; sample < 11; ++sample) {
        probe->TimerDataTimer();
        m_clock.advance(sample == 8 ? 100ms : 40ms);     // one late tick before row 9
    }
    const QList<TBaseFormMeasureTool::ValueRow> &rows = *probe->valueBuffer();
    ASSERT_EQ(rows.size(), 11);
    for (int row = 0; row < 10; ++row)
        EXPECT_DOUBLE_EQ(rows[row][0], row * 0.04) << row;
    EXPECT_DOUBLE_EQ(rows[10][0], 0.42);                  // eight 40 ms ticks and one of 100
    EXPECT_EQ(rows[0].size(), TFormMeasureProbe::GRAPHS + 1);
    // No current was set in this test, so the third entry reads 0.
    EXPECT_DOUBLE_EQ(rows[0][2], 0.0);
}

// Three rows recorded behind the other tab must wait and not be lost. Once the curves show, the
// next refresh draws these 3 and the following one just the 2 new ones. A total of 5 rules out
// both skipped rows and rows drawn twice, which would give 8.
TEST_F(TBaseFormMeasureToolTest, EveryRowIsDrawnOnceOnlyWhileTheCurvesTabShowsAndSamplingRuns)
{
    auto probe = page();
    probe->EditTime->setValue(10);
    probe->CBAutomatic->setChecked(false);
    probe->CBAutomaticClick();
    probe->BtnStartClick();
    rnt(E_RNT_SPEED, -1500);
    record(*probe, 3);
    probe->TimerUpdateTimer();                            // the profile tab: nothing drawn
    EXPECT_EQ(probe->graphs()->frame(0)->pointCount(), 0);
    probe->PageCtrlCurve->setCurrentWidget(probe->TabSheetCurve);
    probe->TimerUpdateTimer();
    record(*probe, 2);
    probe->TimerUpdateTimer();
    for (int graph = 0; graph < TFormMeasureProbe::GRAPHS; ++graph)
        EXPECT_EQ(probe->graphs()->frame(graph)->pointCount(), 5) << graph;
    probe->BtnStopClick();
    record(*probe, 0);
    probe->TimerDataTimer();                              // recorded, but no longer drawn
    probe->TimerUpdateTimer();
    EXPECT_EQ(probe->graphs()->frame(0)->pointCount(), 5);
    // The speed was set to -1500: a row holds its magnitude, so both directions of rotation plot
    // upwards.
    EXPECT_DOUBLE_EQ(probe->valueBuffer()->at(0)[1], 1500.0);
}

// The second recording is shorter than the first, 2 rows after 4, so rows left over from the first
// would show in the size. Its first stamp must be 0 again, not a time carried on from the earlier
// start. A null target is answered with 1 instead of being written to.
TEST_F(TBaseFormMeasureToolTest, AShorterBufferStartsTheNextRowAtZero)
{
    auto probe = page();
    probe->CBAutomatic->setChecked(false);
    probe->CBAutomaticClick();
    probe->BtnStartClick();
    record(*probe, 4);
    QList<TBaseFormMeasureTool::ValueRow> rows;
    ASSERT_EQ(probe->getMeasureResults(&rows), 0);
    EXPECT_EQ(rows.size(), 4);
    probe->initMeasure();
    probe->startDataTimer();
    record(*probe, 2);
    rows.clear();
    ASSERT_EQ(probe->getMeasureResults(&rows), 0);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows[0][0], 0.0);
    EXPECT_EQ(probe->getMeasureResults(nullptr), 1);
}

// One row of the length table: the acceleration stored for motor set 0, the speed in the edit, and
// the recording time that must follow from them.
struct sLengthCase
{
    const char *name;
    double acceleration;
    int speed;
    int expectedMs;
};

class TMeasureLength : public TBaseFormMeasureToolTest,
                       public testing::WithParamInterface<sLengthCase>
{
};

TEST_P(TMeasureLength, FollowsSpeedAndAcceleration)
{
    const sLengthCase &c = GetParam();
    ASSERT_EQ(m_data->setUniData(NSMD_UNI::ACCL, CEditValue(c.acceleration), 0), 0);
    auto probe = page();
    // The range is widened before the value is set, because the fixture's motors have a top speed
    // of 3000 and one case needs 6000.
    probe->EditSetSpeed->SetMaxRange(10000);
    probe->EditSetSpeed->SetValue(c.speed);
    EXPECT_EQ(probe->getMeasureTime(0), c.expectedMs);
}

// With speed 0 there is no ramp and 1000 ms remain. In the last case 6000 / 60 / 100 gives the one
// second of ramp in its name, for 2000 ms in all. Without an acceleration the ramp cannot be
// divided out, and 2000 ms is expected at speed 1500. The names become part of the test names, so
// they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Automatic, TMeasureLength, testing::Values(
    sLengthCase{"noAcceleration", 0.0, 1500, 2000},
    sLengthCase{"noSpeed", 50.0, 0, 1000},
    sLengthCase{"oneSecondRamp", 100.0, 6000, 2000}),
    [](const auto &info) { return std::string(info.param.name); });

// With automatic off the length comes from EditTime, whose initial value yields 10000 ms. Samples
// 0 to 250 lie at 0 to 250 * 40 = 10000 ms, so the one exactly at the end still counts, hence 251.
// The next call finds the time used up: it stores no row itself, empties buffer and curves, and
// leaves sampling on.
TEST_F(TBaseFormMeasureToolTest, ManualRecordingLastsEditTimeAndRestartsWithClearedCurves)
{
    auto probe = page();
    probe->PageCtrlCurve->setCurrentWidget(probe->TabSheetCurve);
    probe->CBAutomatic->setChecked(false);
    probe->CBAutomaticClick();
    EXPECT_EQ(probe->measureTime(), 10000);
    probe->BtnStartClick();
    record(*probe, 251);                                  // 0 to 10 s
    probe->TimerUpdateTimer();
    EXPECT_EQ(probe->graphs()->frame(0)->pointCount(), 251);
    probe->TimerDataTimer();                              // the end: a new recording
    EXPECT_TRUE(probe->isSampling());
    EXPECT_EQ(probe->valueBuffer()->size(), 0);
    EXPECT_EQ(probe->graphs()->frame(0)->pointCount(), 0);
}

// A change that would make the rest of a recording incomparable with its beginning ends it;
// switching automatic off does not. The order matters: the second recording is left running
// through "automatic off" so that "automatic on" has something to end.
TEST_F(TBaseFormMeasureToolTest, SpeedMotorAndAutomaticOnEndARecordingAutomaticOffDoesNot)
{
    auto probe = page();
    const auto running = [&probe]() {
        probe->BtnStartClick();
        return probe->isSampling();
    };
    ASSERT_TRUE(running());
    probe->UpDownSpeedUpClick();
    EXPECT_FALSE(probe->isSampling()) << "speed";
    ASSERT_TRUE(running());
    probe->CBAutomatic->setChecked(false);
    probe->CBAutomaticClick();
    EXPECT_TRUE(probe->isSampling()) << "automatic off";
    probe->CBAutomatic->setChecked(true);
    probe->CBAutomaticClick();
    EXPECT_FALSE(probe->isSampling()) << "automatic on";
    ASSERT_TRUE(running());
    // The source must be 1 for the choice of a motor to be accepted at all, as the drive tests
    // further down show for other values.
    wdu(E_WDU_ADV_SOURCE_MOTOR_SELECT, 1);
    probe->setMotorList();
    probe->CbActMotor->setCurrentIndex(3);
    probe->CbActMotorClick();
    EXPECT_FALSE(probe->isSampling()) << "motor";
}

// A step is 100 and is taken whole or not at all: 2950 + 100 would pass 3000, so the value stays
// at 2950 and is not pulled to the limit. A page is up to ten such steps, so 1000 becomes 2000,
// while 450 takes four steps down to 50 and stops. The return value tells whether the key was
// used, false for a letter.
TEST_F(TBaseFormMeasureToolTest, SpeedStepsStayWithinTheEditsBounds)
{
    auto probe = page();
    probe->EditSetSpeed->SetMaxRange(3000);
    probe->EditSetSpeed->SetValue(2950);
    probe->UpDownSpeedUpClick();
    EXPECT_EQ(probe->EditSetSpeed->GetValue(), 2950);
    probe->EditSetSpeed->SetValue(1000);
    EXPECT_TRUE(probe->EditSetSpeedKeyDown(Qt::Key_PageUp));
    EXPECT_EQ(probe->EditSetSpeed->GetValue(), 2000);
    EXPECT_TRUE(probe->EditSetSpeedKeyDown(Qt::Key_Down));
    EXPECT_EQ(probe->EditSetSpeed->GetValue(), 1900);
    probe->EditSetSpeed->SetValue(450);
    probe->EditSetSpeedKeyDown(Qt::Key_PageDown);         // down to 50, then no further
    EXPECT_EQ(probe->EditSetSpeed->GetValue(), 50);
    EXPECT_FALSE(probe->EditSetSpeedKeyDown(Qt::Key_A));
}

TEST_F(TBaseFormMeasureToolTest, RealEditPageDownStopsAtTheMinimum)
{
    auto probe = page();
    // Owned by its parent PanelParam and deleted with the page, hence no delete here.
    auto *edit = new TKQRealEdit(probe->PanelParam);
    edit->SetDigits(1);
    edit->SetMinRange(QStringLiteral("0.0"));
    edit->SetMaxRange(QStringLiteral("100.0"));
    edit->SetValue(5.0);
    // Starts outside the range of the edit, so that 0.0 at the end proves the signal came. Unlike
    // the speed above, which stops at 50, this page down lands exactly on the minimum.
    double notified = -1.0;
    QObject::connect(edit, &TKQRealEdit::OnValueChanged, edit,
                     [&notified](TKQRealEdit *, double value, RE_Error) { notified = value; });
    EXPECT_TRUE(probe->OnKeyDown(edit, Qt::Key_PageDown));
    EXPECT_DOUBLE_EQ(edit->GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(notified, 0.0);
}

// Each of the four sources is switched together, first to 0 and then to 1, so the poll must both
// lock and release the controls. Going offline afterwards, with the sources still at 1, must lock
// the tabs and the control panel as a whole.
TEST_F(TBaseFormMeasureToolTest, StatusPollEnablesTheCommandsByTheirControlSources)
{
    auto probe = page();
    for (const int source : {0, 1}) {
        for (const CWduData id : {E_WDU_ADV_SOURCE_MOTOR_SELECT, E_WDU_ADV_SOURCE_ENABLE,
                                  E_WDU_ADV_SOURCE_START, E_WDU_ADV_SOURCE_DIRECTION})
            wdu(id, source);
        probe->TimerUpdateTimer();
        EXPECT_EQ(probe->BtnCtrlStartOn->isEnabled(), source != 0);
        EXPECT_EQ(probe->BtnCtrlStopOn->isEnabled(), source != 0);
        EXPECT_EQ(probe->BtnCtrlConvOn->isEnabled(), source != 0);
        EXPECT_EQ(probe->BtnCtrlDirection->isEnabled(), source != 0);
        EXPECT_EQ(probe->CbActMotor->isEnabled(), source != 0);
    }
    rnt(E_RNT_ONLINE, 0);
    probe->TimerUpdateTimer();
    EXPECT_EQ(probe->LabelStateMsg1->text(), QStringLiteral("Offline"));
    EXPECT_FALSE(probe->PageCtrlCurve->isEnabled());
    EXPECT_FALSE(probe->PanelBackCtrl->isEnabled());
}

// With source 0 the list is a display: the poll moves it to the set the drive reports. List index
// and motor set number are the same, both counted from 0.
TEST_F(TBaseFormMeasureToolTest, MotorFollowUpWhenTheSetIsNotChosenFromThePc)
{
    auto probe = page();
    wdu(E_WDU_ADV_SOURCE_MOTOR_SELECT, 0);
    probe->setMotorList();
    rnt(E_RNT_MOTOR_SET, 4);
    probe->TimerUpdateTimer();
    EXPECT_EQ(probe->CbActMotor->currentIndex(), 4);
}

// The busy cursor is set without spinning the event loop: nothing queued before the choice
// runs before its command goes, and the command goes with the cursor set.
TEST_F(TBaseFormMeasureToolTest, MotorChoiceSpinsNoEventLoopBeforeItsCommand)
{
    auto probe = page();
    wdu(E_WDU_ADV_SOURCE_MOTOR_SELECT, 1);
    probe->setMotorList();
    // Shared with the queued call and not a plain local: if an ASSERT ends the test early, the
    // call may still be waiting and would otherwise write to a dead variable.
    const auto handled = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(qApp, [handled]() { *handled = true; }, Qt::QueuedConnection);
    // Both flags start at the failing value. If the hook never sees the command, the expectations
    // below fail instead of passing unnoticed.
    bool handledBeforeCommand = true;
    bool busyInCommand = false;
    // The hook runs inside a call of the fake device, with that call already last in the list.
    // Other calls are skipped by name, so the flags describe the moment of the motor command
    // alone.
    m_device.during = [this, handled, &handledBeforeCommand, &busyInCommand]() {
        if (!m_device.calls().constLast().startsWith(QStringLiteral("setDeviceData")))
            return;
        handledBeforeCommand = *handled;
        busyInCommand = QGuiApplication::overrideCursor()
                        && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    probe->CbActMotor->setCurrentIndex(3);
    probe->CbActMotorClick();
    // The hook refers to locals of this test, so it is taken off as soon as the choice is done.
    m_device.during = nullptr;
    ASSERT_EQ(commands(), QStringList{QStringLiteral("setDeviceData 27 03")});
    EXPECT_FALSE(handledBeforeCommand) << "the choice spun the event loop";
    EXPECT_TRUE(busyInCommand);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The counter-check: the queued call does run once events are processed, so its absence before
    // was due to the page and not to a call that was never delivered.
    QCoreApplication::processEvents();
    EXPECT_TRUE(*handled);
}

// The key is sent to another widget, yet a shown page acts on it, so keys reach the page from the
// whole application. Its own visibility is therefore what must decide. The same F8 gives no
// command while the page is hidden and exactly one after show().
TEST_F(TBaseFormMeasureToolTest, ShortcutsActOnlyWhileThePageItselfIsShown)
{
    wdu(E_WDU_ADV_SOURCE_ENABLE, 1);
    QWidget otherPage;
    otherPage.show();
    auto probe = page(false);                 // made, but another page is shown
    probe->TimerUpdateTimer();
    bool handled = false;
    probe->AppEventsShortCutShortCut(Qt::Key_F8, handled);
    EXPECT_FALSE(handled);
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    QApplication::sendEvent(&otherPage, &f8);
    EXPECT_TRUE(commands().isEmpty());

    probe->show();
    QApplication::sendEvent(&otherPage, &f8);
    EXPECT_EQ(commands(), QStringList{QStringLiteral("setDeviceData 1")});
    // "Handled" and "acted" are separate: F10 and F11 are consumed although their buttons cannot
    // be clicked, while F5 is passed on. The command count of 1 at the end covers all three keys.
    for (const int key : {Qt::Key_F10, Qt::Key_F11}) {       // not visible: handled, no click
        handled = false;
        probe->AppEventsShortCutShortCut(key, handled);
        EXPECT_TRUE(handled) << key;
    }
    handled = false;
    probe->AppEventsShortCutShortCut(Qt::Key_F5, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(commands().size(), 1);
}

// The trial went to set 2, and set 5 is active when the page is left. Answering No must write the
// stored values back to set 2; writing to 5 would leave the trial values in 2 and overwrite a set
// that was not touched. The list holds the trial write, then the restoring write and the store.
TEST_F(TBaseFormMeasureToolTest, LeavingRestoresTheMotorSetTheTrialWentTo)
{
    auto probe = page();
    rnt(E_RNT_MOTOR_SET, 2);
    probe->sendTrial();
    rnt(E_RNT_MOTOR_SET, 5);                  // a motor change while the trial waits
    m_boxes.answer(EMsgResult::No);
    EXPECT_TRUE(probe->hideQuery());
    EXPECT_EQ(m_device.calls().filter(QStringLiteral("MotorData")),
              (QStringList{QStringLiteral("writeMotorDataToDevice 2"),
                           QStringLiteral("writeMotorDataToDevice 2"),
                           QStringLiteral("saveMotorDataInDevice")}));
    EXPECT_FALSE(probe->BtnSave->isEnabled());
    EXPECT_TRUE(probe->hideQuery());          // nothing waits: no question
    EXPECT_EQ(m_boxes.count(), 1);
}

// Putting the stored values back is one batch: no status exchange between the write and the
// store.
TEST_F(TBaseFormMeasureToolTest, LeavingWritesAndStoresTheSetInOneSection)
{
    auto probe = page();
    rnt(E_RNT_MOTOR_SET, 2);
    probe->sendTrial();
    // The trial itself has already made exclusive calls, so the test compares what is added after
    // this point, and one further section.
    const qsizetype before = m_device.exclusiveCalls().size();
    const int sections = m_device.sections();
    m_boxes.answer(EMsgResult::No);
    EXPECT_TRUE(probe->hideQuery());
    EXPECT_EQ(m_device.exclusiveCalls().mid(before),
              (QStringList{QStringLiteral("writeMotorDataToDevice 2"),
                           QStringLiteral("saveMotorDataInDevice")}));
    EXPECT_EQ(m_device.sections(), sections + 1);
}

// A failed restore must not trap the user on the page: leaving is allowed and the failure goes to
// the status line. The save button stays enabled because the trial still waits, so the next
// attempt to leave asks again, and Cancel then keeps the page open.
TEST_F(TBaseFormMeasureToolTest, AFailedRestoreOnLeavingLetsGoAndReportsIt)
{
    auto probe = page();
    probe->sendTrial();
    m_device.result(QStringLiteral("writeMotorDataToDevice"), 1);
    m_boxes.answer(EMsgResult::No);
    EXPECT_TRUE(probe->hideQuery());
    EXPECT_TRUE(probe->BtnSave->isEnabled());
    EXPECT_EQ(m_mainForm.messages(),
              (QList<CMainFormRecorder::sMessage>{{CMainFormMessages::WM_STATUS_TEXT, 9,
                                                   0x00010002}}));
    m_boxes.answer(EMsgResult::Cancel);
    EXPECT_FALSE(probe->hideQuery());
}

TEST_F(TBaseFormMeasureToolTest, EachLanguageShowsNoPlaceholder)
{
    for (const char *language : {".eng", ".ger", ".jpn", ".chs"}) {
        // Set before the page is built, since the constructor loads the texts. A new page is made
        // for every language.
        setOptionLanguage(language);
        auto probe = page();
        probe->TimerUpdateTimer();
        QStringList texts = shownTexts(*probe);
        // Tab titles, graph names and action texts are no widgets of their own, so they are added
        // to the list by hand.
        for (int tab = 0; tab < probe->PageCtrlCurve->count(); ++tab)
            texts << probe->PageCtrlCurve->tabText(tab);
        for (int graph = 0; graph < TFormMeasureProbe::GRAPHS; ++graph)
            texts << probe->graphs()->graphName(graph);
        texts << probe->AcPrintDlg->text() << probe->ACCursorValues->text();
        expectNoPlaceholder(texts, language);
        EXPECT_FALSE(probe->BtnCtrlStartOn->text().isEmpty()) << language;
    }
}

// The texts of the two tips must differ, and after a full round of opening and folding the first
// one must be back: the tip follows the state of the pane.
TEST_F(TBaseFormMeasureToolTest, ControlPaneStartsFoldedAndTheBarsButtonOpensAndFoldsIt)
{
    auto probe = page();
    probe->PageCtrlCurve->setCurrentWidget(probe->TabSheetCurve);
    // Layouts are settled by posted events; without this the splitter sizes and visible regions
    // would still be the old ones. The same holds after each click below.
    QCoreApplication::processEvents();
    const auto paneWidth = [&probe] { return probe->SplitterPanel->sizes().value(0); };
    auto *button = probe->findChild<QToolButton *>(QStringLiteral("BtnPaneCtrl"));
    ASSERT_NE(button, nullptr) << "the folded pane needs a way in besides a bare bar";
    EXPECT_EQ(paneWidth(), 0);
    // The visible region is tested because a widget clipped to zero width by the splitter can
    // still report isVisible().
    EXPECT_TRUE(probe->CBAutomatic->visibleRegion().isEmpty());
    EXPECT_TRUE(button->isVisible());
    EXPECT_GE(button->width(), 10);
    EXPECT_GE(button->height(), 40);
    const QString showTip = button->toolTip();

    button->click();
    QCoreApplication::processEvents();
    EXPECT_GE(paneWidth(), probe->PaneCtrl->sizeHint().width());
    EXPECT_FALSE(probe->CBAutomatic->visibleRegion().isEmpty());
    const QString hideTip = button->toolTip();
    EXPECT_NE(hideTip, showTip);
    expectEveryTextGiven({showTip, hideTip});

    button->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(paneWidth(), 0);
    EXPECT_EQ(button->toolTip(), showTip);
}

// The 50 samples lie at 0 to 1.96 s, inside the 2 s set in EditTime, so the recording does not
// restart and empty the curves before the pictures are taken. The speed climbs by 60 per sample
// and reaches 1500 at sample 25; the current runs in a sawtooth from 2.0 to 3.8.
TEST_F(TBaseFormMeasureToolTest, ARecordedCurveSetShowsOnBothTabs)
{
    setOptionLanguage(".ger");
    auto probe = page();
    probe->EditSetSpeed->SetMaxRange(3000);
    probe->EditSetSpeed->SetValue(1500);
    probe->SplitterPanel->setSizes({130, 570});
    probe->GBCurves->show();
    probe->TimerUpdateTimer();
    probe->PageCtrlCurve->setCurrentWidget(probe->TabSheetCurve);
    probe->CBAutomatic->setChecked(false);
    probe->CBAutomaticClick();
    probe->EditTime->setValue(2);
    probe->BtnStartClick();
    for (int sample = 0; sample < 50; ++sample) {
        rnt(E_RNT_SPEED, std::min(1500, sample * 60));
        rnt(E_RNT_CURRENT, CEditValue(2.0 + (sample % 10) * 0.2));
        probe->TimerDataTimer();
        m_clock.advance(40ms);
    }
    probe->TimerUpdateTimer();
    for (int graph = 0; graph < TFormMeasureProbe::GRAPHS; ++graph) {
        (void)probe->setLimitsLeftAxis(graph, 0, graph == 0 ? 1650 : 10);
        EXPECT_EQ(probe->graphs()->frame(graph)->pointCount(), 50) << graph;
    }
    EXPECT_TRUE(shoot(*probe, QStringLiteral("measure-curves")));
    probe->PageCtrlCurve->setCurrentWidget(probe->TabSheetProfile);
    EXPECT_TRUE(shoot(*probe, QStringLiteral("measure-profile")));
}

// The probe refreshed as the real variants do: the status, the speed reference and the curves.
class TFormMeasurePolling : public TFormMeasureProbe
{
public:
    using TFormMeasureProbe::TFormMeasureProbe;
    void TimerUpdateTimer() override { (void)pollAndDraw(graphCount()); }
};

// The paint events of the controls and charts under a root, by widget.
class CPaintCounter : public QObject
{
public:
    explicit CPaintCounter(QWidget *root) : m_root(root) { qApp->installEventFilter(this); }
    ~CPaintCounter() override { qApp->removeEventFilter(this); }
    void reset() { m_counts.clear(); }
    int count(const QObject *widget) const { return m_counts.value(widget); }
    /// The painted widgets but these, as "name: count".
    QStringList paintedBut(const QList<const QObject *> &except) const
    {
        QStringList painted;
        for (auto it = m_counts.begin(); it != m_counts.end(); ++it) {
            if (!except.contains(it.key()))
                painted << QStringLiteral("%1 %2: %3")
                               .arg(QString::fromLatin1(it.key()->metaObject()->className()),
                                    it.key()->objectName())
                               .arg(it.value());
        }
        return painted;
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // the controls a refresh sets and the charts' viewports; panes and tab bars repaint
        // also for the style's own animations
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && m_root->isAncestorOf(static_cast<QWidget *>(watched))
            && (watched->inherits("QLabel") || watched->inherits("QAbstractButton")
                || watched->inherits("QLineEdit") || watched->inherits("QComboBox")
                || watched->parent()->inherits("QChartView")))
            ++m_counts[watched];
        // False lets the event go on to its widget; the counter watches and swallows nothing.
        return false;
    }

private:
    QWidget *m_root;
    QHash<const QObject *, int> m_counts;
};

// Each part follows one pattern: poll until the display is settled, reset the counter, make one
// change, poll again, and compare the painted widgets with the exact list that may have changed.
// paintedBut names any surplus widget in the failure text.
TEST_F(TBaseFormMeasureToolTest, AStatusRefreshRepaintsOnlyWhatChanged)
{
    wdu(E_WDU_ADV_SOURCE_SPEED_REFERENCE, 0);        // the speed reference shows the drive's
    rnt(E_RNT_SPEED_REFERENCE, 1200);
    auto probe = std::make_unique<TFormMeasurePolling>(nullptr, &m_device, m_data.get());
    probe->resize(700, 520);
    probe->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(probe.get()));
    const auto poll = [&probe]() {
        probe->TimerUpdateTimer();
        for (int pass = 0; pass < 3; ++pass) {         // layouts first, then the paints
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    poll();
    CPaintCounter counter(probe.get());

    // nothing new on either tab: nothing repainted
    for (QWidget *tab : {probe->TabSheetProfile, probe->TabSheetCurve}) {
        probe->PageCtrlCurve->setCurrentWidget(tab);
        // This first poll takes up the repaints caused by the change of tab. Only the second,
        // after the reset, shows what a refresh without news costs.
        poll();
        counter.reset();
        poll();
        EXPECT_EQ(counter.paintedBut({}), QStringList()) << tab->objectName().toStdString();
    }

    // new samples: each chart once, and nothing else
    probe->CBAutomatic->setChecked(false);
    probe->CBAutomaticClick();
    probe->BtnStartClick();
    // Otherwise the page's own timer could add rows while events are processed, and the counts
    // would depend on the speed of the machine.
    probe->TimerData->setInterval(std::chrono::hours(1));   // the test takes the samples
    poll();
    QList<const QObject *> charts;
    int curveChanges = 0;                // of the points the scenes lay out anew
    for (int graph = 0; graph < TFormMeasureProbe::GRAPHS; ++graph) {
        TBaseChartFrm *frame = probe->graphs()->frame(graph);
        charts << frame->viewport();
        // value(0) gives a null pointer for a chart without series, which the ASSERT catches
        // before anything is connected.
        const auto *curve = qobject_cast<const QXYSeries *>(frame->chart()->series().value(0));
        ASSERT_NE(curve, nullptr);
        const auto changed = [&curveChanges]() { ++curveChanges; };
        // Every signal by which a series reports new points is counted, so the result does not
        // depend on which one the drawing uses. Adding the 25 samples one by one would give 75
        // changes over three charts; the expected 3 require one bulk change per curve.
        QObject::connect(curve, &QXYSeries::pointAdded, probe.get(), changed);
        QObject::connect(curve, &QXYSeries::pointReplaced, probe.get(), changed);
        QObject::connect(curve, &QXYSeries::pointRemoved, probe.get(), changed);
        QObject::connect(curve, &QXYSeries::pointsReplaced, probe.get(), changed);
        QObject::connect(curve, &QXYSeries::pointsRemoved, probe.get(), changed);
    }
    counter.reset();
    record(*probe, 25);
    poll();
    for (const QObject *chart : charts)
        EXPECT_EQ(counter.count(chart), 1);
    EXPECT_EQ(counter.paintedBut(charts), QStringList());
    EXPECT_EQ(curveChanges, TFormMeasureProbe::GRAPHS);      // one per chart
    curveChanges = 0;
    poll();
    EXPECT_EQ(curveChanges, 0);

    // a lamp and the speed reference that change: they alone
    probe->PageCtrlCurve->setCurrentWidget(probe->TabSheetProfile);
    poll();
    counter.reset();
    rnt(E_RNT_ERROR_PENDING, 1);
    rnt(E_RNT_SPEED_REFERENCE, 1300);
    poll();
    QList<const QObject *> changed{probe->EditSetSpeed};
    // Which lamp can be seen depends on the page's layout, so the expectation is built at run
    // time. A hidden or fully clipped lamp gets no paint event and must not be required; the
    // ASSERT below demands that at least one is left.
    for (const QLabel *lamp : {probe->LabelInfoStatus, probe->LabelInfoStatus2}) {
        if (lamp->isVisible() && !lamp->visibleRegion().isEmpty())
            changed << lamp;
    }
    ASSERT_GE(changed.size(), 2);
    for (const QObject *widget : changed)
        EXPECT_GE(counter.count(widget), 1) << widget->objectName().toStdString();
    EXPECT_EQ(counter.paintedBut(changed), QStringList());
}

// The page on the real polling thread against the simulated drive.
class TBaseFormMeasureToolDrive : public CSimulatedDriveFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CSimulatedDriveFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("MeasureTool")));
        ASSERT_NO_FATAL_FAILURE(startDetected(NDevSimTest::stateOf(QStringLiteral("047.80.3105A"))));
        m_page = std::make_unique<TFormMeasureProbe>(nullptr, &device(), m_data.get());
        m_page->EditSetSpeed->SetMaxRange(6000);
        m_page->EditSetSpeed->SetValue(1234);
    }
    void TearDown() override
    {
        m_page.reset();
        CSimulatedDriveFixture::TearDown();
    }
    // Changes the drive's status word and waits, with events running, until the polled values
    // agree. Without the wait a click could still act on the old status. The records are cleared
    // last, so that traffic from before is not mistaken for the commands of the test.
    void setStatus(quint32 bits)
    {
        ASSERT_TRUE(sim().modifyState([bits](sDevSimState &state) { state.statusWord = bits; }));
        const int converter = (bits & CDevSimDevice::STATUS_CONVERTER_ON) ? 1 : 0;
        const int running = (bits & CDevSimDevice::STATUS_RUNNING) ? 1 : 0;
        ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
            [this, converter, running]() {
                return (m_data->getRntData(E_RNT_CONVERTER_ENABLED).getInt() != 0) == converter
                       && m_data->getRntData(E_RNT_DRIVE_RUNNING).getInt() == running;
            },
            DETECT_TIMEOUT));
        sim().clearRecords();
    }
    /// The commands of this page the drive took, as "index:hex data".
    QStringList pageCommands() const
    {
        QStringList commands;
        for (const sDevSimRequest &request : m_drive.requestLog()) {
            if (QList<int>{0, 1, 3, 5, 8, 16, 27}.contains(request.index))
                commands << QStringLiteral("%1:%2").arg(request.index).arg(
                    QString::fromLatin1(request.data.toHex()));
        }
        return commands;
    }

    std::unique_ptr<TFormMeasureProbe> m_page;
};

// The order is part of the expectation: start first, then the speed. The speed travels in tens as
// two bytes, high byte first: 1234 becomes 123 = 0x007b, and the drive ends up at 1230.
TEST_F(TBaseFormMeasureToolDrive, StartWithTheConverterOnSendsStartThenTheSpeed)
{
    ASSERT_NO_FATAL_FAILURE(setStatus(CDevSimDevice::STATUS_CONVERTER_ON));
    m_page->BtnCtrlStartOffClick();
    EXPECT_EQ(pageCommands(), (QStringList{QStringLiteral("3:"), QStringLiteral("16:007b")}));
    EXPECT_TRUE(m_page->isSampling());
    EXPECT_TRUE(m_page->getStartMem());
    EXPECT_EQ(m_drive.state().speedReference, 1230);
}

// Start needs the converter on and the drive at rest. The two values break one condition each:
// status 0 has no converter, the other has it but is already running. Nothing may be sent, and no
// recording may begin either.
TEST_F(TBaseFormMeasureToolDrive, StartWithTheConverterOffOrTheDriveRunningSendsNothing)
{
    for (const quint32 status : {0u, CDevSimDevice::STATUS_CONVERTER_ON
                                         | CDevSimDevice::STATUS_RUNNING}) {
        ASSERT_NO_FATAL_FAILURE(setStatus(status));
        m_page->BtnCtrlStartOffClick();
        EXPECT_TRUE(pageCommands().isEmpty()) << status;
        EXPECT_FALSE(m_page->isSampling()) << status;
    }
}

TEST_F(TBaseFormMeasureToolDrive, ConverterResetAndStopSendTheirCommands)
{
    m_page->BtnCtrlConvOnClick();
    ASSERT_NO_FATAL_FAILURE(setStatus(CDevSimDevice::STATUS_CONVERTER_ON));
    m_page->BtnCtrlConvOnClick();
    m_page->BtnCtrlResetClick();
    m_page->BtnCtrlStopOnClick();
    EXPECT_EQ(pageCommands(),
              (QStringList{QStringLiteral("8:"), QStringLiteral("0:"), QStringLiteral("5:")}));
}

// Three attempts to choose set 3: refused with text 40 while the converter is on, refused with
// text 59 while the source is 2, and accepted with the converter off and source 1. After a refusal
// the list must jump back to 0, or it would show a set the drive does not use.
TEST_F(TBaseFormMeasureToolDrive, MotorChoiceSelectsTheSetOrIsRefused)
{
    ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(NSDataConst::E_DEVICE_80_71))),
              0);
    ASSERT_EQ(m_data->setData(E_WDU_ADV_SOURCE_MOTOR_SELECT, CEditValue(1)), 0);
    // Read back to be sure the source really holds 1. Otherwise the first refusal could come from
    // the source and not from the converter.
    ASSERT_EQ(m_data->getData(E_WDU_ADV_SOURCE_MOTOR_SELECT).getInt(), 1);
    ASSERT_EQ(m_data->setUniData(NSMD_UNI::NMAX, CEditValue(4500), 3), 0);
    m_page->setMotorList();
    // The recorder lives through the whole test and its messages add up, so the second comparison
    // lists both refusals.
    CMainFormRecorder mainForm;
    ASSERT_NO_FATAL_FAILURE(setStatus(CDevSimDevice::STATUS_CONVERTER_ON));
    m_page->CbActMotor->setCurrentIndex(3);
    m_page->CbActMotorClick();
    EXPECT_TRUE(pageCommands().isEmpty());
    EXPECT_EQ(m_page->CbActMotor->currentIndex(), 0);
    EXPECT_EQ(mainForm.messages(),
              (QList<CMainFormRecorder::sMessage>{{CMainFormMessages::WM_STATUS_TEXT, 40,
                                                   0x00010002}}));

    // the converter is off, but the motor set is chosen elsewhere: the text says so
    ASSERT_NO_FATAL_FAILURE(setStatus(0));
    ASSERT_EQ(m_data->setData(E_WDU_ADV_SOURCE_MOTOR_SELECT, CEditValue(2)), 0);
    m_page->CbActMotor->setCurrentIndex(3);
    m_page->CbActMotorClick();
    EXPECT_TRUE(pageCommands().isEmpty());
    EXPECT_EQ(m_page->CbActMotor->currentIndex(), 0);
    EXPECT_EQ(mainForm.messages(),
              (QList<CMainFormRecorder::sMessage>{
                  {CMainFormMessages::WM_STATUS_TEXT, 40, 0x00010002},
                  {CMainFormMessages::WM_STATUS_TEXT, 59, 0x00010002}}));

    ASSERT_EQ(m_data->setData(E_WDU_ADV_SOURCE_MOTOR_SELECT, CEditValue(1)), 0);
    m_page->CbActMotor->setCurrentIndex(3);
    m_page->CbActMotorClick();
    EXPECT_EQ(pageCommands(), QStringList{QStringLiteral("27:03")});
    EXPECT_EQ(m_drive.state().activeMotorSet, 3);
    // The top speed stored for set 3, 4500, replaces the limit of 6000 given in SetUp, so an
    // accepted choice also moves the bounds of the speed edit.
    EXPECT_EQ(m_page->EditSetSpeed->MaxRange(), 4500);
}
} // namespace
