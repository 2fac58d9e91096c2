/*
 * Takes the measurement page through a whole session on a simulated drive: converter on, start,
 * record, stop, then try a motor value and save it. Two places are compared along the way, the
 * motor set held by the simulator, which driveDatum decodes, and the program's own data set.
 * Sending a trial must leave the data set alone, and saving must bring both to the tried value.
 * The phase page takes a branch of its own, where the trial is checked in the bytes sent.
 */
#include "CDriveMainFormFixture.h"

#include "NMotorSetBlock.h"

#include "TBaseChartFrm.h"
#include "TBaseFormMeasureTool.h"
#include "TFormMeasure0431.h"
#include "TFormMeasure0432.h"
#include "TFormMeasure800518.h"
#include "TFormMeasure800523.h"
#include "TFormMeasure826400.h"

#include "EPageIDs.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include "CDevSimDevice.h"
#include "sDevSimType.h"

#include <QPushButton>
#include <QTabWidget>

using namespace NMainFormTest;

namespace
{
constexpr int START_STOP_SOURCE = 89;

/// The motor datum of EditSetValue1 on the page of the drive's type.
int firstTrialId(int logicCode)
{
    // Codes not listed fall to the 800523 table. A TFormMeasure826400 page never asks, since the
    // test returns from its phase branch first.
    switch (logicCode) {
    case 21800431:
    case 21800447:
        return int(TFormMeasure0431::TRIAL_VALUES[0].id);
    case 21800432:
        return int(TFormMeasure0432::TRIAL_VALUES[0].id);
    case 21800518:
        return int(TFormMeasure800518::TRIAL_VALUES[0].id);
    default:
        return int(TFormMeasure800523::TRIAL_VALUES[0].id);
    }
}

// The measurement page of the running program on a simulated drive of each type it serves:
// the drive is started from the page and recorded, a motor datum is tried in the running
// drive and stored, and the drive's stored motor set holds it.
class TqvnMainFormMeasurePageTest : public CDriveParamFixture
{
protected:
    TBaseFormMeasureTool *chooseMeasurement()
    {
        (void)form().navigation()->toolsTree()->setActiveNode(0, PAGE_MEASURE, 0);
        QCoreApplication::processEvents();
        // The search by base class finds whichever measurement page was made for the drive's type.
        auto *page = form().navigation()->pageArea()->findChild<TBaseFormMeasureTool *>();
        EXPECT_TRUE(page && page->isVisible());
        return page && page->isVisible() ? page : nullptr;
    }

    // Reads the datum from the simulator's motor set, not from the program's data, so it shows
    // what really reached the drive. The article number gives the coding, and the coding selects
    // the block decoder.
    double driveDatum(int id, int set) const
    {
        sDevSimType type;
        EXPECT_TRUE(NDevSimTypes::identify(m_drive.state().article, -1, &type));
        const QByteArray block = m_drive.state().motorSets[set];
        return type.coding == EDevSimCoding::Protocol1 ? NMotorSetBlock::p1Value(block, id)
                                                       : NMotorSetBlock::p2Value(block, id,
                                                                                 type.coding);
    }

    static QPushButton *button(QWidget *page, const char *name)
    {
        auto *found = page->findChild<QPushButton *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};
} // namespace

TEST_P(TqvnMainFormMeasurePageTest, DriveRecordTryAndStoreAMotorDatum)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    // start and stop commanded from this program
    ASSERT_EQ(data().setData(CWduData(START_STOP_SOURCE), CEditValue(1)), 0);
    // The start and stop setting must be in the drive before the page's start button is used.
    ASSERT_NO_FATAL_FAILURE(send());
    TBaseFormMeasureTool *page = chooseMeasurement();
    ASSERT_NE(page, nullptr);

    // converter on, then start: the drive runs and the curves fill
    ASSERT_NE(button(page, "BtnCtrlConvOn"), nullptr);
    button(page, "BtnCtrlConvOn")->click();
    // The start click waits until the program itself has seen the converter enabled.
    ASSERT_TRUE(waitUntil([this]() {
        return data().getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 1;
    }));
    ASSERT_NE(button(page, "BtnCtrlStartOn"), nullptr);
    button(page, "BtnCtrlStartOn")->click();
    // Taken from the simulator's status word, so the drive itself must be running, not just the
    // page's display.
    EXPECT_TRUE(waitUntil([this]() {
        return (m_drive.state().statusWord & CDevSimDevice::STATUS_RUNNING) != 0;
    }));
    auto *tabs = page->findChild<QTabWidget *>(QStringLiteral("PageCtrlCurve"));
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentWidget(page->findChild<QWidget *>(QStringLiteral("TabSheetCurve")));
    button(page, "BtnStart")->click();
    const QList<TBaseChartFrm *> charts = page->findChildren<TBaseChartFrm *>();
    ASSERT_FALSE(charts.isEmpty());
    EXPECT_TRUE(waitUntil([&]() { return charts.first()->pointCount() > 0; }, 10s))
        << "the speed curve gets its samples";
    button(page, "BtnStop")->click();
    button(page, "BtnCtrlStopOn")->click();
    // The button that switched the converter on also switches it off, hence the wait for 0.
    button(page, "BtnCtrlConvOn")->click();
    ASSERT_TRUE(waitUntil([this]() {
        return data().getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 0;
    }));

    // The same index selects the set in the program's data and in the simulator's array.
    const int set = data().getRntData(E_RNT_MOTOR_SET).getInt();
    if (auto *phasePage = qobject_cast<TFormMeasure826400 *>(page)) {
        // the series-82 page tries the phase, two degrees up
        const int id = int(TFormMeasure826400::PHASE);
        const double stored = data().getData(CMotorData(id), set).getNumber();
        phasePage->UpDownPhaseUpClick();
        phasePage->UpDownPhaseUpClick();
        const int tried = phasePage->EditSetPhase->GetValue();
        // Only a change is required here, not an exact step.
        EXPECT_NE(tried, int(stored));
        button(page, "BtnSend")->click();
        const QByteArray sent = m_drive.state().measurementData;
        ASSERT_EQ(sent.size(), 11);
        // Bytes 1 and 2 carry the phase, high byte first: 300 travels as 0x01 0x2C. The quint8
        // casts keep bytes from 0x80 up from turning negative.
        EXPECT_EQ((quint8(sent[1]) << 8) | quint8(sent[2]), tried);
        EXPECT_DOUBLE_EQ(data().getData(CMotorData(id), set).getNumber(), stored);
        m_boxes.answer(EMsgResult::Ok);
        button(page, "BtnSave")->click();
        EXPECT_GE(m_drive.requestsOf(31), 1) << "the drive stores its motor data";
        EXPECT_NEAR(driveDatum(id, set), tried, 1e-9);
        EXPECT_NEAR(data().getData(CMotorData(id), set).getNumber(), tried, 1e-9);
        EXPECT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 127);
        return;
    }

    // a trial of the first edit's datum, then Save
    const int id = firstTrialId(GetParam().logicCode);
    const double stored = data().getData(CMotorData(id), set).getNumber();
    // Moves by 2 without passing 100: 50 becomes 52, while 99 becomes 97. The trial therefore
    // always differs from the stored value.
    const double tried = stored + 2.0 <= 100.0 ? stored + 2.0 : stored - 2.0;
    auto *edit = page->findChild<TKQRealEdit *>(QStringLiteral("EditSetValue1"));
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::number(tried, 'f', 1));
    (void)edit->setTextToValue(true);
    // A disabled button ignores click(), so the later checks would fail without showing why.
    ASSERT_TRUE(button(page, "BtnSend")->isEnabled());
    button(page, "BtnSend")->click();
    // The edit was given one decimal, which can shift the value by up to 0.05; the tolerance lies
    // just above that.
    EXPECT_NEAR(driveDatum(id, set), tried, 0.051) << "the drive runs with the tried value";
    // The tight tolerance shows that sending did not touch the data set.
    EXPECT_NEAR(data().getData(CMotorData(id), set).getNumber(), stored, 1e-9)
        << "the data set keeps the stored one";

    // Queued before the click, so that a box raised while saving finds its answer.
    m_boxes.answer(EMsgResult::Ok);
    button(page, "BtnSave")->click();
    EXPECT_GE(m_drive.requestsOf(31), 1) << "the drive stores its motor data";
    EXPECT_NEAR(driveDatum(id, set), tried, 0.051);
    // Only now does the data set take the tried value, which it had to refuse after the send.
    EXPECT_NEAR(data().getData(CMotorData(id), set).getNumber(), tried, 0.051);
    EXPECT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 127);
}

// the device types with a measurement page
INSTANTIATE_TEST_SUITE_P(Devices, TqvnMainFormMeasurePageTest,
                         testing::Values(DRIVES[0], DRIVES[1], DRIVES[2], DRIVES[3], DRIVES[4],
                                         DRIVES[7]),
                         driveCaseName);
