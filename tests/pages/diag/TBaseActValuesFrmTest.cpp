/*
 * Drives the actual-values pages from a run-time data store and checks the labels, gauges, graphs
 * and status strip they show. Most tests write run-time values, call the page's timer handler
 * themselves and read the widgets, so they need no waiting. Showing a page computes the gauge
 * maxima from the voltage base and the active motor set; data these depend on must therefore be
 * written before the page is shown, or the motor set changed before an update. The last test
 * replaces the hand-written values with a simulated drive and its polling thread, and waits for
 * the page to follow.
 */
#include "TActValues826400Frm.h"
#include "TActValuesStdFrm.h"

#include "CActValuesDisplay.h"
#include "CDeviceOperationScope.h"
#include "CPageRefresh.h"

#include "../common/CPageFormFixture.h"
#include "CFakeDeviceOperations.h"
#include "CSimulatedDriveFixture.h"
#include "NDevSimTest.h"

#include "CDevSimDevice.h"

#include "CCustomData.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"
#include "CUserLevel.h"

#include "CGauge.h"
#include "CPerformanceGraph.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using namespace std::chrono_literals;

// The two further rows of TActValues826400Frm read these entries.
constexpr ERunTimeData E_RNT_VALUE_1 = ERunTimeData(7);
constexpr ERunTimeData E_RNT_VALUE_2 = ERunTimeData(8);
constexpr const char *OFFLINE = "-offline-";
constexpr const char *VALUE_LABELS[] = {"LabelSpeedV", "LabelCurrentV", "LabelVoltageV",
                                        "LabelPowerV", "LabelI2tV",     "LabelTempV"};
constexpr const char *GAUGES[] = {"CgSpeed", "CgCurrent", "CgVoltage",
                                  "CgPower", "CgI2t",     "CgHSTemp"};

// Records a failure for a missing label but returns an empty text, so the calling test goes on
// instead of crashing on a null pointer.
QString textOf(const QWidget &page, const char *name)
{
    const QLabel *label = page.findChild<QLabel *>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
}

// A series-80 type-71 data set: voltage base 400 V; motor set 0 of 1500 rpm, 10 A rated and
// 10 A maximum current, set 1 of 3000 rpm, 2.5 A and 5 A; the device online in set 0.
class TBaseActValuesFrmTest : public CPageFormFixture
{
protected:
    // The base fixture comes first, then texts and catalogue, then the data store, which has to be
    // initialised before anything is written to it. Each helper is wrapped, as a failed ASSERT
    // inside one would not stop SetUp by itself.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("ActualValues")));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(NSDataConst::E_DEVICE_80_71))),
                  0);
        ASSERT_EQ(m_data->setData(E_WDU_VOLTAGE_BASE, CEditValue(400)), 0);
        ASSERT_NO_FATAL_FAILURE(setMotor(0, 1500, 10.0, 10.0));
        ASSERT_NO_FATAL_FAILURE(setMotor(1, 3000, 2.5, 5.0));
        rnt(E_RNT_MOTOR_SET, 0);
        rnt(E_RNT_ONLINE, 1);
    }

    // NMAX gives the maximum of the speed gauge, IMAX that of the current gauge, and INOM goes
    // into the power maximum.
    void setMotor(int set, int speed, double rated, double maximum) const
    {
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::NMAX, CEditValue(speed), set), 0);
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::INOM, CEditValue(rated), set), 0);
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::IMAX, CEditValue(maximum), set), 0);
    }
    // A failed write is reported with the entry's number but ends this helper only; the calling
    // test runs on.
    void rnt(ERunTimeData id, const CEditValue &value) const
    {
        ASSERT_EQ(m_data->setRntData(id, value), 0) << int(id);
    }

    // Showing the page is what computes the maxima, so settings such as the voltage base must be
    // written before this call. The page keeps working on m_data and m_device and has to be
    // destroyed before them, which a local variable in a test ensures.
    template <typename TPage = TActValuesStdFrm>
    std::unique_ptr<TPage> shownPage()
    {
        auto page = std::make_unique<TPage>(nullptr, &m_device, m_data.get());
        page->resize(552, 468);
        page->show();
        return page;
    }

    // Declared before m_data, which is constructed with it, so that it is destroyed after it.
    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
    CFakeDeviceOperations m_device;     // its error texts; the page sends nothing
};

// One row: the run-time entry to write, the text its label must show, and the position its gauge
// must take. Text and position are given apart because they use different scales and only the
// gauge is clipped.
struct sValueCase
{
    const char *name;
    ERunTimeData id;
    CEditValue value;
    const char *label;
    const char *shown;
    const char *gauge;
    int position;
};

class TActValuesTable : public TBaseActValuesFrmTest, public testing::WithParamInterface<sValueCase>
{
};

TEST_P(TActValuesTable, ShowsTheRunTimeValue)
{
    const sValueCase &c = GetParam();
    auto page = shownPage();
    // Written after the page is shown, so the text and position come from the update called next
    // and not from the first display.
    rnt(c.id, c.value);
    page->TimerUpdateTimer();
    EXPECT_EQ(textOf(*page, c.label), QString::fromUtf8(c.shown));
    EXPECT_EQ(child<CGauge>(*page, c.gauge)->Progress(), c.position);
}

INSTANTIATE_TEST_SUITE_P(Values, TActValuesTable, testing::Values(
    sValueCase{"speedBackwards", E_RNT_SPEED, CEditValue(-1500), "LabelSpeedV", "1500",
               "CgSpeed", 1500},
    sValueCase{"i2tAboveFull", E_RNT_I2T, CEditValue(1234), "LabelI2tV", "123.40", "CgI2t", 100},
    sValueCase{"coolHeatSink", E_RNT_TEMPERATURE, CEditValue(short(15)), "LabelTempV", "15",
               "CgHSTemp", 0},
    sValueCase{"hotHeatSink", E_RNT_TEMPERATURE, CEditValue(short(75)), "LabelTempV", "75",
               "CgHSTemp", 55},
    sValueCase{"voltagePercent", E_RNT_VOLTAGE, CEditValue(230), "LabelVoltageV", "57",
               "CgVoltage", 230},
    sValueCase{"current", E_RNT_CURRENT_MEAN, CEditValue(1.234), "LabelCurrentV", "1.23",
               "CgCurrent", 123},
    sValueCase{"power", E_RNT_APPARENT_POWER, CEditValue(1234.56), "LabelPowerV", "1234.6",
               "CgPower", 123456}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TBaseActValuesFrmTest, ShowComputesTheMaximaOfTheActiveMotorSet)
{
    auto page = shownPage();
    CActValuesDisplay &display = *page->display();
    EXPECT_EQ(display.motorSet(), 0);
    EXPECT_EQ(display.CgSpeed->MaxValue(), 1500);
    // Current and power maxima are in hundredths: 10 A gives 1000, and the square root of 3 times
    // 400 V times 10 A is 6928.20, giving 692820.
    EXPECT_EQ(display.CgCurrent->MaxValue(), 1000);
    EXPECT_EQ(display.CgVoltage->MaxValue(), 400);
    EXPECT_EQ(display.CgPower->MaxValue(), 692820);
    EXPECT_EQ(display.CgI2t->MaxValue(), 100);
    EXPECT_EQ(display.CgHSTemp->MaxValue(), 55);
}

TEST_F(TBaseActValuesFrmTest, NextUpdateAfterTheMotorSetChangesRecomputesTheMaxima)
{
    auto page = shownPage();
    CActValuesDisplay &display = *page->display();
    rnt(E_RNT_MOTOR_SET, 1);
    {
        // The scope lives for this block only. The tick inside it must leave the maximum of set 0
        // in place although the motor set has already changed; the same tick after the block takes
        // the change over.
        const CDeviceOperationScope running;        // no update inside a device operation
        display.TimerUpdate->tick();
        EXPECT_EQ(display.CgSpeed->MaxValue(), 1500);
    }
    display.TimerUpdate->tick();
    EXPECT_EQ(display.motorSet(), 1);
    EXPECT_EQ(display.CgSpeed->MaxValue(), 3000);
    // Set 1 has different rated and maximum currents, which tells their uses apart: the current
    // gauge takes the maximum, 5 A giving 500, and the power gauge the rated value, 1.73205 * 400
    // * 2.5 = 1732.05 giving 173205.
    EXPECT_EQ(display.CgCurrent->MaxValue(), 500);
    EXPECT_EQ(display.CgPower->MaxValue(), 173205);
    EXPECT_EQ(display.TimerUpdate->interval(), 100);
}

TEST_F(TBaseActValuesFrmTest, ARefusedMaximumLeavesTheRestUnset)
{
    // The maxima are set one after another and the first refused one ends the run. Current comes
    // before voltage and is already set; voltage, power and temperature keep the 100 they were
    // built with.
    ASSERT_EQ(m_data->setData(E_WDU_VOLTAGE_BASE, CEditValue(-5)), 0);
    auto page = shownPage();
    CActValuesDisplay &display = *page->display();
    EXPECT_EQ(display.CgCurrent->MaxValue(), 1000);
    EXPECT_EQ(display.CgVoltage->MaxValue(), 100);      // as built
    EXPECT_EQ(display.CgPower->MaxValue(), 100);
    EXPECT_EQ(display.CgHSTemp->MaxValue(), 100);
}

TEST_F(TBaseActValuesFrmTest, AVoltageBaseOfZeroKeepsThePercentText)
{
    ASSERT_EQ(m_data->setData(E_WDU_VOLTAGE_BASE, CEditValue(0)), 0);
    auto page = shownPage();
    // The offline update first puts a known text into the label. Still finding it after the online
    // update shows that the percentage was left out, as it would need a division by the zero base.
    rnt(E_RNT_ONLINE, 0);
    page->TimerUpdateTimer();
    rnt(E_RNT_ONLINE, 1);
    rnt(E_RNT_VOLTAGE, 230);
    page->TimerUpdateTimer();
    EXPECT_EQ(textOf(*page, "LabelVoltageV"), QLatin1String(OFFLINE));
    // The gauge has to manage without a usable range as well and reports 0 percent.
    EXPECT_EQ(page->display()->CgVoltage->PercentDone(), 0);
    EXPECT_EQ(page->display()->CgVoltage->Progress(), 0);
}

TEST_F(TBaseActValuesFrmTest, OfflineEmptiesTheGaugesAndKeepsTheStatusStrip)
{
    auto page = shownPage();
    // Every gauge first gets a value above its zero point, so the zeros checked later come from
    // going offline and not from the initial state. The temperature of 40 lies above the gauge's
    // start at 20.
    rnt(E_RNT_SPEED, 700);
    rnt(E_RNT_VOLTAGE, 230);
    rnt(E_RNT_I2T, 500);
    rnt(E_RNT_CURRENT_MEAN, 3.0);
    rnt(E_RNT_APPARENT_POWER, 900.0);
    rnt(E_RNT_TEMPERATURE, short(40));
    rnt(E_RNT_ERROR_NUMBER, 5);
    rnt(E_RNT_ERROR_PENDING, 1);
    page->TimerUpdateTimer();
    rnt(E_RNT_ONLINE, 0);
    // The error flag is cleared together with going offline. If the strip were still refreshed it
    // would turn to "OK"; it must keep the last state seen online.
    rnt(E_RNT_ERROR_PENDING, 0);
    page->TimerUpdateTimer();
    for (const char *gauge : GAUGES)
        EXPECT_EQ(child<CGauge>(*page, gauge)->Progress(), 0) << gauge;
    for (const char *label : VALUE_LABELS)
        EXPECT_EQ(textOf(*page, label), QLatin1String(OFFLINE)) << label;
    EXPECT_EQ(textOf(*page, "LabelStateMessage"), QStringLiteral("error 5"));
    EXPECT_EQ(textOf(*page, "LabelInfoStatus"), QStringLiteral("ERROR"));
}

TEST_F(TBaseActValuesFrmTest, TheLampShowsTheErrorFlag)
{
    auto page = shownPage();
    const QLabel *lamp = child<QLabel>(*page, "LabelInfoStatus");
    rnt(E_RNT_ERROR_NUMBER, 12);
    rnt(E_RNT_ERROR_PENDING, 1);
    page->TimerUpdateTimer();
    EXPECT_EQ(lamp->text(), QStringLiteral("ERROR"));
    EXPECT_EQ(lamp->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(lamp->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(textOf(*page, "LabelStateMessage"), QStringLiteral("error 12"));
    // The message text is fetched from the device by error number; the fake records the call and
    // answers "error 12".
    EXPECT_TRUE(m_device.calls().contains(QStringLiteral("getErrorText 12")));
    // The error number stays 12 here, so the lamp must follow the flag and not the number.
    rnt(E_RNT_ERROR_PENDING, 0);
    page->TimerUpdateTimer();
    EXPECT_EQ(lamp->text(), QStringLiteral("OK"));
    EXPECT_EQ(lamp->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(lamp->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(TBaseActValuesFrmTest, PlotIntervalFollowsTheEdit)
{
    auto page = shownPage();
    CActValuesDisplay &display = *page->display();
    // The edit is in seconds and the timer in milliseconds: 30 gives 30000. The edit's upper limit
    // is 600, so 601 is cut to it and the interval stays at 600000.
    EXPECT_EQ(display.EditInterval->value(), 30);
    EXPECT_EQ(display.TimerPlot->interval(), 30000);
    display.EditInterval->setValue(1);
    EXPECT_EQ(display.TimerPlot->interval(), 1000);
    display.EditInterval->setValue(600);
    EXPECT_EQ(display.TimerPlot->interval(), 600000);
    display.EditInterval->setValue(601);
    EXPECT_EQ(display.TimerPlot->interval(), 600000);
}

TEST_F(TBaseActValuesFrmTest, GraphsGoOnFillingWhileHidden)
{
    auto page = shownPage();
    CActValuesDisplay &display = *page->display();
    page->hide();
    // Hiding stops the display update but not the plot, so the curves have no gap when the page is
    // shown again.
    EXPECT_FALSE(display.TimerUpdate->isActive());
    EXPECT_TRUE(display.TimerPlot->isActive());
    rnt(E_RNT_ONLINE, 0);                           // the plot does not ask
    rnt(E_RNT_SPEED, -1500);
    rnt(E_RNT_CURRENT_MEAN, 1.234);
    rnt(E_RNT_VOLTAGE, 230);
    rnt(E_RNT_I2T, 1234);
    page->TimerPlotTimer();
    const auto last = [](const CPerformanceGraph *graph) { return graph->Points().back(); };
    // Points use the gauge's scale without its clipping: speed as a magnitude, 1.234 A as 123
    // hundredths, and I2t from 1234 tenths to 123, above the 100 at which the gauge stops.
    EXPECT_EQ(last(display.GraphSpeed).value, 1500);
    EXPECT_EQ(last(display.GraphSpeed).colour, QColor(0, 255, 0));
    EXPECT_EQ(last(display.GraphCurrent).value, 123);
    EXPECT_EQ(last(display.GraphCurrent).colour, QColor(Qt::red));
    EXPECT_EQ(last(display.GraphVoltage).value, 230);
    EXPECT_EQ(last(display.GraphVoltage).colour, QColor(0, 255, 255));
    EXPECT_EQ(last(display.GraphI2t).value, 123);
    EXPECT_EQ(last(display.GraphI2t).colour, QColor(Qt::yellow));
    // The scale labels are written by the plot handler too, and so are up to date while the page
    // is hidden.
    EXPECT_EQ(textOf(*page, "LabelSpeedScale"), QStringLiteral("1500"));
    EXPECT_EQ(textOf(*page, "LabelVoltScale"), QStringLiteral("230"));
    EXPECT_EQ(textOf(*page, "LabelCurrScale"), QStringLiteral("123"));
}

TEST_F(TBaseActValuesFrmTest, SwitchTogglesTheNotebookPages)
{
    auto page = shownPage();
    CActValuesDisplay &display = *page->display();
    EXPECT_EQ(display.NoteBook->currentWidget(), display.PageActValues);
    display.BtnSwitch->click();
    EXPECT_EQ(display.NoteBook->currentWidget(), display.PageDataPlot);
    display.BtnSwitch->click();
    EXPECT_EQ(display.NoteBook->currentWidget(), display.PageActValues);
}

TEST_F(TBaseActValuesFrmTest, TagsAndHelpNumbers)
{
    auto page = shownPage();
    // The tag is kept as a dynamic property on the widget, so a renamed property or a label built
    // without it shows up here as an invalid value.
    EXPECT_EQ(child<QLabel>(*page, "LabelStateMessage")->property(CUserLevel::TAG_PROPERTY), 4113);
    EXPECT_EQ(child<QLabel>(*page, "LabelInfoStatus")->property(CUserLevel::TAG_PROPERTY), 4114);
    // A value label carries the same help number as its gauge, as with CgSpeed and LabelSpeedV, so
    // both lead to the same help.
    const std::pair<const char *, int> helps[] = {
        {"CgSpeed", 11307},   {"LabelSpeedV", 11307}, {"CgCurrent", 11301},
        {"LabelCurrentV", 11301}, {"CgVoltage", 11302}, {"CgPower", 11303},
        {"CgI2t", 11305},     {"CgHSTemp", 11306},    {"LabelTempV", 11306}};
    for (const auto &[name, help] : helps) {
        EXPECT_EQ(child<QWidget>(*page, name)->property(TBasePageFrame::HELP_CONTEXT_PROPERTY),
                  help)
            << name;
    }
}

TEST_F(TBaseActValuesFrmTest, FurtherRowsOf826400)
{
    // The device is changed after SetUp, so motor set 0 is written again before the page is shown
    // and computes its maxima from it.
    ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(NSDataConst::E_DEVICE_82_10))),
              0);
    ASSERT_NO_FATAL_FAILURE(setMotor(0, 1500, 10.0, 10.0));
    auto page = shownPage<TActValues826400Frm>();
    EXPECT_EQ(page->CgValue1->MaxValue(), 10000);
    EXPECT_FALSE(page->CgValue1->ShowText());
    EXPECT_FALSE(page->CgValue2->ShowText());
    // Both rows show magnitudes. The label gives the full number while the gauge stops at 10000,
    // so 12000 is readable in the text only.
    rnt(E_RNT_VALUE_1, -250);
    rnt(E_RNT_VALUE_2, 12000);
    page->TimerUpdateTimer();
    EXPECT_EQ(page->LabelValue1V->text(), QStringLiteral("250"));
    EXPECT_EQ(page->CgValue1->Progress(), 250);
    EXPECT_EQ(page->LabelValue2V->text(), QStringLiteral("12000"));
    EXPECT_EQ(page->CgValue2->Progress(), 10000);
    // The further rows are simply not updated while offline: the new 9 is ignored and 250 stays,
    // whereas the common rows change to the offline text.
    rnt(E_RNT_ONLINE, 0);
    rnt(E_RNT_VALUE_1, 9);
    page->TimerUpdateTimer();
    EXPECT_EQ(page->LabelValue1V->text(), QStringLiteral("250"));     // kept while offline
    EXPECT_EQ(page->CgValue1->Progress(), 250);
    EXPECT_EQ(textOf(*page, "LabelTempV"), QLatin1String(OFFLINE));
}

struct sLanguageCase
{
    const char *name;
    EGLanguage language;
    const char *speedUnit;
};

class TActValuesLanguages : public TBaseActValuesFrmTest,
                            public testing::WithParamInterface<sLanguageCase>
{
};

// The pages are not shown; loading the texts and one update by hand are enough to fill the labels.
// Both page classes run through the same checks, reached through their common base.
TEST_P(TActValuesLanguages, EveryTextIsGiven)
{
    const sLanguageCase &c = GetParam();
    TActValuesStdFrm standard(nullptr, &m_device, m_data.get());
    TActValues826400Frm further(nullptr, &m_device, m_data.get());
    // The casts give both list elements the same pointer type, without which the loop's element
    // type could not be deduced.
    for (TBaseActValuesFrm *page : {static_cast<TBaseActValuesFrm *>(&standard),
                                    static_cast<TBaseActValuesFrm *>(&further)}) {
        ASSERT_EQ(page->changeFormTextFile(c.language), 0);
        page->TimerUpdateTimer();
        const QStringList captions = labelTexts(*page);    // the numbers shown too
        expectEveryTextGiven(captions);
        expectNoPlaceholder(shownTexts(*page), c.name);
        EXPECT_FALSE(child<QPushButton>(*page, "BtnSwitch")->text().isEmpty());
        const CActValuesDisplay &display = *page->display();
        EXPECT_EQ(display.LabelSpeedU->text(), QString::fromUtf8(c.speedUnit));
        // The graph caption is put together from two other texts, so a language change must
        // rebuild it after both are set, for example with "[rpm]" at its end.
        EXPECT_EQ(display.LabelSpeedGraph->text(),
                  display.LabelSpeed->text() + " [" + display.LabelSpeedU->text() + "]");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TActValuesLanguages, testing::Values(
    sLanguageCase{"german", LANGUAGE_GERMAN, "1/min"},
    sLanguageCase{"english", LANGUAGE_ENGLISH, "rpm"},
    sLanguageCase{"japanese", LANGUAGE_JAPANESE, "rpm"},
    sLanguageCase{"chinese", LANGUAGE_CHINESE, "rpm"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TBaseActValuesFrmTest, MissingTextFileKeepsTheTexts)
{
    TActValuesStdFrm page(nullptr, &m_device, m_data.get());
    const QString speed = page.display()->LabelSpeed->text();
    // Removed after the page has been built, so it holds texts that a failed load could destroy.
    // The change must report 1 and leave them in place.
    removeTextFiles(QStringLiteral("ActualValues"));
    EXPECT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 1);
    EXPECT_EQ(page.display()->LabelSpeed->text(), speed);
}

// Both notebook pages online and offline, in German and Chinese; only when QVN_SHOT_DIR is set.
TEST_F(TBaseActValuesFrmTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(NSDataConst::E_DEVICE_82_10))),
              0);
    ASSERT_NO_FATAL_FAILURE(setMotor(0, 1500, 10.0, 10.0));
    for (const auto &[language, suffix] :
         {std::pair{LANGUAGE_GERMAN, "ger"}, std::pair{LANGUAGE_CHINESE, "chs"},
          std::pair{LANGUAGE_JAPANESE, "jpn"}}) {
        TActValuesStdFrm standard(nullptr, &m_device, m_data.get());
        TActValues826400Frm further(nullptr, &m_device, m_data.get());
        for (auto &[page, kind] : {std::pair<TBaseActValuesFrm *, const char *>{&standard, "std"},
                                   std::pair<TBaseActValuesFrm *, const char *>{&further, "826400"}}) {
            ASSERT_EQ(page->changeFormTextFile(language), 0);
            page->resize(552, 468);
            page->show();
            // Needed in each round, because the previous page's pictures ended with the drive
            // offline.
            rnt(E_RNT_ONLINE, 1);
            // Fills the graphs with 120 points that vary but stay in range: the speed runs between
            // 900 and 1499 backwards, below the maximum of 1500, and I2t between 30.0 and 69.9
            // percent.
            for (int i = 0; i < 120; ++i) {
                rnt(E_RNT_SPEED, -(900 + (i * 37) % 600));
                rnt(E_RNT_CURRENT_MEAN, 4.0 + (i % 9) * 0.41);
                rnt(E_RNT_VOLTAGE, 230 + (i % 13));
                rnt(E_RNT_I2T, 300 + (i * 11) % 400);
                page->TimerPlotTimer();
            }
            rnt(E_RNT_APPARENT_POWER, 2345.6);
            rnt(E_RNT_TEMPERATURE, short(48));
            rnt(E_RNT_ERROR_NUMBER, 0);
            rnt(E_RNT_VALUE_1, 4321);
            rnt(E_RNT_VALUE_2, -777);
            page->TimerUpdateTimer();
            const QString base = QStringLiteral("actvalues_%1_%2").arg(kind, suffix);
            EXPECT_TRUE(shoot(*page, base + "_online_gauges"));
            // Each call flips the notebook, so the second one returns to the gauges before the
            // offline pictures are taken.
            page->display()->BtnSwitchClick();
            EXPECT_TRUE(shoot(*page, base + "_online_graphs"));
            page->display()->BtnSwitchClick();
            rnt(E_RNT_ONLINE, 0);
            page->TimerUpdateTimer();
            EXPECT_TRUE(shoot(*page, base + "_offline_gauges"));
            // Adds one more point while offline, as the plot does not depend on the online flag.
            page->TimerPlotTimer();
            page->display()->BtnSwitchClick();
            EXPECT_TRUE(shoot(*page, base + "_offline_graphs"));
            page->hide();
        }
    }
}

// The page against the simulated 82.10 drive through the real polling thread.
class TActValuesSimulatedTest : public CSimulatedDriveFixture
{
};

TEST_F(TActValuesSimulatedTest, FollowsTheDrivesActualValues)
{
    ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("ActualValues")));
    sDevSimState state = NDevSimTest::stateOf(QStringLiteral("047.82.1005A"));
    // Set with |= so that the other status bits of the chosen drive are kept.
    state.statusWord |= CDevSimDevice::STATUS_CONVERTER_ON | CDevSimDevice::STATUS_RUNNING;
    state.speedReference = 1200;                    // a running drive's speed follows it
    state.actual.temperature = 41;
    state.actual.values[0] = 321;
    // The state is prepared beforehand, so that the drive is detected with these values. The page
    // is built afterwards on the fixture's device and data, which outlive it.
    ASSERT_NO_FATAL_FAILURE(startDetected(state));
    TActValues826400Frm page(nullptr, &device(), &data());
    page.show();
    // Values arrive from the polling thread and are shown by the page's timer, so the wait has to
    // process events; blocking would stop the timer. It gives up after 10 seconds and returns
    // false, which the EXPECT reports.
    const auto shows = [&page](const char *label, const char *text) {
        return NDevSimTest::waitUntilProcessingEvents(
            [&]() { return page.findChild<QLabel *>(label)->text() == QLatin1String(text); },
            10s);
    };
    EXPECT_TRUE(shows("LabelSpeedV", "1200"));
    EXPECT_TRUE(shows("LabelTempV", "41"));
    EXPECT_TRUE(shows("LabelValue1V", "321"));
    EXPECT_TRUE(shows("LabelInfoStatus", "OK"));
    // Changes the running drive; the page gets no call from the test and must pick up the new
    // values through polling alone.
    ASSERT_TRUE(sim().modifyState([](sDevSimState &changed) {
        changed.speedReference = 2450;
        changed.actual.temperature = 63;
    }));
    EXPECT_TRUE(shows("LabelSpeedV", "2450"));
    EXPECT_TRUE(shows("LabelTempV", "63"));
    // 63 degrees less the gauge's start at 20. It can be read without a further wait, as the label
    // has already shown 63.
    EXPECT_EQ(page.display()->CgHSTemp->Progress(), 43);
}
} // namespace
