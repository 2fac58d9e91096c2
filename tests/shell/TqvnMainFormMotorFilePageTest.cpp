#include "CDriveMainFormFixture.h"

#include "NMotorSetBlock.h"

#include "TFormMotorOpenSave.h"

#include "CEditValue.h"
#include "NSMD_UNI.h"

#include "EPageIDs.h"

#include <QAbstractButton>
#include <QFileInfo>

using namespace NMainFormTest;

namespace
{
constexpr int SERIES_81 = 21817300;

// The main window on a simulated drive of each device type: a motor set saved to a motor
// file on the motor-file page and loaded back after it was changed arrives in the drive as
// the file holds it.
class TqvnMainFormMotorFilePageTest : public CDriveParamFixture
{
protected:
    NMotorSetBlock::sMotorSet inDrive(int set) const
    {
        return NMotorSetBlock::decode(m_drive.motorSet(set), m_protocol,
                                      GetParam().logicCode == SERIES_81);
    }
    QString motorPath() const { return m_base + QStringLiteral("KQ_Mot/"); }
};

TEST_P(TqvnMainFormMotorFilePageTest, SavedSetLoadedBackAfterAChangeIsSent)
{
    ASSERT_NO_FATAL_FAILURE(makeDirectory("KQ_Mot"));
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    constexpr int SET = 1;
    const NMotorSetBlock::sMotorSet read = inDrive(SET);
    ASSERT_FALSE(read.name.isEmpty());

    auto *page = choose<TFormMotorOpenSave>(PAGE_MOTOR_FILE + PAGE_MOTOR_STEP * SET);
    ASSERT_NE(page, nullptr);
    const QString file = motorPath() + QStringLiteral("conveyor.mqv");
    QList<TFormMotorOpenSave::sFileDialog> dialogs;
    page->setFileChooser([&dialogs, &file](const TFormMotorOpenSave::sFileDialog &dialog) {
        dialogs.append(dialog);
        return file;
    });
    page->findChild<QAbstractButton *>(QStringLiteral("BtnSaveAs"))->click();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs.first().save);
    ASSERT_TRUE(QFileInfo::exists(file)) << m_boxes.texts().join(u'|').toStdString();

    // the set changed after the save: a new name and rated speed
    ASSERT_EQ(data().setUniData(NSMD_UNI::NAME, CEditValue(QStringLiteral("Changed")), SET), 0);
    (void)data().setUniData(NSMD_UNI::NMAX, CEditValue(read.ratedSpeed + 1000), SET);
    page->findChild<QAbstractButton *>(QStringLiteral("BtnOpen"))->click();
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_FALSE(dialogs.last().save);
    EXPECT_EQ(data().getUniData(NSMD_UNI::NAME, SET).getText(), read.name);
    EXPECT_EQ(data().getData(E_WDU_MODIFIED).getInt(), 127) << "a loaded set is unsaved";
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join(u'|').toStdString();

    send();
    const NMotorSetBlock::sMotorSet sent = inDrive(SET);
    EXPECT_EQ(sent.name, read.name);
    EXPECT_EQ(sent.ratedSpeed, read.ratedSpeed);
    EXPECT_EQ(sent.acceleration, read.acceleration);
    EXPECT_NEAR(sent.ratedCurrent, read.ratedCurrent, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Devices, TqvnMainFormMotorFilePageTest, testing::ValuesIn(DRIVES),
                         driveCaseName);
} // namespace
