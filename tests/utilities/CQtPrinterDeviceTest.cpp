/*
 * Checks printing through a QPrinter and to PDF files: sheet geometry, the file a print dialog
 * offers, the copy count, page breaks and what stays on disk when a print fails. The device tests
 * wrap a QPrinter in CQtPrinterDevice; the report tests hand a list of strings to
 * CPrint::printReport, which returns 0 for success, and read the result back as text per page or
 * as bytes. Each test works in its own QTemporaryDir, removed at its end, so the tests share no
 * files.
 */
#include "CQtPrinterDevice.h"

#include "CPageRect.h"
#include "CPrint.h"

#include "../CFullFileSystem.h"
#include "../QvnTestFiles.h"

#include "CDirectorySyncFault.h"
#include "NPdfText.h"
#include "NSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <string>

namespace
{
// Gives the index of the first page whose text contains the given one, or -1. It matches
// substrings, so a caller has to close off a number: "begin1 " with its blank does not match
// "begin10 ".
qsizetype pageOf(const QStringList &pages, const QString &text)
{
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (pages[index].contains(text))
            return index;
    }
    return -1;
}
} // namespace

TEST(CQtPrinterDevice, PdfPrinterGivesAnA4SheetWithItsPrintableArea)
{
    QTemporaryDir directory;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(directory.filePath(QStringLiteral("sheet.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4));
    const CQtPrinterDevice device(printer, QString());
    sPrinterMetrics metrics;
    ASSERT_TRUE(device.metrics(metrics));
    EXPECT_GT(metrics.dpiX, 0);
    // The printable area has to lie inside the sheet, so on either axis offset plus printable
    // length may equal but not exceed the sheet length.
    EXPECT_LE(metrics.offsetX + metrics.pageWidth, metrics.sheetWidth);
    EXPECT_LE(metrics.offsetY + metrics.pageHeight, metrics.sheetHeight);
    const auto page = CPageRect::fromPrinter(device);
    ASSERT_NE(page, nullptr);
    // A4 measures 210 x 297 mm, so these two getters answer in millimetres.
    EXPECT_EQ(page->getPageWidth(), 210);
    EXPECT_EQ(page->getPageHeight(), 297);
    EXPECT_GT(page->getWidth(), 0);
}

struct sOfferCase
{
    const char *name;
    const char *named;              ///< the file the printer names already; empty: none
    const char *offered;
};

class CQtPrinterDeviceOffer : public testing::TestWithParam<sOfferCase>
{
};

// The offer fills a gap and does not override: a printer without an output file gets report.pdf,
// one that names chosen.pdf keeps it. The name is read from the dialog's own field, so the dialog
// has to be built after the offer.
TEST_P(CQtPrinterDeviceOffer, PrintDialogOffersTheFileOfThePrinter)
{
    const sOfferCase &c = GetParam();
    QTemporaryDir directory;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);           // as with no printer installed
    // An empty name has to skip the call, because filePath() of an empty string is the directory
    // itself, which would count as a name already given.
    if (*c.named != '\0')
        printer.setOutputFileName(directory.filePath(QString::fromLatin1(c.named)));
    CQtPrinterDevice::offerPdfFile(printer, directory.filePath(QStringLiteral("report.pdf")));
    const QPrintDialog dialog(&printer);
    // "filename" is the object name of a line edit inside Qt's print dialog, not of this program,
    // so a dialog built differently gives null here.
    const auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->text(), directory.filePath(QString::fromLatin1(c.offered)));
}

INSTANTIATE_TEST_SUITE_P(Printers, CQtPrinterDeviceOffer, testing::Values(
    sOfferCase{"namesNone", "", "report.pdf"},
    sOfferCase{"namesOne", "chosen.pdf", "chosen.pdf"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CQtPrinterDevice, PrinterWithoutChosenPrinterPrintsToThePdfFile)
{
    QTemporaryDir directory;
    const QString pdf = directory.filePath(QStringLiteral("fallback.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QString());
    printer.setCopyCount(3);
    {
        // While the device lives it holds the 3 copies and the printer is set to 1; if both
        // multiplied, 3 x 3 = 9 would come out. The inner scope ends the device, after which the
        // printer must have its 3 back.
        const CQtPrinterDevice device(printer, pdf);
        EXPECT_EQ(device.pdfFileName(), pdf);
        EXPECT_EQ(device.copyCount(), 3);
        EXPECT_EQ(printer.copyCount(), 1) << "the report makes the copies, not the printer";
    }
    EXPECT_EQ(printer.copyCount(), 3);
}

TEST(CQtPrinterDevice, MultiPageReportPrintsToPdfWithTitlesRowsAndPageNumbers)
{
    QTemporaryDir directory;
    const QString pdf = directory.filePath(QStringLiteral("report.pdf"));
    QStringList report = {QStringLiteral("morvela-36 parameter list:=Title_0"),
                          QStringLiteral("Basic device=Title_1")};
    for (int row = 0; row < 50; ++row)
        report << QStringLiteral("Row %1:=value %1 rpm").arg(row);
    // a block of rows that wrap, so that one of them meets the end of the first page
    for (int row = 0; row < 30; ++row) {
        // Markers at both ends of the value, such as "begin7 " and " end7", show whether the first
        // and the last line of the row share a page.
        report << QStringLiteral("Wrapped %1:=begin%1 ").arg(row)
                      + QStringLiteral("a long value that goes on ").repeated(4)
                      + QStringLiteral("end%1").arg(row);
    }
    report << QStringLiteral("Motor data=Title_1") << QStringLiteral("Limits=Table_0");
    for (int row = 50; row < 120; ++row)
        report << QStringLiteral("Row %1:=value %1 rpm").arg(row);

    CPrint print;
    ASSERT_EQ(print.printReport(&report, QStringLiteral("Report"), pdf), 0);
    const QStringList pages = NPdfText::pages(pdf);
    ASSERT_GE(pages.size(), 3);
    EXPECT_EQ(pageOf(pages, QStringLiteral("morvela-36 parameter list:")), 0);
    EXPECT_EQ(pageOf(pages, QStringLiteral("Basic device")), 0);
    EXPECT_GE(pageOf(pages, QStringLiteral("Motor data")), 1);
    for (qsizetype index = 0; index < pages.size(); ++index) {
        EXPECT_TRUE(pages[index].trimmed().endsWith(QString::number(index + 1)))
            << "page " << index + 1 << " ends with its number";
    }
    for (int row = 0; row < 120; ++row) {
        const QString label = QStringLiteral("Row %1:").arg(row);
        const qsizetype page = pageOf(pages, label + u' ');
        ASSERT_GE(page, 0) << label.toStdString();
        const QStringList lines = pages[page].split(u'\n');
        // Label and blank hold no line break, so the page that contains them has a line that does
        // too, and find_if cannot return end() here.
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const QString &text) {
            return text.contains(label + u' ');
        });
        EXPECT_TRUE(line->contains(QStringLiteral("value %1 rpm").arg(row)))
            << "name and value of a row stand on one line: " << line->toStdString();
    }
    for (int row = 0; row < 30; ++row) {
        const qsizetype page = pageOf(pages, QStringLiteral("Wrapped %1:").arg(row));
        EXPECT_EQ(pageOf(pages, QStringLiteral("begin%1 ").arg(row)), page) << row;
        // " end1" also matches " end10", but the rows come in ascending order, so the first page
        // found is still that of row 1.
        EXPECT_EQ(pageOf(pages, QStringLiteral(" end%1").arg(row)), page)
            << "a page break cut the wrapped row " << row;
    }
    // If the wrapped rows fitted on one page, the loop above would pass without a break to test.
    EXPECT_NE(pageOf(pages, QStringLiteral("Wrapped 0:")),
              pageOf(pages, QStringLiteral("Wrapped 29:")))
        << "the wrapped block meets a page end";
}

namespace
{
// A missing file gives empty bytes as well, so comparing with non-empty contents also notices a
// file that is gone.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// A report printed to a PDF file on a disk with less room than the file needs, from no room
// to one block short: the print fails with the system's reason, leaves no part of the file
// and no temporary file, and an earlier file of that name keeps its bytes. With room enough
// the new file replaces it whole.
TEST(CQtPrinterDeviceFullDisk, APdfThatDoesNotFitLeavesNoPartAndKeepsTheEarlierFile)
{
    constexpr qint64 BLOCK = 4096;
    QStringList report{QStringLiteral("Parameter report:=Title_0")};
    for (int row = 0; row < 150; ++row)
        report << QStringLiteral("Row %1:=value %1 rpm").arg(row);
    const QString title = QStringLiteral("Report");
    QTemporaryDir scratch;
    const QString measured = scratch.filePath(QStringLiteral("measured.pdf"));
    ASSERT_EQ(CPrint().printReport(&report, title, measured), 0);
    // Rounds up to whole blocks: 10000 bytes give (10000 + 4095) / 4096 = 3, and the loop below
    // then tries 0, 1 and 2 free blocks.
    const qint64 blocksNeeded = (QFileInfo(measured).size() + BLOCK - 1) / BLOCK;
    ASSERT_GT(blocksNeeded, 1);

    CFullFileSystem disk(scratch.filePath(QStringLiteral("disk")));
    ASSERT_TRUE(disk.isMade());
    const QString pdf = disk.path(QStringLiteral("report.pdf"));
    const QByteArray earlier("%PDF-1.4 an earlier printout\n");
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    const QStringList names{QStringLiteral("report.pdf")};
    for (qint64 room = 0; room < blocksNeeded; ++room) {
        SCOPED_TRACE(QStringLiteral("%1 of %2 blocks free").arg(room).arg(blocksNeeded)
                         .toStdString());
        ASSERT_TRUE(disk.leaveRoom(room * BLOCK));
        // A new string for each round, so that a reason from the round before cannot pass for this
        // one.
        QString reason;
        EXPECT_EQ(CPrint().printReport(&report, title, pdf, &reason), 1);
        EXPECT_EQ(reason, NSystem::errorText(CFullFileSystem::FULL_ERROR));
        EXPECT_TRUE(contentsOf(pdf) == earlier) << contentsOf(pdf).size() << " bytes";
        EXPECT_EQ(disk.fileNames(), names);
    }

    disk.free();
    QString reason;
    ASSERT_EQ(CPrint().printReport(&report, title, pdf, &reason), 0);
    EXPECT_TRUE(reason.isEmpty());
    EXPECT_EQ(disk.fileNames(), names);
    const QString copy = scratch.filePath(QStringLiteral("written.pdf"));
    ASSERT_TRUE(QFile::copy(pdf, copy));
    const QStringList pages = NPdfText::pages(copy);
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages.constFirst().contains(QStringLiteral("Parameter report")));
    EXPECT_TRUE(pages.constLast().contains(QStringLiteral("Row 149:")));
}

// A printout whose PDF is in place when the folder sync after the rename fails is printed: no
// reason comes back that the report and measuring pages would show as a file not written.
TEST(CQtPrinterDevice, APdfInPlaceWhoseFolderCannotBeSyncedIsPrinted)
{
    const QStringList report{QStringLiteral("Parameter report:=Title_0"),
                             QStringLiteral("Row 1:=value 1 rpm")};
    QTemporaryDir scratch;
    const QString pdf = scratch.filePath(QStringLiteral("report.pdf"));
    const QByteArray earlier("%PDF-1.4 an earlier printout\n");
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    QString reason;
    {
        const CDirectorySyncFault fault(EIO);
        EXPECT_EQ(CPrint().printReport(&report, QStringLiteral("Report"), pdf, &reason), 0);
    }
    EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
    EXPECT_TRUE(contentsOf(pdf).startsWith("%PDF-"));
    // The earlier file starts with %PDF- too, so it takes this comparison to show that it was
    // replaced.
    EXPECT_NE(contentsOf(pdf), earlier);
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("report.pdf")});
}
