/*
 * Runs the main window's print, HTML export and extended measurement printout and checks what
 * comes out, from report lists and message boxes to PDF and HTML files. A test prepares its
 * answers first, a handler in m_modal for dialogs and a path in m_nextFiles for file dialogs, then
 * triggers an action and looks at the recorded windows, opened files, boxes and the disk. Changes
 * to the page factory or the report texts have to come before the window is made. Expected rows
 * mostly come from the program's own report lists, so the tests compare the output with the data
 * behind it instead of with fixed texts. PDFs are read back with the command-line tools pdftotext,
 * pdfinfo and pdfimages.
 */
#include "CDriveMainFormFixture.h"

#include "../utilities/CFakePrinterDevice.h"
#include "NPdfText.h"
#include "CTemporaryHome.h"

#include "CPageFactory.h"
#include "EPageIDs.h"
#include "TDlgPrintForm.h"

#include "TBaseChartFrm.h"
#include "TBaseFormMeasureTool.h"
#include "TFormMotorPar0523.h"

#include "CHtmlFile.h"
#include "NReportList.h"

#include "CQtPrinterDevice.h"
#include "CqvnOption.h"
#include "NOptionIni.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <optional>

using namespace NMainFormTest;

namespace
{
// Lines at the head of a report list that the section and row checks skip with mid(). DATE_LINE
// counts from 0, so the date is the third of these four lines.
constexpr int TITLE_LINES = 4;
constexpr int DATE_LINE = 2;
constexpr int LOGIC_0523 = 21800523;
// 72 points and 25.4 mm both make an inch, so 100 mm are about 283.5 points.
constexpr double POINTS_PER_MM = 72.0 / 25.4;
const QString REPORT_EXPORTED = QStringLiteral("The HTML report was written.");

/// The report list with today's date in its title block replaced, as the golden files keep it.
QStringList withoutDate(QStringList report)
{
    // The text has to be formatted just as the report formats it. Where it does not occur in the
    // line, replace() changes nothing and the comparison with the golden file shows the real date.
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    // A report that broke off early may be shorter than the title block; it is returned as it is
    // instead of being indexed past its end.
    if (report.size() > DATE_LINE)
        report[DATE_LINE].replace(today, QStringLiteral("<date>"));
    return report;
}

QString goldenPath(const QString &name)
{
    // The macro is a string literal joined to the rest at compile time. The path ends in a slash
    // because the name is appended directly.
    return QStringLiteral(QVN_FIXTURE_DIR "/../shell/golden/") + name;
}

QString readText(const QString &path)
{
    // A file that cannot be opened gives an empty string, the same as an empty file, so callers
    // for whom the difference matters check for emptiness first.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// The words of a PDF page with their left edge in points (pdftotext -bbox).
QList<std::pair<QString, double>> pdfWords(const QString &pdf, int page)
{
    QProcess process;
    const QString number = QString::number(page);
    // The first and last page are the same number, which limits the output to one sheet, counted
    // from 1. The final dash sends the result to standard output instead of a file.
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-f"), number, QStringLiteral("-l"),
                   number, pdf, QStringLiteral("-")});
    // waitForFinished() is also false when the tool could not be started. The failure is recorded
    // without ending the test, because a function that returns a value cannot use the ASSERT
    // macros; the caller goes on with an empty list.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext -bbox failed";
        return {};
    }
    // Group 1 is the left edge and group 2 the word; the pairs are stored the other way round,
    // word first.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<std::pair<QString, double>> words;
    for (auto match = word.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
         match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        words.append({found.captured(2), found.captured(1).toDouble()});
    }
    return words;
}

QString pdfTitle(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    // The tool writes one "name: value" line per property. "Title:" has six characters, so mid(6)
    // leaves the value with its padding, which trimmed() removes. Without such a line the result
    // is empty and the comparison fails.
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("Title:")))
            return line.mid(6).trimmed();
    }
    return QString();
}

/// The rows of a report list: lines with a name and a value that are no layout marker.
QList<std::pair<QString, QString>> reportRows(const QStringList &report)
{
    // Layout markers stand in the value part of a line, so without this list a section heading
    // would pass as a row whose value is the marker.
    static const QStringList markers{NReportList::TITLE_0,     NReportList::TITLE_1,
                                     NReportList::TITLE_2,     NReportList::TITLE_3,
                                     NReportList::TABLE_0,     NReportList::TABLE_1,
                                     NReportList::TABLE_START, NReportList::TABLE_BODY,
                                     NReportList::PUR_HTML};
    QList<std::pair<QString, QString>> rows;
    for (const QString &line : report) {
        // Runs of blanks become one, as in the lines taken from the PDF; otherwise a name padded
        // in the list would not be found on the sheet.
        const QString name = NReportList::lineName(line).simplified();
        const QString value = NReportList::lineValue(line).simplified();
        if (!name.isEmpty() && !value.isEmpty() && !markers.contains(value, Qt::CaseInsensitive))
            rows.append({name, value});
    }
    return rows;
}

/// A motor-parameter page whose report section fails.
class TFailingMotorPage : public TFormMotorPar0523
{
public:
    using TFormMotorPar0523::TFormMotorPar0523;
    // Non-zero means failure. The list is left untouched and no reason is given, so the message
    // box has to fall back on its general sentence about the page.
    int getParamExportList(QStringList *) override { return 1; }
};

// The main window on the program's pages: the parameter report printed and exported through
// its actions, with the print selection, the print dialog and the save dialog answered by the
// test.
class TqvnMainFormReportTest : public CDriveMainFormFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in a called function only leaves that function. The wrapper ends this
        // one too, so nothing is set up on a half-made fixture.
        ASSERT_NO_FATAL_FAILURE(CDriveMainFormFixture::SetUp());
        // The opener is shared by the whole process, so the one found here is kept for TearDown().
        // While the test runs, an exported file is only noted by name and no browser starts.
        m_previousOpener = CHtmlFile::setFileOpener(
            [this](const QString &name) { m_htmlOpened.append(name); });
    }
    // Puts the opener back before the base class cleans up. The test's own opener holds a pointer
    // to this fixture and must not outlive it.
    void TearDown() override
    {
        (void)CHtmlFile::setFileOpener(m_previousOpener);
        CDriveMainFormFixture::TearDown();
    }

    /// The print selection answered with the boxes given (all when empty) and the print
    /// dialog with a PDF file; either may be cancelled.
    void answerPrinting(const QString &pdf, bool acceptSelection = true,
                        bool acceptPrintDialog = true, const QStringList &boxes = {})
    {
        // Everything is captured by copy, since the handler runs later, inside a triggered action,
        // when the arguments of this call are gone.
        m_modal = [=](QWidget &window) {
            if (auto *selection = qobject_cast<TDlgPrintForm *>(&window)) {
                // Each box is set one way or the other, so the selection does not depend on what
                // the form had ticked when it opened.
                for (QCheckBox *box : selection->findChildren<QCheckBox *>()) {
                    if (boxes.isEmpty())
                        box->setChecked(true);
                    else
                        box->setChecked(boxes.contains(box->objectName()));
                }
                // The form's own button handlers set the result that is returned below, so the
                // answer takes the same way as a user's click.
                if (acceptSelection)
                    selection->BtnOkClick();
                else
                    selection->BtnCancelClick();
                return selection->modalResult();
            }
            if (auto *dialog = qobject_cast<QPrintDialog *>(&window)) {
                // The PDF target is set even when the dialog is to be rejected. A file at that
                // path after a cancelled dialog would therefore show that printing went on
                // regardless.
                dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog->printer()->setOutputFileName(pdf);
                return int(acceptPrintDialog ? QDialog::Accepted : QDialog::Rejected);
            }
            // An unforeseen window fails the test but still gets an answer; 0 is the value of
            // QDialog::Rejected, so it counts as cancelled and does not block the run.
            ADD_FAILURE() << "unexpected window " << window.metaObject()->className();
            return 0;
        };
    }

    /// The window after its start, its default data made a series-80 type-71 device of the
    /// catalogue (the basic-device section needs a known device).
    TqvnMainForm &makeSettled()
    {
        // The article and the logic code have to belong to the same device. The full-report test
        // asserts that entry 4 of DRIVES has this code, so reordering that table shows up there.
        return makeShownAs(DRIVES[4].article, LOGIC_0523);
    }

    QString pdfPath(const QString &name) const
    {
        // The name is appended without a separator, so both alternatives have to end in one. With
        // a shot directory the file remains there for a look after the run.
        const QString directory = shotDirectory().isEmpty() ? m_base : shotDirectory() + u'/';
        const QString path = directory + name;
        // Removes what an earlier run left behind; otherwise the checks that a file exists, or
        // does not, could be answered by an old file.
        QFile::remove(path);
        return path;
    }

    // Fetches the list straight from the navigation, without the HTML file. A non-zero result
    // fails the test and prints the lines collected so far, which show where the report stopped.
    QStringList htmlReport()
    {
        QStringList report;
        EXPECT_EQ(form().navigation()->getHtmlExportList(&report), 0)
            << report.join(u'\n').toStdString();
        return report;
    }

    /// The program's pages, but for a motor-parameter page whose report section fails.
    CPageFactory *failingMotorPages()
    {
        // The factory is a member because m_pages keeps only a pointer to it. Only the variant for
        // LOGIC_0523 is replaced, so the failure shows just on the device that makeSettled() sets
        // up.
        m_failingPages = CPageFactory::programPages();
        m_failingPages.setVariantMaker(CPageFactory::EPage::MotorParam, LOGIC_0523,
                                       CPageFactory::withData<TFailingMotorPage>());
        return &m_failingPages;
    }

    // The files the program wanted to open, in order. An empty list stands for an export that was
    // cancelled or failed.
    QStringList m_htmlOpened;
    CHtmlFile::FileOpener m_previousOpener;
    CPageFactory m_failingPages;
};

// ---- report lists of every device type

class ReportOfType : public TqvnMainFormReportTest,
                     public testing::WithParamInterface<sDriveCase>
{
protected:
    // Starts the simulated drive of the current case; the test body then only has to read from it.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TqvnMainFormReportTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(startDrive(GetParam()));
    }
};

// Set QVN_UPDATE_GOLDEN=1 to write the golden files anew (and read them before keeping them).
TEST_P(ReportOfType, HtmlListOfTheReadDeviceMatchesItsGoldenFile)
{
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    const QStringList report = withoutDate(htmlReport());
    const QString golden = goldenPath(QStringLiteral("report-")
                                      + QString::fromLatin1(GetParam().name)
                                      + QStringLiteral(".txt"));
    // An update run does not stop after writing. The file is closed at the end of this block, then
    // read back and compared like in a normal run, which also proves that the report survives the
    // way through UTF-8 text.
    if (qEnvironmentVariableIntValue("QVN_UPDATE_GOLDEN") == 1) {
        QFile file(golden);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((report.join(u'\n') + u'\n').toUtf8());
    }
    const QString expected = readText(golden);
    // readText() gives an empty string for a missing file, so a device type without its golden
    // file is named here instead of failing as one long difference.
    ASSERT_FALSE(expected.isEmpty()) << "no golden file " << golden.toStdString();
    // The file ends in a newline that chopped(1) takes off; otherwise split() would add an empty
    // last line. "a", "b" is stored as two lines with a final newline and comes back as exactly
    // two entries.
    EXPECT_EQ(report, expected.chopped(1).split(u'\n'));
    EXPECT_TRUE(m_boxes.texts().isEmpty()) << m_boxes.texts().join(u'|').toStdString();
}

// Runs once for each entry of DRIVES, and the case's name is part of the golden file's name. A new
// entry therefore needs an update run before it can pass.
INSTANTIATE_TEST_SUITE_P(Devices, ReportOfType, testing::ValuesIn(DRIVES), driveCaseName);

// ---- printed report

TEST_F(TqvnMainFormReportTest, FullReportOf0523PrintsToPdfWithTitleSectionsAndPageNumbers)
{
    ASSERT_NO_FATAL_FAILURE(startDrive(DRIVES[4]));
    ASSERT_EQ(DRIVES[4].logicCode, LOGIC_0523);
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    const QStringList report = htmlReport();
    const QString pdf = pdfPath(QStringLiteral("report-0523.pdf"));
    answerPrinting(pdf);
    trigger("ACFilePrint");
    // The order counts: what to print is asked first, then where to print it.
    EXPECT_EQ(m_modalWindows, (QStringList{QStringLiteral("TDlgPrintForm"),
                                           QStringLiteral("QPrintDialog")}));
    const QStringList pages = NPdfText::pages(pdf);
    // With a single sheet the checks of page numbers and of rows kept on one sheet would prove
    // little. The assertion also guards the access to the first page below.
    ASSERT_GE(pages.size(), 2);

    // the job's title is the report's title, which heads the first sheet
    EXPECT_EQ(pdfTitle(pdf), QStringLiteral("Parameter report"));
    EXPECT_TRUE(pages.constFirst().trimmed().startsWith(QStringLiteral("Parameter report")));

    // every sheet ends with its number
    for (qsizetype page = 0; page < pages.size(); ++page) {
        // Trimming drops blank lines and the page break at the end of the sheet, so the last line
        // left is the footer. The index starts at 0 and the printed number at 1.
        const QStringList lines = pages[page].trimmed().split(u'\n');
        EXPECT_EQ(lines.constLast().trimmed(), QString::number(page + 1)) << "sheet " << page + 1;
    }

    // the sections in their order, and every row whole on one line of one sheet
    QStringList lines;
    // Runs parallel to lines: entry n is the sheet that line n came from. Both lists have to grow
    // together in the loop below.
    QList<int> sheetOfLine;
    for (qsizetype page = 0; page < pages.size(); ++page) {
        for (const QString &line : pages[page].split(u'\n')) {
            lines << line.simplified();
            sheetOfLine << int(page);
        }
    }
    qsizetype at = 0;
    // Searches from the current position on, not from the top, which is what makes both passes
    // below check the order. The position is captured by reference, so the passes move it on by
    // assigning to it.
    const auto find = [&](const QString &text) -> std::optional<qsizetype> {
        for (qsizetype line = at; line < lines.size(); ++line) {
            if (lines[line].contains(text))
                return line;
        }
        return std::nullopt;
    };
    for (const QString &line : report.mid(TITLE_LINES)) {
        if (NReportList::lineValue(line) != NReportList::TITLE_1)
            continue;
        const std::optional<qsizetype> found = find(NReportList::lineName(line).simplified());
        ASSERT_TRUE(found) << "section " << NReportList::lineName(line).toStdString();
        // Stays on the line found. A section out of order lies before this position and is not
        // found any more.
        at = *found;
    }
    // The rows are looked for from the top again, as the section pass has left the position at the
    // last heading.
    at = 0;
    constexpr qsizetype VALUE_LINES = 3;        // a long value goes on below, on the same sheet
    for (const auto &[name, value] : reportRows(report.mid(TITLE_LINES))) {
        const std::optional<qsizetype> found = find(name);
        ASSERT_TRUE(found) << "row " << name.toStdString();
        QString rowText;
        for (qsizetype line = *found;
             line < std::min(lines.size(), *found + VALUE_LINES)
             && sheetOfLine[line] == sheetOfLine[*found];
             ++line)
            rowText += lines[line] + u' ';
        // The value has to begin beside its name; only its further words may have wrapped, and
        // those are looked for in the joined text.
        EXPECT_TRUE(lines[*found].contains(value.section(u' ', 0, 0)))
            << name.toStdString() << " | " << value.toStdString();
        for (const QString &word : value.split(u' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(rowText.contains(word))
                << name.toStdString() << " | " << value.toStdString();
        // Goes past the line, unlike the section pass, so two rows with the same name have to be
        // printed on two lines.
        at = *found + 1;
    }

    // the values stand 100 mm from the sheet's left edge
    const auto rows = reportRows(report.mid(TITLE_LINES));
    ASSERT_FALSE(rows.isEmpty());
    // pdftotext reports single words, so only the first word of the value can be looked up, and it
    // is also the one that stands at the column's edge.
    const QString firstValue = rows.constFirst().second.section(u' ', 0, 0);
    bool seen = false;
    for (const auto &[word, left] : pdfWords(pdf, 1)) {
        // Only the first match on the sheet is measured, since the same word may occur again
        // further right or inside a sentence.
        if (word == firstValue && !seen) {
            seen = true;
            // Accepts 1.5 mm to either side, that is from about 279.2 to 287.7 points.
            EXPECT_NEAR(left, 100 * POINTS_PER_MM, 1.5 * POINTS_PER_MM) << word.toStdString();
        }
    }
    EXPECT_TRUE(seen) << firstValue.toStdString();

    // and the same data set as an HTML report beside it
    const QString html = pdfPath(QStringLiteral("report-0523.html"));
    m_nextFiles << html;
    trigger("acFileExpHtml");
    EXPECT_EQ(m_htmlOpened, QStringList{html});
    // The value is escaped before the search because the file holds it that way; a value with an
    // ampersand would not be found otherwise.
    EXPECT_TRUE(readText(html).contains(CHtmlFile::escaped(rows.constFirst().second)));
}

// The two flags go to answerPrinting() as they are, false meaning cancelled. With the selection
// cancelled the second flag has no effect, as the print dialog does not open.
struct sCancelCase
{
    const char *name;
    bool selection;
    bool printDialog;
    // The windows expected to appear, in their order; a dialog that opens after a cancelled one
    // makes the list too long.
    QStringList windows;
};

class PrintCancelled : public TqvnMainFormReportTest,
                       public testing::WithParamInterface<sCancelCase>
{
};

TEST_P(PrintCancelled, EitherDialogCancelledPrintsNothing)
{
    makeSettled();
    const QString pdf = pdfPath(QStringLiteral("cancelled.pdf"));
    answerPrinting(pdf, GetParam().selection, GetParam().printDialog);
    trigger("ACFilePrint");
    EXPECT_EQ(m_modalWindows, GetParam().windows);
    EXPECT_FALSE(QFile::exists(pdf));
    // Cancelling is the user's choice and not an error, so no message may follow it.
    EXPECT_TRUE(m_boxes.texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, PrintCancelled,
    testing::Values(sCancelCase{"selection", false, true, {QStringLiteral("TDlgPrintForm")}},
                    sCancelCase{"printDialog", true, false,
                                {QStringLiteral("TDlgPrintForm"), QStringLiteral("QPrintDialog")}}),
    [](const testing::TestParamInfo<sCancelCase> &info) { return std::string(info.param.name); });

TEST_F(TqvnMainFormReportTest, PrintDialogWithoutAPrinterOffersAPdfInTheDocumentsFolder)
{
    // With a printer installed the dialog starts on that printer instead of on a file, and the
    // offered path could not be checked.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed: the dialog offers it";
    // Has to stay in scope until the end of the test, since the offered path is compared with the
    // documents folder made in it.
    const CTemporaryHome home;
    const QString documents = home.makeDocuments();
    makeSettled();
    answerPrinting(pdfPath(QStringLiteral("offered.pdf")), true, false);
    QString offered;
    // Wraps the handler that answerPrinting() has just stored. The old one is copied into the
    // capture before m_modal is overwritten, so calling it does not lead back into this one.
    m_modal = [&offered, answer = m_modal](QWidget &window) {
        if (const auto *dialog = qobject_cast<QPrintDialog *>(&window)) {
            // Looks into Qt's own dialog by the object name of its file field. This has to happen
            // before the wrapped handler runs, which sets its own output file name. If the field
            // is not there, the placeholder makes the checks below fail with a readable text.
            const auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            offered = file ? file->text() : QStringLiteral("<no file field>");
        }
        return answer(window);
    };
    trigger("ACFilePrint");
    EXPECT_TRUE(offered.startsWith(documents)) << offered.toStdString();
    EXPECT_TRUE(offered.endsWith(QStringLiteral(".pdf"))) << offered.toStdString();
}

TEST_F(TqvnMainFormReportTest, WithoutReportTextsAFailedReportPrintsNothing)
{
    // The texts are removed before the window is made, so that it cannot have loaded them already.
    for (const QString &name :
         QDir(txtPath()).entryList({QStringLiteral("ParamBasic.*")}, QDir::Files))
        ASSERT_TRUE(QFile::remove(txtPath() + name));
    makeSettled();
    const QString pdf = pdfPath(QStringLiteral("untitled.pdf"));
    // Only the analog section is chosen, so nothing can take the place of the title block, which
    // needs the missing texts.
    answerPrinting(pdf, true, true, {QStringLiteral("CBAnalog")});
    trigger("ACFilePrint");
    // Both dialogs were answered, so the missing file is due to the report and not to a cancelled
    // dialog.
    EXPECT_EQ(m_modalWindows.size(), 2);
    EXPECT_FALSE(QFile::exists(pdf));

    // the basic-device section stands in for the title block
    answerPrinting(pdf, true, true, {QStringLiteral("CBBasicDevice")});
    // The path is the same and no file was there after the first attempt, so one found now comes
    // from this printout.
    trigger("ACFilePrint");
    EXPECT_TRUE(QFile::exists(pdf));
}

// ---- HTML report

TEST_F(TqvnMainFormReportTest, HtmlReportAsksForAnHtmlFileInTheDataDirectoryAndOpensIt)
{
    makeSettled();
    trigger("acFileExpHtml");                   // cancelled: nothing written
    ASSERT_EQ(m_fileDialogs.size(), 1);
    // Taken as a copy, because the list grows with the second export and a reference into it could
    // be left dangling.
    const TqvnMainForm::sFileDialog asked = m_fileDialogs.constFirst();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.filter, QStringLiteral("HTML file (*.html)"));
    EXPECT_EQ(asked.defaultSuffix, QStringLiteral("html"));
    EXPECT_TRUE(m_htmlOpened.isEmpty());

    // whatever the options name as the file folder
    ASSERT_EQ(CqvnOption().setIniStr(NOptionIni::SEC_OPTIONS, NOptionIni::KEY_FILE_PATH,
                                     dataPath()),
              0);
    const QString name = dataPath() + QStringLiteral("report.html");
    m_nextFiles << name;
    trigger("acFileExpHtml");
    ASSERT_EQ(m_fileDialogs.size(), 2);
    // The directory stays that of the first request although the option now names another folder;
    // the option has no say in where reports are offered.
    EXPECT_EQ(m_fileDialogs.last().directory, asked.directory);
    EXPECT_NE(m_fileDialogs.last().directory, dataPath());

    EXPECT_EQ(m_htmlOpened, QStringList{name});
    const QString html = readText(name);
    const QString caption = CHtmlFile::escaped(form().getCaptionText());
    EXPECT_TRUE(html.contains(QStringLiteral("<title>") + caption + QStringLiteral("</title>")))
        << html.left(600).toStdString();
    const QString styleSheet = readText(iniPath() + QStringLiteral("StyleSheet.css")).trimmed();
    // Every text contains the empty string, so without this check a missing style sheet would let
    // the next one pass.
    ASSERT_FALSE(styleSheet.isEmpty());
    EXPECT_TRUE(html.contains(styleSheet)) << "the style sheet is inlined";
    EXPECT_EQ(form().statusLine().text, REPORT_EXPORTED);
    EXPECT_EQ(form().statusLine().state, E_STATE_SUCCESS);
    const QStringList report = htmlReport();
    // Samples the first five rows instead of all. The list has to hold at least that many, as
    // first() does not accept a larger count.
    for (const auto &[label, value] : reportRows(report).first(5))
        EXPECT_TRUE(html.contains(CHtmlFile::escaped(label))) << label.toStdString();
    EXPECT_TRUE(m_boxes.texts().isEmpty());
}

TEST_F(TqvnMainFormReportTest, HtmlReportThatCannotBeWrittenIsNeitherOpenedNorLeftBehind)
{
    makeSettled();
    // A plain file used as if it were a folder: nothing can be created below it, so the write
    // fails whatever rights the user has.
    const QString notAFolder = plainFileInDataFolder();
    m_nextFiles << notAFolder + QStringLiteral("/report.html");
    trigger("acFileExpHtml");
    EXPECT_TRUE(m_htmlOpened.isEmpty());
    EXPECT_EQ(m_boxes.texts().size(), 1);
    // Hidden files are listed too, so a temporary file left by the failed attempt would be
    // noticed. The file standing in the way has to keep its content as well.
    EXPECT_EQ(QDir(dataPath()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain"});
    EXPECT_EQ(readText(notAFolder), QStringLiteral("x"));
    EXPECT_NE(form().statusLine().text, REPORT_EXPORTED);
}

// The window on the program's pages, but for a motor-parameter page whose report section
// fails.
class FailingReportSection : public TqvnMainFormReportTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TqvnMainFormReportTest::SetUp());
        // Done in SetUp() so that the factory is in place when the test makes its window.
        m_pages = failingMotorPages();
    }
};

TEST_F(FailingReportSection, HtmlReportIsNeitherWrittenNorOpenedAndTheBoxNamesTheSection)
{
    makeSettled();
    const QString name = dataPath() + QStringLiteral("report.html");
    m_nextFiles << name;
    trigger("acFileExpHtml");
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_TRUE(m_htmlOpened.isEmpty());
    ASSERT_EQ(m_boxes.texts().size(), 1);
    // Only the beginning is compared here; the cases of ReportWithAFailingSection check the
    // complete text with the section's name and the reason.
    EXPECT_TRUE(m_boxes.texts().first().startsWith(
        QStringLiteral("The report was not written: the section \"")))
        << m_boxes.texts().first().toStdString();
    EXPECT_NE(form().statusLine().text, REPORT_EXPORTED);
}

TEST_F(TqvnMainFormReportTest, NamesFromADataFileAreEscapedInTheHtmlReport)
{
    makeSettled();
    const QString motorName = QStringLiteral("M<1 & 2");
    ASSERT_EQ(data().setUniData(NSMD_UNI::NAME, CEditValue(motorName), 0), 0);
    const QString file = dataPath() + QStringLiteral("escaped.qvn");
    m_nextFiles << file;
    trigger("acFileSaveAs");
    ASSERT_TRUE(QFile::exists(file));
    // Overwrites the name in memory after saving, so that the name checked further down can only
    // have come from the file.
    ASSERT_EQ(data().setUniData(NSMD_UNI::NAME, CEditValue(QStringLiteral("other")), 0), 0);
    m_nextFiles << file;
    m_boxes.answer(EMsgResult::No);             // the changed name need not be saved
    trigger("acFileOpen");
    ASSERT_EQ(data().getUniData(NSMD_UNI::NAME, 0).getText(), motorName);

    const QString name = dataPath() + QStringLiteral("escaped.html");
    m_nextFiles << name;
    trigger("acFileExpHtml");
    const QString html = readText(name);
    EXPECT_TRUE(html.contains(QStringLiteral("M&lt;1 &amp; 2"))) << html.toStdString();
    // The raw name may not occur anywhere in the file, so one escaped place does not hide another
    // that was missed.
    EXPECT_FALSE(html.contains(motorName));
}

// ---- a section that cannot be written

enum class EFailingSection
{
    UnknownArticle,             ///< the basic-device section: the catalogue lacks the article
    MotorPage,                  ///< the first motor's section fails without saying why
    ReportTexts,                ///< the title block: no report texts
};

struct sFailedSectionCase
{
    const char *name;
    bool html;                  ///< the HTML export, else the printout
    EFailingSection failing;
    QStringList printed;        ///< the sections chosen for the printout; empty: all
    // The complete text of the one box expected, with the section and the reason; it is compared
    // word for word.
    const char *box;
};

class ReportWithAFailingSection : public TqvnMainFormReportTest,
                                  public testing::WithParamInterface<sFailedSectionCase>
{
};

TEST_P(ReportWithAFailingSection, NamesTheSectionAndWhyAndWritesNothing)
{
    const sFailedSectionCase &c = GetParam();
    // The two failures prepared here have to be in place before the window is made. The unknown
    // article comes after it, because it changes the data the window has set up.
    if (c.failing == EFailingSection::MotorPage)
        m_pages = failingMotorPages();
    if (c.failing == EFailingSection::ReportTexts) {
        for (const QString &name :
             QDir(txtPath()).entryList({QStringLiteral("ParamBasic.*")}, QDir::Files))
            ASSERT_TRUE(QFile::remove(txtPath() + name));
    }
    makeSettled();
    if (c.failing == EFailingSection::UnknownArticle) {
        // a type without the drive-behaviour section, which would stand in for it
        (void)data().setData(E_WDUGL_CODE_ART_NUMBER,
                             CEditValue(QStringLiteral("047.80.5099A")));
        (void)data().setData(E_WDU_LOGIC_CODE, CEditValue(int(NSDataConst::E_DEVICE_80_50)));
        (void)form().perform(CMainFormMessages::WM_DATA_CHANGED, 0, 0);
        // Changing the article may bring up boxes of its own. They are dropped so that the count
        // below covers the report alone.
        m_boxes.clear();
    }
    const QString pdf = pdfPath(QStringLiteral("failed.pdf"));
    const QString html = dataPath() + QStringLiteral("failed.html");

    if (c.html) {
        m_nextFiles << html;
        trigger("acFileExpHtml");
    } else {
        answerPrinting(pdf, true, true, c.printed);
        trigger("ACFilePrint");
        // The failure may only come after both dialogs were accepted; a refusal before them would
        // also write no file and would otherwise go unnoticed.
        ASSERT_EQ(m_modalWindows.size(), 2) << "the print selection and the print dialog";
    }

    // One box for the whole report, however many sections follow the failed one. It is asserted
    // because last() needs an entry.
    ASSERT_EQ(m_boxes.count(), 1) << m_boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(m_boxes.last().text, QString::fromUtf8(c.box));
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_FALSE(QFile::exists(html));
    EXPECT_TRUE(m_htmlOpened.isEmpty());
}

// The case without report texts prints only the analog section. With all sections chosen, the
// basic-device section would stand in for the title block and the report would be printed.
INSTANTIATE_TEST_SUITE_P(
    Sections, ReportWithAFailingSection,
    testing::Values(
        sFailedSectionCase{
            "printUnknownArticle", false, EFailingSection::UnknownArticle, {},
            "The report was not printed: the section \"Basic device\" could not be written. "
            "The article number 047.80.5099A is not in the device catalogue (Device.xml)."},
        sFailedSectionCase{
            "htmlUnknownArticle", true, EFailingSection::UnknownArticle, {},
            "The report was not written: the section \"Basic device\" could not be written. "
            "The article number 047.80.5099A is not in the device catalogue (Device.xml)."},
        sFailedSectionCase{
            "printFailingMotorPage", false, EFailingSection::MotorPage, {},
            "The report was not printed: the section \"Motor set 1\" could not be written. "
            "The page could not put its values into the report."},
        sFailedSectionCase{
            "htmlFailingMotorPage", true, EFailingSection::MotorPage, {},
            "The report was not written: the section \"Motor set 1\" could not be written. "
            "The page could not put its values into the report."},
        sFailedSectionCase{
            "printWithoutReportTexts", false, EFailingSection::ReportTexts,
            {QStringLiteral("CBAnalog")},
            "The report was not printed: the section \"Title block\" could not be written. "
            "The text file \"ParamBasic\" could not be loaded."}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- extended measurement printout

// The measurement page of an offline window on a series-80 type-71 data set; its motor page
// fails its section when asked to.
class ExtendedPrintout : public TqvnMainFormReportTest
{
protected:
    TBaseFormMeasureTool *measurePage(bool failingMotorSection)
    {
        // Set on each call, back to null as well, so that a whole printout after a failing one
        // does not keep the failing pages.
        m_pages = failingMotorSection ? failingMotorPages() : nullptr;
        makeSettled();
        form().navigation()->pageControl()->setCurrentIndex(2);
        (void)form().navigation()->toolsTree()->setActiveNode(0, PAGE_MEASURE, 0);
        // Lets the events queued by the page change run before the page is looked for and its
        // visibility checked.
        QCoreApplication::processEvents();
        auto *page = form().navigation()->pageArea()->findChild<TBaseFormMeasureTool *>();
        EXPECT_TRUE(page && page->isVisible());
        // A hidden page counts as missing. The callers assert on the result, since this function
        // returns a value and cannot end the test itself.
        return page && page->isVisible() ? page : nullptr;
    }

    /// The texts printed, sheet after sheet.
    static QStringList printedTexts(const CFakePrinterDevice &printer)
    {
        QStringList texts;
        for (const CFakePrinterDevice::sPage &page : printer.pages()) {
            for (const CFakePrinterDevice::sText &text : page.texts)
                texts << text.text;
        }
        return texts;
    }
    static qsizetype printedImages(const CFakePrinterDevice &printer)
    {
        qsizetype images = 0;
        for (const CFakePrinterDevice::sPage &page : printer.pages())
            images += page.images.size();
        return images;
    }
    /// The lowest text of every sheet: its number.
    static QStringList sheetNumbers(const CFakePrinterDevice &printer)
    {
        QStringList numbers;
        for (const CFakePrinterDevice::sPage &page : printer.pages()) {
            const CFakePrinterDevice::sText *lowest = nullptr;
            for (const CFakePrinterDevice::sText &text : page.texts) {
                // y grows downwards, so the largest one is the lowest text. A sheet without texts
                // gives an empty entry, which keeps the list in step with the printer's pages.
                if (!lowest || text.y > lowest->y)
                    lowest = &text;
            }
            numbers << (lowest ? lowest->text : QString());
        }
        return numbers;
    }

    /// For every printed body (its sheets from one numbered 1 on): whether it shows the text.
    static QList<bool> bodiesWith(const CFakePrinterDevice &printer, const QString &text)
    {
        QList<bool> bodies;
        const QStringList numbers = sheetNumbers(printer);
        for (qsizetype sheet = 0; sheet < printer.pages().size(); ++sheet) {
            // A sheet numbered 1 opens a new body, and the sheets after it belong to that body
            // until the next 1. Sheets numbered 1, 2, 1 with the text only on the second give
            // true, false.
            if (numbers[sheet] == QStringLiteral("1"))
                bodies << false;
            // Sheets before the first one numbered 1 belong to no body and are left out.
            if (bodies.isEmpty())
                continue;
            for (const CFakePrinterDevice::sText &printed : printer.pages()[sheet].texts)
                bodies.last() = bodies.last() || printed.text == text;
        }
        return bodies;
    }
};

TEST_F(ExtendedPrintout, PartsKeepTheirPlacesWhenTheMotorSectionFails)
{
    // The whole printout runs first as the counterpart: it shows that the header and the motor
    // heading are really printed when nothing fails, so their absence in the second round means
    // something.
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failing motor section" : "whole");
        TBaseFormMeasureTool *page = measurePage(failing);
        ASSERT_NE(page, nullptr);
        QStringList header;
        QStringList parameters;
        ASSERT_EQ(page->getHeaderPrintList(&header), 0);
        ASSERT_EQ(page->getParmPrintList(&parameters), 0);
        ASSERT_FALSE(parameters.isEmpty());
        CFakePrinterDevice printer;
        // Takes the place of the printer dialog and runs the job at once on the recording device.
        // That device is captured by reference and has to live as long as the page may print.
        page->setPrinterChooser([&printer](const TBaseFormMeasureTool::FPrintJob &job) {
            job(printer);
        });
        page->AcPrintAdvDlg->trigger();

        ASSERT_GE(printer.beginCount(), 1);
        const QStringList texts = printedTexts(printer);
        // A header without its motor section would describe the curves only in part, so it is left
        // out altogether, while the parameters and the curve pictures are still printed.
        EXPECT_EQ(texts.contains(NReportList::lineName(header.constFirst())), !failing)
            << "the header only with its motor section";
        EXPECT_EQ(texts.contains(QStringLiteral("Motor 1")), !failing);
        for (const auto &[label, value] : reportRows(parameters))
            EXPECT_TRUE(texts.contains(label)) << label.toStdString();
        EXPECT_EQ(printedImages(printer), page->graphCount()) << "every curve picture";
        // The job's title is taken from the header list and does not depend on whether the header
        // was printed.
        EXPECT_EQ(printer.jobTitle(), NReportList::lineName(header.constFirst()));
        // Ends the window while the printer its page refers to still exists; the next round makes
        // a new window with the other set of pages.
        m_form.reset();
    }
}

// Two copies of page numbers 0 and 1: each body starts on a sheet numbered 1, and only the
// body of page number 0 has rows.
struct sCopiesCase
{
    const char *name;
    bool collate;
    // One entry for each body in printing order, as bodiesWith() returns them: true where the
    // header's first line was printed.
    QList<bool> withRows;
};

class ExtendedCopies : public ExtendedPrintout, public testing::WithParamInterface<sCopiesCase>
{
};

TEST_P(ExtendedCopies, CollatedCopiesAreWholeSetsOtherwiseEachSheetRepeats)
{
    TBaseFormMeasureTool *page = measurePage(false);
    ASSERT_NE(page, nullptr);
    CFakePrinterDevice printer;
    printer.copies = 2;
    printer.collate = GetParam().collate;
    printer.firstPage = 0;                      // the second page number has no rows left
    printer.lastPage = 1;
    page->setPrinterChooser([&printer](const TBaseFormMeasureTool::FPrintJob &job) {
        job(printer);
    });
    page->AcPrintAdvDlg->trigger();
    QStringList header;
    ASSERT_EQ(page->getHeaderPrintList(&header), 0);
    EXPECT_EQ(bodiesWith(printer, NReportList::lineName(header.constFirst())), GetParam().withRows);
}

// Page numbers 0 and 1 in two copies come as 0, 1, 0, 1 when collated and as 0, 0, 1, 1 when not.
// Only number 0 has rows, which gives the two patterns below.
INSTANTIATE_TEST_SUITE_P(
    Collation, ExtendedCopies,
    testing::Values(sCopiesCase{"collated", true, {true, false, true, false}},
                    sCopiesCase{"uncollated", false, {true, true, false, false}}),
    [](const testing::TestParamInfo<sCopiesCase> &info) { return std::string(info.param.name); });

// The motor section names the set the curves were recorded with, whichever set the motor page
// was left on and whichever is active when printing; without a recording, the active one.
struct sMotorHeadingCase
{
    const char *name;
    // Motor sets count from 0 here and from 1 in the heading, so set 2 is printed as "Motor 3".
    int recordedWith;           // -1: no recording
    int activeAtPrint;
    const char *heading;
};

class ExtendedMotorHeading : public ExtendedPrintout,
                             public testing::WithParamInterface<sMotorHeadingCase>
{
};

TEST_P(ExtendedMotorHeading, NamesTheMotorSetOfTheCurves)
{
    const sMotorHeadingCase &c = GetParam();
    TBaseFormMeasureTool *page = measurePage(false);
    ASSERT_NE(page, nullptr);
    // Three steps beyond the first motor page is the fourth set. None of the cases expects "Motor
    // 4", so a heading taken from the open page would be noticed.
    const int fourthMotor = PAGE_MOTOR_PARAM + PAGE_MOTOR_STEP * 3;
    ASSERT_EQ(form().navigation()->showMotorPage(fourthMotor, false), 0);
    if (c.recordedWith >= 0) {
        // The set has to be active before the recording starts, because that is the one the
        // heading must name. Stopping at once is enough, as no curve points are needed.
        ASSERT_EQ(data().setRntData(E_RNT_MOTOR_SET, CEditValue(c.recordedWith)), 0);
        page->BtnStartClick();
        page->BtnStopClick();
    }
    // Changed only after the recording, so that the set of the curves and the active set can
    // differ, as in the case with 2 and then 1.
    ASSERT_EQ(data().setRntData(E_RNT_MOTOR_SET, CEditValue(c.activeAtPrint)), 0);
    CFakePrinterDevice printer;
    page->setPrinterChooser([&printer](const TBaseFormMeasureTool::FPrintJob &job) {
        job(printer);
    });
    page->AcPrintAdvDlg->trigger();

    // Anchored at both ends, so only a text that is nothing but the heading matches. The
    // comparison with a list of one then also fails on a second heading.
    static const QRegularExpression motorHeading(QStringLiteral("^Motor \\d$"));
    EXPECT_EQ(printedTexts(printer).filter(motorHeading),
              QStringList{QString::fromLatin1(c.heading)});
}

// The last case has no recording, so the active set 1 decides and the heading is "Motor 2".
INSTANTIATE_TEST_SUITE_P(
    Recordings, ExtendedMotorHeading,
    testing::Values(sMotorHeadingCase{"recordedWithTheThird", 2, 2, "Motor 3"},
                    sMotorHeadingCase{"activeChangedSince", 2, 1, "Motor 3"},
                    sMotorHeadingCase{"recordedWithTheFirst", 0, 1, "Motor 1"},
                    sMotorHeadingCase{"noRecording", -1, 1, "Motor 2"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TqvnMainFormReportTest, ExtendedPrintoutOfARecordedDriveEndsInAPdf)
{
    ASSERT_NO_FATAL_FAILURE(startDrive(DRIVES[4]));
    ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    (void)form().navigation()->toolsTree()->setActiveNode(0, PAGE_MEASURE, 0);
    QCoreApplication::processEvents();
    auto *page = form().navigation()->pageArea()->findChild<TBaseFormMeasureTool *>();
    ASSERT_TRUE(page && page->isVisible());

    // a short recording of the running drive
    const auto click = [page](const char *name) {
        // The assertion leaves only the lambda when a button is missing; the test itself goes on
        // until a later check stops it.
        auto *button = page->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    };
    ASSERT_EQ(data().setData(CWduData(89), CEditValue(1)), 0);      // commanded from here
    ASSERT_NO_FATAL_FAILURE(send());
    click("BtnCtrlConvOn");
    // The click only starts the change; the test waits until the enabled state has come back from
    // the drive before it gives the start command.
    ASSERT_TRUE(waitUntil([this]() {
        return data().getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 1;
    }));
    click("BtnCtrlStartOn");
    auto *tabs = page->findChild<QTabWidget *>(QStringLiteral("PageCtrlCurve"));
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentWidget(page->findChild<QWidget *>(QStringLiteral("TabSheetCurve")));
    click("BtnStart");
    const QList<TBaseChartFrm *> charts = page->findChildren<TBaseChartFrm *>();
    ASSERT_FALSE(charts.isEmpty());
    // Waits for a first point, since stopping earlier would leave an empty recording. The data
    // comes from the running drive, hence the longer limit of ten seconds.
    ASSERT_TRUE(waitUntil([&]() { return charts.first()->pointCount() > 0; }, 10s));
    click("BtnStop");
    click("BtnCtrlStopOn");
    // The same button as at the start; with the converter on, a click switches it off, which the
    // wait below confirms.
    click("BtnCtrlConvOn");
    ASSERT_TRUE(waitUntil([this]() {
        return data().getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 0;
    }));

    QStringList header;
    QStringList parameters;
    ASSERT_EQ(page->getHeaderPrintList(&header), 0);
    ASSERT_EQ(page->getParmPrintList(&parameters), 0);
    const QString pdf = pdfPath(QStringLiteral("measure-extended.pdf"));
    page->setPrinterChooser([&pdf](const TBaseFormMeasureTool::FPrintJob &job) {
        // The printer lives only inside the chooser. Its job is finished and the file complete
        // when the lambda returns, so the PDF can be read right after the trigger.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        CQtPrinterDevice device(printer, pdf);
        job(device);
    });
    // The answer has to be ready before the action runs, as a box that opens during printing is
    // answered on the spot.
    m_boxes.answer(EMsgResult::Ok);
    page->AcPrintAdvDlg->trigger();

    // Sheets and lines are joined into one text with single blanks, so a label that wraps in the
    // print is still found.
    const QString text = NPdfText::pages(pdf).join(u'\n').simplified();
    EXPECT_TRUE(text.contains(NReportList::lineName(header.constFirst()).simplified()));
    EXPECT_TRUE(text.contains(QStringLiteral("Motor ")));
    for (const auto &[label, value] : reportRows(parameters))
        EXPECT_TRUE(text.contains(label)) << label.toStdString();
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    // Also false when the tool cannot be started; without this check its empty output would look
    // like a PDF without pictures.
    ASSERT_TRUE(images.waitForFinished(30000));
    const QStringList listed = QString::fromUtf8(images.readAllStandardOutput())
                                   .split(u'\n', Qt::SkipEmptyParts)
                                   .mid(2);        // two header lines
    EXPECT_EQ(listed.size(), page->graphCount()) << "one picture per curve";
}
} // namespace
