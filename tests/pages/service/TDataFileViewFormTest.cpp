/*
 * Drives the data file viewer through its menu actions and checks what it shows, with real files
 * on disk and no dialog on screen. The fixture fills a device data set, builds the page on it and
 * replaces the page's file chooser, so a test names a path, triggers the open action and then
 * compares the edit, the file label and the message boxes. Sample files come from the data-file
 * manager, from the shipped catalogue or from bytes written by the test. A recurring rule is that
 * a file which cannot be shown leaves both the text and the label of the previous one untouched.
 * The page works on the fixture's data set, so that must be filled first and outlive the page.
 */
#include "TDataFileViewForm.h"

#include "../common/CPageFormFixture.h"
#include "CTemporaryHome.h"
#include "CUnreadableFile.h"
#include "CUserFileFolder.h"

#include "CCustomData.h"
#include "CManageDataFile.h"
#include "NSDataConst.h"

#include "CEditValue.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace NSDataConst;

namespace
{
const QString PASSWORD = QStringLiteral("Kq7Secret");
constexpr int PROTECTED = 127;
const QString FORMAT_ERROR = QStringLiteral("The file has a format error and was not loaded.");
const QString CANNOT_OPEN = QStringLiteral("The file cannot be opened or is incomplete.");

class TDataFileViewFormTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        // A fatal assertion inside a called function ends only that function. The wrapper makes
        // SetUp stop too, so a page is not built on a half-prepared installation.
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        ASSERT_NO_FATAL_FAILURE(installProgram("program"));
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("DataFileView")));
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(
            CManageDataFile::TEXT_FILE)));                  // the file reader's messages
        m_data = std::make_unique<CCustomData>(m_level);
        // The device code is required to be accepted because the files saved by the tests are made
        // from this data set. The result of setting the article number is deliberately not
        // checked.
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_80_50))), 0);
        (void)m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.80.5015A")));
        m_page = std::make_unique<TDataFileViewForm>(nullptr, m_data.get());
        m_page->resize(800, 500);
        // Stands in for the file dialog: it keeps each request for later inspection and returns
        // whatever m_answer holds at that moment. Without it the open action would wait for a
        // user.
        m_page->setFileChooser([this](const NFileDialog::sFileDialog &request) {
            m_requests.append(request);
            return m_answer;
        });
    }

    QString filePath(const QString &name) const { return base() + name; }
    /// A know-how protected data file, saved by the data-file manager.
    QString protectedDataFile(const QString &name)
    {
        (void)m_data->setData(E_WDU_PASSWORD, CEditValue(PASSWORD));
        (void)m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(PROTECTED));
        // The manager saves under a fixed lower-case name and the file is renamed afterwards. A
        // test can thus ask for a name such as x.QVN without the manager having to deal with the
        // capitals. When the wanted name is saved.qvn itself, there is nothing to rename.
        const QString path = filePath(QStringLiteral("saved.qvn"));
        CManageDataFile manager(m_data.get());
        EXPECT_EQ(manager.saveqvnDataFile(path), 0);
        const QString renamed = filePath(name);
        if (renamed != path) {
            EXPECT_TRUE(QFile::rename(path, renamed));
        }
        return renamed;
    }
    // The answer has to be set before the action is triggered, because the chooser reads it while
    // the action runs. An empty path plays the part of a cancelled dialog.
    void open(const QString &path)
    {
        m_answer = path;
        child<QAction>(*m_page, "ACFileOpen")->trigger();
    }
    QString text() const { return child<QPlainTextEdit>(*m_page, "Edit")->toPlainText(); }
    // Reads the tool tip of the label, where the tests expect the complete path, and not the
    // label's visible text.
    QString label() const { return child<QLabel>(*m_page, "LabelFile")->toolTip(); }

    EUserLevel m_level = 0;
    // Declared after the level it is built with and before the page that uses it. Members are
    // destroyed in reverse order, so the page goes first and its pointer to this data stays valid
    // as long as it lives.
    std::unique_ptr<CCustomData> m_data;
    std::unique_ptr<TDataFileViewForm> m_page;
    QList<NFileDialog::sFileDialog> m_requests;
    QString m_answer;
};

TEST_F(TDataFileViewFormTest, DataFileInCapitalsShowsPlainXmlWithThePasswordMasked)
{
    // The capital extension checks that the kind of file is recognised regardless of case.
    // Otherwise the file would go to the catalogue reader, which refuses this root element.
    const QString path = protectedDataFile(QStringLiteral("x.QVN"));
    ASSERT_FALSE(readFile(path).isEmpty());
    open(path);
    EXPECT_TRUE(text().startsWith(QStringLiteral("<?xml"))) << text().toStdString();
    EXPECT_TRUE(text().contains(QStringLiteral("quorivanthdata")));
    // The angle brackets tie the eight asterisks to the whole content of an element, so a mask
    // next to remains of the password would not pass.
    EXPECT_TRUE(text().contains(QStringLiteral(">********<")));
    EXPECT_FALSE(text().contains(PASSWORD));
    // Looks beyond the edit at the other texts the window shows, so that the password cannot turn
    // up in a label or title either.
    EXPECT_FALSE(shownTexts(*m_page).join(u'\n').contains(PASSWORD));
    EXPECT_EQ(label(), path);
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TDataFileViewFormTest, MotorFileShowsItsPlainXml)
{
    const QString path = filePath(QStringLiteral("motor.mqv"));
    CManageDataFile manager(m_data.get());
    ASSERT_EQ(manager.saveqvnMotorFile(path, 0), 0);
    open(path);
    EXPECT_TRUE(text().contains(QStringLiteral("quorivanthmotor"))) << text().toStdString();
    EXPECT_EQ(label(), path);
}

TEST_F(TDataFileViewFormTest, OtherFilesGoToTheCatalogueReader)
{
    // The resource directory is a string literal supplied by the build, joined to the rest of the
    // path at compile time. Working on a copy keeps the shipped catalogue itself out of the test.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QVN_RESOURCE_DIR "/Ini/Device.xml"),
                            filePath(QStringLiteral("shipped.xml"))));
    open(filePath(QStringLiteral("shipped.xml")));
    EXPECT_TRUE(text().contains(QStringLiteral("<dev_047.80.5015A>")));
    EXPECT_FALSE(text().contains(u'\t'));
    EXPECT_EQ(m_boxes.count(), 0);

    // a file the catalogue reader refuses is told, and the catalogue shown before stays
    const QString shown = text();
    const struct
    {
        const char *file;
        QByteArray bytes;
        QString reason;
    } refused[] = {
        {"notes.txt", "just some notes\n",
         QStringLiteral("Its text is not well-formed XML at line 1.")},
        {"broken.xml", "<qvndevicetypes>\n<device>",
         QStringLiteral("Its text is not well-formed XML at line 2.")},
        {"other.xml", "<other/>", QStringLiteral("Its root element is not \"qvndevicetypes\".")},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.file);
        // The boxes of the previous case must go first, because the check below compares the
        // complete list and not just the last entry.
        m_boxes.clear();
        const QString path = filePath(QString::fromLatin1(c.file));
        writeFile(path, c.bytes);
        open(path);
        EXPECT_EQ(m_boxes.texts(),
                  QStringList{"Unable to open Device list.\n\n" + path + "\n" + c.reason});
        EXPECT_EQ(text(), shown);
        EXPECT_EQ(label(), filePath(QStringLiteral("shipped.xml")));
    }
}

TEST_F(TDataFileViewFormTest, MissingFileChangesNothing)
{
    const QString path = protectedDataFile(QStringLiteral("shown.qvn"));
    open(path);
    const QString shown = text();
    // This file was never created. Unlike a file with bad content it brings up no message box, so
    // the two cases must stay distinguishable.
    open(filePath(QStringLiteral("gone.qvn")));
    EXPECT_EQ(text(), shown);
    EXPECT_EQ(label(), path);
    EXPECT_EQ(m_boxes.count(), 0);
}

// A data or motor file the reader refuses is told, and the file shown before stays in view.
TEST_F(TDataFileViewFormTest, UnreadableDataFileIsReportedAndTheShownFileStays)
{
    const QString shownFile = protectedDataFile(QStringLiteral("shown.qvn"));
    const QString motor = filePath(QStringLiteral("motor.mqv"));
    ASSERT_EQ(CManageDataFile(m_data.get()).saveqvnMotorFile(motor, 0), 0);
    const QByteArray data = readFile(shownFile);
    const QByteArray motorBytes = readFile(motor);
    // Guards the cases below: with a tiny or empty file, half of it or a changed first byte would
    // prove little.
    ASSERT_GT(data.size(), 100);
    QByteArray mutated = data;
    // Adding one turns '<' into '=', so the size and every other byte stay the same and only the
    // start of the XML is broken.
    mutated[0] = char(mutated[0] + 1);              // the first '<' is something else
    // The last case drops just 7 bytes from the motor file, so damage at the very end has to be
    // noticed as well as a file cut in half.
    const struct
    {
        const char *name;
        const char *file;
        QByteArray bytes;
    } cases[] = {
        {"truncated", "cut.qvn", data.left(data.size() / 2)},
        {"mutated", "mutated.qvn", mutated},
        {"empty", "empty.qvn", QByteArray()},
        {"truncatedMotorFile", "cut.mqv", motorBytes.left(motorBytes.size() - 7)},
    };
    open(shownFile);
    const QString shown = text();
    ASSERT_FALSE(shown.isEmpty());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        const QString path = filePath(QString::fromLatin1(c.file));
        writeFile(path, c.bytes);
        open(path);
        EXPECT_EQ(m_boxes.texts(), QStringList{FORMAT_ERROR});
        EXPECT_EQ(text(), shown);
        EXPECT_EQ(label(), shownFile);
    }
}

// Told as File > Open of the main window tells it, not as a format error.
TEST_F(TDataFileViewFormTest, DataFileWithoutReadRightCannotBeOpenedAndTheShownFileStays)
{
    const QString shownFile = protectedDataFile(QStringLiteral("shown.qvn"));
    const QByteArray data = readFile(shownFile);
    open(shownFile);
    const QString shown = text();
    ASSERT_FALSE(shown.isEmpty());
    // Must stay in scope until the checks are done, as it stands for the locked file. The content
    // is that of a valid data file, so the missing read right is the only reason left for a
    // refusal.
    const CUnreadableFile unreadable(filePath(QStringLiteral("locked.qvn")), data);
    // Where the file can be read in spite of its rights, the situation cannot be produced, so the
    // test is skipped and does not fail.
    if (!unreadable.isUnreadable())
        GTEST_SKIP() << unreadable.skipReason().toStdString();
    open(filePath(QStringLiteral("locked.qvn")));
    EXPECT_EQ(m_boxes.texts(), QStringList{CANNOT_OPEN});
    EXPECT_EQ(text(), shown);
    EXPECT_EQ(label(), shownFile);
}

TEST_F(TDataFileViewFormTest, CloseEmptiesTextAndLabelAndKeepsTheChosenFont)
{
    QFont offered;
    // The chooser gets the current font, fills in the new one and returns true to accept it. The
    // offered font is kept to check that the dialog starts from the font the edit really has.
    m_page->setFontChooser([&offered](const QFont &initial, QFont &chosen) {
        offered = initial;
        chosen = QFont(QStringLiteral("Liberation Mono"), 15);
        return true;
    });
    QPlainTextEdit *edit = child<QPlainTextEdit>(*m_page, "Edit");
    const QFont designed = edit->font();
    child<QAction>(*m_page, "ACFont")->trigger();
    EXPECT_EQ(offered, designed);
    // Taken from the edit after the change, so later comparisons use the font as the widget
    // resolved it. The family is not checked, since it need not be installed.
    const QFont chosen = edit->font();
    EXPECT_EQ(chosen.pointSize(), 15);

    // Fills in a different font although it returns false, which shows that the page goes by the
    // return value and not by what the chooser left behind.
    m_page->setFontChooser([](const QFont &, QFont &chosen) {
        chosen = QFont(QStringLiteral("Liberation Sans"), 9);
        return false;                               // cancelled
    });
    child<QAction>(*m_page, "ACFont")->trigger();
    EXPECT_EQ(edit->font(), chosen);

    open(protectedDataFile(QStringLiteral("close.qvn")));
    ASSERT_FALSE(text().isEmpty());
    child<QAction>(*m_page, "ACFileClose")->trigger();
    EXPECT_TRUE(text().isEmpty());
    EXPECT_TRUE(child<QLabel>(*m_page, "LabelFile")->text().isEmpty());
    EXPECT_TRUE(label().isEmpty());
    EXPECT_EQ(edit->font(), chosen);
}

TEST_F(TDataFileViewFormTest, OpenDialogOffersFourFiltersTheFirstPreselected)
{
    // The temporary home has to exist before the open action runs, because the start folder is
    // worked out for that request.
    const CTemporaryHome home;
    const QString documents = home.makeDocuments();
    open(QString());                                // cancelled
    ASSERT_EQ(m_requests.size(), 1);
    const NFileDialog::sFileDialog &request = m_requests[0];
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.directory, documents) << "not the installation's, which may be deleted";
    EXPECT_TRUE(request.fileName.isEmpty());
    EXPECT_TRUE(request.defaultExtension.isEmpty());
    EXPECT_EQ(request.filterIndex, 0);

    // A Qt dialog that is never shown. Applying the request to it lets the filters and the
    // preselection be read back, which a native dialog would not guarantee.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    NFileDialog::prepareFileDialog(dialog, request);
    const QStringList expected{"quorivanth files (*.qvn *.mqv)",
                               "quorivanth configuration file (*.qvn)",
                               "quorivanth motor file (*.mqv)", "xml file (*.xml)"};
    EXPECT_EQ(dialog.nameFilters(), expected);
    EXPECT_EQ(dialog.selectedNameFilter(), expected.first());
    EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
    EXPECT_TRUE(text().isEmpty());
}

TEST_F(TDataFileViewFormTest, OpenDialogStartsWhereTheDataFileDialogsStart)
{
    const CTemporaryHome home;
    const QString projects = home.path() + QStringLiteral("projects/");
    ASSERT_TRUE(QDir().mkpath(projects));
    // The remembered file does not exist; only its folder counts. Remembering projects/drive.qvn
    // must make the next request start in projects/, with the closing slash.
    CUserFileFolder(EUserFile::DataFile).remember(projects + QStringLiteral("drive.qvn"));
    open(QString());
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_EQ(m_requests[0].directory, projects);
}

TEST_F(TDataFileViewFormTest, ShowsItsEnglishTexts)
{
    EXPECT_EQ(m_page->windowTitle(), QStringLiteral("qvn - data file viewer"));
    EXPECT_EQ(m_page->changeFormTextFile(LANGUAGE_OF_OPTIONS), 0);
    expectNoPlaceholder(shownTexts(*m_page));
    // A file is loaded before the picture is taken so that the screenshot shows the viewer with
    // content.
    open(protectedDataFile(QStringLiteral("look.qvn")));
    m_page->show();
    EXPECT_TRUE(shoot(*m_page, QStringLiteral("catalog-viewer")));
}
} // namespace
