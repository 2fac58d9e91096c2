/*
 * Drives the service tree through a real main window, its data set and its polling thread, with a
 * simulated drive at the far end. SetUp reads the drive and stores a security code, service()
 * builds a separate navigation form for the wanted user level, and choose() activates a node and
 * hands back its page if that page is visible. The tests then use the page's own controls and
 * compare what arrives in the simulated drive's state.
 */
#include "CDriveMainFormFixture.h"

#include "TConfigFileEditForm.h"
#include "TDataFileViewForm.h"
#include "TFormDebug1.h"
#include "TFormSerial.h"
#include "TqvnTreeStdForm.h"

#include "EPageIDs.h"

#include "NProductionData.h"
#include "TSecurityCodeDialog.h"

#include "CCustomTree.h"

#include <QLineEdit>
#include <QPushButton>

using namespace NMainFormTest;

namespace
{
// The service tree of the program's navigation above user level 9 (the users' program runs
// at 9, where the tree stays hidden), on the main window's data set and polling thread against
// a simulated drive: each service node shows its page, the production data go to the drive
// behind the security code, and the debug exchange reaches it.
class TqvnServicePagesTest : public CDriveParamFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure inside a called function only leaves that function, so this wrapper is
        // needed to stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(CDriveParamFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
        // the production-data code is the option file's
        QByteArray options = readFile(optionFile());
        // The key is inserted directly below the section header. Without that exact header line
        // replace() changes nothing, and the file is written back with no code added.
        options.replace("[Options]\n", "[Options]\nProductionDataCode=5826\n");
        writeOptionFile(options);
    }
    void TearDown() override
    {
        // The service form was given the main form's polling thread and data, so it is freed
        // before the base fixture takes those down.
        m_service.reset();
        CDriveParamFixture::TearDown();
    }
    TqvnTreeStdForm &service(EUserLevel level)
    {
        m_service = std::make_unique<TqvnTreeStdForm>(nullptr, level, form().pollingThread(),
                                                      &data());
        // An ASSERT cannot stand here, because it returns void and this function returns a
        // reference.
        EXPECT_EQ(m_service->loadTrees(), 0);
        m_service->resize(900, 650);
        m_service->show();
        return *m_service;
    }
    // Returns null both when no page of the type exists and when one exists but is hidden. A
    // refused node and a page left behind by an earlier choice therefore look the same to the
    // caller.
    template <typename TPage>
    TPage *choose(int id)
    {
        (void)m_service->devTree()->setActiveNode(0, id, 0);
        QCoreApplication::processEvents();
        auto *page = m_service->pageArea()->findChild<TPage *>();
        return page && page->isVisible() ? page : nullptr;
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TqvnTreeStdForm> m_service;
};
} // namespace

TEST_P(TqvnServicePagesTest, ProductionDataAndDebugReachTheDriveAtLevelTen)
{
    service(10);
    EXPECT_EQ(choose<TDataFileViewForm>(PAGE_DATA_FILE_VIEW), nullptr) << "level 11 only";
    EXPECT_EQ(choose<TConfigFileEditForm>(PAGE_CONFIG_FILE_EDIT), nullptr) << "level 11 only";

    auto *serial = choose<TFormSerial>(PAGE_SERIAL);
    ASSERT_NE(serial, nullptr);
    EXPECT_EQ(serial->EditSerial->text(), m_drive.state().serialNumber);
    // The runner answers in place of a user. It fills in the code that SetUp stored and reports
    // the dialog as accepted.
    serial->setDialogRunner([](QDialog &dialog) {
        if (auto *prompt = dynamic_cast<TSecurityCodeDialog *>(&dialog))
            prompt->EditCode->setText(QStringLiteral("5826"));
        return int(QDialog::Accepted);
    });
    serial->EditSerial->setText(QStringLiteral("QV-2026-0042"));
    serial->CalendarEdit->setText(QStringLiteral("15.12.2026"));
    serial->BtnSend->click();
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
    // The new number reaches the drive some time after the click, so the test waits for it before
    // it compares the date.
    EXPECT_TRUE(waitUntil([this]() {
        return m_drive.state().serialNumber == QStringLiteral("QV-2026-0042");
    })) << m_drive.state().serialNumber.toStdString();
    EXPECT_EQ(m_drive.state().productionDate, QStringLiteral("15.12.2026"));

    auto *debug = choose<TFormDebug1>(PAGE_DEBUG);
    ASSERT_NE(debug, nullptr);
    debug->LabeledEdit[0]->setText(QStringLiteral("1000"));
    debug->LabeledEdit1KeyUp(Qt::Key_Return);
    const QByteArray sent = m_drive.state().debugData;
    ASSERT_EQ(sent.size(), 11);
    // The value travels in three bytes, highest first: 1000 is 0x0003E8, hence 00 03 e8.
    EXPECT_EQ(sent.mid(0, 3), QByteArray::fromHex("0003e8"));
}

TEST_P(TqvnServicePagesTest, TheFilePagesShowAtLevelEleven)
{
    service(11);
    EXPECT_NE(choose<TDataFileViewForm>(PAGE_DATA_FILE_VIEW), nullptr);
    EXPECT_NE(choose<TConfigFileEditForm>(PAGE_CONFIG_FILE_EDIT), nullptr);
    EXPECT_NE(choose<TFormSerial>(PAGE_SERIAL), nullptr);
    EXPECT_NE(choose<TFormDebug1>(PAGE_DEBUG), nullptr);
}

// a protocol-1 and a protocol-2 drive of each series
INSTANTIATE_TEST_SUITE_P(Devices, TqvnServicePagesTest,
                         testing::Values(DRIVES[0], DRIVES[4], DRIVES[6], DRIVES[7]),
                         driveCaseName);
