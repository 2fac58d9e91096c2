/*
 * Checks how the error list leaves the page, as a saved text file, on a printer or as a PDF, and
 * whether its texts and columns hold in four languages. The page gets its dialogs through
 * callbacks, so a test sets the file chooser, printer chooser or dialog runner first and then
 * calls the button's handler. Printing goes either to a fake device that records its sheets and
 * can be told to fail, or into real PDF files. The memo's lines are the reference for saved and
 * printed output, and the recorded message boxes show whether a failure was reported once.
 */
#include "TFormErrorListFixture.h"

#include "TDlgCommentForm.h"

#include "CFakePrinterDevice.h"
#include "CMainFormRecorder.h"
#include "CSimulatedDriveFixture.h"
#include "CTemporaryHome.h"
#include "../common/CPageFormFixture.h"

#include "CCustomData.h"

#include "CQtPrinterDevice.h"
#include "CTextFile.h"
#include "NDisplayWidth.h"

#include <QDir>
#include <QFontMetricsF>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QToolButton>

#include "NPdfText.h"
#include "NShippedTexts.h"
#include "NSystem.h"

#include "../../CFullFileSystem.h"
#include "CFileModesHonoured.h"

#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <cerrno>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace
{
using namespace NErrorListTest;

// ---- saving --------------------------------------------------------------------------------

TEST_F(TFormErrorListTest, SaveOffersTheTextFiltersInTheUsersFolderAndWritesUtf8)
{
    const CTemporaryHome home;
    const QString documents = home.makeDocuments();
    const QString lists = home.path() + QStringLiteral("lists/");
    ASSERT_TRUE(QDir().mkpath(lists));
    TFormErrorList page(nullptr, nullptr, m_data.get());
    page.show();
    QList<TFormErrorList::sSaveDialog> asked;
    // A blank and an umlaut in the name put the path handling to the test along with the contents.
    const QString file = lists + QStringLiteral("Fehler ä.txt");
    page.setFileChooser([&](const TFormErrorList::sSaveDialog &dialog) {
        asked << dialog;
        return file;
    });
    page.BtnSaveClick();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].directory, documents) << "not the installation's, which may be deleted";
    EXPECT_EQ(asked[0].defaultSuffix, "txt");
    // Each filter is a translated description with the pattern appended, and the text filter has
    // to come first, in line with the default suffix.
    EXPECT_EQ(asked[0].nameFilters,
              QStringList({englishText("Main", 5) + " (*.TXT)", englishText("Main", 6) + " (*.PAS)"}));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Every line ends with a newline, the last one included: the lines a and b are saved as
    // "a\nb\n".
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), page.memoLines().join(u'\n') + u'\n');
    EXPECT_EQ(m_boxes.count(), 0);

    page.BtnSaveClick();                                // starts where the last list went
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].directory, lists);

    // An empty name is how the chooser reports a cancelled dialog. That is no error, so no box may
    // appear.
    page.setFileChooser([](const TFormErrorList::sSaveDialog &) { return QString(); });
    page.BtnSaveClick();                                // cancelled
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TFormErrorListTest, FailedSaveSaysSoAndLeavesNoFile)
{
    TFormErrorList page(nullptr, nullptr, m_data.get());
    // The folder "missing" is not created, so the file can't be opened for writing.
    const QString file = base() + QStringLiteral("missing/list.txt");
    page.setFileChooser([&](const TFormErrorList::sSaveDialog &) { return file; });
    page.BtnSaveClick();
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    EXPECT_TRUE(m_boxes.last().text.startsWith(englishText("Message", 2)));
    EXPECT_FALSE(QFile::exists(file));
}

// The main window's status line tells a saved list; a cancelled or failed save tells nothing
// there (a failure has its box).
TEST_F(TFormErrorListTest, OnlyASuccessfulSaveSaysSoInTheStatusLine)
{
    struct sCase
    {
        const char *name;
        QString file;                   ///< the one chosen; empty: cancelled
        bool saved;
    };
    const sCase cases[] = {
        {"cancelled", QString(), false},
        {"failed", base() + QStringLiteral("missing/list.txt"), false},
        {"saved", base() + QStringLiteral("list.txt"), true},
    };
    // The one message expected after a successful save. Whole lists of messages are compared
    // below, so a second message or one with another state would fail as well.
    const CMainFormRecorder::sMessage savedStatus{
        CMainFormMessages::WM_STATUS_TEXT, TFormErrorList::STATUS_LIST_SAVED,
        CMainFormMessages::statusLParam(E_STATE_SUCCESS, true)};
    TFormErrorList page(nullptr, nullptr, m_data.get());
    for (const sCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each round keeps the messages of the earlier cases out of the
        // comparison.
        const CMainFormRecorder mainForm;
        page.setFileChooser([&c](const TFormErrorList::sSaveDialog &) { return c.file; });
        page.BtnSaveClick();
        EXPECT_EQ(!c.file.isEmpty() && QFile::exists(c.file), c.saved);
        EXPECT_EQ(mainForm.messages(), c.saved ? QList<CMainFormRecorder::sMessage>{savedStatus}
                                               : QList<CMainFormRecorder::sMessage>{});
    }
    // The boxes add up over all three cases: none for the cancelled save, one for the failed one,
    // none for the saved one.
    EXPECT_EQ(m_boxes.count(), 1) << "the failure's";

    for (const char *extension : {"ENG", "GER", "JPN", "CHS"}) {
        CTextFile main;
        ASSERT_EQ(main.loadFile(QStringLiteral(QVN_RESOURCE_DIR "/Txt/Main.")
                                + QString::fromLatin1(extension)),
                  CTextFile::LOAD_OK);
        bool found = false;
        // The message names its text by number, so that number must exist in the Main file of each
        // language. The found flag tells a missing entry from one that is there but empty.
        const QString text = main.getText(QStringLiteral("Message"),
                                          TFormErrorList::STATUS_LIST_SAVED, found);
        EXPECT_TRUE(found && !text.isEmpty()) << extension;
        if (QLatin1String(extension) == QLatin1String("ENG")) {
            EXPECT_EQ(text, QStringLiteral("The error list was saved."));
        }
    }
}

// ---- printing ------------------------------------------------------------------------------

/// The whole memo printed to a PDF file, as the print dialog gives it.
void printWholeTo(TFormErrorList &page, const QString &pdf)
{
    // The printer and the device are locals of this callback, so the job has to run inside it and
    // can't be kept for later.
    page.setPrinterChooser([&pdf](const TFormErrorList::FPrintJob &job) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        CQtPrinterDevice device(printer, pdf);
        job(device, true);
    });
    page.BtnPrintClick();
}

// Gives the page a memo of known length and the fake printer a sheet of known height, so that the
// contents of each sheet can be computed: the memo line with index n stands on sheet n / 7.
// Expected texts are taken from memoLines(), which keeps the tests independent of the wording.
class TFormErrorListPrint : public TFormErrorListTest
{
protected:
    static constexpr int LINE_HEIGHT = 100;                 // 10 points on the fake
    // The first line stands at 300 and the last may start at 1200 - 3 * 100 = 900, which gives
    // (900 - 300) / 100 + 1 = 7 lines.
    static constexpr int PAGE_HEIGHT = 1200;                // lines at 300 to 900: 7 a page
    static constexpr int LINES_PER_PAGE = 7;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TFormErrorListTest::SetUp());
        m_printer.values.pageHeight = PAGE_HEIGHT;
        m_page = std::make_unique<TFormErrorList>(nullptr, nullptr, m_data.get());
        // 6 heading lines, 2 of the comments heading, 14 comments, the offline line: 23
        QStringList comments;
        for (int index = 0; index < 14; ++index)
            comments << QStringLiteral("c%1").arg(index);
        // The comments are captured by value because the page keeps this runner after SetUp() has
        // returned, when a reference to the local list would dangle.
        m_page->setDialogRunner([comments](QDialog &dialog) {
            // The cast to a reference throws when the page opens some other dialog, so a wrong
            // dialog fails the test at once.
            auto &comment = dynamic_cast<TDlgCommentForm &>(dialog);
            comment.Memo->setPlainText(comments.join(u'\n'));
            comment.BtnOKClick();
            return dialog.result();
        });
        m_page->show();
        m_page->BtnCommentClick();
        // The sheet numbers in the tests rest on this length, so set-up stops here if the memo has
        // any other.
        ASSERT_EQ(m_page->memoLines().size(), 23);
    }

    // With false the job prints the range set in the fake's firstPage and lastPage, which count
    // from 0; with true it prints the whole memo.
    void print(bool wholeMemo)
    {
        m_page->setPrinterChooser([this, wholeMemo](const TFormErrorList::FPrintJob &job) {
            job(m_printer, wholeMemo);
        });
        m_page->BtnPrintClick();
    }

    /// The memo lines each sheet begins with.
    QStringList firstLinesOfSheets() const
    {
        QStringList first;
        // A sheet without text gives a marker, so a blank page shows up in the comparison and
        // texts[0] is not read from an empty list.
        for (const CFakePrinterDevice::sPage &sheet : m_printer.pages())
            first << (sheet.texts.isEmpty() ? QStringLiteral("<empty>") : sheet.texts[0].text);
        return first;
    }
    QString lineOfPage(int page) const { return m_page->memoLines()[page * LINES_PER_PAGE]; }

    CFakePrinterDevice m_printer;
};

TEST_F(TFormErrorListPrint, WholeMemoPrintsPageAfterPageInTheLayout)
{
    print(true);
    // Checks the calculation by itself, so that a wrong line count is told apart from a fault in
    // the drawing.
    EXPECT_EQ(TFormErrorList::linesPerPage(PAGE_HEIGHT, LINE_HEIGHT), LINES_PER_PAGE);
    EXPECT_EQ(m_printer.jobTitle(), englishText("Lines", 0));
    ASSERT_EQ(m_printer.pages().size(), 4);                 // 7 + 7 + 7 + 2
    QStringList printed;
    for (const CFakePrinterDevice::sPage &sheet : m_printer.pages()) {
        for (int index = 0; index < sheet.texts.size(); ++index) {
            const CFakePrinterDevice::sText &text = sheet.texts[index];
            EXPECT_EQ(text.x, 200);
            // The position starts anew on each sheet: its third line, index 2, stands at 500
            // whichever sheet it is on.
            EXPECT_EQ(text.y, 300 + index * LINE_HEIGHT);
            EXPECT_LE(text.y, PAGE_HEIGHT - 3 * LINE_HEIGHT);
            printed << text.text;
        }
    }
    EXPECT_EQ(printed, m_page->memoLines()) << "every line once, in order";
    EXPECT_EQ(m_printer.pages()[3].texts.size(), 2);
    EXPECT_EQ(m_printer.strayDrawings(), 0);
    EXPECT_FALSE(m_printer.isOpen());
}

TEST_F(TFormErrorListPrint, RangePrintsExactlyThosePages)
{
    m_printer.firstPage = 1;                                // pages 2 and 3 of the dialog
    m_printer.lastPage = 2;
    print(false);
    EXPECT_EQ(firstLinesOfSheets(), QStringList({lineOfPage(1), lineOfPage(2)}));
    m_printer.firstPage = 0;
    m_printer.lastPage = 0;
    print(false);
    EXPECT_EQ(firstLinesOfSheets(), QStringList({lineOfPage(0)}));
    // The fake holds the sheets of the latest job, so one sheet is expected here and not three
    // together with the job before.
    ASSERT_EQ(m_printer.pages().size(), 1);
    EXPECT_EQ(m_printer.pages()[0].texts.size(), LINES_PER_PAGE);
    m_printer.firstPage = 3;                                // past the end: up to the last
    m_printer.lastPage = 9;
    print(false);
    EXPECT_EQ(firstLinesOfSheets(), QStringList({lineOfPage(3)}));
}

TEST_F(TFormErrorListPrint, CopiesAreCollatedOrRepeatedPageByPage)
{
    m_printer.copies = 2;
    m_printer.firstPage = 0;
    m_printer.lastPage = 1;
    // Collated copies come as whole sets, sheets 0 1 0 1; without collation each sheet is repeated
    // before the next one, 0 0 1 1.
    m_printer.collate = true;
    print(false);
    EXPECT_EQ(firstLinesOfSheets(),
              QStringList({lineOfPage(0), lineOfPage(1), lineOfPage(0), lineOfPage(1)}));
    m_printer.collate = false;
    print(false);
    EXPECT_EQ(firstLinesOfSheets(),
              QStringList({lineOfPage(0), lineOfPage(0), lineOfPage(1), lineOfPage(1)}));
    // Two print calls begin two documents, although each makes two copies: the copies are drawn as
    // further sheets of the same document.
    EXPECT_EQ(m_printer.beginCount(), 2);
}

TEST_F(TFormErrorListPrint, PrinterThatCannotBeMeasuredPrintsNothing)
{
    m_printer.zeroLineHeight = true;
    // Called directly and not through the button, so that the return value can be seen. Without a
    // usable line height no sheet can be laid out, so the call has to give up before it begins a
    // document.
    EXPECT_EQ(m_page->printMemo(m_printer, true), 1);
    m_printer.zeroLineHeight = false;
    m_printer.unreadableMetrics = true;
    EXPECT_EQ(m_page->printMemo(m_printer, true), 1);
    EXPECT_EQ(m_printer.beginCount(), 0);
}


TEST_F(TFormErrorListTest, MultiPageListPrintsWholeToPdf)
{
    sDevSimState state = stateWithErrors(PROTOCOL_2_ARTICLE);
    // Fills every slot with a number above 0, so that none counts as empty: index 2 becomes {3,
    // 20, -2}.
    for (int index = 0; index < sDevSimState::ERROR_ENTRIES; ++index)
        state.errors[index] = {qint16(index + 1), qint16(10 * index), qint16(-index)};
    ASSERT_NO_FATAL_FAILURE(startDetected(state));
    TFormErrorList &page = makePage();
    ASSERT_NO_FATAL_FAILURE(showAndRead(page));
    QStringList comments;
    for (int index = 0; index < 40; ++index)
        comments << QStringLiteral("Note %1: checked").arg(index, 2, 10, QChar(u'0'));
    // Replaces the runner of makePage(), which fails the test on any dialog but the security
    // prompt.
    page.setDialogRunner([&](QDialog &dialog) {
        auto &comment = dynamic_cast<TDlgCommentForm &>(dialog);
        // Each note has 16 characters and a newline, so all 40 would exceed the memo's limit. The
        // cut at 441 falls on the end of a note: 26 * 17 - 1 = 441 leaves notes 00 to 25 whole.
        comment.Memo->setPlainText(comments.join(u'\n').left(TDlgCommentForm::MAX_LENGTH));
        comment.BtnOKClick();
        return dialog.result();
    });
    page.BtnCommentClick();
    const QStringList memo = page.memoLines();

    const QString directory = shotDirectory().isEmpty() ? m_directory.path() : shotDirectory();
    const QString pdf = directory + QStringLiteral("/errorlist.pdf");
    // The folder for pictures may still hold the PDF of an earlier run, which must not be taken
    // for this printout.
    QFile::remove(pdf);
    printWholeTo(page, pdf);
    const QStringList pages = NPdfText::pages(pdf);
    ASSERT_GE(pages.size(), 2) << memo.size() << " lines";
    // The search only moves forward. A line that stands on an earlier sheet than the one before it
    // is not found again, the index runs past the last sheet, and the assertion below reports it.
    qsizetype sheet = 0;
    for (const QString &text : memo) {
        if (text.trimmed().isEmpty())
            continue;
        // Runs of blanks are reduced to one on both sides, since the text read from a PDF need not
        // keep the padding between label and value.
        const QString words = text.simplified();
        while (sheet < pages.size() && !pages[sheet].simplified().contains(words))
            ++sheet;
        ASSERT_LT(sheet, pages.size()) << "line missing or out of order: " << text.toStdString();
    }
    EXPECT_TRUE(pages.last().contains("[10]")) << "the last entry is printed";
}

// A printer that fails with no file to blame: one box says the printout could not be made; a
// printout that reaches its printer shows none.
TEST_F(TFormErrorListPrint, APrinterThatFailsSaysSoOnce)
{
    const struct
    {
        const char *name;
        bool CFakePrinterDevice::*fault;    ///< none: it prints
    } cases[] = {
        {"printed", nullptr},
        {"unreadableMetrics", &CFakePrinterDevice::unreadableMetrics},
        {"unmeasurableFont", &CFakePrinterDevice::zeroLineHeight},
        {"refusedDocument", &CFakePrinterDevice::failBegin},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        // A new fake drops the fault of the case before. It also loses the page height, which is
        // therefore set again.
        m_printer = CFakePrinterDevice();
        m_printer.values.pageHeight = PAGE_HEIGHT;
        if (c.fault)
            m_printer.*c.fault = true;
        print(true);
        if (!c.fault) {
            EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(m_boxes.count(), 1);
        // This message takes no arguments, since there is no file to name.
        EXPECT_EQ(m_boxes.last().text, englishText("Message", 7));
        EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    }
}

// A PDF the printout cannot write: one box names the file and the system's reason, and the
// folder keeps what it held, an earlier file of that name too, with no part of the new one.
// Once the folder takes it the printout is written without a box.
enum class EPdfFolder { Full, ReadOnly, Missing };

struct sUnwritablePdfCase
{
    const char *name;
    EPdfFolder folder;
    int error;                      ///< the reason the box gives
};

// GoogleTest finds this function through the type of its argument and prints the case's name in
// its messages instead of the bytes of the struct. It must therefore stay in the same namespace as
// the struct.
void PrintTo(const sUnwritablePdfCase &c, std::ostream *out)
{
    *out << c.name;
}

class TFormErrorListUnwritablePdf : public TFormErrorListTest,
                                    public testing::WithParamInterface<sUnwritablePdfCase>
{
protected:
    // Hidden names are listed too, so a temporary file left behind under a dotted name is noticed.
    // Sorting makes two listings comparable.
    static QStringList namesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    // A file that can't be opened gives an empty array, which is what the case with the missing
    // folder expects.
    static QByteArray contentsOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_P(TFormErrorListUnwritablePdf, SaysSoOnceAndLeavesTheFolderAsItWas)
{
    const sUnwritablePdfCase &c = GetParam();
    const QString folder = base() + QStringLiteral("printouts");
    const QString pdf = folder + QStringLiteral("/errorlist.pdf");
    const QByteArray earlier("%PDF-1.4 an earlier printout\n");
    if (c.folder != EPdfFolder::Missing) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    const QStringList names = namesIn(folder);
    TFormErrorList page(nullptr, nullptr, m_data.get());
    page.show();
    {
        // Both helpers live only for this block: the printout runs while the fault is in force,
        // and the checks run after it has ended.
        std::optional<CFullFileSystem> disk;
        std::optional<CFileModesHonoured> modes;
        if (c.folder == EPdfFolder::Full) {
            disk.emplace(folder);
            ASSERT_TRUE(disk->fill());
        } else if (c.folder == EPdfFolder::ReadOnly) {
            // Without the write permission the folder can still be listed and entered, but no file
            // can be created or replaced in it.
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            modes.emplace();
        }
        printWholeTo(page, pdf);
    }
    (void)QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(m_boxes.count(), 1) << m_boxes.texts().join(u'|').toStdString();
    // The text has two placeholders, filled with the file and with the system's wording for the
    // error number of the case.
    EXPECT_EQ(m_boxes.last().text,
              englishText("Message", 6).arg(pdf, NSystem::errorText(c.error)));
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    EXPECT_EQ(namesIn(folder), names);
    EXPECT_TRUE(contentsOf(pdf) == (c.folder == EPdfFolder::Missing ? QByteArray() : earlier))
        << contentsOf(pdf).size() << " bytes";

    // Creates the folder in the case where it was missing; for a folder that exists mkpath()
    // simply returns true.
    ASSERT_TRUE(QDir().mkpath(folder));
    m_boxes.clear();
    printWholeTo(page, pdf);
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(contentsOf(pdf).startsWith("%PDF-"));
    // The earlier file begins with "%PDF-" as well, so only this comparison proves that it was
    // replaced.
    EXPECT_NE(contentsOf(pdf), earlier);
    EXPECT_EQ(namesIn(folder), QStringList{QStringLiteral("errorlist.pdf")});
}

INSTANTIATE_TEST_SUITE_P(
    Folders, TFormErrorListUnwritablePdf,
    testing::Values(sUnwritablePdfCase{"fullDisk", EPdfFolder::Full, CFullFileSystem::FULL_ERROR},
                    sUnwritablePdfCase{"readOnlyFolder", EPdfFolder::ReadOnly, EACCES},
                    sUnwritablePdfCase{"missingFolder", EPdfFolder::Missing, ENOENT}),
    [](const auto &info) { return std::string(info.param.name); });

// The boxes of a printout that failed, in every language.
TEST(TFormErrorListPrintTexts, EveryLanguageHasThemWithTheirPlaceholders)
{
    // The last argument is the number of placeholders: message 6 takes the file and the reason,
    // message 7 takes none.
    NShippedTexts::expectInEveryLanguage("ErrorList", "Message", 6, 2);
    NShippedTexts::expectInEveryLanguage("ErrorList", "Message", 7, 0);
}

// ---- every language ------------------------------------------------------------------------

// The page without a device, in the shipped texts of each language.
class TFormErrorListTexts : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(TFormErrorList::TEXT_FILE)));
    }
    // Members are initialised in the order of their declaration, so the level has to stand before
    // the data constructed from it.
    EUserLevel m_level = 9;
    CCustomData m_data{m_level};
};

TEST_F(TFormErrorListTexts, EveryLanguageGivesEveryText)
{
    for (const char *extension : {".eng", ".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(extension));
        TFormErrorList page(nullptr, nullptr, &m_data);
        page.show();
        // The texts reach the user in three ways, through the widgets, the memo and the identity
        // lines, and each is searched for placeholders left unfilled.
        expectNoPlaceholder(shownTexts(page), extension);
        expectNoPlaceholder(page.memoLines(), extension);
        expectNoPlaceholder(page.identityLines(), extension);
        QStringList captions;
        for (const char *name : {"BtnReload", "BtnComment", "BtnSave", "BtnPrint"}) {
            const QToolButton *button = child<QToolButton>(page, name);
            captions << button->text() << button->toolTip();
        }
        expectEveryTextGiven(captions);
        // The help numbers are dynamic properties, and a missing one would read as 0. They must be
        // the same in every language.
        EXPECT_EQ(child<QPlainTextEdit>(page, "Memo")->property("HelpContext").toInt(), 11205);
        EXPECT_EQ(child<QToolButton>(page, "BtnPrint")->property("HelpContext").toInt(), 11204);
    }
}

// ---- columns in every language ------------------------------------------------------------

class TFormErrorListColumns : public TFormErrorListTest,
                              public testing::WithParamInterface<const char *>
{
};

TEST_P(TFormErrorListColumns, ValuesStartInOneColumnAndUnderlinesSpanTheirHeadings)
{
    const QString extension = QString::fromLatin1(GetParam());
    ASSERT_NO_FATAL_FAILURE(startDetected(stateWithErrors(PROTOCOL_2_ARTICLE)));
    // The language is set before the page is made, so the page and the labels loaded below come
    // from the same text file.
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(GetParam()));
    TFormErrorList &page = makePage();
    ASSERT_NO_FATAL_FAILURE(showAndRead(page));
    CTextFile texts;
    // The shipped files have upper-case extensions, which matters on a case-sensitive file system:
    // ".ger" leads to ErrorList.GER.
    ASSERT_EQ(texts.loadFile(QStringLiteral(QVN_RESOURCE_DIR "/Txt/ErrorList")
                             + extension.toUpper()),
              CTextFile::LOAD_OK);
    const QStringList memo = page.memoLines();
    const auto *memoView = page.findChild<QPlainTextEdit *>(QStringLiteral("Memo"));
    ASSERT_NE(memoView, nullptr);
    const QFontMetricsF metrics(memoView->font());
    std::set<qreal> valueStarts;                // in pixels, as the memo shows them

    // date, time, the device and software rows and the values of each entry
    int rows = 0;
    // These labels are looked up by number in the language's own file, so the test contains no
    // translated words. They are trimmed because the memo may indent them differently.
    for (const int index : {2, 3, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}) {
        const QString label = texts.getText(QStringLiteral("Lines"), index).trimmed();
        for (const QString &memoLine : memo) {
            // Only a line with nothing but blanks before the label counts as its row; the same
            // word further along a line is passed over.
            const qsizetype start = memoLine.indexOf(label);
            if (start < 0 || !memoLine.left(start).trimmed().isEmpty())
                continue;
            qsizetype value = start + label.size();
            while (value < memoLine.size() && memoLine[value] == u' ')
                ++value;
            // Counted in display columns and not in characters, because Chinese and Japanese
            // characters are wider than Latin ones and need less padding to reach the same column.
            EXPECT_EQ(NDisplayWidth::columnsOf(memoLine.left(value)), TFormErrorList::LABEL_WIDTH)
                << memoLine.toStdString();
            // Rounded to whole pixels, so that tiny differences between fractional widths don't
            // count as separate places in the set.
            valueStarts.insert(std::round(metrics.horizontalAdvance(memoLine.left(value))));
            ++rows;
        }
    }
    constexpr int ROWS = 16;                    // date, time, device and software rows
    constexpr int ENTRIES_WITH_NUMBERS = 2;     // of someErrors(), each with two values
    // 16 rows appear once, and the two value labels appear for each entry with numbers: 16 + 2 * 2
    // = 20. The 0 entry and the empty slots of someErrors() add none. The count also catches
    // labels that were not found at all, which the loop passes over silently.
    EXPECT_EQ(rows, ROWS + 2 * ENTRIES_WITH_NUMBERS);
    EXPECT_EQ(valueStarts.size(), 1u) << "values start at " << valueStarts.size() << " places";

    // These lines are headings. The line below each must consist of as many dashes as the heading
    // has display columns, so a heading in wide characters gets more dashes than it has
    // characters.
    for (const int index : {5, 6, 12}) {
        const QString title = texts.getText(QStringLiteral("Lines"), index);
        const qsizetype at = memo.indexOf(title);
        ASSERT_GE(at, 0) << title.toStdString();
        ASSERT_LT(at + 1, memo.size());
        EXPECT_EQ(memo[at + 1], QString(NDisplayWidth::columnsOf(title), u'-'));
    }
}

// Test names may not contain a dot, so the name starts after it: ".ger" becomes "ger".
INSTANTIATE_TEST_SUITE_P(Languages, TFormErrorListColumns,
                         testing::Values(".ger", ".eng", ".jpn", ".chs"),
                         [](const auto &info) { return std::string(info.param + 1); });

// ---- screenshots, when QVN_SHOT_DIR names a folder -----------------------------------------

TEST_F(TFormErrorListTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    ASSERT_NO_FATAL_FAILURE(startDetected(stateWithErrors(PROTOCOL_2_ARTICLE)));
    for (const char *extension : {".ger", ".jpn"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(extension));
        // Held in m_page and not in a local, so that TearDown() destroys the page before the
        // simulated drive even if the read below fails and the test returns early.
        m_page = std::make_unique<TFormErrorList>(nullptr, &device(), m_data.get());
        m_page->resize(760, 620);
        ASSERT_NO_FATAL_FAILURE(showAndRead(*m_page));
        EXPECT_TRUE(shoot(*m_page, QStringLiteral("errorlist_online") + extension));
        // The online page is gone before the offline one is built and before the next round
        // changes the language.
        m_page.reset();
        TFormErrorList offline(nullptr, nullptr, m_data.get());
        offline.resize(760, 620);
        offline.show();
        EXPECT_TRUE(shoot(offline, QStringLiteral("errorlist_offline") + extension));
    }
}
} // namespace
