/*
 * Opens the diagnosis pages of a main window against a simulated drive and compares what they show
 * with the simulator's own state. Each test reads the drive first, then picks its page through
 * chooseDiagnosis and looks at labels, memo text or lamps. Where a page has to follow the drive,
 * the test changes the simulator's state and checks again, after a reload click for the error list
 * and by polling for the others. A second suite on the same fixture builds a firmware file,
 * downloads it from the version page and compares the records that reached the simulator.
 */
#include "CDriveMainFormFixture.h"

#include "TActValues826400Frm.h"
#include "TActValuesStdFrm.h"
#include "TDigitalIOStdFrm.h"
#include "TFormErrorList.h"
#include "TFormVersionInfo.h"

#include "EPageIDs.h"

#include "NSRecordFile.h"

#include "NEventWait.h"

#include "TDlgFirmwareForm.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace NMainFormTest;

namespace
{
// The main window on a simulated drive of each device type: after a read, each node of the
// diagnosis tree shows its page with what the drive reports, and follows the drive.
class TqvnMainFormDiagPagesTest : public CDriveParamFixture
{
protected:
    /// The page class shown after choosing the node of the diagnosis tree; null when none is.
    template <typename TPage>
    TPage *chooseDiagnosis(int pageId)
    {
        (void)form().navigation()->diagnoseTree()->setActiveNode(0, pageId, 0);
        // Events posted by the node change are handled here, before the page is looked up and its
        // visibility tested.
        QCoreApplication::processEvents();
        TPage *page = form().navigation()->pageArea()->findChild<TPage *>();
        EXPECT_TRUE(page && page->isVisible()) << "page of node " << pageId;
        // A hidden page counts as none. The expectation above does not end the test, so callers
        // have to stop on null themselves.
        return page && page->isVisible() ? page : nullptr;
    }

    // Finds the label by object name. A missing one records a failure and reads as an empty text;
    // inside a polling loop that failure is recorded on every attempt.
    static QString labelText(const QWidget *page, const char *name)
    {
        const auto *label = page->findChild<QLabel *>(QString::fromLatin1(name));
        EXPECT_NE(label, nullptr) << name;
        return label ? label->text() : QString();
    }

    static QString memoText(const QWidget *page)
    {
        const auto *memo = page->findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
        EXPECT_NE(memo, nullptr);
        return memo ? memo->toPlainText() : QString();
    }
    /// The page reads right after its paint.
    static void readAfterPaint(const TFormErrorList &page)
    {
        // A fatal failure here only leaves this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(NEventWait::untilProcessingEvents(
            [&page]() { return !page.isReadPending(); }, std::chrono::milliseconds(20000)));
    }
};
} // namespace

TEST_P(TqvnMainFormDiagPagesTest, ErrorListShowsTheDrivesIdentityAndFollowsItsErrorList)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    // A copy taken before the page opens, so the expected texts stay fixed whatever the simulator
    // does later.
    const sDevSimState state = m_drive.state();
    auto *page = chooseDiagnosis<TFormErrorList>(PAGE_ERROR_LIST);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(readAfterPaint(*page));
    const QString report = memoText(page);
    EXPECT_TRUE(report.contains(state.serialNumber)) << report.toStdString();
    EXPECT_TRUE(report.contains(state.hardwareConfig)) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("[12] "))) << report.toStdString();
    // Error 47 must be absent now, or finding it after the reload would prove nothing.
    EXPECT_FALSE(report.contains(QStringLiteral("[47] ")));

    // Overwrites the first slot instead of adding an entry; the last check relies on error 12
    // having stood there.
    ASSERT_TRUE(sim().modifyState([](sDevSimState &s) { s.errors[0] = {47, 3, 4}; }));
    auto *reload = page->findChild<QAbstractButton *>(QStringLiteral("BtnReload"));
    ASSERT_NE(reload, nullptr);
    reload->click();
    ASSERT_NO_FATAL_FAILURE(readAfterPaint(*page));
    const QString reloaded = memoText(page);
    EXPECT_TRUE(reloaded.contains(QStringLiteral("[47] "))) << reloaded.toStdString();
    // The new read has to replace the old text, not append to it.
    EXPECT_FALSE(reloaded.contains(QStringLiteral("[12] ")));
}

TEST_P(TqvnMainFormDiagPagesTest, VersionInformationShowsTheDrivesSoftwareAndHardware)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    const sDevSimState state = m_drive.state();
    auto *page = chooseDiagnosis<TFormVersionInfo>(PAGE_VERSION_INFO);
    ASSERT_NE(page, nullptr);
    // The high byte is the major and the low byte the minor number, both decimal and unpadded:
    // 0x020A reads "2.10".
    EXPECT_EQ(labelText(page, "LSWVersionV"),
              QStringLiteral("%1.%2").arg(state.softwareVersion >> 8)
                  .arg(state.softwareVersion & 0xFF));
    EXPECT_EQ(labelText(page, "LSWNameV"), state.softwareName);
    EXPECT_EQ(labelText(page, "LSWIdentV"), state.softwareIdent);
    EXPECT_EQ(labelText(page, "LHWPrintCodeV"), QString::number(state.printCode));
    EXPECT_EQ(labelText(page, "LHWSerialV"), state.serialNumber);
    EXPECT_EQ(labelText(page, "LHWDeliverDateV"), state.productionDate);
    EXPECT_EQ(labelText(page, "LHWVersionV"), state.hardwareVersion);
}

TEST_P(TqvnMainFormDiagPagesTest, ActualValuesFollowTheDrive)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    const bool furtherValues = GetParam().logicCode == 21817299
                               || GetParam().logicCode == 21817300
                               || GetParam().logicCode == 21826400;
    // Both page classes sit behind the same node, so the logic code decides which one to expect.
    // The cast gives the two branches of the conditional a common pointer type.
    QWidget *page = furtherValues
                        ? static_cast<QWidget *>(
                              chooseDiagnosis<TActValues826400Frm>(PAGE_DIAG_ACT_VALUES))
                        : chooseDiagnosis<TActValuesStdFrm>(PAGE_DIAG_ACT_VALUES);
    ASSERT_NE(page, nullptr);
    // Reads the label anew on each attempt, while the expected text is fixed when the call is
    // made.
    const auto shows = [page](const char *label, const QString &text) {
        return waitUntil([&]() { return labelText(page, label) == text; });
    };
    EXPECT_TRUE(shows("LabelTempV", QString::number(m_drive.state().actual.temperature)))
        << labelText(page, "LabelTempV").toStdString();

    // Nothing on the page is clicked after this change; the new temperature has to arrive by
    // itself.
    ASSERT_TRUE(sim().modifyState([](sDevSimState &s) { s.actual.temperature = 61; }));
    EXPECT_TRUE(shows("LabelTempV", QStringLiteral("61")))
        << labelText(page, "LabelTempV").toStdString();
}

TEST_P(TqvnMainFormDiagPagesTest, DigitalIOStatusShowsTheFunctionsAndFollowsTheDrivesBits)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    auto *page = chooseDiagnosis<TDigitalIOStdFrm>(PAGE_DIGITAL_IO_STATUS);
    ASSERT_NE(page, nullptr);
    auto *backPanel = page->findChild<QWidget *>(QStringLiteral("BackPanel"));
    ASSERT_NE(backPanel, nullptr);
    // Below protocol type 2 the hidden panel is all there is to check, so the test ends here.
    if (m_drive.state().protocolType < 2) {
        EXPECT_FALSE(backPanel->isVisible()) << "a protocol-1 drive shows the title only";
        return;
    }
    ASSERT_TRUE(backPanel->isVisible());
    EXPECT_FALSE(labelText(page, "LabelIn1V").isEmpty());
    const auto lamp = [page](const char *name) {
        const auto *image = page->findChild<QWidget *>(QString::fromLatin1(name));
        EXPECT_NE(image, nullptr) << name;
        // A missing image gives -1, and an image without the property gives 0.
        return image ? image->property(TDigitalIOStdFrm::IMAGE_INDEX_PROPERTY).toInt() : -1;
    };
    const auto lit = [&]() {
        return lamp("ImageOut0") == TDigitalIOStdFrm::IMAGE_ON
               && lamp("ImageOut2") == TDigitalIOStdFrm::IMAGE_ON
               && lamp("ImageIn0") == TDigitalIOStdFrm::IMAGE_ON;
    };
    // 0x0105 sets bits 0, 2 and 8. The lamps expected on are outputs 0 and 2 and input 0, so
    // outputs count from bit 0 and inputs from bit 8.
    ASSERT_TRUE(sim().modifyState([](sDevSimState &s) { s.actual.values[2] = 0x0105; }));
    EXPECT_TRUE(waitUntil(lit));
    // Bits 1 and 9 are clear. These lamps are checked after the wait, once the page is known to
    // show the new word.
    EXPECT_EQ(lamp("ImageOut1"), TDigitalIOStdFrm::IMAGE_OFF);
    EXPECT_EQ(lamp("ImageIn1"), TDigitalIOStdFrm::IMAGE_OFF);

    ASSERT_TRUE(sim().modifyState([](sDevSimState &s) { s.actual.values[2] = 0; }));
    EXPECT_TRUE(waitUntil([&]() { return lamp("ImageIn0") == TDigitalIOStdFrm::IMAGE_OFF; }));
}

INSTANTIATE_TEST_SUITE_P(Devices, TqvnMainFormDiagPagesTest, testing::ValuesIn(DRIVES),
                         driveCaseName);

namespace
{
// A firmware file for the drive's print code, as the version page checks it, and the records
// the drive holds after the download.
struct sFirmwareFile
{
    QByteArray text;
    // Address bytes followed by 16 data bytes, without record type, length or checksum.
    QList<QByteArray> records;
};

// Builds an S-record text of a header, four data lines and a terminator. From S3_PRINT_CODE
// upwards it uses 4-byte addresses, types 3 and 7, and names the print code in an [INFO] section;
// below that it uses 2-byte addresses, types 1 and 9, and puts the code into the header.
sFirmwareFile firmwareFor(int printCode)
{
    const bool s3 = printCode >= TFormVersionInfo::S3_PRINT_CODE;
    const int addressWidth = s3 ? 4 : 2;
    // Two zero address bytes and a name padded to 16 put the print code at byte 18 of the header.
    QByteArray header(2, '\0');
    header += QByteArray("KR5X-FIRMWARE").leftJustified(16, '\0');
    if (!s3)
        header += QByteArray::number(printCode);   // the accepted print code, as a digit
    sFirmwareFile file;
    file.text = NSRecordFile::formatLine(0, header) + '\n';
    for (int i = 0; i < 4; ++i) {
        QByteArray record(addressWidth, '\0');
        // Only the lowest address byte is set: 0, 16, 32 and 48, so the four records adjoin
        // without gaps.
        record[addressWidth - 1] = char(i * 16);
        // The start value moves by 17 per record, so no two records carry the same data: the third
        // holds 34 to 49.
        for (int b = 0; b < 16; ++b)
            record.append(char(i * 17 + b));
        file.records.append(record);
        file.text += NSRecordFile::formatLine(s3 ? 3 : 1, record) + '\n';
    }
    file.text += NSRecordFile::formatLine(s3 ? 7 : 9, QByteArray(addressWidth, '\0')) + '\n';
    if (s3)
        file.text += "[INFO]\nPCBCODE=" + QByteArray::number(printCode) + "\nFIRMWAREVERSION=2.1\n";
    return file;
}

// The download from the version page of the running program, with the real waits of the
// link and of the page.
using TqvnMainFormFirmwareSlowTest = TqvnMainFormDiagPagesTest;
} // namespace

TEST_P(TqvnMainFormFirmwareSlowTest, VersionPageLoadsAFirmwareFileIntoTheDrive)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    auto *page = chooseDiagnosis<TFormVersionInfo>(PAGE_VERSION_INFO);
    ASSERT_NE(page, nullptr);
    const int printCode = m_drive.state().printCode;
    const sFirmwareFile file = firmwareFor(printCode);
    const QString path = QDir(base()).filePath(
        printCode >= TFormVersionInfo::S3_PRINT_CODE ? QStringLiteral("fw.s3")
                                                     : QStringLiteral("fw.s19"));
    ASSERT_NO_FATAL_FAILURE(writeFile(path, file.text));
    int firmwareDialogs = 0;
    // Answers the dialogs in place of a user: the file dialog gets the path, and whatever else
    // opens is counted and confirmed. Both returns must be int for the lambda's type to be
    // deduced.
    page->setDialogRunner([&](QDialog &dialog) {
        if (auto *open = qobject_cast<QFileDialog *>(&dialog)) {
            open->selectFile(path);
            return int(QDialog::Accepted);
        }
        ++firmwareDialogs;
        return TDlgFirmwareForm::RESULT_YES;
    });
    // The answer has to be ready before the click, because the checks follow the click without a
    // wait and the download must be over when it returns.
    m_boxes.answer(EMsgResult::Yes);
    auto *download = page->findChild<QAbstractButton *>(QStringLiteral("BtnDownload"));
    ASSERT_NE(download, nullptr);
    download->click();

    // Content and order must match the data records; header and terminator are not among them.
    EXPECT_EQ(sim().state().firmwareRecords, file.records);
    // The two formats ask differently: an S3 file through one firmware dialog and no message box,
    // an S19 file through one message box and no dialog.
    EXPECT_EQ(firmwareDialogs, printCode >= TFormVersionInfo::S3_PRINT_CODE ? 1 : 0);
    EXPECT_EQ(m_boxes.count(), printCode >= TFormVersionInfo::S3_PRINT_CODE ? 0 : 1)
        << m_boxes.texts().join(u'|').toStdString();
}

// The alias gives the download test a suite name of its own, so the instantiation further up does
// not cover it.
INSTANTIATE_TEST_SUITE_P(Devices, TqvnMainFormFirmwareSlowTest, testing::ValuesIn(DRIVES),
                         driveCaseName);
