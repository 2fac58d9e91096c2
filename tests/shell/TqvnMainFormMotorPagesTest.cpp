#include "CDriveMainFormFixture.h"

#include "NMotorSetBlock.h"
#include "TMotorTableProbe.h"

#include "CNavPage.h"
#include "CPageFactory.h"

#include "TBaseFormMotorPar0.h"
#include "TDlgCalcAccForm.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"
#include "TKQStringEdit.h"

#include "EPageIDs.h"
#include "NDevSimTypes.h"

#include <QPushButton>
#include <QTest>

using namespace NMainFormTest;

namespace
{
constexpr int SERIES_81 = 21817300;         // a motor table of its own, rated speed in rpm

// The main window on a simulated drive: the motor nodes show the motor page of the drive's
// motor set, and what is changed on it arrives in that motor set of the drive when it is sent.
class TqvnMainFormMotorPagesTest : public CDriveParamFixture
{
protected:
    /// The page shown after choosing the motor node of the set; null when none is.
    template <typename TPage>
    TPage *chooseMotor(int set)
    {
        return choose<TPage>(PAGE_MOTOR_PARAM + PAGE_MOTOR_STEP * set);
    }

    NMotorSetBlock::sMotorSet inDrive(int set) const
    {
        return NMotorSetBlock::decode(m_drive.motorSet(set), m_protocol,
                                      GetParam().logicCode == SERIES_81);
    }

    CPageFactory m_probePages = CPageFactory::programPages();    // outlives the window
};

// The shell's own motor page: the designation of each set, and a new one sent to the drive.
TEST_P(TqvnMainFormMotorPagesTest, MotorNodesShowTheDesignationOfTheirSetAndSendItsChange)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    auto *page = chooseMotor<TBaseFormMotorPar0>(2);       // or a device type's own page
    ASSERT_NE(page, nullptr);
    auto *name = page->findChild<TKQStringEdit *>(QStringLiteral("EditName"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), inDrive(2).name);
    ASSERT_FALSE(name->text().isEmpty());

    enter(name, QStringLiteral("Conveyor 3"));
    EXPECT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 127);
    ASSERT_EQ(chooseMotor<TBaseFormMotorPar0>(0), page) << "one page serves every set";
    EXPECT_EQ(name->text(), inDrive(0).name);
    EXPECT_EQ(chooseMotor<TBaseFormMotorPar0>(2), page);
    EXPECT_EQ(name->text(), "Conveyor 3");

    send();
    EXPECT_EQ(inDrive(2).name, "Conveyor 3");
    EXPECT_EQ(inDrive(0).name, data().getUniData(NSMD_UNI::NAME, 0).getText());
}

// A variant page on the common motor table, in place of the device type's own page: the table
// shows the drive's motor set; a current typed and an acceleration from the calculator arrive
// in the drive.
TEST_P(TqvnMainFormMotorPagesTest, CommonMotorTableShowsTheDrivesSetAndSendsItsChanges)
{
    if (GetParam().logicCode == SERIES_81)
        GTEST_SKIP() << "the series-81 motor page has a table of its own";
    m_probePages.setVariantMaker(EPageSlot::MotorParam, GetParam().logicCode,
                                 CPageFactory::withData<TMotorTableProbe>());
    m_pages = &m_probePages;
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    constexpr int SET = 1;
    const NMotorSetBlock::sMotorSet read = inDrive(SET);
    auto *page = chooseMotor<TMotorTableProbe>(SET);
    ASSERT_NE(page, nullptr);
    auto *speed = page->findChild<TKQIntEdit *>(QStringLiteral("EditRatedSpeed"));
    auto *acc = page->findChild<TKQIntEdit *>(QStringLiteral("EditAcc"));
    auto *dec = page->findChild<TKQIntEdit *>(QStringLiteral("EditDec"));
    auto *current = page->findChild<TKQRealEdit *>(QStringLiteral("EditRatedCurr"));
    auto *maximum = page->findChild<TKQRealEdit *>(QStringLiteral("EditMaxCurr"));
    ASSERT_TRUE(speed && acc && dec && current && maximum);
    // shown as stored, also where this device's limits would refuse them
    EXPECT_EQ(speed->text().toInt(), read.ratedSpeed);
    EXPECT_EQ(acc->text().toInt(), read.acceleration);
    EXPECT_EQ(dec->text().toInt(), read.deceleration);
    EXPECT_DOUBLE_EQ(current->text().toDouble(), read.ratedCurrent);
    EXPECT_DOUBLE_EQ(maximum->text().toDouble(), read.maximumCurrent);
    EXPECT_EQ(page->findChild<TKQStringEdit *>(QStringLiteral("EditName"))->text(), read.name);

    // a rated current within the device's range, as a user types it
    const double lowest = current->MinRange().toDouble();
    const double highest = current->MaxRange().toDouble();
    ASSERT_LT(lowest, highest) << "the shipped catalogue knows " << GetParam().article;
    const double newCurrent = std::round((lowest + highest) * 50.0) / 100.0;
    enter(current, QString::number(newCurrent, 'f', 2));
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join(u'|').toStdString();

    // the acceleration from the calculator: the rated speed in 2 seconds
    const int ratedSpeed = speed->text().toInt();
    ASSERT_GT(ratedSpeed, 240) << "a speed that gives an acceleration above 1";
    int offered = -1;
    page->setDialogRunner([&offered](QDialog &dialog) {
        auto *time = dialog.findChild<TKQRealEdit *>(QStringLiteral("EditTime"));
        auto *result = dialog.findChild<TKQIntEdit *>(QStringLiteral("EditAcc"));
        if (!time || !result)
            return int(QDialog::Rejected);
        dialog.show();
        enter(time, QStringLiteral("2.00"));
        offered = result->text().toInt();
        dialog.findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
        return dialog.result();
    });
    page->findChild<QAbstractButton *>(QStringLiteral("BtnAccWizard"))->click();
    EXPECT_EQ(offered, int(ratedSpeed / 60.0 / 2.0));
    EXPECT_EQ(acc->text().toInt(), offered);
    EXPECT_NE(offered, read.acceleration);
    EXPECT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 127);

    send();
    const NMotorSetBlock::sMotorSet sent = inDrive(SET);
    EXPECT_NEAR(sent.ratedCurrent, newCurrent, 0.005);
    EXPECT_EQ(sent.acceleration, offered);
    EXPECT_EQ(sent.ratedSpeed, read.ratedSpeed);
    EXPECT_EQ(sent.deceleration, read.deceleration);
    EXPECT_EQ(inDrive(0).acceleration, data().getUniData(NSMD_UNI::ACCL, 0).getInt())
        << "the other sets keep theirs";
}

// A device type without a motor page of its own gets the motor page base.
TEST(TqvnProgramPages, MotorPageOfATypeWithoutOneOfItsOwnIsTheBase)
{
    CMessageBoxRecorder boxes;          // no catalogue installed: its box is not shown
    EUserLevel level = 0;
    CCustomData data(level);
    (void)data.initDataBase();
    QWidget owner;
    constexpr int NO_SUCH_TYPE = 21899999;
    const std::unique_ptr<CNavPage> page = CPageFactory::programPages().make(
        EPageSlot::MotorParam, NO_SUCH_TYPE, &owner, &data, nullptr);
    ASSERT_TRUE(page && page->widget());
    EXPECT_STREQ(page->widget()->metaObject()->className(), "TBaseFormMotorPar0");
}

INSTANTIATE_TEST_SUITE_P(Devices, TqvnMainFormMotorPagesTest, testing::ValuesIn(DRIVES),
                         driveCaseName);
} // namespace
