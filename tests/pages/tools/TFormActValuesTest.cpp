/*
 * Tests the actual-values page in two settings: on a data model with a fake device, and against a
 * simulated drive through the polling thread. In the first, a test writes run-time data and
 * control sources into m_data, lets the page update, and reads back colours, enabled states and
 * texts. In the second, a test changes the simulator's status word, waits until the data model has
 * followed, updates the page and checks which commands a click sent. That order is needed
 * throughout, because the page shows new data only after an update, which comes from its own timer
 * or from a direct call of TimerUpdateTimer().
 */
#include "TFormActValues.h"

#include "CActValuesDisplay.h"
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

#include "CGauge.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using namespace std::chrono_literals;

constexpr auto TICK_TIMEOUT = 5s;
// Full green, #00ff00: the face expected of the Start button while the drive runs.
const QColor LIME(0, 255, 0);

// Face and text colour of a button, compared and printed as a pair. Written as {}, both members
// are invalid QColors, which the case tables use as a marker.
struct sColours
{
    QColor face;
    QColor text;
};

// Reads the colours in the button's current colour group, so a disabled button gives its greyed
// colours and not those it would have when enabled.
sColours coloursOf(const QPushButton *button)
{
    return {button->palette().color(QPalette::Button),
            button->palette().color(QPalette::ButtonText)};
}

sColours buttonFace()
{
    return {QApplication::palette().color(QPalette::Button),
            QApplication::palette().color(QPalette::ButtonText)};
}

/// The style's colours of a button as it stands, greyed text when disabled.
sColours styleColours(const QPushButton *button)
{
    // The application palette knows nothing of this button, so the group has to be picked here.
    // Without it a disabled button would be compared with the enabled text colour.
    const QPalette::ColorGroup group = button->isEnabled() ? QPalette::Active
                                                           : QPalette::Disabled;
    return {QApplication::palette().color(group, QPalette::Button),
            QApplication::palette().color(group, QPalette::ButtonText)};
}

bool operator==(const sColours &left, const sColours &right)
{
    return left.face == right.face && left.text == right.text;
}

// Lets a failed EXPECT_EQ print readable colours instead of raw bytes. The face comes first: red
// with white text prints as "#ff0000 on #ffffff".
std::ostream &operator<<(std::ostream &out, const sColours &colours)
{
    return out << colours.face.name().toStdString() << " on " << colours.text.name().toStdString();
}

// The page on a series-80 data set with a fake device: voltage base 400 V, motor set 0 of
// 1500 rpm and 10 A; the device online, converter and start commanded from the PC.
class TFormActValuesTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure inside a called function only leaves that function. The wrapper makes
        // SetUp() stop as well, so no later step runs on a half-made fixture.
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("ActualValues")));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
        wdu(E_WDU_LOGIC_CODE, int(NSDataConst::E_DEVICE_80_71));
        wdu(E_WDU_VOLTAGE_BASE, 400);
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::NMAX, CEditValue(1500), 0), 0);
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::INOM, CEditValue(10.0), 0), 0);
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::IMAX, CEditValue(10.0), 0), 0);
        // With both sources at 1 the Start, Stop and Converter buttons are all enabled. Tests
        // start from there and change only the source they are about.
        wdu(E_WDU_ADV_SOURCE_ENABLE, 1);
        wdu(E_WDU_ADV_SOURCE_START, 1);
        rnt(E_RNT_MOTOR_SET, 0);
        rnt(E_RNT_ONLINE, 1);
    }

    // A refused value ends this helper and marks the test as failed, but the caller carries on
    // unless it wraps the call. The message gives the id as a number.
    void rnt(ERunTimeData id, const CEditValue &value) const
    {
        ASSERT_EQ(m_data->setRntData(id, value), 0) << int(id);
    }
    void wdu(CWduData id, int value) const
    {
        ASSERT_EQ(m_data->setData(id, CEditValue(value)), 0) << int(id);
    }
    // Makes the page without a parent, so the returned pointer is its only owner. Held as a local
    // of the test body, the page is gone before the fixture's m_device and m_data, to which it was
    // given pointers. It is shown at once because isVisible() is false for children of a hidden
    // window.
    std::unique_ptr<TFormActValues> shownPage()
    {
        auto page = std::make_unique<TFormActValues>(nullptr, &m_device, m_data.get());
        page->resize(552, 468);
        page->show();
        return page;
    }
    /// Waits for the page's own timer: the value shown where the drive's speed stands.
    static bool ticked(const TFormActValues &page, int speed)
    {
        // The speed serves as a marker: once the label shows the value just written, an update has
        // run since the write. The value must differ from the one shown before, or the wait ends
        // at once. Avoid 0 too, because toInt() also gives 0 for text that is no number.
        return NDevSimTest::waitUntilProcessingEvents(
            [&page, speed]() { return page.display()->LabelSpeedV->text().toInt() == speed; },
            TICK_TIMEOUT);
    }
    // Keeps the recorded calls whose text contains "setDevice", so that other device calls do not
    // disturb a check that no command went out.
    QStringList commands() const { return m_device.calls().filter(QStringLiteral("setDevice")); }

    // Declared before m_data, so it outlives the model that is constructed from it.
    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
    CFakeDeviceOperations m_device;
};

TEST_F(TFormActValuesTest, ControlPanelIsShownAsDesignedAndFollowsShowAndHideControls)
{
    auto page = shownPage();
    EXPECT_TRUE(page->BackPanelCtrl->isVisible());
    page->hideControls();
    EXPECT_FALSE(page->BackPanelCtrl->isVisible());
    EXPECT_TRUE(page->display()->isVisible());
    // Under a hidden page the panel's isVisible() is false whatever was asked for. The check
    // therefore has to follow show(), and proves that a showControls() made while hidden is still
    // in force then.
    page->hide();
    page->showControls();                   // as the navigation does, before the show
    page->show();
    EXPECT_TRUE(page->BackPanelCtrl->isVisible());
    // A property that was never set reads as 0 here, so these checks also fail if a button lost
    // its help number.
    EXPECT_EQ(page->BtnCtrlStart->property("HelpContext").toInt(), 12132);
    EXPECT_EQ(page->BtnCtrlStop->property("HelpContext").toInt(), 12133);
    EXPECT_EQ(page->BtnCtrlConv->property("HelpContext").toInt(), 12134);
}

// One drive state, given by the two run-time values, and the colours the three buttons must take
// in it.
struct sDriveCase
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must be unique in its table.
    const char *name;
    int converter;
    int running;
    sColours start;
    sColours stop;
    sColours converterButton;
};

class TFormActValuesColours : public TFormActValuesTest,
                              public testing::WithParamInterface<sDriveCase>
{
};

// Each case is one row of the table below. With converter 1 and running 1, for example, Start must
// be lime, Stop must fall back to the plain button face, and Converter must be blue.
TEST_P(TFormActValuesColours, ButtonsShowTheDrivesState)
{
    const sDriveCase &c = GetParam();
    auto page = shownPage();
    rnt(E_RNT_CONVERTER_ENABLED, c.converter);
    rnt(E_RNT_DRIVE_RUNNING, c.running);
    // Updates by a direct call, which spares the wait for the timer. Both run-time values have to
    // be written before it.
    page->TimerUpdateTimer();
    const sColours face = buttonFace();
    // Only the face decides: {Qt::red, Qt::white} is used as given, while {} has an invalid face
    // and is replaced by the application's button colours, text included.
    const auto expected = [&face](const sColours &colours) {
        return colours.face.isValid() ? colours : face;
    };
    EXPECT_EQ(coloursOf(page->BtnCtrlStart), expected(c.start));
    EXPECT_EQ(coloursOf(page->BtnCtrlStop), expected(c.stop));
    EXPECT_EQ(coloursOf(page->BtnCtrlConv), expected(c.converterButton));
}

// An invalid colour stands for the button face.
INSTANTIATE_TEST_SUITE_P(States, TFormActValuesColours, testing::Values(
    sDriveCase{"converterOff", 0, 0, {}, {Qt::red, Qt::white}, {}},
    sDriveCase{"converterOnStopped", 1, 0, {}, {Qt::red, Qt::white}, {Qt::blue, Qt::white}},
    sDriveCase{"running", 1, 1, {LIME, Qt::white}, {}, {Qt::blue, Qt::white}}),
    [](const auto &info) { return std::string(info.param.name); });

// One pair of control sources and the enabled states they must lead to.
struct sSourceCase
{
    const char *name;
    int converterSource;        ///< parameter 88
    int startSource;            ///< parameter 89
    // Holds for Start and Stop alike, as both hang on the start source.
    bool startEnabled;
    bool converterEnabled;
};

class TFormActValuesSources : public TFormActValuesTest,
                              public testing::WithParamInterface<sSourceCase>
{
};

TEST_P(TFormActValuesSources, EnableTheButtonsAtTheNextTick)
{
    const sSourceCase &c = GetParam();
    auto page = shownPage();
    // Waiting for a first tick makes sure the page has updated with both sources still at 1, so a
    // later change can only come from the new values.
    rnt(E_RNT_SPEED, 100);
    ASSERT_TRUE(ticked(*page, 100));
    wdu(E_WDU_ADV_SOURCE_ENABLE, c.converterSource);
    wdu(E_WDU_ADV_SOURCE_START, c.startSource);
    EXPECT_TRUE(page->BtnCtrlStart->isEnabled());       // not before the tick
    // The marker is written after the sources. A page that shows 200 has therefore updated with
    // the new sources in place: with 1 and 0, Start and Stop are now off and Converter is still
    // on.
    rnt(E_RNT_SPEED, 200);
    ASSERT_TRUE(ticked(*page, 200));
    EXPECT_EQ(page->BtnCtrlStart->isEnabled(), c.startEnabled);
    EXPECT_EQ(page->BtnCtrlStop->isEnabled(), c.startEnabled);
    EXPECT_EQ(page->BtnCtrlConv->isEnabled(), c.converterEnabled);
}

INSTANTIATE_TEST_SUITE_P(ControlSources, TFormActValuesSources, testing::Values(
    sSourceCase{"bothFromPc", 1, 1, true, true},
    sSourceCase{"startFromOutside", 1, 0, false, true},
    sSourceCase{"converterFromOutside", 0, 1, true, false},
    sSourceCase{"furtherSources", 2, 3, true, true}),
    [](const auto &info) { return std::string(info.param.name); });

// 0x100 has a low byte of 0 and must disable Start and Stop, although the whole number is not
// zero. 0x101 has a low byte of 1 and must leave Converter enabled.
TEST_F(TFormActValuesTest, OnlyTheLowByteOfTheControlSourcesCounts)
{
    auto page = shownPage();
    wdu(E_WDU_ADV_SOURCE_START, 0x100);
    wdu(E_WDU_ADV_SOURCE_ENABLE, 0x101);
    // Makes sure the model kept the whole number. Had it cut the value to one byte itself, the
    // test would pass without the page doing any masking.
    ASSERT_EQ(m_data->getData(E_WDU_ADV_SOURCE_START).getInt(), 0x100);
    page->TimerUpdateTimer();
    EXPECT_FALSE(page->BtnCtrlStart->isEnabled());
    EXPECT_FALSE(page->BtnCtrlStop->isEnabled());
    EXPECT_TRUE(page->BtnCtrlConv->isEnabled());
}

TEST_F(TFormActValuesTest, OfflineEmptiesTheGaugesAndLosesTheColoursButKeepsEnabledStates)
{
    auto page = shownPage();
    // Gives the buttons different states while online, Start and Stop off and Converter on, so
    // that the later checks can tell a kept state from a default one.
    wdu(E_WDU_ADV_SOURCE_START, 0);
    rnt(E_RNT_CONVERTER_ENABLED, 1);
    rnt(E_RNT_DRIVE_RUNNING, 1);
    // Gives the speed gauge and its label something to lose, so their empty state afterwards is
    // the work of the offline update.
    rnt(E_RNT_SPEED, 900);
    page->TimerUpdateTimer();
    ASSERT_FALSE(page->BtnCtrlStart->isEnabled());
    ASSERT_TRUE(page->BtnCtrlConv->isEnabled());

    rnt(E_RNT_ONLINE, 0);
    // Both sources are turned round once offline. A page that still followed them would now enable
    // Start and Stop and disable Converter, the opposite of what is checked at the end.
    wdu(E_WDU_ADV_SOURCE_START, 1);
    wdu(E_WDU_ADV_SOURCE_ENABLE, 0);
    page->TimerUpdateTimer();
    const CActValuesDisplay &display = *page->display();
    for (const CGauge *gauge : {display.CgSpeed, display.CgCurrent, display.CgVoltage,
                                display.CgPower, display.CgI2t, display.CgHSTemp})
        EXPECT_EQ(gauge->Progress(), 0) << gauge->objectName().toStdString();
    for (const QLabel *value : {display.LabelSpeedV, display.LabelCurrentV, display.LabelVoltageV,
                                display.LabelPowerV, display.LabelI2tV, display.LabelTempV})
        EXPECT_EQ(value->text(), QLatin1String(CActValuesDisplay::OFFLINE_TEXT));
    // Start and Stop are disabled here and Converter is enabled, so each button is compared with
    // the style colours of its own state.
    for (const QPushButton *button : {page->BtnCtrlStart, page->BtnCtrlStop, page->BtnCtrlConv})
        EXPECT_EQ(coloursOf(button), styleColours(button)) << button->objectName().toStdString();
    EXPECT_FALSE(page->BtnCtrlStart->isEnabled());
    EXPECT_FALSE(page->BtnCtrlStop->isEnabled());
    EXPECT_TRUE(page->BtnCtrlConv->isEnabled());
    // Updating the page, online or offline, must not send a command by itself.
    EXPECT_TRUE(commands().isEmpty());
}

// One language, named in two ways: as the option file's suffix and as the value for
// changeFormTextFile(). The expected Stop text proves that the right file was read, not just some
// file.
struct sLanguageCase
{
    const char *name;
    EGLanguage language;
    const char *optionSuffix;
    const char *stop;
};

class TFormActValuesLanguages : public TFormActValuesTest,
                                public testing::WithParamInterface<sLanguageCase>
{
};

TEST_P(TFormActValuesLanguages, EveryTextIsGiven)
{
    const sLanguageCase &c = GetParam();
    // Has to come before the first page is made, because that page takes its language from the
    // option file.
    setOptionLanguage(c.optionSuffix);
    auto made = shownPage();                            // in the option file's language
    TFormActValues changed(nullptr, &m_device, m_data.get());
    ASSERT_EQ(changed.changeFormTextFile(c.language), 0);
    for (TFormActValues *page : {made.get(), &changed}) {
        // An update comes before the texts are read, so whatever it writes into the labels is
        // checked as well.
        page->TimerUpdateTimer();
        expectEveryTextGiven({page->PanelCtrlTitle->text(), page->BtnCtrlStart->text(),
                              page->BtnCtrlStop->text(), page->BtnCtrlConv->text()});
        expectEveryTextGiven(labelTexts(*page, "LMDLImage"));
        expectNoPlaceholder(shownTexts(*page), c.name);
        // The expected text is UTF-8, as the Japanese and Chinese words cannot be held in Latin-1.
        EXPECT_EQ(page->BtnCtrlStop->text(), QString::fromUtf8(c.stop)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TFormActValuesLanguages, testing::Values(
    sLanguageCase{"german", LANGUAGE_GERMAN, ".ger", "Stopp"},
    sLanguageCase{"english", LANGUAGE_ENGLISH, ".eng", "Stop"},
    sLanguageCase{"japanese", LANGUAGE_JAPANESE, ".jpn", "ストップ"},
    sLanguageCase{"chinese", LANGUAGE_CHINESE, ".chs", "停止"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TFormActValuesTest, MissingTextFileKeepsTheTexts)
{
    TFormActValues page(nullptr, &m_device, m_data.get());
    const QString start = page.BtnCtrlStart->text();
    // The files go only after the page was made and its text noted, so there is a text to keep.
    // The change then reports 1, where success gives 0.
    removeTextFiles(QStringLiteral("ActualValues"));
    EXPECT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 1);
    EXPECT_EQ(page.BtnCtrlStart->text(), start);
}

// The page against the simulated series-80 drive through the real polling thread.
class TFormActValuesDrive : public CSimulatedDriveFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CSimulatedDriveFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("ActualValues")));
        ASSERT_NO_FATAL_FAILURE(
            startDetected(NDevSimTest::stateOf(QStringLiteral("047.80.3105A"))));
        ASSERT_EQ(readAll(), 0);                // the control sources come with the set
        // With a source at 0 the buttons would be disabled and click() would do nothing. The
        // checks for an empty command list would then pass for the wrong reason.
        for (const CWduData source : {E_WDU_ADV_SOURCE_ENABLE, E_WDU_ADV_SOURCE_START})
            ASSERT_EQ(m_data->getData(source).getInt(), 1) << int(source);
        m_page = std::make_unique<TFormActValues>(nullptr, &device(), m_data.get());
        m_page->show();
    }
    void TearDown() override
    {
        // The page was given pointers to the device and the data model, so it goes before the base
        // class takes its setup down.
        m_page.reset();
        CSimulatedDriveFixture::TearDown();
    }

    /// The drive put into a status, once the data model shows it; the page updated and the
    /// records cleared.
    void driveIn(quint32 status)
    {
        // The status travels from the simulator through the polling thread into the model, and
        // from there into the page. Each step waits for the one before, or a click would act on
        // the previous state. The records are cleared last, so driveCommands() then holds only
        // what the test itself causes.
        ASSERT_TRUE(sim().modifyState([status](sDevSimState &state) {
            state.statusWord = status;
        }));
        ASSERT_TRUE(modelShows(status));
        m_page->TimerUpdateTimer();
        sim().clearRecords();
    }
    // Waits until the model agrees with the converter and running bits of the status; other bits
    // are ignored. It returns false on a timeout instead of failing, so callers assert the result.
    // If the model already agrees, it does not wait for a new poll.
    bool modelShows(quint32 status)
    {
        const bool converter = (status & CDevSimDevice::STATUS_CONVERTER_ON) != 0;
        const bool running = (status & CDevSimDevice::STATUS_RUNNING) != 0;
        return NDevSimTest::waitUntilProcessingEvents(
            [this, converter, running]() {
                return (m_data->getRntData(E_RNT_CONVERTER_ENABLED).getInt() != 0) == converter
                       && (m_data->getRntData(E_RNT_DRIVE_RUNNING).getInt() != 0) == running;
            },
            DETECT_TIMEOUT);
    }
    // Reads the simulator itself, not the model, so a click's effect can be checked without
    // waiting for the next poll. The mask keeps other status bits out of the comparison.
    quint32 driveStatus() const
    {
        return m_drive.state().statusWord
               & (CDevSimDevice::STATUS_CONVERTER_ON | CDevSimDevice::STATUS_RUNNING);
    }
    /// The drive commands the simulator took, by index.
    QList<int> driveCommands() const
    {
        // Keeps the order and the repeats, so two Start clicks give {3, 3}. The tests below expect
        // 1 for converter on, 8 for converter off, 3 for start and 5 for stop. The other listed
        // indexes are kept too, so that an unexpected one makes a comparison fail.
        QList<int> commands;
        for (const sDevSimRequest &request : m_drive.requestLog()) {
            if (QList<int>{0, 1, 3, 5, 8, 16, 27}.contains(request.index))
                commands << request.index;
        }
        return commands;
    }

    std::unique_ptr<TFormActValues> m_page;
};

TEST_F(TFormActValuesDrive, ConverterSwitchesOnWhileOffAndOffWhileOn)
{
    ASSERT_NO_FATAL_FAILURE(driveIn(0));
    m_page->BtnCtrlConv->click();
    // Checked straight after the click with no wait, so the command must have reached the
    // simulator before click() returned.
    EXPECT_EQ(driveCommands(), QList<int>{1});
    EXPECT_EQ(driveStatus(), CDevSimDevice::STATUS_CONVERTER_ON);

    // The model has to know that the converter is on before the second click; otherwise that click
    // could ask for switching on again.
    ASSERT_TRUE(modelShows(CDevSimDevice::STATUS_CONVERTER_ON));
    sim().clearRecords();
    m_page->BtnCtrlConv->click();
    EXPECT_EQ(driveCommands(), QList<int>{8});
    EXPECT_EQ(driveStatus(), 0u);
}

TEST_F(TFormActValuesDrive, StopIsSentInEveryState)
{
    for (const quint32 status :
         {0u, CDevSimDevice::STATUS_CONVERTER_ON,
          CDevSimDevice::STATUS_CONVERTER_ON | CDevSimDevice::STATUS_RUNNING}) {
        ASSERT_NO_FATAL_FAILURE(driveIn(status));
        m_page->BtnCtrlStop->click();
        // Exactly one stop per click, even with the converter off or the drive already at rest.
        // driveIn() has emptied the records in each round.
        EXPECT_EQ(driveCommands(), QList<int>{5}) << status;
        // Only the running bit is tested, since the converter may stay on after a stop.
        EXPECT_EQ(driveStatus() & CDevSimDevice::STATUS_RUNNING, 0u) << status;
    }
}

TEST_F(TFormActValuesDrive, StartIsSentOnlyWithTheConverterOnAndTheDriveShownStopped)
{
    // The two states in which Start must send nothing: the converter off, and the drive already
    // running.
    for (const quint32 status :
         {0u, CDevSimDevice::STATUS_CONVERTER_ON | CDevSimDevice::STATUS_RUNNING}) {
        ASSERT_NO_FATAL_FAILURE(driveIn(status));
        m_page->BtnCtrlStart->click();
        EXPECT_TRUE(driveCommands().isEmpty()) << status;
    }

    ASSERT_NO_FATAL_FAILURE(driveIn(CDevSimDevice::STATUS_CONVERTER_ON));
    m_page->BtnCtrlStart->click();
    // The page has not been updated since the first click and still shows the drive stopped, so
    // the second click sends the command again.
    m_page->BtnCtrlStart->click();                      // within the same update period
    EXPECT_EQ(driveCommands(), (QList<int>{3, 3}));
    EXPECT_EQ(driveStatus(), CDevSimDevice::STATUS_CONVERTER_ON | CDevSimDevice::STATUS_RUNNING);

    // once an update has shown the drive running, Start sends nothing more
    ASSERT_TRUE(modelShows(CDevSimDevice::STATUS_CONVERTER_ON | CDevSimDevice::STATUS_RUNNING));
    // The model alone is not enough: the page must also have been updated before Start sees the
    // drive running.
    m_page->TimerUpdateTimer();
    sim().clearRecords();
    m_page->BtnCtrlStart->click();
    EXPECT_TRUE(driveCommands().isEmpty());
}

TEST_F(TFormActValuesDrive, ButtonsFollowTheDriveOnTheirOwnTimer)
{
    // Waits for the colour while events are processed and never calls TimerUpdateTimer(), so a
    // change can come only through the page's own timer.
    const auto startShows = [this](const QColor &face) {
        return NDevSimTest::waitUntilProcessingEvents(
            [this, face]() { return coloursOf(m_page->BtnCtrlStart).face == face; }, 10s);
    };
    ASSERT_NO_FATAL_FAILURE(driveIn(CDevSimDevice::STATUS_CONVERTER_ON));
    // Start must first be seen in the plain face. Were it lime already, the wait after the click
    // would prove nothing.
    ASSERT_TRUE(startShows(buttonFace().face));
    m_page->BtnCtrlStart->click();
    EXPECT_TRUE(startShows(LIME));
    // Read without a further wait: the update that turned Start lime must have coloured Converter
    // too.
    EXPECT_EQ(coloursOf(m_page->BtnCtrlConv).face, QColor(Qt::blue));
    m_page->BtnCtrlStop->click();
    EXPECT_TRUE(startShows(buttonFace().face));
    EXPECT_EQ(coloursOf(m_page->BtnCtrlStop).face, QColor(Qt::red));
}

// Online against the drive and offline, in German, Japanese and Chinese; only when
// QVN_SHOT_DIR is set.
TEST_F(TFormActValuesDrive, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    ASSERT_TRUE(sim().modifyState([](sDevSimState &state) {
        state.statusWord = CDevSimDevice::STATUS_CONVERTER_ON | CDevSimDevice::STATUS_RUNNING;
        state.speedReference = 1200;
        state.actual.temperature = 41;
    }));
    ASSERT_TRUE(modelShows(CDevSimDevice::STATUS_CONVERTER_ON | CDevSimDevice::STATUS_RUNNING));
    for (const auto &[language, suffix] :
         {std::pair{LANGUAGE_GERMAN, "ger"}, std::pair{LANGUAGE_JAPANESE, "jpn"},
          std::pair{LANGUAGE_CHINESE, "chs"}}) {
        ASSERT_EQ(m_page->changeFormTextFile(language), 0);
        m_page->resize(552, 468);
        // modelShows() looks only at the two status bits, so the speed needs a wait of its own
        // before the picture is taken.
        ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
            [this]() { return m_page->display()->LabelSpeedV->text() == QLatin1String("1200"); },
            10s));
        m_page->TimerUpdateTimer();
        EXPECT_TRUE(shoot(*m_page, QStringLiteral("actvals-%1-online").arg(suffix)));
    }
    // Going offline comes after the loop, so the page is still in Chinese, the last language, as
    // the picture's name says.
    ASSERT_NO_FATAL_FAILURE(goOffline());
    m_page->TimerUpdateTimer();
    EXPECT_TRUE(shoot(*m_page, QStringLiteral("actvals-chs-offline")));
}
} // namespace
