/*
 * Runs the variants of the measurement page through trying, saving, restoring, recording, scaling
 * and printing, with one table row of settings and expected values per variant. One fixture
 * connects the page to a simulated drive that is polled in the background, so its tests can
 * compare the edits, the data model and the drive's own motor-set block. The other gives the page
 * a data model alone and covers graphs, axes, samples, texts and printouts. The central rule is
 * that Send changes the drive only, Save also changes the model and persists, and leaving with
 * sent but unsaved values asks first.
 */
#include "TFormMeasure0431.h"
#include "TFormMeasure0432.h"
#include "TFormMeasure800518.h"
#include "TFormMeasure800523.h"
#include "TFormMeasure826400.h"

#include "CGraph.h"
#include "TBaseChartFrm.h"

#include "../common/CPageFormFixture.h"
#include "CFakePrinterDevice.h"
#include "CSimulatedDriveFixture.h"
#include "NMeasurePageTest.h"
#include "NMotorSetBlock.h"

#include "CDevSimDevice.h"
#include "EDevSimCoding.h"

#include "CCustomData.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"
#include "CMainFormMessages.h"
#include "CPageRefresh.h"
#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include <QCheckBox>
#include <QChart>
#include <QValueAxis>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QToolButton>
#include <QPicture>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace
{
using FMakePage = std::function<std::unique_ptr<TBaseFormMeasureTool>(
    CqvnDeviceOperations *device, CCustomData *data)>;

// Wraps a page class so that the variants fit one table column. The drive tests pass a device,
// while the tests on a data model alone pass null.
template <typename T>
FMakePage factory()
{
    return [](CqvnDeviceOperations *device, CCustomData *data) {
        return std::make_unique<T>(nullptr, device, data);
    };
}

// One measurement page variant: its device, the motor data its edits try, its graphs.
struct sVariant
{
    // Used as the suffix of the test names, so it must be unique in a table; this is why the
    // second row with TFormMeasure0431 has a name of its own.
    const char *name;
    const char *article;
    int logicCode;
    FMakePage make;
    // Tells simulatorDatum() how the drive's motor-set block is to be decoded.
    EDevSimCoding coding;
    // The position in the list ties a datum to its edit: the first id belongs to EditSetValue1.
    // The length is also the number of edits the page must have.
    QList<int> trialIds;            ///< of EditSetValue1, 2, 3
    bool wholeNumbers;              ///< the drive keeps the tried data as integers
    int graphs;
    QList<bool> curveBoxes;         ///< shown check boxes 1 to 5 and their first state
    QList<bool> shownGraphs;        ///< once the page is shown
    QStringList printRows;          ///< the labels of the direct printout after the edits
    QList<double> axisMaxima;       ///< speed maximum 3000, maximum currents 7.5 (datum 4)
                                    ///< and 8.5 (datum 5)
    QList<double> row;              ///< a sample of the values in ValuesOfASample
    QList<std::pair<int, double>> rowData;  ///< motor data of the rows after the edits
    QStringList rowValues;                  ///< and the values these rows print
};

// shownGraphs and axisMaxima need one entry per graph, and row one more, because a sample has a
// leading value. printRows, rowData and rowValues run in parallel: in the first row datum 17 holds
// 0 and prints Gain 3, the third gain text, which agrees with gainTextIndex(0) being 2.
// FORM_VARIANTS copies these rows, so this table has to stay above it: objects in one source file
// are initialised in the order of their definition.
const sVariant VARIANTS[] = {
    {"m800523", "047.80.7105A", 21800523, factory<TFormMeasure800523>(),
     EDevSimCoding::V1_800523, {13, 14, 15}, false, 5, {true, true, true, false, false},
     {true, true, true, false, false}, {"Holding current", "Magnetizing time constant", "Current controller gain"},
     {3300, 110, 7.5, 110, 110}, {0, 900, 3.5, 4.25, 50, 6.5},
     {{16, 2.4}, {33, 0x08}, {17, 0}}, {"2.4 %", "Time constant 2", "Gain 3"}},
    {"m0431", "047.80.5015A", 21800431, factory<TFormMeasure0431>(), EDevSimCoding::Protocol1,
     {15, 16, 17}, false, 3, {}, {true, true, true}, {}, {3300, 110, 8.5}, {0, 900, 3.5, 4.25},
     {}, {}},
    {"m0431for0447", "047.80.7012A", 21800447, factory<TFormMeasure0431>(),
     EDevSimCoding::Protocol1, {15, 16, 17}, false, 3, {}, {true, false, true}, {},
     {3300, 110, 8.5}, {0, 900, 3.5, 4.25}, {}, {}},
    {"m800518", "047.80.3112A", 21800518, factory<TFormMeasure800518>(), EDevSimCoding::V1,
     {14, 16}, true, 3, {true, true, true}, {true, true, true}, {"Brake current limitation", "P controller"},
     {3300, 7.5, 110}, {0, 900, 4.25, 50}, {{13, 3.4}, {33, 0x20}}, {"3.4 %", "Yes"}},
    {"m0432", "047.80.3012A", 21800432, factory<TFormMeasure0432>(), EDevSimCoding::Protocol1,
     {16, 18}, false, 2, {}, {true, true}, {"Brake current limitation", "P controller"}, {3300, 8.5},
     {0, 900, 4.25}, {{15, 3.4}, {19, 0x1F}}, {"3.4 %", "No"}},
};

// The pages on a data model alone also include the series-82 page, which tries the phase.
const sVariant FORM_VARIANTS[] = {
    VARIANTS[0], VARIANTS[1], VARIANTS[2], VARIANTS[3], VARIANTS[4],
    {"m826400", "047.82.1012", 21826400, factory<TFormMeasure826400>(),
     EDevSimCoding::V1_826400, {}, false, 5, {true, true, true, false, false},
     {true, true, true, false, false}, {}, {3300, 110, 7.5, 110, 110},
     {0, 900, 3.5, 4.25, 50, 6.5}, {}, {}},
};

// Lets GoogleTest name the variant in its messages instead of printing the bytes of the struct.
void PrintTo(const sVariant &variant, std::ostream *out)
{
    *out << variant.name;
}

// Takes an index from 0, while the object names count from 1: value 0 finds EditSetValue1. The
// result is null when the page has no such edit, which one test uses to check their number.
TKQRealEdit *valueEdit(const TBaseFormMeasureTool &page, int value)
{
    return page.findChild<TKQRealEdit *>(QStringLiteral("EditSetValue%1").arg(value + 1));
}

/// Types a text into the edit and commits it, as the user does.
void typeInto(TKQRealEdit *edit, const QString &text)
{
    edit->setText(text);
    (void)edit->setTextToValue(true);
}

// The data model's side of a comparison; simulatorDatum() gives the drive's side.
double motorDatum(const CCustomData &data, int id, int set)
{
    return data.getData(CMotorData(id), set).getNumber();
}

// The page of each variant on the real polling thread against the simulated drive, with the
// parameter set read from it.
class TFormMeasureVariantDrive : public CSimulatedDriveFixture,
                                 public testing::WithParamInterface<sVariant>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CSimulatedDriveFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("MeasureTool")));
        // The article number selects the state the simulated drive starts with, and so the device
        // that is detected.
        ASSERT_NO_FATAL_FAILURE(startDetected(NDevSimTest::stateOf(
            QString::fromLatin1(GetParam().article))));
        ASSERT_EQ(readAll(), 0);
        // Guards the table: an article that does not lead to the row's logic code would test the
        // page against the wrong device.
        ASSERT_EQ(m_data->getData(E_WDU_LOGIC_CODE).getInt(), GetParam().logicCode);
        m_page = GetParam().make(&device(), m_data.get());
        // Fills the edits from set 0 of the parameter set just read, so this has to follow
        // readAll().
        m_page->changedMotor(0);
        // Drops what the set-up itself sent, so that the tests count their own requests.
        sim().clearRecords();
    }
    void TearDown() override
    {
        // The page was given plain pointers to the device and the data model, so it has to go
        // before the base class takes those down.
        m_page.reset();
        CSimulatedDriveFixture::TearDown();
    }

    /// The drive's motor datum of the set, decoded from its motor-set block.
    double simulatorDatum(int id, int set) const
    {
        const QByteArray block = m_drive.state().motorSets[set];
        // The two block layouts have separate decoders; the second also needs the coding, because
        // it serves several of them.
        if (GetParam().coding == EDevSimCoding::Protocol1)
            return NMotorSetBlock::p1Value(block, id);
        return NMotorSetBlock::p2Value(block, id, GetParam().coding);
    }
    int trialCount() const { return int(GetParam().trialIds.size()); }
    /// Tried values within the edits' range: the stored ones moved by 1.5, 2.5, ... (2, 3,
    /// ... where the drive keeps integers)
    QList<double> triedValues(int set) const
    {
        QList<double> values;
        for (int value = 0; value < trialCount(); ++value) {
            const double stored = motorDatum(*m_data, GetParam().trialIds[value], set);
            // Each edit gets a different step, so values that end up in the wrong edit are
            // noticed. A stored 10.0 in the first edit becomes 11.5; a stored 99.5 would reach
            // 101.0, above the limit of 100, and becomes 98.0 instead.
            const double step = (GetParam().wholeNumbers ? 2.0 : 1.5) + value;
            values << (stored + step <= 100.0 ? stored + step : stored - step);
        }
        return values;
    }
    QList<double> modelValues(int set) const
    {
        // Listed in the order of trialIds, as in driveValues() and triedValues(), so that
        // expectNear() can compare them by position.
        QList<double> values;
        for (const int id : GetParam().trialIds)
            values << motorDatum(*m_data, id, set);
        return values;
    }
    QList<double> driveValues(int set) const
    {
        // Read from the drive's own block and not through the page or the model, so it shows what
        // really arrived there.
        QList<double> values;
        for (const int id : GetParam().trialIds)
            values << simulatorDatum(id, set);
        return values;
    }
    void typeValues(const QList<double> &values)
    {
        // The text has one decimal. A value with more would be rounded here and then miss the 1e-6
        // tolerance of expectNear().
        for (int value = 0; value < values.size(); ++value)
            typeInto(valueEdit(*m_page, value), QString::number(values[value], 'f', 1));
    }
    /// Sends tried values for the active set; the page then waits for Save.
    void sendTrial(const QList<double> &values)
    {
        typeValues(values);
        // An enabled Send shows that the page took the typed values as a change; without this
        // check the click could do nothing and the test would fail later and less clearly.
        ASSERT_TRUE(m_page->BtnSend->isEnabled());
        m_page->BtnSend->click();
        // Send off and Save on is the state in which tried values wait, and the tests of saving
        // and leaving start from it.
        ASSERT_FALSE(m_page->BtnSend->isEnabled());
        ASSERT_TRUE(m_page->BtnSave->isEnabled());
    }
    // Counts the drive's requests numbered 31. Restoring on leaving adds to the count just as
    // saving does.
    int persists() const { return m_drive.requestsOf(31); }
    /// The page shown on its curves, recording an hour by hand.
    void showAndRecord()
    {
        m_page->resize(900, 700);
        m_page->show();
        // The window has to be on the screen before the recording starts, since the callers go on
        // to minimise or hide it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_page.get()));
        ASSERT_NO_FATAL_FAILURE(NMeasurePageTest::recordAnHourByHand(*m_page));
    }
    QList<double> editValues() const
    {
        QList<double> values;
        for (int value = 0; value < trialCount(); ++value)
            values << valueEdit(*m_page, value)->GetValue();
        return values;
    }
    void setStatus(quint32 bits)
    {
        // Changes the drive's state only. The page learns of it through the data model, which the
        // status poll updates some time later.
        ASSERT_TRUE(sim().modifyState([bits](sDevSimState &state) { state.statusWord = bits; }));
        const int converter = (bits & CDevSimDevice::STATUS_CONVERTER_ON) ? 1 : 0;
        // Without this wait a following click on Save could still see the old converter state and
        // skip its question. The wait keeps the event loop running while it checks the model.
        ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
            [this, converter]() {
                return m_data->getRntData(E_RNT_CONVERTER_ENABLED).getInt() == converter;
            },
            DETECT_TIMEOUT));
    }
    void expectNear(const QList<double> &actual, const QList<double> &expected,
                    const char *what) const
    {
        // Keeps the loop below from reading past the shorter list. The failure leaves this helper
        // alone, so the calling test goes on with its next check.
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (int value = 0; value < actual.size(); ++value)
            EXPECT_NEAR(actual[value], expected[value], 1e-6) << what << " " << value;
    }

    std::unique_ptr<TBaseFormMeasureTool> m_page;
};

TEST_P(TFormMeasureVariantDrive, ChangedMotorFillsTheEditsAndHalvesAZeroSpeed)
{
    const sVariant &v = GetParam();
    // The values go into set 2, while the page was set up with set 0, so edits that show 10.5,
    // 11.5 and so on must have been filled by the call below.
    for (int value = 0; value < trialCount(); ++value)
        ASSERT_EQ(m_data->setData(CMotorData(v.trialIds[value]), CEditValue(10.5 + value), 2), 0);
    // Datum 0 is the motor's maximum speed and becomes the upper limit of the speed edit. The odd
    // number shows how the half is rounded.
    ASSERT_EQ(m_data->setData(CMotorData(0), CEditValue(19999), 2), 0);
    m_page->EditSetSpeed->SetValue(0);
    m_page->changedMotor(2);
    for (int value = 0; value < trialCount(); ++value) {
        EXPECT_DOUBLE_EQ(valueEdit(*m_page, value)->GetValue(), 10.5 + value) << value;
        EXPECT_DOUBLE_EQ(valueEdit(*m_page, value)->upperLimit(), 100.0) << value;
    }
    // One past the last edit: the page must not have more edits than the table lists.
    EXPECT_EQ(valueEdit(*m_page, trialCount()), nullptr);
    EXPECT_EQ(m_page->EditSetSpeed->MaxRange(), 19999);
    // Half of 19999 in whole numbers is 9999; the fraction is dropped.
    EXPECT_EQ(m_page->EditSetSpeed->GetValue(), 9999);
    // Filling the edits from the model is not an edit by the user, so there is nothing to send or
    // save yet.
    EXPECT_FALSE(m_page->BtnSend->isEnabled());
    EXPECT_FALSE(m_page->BtnSave->isEnabled());

    // a speed that is set stays
    m_page->EditSetSpeed->SetValue(1200);
    // The same motor again, now with a speed other than 0: only a speed of 0 is replaced by the
    // half.
    m_page->changedMotor(2);
    EXPECT_EQ(m_page->EditSetSpeed->GetValue(), 1200);
}

TEST_P(TFormMeasureVariantDrive, SendTriesTheValuesInTheDriveOnly)
{
    const int set = m_data->getRntData(E_RNT_MOTOR_SET).getInt();
    // Both lists are taken before sending; triedValues() reckons from the model, so a later call
    // could start from other values.
    const QList<double> stored = modelValues(set);
    const QList<double> tried = triedValues(set);
    // The modified marker belongs to the data model, and a trial that leaves the model alone must
    // not touch it.
    const int marker = m_data->getData(E_WDU_MODIFIED).getInt();
    ASSERT_NO_FATAL_FAILURE(sendTrial(tried));
    expectNear(modelValues(set), stored, "model");
    expectNear(driveValues(set), tried, "drive");
    EXPECT_EQ(m_data->getData(E_WDU_MODIFIED).getInt(), marker);
    EXPECT_EQ(persists(), 0);

    // a motor change while the values wait keeps the edits and both buttons
    m_page->changedMotor(1);
    // Set 1 would normally fill the edits anew. While tried values wait, that would lose the
    // user's view of what the drive is running with.
    EXPECT_DOUBLE_EQ(valueEdit(*m_page, 0)->GetValue(), tried[0]);
    EXPECT_FALSE(m_page->BtnSend->isEnabled());
    EXPECT_TRUE(m_page->BtnSave->isEnabled());

    // an edit afterwards enables Send again and disables Save
    m_page->OnUpClick(valueEdit(*m_page, 0));
    EXPECT_TRUE(m_page->BtnSend->isEnabled());
    EXPECT_FALSE(m_page->BtnSave->isEnabled());
}

TEST_P(TFormMeasureVariantDrive, SaveAsksAboutTheConverterMarksAndPersists)
{
    const int set = m_data->getRntData(E_RNT_MOTOR_SET).getInt();
    const QList<double> stored = modelValues(set);
    const QList<double> tried = triedValues(set);
    ASSERT_NO_FATAL_FAILURE(sendTrial(tried));
    // Cleared first, so that the 127 expected at the end can only come from the save under test.
    ASSERT_EQ(m_data->setData(E_WDU_MODIFIED, CEditValue(0)), 0);
    // A converter that is switched on is what makes Save ask before it stores.
    ASSERT_NO_FATAL_FAILURE(setStatus(CDevSimDevice::STATUS_CONVERTER_ON));

    // The answer is set before the click, because the question is asked and answered within it.
    m_boxes.answer(EMsgResult::Cancel);
    m_page->BtnSave->click();
    EXPECT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(persists(), 0);
    // A refusal has to leave things as they were: model unchanged, nothing persisted, marker still
    // 0 and Save enabled for another try.
    expectNear(modelValues(set), stored, "refused");
    EXPECT_EQ(m_data->getData(E_WDU_MODIFIED).getInt(), 0);
    EXPECT_TRUE(m_page->BtnSave->isEnabled());

    m_boxes.answer(EMsgResult::Ok);
    m_page->BtnSave->click();
    // The second click asks again; the earlier refusal is not remembered.
    EXPECT_EQ(m_boxes.count(), 2);
    EXPECT_EQ(m_drive.requestsOf(8), 1);        // the converter switched off first
    EXPECT_EQ(persists(), 1);
    // After saving, model and drive hold the same values. The drive had them since Send, while the
    // model gets them only now.
    expectNear(modelValues(set), tried, "model");
    expectNear(driveValues(set), tried, "drive");
    EXPECT_EQ(m_data->getData(E_WDU_MODIFIED).getInt(), 127);
    EXPECT_FALSE(m_page->BtnSave->isEnabled());
    EXPECT_FALSE(m_page->BtnSend->isEnabled());
}

TEST_P(TFormMeasureVariantDrive, LeavingAsksOnlyWhileTriedValuesWait)
{
    const int set = m_data->getRntData(E_RNT_MOTOR_SET).getInt();
    const QList<double> stored = modelValues(set);
    const QList<double> tried = triedValues(set);

    EXPECT_TRUE(m_page->hideQuery());               // nothing waits
    // Typing alone changes neither the drive nor the model, so there is nothing to put back and no
    // reason to ask.
    typeValues(tried);
    EXPECT_TRUE(m_page->hideQuery());               // edited, not sent
    EXPECT_EQ(m_boxes.count(), 0);

    m_page->BtnSend->click();
    m_boxes.answer(EMsgResult::Cancel);
    // Cancel keeps the page: hideQuery() returns false, and the tried values go on waiting for
    // Save.
    EXPECT_FALSE(m_page->hideQuery());
    EXPECT_EQ(m_boxes.count(), 1);
    EXPECT_TRUE(m_page->BtnSave->isEnabled());
    EXPECT_EQ(persists(), 0);

    // No gives up the trial. The model still holds the old values, because Send did not touch it,
    // and these go back to the drive.
    m_boxes.answer(EMsgResult::No);
    EXPECT_TRUE(m_page->hideQuery());
    expectNear(driveValues(set), stored, "restored drive");
    expectNear(modelValues(set), stored, "restored model");
    // The restored values are persisted as well, so the count rises although the user chose not to
    // save.
    EXPECT_EQ(persists(), 1);
    EXPECT_FALSE(m_page->BtnSave->isEnabled());
    EXPECT_FALSE(m_page->BtnSend->isEnabled());

    // The restore left both buttons disabled, so the values are typed again before the second
    // Send.
    typeValues(tried);
    m_page->BtnSend->click();
    m_boxes.answer(EMsgResult::Yes);
    EXPECT_TRUE(m_page->hideQuery());
    // One for the restore above and one for this save.
    EXPECT_EQ(persists(), 2);
    expectNear(modelValues(set), tried, "stored model");
    expectNear(driveValues(set), tried, "stored drive");
    EXPECT_EQ(m_data->getData(E_WDU_MODIFIED).getInt(), 127);
    EXPECT_FALSE(m_page->BtnSave->isEnabled());
}

// Save and the restore on leaving go to the set the values were tried in, not to the one
// selected since.
TEST_P(TFormMeasureVariantDrive, StoringAndRestoringUseTheSetTheTrialWentTo)
{
    ASSERT_EQ(m_data->setData(E_WDU_ADV_SOURCE_MOTOR_SELECT, CEditValue(1)), 0);
    // The list is built before an index is chosen, because setCurrentIndex() has no effect on an
    // empty combo box.
    m_page->setMotorList();
    m_page->CbActMotor->setCurrentIndex(0);
    // The second round begins on the set the first one switched to, so the roles swap: if the
    // drive starts on set 0, the first round tries in 0 and moves to 1, and the second tries in 1
    // and moves to 0.
    for (const EMsgResult leaving : {EMsgResult::Ok, EMsgResult::No}) {
        SCOPED_TRACE(leaving == EMsgResult::Ok ? "save" : "restore");
        const int trialSet = m_data->getRntData(E_RNT_MOTOR_SET).getInt();
        const int otherSet = trialSet == 0 ? 1 : 0;
        const QList<double> stored = modelValues(trialSet);
        const QList<double> other = modelValues(otherSet);
        const QList<double> tried = triedValues(trialSet);
        ASSERT_NO_FATAL_FAILURE(sendTrial(tried));

        m_page->CbActMotor->setCurrentIndex(otherSet);
        // Setting the index does not stand for the user's choice here, so the click handler is
        // called as well. The drive then changes its set, which the wait below sees through the
        // poll.
        m_page->CbActMotorClick();
        ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
            [this, otherSet]() {
                return m_data->getRntData(E_RNT_MOTOR_SET).getInt() == otherSet;
            },
            DETECT_TIMEOUT));
        // The change of the set must not end the trial, otherwise the rest of the round would have
        // nothing to save or restore.
        ASSERT_TRUE(m_page->BtnSave->isEnabled());

        if (leaving == EMsgResult::Ok) {
            m_page->BtnSave->click();
            expectNear(modelValues(trialSet), tried, "tried set");
            // Had Save used the set that is selected now, the tried values would turn up here.
            expectNear(modelValues(otherSet), other, "other set");
        } else {
            m_boxes.answer(EMsgResult::No);
            EXPECT_TRUE(m_page->hideQuery());
            // The drive's block of the tried set is read, although the drive itself now runs on
            // the other one.
            expectNear(driveValues(trialSet), stored, "restored drive");
            expectNear(modelValues(trialSet), stored, "model");
        }
        EXPECT_FALSE(m_page->BtnSave->isEnabled());
    }
}

// A datum that the edit shows outside its range goes to the drive and into the data model as
// it is, not as 0.0.
TEST_P(TFormMeasureVariantDrive, AValueOutsideTheEditsRangeIsTriedAndStoredUnchanged)
{
    const sVariant &v = GetParam();
    const int set = m_data->getRntData(E_RNT_MOTOR_SET).getInt();
    // 150.0 is above the edits' upper limit of 100. It is written to the model directly, as it
    // could not be typed.
    ASSERT_EQ(m_data->setData(CMotorData(v.trialIds[0]), CEditValue(150.0), set), 0);
    m_page->changedMotor(set);
    double shown = 0.0;
    // This overload reports the range error, which proves that the edit really is in the state the
    // test is about.
    EXPECT_EQ(valueEdit(*m_page, 0)->GetValue(shown), RE_Error::AboveMaximum);
    // The expected values are the model's own, with 150.0 in front and just the second one
    // replaced. This needs at least two edits, which each row of VARIANTS has.
    QList<double> tried = modelValues(set);
    tried[1] = triedValues(set)[1];
    // The second edit is the one typed into, since a change is needed to enable Send. Send passes
    // on the first value too, although nobody touched its edit.
    typeInto(valueEdit(*m_page, 1), QString::number(tried[1], 'f', 1));
    m_page->BtnSend->click();
    ASSERT_TRUE(m_page->BtnSave->isEnabled());
    expectNear(driveValues(set), tried, "drive");
    m_page->BtnSave->click();
    ASSERT_FALSE(m_page->BtnSave->isEnabled());
    expectNear(modelValues(set), tried, "model");
}

// A minimised and restored window is no show of the page: the recording goes on and draws what
// it took meanwhile, and values typed but not sent stay for Send. The program's show of the
// page still runs its show.
TEST_P(TFormMeasureVariantDrive, ARestoredWindowKeepsTheRecordingAndTheTypedValues)
{
    const int set = m_data->getRntData(E_RNT_MOTOR_SET).getInt();
    const QList<double> tried = triedValues(set);
    ASSERT_NO_FATAL_FAILURE(showAndRecord());
    typeValues(tried);
    ASSERT_TRUE(m_page->BtnSend->isEnabled());

    m_page->showMinimized();
    // Calling the timer's handler takes one sample at once, so the test need not wait for the
    // timer.
    m_page->TimerDataTimer();                   // a sample while minimised
    m_page->showNormal();
    EXPECT_TRUE(m_page->isSampling());
    EXPECT_TRUE(m_page->TimerUpdate->isActive());
    // Draws what the buffer holds. Equal counts of points and samples then show that the sample
    // taken while minimised was not lost.
    m_page->TimerUpdateTimer();
    ASSERT_NE(m_page->valueBuffer(), nullptr);
    EXPECT_EQ(m_page->graphs()->frame(0)->pointCount(), m_page->valueBuffer()->size());
    expectNear(QList<double>{valueEdit(*m_page, 0)->GetValue()}, tried.mid(0, 1), "edit");
    ASSERT_TRUE(m_page->BtnSend->isEnabled());
    // Sends without typing again, so the drive's values show that the other edits were kept too.
    m_page->BtnSend->click();
    expectNear(driveValues(set), tried, "drive");

    // A new name in the model is the sign to look for: it reaches the motor list only when the
    // page's own show handling runs, which the restored window above must not cause and hide()
    // with show() must.
    ASSERT_EQ(m_data->setUniData(NSMD_UNI::NAME, CEditValue(QStringLiteral("Renamed")), 0), 0);
    m_page->hide();
    m_page->show();
    EXPECT_EQ(m_page->CbActMotor->itemText(0), QStringLiteral("Renamed"));
}

// Another page shown and this one again, as the navigation does it: no motor change. The
// recording goes on and draws what it took meanwhile, and values typed but not sent stay for
// Send.
TEST_P(TFormMeasureVariantDrive, APageSwitchKeepsTheRecordingAndTheTypedValues)
{
    const int set = m_data->getRntData(E_RNT_MOTOR_SET).getInt();
    const QList<double> tried = triedValues(set);
    ASSERT_NO_FATAL_FAILURE(showAndRecord());
    typeValues(tried);
    ASSERT_TRUE(m_page->BtnSend->isEnabled());

    // The navigation asks this before it leaves a page. Values typed but not sent raise no
    // question.
    ASSERT_TRUE(m_page->hideQuery());
    m_page->hide();
    // Drawing stops while the page is hidden, but sampling does not; the sample below relies on
    // that.
    EXPECT_FALSE(m_page->TimerUpdate->isActive());
    m_page->TimerDataTimer();                   // a sample while another page is shown
    m_page->show();
    EXPECT_TRUE(m_page->isSampling());
    EXPECT_TRUE(m_page->TimerUpdate->isActive());
    m_page->TimerUpdateTimer();
    ASSERT_NE(m_page->valueBuffer(), nullptr);
    // One drawing step after the return has to catch up with the whole buffer, including the
    // sample taken while hidden.
    EXPECT_EQ(m_page->graphs()->frame(0)->pointCount(), m_page->valueBuffer()->size());
    expectNear(editValues(), tried, "edits");
    ASSERT_TRUE(m_page->BtnSend->isEnabled());
    EXPECT_FALSE(m_page->BtnSave->isEnabled());
    // Among these variants one has five graphs, so the picture's fixed name is written once and
    // not overwritten by another variant.
    if (!shotDirectory().isEmpty() && GetParam().graphs == 5) {
        m_page->BtnPaneCtrlClick();             // the recording's controls in the look
        EXPECT_TRUE(shoot(*m_page, QStringLiteral("measure_after_switch")));
    }
    m_page->BtnSend->click();
    expectNear(driveValues(set), tried, "drive");
}

// What a show still takes from outside the page: a value the data set got meanwhile, where
// nothing was typed (the recording goes on), and a motor set the drive changed to meanwhile,
// which is a motor change as the status poll makes it (the recording ends with it).
TEST_P(TFormMeasureVariantDrive, AShowTakesTheDataSetAndAChangedMotorSetOfMeanwhile)
{
    const int set = m_data->getRntData(E_RNT_MOTOR_SET).getInt();
    const int other = set == 0 ? 1 : 0;
    ASSERT_NO_FATAL_FAILURE(showAndRecord());
    // These values go into the data model behind the page's back, while its edits still show the
    // old ones.
    const QList<double> changed = triedValues(set);
    for (int value = 0; value < trialCount(); ++value)
        ASSERT_EQ(m_data->setData(CMotorData(GetParam().trialIds[value]),
                                  CEditValue(changed[value]), set),
                  0);
    m_page->hide();
    m_page->show();
    expectNear(editValues(), changed, "the data set's values");
    EXPECT_TRUE(m_page->isSampling());
    // Taking over values from the model is not an edit, so Send stays disabled.
    EXPECT_FALSE(m_page->BtnSend->isEnabled());

    m_page->hide();
    // Selects the other set on the drive with a command of one byte, the set's number, past the
    // combo box. The page is hidden meanwhile, so the show below has to notice the change.
    ASSERT_EQ(m_page->sendDeviceCommand(&device(), TBaseFormMeasureTool::CMD_SELECT_MOTOR,
                                        QByteArray(1, char(other))),
              0);
    // The show compares with the run-time data, so the poll must have brought the new set there
    // first.
    ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
        [this, other]() { return m_data->getRntData(E_RNT_MOTOR_SET).getInt() == other; },
        DETECT_TIMEOUT));
    m_page->show();
    EXPECT_EQ(m_page->CbActMotor->currentIndex(), other);
    expectNear(editValues(), modelValues(other), "the other set's values");
    // A recording belongs to the set it was started with, so it must not run on with values of
    // another one.
    EXPECT_FALSE(m_page->isSampling());
}

INSTANTIATE_TEST_SUITE_P(Variants, TFormMeasureVariantDrive, testing::ValuesIn(VARIANTS),
                         [](const testing::TestParamInfo<sVariant> &info) {
                             return std::string(info.param.name);
                         });

// Each variant on a data model alone: its graphs, curve boxes and texts.
class TFormMeasureVariantForm : public CPageFormFixture,
                                public testing::WithParamInterface<sVariant>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("MeasureTool")));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        // A new model for each test, so values one test writes do not reach the next.
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
        // Set after initDataBase() has built the model and before a test makes its page from it.
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(GetParam().logicCode)), 0);
    }
    // Makes a new page without a device on each call. It points to the fixture's model, so a test
    // must drop it before the fixture ends, which a local variable does.
    std::unique_ptr<TBaseFormMeasureTool> page() const
    {
        return GetParam().make(nullptr, m_data.get());
    }

    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
};

TEST_P(TFormMeasureVariantForm, GraphsAndCurveBoxesAsTheVariantHasThem)
{
    const sVariant &v = GetParam();
    auto made = page();
    EXPECT_EQ(made->graphCount(), v.graphs);
    EXPECT_EQ(made->graphs()->getGraphCnt(), v.graphs);
    // In the order of the numbers, so that an index of curveBoxes fits the same box: index 0 is
    // CheckCurve1.
    QCheckBox *boxes[] = {made->CheckCurve1, made->CheckCurve2, made->CheckCurve3,
                          made->CheckCurve4, made->CheckCurve5};
    made->show();
    EXPECT_EQ(made->GBCurves->isHidden(), v.curveBoxes.isEmpty());
    for (int box = 0; box < v.curveBoxes.size(); ++box)
        EXPECT_EQ(boxes[box]->isChecked(), v.curveBoxes[box]) << box;
    // isHidden() tells whether the graph itself was switched off. isVisible() would also be false
    // for a graph that merely lies on a tab that is not in front.
    for (int graph = 0; graph < v.graphs; ++graph)
        EXPECT_EQ(!made->graphs()->frame(graph)->isHidden(), v.shownGraphs[graph]) << graph;
    if (v.curveBoxes.isEmpty())
        return;
    // a check box shows or hides its graph
    for (const bool checked : {!v.curveBoxes.last(), v.curveBoxes.last()}) {
        // The last box belongs to the last graph in each variant that has boxes. The first click
        // turns it to the opposite of its first state and the second brings it back, so both
        // directions are tried.
        QCheckBox *box = boxes[v.curveBoxes.size() - 1];
        box->click();
        EXPECT_EQ(box->isChecked(), checked);
        EXPECT_EQ(!made->graphs()->frame(v.graphs - 1)->isHidden(), checked);
    }
}

// The first visit, with the curves shown: the column of charts aligns its plots once, and each
// chart lays its margin out when it shows and at most once more for the column's plot start,
// not once for each chart built, titled or sized.
TEST_P(TFormMeasureVariantForm, TheFirstVisitLaysTheChartsOutOnce)
{
    auto made = page();
    made->resize(900, 700);
    made->show();
    // The curve tab comes to the front only after the show, as on a user's first visit.
    made->PageCtrlCurve->setCurrentWidget(made->TabSheetCurve);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(made.get()));
    // Lets pending layout events run first, so a late extra pass would still be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(made->graphs()->alignPasses(), 1);
    for (int graph = 0; graph < made->graphCount(); ++graph) {
        const TBaseChartFrm *chart = made->graphs()->frame(graph);
        // A hidden chart must not be laid out at all. With three of five graphs shown, the three
        // may have up to two layouts each and the other two none.
        EXPECT_LE(chart->marginLayouts(), chart->isVisible() ? 2 : 0) << graph;
    }
}

// Stands in for the main form while the extended printout is asked for and takes the page's
// parameter and graph lists, as the navigation does.
class CListTakingMainForm : public CMainFormRecorder
{
public:
    int perform(unsigned message, int wParam, int lParam) override
    {
        // The lists are taken while the message is being handled, which is when the page expects
        // the main form to fetch them. Without a page the message is merely recorded.
        if (message == CMainFormMessages::WM_PRINT_MEASURE && page) {
            (void)page->getParmPrintList(&parameters);
            (void)page->getGraphPrintList(&pictures);
        }
        return CMainFormRecorder::perform(message, wParam, lParam);
    }

    // Not owned, and to be set before the page's print action runs; while it is null, both lists
    // stay empty.
    TBaseFormMeasureTool *page = nullptr;
    QStringList parameters;
    QList<QPicture> pictures;
};

// The printouts of the pages with trial edits.
class TFormMeasureVariantPrint : public TFormMeasureVariantForm
{
};

TEST_P(TFormMeasureVariantPrint, PrintoutsListTheSpeedTheEditsAndTheVariantsRows)
{
    const sVariant &v = GetParam();
    // The edits get 12.5, 13.5 and so on, each different, so that swapped rows are noticed.
    for (int value = 0; value < v.trialIds.size(); ++value)
        ASSERT_EQ(m_data->setData(CMotorData(v.trialIds[value]), CEditValue(12.5 + value), 0), 0);
    for (const auto &[id, value] : v.rowData)
        ASSERT_EQ(m_data->setData(CMotorData(id), CEditValue(value), 0), 0) << id;
    ASSERT_EQ(m_data->setData(CMotorData(0), CEditValue(3000), 0), 0);
    auto made = page();
    // Reads the values above into the edits; the page was made before and has to be told of the
    // motor.
    made->changedMotor(0);
    made->EditSetSpeed->SetValue(1500);
    CFakePrinterDevice printer;
    // Takes the place of the printer dialog and runs the job at once on the fake printer.
    made->setPrinterChooser(
        [&printer](const TBaseFormMeasureTool::FPrintJob &job) { job(printer); });
    CListTakingMainForm mainForm;
    mainForm.page = made.get();
    made->AcPrintAdvDlgExecute();

    const QString speed = made->EditSetSpeedL->text() + u'=' + QStringLiteral("1500 ")
                          + made->LabelUnitSpeed->text();
    // A title line and the speed come first, then one line for each edit.
    ASSERT_EQ(mainForm.parameters.size(), 2 + v.trialIds.size());
    EXPECT_EQ(mainForm.parameters[0], QStringLiteral("Parameters=Title_1"));
    EXPECT_EQ(mainForm.parameters[1], speed);
    // The equals sign in front and the blank behind pin down the whole number: =12.5 followed by a
    // blank does not match 112.5 or 12.55.
    for (int value = 0; value < v.trialIds.size(); ++value)
        EXPECT_TRUE(mainForm.parameters[2 + value].contains(
            QStringLiteral("=%1 ").arg(12.5 + value, 0, 'f', 1)))
            << mainForm.parameters[2 + value].toStdString();
    // every graph but the one a type 70 does not give
    EXPECT_EQ(mainForm.pictures.size(), v.logicCode == 21800447 ? v.graphs - 1 : v.graphs);

    made->printMeasure(printer);
    ASSERT_FALSE(printer.pages().isEmpty());
    QStringList labels;
    QStringList values;
    const QList<CFakePrinterDevice::sText> &texts = printer.pages()[0].texts;
    // The first text is the heading; after it labels and values alternate, so labels stand at 1,
    // 3, 5 and their values right behind them.
    for (int text = 1; text + 1 < texts.size(); text += 2) {
        labels << texts[text].text;
        values << texts[text + 1].text;
    }
    QStringList expected{made->EditSetSpeedL->text()};
    for (int value = 0; value < v.trialIds.size(); ++value)
        expected << made->findChild<QLabel *>(QStringLiteral("EditSetValue%1L").arg(value + 1))
                        ->text();
    expected << v.printRows;
    EXPECT_EQ(labels, expected);
    // Skips the speed and the edits. What is left are the rows of motor data that no edit shows.
    EXPECT_EQ(values.mid(1 + v.trialIds.size()), v.rowValues);
    // rows 1.5 lines of the body font apart
    EXPECT_EQ(texts[3].y - texts[1].y, 150);
}

// Curves recorded with set 1, the page moved to set 0 since: both printouts name set 1 and
// print its values, and printing leaves the page on set 0.
TEST_P(TFormMeasureVariantPrint, PrintoutsNameAndShowTheRecordedSetAndChangeNoPage)
{
    const sVariant &v = GetParam();
    // Keeps the sets apart: the first edit has 12.5 in set 0 and 32.5 in set 1, so a printed
    // number tells which set it came from.
    constexpr double SET_1_OFFSET = 20.0;
    for (const int set : {0, 1}) {
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::NAME,
                                     CEditValue(QStringLiteral("MOTOR %1").arg(set + 1)), set),
                  0);
        ASSERT_EQ(m_data->setData(CMotorData(0), CEditValue(3000), set), 0);
        for (int value = 0; value < v.trialIds.size(); ++value)
            ASSERT_EQ(m_data->setData(CMotorData(v.trialIds[value]),
                                      CEditValue(12.5 + value + set * SET_1_OFFSET), set),
                      0);
    }
    // These data go into set 1 only, so the expected row texts can appear only if the printout
    // reads that set.
    for (const auto &[id, value] : v.rowData)
        ASSERT_EQ(m_data->setData(CMotorData(id), CEditValue(value), 1), 0) << id;
    auto made = page();
    made->setMotorList();
    ASSERT_EQ(m_data->setRntData(E_RNT_MOTOR_SET, CEditValue(1)), 0);
    made->changedMotor(1);
    made->EditSetSpeed->SetValue(1500);
    // Ties the recording to the set that is active now, so it has to stand between the two changes
    // of the motor.
    made->initMeasure();                        // the curves of set 1
    ASSERT_EQ(m_data->setRntData(E_RNT_MOTOR_SET, CEditValue(0)), 0);
    // From here the page is on set 0, while its curves are still those of set 1.
    made->CbActMotor->setCurrentIndex(0);
    made->changedMotor(0);
    const QList<double> shown = [&made, &v]() {
        QList<double> values;
        for (int value = 0; value < v.trialIds.size(); ++value)
            values << valueEdit(*made, value)->GetValue();
        return values;
    }();
    // A precondition: if the page still showed set 1, the checks below would pass without proving
    // anything.
    for (int value = 0; value < v.trialIds.size(); ++value)
        ASSERT_DOUBLE_EQ(shown[value], 12.5 + value) << "the page shows set 0";
    CFakePrinterDevice printer;
    made->setPrinterChooser(
        [&printer](const TBaseFormMeasureTool::FPrintJob &job) { return job(printer); });
    made->AcPrintDlgExecute();

    ASSERT_FALSE(printer.pages().isEmpty());
    const QList<CFakePrinterDevice::sText> &texts = printer.pages()[0].texts;
    ASSERT_FALSE(texts.isEmpty());
    // The names count from 1, so set 1 is MOTOR 2.
    EXPECT_EQ(texts[0].text, QStringLiteral("MOTOR 2"));
    EXPECT_TRUE(printer.jobTitle().endsWith(QStringLiteral(" - MOTOR 2")))
        << printer.jobTitle().toStdString();
    QStringList values;
    // Values stand at the even positions from 2 on, behind the heading at 0 and the first label at
    // 1.
    for (int text = 2; text < texts.size(); text += 2)
        values << texts[text].text;
    ASSERT_EQ(values.size(), 1 + v.trialIds.size() + v.rowValues.size());
    for (int value = 0; value < v.trialIds.size(); ++value)
        EXPECT_TRUE(values[1 + value].startsWith(
            QString::number(12.5 + value + SET_1_OFFSET, 'f', 1) + u' '))
            << values[1 + value].toStdString();
    EXPECT_EQ(values.mid(1 + v.trialIds.size()), v.rowValues);

    CListTakingMainForm mainForm;
    mainForm.page = made.get();
    made->AcPrintAdvDlgExecute();
    ASSERT_EQ(mainForm.parameters.size(), 2 + v.trialIds.size());
    for (int value = 0; value < v.trialIds.size(); ++value)
        EXPECT_TRUE(mainForm.parameters[2 + value].contains(
            QStringLiteral("=%1 ").arg(12.5 + value + SET_1_OFFSET, 0, 'f', 1)))
            << mainForm.parameters[2 + value].toStdString();

    // Both printouts had to read set 1. Combo box, edits and run-time data must nevertheless still
    // be those of set 0.
    EXPECT_EQ(made->CbActMotor->currentIndex(), 0);
    for (int value = 0; value < v.trialIds.size(); ++value)
        EXPECT_DOUBLE_EQ(valueEdit(*made, value)->GetValue(), shown[value]) << value;
    EXPECT_EQ(m_data->getRntData(E_RNT_MOTOR_SET).getInt(), 0);
}

// The speed reference not from the PC: the speed edit follows the device and the speed axis
// spans 1.1 x the motor's maximum speed; the other axes by the variant's table.
TEST_P(TFormMeasureVariantForm, APollThatDrawsScalesTheAxes)
{
    const sVariant &v = GetParam();
    // Speed, first and second current limit get different numbers, so the expected axis end tells
    // which datum a variant scales by.
    ASSERT_EQ(m_data->setData(CMotorData(0), CEditValue(3000), 0), 0);
    ASSERT_EQ(m_data->setData(CMotorData(4), CEditValue(7.5), 0), 0);
    ASSERT_EQ(m_data->setData(CMotorData(5), CEditValue(8.5), 0), 0);
    // With this source the page takes its speed from the run-time data, which is why 1200 is
    // expected in the edit although nobody typed it.
    ASSERT_EQ(m_data->setData(E_WDU_ADV_SOURCE_SPEED_REFERENCE, CEditValue(0)), 0);
    ASSERT_EQ(m_data->setRntData(E_RNT_ONLINE, CEditValue(1)), 0);
    ASSERT_EQ(m_data->setRntData(E_RNT_SPEED_REFERENCE, CEditValue(1200)), 0);
    ASSERT_EQ(m_data->setRntData(E_RNT_DRIVE_RUNNING, CEditValue(1)), 0);
    auto made = page();
    made->show();
    made->PageCtrlCurve->setCurrentWidget(made->TabSheetCurve);
    made->setGraphScale(0);
    made->initMeasure();
    made->startDataTimer();
    // One sample and then one drawing step, called directly in the order the timers would bring
    // them; the axes are scaled by the drawing step.
    made->TimerDataTimer();
    made->TimerUpdateTimer();
    EXPECT_EQ(made->EditSetSpeed->GetValue(), 1200);
    for (int graph = 0; graph < v.graphs; ++graph) {
        const QList<QAbstractAxis *> axes
            = made->graphs()->frame(graph)->chart()->axes(Qt::Vertical);
        ASSERT_FALSE(axes.isEmpty()) << graph;
        // A cast that fails gives null, so an axis of another kind ends the test here instead of
        // crashing it.
        const auto *left = qobject_cast<const QValueAxis *>(axes.first());
        ASSERT_NE(left, nullptr) << graph;
        EXPECT_DOUBLE_EQ(left->min(), 0.0) << graph;
        // 1.1 x 3000 gives 3300. The comparison allows a few units in the last place, because 1.1
        // has no exact binary form.
        EXPECT_DOUBLE_EQ(left->max(), v.axisMaxima[graph]) << graph;
    }
}

TEST_P(TFormMeasureVariantForm, ASampleHoldsTheVariantsValues)
{
    // The base for the voltage below: 200 of 400 is expected in the sample as 50, a percentage.
    ASSERT_EQ(m_data->setData(E_WDU_VOLTAGE_BASE, CEditValue(400)), 0);
    // The speed is given as -900 and expected as 900, so the sample keeps its amount without the
    // sign.
    for (const auto &[id, value] : {std::pair{E_RNT_SPEED, CEditValue(-900)},
                                    std::pair{E_RNT_CURVE_VALUE, CEditValue(3.5)},
                                    std::pair{E_RNT_CURRENT, CEditValue(4.25)},
                                    std::pair{E_RNT_VOLTAGE, CEditValue(200)},
                                    std::pair{ERunTimeData(7), CEditValue(6.5)}})
        ASSERT_EQ(m_data->setRntData(id, value), 0) << int(id);
    auto made = page();
    made->setGraphScale(0);
    made->initMeasure();
    made->startDataTimer();
    made->TimerDataTimer();
    ASSERT_EQ(made->valueBuffer()->size(), 1);
    // Lists are compared exactly, which works because the expected numbers, such as 4.25 and 6.5,
    // have exact binary forms. The leading 0 belongs to the first sample.
    EXPECT_EQ(made->valueBuffer()->first(), GetParam().row);
}

// The direct printout's rows of motor data that no edit shows.
TEST(TFormMeasureVariantRows, GainTextsFollowTheirTable)
{
    // Data 0 to 3 each lead to a different text, but not in their own order: 0 gives 2 and 2 gives
    // 3. Values outside the table, here 4 and -1, fall back to 0.
    const int expected[] = {2, 0, 3, 1, 0, 0};
    const int data[] = {0, 1, 2, 3, 4, -1};
    for (int datum = 0; datum < 6; ++datum)
        EXPECT_EQ(TFormMeasure800523::gainTextIndex(data[datum]), expected[datum]) << datum;
}

TEST_P(TFormMeasureVariantForm, EveryLanguageGivesEveryText)
{
    for (const auto &[extension, language] :
         {std::pair{".ger", LANGUAGE_GERMAN}, std::pair{".eng", LANGUAGE_ENGLISH},
          std::pair{".jpn", LANGUAGE_JAPANESE}, std::pair{".chs", LANGUAGE_CHINESE}}) {
        SCOPED_TRACE(extension);
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(extension));
        // Made after the language is set, since the page is expected to carry that language's
        // texts from the start.
        auto made = page();
        QStringList texts = shownTexts(*made);
        // The graphs' names are added by hand, so that the search for placeholders also covers
        // graphs that are hidden at first.
        for (int graph = 0; graph < GetParam().graphs; ++graph)
            texts << made->graphs()->graphName(graph);
        expectNoPlaceholder(texts, GetParam().name);
        // Does nothing for the variant without trial edits, whose list of ids is empty.
        for (int value = 0; value < GetParam().trialIds.size(); ++value) {
            const QString number = QString::number(value + 1);
            for (const QString &label : {QStringLiteral("EditSetValue%1L"),
                                         QStringLiteral("LabelUnit%1")})
                EXPECT_FALSE(made->findChild<QLabel *>(label.arg(number))->text().isEmpty())
                    << label.arg(number).toStdString();
        }
        EXPECT_FALSE(made->BtnSend->text().isEmpty());
    }
}

// The curves tab of a five-graph variant with its control pane opened and every curve shown,
// in German, Japanese and Chinese; only when QVN_SHOT_DIR is set.
TEST_P(TFormMeasureVariantForm, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    if (GetParam().graphs != 5)
        GTEST_SKIP() << "a look at the pages with five graphs";
    for (const char *language : {"ger", "jpn", "chs"}) {
        // The table holds the languages without the dot, as the picture names need them. The
        // joined text is a temporary that lives until the call returns, so the pointer stays valid
        // for it.
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage((QByteArray(".") + language).constData()));
        auto made = page();
        made->resize(760, 560);
        made->show();
        made->PageCtrlCurve->setCurrentWidget(made->TabSheetCurve);
        for (QCheckBox *box : {made->CheckCurve1, made->CheckCurve2, made->CheckCurve3,
                               made->CheckCurve4, made->CheckCurve5})
            if (!box->isChecked())
                box->click();
        // an hour's recording, with more detail than the pixel columns show
        for (int graph = 0; graph < made->graphCount(); ++graph) {
            (void)made->setLimitsBottomAxis(graph, 0.0, 3600.0);
            (void)made->setLimitsLeftAxis(graph, 0.0, 1600.0);
            QList<QPointF> points;
            // The last sample lies at 90000 x 0.04 = 3600, the end of the bottom axis. The curve
            // stays between 140 and 1460, inside the left axis from 0 to 1600, and the graph's
            // number shifts it so that the curves differ.
            for (int sample = 0; sample <= 90000; ++sample)
                points.append({sample * 0.04, 800.0 + 600.0 * std::sin(sample * 0.0002 + graph)
                                                  + 60.0 * std::sin(sample * 0.05)});
            (void)made->graphs()->addf64XYList(graph, points);
        }
        const QString name = QStringLiteral("%1-%2").arg(QLatin1String(GetParam().name),
                                                         QLatin1String(language));
        EXPECT_TRUE(shoot(*made, name + QStringLiteral("-folded")));
        // Opens the pane for the second picture. The first name is right only if the page starts
        // with the pane folded.
        made->findChild<QToolButton *>(QStringLiteral("BtnPaneCtrl"))->click();
        EXPECT_TRUE(shoot(*made, name + QStringLiteral("-pane-open")));
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, TFormMeasureVariantForm, testing::ValuesIn(FORM_VARIANTS),
                         [](const testing::TestParamInfo<sVariant> &info) {
                             return std::string(info.param.name);
                         });
// Takes VARIANTS and not FORM_VARIANTS, because the additional page there has no trial edits to
// print.
INSTANTIATE_TEST_SUITE_P(Variants, TFormMeasureVariantPrint, testing::ValuesIn(VARIANTS),
                         [](const testing::TestParamInfo<sVariant> &info) {
                             return std::string(info.param.name);
                         });
} // namespace
