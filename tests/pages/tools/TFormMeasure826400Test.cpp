/*
 * Tests the measuring page for logic code 21826400, whose phase may be tried out within ten
 * degrees of a base phase and then saved. One fixture uses the data model, mostly without a
 * device, for the window, the stepping and the printouts. The other runs the page against a
 * simulated drive and compares model and drive after each step. The path under test is stepping
 * the phase, Send, which passes it to the drive as a trial value, and Save, which writes it into
 * the motor set; Save becomes available only after a successful Send.
 */
#include "TFormMeasure826400.h"

#include "../common/CPageFormFixture.h"
#include "CFakeDeviceOperations.h"
#include "CFakePrinterDevice.h"
#include "CSimulatedDriveFixture.h"
#include "NMeasurePageTest.h"
#include "NMotorSetBlock.h"

#include "CDevSimDevice.h"
#include "EDevSimCoding.h"

#include "CCustomData.h"
#include "CEditValue.h"
#include "CMainFormMessages.h"
#include "TKQIntEdit.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Number of the motor data parameter that holds the phase, used for the model and for decoding the
// drive's motor set.
constexpr int PHASE = 28;

// The page on a data model alone, with no device: the phase window and its clamping.
class TFormMeasure826400Window : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("MeasureTool")));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(21826400)), 0);
        // Without a device these tests cannot send anything; the one that needs to send makes its
        // own page.
        m_page = std::make_unique<TFormMeasure826400>(nullptr, nullptr, m_data.get());
    }
    /// The page after a motor change to a set whose phase is stored.
    void storePhase(int phase)
    {
        ASSERT_EQ(m_data->setData(CMotorData(PHASE), CEditValue(double(phase)), 0), 0);
        // Makes the page take over the phase just written to set 0. The two checks after it ensure
        // that the window's base and the field start out equal.
        m_page->changedMotor(0);
        ASSERT_EQ(m_page->storedPhase(), phase);
        ASSERT_EQ(m_page->EditSetPhase->GetValue(), phase);
    }

    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
    // Declared after m_data and so destroyed before it, as the page was given a pointer to the
    // model.
    std::unique_ptr<TFormMeasure826400> m_page;
};

TEST_F(TFormMeasure826400Window, TheWindowLiesTenDegreesAroundTheStoredPhase)
{
    // Before a motor change has given the page a phase, the window is the whole circle.
    EXPECT_EQ(m_page->phaseMinimum(), 0);
    EXPECT_EQ(m_page->phaseMaximum(), 360);
    struct sCase
    {
        int phase, minimum, maximum;
    };
    // The ends wrap at the full circle: 355 + 10 = 365 becomes 5, and 5 - 10 = -5 becomes 355. An
    // upper end of exactly 360 stays 360 and is not turned into 0. In a window across zero the
    // minimum is therefore greater than the maximum.
    for (const sCase c : {sCase{355, 345, 5}, sCase{5, 355, 15}, sCase{350, 340, 360},
                          sCase{0, 350, 10}, sCase{100, 90, 110}}) {
        ASSERT_NO_FATAL_FAILURE(storePhase(c.phase));
        EXPECT_EQ(m_page->phaseMinimum(), c.minimum) << c.phase;
        EXPECT_EQ(m_page->phaseMaximum(), c.maximum) << c.phase;
    }
}

TEST_F(TFormMeasure826400Window, APhaseIsKeptInsideTheWindow)
{
    struct sCase
    {
        int stored, asked, shown;
    };
    // A value outside goes to the nearer end: with window 345 to 5, 300 becomes 345. 175 is 170
    // degrees from both ends and goes to 5. Values off the circle are wrapped first, so 365
    // becomes 5 and -10 becomes 350, which lies inside.
    for (const sCase c : {// wrapping window 345 .. 5
                          sCase{355, 175, 5}, sCase{355, 300, 345}, sCase{355, 2, 2},
                          sCase{355, 350, 350}, sCase{355, 365, 5}, sCase{355, -10, 350},
                          // normal window 90 .. 110
                          sCase{100, 120, 110}, sCase{100, 80, 90}, sCase{100, 95, 95}}) {
        ASSERT_NO_FATAL_FAILURE(storePhase(c.stored));
        // Switched off first, so the check below proves that setting a phase enables Send, even
        // when the value needed no clamping.
        m_page->BtnSend->setEnabled(false);
        m_page->_setPhaseValue(c.asked);
        EXPECT_EQ(m_page->EditSetPhase->GetValue(), c.shown) << c.stored << " " << c.asked;
        EXPECT_TRUE(m_page->BtnSend->isEnabled());
    }
}

TEST_F(TFormMeasure826400Window, TheButtonsStepByOneDegreeAcrossZero)
{
    ASSERT_NO_FATAL_FAILURE(storePhase(355));
    m_page->_setPhaseValue(359);
    // 360 and 0 are the same angle, so the step after 360 leads to 1 and not to 0.
    m_page->UpDownPhaseUpClick();
    EXPECT_EQ(m_page->EditSetPhase->GetValue(), 360);
    m_page->UpDownPhaseUpClick();
    EXPECT_EQ(m_page->EditSetPhase->GetValue(), 1);
    // At either end of the window, 5 above and 345 below, a further step leaves the value where it
    // is.
    m_page->_setPhaseValue(5);
    m_page->UpDownPhaseUpClick();
    EXPECT_EQ(m_page->EditSetPhase->GetValue(), 5);
    m_page->_setPhaseValue(345);
    m_page->UpDownPhaseDownClick();
    EXPECT_EQ(m_page->EditSetPhase->GetValue(), 345);

    // Now the window is 355 to 15, and stepping down from 0 has to come out at 359.
    ASSERT_NO_FATAL_FAILURE(storePhase(5));
    m_page->_setPhaseValue(0);
    m_page->UpDownPhaseDownClick();
    EXPECT_EQ(m_page->EditSetPhase->GetValue(), 359);
    // The field takes no typing, so a user cannot get past the window that way.
    EXPECT_TRUE(m_page->EditSetPhase->isReadOnly());
}

TEST_F(TFormMeasure826400Window, PrintoutsListTheSpeedAndThePhase)
{
    ASSERT_EQ(m_data->setData(CMotorData(0), CEditValue(3000), 0), 0);
    ASSERT_NO_FATAL_FAILURE(storePhase(123));
    m_page->EditSetSpeed->SetValue(1500);
    // Built from the page's own labels; the two checks that follow pin these, so the line must
    // read "Phase=123 Degree".
    const QString phaseLine = m_page->LabelSetPhaseN->text() + QStringLiteral("=123 ")
                              + m_page->LabelSetPhaseU->text();
    EXPECT_EQ(m_page->LabelSetPhaseN->text(), QStringLiteral("Phase"));
    EXPECT_EQ(m_page->LabelSetPhaseU->text(), QStringLiteral("Degree"));
    QStringList lines;
    ASSERT_EQ(m_page->getParmPrintList(&lines), 0);
    EXPECT_EQ(lines, QStringList({QStringLiteral("Parameters=Title_1"),
                                  QStringLiteral("Speed=1500 rpm"), phaseLine}));

    CFakePrinterDevice printer;
    m_page->printMeasure(printer);
    ASSERT_FALSE(printer.pages().isEmpty());
    QStringList texts;
    for (const CFakePrinterDevice::sText &text : printer.pages()[0].texts)
        texts << text.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Phase")));
    EXPECT_TRUE(texts.contains(QStringLiteral("123 Degree")));
}

// Curves recorded with set 1 and the page on set 0 since: the printouts take set 1's phase.
TEST_F(TFormMeasure826400Window, PrintoutsTakeThePhaseOfTheRecordedSet)
{
    ASSERT_EQ(m_data->setData(CMotorData(PHASE), CEditValue(210.0), 1), 0);
    // Set 1 has to be the active one before initMeasure(), since that call ties the recording to a
    // set.
    ASSERT_EQ(m_data->setRntData(E_RNT_MOTOR_SET, CEditValue(1)), 0);
    m_page->changedMotor(1);
    m_page->initMeasure();
    // Back to set 0 with a phase of its own. From here 210 can come only from the recorded set and
    // 123 only from the current one.
    ASSERT_EQ(m_data->setRntData(E_RNT_MOTOR_SET, CEditValue(0)), 0);
    ASSERT_NO_FATAL_FAILURE(storePhase(123));
    const QString phaseLine = m_page->LabelSetPhaseN->text() + QStringLiteral("=210 ")
                              + m_page->LabelSetPhaseU->text();
    QStringList lines;
    ASSERT_EQ(m_page->getParmPrintList(&lines), 0);
    EXPECT_EQ(lines.constLast(), phaseLine);
    CFakePrinterDevice printer;
    ASSERT_EQ(m_page->printMeasure(printer), 0);
    ASSERT_FALSE(printer.pages().isEmpty());
    QStringList texts;
    for (const CFakePrinterDevice::sText &text : printer.pages()[0].texts)
        texts << text.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("210 Degree")));
    // Printing must not disturb the page: the field still shows the phase of set 0.
    EXPECT_EQ(m_page->EditSetPhase->GetValue(), 123);
}

// Saving the phase writes the motor set and stores it in one batch.
TEST_F(TFormMeasure826400Window, SaveWritesAndStoresTheSetInOneSection)
{
    CFakeDeviceOperations device;
    m_page = std::make_unique<TFormMeasure826400>(nullptr, &device, m_data.get());
    ASSERT_NO_FATAL_FAILURE(storePhase(100));
    // The step from 100 to 101 makes Send available, and the successful Send makes Save available.
    m_page->UpDownPhaseUpClick();
    m_page->BtnSend->click();
    ASSERT_TRUE(m_page->BtnSave->isEnabled());
    // Marks the end of the calls made so far, so that only those caused by Save are looked at.
    const qsizetype before = device.calls().size();
    m_page->BtnSave->click();
    const QStringList calls = device.calls().mid(before);
    const QStringList stored{QStringLiteral("writeMotorDataToDevice 0"),
                             QStringLiteral("saveMotorDataInDevice")};
    // Compares only the last two calls, as others may come before them. The order counts: the set
    // must be written before the device is told to store it.
    EXPECT_EQ(calls.mid(calls.size() - 2), stored) << calls.join(u',').toStdString();
    EXPECT_EQ(device.exclusiveCalls(), stored);
    // Both calls share one exclusive section; taking a section for each would count 2.
    EXPECT_EQ(device.sections(), 1);
    m_page.reset();                     // before the device it borrows
}

// The page on the real polling thread against a simulated series-82 drive.
class TFormMeasure826400Drive : public CSimulatedDriveFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CSimulatedDriveFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("MeasureTool")));
        ASSERT_NO_FATAL_FAILURE(
            startDetected(NDevSimTest::stateOf(QStringLiteral("047.82.1012"))));
        ASSERT_EQ(readAll(), 0);
        // Makes sure the simulated drive is of the type this page is for.
        ASSERT_EQ(m_data->getData(E_WDU_LOGIC_CODE).getInt(), 21826400);
        // The active set comes from the drive and need not be 0, so the tests use m_set
        // throughout.
        m_set = m_data->getRntData(E_RNT_MOTOR_SET).getInt();
        ASSERT_EQ(m_data->setData(CMotorData(PHASE), CEditValue(100.0), m_set), 0);
        m_page = std::make_unique<TFormMeasure826400>(nullptr, &device(), m_data.get());
        m_page->changedMotor(m_set);
        // Drops the requests made while detecting and reading the drive, so that the counts in the
        // tests start at zero.
        sim().clearRecords();
    }
    void TearDown() override
    {
        m_page.reset();
        CSimulatedDriveFixture::TearDown();
    }
    double modelPhase(int set) const
    {
        return m_data->getData(CMotorData(PHASE), set).getNumber();
    }
    // Decodes the phase from the simulator's own motor set, which shows what reached the drive,
    // whereas modelPhase() shows only the PC's side.
    double drivePhase(int set) const
    {
        return NMotorSetBlock::p2Value(m_drive.state().motorSets[set], PHASE,
                                       EDevSimCoding::V1_826400);
    }
    /// Steps the phase with the buttons and sends it.
    void sendPhase(int phase)
    {
        // The phase must lie inside the current window and be reachable without crossing zero,
        // because the loops run until the field has reached it and the buttons stop at the
        // window's ends. From 100, 110 can be reached, but 120 only after 110 has been sent.
        while (m_page->EditSetPhase->GetValue() < phase)
            m_page->UpDownPhaseUpClick();
        while (m_page->EditSetPhase->GetValue() > phase)
            m_page->UpDownPhaseDownClick();
        ASSERT_EQ(m_page->EditSetPhase->GetValue(), phase);
        ASSERT_TRUE(m_page->BtnSend->isEnabled());
        m_page->BtnSend->click();
    }

    int m_set = 0;
    std::unique_ptr<TFormMeasure826400> m_page;
};

TEST_F(TFormMeasure826400Drive, ATrialPhaseGoesOutWithTheMeasurementExchangeOnly)
{
    // Noted beforehand to show that a trial does not mark the data set as modified.
    const int marker = m_data->getData(E_WDU_MODIFIED).getInt();
    ASSERT_NO_FATAL_FAILURE(sendPhase(110));
    EXPECT_EQ(m_drive.requestsOf(71), 1);
    // The phase stands in the second and third byte: 110 is 0x6e, so the second byte is 0.
    EXPECT_EQ(m_drive.state().measurementData, QByteArray::fromHex("00006e0000000000000000"));
    EXPECT_DOUBLE_EQ(modelPhase(m_set), 100.0) << "the data set keeps the stored phase";
    EXPECT_EQ(m_data->getData(E_WDU_MODIFIED).getInt(), marker);
    EXPECT_EQ(m_drive.requestsOf(31), 0);
    // Send stays on for the next step, and the window now lies around the phase sent
    EXPECT_TRUE(m_page->BtnSend->isEnabled());
    EXPECT_TRUE(m_page->BtnSave->isEnabled());
    EXPECT_EQ(m_page->phaseMinimum(), 100);
    EXPECT_EQ(m_page->phaseMaximum(), 120);
    // Possible only because the window has moved to 100 to 120; 120 is 0x78.
    ASSERT_NO_FATAL_FAILURE(sendPhase(120));
    EXPECT_EQ(m_drive.state().measurementData, QByteArray::fromHex("0000780000000000000000"));
    // leaving does not ask: Send is still on
    EXPECT_TRUE(m_page->hideQuery());
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TFormMeasure826400Drive, APhaseAboveAByteGoesHighByteFirst)
{
    // A base of 295 gives a window from 285 to 305, which brings 300 within reach. 300 is 0x012c,
    // so 01 goes into the second byte and 2c into the third.
    ASSERT_EQ(m_data->setData(CMotorData(PHASE), CEditValue(295.0), m_set), 0);
    m_page->changedMotor(m_set);
    ASSERT_NO_FATAL_FAILURE(sendPhase(300));
    EXPECT_EQ(m_drive.state().measurementData, QByteArray::fromHex("00012c0000000000000000"));
}

TEST_F(TFormMeasure826400Drive, AFailedSendChangesNothing)
{
    sDevSimFault onlyMeasurement;
    // Limits the fault to the measurement exchange, so that requests with other indexes are still
    // answered.
    onlyMeasurement.index = 71;
    sim().injectFault(EDevSimFault::Nak, onlyMeasurement);
    m_page->UpDownPhaseUpClick();
    m_page->BtnSend->click();
    // The field has been stepped to 101, but the window stays around 100. A successful Send would
    // have moved it to 91 to 111.
    EXPECT_EQ(m_page->phaseMinimum(), 90);
    EXPECT_EQ(m_page->phaseMaximum(), 110);
    EXPECT_FALSE(m_page->BtnSave->isEnabled());
}

TEST_F(TFormMeasure826400Drive, SaveStoresThePhaseInTheSetItWasTriedIn)
{
    // Set to 0 first, so the 127 checked below must come from saving.
    ASSERT_EQ(m_data->setData(E_WDU_MODIFIED, CEditValue(0)), 0);
    ASSERT_NO_FATAL_FAILURE(sendPhase(104));
    const int other = m_set == 0 ? 1 : 0;
    const double otherPhase = modelPhase(other);
    // the active set changes before the phase is stored
    ASSERT_EQ(m_data->setRntData(E_RNT_MOTOR_SET, CEditValue(other)), 0);

    // The answer is laid down before the click, because a message box is dealt with while click()
    // is still running.
    m_boxes.answer(EMsgResult::Ok);
    m_page->BtnSave->click();
    EXPECT_DOUBLE_EQ(modelPhase(m_set), 104.0);
    EXPECT_DOUBLE_EQ(modelPhase(other), otherPhase);
    EXPECT_EQ(m_data->getData(E_WDU_MODIFIED).getInt(), 127);
    EXPECT_EQ(m_drive.requestsOf(31), 1) << "the drive persists its motor data";
    // Compared with a tolerance, because the value is decoded from the drive's own number format.
    EXPECT_NEAR(drivePhase(m_set), 104.0, 1e-9);
    EXPECT_FALSE(m_page->BtnSave->isEnabled());
}

// Another page shown and this one again: the recording goes on, and a phase stepped but not
// sent stays for Send.
TEST_F(TFormMeasure826400Drive, APageSwitchKeepsTheRecordingAndTheSteppedPhase)
{
    m_page->resize(900, 700);
    m_page->show();
    ASSERT_NO_FATAL_FAILURE(NMeasurePageTest::recordAnHourByHand(*m_page));
    // Two steps take the phase from 100 to 102 without sending it, so the value exists only on the
    // page during the switch.
    m_page->UpDownPhaseUpClick();
    m_page->UpDownPhaseUpClick();
    ASSERT_TRUE(m_page->BtnSend->isEnabled());

    ASSERT_TRUE(m_page->hideQuery());
    m_page->hide();
    m_page->show();
    EXPECT_TRUE(m_page->isSampling());
    EXPECT_EQ(m_page->EditSetPhase->GetValue(), 102);
    ASSERT_TRUE(m_page->BtnSend->isEnabled());
    m_page->BtnSend->click();
    // 102 is 0x66: Send passes on the stepped phase, not the stored 100.
    EXPECT_EQ(m_drive.state().measurementData, QByteArray::fromHex("0000660000000000000000"));
}

TEST_F(TFormMeasure826400Drive, SaveRefusedAtTheConverterQuestionWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(sendPhase(104));
    ASSERT_TRUE(sim().modifyState(
        [](sDevSimState &state) { state.statusWord = CDevSimDevice::STATUS_CONVERTER_ON; }));
    // The model must know that the converter is on before Save is clicked, or the question would
    // not come up.
    ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
        [this]() { return m_data->getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 1; },
        DETECT_TIMEOUT));
    m_boxes.answer(EMsgResult::Cancel);
    m_page->BtnSave->click();
    EXPECT_EQ(m_boxes.count(), 1);
    EXPECT_DOUBLE_EQ(modelPhase(m_set), 100.0);
    EXPECT_EQ(m_drive.requestsOf(31), 0);
    // Save stays available after the refusal, so the tried phase can still be stored later.
    EXPECT_TRUE(m_page->BtnSave->isEnabled());
}
} // namespace
