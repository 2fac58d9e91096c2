/*
 * Checks the speed page through its public widgets and click handlers, first against a simulated
 * drive and then on a data model without a device. In the drive tests a change goes into the
 * simulator's state, the polling thread carries it into m_data, and a manual tick brings it to the
 * page. Commands take the other way: the page sends them, and the simulator's request log shows
 * what arrived. So a test shows the page, sets the drive, ticks, acts and then compares, and the
 * log is cleared between these stages so that each comparison sees just its own commands.
 */
#include "TFormSpeed.h"

#include "../common/CPageFormFixture.h"
#include "CMainFormRecorder.h"
#include "CPageRefresh.h"
#include "CSimulatedDriveFixture.h"

#include "CDevSimDevice.h"

#include "CCustomData.h"
#include "CEditValue.h"
#include "CMainFormMessages.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CGauge.h"
#include "TKQIntEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <memory>

namespace
{
using namespace std::chrono_literals;

// The limit of each motor set unless a test overrides it. Expected values hang on it: the track
// bar's page step is 3000 / 20 = 150, and 3001 is the first reference refused.
constexpr int MAXIMUM_SPEED = 3000;
// The load bar counts in hundredths of the current, so 2.5 gives a bar maximum of 250.
constexpr double RATED_CURRENT = 2.5;
constexpr double MAXIMUM_CURRENT = 7.25;
// Differs from both other currents, so a load bar maximum of 950 can come only from the maximum
// current of OTHER_SET.
constexpr double OTHER_MAXIMUM_CURRENT = 9.5;
// Zero-based, so this set carries the name "Motor 4". It has to stay below MOTOR_SETS and differ
// from the set the simulated drive starts with.
constexpr int OTHER_SET = 3;

const QColor LIME(0, 255, 0);
// Status bits: 9 is set while the speed is not zero, 4 once the reference is reached.
constexpr quint32 SPEED_NOT_ZERO = 1u << 9;
constexpr quint32 SPEED_REACHED = 1u << 4;

// Reads the colour from the palette and not from painted pixels, so the checks don't depend on the
// widget style. Buttons are coloured through the Button role, the label lamps below through the
// Window role.
QColor faceOf(const QWidget *widget)
{
    return widget->palette().color(QPalette::Button);
}

QColor lampOf(const QLabel *lamp)
{
    return lamp->palette().color(QPalette::Window);
}

// Receives the keys that no page took.
class CKeyTarget : public QWidget
{
public:
    // In order of arrival, so a test can compare the whole sequence.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
};

// The page on the real polling thread against a simulated series-80 drive whose parameter
// set has been read. The page's timer is stopped after each show: the tests tick it.
class TFormSpeedDrive : public CSimulatedDriveFixture
{
protected:
    // The texts are installed before any page is made, and the motor data is written after the
    // parameter set has been read, so the page works with the values from here. The
    // ASSERT_NO_FATAL_FAILURE wrappers are needed because a failed ASSERT in a called function
    // leaves only that function.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CSimulatedDriveFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("ToolSpeed")));
        ASSERT_NO_FATAL_FAILURE(
            startDetected(NDevSimTest::stateOf(QStringLiteral("047.80.3105A"))));
        ASSERT_EQ(readAll(), 0);
        // The sets differ in name alone, apart from the maximum current given to OTHER_SET after
        // the loop. A test that needs another difference writes it before showing the page.
        for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
            motor(NSMD_UNI::NAME, CEditValue(QStringLiteral("Motor %1").arg(set + 1)), set);
            motor(NSMD_UNI::NMAX, CEditValue(MAXIMUM_SPEED), set);
            motor(NSMD_UNI::INOM, CEditValue(RATED_CURRENT), set);
            motor(NSMD_UNI::IMAX, CEditValue(MAXIMUM_CURRENT), set);
        }
        motor(NSMD_UNI::IMAX, CEditValue(OTHER_MAXIMUM_CURRENT), OTHER_SET);
        // Relies on the source enumerators being consecutive. With source 1 the page's own
        // controls command the drive; tests switch a single source to 0 or 2 to see the page give
        // way.
        for (int source = E_WDU_ADV_SOURCE_MOTOR_SELECT; source <= E_WDU_ADV_SOURCE_SPEED_REFERENCE;
             ++source)
            wdu(CWduData(source), 1);
        // Drops the traffic of detection and reading, which would otherwise stand in the log ahead
        // of the page's commands.
        sim().clearRecords();
    }
    void TearDown() override
    {
        // The page holds raw pointers to the device and the data model, so it has to go before the
        // base fixture takes those down.
        m_page.reset();
        CSimulatedDriveFixture::TearDown();
    }

    void motor(NSMD_UNI::EMotorData id, const CEditValue &value, int set) const
    {
        ASSERT_EQ(m_data->setUniData(id, value, set), 0) << int(id);
    }
    void wdu(CWduData id, int value) const
    {
        ASSERT_EQ(m_data->setData(id, CEditValue(value)), 0) << int(id);
        // Reading the value back proves that the data model holds exactly this value; a test built
        // on a changed one would check the wrong case.
        ASSERT_EQ(m_data->getData(id).getInt(), value) << int(id);
    }
    /// The page made and shown, its timer stopped, the drive's records cleared.
    void showPage()
    {
        // On a second call the new page is built while the old one still exists; the assignment
        // then destroys the old one.
        m_page = std::make_unique<TFormSpeed>(nullptr, &device(), m_data.get());
        m_page->resize(640, 480);
        m_page->show();
        // Proves that showing the page started the timer. Once it is stopped, updates run only
        // where a test asks for them, so the number of ticks between two checks is known.
        ASSERT_TRUE(m_page->TimerUpdate->isActive());
        m_page->TimerUpdate->stop();
        sim().clearRecords();
    }
    /// One tick of the update timer.
    void tick() const { m_page->TimerUpdate->tick(); }
    /// The drive's state and, once the poll has shown it, a clean record.
    void setDrive(quint32 status, int reference = 0)
    {
        ASSERT_TRUE(sim().modifyState([status, reference](sDevSimState &state) {
            state.statusWord = status;
            state.speedReference = reference;
        }));
        const int converter = (status & CDevSimDevice::STATUS_CONVERTER_ON) ? 1 : 0;
        const int running = (status & CDevSimDevice::STATUS_RUNNING) ? 1 : 0;
        // The new state reaches m_data only with a later poll, so a tick straight after
        // modifyState could still see the old values. Waiting for converter, running and reference
        // makes the next tick predictable.
        ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
            [this, converter, running, reference]() {
                // The converter value is reduced to zero or not zero before the comparison, while
                // running has to match 0 or 1 exactly.
                return (rnt(E_RNT_CONVERTER_ENABLED) != 0) == converter
                       && rnt(E_RNT_DRIVE_RUNNING) == running
                       && rnt(E_RNT_SPEED_REFERENCE) == reference;
            },
            DETECT_TIMEOUT));
        // Commands sent before this call are gone from the log too, so a test compares them before
        // it changes the drive again.
        sim().clearRecords();
    }
    int rnt(ERunTimeData id) const { return m_data->getRntData(id).getInt(); }
    /// The page's commands the drive took, as "index:hex data".
    QStringList pageCommands() const
    {
        QStringList commands;
        for (const sDevSimRequest &request : m_drive.requestLog()) {
            // Keeps the polling thread's own requests out of the result. In these tests 1 and 8
            // come from the converter button, 3 from start, 5 from stop, 0 from reset, 16 from the
            // reference and 27 from the motor choice. A command with a new index stays unseen
            // until it is added here.
            if (QList<int>{0, 1, 3, 5, 8, 16, 27}.contains(request.index))
                commands << QStringLiteral("%1:%2").arg(request.index).arg(
                    QString::fromLatin1(request.data.toHex()));
        }
        return commands;
    }
    /// Commits a text in the reference edit as Enter does.
    void enterReference(const QString &text) const
    {
        m_page->EditRefSpeed->setText(text);
        // Setting the text of a Qt line edit clears its modified flag, so the flag is set
        // afterwards to make the text count as typed.
        m_page->EditRefSpeed->setModified(true);
        (void)m_page->EditRefSpeed->setTextToValue(true);
    }

    // Declared before the page, so it is destroyed after it and can take messages for as long as
    // the page exists.
    CMainFormRecorder m_mainForm;
    std::unique_ptr<TFormSpeed> m_page;
};

// The reference is divided by ten and cut off, not rounded: 1234 becomes 123, sent as 007b, and
// the drive then holds 1230. 2999 becomes 299, sent as 012b, where rounding would have given 300.
TEST_F(TFormSpeedDrive, AReferenceGoesOutInTensOfRpmHighByteFirst)
{
    ASSERT_NO_FATAL_FAILURE(showPage());
    m_page->EditRefSpeed->SetValue(1230);          // as the drive has it: nothing sent yet
    ASSERT_NO_FATAL_FAILURE(setDrive(CDevSimDevice::STATUS_CONVERTER_ON, 1230));
    tick();
    m_page->EditRefSpeed->SetValue(1234);
    // Start goes out ahead of the reference, and the expected list fixes that order.
    m_page->BtnCtrlStartClick();
    EXPECT_EQ(pageCommands(), (QStringList{QStringLiteral("3:"), QStringLiteral("16:007b")}));
    EXPECT_EQ(m_drive.state().speedReference, 1230);

    ASSERT_NO_FATAL_FAILURE(
        setDrive(CDevSimDevice::STATUS_CONVERTER_ON | CDevSimDevice::STATUS_RUNNING, 1230));
    tick();
    enterReference(QStringLiteral("2999"));
    EXPECT_EQ(pageCommands(), QStringList{QStringLiteral("16:012b")});
    EXPECT_EQ(m_drive.state().speedReference, 2990);
    // The page keeps the speed as entered, although the drive holds 2990.
    EXPECT_EQ(m_page->TrackBar->value(), 2999);
}

TEST_F(TFormSpeedDrive, StartGoesOutOnlyWithTheConverterOnAndTheDriveStopped)
{
    ASSERT_NO_FATAL_FAILURE(showPage());
    // Equal to the reference the drive gets below, so no reference command mixes with the ones
    // under test.
    m_page->EditRefSpeed->SetValue(1000);
    tick();
    m_page->BtnCtrlStartClick();
    EXPECT_TRUE(pageCommands().isEmpty()) << "converter off";
    ASSERT_NO_FATAL_FAILURE(
        setDrive(CDevSimDevice::STATUS_CONVERTER_ON | CDevSimDevice::STATUS_RUNNING, 1000));
    tick();
    m_page->BtnCtrlStartClick();
    EXPECT_TRUE(pageCommands().isEmpty()) << "running";
    m_page->BtnCtrlStopClick();
    m_page->BtnCtrlConvClick();
    m_page->BtnCtrlResetClick();
    m_page->BtnCtrlDirectionClick();
    // With the converter on, its button sends 8, the command for switching off. The direction
    // click adds nothing to the list.
    EXPECT_EQ(pageCommands(),
              (QStringList{QStringLiteral("5:"), QStringLiteral("8:"), QStringLiteral("0:")}));
    ASSERT_NO_FATAL_FAILURE(setDrive(0));
    // No tick comes before this click, so the button has to go by the present data and not by what
    // the last update showed.
    m_page->BtnCtrlConvClick();
    EXPECT_EQ(pageCommands(), QStringList{QStringLiteral("1:")});
}

TEST_F(TFormSpeedDrive, TheConverterComingOnSendsTheEditsReferenceOnceWhenItDiffers)
{
    struct sCase
    {
        int deviceReference;
        QStringList sent;
    };
    ASSERT_NO_FATAL_FAILURE(showPage());
    m_page->EditRefSpeed->SetValue(1500);
    // In the first case the drive has 0 and the page 1500, so 1500 / 10 = 150 goes out as 0096. In
    // the second the drive already has 1500 and nothing is sent.
    for (const sCase &c : {sCase{0, {QStringLiteral("16:0096")}}, sCase{1500, {}}}) {
        ASSERT_NO_FATAL_FAILURE(setDrive(0, c.deviceReference));
        // The page has to see the converter off first; the reference is sent on the change from
        // off to on.
        tick();
        ASSERT_NO_FATAL_FAILURE(setDrive(CDevSimDevice::STATUS_CONVERTER_ON, c.deviceReference));
        tick();
        // A second tick with the converter still on must not send the reference again.
        tick();
        EXPECT_EQ(pageCommands(), c.sent) << c.deviceReference;
        EXPECT_EQ(faceOf(m_page->BtnCtrlConv), QColor(Qt::blue));
        EXPECT_EQ(m_drive.state().speedReference, 1500);
    }
}

TEST_F(TFormSpeedDrive, AForeignReferenceIsShownAndNeverSent)
{
    ASSERT_NO_FATAL_FAILURE(showPage());
    m_page->EditRefSpeed->SetValue(1500);
    // Under both sources the drive's 2000 replaces the page's 1500. Source 0 also disables the
    // track bar and the edit, while source 2 leaves them enabled.
    for (const int source : {0, 2}) {
        wdu(E_WDU_ADV_SOURCE_SPEED_REFERENCE, source);
        ASSERT_NO_FATAL_FAILURE(setDrive(0, 2000));
        tick();
        ASSERT_NO_FATAL_FAILURE(setDrive(CDevSimDevice::STATUS_CONVERTER_ON, 2000));
        tick();
        EXPECT_TRUE(pageCommands().isEmpty()) << source;
        EXPECT_EQ(m_page->EditRefSpeed->GetValue(), 2000) << source;
        EXPECT_EQ(m_page->TrackBar->value(), 2000) << source;
        EXPECT_EQ(m_page->TrackBar->isEnabled(), source != 0);
        EXPECT_EQ(m_page->EditRefSpeed->isEnabled(), source != 0);
        // Puts the differing value back, so the next source has to bring in 2000 by itself.
        m_page->EditRefSpeed->SetValue(1500);
    }
}

TEST_F(TFormSpeedDrive, TheTrackBarSendsEachPositionWhileRunningAndOnlyMovesTheEditOtherwise)
{
    ASSERT_NO_FATAL_FAILURE(showPage());
    ASSERT_EQ(m_page->TrackBar->pageStep(), MAXIMUM_SPEED / 20);
    ASSERT_NO_FATAL_FAILURE(
        setDrive(CDevSimDevice::STATUS_CONVERTER_ON | CDevSimDevice::STATUS_RUNNING, 0));
    tick();
    ASSERT_TRUE(m_page->TrackBar->isEnabled());
    // Three page steps of 150 give 150, 300 and 450, sent in tens as 15, 30 and 45, which is 0f,
    // 1e and 2d in hex. Each position has to appear, not just the last.
    for (int step = 0; step < 3; ++step)
        m_page->TrackBar->triggerAction(QSlider::SliderPageStepAdd);
    EXPECT_EQ(pageCommands(), (QStringList{QStringLiteral("16:000f"), QStringLiteral("16:001e"),
                                           QStringLiteral("16:002d")}));
    EXPECT_EQ(m_page->EditRefSpeed->GetValue(), 450);
    EXPECT_EQ(m_drive.state().speedReference, 450);

    // Drive stopped, with the reference the page already shows. One more step then takes the edit
    // from 450 to 600 without a command.
    ASSERT_NO_FATAL_FAILURE(setDrive(0, 450));
    tick();
    m_page->TrackBar->triggerAction(QSlider::SliderPageStepAdd);
    EXPECT_TRUE(pageCommands().isEmpty());
    EXPECT_EQ(m_page->EditRefSpeed->GetValue(), 600);
}

TEST_F(TFormSpeedDrive, EditErrorsShowTheirMessageAndSendNothing)
{
    struct sCase
    {
        const char *text;
        const char *message;
    };
    ASSERT_NO_FATAL_FAILURE(showPage());
    ASSERT_NO_FATAL_FAILURE(
        setDrive(CDevSimDevice::STATUS_CONVERTER_ON | CDevSimDevice::STATUS_RUNNING, 0));
    tick();
    // One text for each way an entry can fail: empty, not a number, below the range, and one above
    // the maximum of 3000.
    for (const sCase c :
         {sCase{"", "Please enter a speed reference."},
          sCase{"12a", "The speed reference is not a whole number."},
          sCase{"-5", "The speed reference is below the minimum of 0."},
          sCase{"3001",
                "The speed reference is above the maximum speed of the motor set, 3000."}}) {
        // Cleared for each text, so the comparison also proves that exactly one message box
        // appeared.
        m_boxes.clear();
        enterReference(QString::fromLatin1(c.text));
        EXPECT_EQ(m_boxes.texts(), QStringList{QString::fromUtf8(c.message)}) << c.text;
    }
    EXPECT_TRUE(pageCommands().isEmpty());
    m_boxes.clear();
    // The handler may be called without an error and must then stay silent.
    m_page->showIntErrorMessage(IE_Error::NoError);
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TFormSpeedDrive, AMotorChoiceIsRefusedWhileTheConverterIsOnOrTheSetIsChosenOutside)
{
    ASSERT_NO_FATAL_FAILURE(showPage());
    const int active = rnt(E_RNT_MOTOR_SET);
    ASSERT_NE(active, OTHER_SET);
    // Both refusals use the same message and differ in the text number, so the number tells which
    // reason the page found.
    const QList<CMainFormRecorder::sMessage> refused{
        {CMainFormMessages::WM_STATUS_TEXT, TFormSpeed::STATUS_MOTOR_REFUSED, 0x00010002}};
    const QList<CMainFormRecorder::sMessage> chosenElsewhere{
        {CMainFormMessages::WM_STATUS_TEXT, 59, 0x00010002}};

    ASSERT_NO_FATAL_FAILURE(setDrive(CDevSimDevice::STATUS_CONVERTER_ON));
    // Setting the index stands for the user's pick; the click handler called next decides whether
    // it holds.
    m_page->CbActMotor->setCurrentIndex(OTHER_SET);
    m_page->CbActMotorClick();
    EXPECT_EQ(m_mainForm.messages(), refused);
    // A refused choice puts the list back to the set that is active in the drive.
    EXPECT_EQ(m_page->CbActMotor->currentIndex(), active);

    // With the converter off, the foreign source is the one reason left to refuse.
    ASSERT_NO_FATAL_FAILURE(setDrive(0));
    wdu(E_WDU_ADV_SOURCE_MOTOR_SELECT, 2);
    m_page->CbActMotor->setCurrentIndex(OTHER_SET);
    m_page->CbActMotorClick();
    // The recorder isn't cleared in between, so the second message is expected behind the first.
    EXPECT_EQ(m_mainForm.messages(), refused + chosenElsewhere)
        << "the status text names the reason that holds";
    EXPECT_EQ(m_page->CbActMotor->currentIndex(), active);
    EXPECT_TRUE(pageCommands().isEmpty());
}

TEST_F(TFormSpeedDrive, AMotorChoiceSelectsTheSetAndTakesItsLimits)
{
    motor(NSMD_UNI::NMAX, CEditValue(4500), OTHER_SET);
    ASSERT_NO_FATAL_FAILURE(showPage());
    // 2000 lies within the old limit of 3000 and the new one of 4500, so it has to survive the
    // change of set.
    m_page->TrackBar->setValue(2000);
    sim().clearRecords();
    m_page->CbActMotor->setCurrentIndex(OTHER_SET);
    m_page->CbActMotorClick();
    // The data is the zero-based set index in a single byte.
    EXPECT_EQ(pageCommands(), QStringList{QStringLiteral("27:03")});
    EXPECT_EQ(m_drive.state().activeMotorSet, OTHER_SET);
    EXPECT_TRUE(m_mainForm.messages().isEmpty());
    // The limits are checked without a tick, so the click itself has to apply them.
    EXPECT_EQ(m_page->TrackBar->maximum(), 4500);
    EXPECT_EQ(m_page->CgSpeed->MaxValue(), 4500);
    EXPECT_EQ(m_page->EditRefSpeed->MaxRange(), 4500);
    EXPECT_EQ(m_page->EditRefSpeed->GetValue(), 2000);
    // A wait cursor left behind would stay on the whole application.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // choosing the set the drive already has sends nothing
    ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
        [this]() { return rnt(E_RNT_MOTOR_SET) == OTHER_SET; }, DETECT_TIMEOUT));
    sim().clearRecords();
    m_page->CbActMotorClick();
    EXPECT_TRUE(pageCommands().isEmpty());
}

// 2.5 gives 250 and 9.5 gives 950. Both sets share the rated current, so the 250 after the second
// show proves that the rated value is used again, whichever set is active.
TEST_F(TFormSpeedDrive, TheLoadBarGoesByTheRatedCurrentAfterAShowAndTheMaximumAfterAChange)
{
    ASSERT_NO_FATAL_FAILURE(showPage());
    EXPECT_EQ(m_page->CgLoad->MaxValue(), 250);
    EXPECT_EQ(m_page->TrackBar->maximum(), MAXIMUM_SPEED);
    m_page->CbActMotor->setCurrentIndex(OTHER_SET);
    m_page->CbActMotorClick();
    EXPECT_EQ(m_page->CgLoad->MaxValue(), 950);
    m_page->hide();
    m_page->show();
    EXPECT_EQ(m_page->CgLoad->MaxValue(), 250) << "shown again: the rated current";
}

TEST_F(TFormSpeedDrive, SingleSetModeListsOneMotor)
{
    wdu(E_WDU_CONFIG_WORD, 1);
    ASSERT_NO_FATAL_FAILURE(showPage());
    EXPECT_EQ(m_page->CbActMotor->count(), 1);
    EXPECT_EQ(m_page->CbActMotor->itemText(0), QStringLiteral("Motor 1"));
    // The list is filled when the page is shown, so a changed configuration word takes effect
    // after hiding and showing again.
    m_page->hide();
    wdu(E_WDU_CONFIG_WORD, 0);
    m_page->show();
    EXPECT_EQ(m_page->CbActMotor->count(), NSDataConst::MOTOR_SETS);
}

TEST_F(TFormSpeedDrive, AForeignMotorSelectionIsFollowed)
{
    wdu(E_WDU_ADV_SOURCE_MOTOR_SELECT, 0);
    ASSERT_NO_FATAL_FAILURE(showPage());
    // The set changes inside the drive, without a command from the page. The next tick has to move
    // the list and take over that set's maximum current, 9.5, as 950.
    ASSERT_TRUE(sim().modifyState([](sDevSimState &state) { state.activeMotorSet = OTHER_SET; }));
    ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
        [this]() { return rnt(E_RNT_MOTOR_SET) == OTHER_SET; }, DETECT_TIMEOUT));
    tick();
    EXPECT_EQ(m_page->CbActMotor->currentIndex(), OTHER_SET);
    EXPECT_FALSE(m_page->CbActMotor->isEnabled());
    EXPECT_EQ(m_page->CgLoad->MaxValue(), 950);
}

TEST_F(TFormSpeedDrive, ShortcutsActOnlyWhileThePageItselfIsShownAndF10Passes)
{
    CKeyTarget otherPage;
    otherPage.show();
    // The event goes to another widget, so the page acts on its shortcuts without having the
    // focus. Whatever the page doesn't take ends up in otherPage.keys.
    const auto press = [&otherPage](int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&otherPage, &event);
    };
    const QList<int> keys{Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10,
                          Qt::Key_F11};
    ASSERT_NO_FATAL_FAILURE(showPage());
    // The controls are disabled until the first update, and a disabled button wouldn't react to
    // its key.
    tick();
    m_page->hide();
    for (const int key : keys)
        press(key);
    // While the page is hidden, all six keys pass through in order and nothing is sent.
    EXPECT_EQ(otherPage.keys, keys);
    EXPECT_TRUE(pageCommands().isEmpty());

    otherPage.keys.clear();
    m_page->show();
    m_page->TimerUpdate->stop();
    for (const int key : keys)
        press(key);
    // The page takes F6 to F9 and F11, even where the key leads to no command. The three commands
    // below come from F7, F8 and F9.
    EXPECT_EQ(otherPage.keys, QList<int>{Qt::Key_F10});
    // F6: the converter is off, so Start sends nothing; F11: the direction button is hidden
    EXPECT_EQ(pageCommands(),
              (QStringList{QStringLiteral("5:"), QStringLiteral("1:"), QStringLiteral("0:")}));

    // a disabled button is not clicked, and its key is taken all the same
    wdu(E_WDU_ADV_SOURCE_START, 0);
    // The changed source reaches the buttons only with an update. Source 0 for start disables the
    // stop button as well, which is why F7 sends nothing below.
    tick();
    sim().clearRecords();
    otherPage.keys.clear();
    press(Qt::Key_F7);
    EXPECT_TRUE(otherPage.keys.isEmpty());
    EXPECT_TRUE(pageCommands().isEmpty());
}

TEST_F(TFormSpeedDrive, GoingOfflineShowsOfflineAndDisablesTheGroupsAtTheNextTick)
{
    ASSERT_NO_FATAL_FAILURE(showPage());
    EXPECT_EQ(m_page->TimerUpdate->interval(), 100);
    EXPECT_FALSE(m_page->TrackBar->isEnabled()) << "until the first update";
    ASSERT_NO_FATAL_FAILURE(setDrive(CDevSimDevice::STATUS_CONVERTER_ON));
    tick();
    EXPECT_TRUE(m_page->TrackBar->isEnabled());
    EXPECT_EQ(faceOf(m_page->BtnCtrlConv), QColor(Qt::blue));
    EXPECT_EQ(faceOf(m_page->BtnCtrlStop), QColor(Qt::red));
    EXPECT_EQ(lampOf(m_page->LabelInfoStatus), LIME);
    EXPECT_EQ(m_page->LabelInfoConv->text(),
              device().getDeviceIdentity().value(E_WDU_DEVICE_TYPE).getText());
    EXPECT_FALSE(m_page->LabelInfoConv->text().isEmpty());

    m_drive.stop();                             // the drive is gone
    // The loss of the drive isn't noticed at once, so this waits until the connection is reported
    // as gone, for 20 seconds at most.
    ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents([this]() { return !isOnline(); }, 20s));
    tick();
    EXPECT_EQ(m_page->LabelStateMsg->text(), QStringLiteral("Offline"));
    EXPECT_EQ(m_page->LabelInfoStatus->text(), QStringLiteral("Error"));
    // Unlit lamps are grey, so no status from the time before the loss stays visible.
    for (const QLabel *lamp : {m_page->LabelInfoStatus, m_page->LabelSpeedStatusN0,
                               m_page->LabelSpeedStatusNOK})
        EXPECT_EQ(lampOf(lamp), QColor(192, 192, 192)) << lamp->objectName().toStdString();
    for (const QWidget *group : {m_page->BackPanelInfo, m_page->PanelSpeed,
                                 m_page->BackPanelCtrl})
        EXPECT_FALSE(group->isEnabled()) << group->objectName().toStdString();
    // Compared with the application's palette, which shows that the blue and red faces from before
    // are gone.
    const QColor face = QApplication::palette().color(QPalette::Button);
    for (const QPushButton *button : {m_page->BtnCtrlConv, m_page->BtnCtrlStart,
                                      m_page->BtnCtrlStop, m_page->BtnCtrlDirection})
        EXPECT_EQ(faceOf(button), face) << button->objectName().toStdString();
}

TEST_F(TFormSpeedDrive, LooksRightRunningWithTheConverterOn)
{
    for (const char *language : {".ger", ".jpn"}) {
        setOptionLanguage(language);
        ASSERT_NO_FATAL_FAILURE(showPage());
        // Matches the reference given to the drive below, so switching the converter on sends
        // nothing.
        m_page->TrackBar->setValue(1800);
        ASSERT_TRUE(sim().modifyState([](sDevSimState &state) { state.actual.current = 180; }));
        ASSERT_NO_FATAL_FAILURE(setDrive(CDevSimDevice::STATUS_CONVERTER_ON
                                             | CDevSimDevice::STATUS_RUNNING | SPEED_NOT_ZERO
                                             | SPEED_REACHED,
                                         1800));
        // setDrive doesn't wait for the current. The simulator's 180 arrives as 1.8, and the bound
        // just below it allows for floating-point rounding.
        ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
            [this]() { return m_data->getRntData(E_RNT_CURRENT_MEAN).getNumber() > 1.799; },
            DETECT_TIMEOUT));
        tick();
        EXPECT_TRUE(pageCommands().isEmpty()) << "the drive has the page's reference";
        EXPECT_NEAR(m_page->CgLoad->Progress(), 180, 1);       // 100 x the mean current
        // The speed isn't zero, so the first lamp is dark, while the reached reference lights the
        // second.
        EXPECT_EQ(lampOf(m_page->LabelSpeedStatusN0), QColor(192, 192, 192));
        EXPECT_EQ(lampOf(m_page->LabelSpeedStatusNOK), LIME);
        EXPECT_EQ(faceOf(m_page->BtnCtrlStart), LIME);
        EXPECT_EQ(m_page->EditActSpeed->GetValue(), 1800);
        EXPECT_EQ(m_page->CgSpeed->Progress(), 1800);
        EXPECT_TRUE(shoot(*m_page, QStringLiteral("speed-online") + language));
        // Switches the drive off again, so the page for the next language is shown with the
        // converter off.
        ASSERT_NO_FATAL_FAILURE(setDrive(0));
    }
}

// The page on a data model alone, in each language.
class TFormSpeedForm : public CPageFormFixture
{
protected:
    // No device is started here. The texts and the catalogue have to be in place before a test
    // makes its page, which takes its texts from them.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("ToolSpeed")));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
    }

    // Declared before m_data, which is built from it, so it is destroyed after it.
    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
};

TEST_F(TFormSpeedForm, EveryLanguageGivesEveryText)
{
    for (const char *language : {".eng", ".ger", ".jpn", ".chs"}) {
        setOptionLanguage(language);
        // The device is null, so the page has to do without one. Each language gets a new page,
        // made after the language is set.
        TFormSpeed page(nullptr, nullptr, m_data.get());
        page.resize(640, 480);
        page.show();
        // Calls the timer's handler directly, so one update has run without waiting for the event
        // loop.
        page.TimerUpdateTimer();
        const QStringList texts = shownTexts(page);
        expectNoPlaceholder(texts, language);
        // Goes through all buttons among the page's children, including hidden ones.
        for (const QPushButton *button : page.findChildren<QPushButton *>())
            EXPECT_FALSE(button->text().isEmpty()) << language;
        // This text is the same in all four languages.
        EXPECT_EQ(page.LabelStateMsg->text(), QStringLiteral("Offline"));
        EXPECT_TRUE(shoot(page, QStringLiteral("speed-offline") + language));
    }
}

TEST_F(TFormSpeedForm, AMissingTextFileKeepsTheTexts)
{
    TFormSpeed page(nullptr, nullptr, m_data.get());
    // Taken while the text files still exist; the comparison after the failed change needs it.
    const QString title = page.BtnCtrlStart->text();
    ASSERT_EQ(title, QStringLiteral("Start"));
    removeTextFiles(QStringLiteral("ToolSpeed"));
    // The result 1 reports that the texts could not be changed, and the page keeps the ones it had
    // instead of going blank.
    EXPECT_EQ(page.changeFormTextFile(LANGUAGE_GERMAN), 1);
    EXPECT_EQ(page.BtnCtrlStart->text(), title);
}
} // namespace
