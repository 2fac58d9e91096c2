/*
 * Drives the motor file page through its click handlers and checks the results in the data set,
 * the recent-file menu, the option file, on disk and in the message boxes. SetUp() builds the data
 * set, and makePage() hands the page a bare pointer to it, so a test that needs another data set
 * has to replace it before making the page. The menu is filled from the option file by the time
 * makePage() returns, so the history has to be written earlier too. File dialogs are normally
 * replaced by a chooser that logs the request and returns a preset answer; the side bar tests use
 * real Qt dialogs.
 */
#include "TFormMotorOpenSave.h"

#include "../common/CPageFormFixture.h"
#include "CTemporaryHome.h"
#include "CTemporaryQtSettings.h"

#include "CAdvData.h"
#include "CBaseDataFile.h"
#include "CCustomData.h"
#include "CManageDataFile.h"
#include "NSMD_UNI.h"

#include "CFormText.h"
#include "CMainFormMessages.h"
#include "CqvnOption.h"

#include "CEditValue.h"
#include "CTextFile.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace NSDataConst;

namespace
{
// Values of E_WDU_MODIFIED. The marker tests expect a load to turn 0 into 127 and a save to leave
// either value alone.
constexpr int MODIFIED = 127;
constexpr int UNMODIFIED = 0;
constexpr int LOCKED = 127;
// ARTICLE_80 is the article of the data set under test. A file written with ARTICLE_82 counts as
// another device generation when that data set loads it.
constexpr const char *ARTICLE_80 = "047.80.5015A";
constexpr const char *ARTICLE_82 = "047.82.1010A";

// Shipped texts the page and the file service show.
const QString FILE_MISSING = QStringLiteral("The motor file does not exist.");
// The box texts are compared in full, so a change to the shipped English wording has to be
// repeated here.
const QString WRITE_ERROR =
    QStringLiteral("The file could not be written. An existing file of that name is unchanged.");
const QString WRONG_TYPE = QStringLiteral("Wrong file type or file extension.");
const QString OTHER_GENERATION = QStringLiteral(
    "The motor data were loaded, but the motor file belongs to another device generation.");

// cleanPath drops a trailing slash, so "/a/KQ_Mot/" and "/a/KQ_Mot" compare equal. A URL that is
// not a local file becomes an empty string instead of being skipped, so positions still match the
// side bar.
QStringList placePaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls)
        paths << QDir::cleanPath(url.toLocalFile());
    return paths;
}

/// Runs the click; the real file dialog it opens is cancelled once it runs. The side bar the
/// dialog offered.
QStringList offeredPlaces(const std::function<void()> &click)
{
    QStringList offered;
    bool answered = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&offered, &answered] {
        // The timer can fire before the dialog has become the active modal widget; that tick does
        // nothing and a later one tries again.
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr || answered)
            return;
        // The places have to be read before reject(), because closing the dialog puts its own side
        // bar back.
        offered = placePaths(dialog->sidebarUrls());
        answered = true;
        dialog->reject();
    });
    // The click blocks inside the dialog's event loop, so the timer must already be running by
    // then. An interval of 0 fires whenever that loop has no other events to handle.
    answer.start(0);
    click();
    answer.stop();
    // If the click opens no file dialog it simply returns, answered is still false, and the test
    // fails here instead of passing on an empty list.
    EXPECT_TRUE(answered) << "no file dialog";
    return offered;
}

// The motor file page on a series-80 data set, its file dialogs answered by the test.
class TFormMotorOpenSaveTest : public CPageFormFixture
{
protected:
    // ASSERT_NO_FATAL_FAILURE ends the set-up as soon as a helper fails fatally, so the later
    // steps do not run on a half-built installation.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        // Two text files are needed: the page's own, and that of the file service, which supplies
        // box texts and the saved status text.
        for (const char *window : {TFormMotorOpenSave::TEXT_FILE, CManageDataFile::TEXT_FILE})
            ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(window)));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        ASSERT_NO_FATAL_FAILURE(makeDirectory("KQ_Mot"));
        ASSERT_NO_FATAL_FAILURE(installProgram("program"));     // files take its version
        // The Screenshots test searches the option file for exactly "LangExt=.eng", so this
        // spelling must stay the same here and in setHistory().
        ASSERT_NO_FATAL_FAILURE(writeOptionFile("[Options]\nLangExt=.eng\n"));
        m_data = makeDataSet(E_DEVICE_80_50, ARTICLE_80);
    }

    // Uses EXPECT and not ASSERT because gtest's fatal assertions cannot be used in a function
    // that returns a value. The marker is written after the other values, so the set is handed out
    // as UNMODIFIED.
    std::unique_ptr<CCustomData> makeDataSet(int logicCode, const char *article)
    {
        auto data = std::make_unique<CCustomData>(m_level);
        EXPECT_EQ(data->initDataBase(), 0);
        EXPECT_EQ(data->setData(E_WDU_LOGIC_CODE, CEditValue(logicCode)), 0);
        (void)data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QString::fromLatin1(article)));
        (void)data->setData(E_WDU_MODIFIED, CEditValue(UNMODIFIED));
        return data;
    }
    // The page keeps working on the object m_data points to at this moment. Replacing m_data while
    // a page exists would leave that page with a dangling pointer.
    std::unique_ptr<TFormMotorOpenSave> makePage()
    {
        auto page = std::make_unique<TFormMotorOpenSave>(nullptr, m_data.get());
        // The chooser reads m_chosen when the dialog is asked for, not when the page is made, so a
        // test can change the answer between two clicks. Cancelled dialogs are logged as well.
        page->setFileChooser([this](const TFormMotorOpenSave::sFileDialog &dialog) {
            m_requests.append(dialog);
            return m_chosen;
        });
        page->resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
        return page;
    }

    // An empty name gives the folder itself with its trailing slash, which is how the tests name
    // the directory of shipped motor files.
    QString motorPath(const QString &name) const { return base() + "KQ_Mot/" + name; }
    /// A motor file of that name written by the file service from a data set of the series,
    /// its motor set 0 named as given.
    QString writeMotorFile(const QString &name, const QString &designation,
                           const char *article = ARTICLE_80, int logicCode = E_DEVICE_80_50)
    {
        // A separate data set is the source, so writing a test file changes neither the motor sets
        // nor the marker of m_data.
        const auto source = makeDataSet(logicCode, article);
        EXPECT_EQ(source->setUniData(NSMD_UNI::NAME, CEditValue(designation), 0), 0);
        const QString path = motorPath(name);
        EXPECT_EQ(CManageDataFile(source.get()).saveqvnMotorFile(path, 0), 0);
        return path;
    }
    /// A predecessor's motor file, written by hand.
    QString writeLegacyMotorFile(const QString &name, const char *designation) const
    {
        const QString path = motorPath(name);
        // The file is closed, and its buffer flushed, when this object goes out of scope, so the
        // caller can read the path at once.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The explicit QByteArray makes the following + a concatenation; two plain string literals
        // could not be added.
        file.write(QByteArray("[KR50-MOTOR-DATA-VERSION-V1.0]\r\n[BEGIN_MOTORDATA]\r\nE_MOT_NAME=")
                   + designation + "\r\nE_MOT_NMAX=1500\r\n[END_MOTORDATA]\r\n");
        return path;
    }
    // A file that cannot be opened gives the same empty array as an empty file.
    QByteArray contents(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Takes the path from the action's data, because the visible text is altered for display: an
    // ampersand is doubled there.
    static QStringList menuFiles(const TFormMotorOpenSave &page)
    {
        QStringList files;
        for (const QAction *item : child<QMenu>(page, "PopupMenuOpen")->actions())
            files << item->data().toString();
        return files;
    }
    // Asks a new CqvnOption instead of the page, so the stored list is checked independently of
    // the menu.
    static QStringList history()
    {
        QStringList files;
        EXPECT_EQ(CqvnOption().getHistoryList(NOptionIni::E_MOTOR_FILE, &files), 0);
        return files;
    }
    // Replaces the whole option file, so the language falls back to English. The list is newest
    // first: {a, b} becomes File0=a and File1=b, and an empty list leaves only the section
    // heading.
    void setHistory(const QStringList &files) const
    {
        QByteArray text("[Options]\nLangExt=.eng\n[MotorFiles]\n");
        for (qsizetype index = 0; index < files.size(); ++index)
            text += "File" + QByteArray::number(index) + '=' + files[index].toUtf8() + '\n';
        writeOptionFile(text);
    }

    int marker() const { return m_data->getData(E_WDU_MODIFIED).getInt(); }
    void setMarker(int value) const { (void)m_data->setData(E_WDU_MODIFIED, CEditValue(value)); }
    // The file name is held per motor set; an empty string means that no file is recorded for that
    // set.
    QString recorded(int set = 0) const
    {
        return m_data->getUniData(NSMD_UNI::FILE, set).getText();
    }
    QString designation(int set = 0) const
    {
        return m_data->getUniData(NSMD_UNI::NAME, set).getText();
    }

    EUserLevel m_level = 9;
    // Owned by the fixture and therefore alive longer than the pages, which are locals of the
    // tests.
    std::unique_ptr<CCustomData> m_data;
    // Requests in the order they were made; the tests index into this list.
    QList<TFormMotorOpenSave::sFileDialog> m_requests;
    QString m_chosen;                               // the dialogs' answer; empty: cancelled
};

// ---- the file dialogs ------------------------------------------------------------------

TEST_F(TFormMotorOpenSaveTest, FileDialogsAskWithTheFiltersExtensionAndTheUsersFolder)
{
    const CTemporaryHome home;
    const QString documents = home.makeDocuments();
    const auto page = makePage();
    // m_chosen is still empty, so both clicks end as cancelled dialogs and only leave their
    // requests behind.
    page->BtnOpenClick();
    page->BtnSaveAsClick();
    ASSERT_EQ(m_requests.size(), 2);
    const auto &open = m_requests[0];
    EXPECT_FALSE(open.save);
    EXPECT_EQ(open.filter, "quorivanth motor file (*.mqv) |*.mqv|"
                           "brevantix 88 motor file *.mot) |*.mot");
    EXPECT_EQ(open.filterIndex, 0);
    EXPECT_EQ(open.defaultExtension, ".mqv");
    const auto &save = m_requests[1];
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.filter, "Motor configuration file (*.mqv) |*.mqv");
    EXPECT_EQ(save.defaultExtension, ".mqv");
    for (const auto &request : m_requests) {
        EXPECT_EQ(request.directory, documents) << "not the installation's, which may be deleted";
        EXPECT_EQ(request.places, QStringList{motorPath(QString())}) << "the shipped motor files";
    }
    EXPECT_EQ(m_boxes.count(), 0);
}

// A successful save sets the start folder, and a cancelled dialog does not change it: request 1
// follows the save, request 2 follows a cancelled open, and both start in the same folder.
TEST_F(TFormMotorOpenSaveTest, FileDialogsStartWhereTheLastMotorFileWent)
{
    const CTemporaryHome home;
    (void)home.makeDocuments();
    const QString motors = home.path() + QStringLiteral("motors/");
    ASSERT_TRUE(QDir().mkpath(motors));
    const auto page = makePage();
    m_chosen = motors + QStringLiteral("spindle.mqv");
    page->BtnSaveAsClick();
    // Confirms that the save really happened; the folder checks below would mean nothing after a
    // failed one.
    ASSERT_TRUE(QFileInfo(m_chosen).isFile());
    // Turns the next two dialogs into cancelled ones.
    m_chosen.clear();
    page->BtnOpenClick();
    page->BtnSaveAsClick();
    ASSERT_EQ(m_requests.size(), 3);
    EXPECT_EQ(m_requests[1].directory, motors);
    EXPECT_EQ(m_requests[2].directory, motors);

    // a shipped motor file opens where it is
    m_chosen = writeMotorFile(QStringLiteral("shipped.mqv"), QStringLiteral("Shipped"));
    page->BtnOpenClick();
    EXPECT_EQ(designation(), QStringLiteral("Shipped"));
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST(TFormMotorOpenSavePlaces, RealDialogOffersThePlacesBesideItsOwnUntilItIsDone)
{
    const CTemporaryQtSettings settings;
    const QTemporaryDir place;
    QFileDialog dialog;
    // A native dialog is drawn by the platform, so the test asks for Qt's own dialog, whose side
    // bar it can compare.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Taken before prepareFileDialog() adds the place, as the reference for both checks below.
    const QList<QUrl> own = dialog.sidebarUrls();
    NFileDialog::sFileDialog request;
    request.places = {place.path() + u'/'};
    NFileDialog::prepareFileDialog(dialog, request);
    EXPECT_EQ(placePaths(dialog.sidebarUrls()),
              placePaths(own) + QStringList{QDir::cleanPath(request.places[0])});
    // Finishing the dialog is what takes the added place out again.
    dialog.reject();
    EXPECT_EQ(dialog.sidebarUrls(), own);
}

// Qt keeps a file dialog's side bar for every later dialog and saves it in the user's Qt
// settings, which every Qt program of the user reads.
TEST_F(TFormMotorOpenSaveTest, ShippedMotorFilesAreOfferedInTheMotorDialogsOnly)
{
    const CTemporaryQtSettings settings;
    const QString shipped = QDir::cleanPath(motorPath(QString()));
    const auto page = makePage();
    page->setFileChooser({});                       // the real dialogs, cancelled by the test
    // Each lambda has its own type, so both are wrapped in std::function to fit into one list.
    for (const auto &click : {std::function<void()>([&page] { page->BtnOpenClick(); }),
                              std::function<void()>([&page] { page->BtnSaveAsClick(); })}) {
        EXPECT_TRUE(offeredPlaces(click).contains(shipped));
        // A dialog created after the motor dialog has closed shows whatever side bar Qt kept, so a
        // place left behind would turn up here.
        QFileDialog other;
        other.setOption(QFileDialog::DontUseNativeDialog);
        EXPECT_FALSE(placePaths(other.sidebarUrls()).contains(shipped));
    }
    const QStringList saved = settings.savedSidebar();
    // Without this check the next one would also pass if Qt had saved nothing at all.
    EXPECT_FALSE(saved.isEmpty()) << "Qt saved no side bar";
    EXPECT_FALSE(saved.contains(shipped)) << saved.join(u' ').toStdString();
    EXPECT_EQ(m_boxes.count(), 0);
}

// The filter strings alternate text and pattern, separated by bars. "Motor configuration file
// (*.mqv) |*.mqv" gives one Qt filter with the bracketed pattern once, while a text that lacks
// "(*.mot)" gets it appended.
TEST(TFormMotorOpenSaveFilters, RealDialogGetsEachPairAsOneQtFilter)
{
    const auto filters = [](const char *filter) {
        return NFileDialog::qtNameFilters(QString::fromLatin1(filter));
    };
    EXPECT_EQ(filters(TFormMotorOpenSave::OPEN_FILTER),
              QStringList({"quorivanth motor file (*.mqv)",
                           "brevantix 88 motor file *.mot) (*.mot)"}));
    EXPECT_EQ(filters(TFormMotorOpenSave::SAVE_FILTER),
              QStringList{"Motor configuration file (*.mqv)"});
}

// ---- the recent-file menu --------------------------------------------------------------

TEST_F(TFormMotorOpenSaveTest, MenuShowsTheHistoryNewestFirstWithNamesAsTheyAre)
{
    const QStringList files = {motorPath("Pump & Fan.mqv"), motorPath("b.mqv")};
    setHistory(files);
    const auto page = makePage();
    const QList<QAction *> items = child<QMenu>(*page, "PopupMenuOpen")->actions();
    ASSERT_EQ(items.size(), 2);
    // Qt takes a single ampersand in an action's text as the mark of a shortcut letter, so it has
    // to be doubled to be displayed. The path stored in the action keeps the single one.
    EXPECT_EQ(items[0]->text(), motorPath("Pump && Fan.mqv"));
    EXPECT_EQ(menuFiles(*page), files);
}

// The loaded file sits in the middle of three entries, so either moving it to the front or adding
// it again would change the list. Only this one of the three files exists on disk.
TEST_F(TFormMotorOpenSaveTest, LoadingAMenuFileAddsNoEntryAndKeepsTheOrder)
{
    const QStringList files = {motorPath("a.mqv"), motorPath("pump.mqv"), motorPath("c.mqv")};
    setHistory(files);
    const QString again = writeMotorFile("pump.mqv", "Pump");
    const auto page = makePage();
    ASSERT_EQ(page->loadAllDataFromFile(again), 0);
    EXPECT_EQ(menuFiles(*page), files);
    EXPECT_EQ(history(), files);
    EXPECT_EQ(recorded(), again);
}

struct sLetterCaseCase
{
    const char *name;
    QString first;
    QString second;                     ///< the first in other letter case
};

// gtest finds this overload through the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const sLetterCaseCase &c, std::ostream *os)
{
    *os << c.name;
}

// A fixture of its own keeps the plain tests of the base class from being run once per parameter.
class TFormMotorOpenSaveLetterCase : public TFormMotorOpenSaveTest,
                                     public testing::WithParamInterface<sLetterCaseCase>
{
};

// Names that differ in letter case are two files on this system.
TEST_P(TFormMotorOpenSaveLetterCase, NameInOtherLetterCaseIsAnotherFile)
{
    const sLetterCaseCase &c = GetParam();
    setHistory({});
    const QString first = writeMotorFile(c.first, "First");
    const QString second = writeMotorFile(c.second, "Second");
    {
        // The inner scope destroys the page before the history is read and a second page is made,
        // so what follows depends on the option file alone.
        const auto page = makePage();
        ASSERT_EQ(page->loadAllDataFromFile(first), 0);
        ASSERT_EQ(page->loadAllDataFromFile(second), 0);
        EXPECT_EQ(menuFiles(*page), QStringList({second, first}));
    }
    EXPECT_EQ(history(), QStringList({second, first}));
    const auto restarted = makePage();
    ASSERT_EQ(menuFiles(*restarted), QStringList({second, first}));
    // The items are fetched once and used for two clicks. That works because loading a file
    // already in the menu keeps the order, so item 0 is still the second file after item 1 was
    // clicked.
    const QList<QAction *> items = child<QMenu>(*restarted, "PopupMenuOpen")->actions();
    // value() returns a null pointer for a missing index, where operator[] would read outside the
    // list.
    restarted->PopupMenuItemsClick(items.value(1));
    EXPECT_EQ(designation(), "First");
    EXPECT_EQ(recorded(), first);
    restarted->PopupMenuItemsClick(items.value(0));
    EXPECT_EQ(designation(), "Second");
    EXPECT_EQ(recorded(), second);
    EXPECT_EQ(m_boxes.count(), 0);
}

// The umlaut pair covers a comparison that folds letter case beyond ASCII, which the first pair
// would not reveal.
INSTANTIATE_TEST_SUITE_P(
    Names, TFormMotorOpenSaveLetterCase,
    testing::Values(
        sLetterCaseCase{"ascii", QStringLiteral("Motor.mqv"), QStringLiteral("motor.mqv")},
        sLetterCaseCase{"umlaut", QString::fromUtf8("\u00c4.mqv"),
                        QString::fromUtf8("\u00e4.mqv")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TFormMotorOpenSaveTest, FifthDistinctFileDropsTheOldestFromMenuAndHistory)
{
    setHistory({});
    const auto page = makePage();
    QStringList loaded;
    for (int index = 0; index < 5; ++index) {
        const QString path = writeMotorFile(QStringLiteral("m%1.mqv").arg(index), "Motor");
        ASSERT_EQ(page->loadAllDataFromFile(path), 0);
        loaded.prepend(path);
        // Checked after each load, so the menu may not exceed its limit even for a moment between
        // two loads.
        EXPECT_LE(menuFiles(*page).size(), TFormMotorOpenSave::MAX_RECENT_FILES);
    }
    // loaded runs from m4.mqv down to m0.mqv, so cutting it at the limit drops the oldest names.
    const QStringList newest = loaded.mid(0, TFormMotorOpenSave::MAX_RECENT_FILES);
    EXPECT_EQ(menuFiles(*page), newest);
    EXPECT_EQ(history(), newest);
}

// The file was never written, so the click fails. The failed load must leave the data set unmarked
// and the menu as it was.
TEST_F(TFormMotorOpenSaveTest, MissingRecentFileShowsItsBoxAndTheEntryStays)
{
    const QStringList files = {motorPath("gone.mqv")};
    setHistory(files);
    const auto page = makePage();
    page->PopupMenuItemsClick(child<QMenu>(*page, "PopupMenuOpen")->actions().value(0));
    EXPECT_EQ(m_boxes.texts(), QStringList{FILE_MISSING});
    EXPECT_EQ(menuFiles(*page), files);
    EXPECT_EQ(marker(), UNMODIFIED);
}

TEST_F(TFormMotorOpenSaveTest, RecentFileIsLoadedIntoTheChosenMotorSet)
{
    const QString path = writeMotorFile("fan.mqv", "Fan");
    setHistory({path});
    const auto page = makePage();
    // The target is the page's current motor set, not the one the file was saved from: the file
    // comes from set 0 and is expected in set 5, with set 0 left empty.
    ASSERT_EQ(page->setMotorNum(5), 0);
    page->PopupMenuItemsClick(child<QMenu>(*page, "PopupMenuOpen")->actions().value(0));
    EXPECT_EQ(designation(5), "Fan");
    EXPECT_EQ(recorded(5), path);
    EXPECT_EQ(designation(0), "");
    EXPECT_EQ(m_boxes.count(), 0);
}

// ---- loading ---------------------------------------------------------------------------

TEST_F(TFormMotorOpenSaveTest, LoadRecordsTheFileAsDatum16InTheLabelAndTheMenu)
{
    setHistory({});
    m_chosen = writeMotorFile("pump.mqv", "Pump 7");
    const auto page = makePage();
    page->show();
    page->BtnOpenClick();
    EXPECT_EQ(recorded(), m_chosen);
    EXPECT_EQ(child<QLabel>(*page, "LabelDesigna")->text(), "Pump 7");
    const QLabel *label = child<QLabel>(*page, "LabelFile");
    // The tooltip holds the full path. The label text may be shortened, so it is only checked for
    // being there.
    EXPECT_EQ(label->toolTip(), m_chosen);
    EXPECT_FALSE(label->text().isEmpty());
    EXPECT_EQ(menuFiles(*page), QStringList{m_chosen});
    EXPECT_EQ(history(), QStringList{m_chosen});
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TFormMotorOpenSaveTest, FileOfAnotherGenerationLoadsTheSetButRecordsNoName)
{
    setHistory({});
    const QString path = writeMotorFile("other.mqv", "Other", ARTICLE_82);
    const auto page = makePage();
    // A result other than 0 does not mean that nothing was loaded here: the motor data are taken
    // over and only the file name is refused.
    EXPECT_EQ(page->loadAllDataFromFile(path), E_FILE_OTHER_GENERATION);
    EXPECT_EQ(designation(), "Other");
    // With no name recorded, a later Save asks for a file instead of writing over the one from the
    // other generation.
    EXPECT_EQ(recorded(), "");
    EXPECT_TRUE(menuFiles(*page).isEmpty());
    EXPECT_TRUE(history().isEmpty());
    EXPECT_EQ(m_boxes.texts(), QStringList{OTHER_GENERATION});
    // A null override cursor shows that a cursor set during the load was restored on this path
    // too.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(TFormMotorOpenSaveTest, LongFileNameIsShortenedInTheMiddle)
{
    // 120 letters make the path too long for the label, and the distinct ending shows which part
    // survives the shortening.
    const QString path = writeMotorFile(QString(120, u'x') + "_end.mqv", "Long");
    const auto page = makePage();
    page->show();
    ASSERT_EQ(page->loadAllDataFromFile(path), 0);
    const QString shown = child<QLabel>(*page, "LabelFile")->text();
    EXPECT_LT(shown.size(), path.size());
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_TRUE(shown.endsWith("_end.mqv"));
    // The part before the ellipsis (U+2026) must be the unchanged start of the path. Together with
    // the ending checked above, this proves that the cut is in the middle.
    EXPECT_TRUE(path.startsWith(shown.left(shown.indexOf(QChar(0x2026)))));
}

// ---- saving ----------------------------------------------------------------------------

TEST_F(TFormMotorOpenSaveTest, SaveWithoutRecordedNameAsksAndCancelChangesNothing)
{
    setHistory({});
    setMarker(MODIFIED);
    const auto page = makePage();
    page->BtnSaveClick();
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_TRUE(m_requests[0].save);
    // Asks a second time, which is why the number of requests is checked before this call.
    EXPECT_EQ(page->saveFileAs(), TFormMotorOpenSave::SAVE_CANCELLED);
    EXPECT_TRUE(QDir(motorPath(QString())).isEmpty());
    EXPECT_EQ(recorded(), "");
    EXPECT_TRUE(menuFiles(*page).isEmpty());
    EXPECT_EQ(marker(), MODIFIED);
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TFormMotorOpenSaveTest, SaveAsWritesTheSetAndRecordsTheName)
{
    setHistory({});
    (void)m_data->setUniData(NSMD_UNI::NAME, CEditValue(QStringLiteral("Saved")), 2);
    m_chosen = motorPath("saved.mqv");
    const auto page = makePage();
    ASSERT_EQ(page->setMotorNum(2), 0);
    EXPECT_EQ(page->saveFileAs(), 0);
    EXPECT_EQ(recorded(2), m_chosen);
    EXPECT_EQ(menuFiles(*page), QStringList{m_chosen});
    const auto loaded = makeDataSet(E_DEVICE_80_50, ARTICLE_80);
    // Reads the file back into set 0 of a new data set, so the name found there can only come from
    // the file, although it was saved from set 2.
    ASSERT_EQ(CManageDataFile(loaded.get()).openqvnMotorFile(m_chosen, 0), 0);
    EXPECT_EQ(loaded->getUniData(NSMD_UNI::NAME, 0).getText(), "Saved");
}

TEST_F(TFormMotorOpenSaveTest, OnlyASuccessfulSaveSaysSoInTheStatusLine)
{
    setHistory({});
    const CMainFormRecorder::sMessage saved{
        CMainFormMessages::WM_STATUS_TEXT, TFormMotorOpenSave::STATUS_MOTOR_FILE_SAVED,
        CMainFormMessages::statusLParam(E_STATE_SUCCESS, true)};
    const QString locked = writeMotorFile("locked.mqv", "Kept");
    // Without write permission the save into this file has to fail, which is the case that must
    // stay silent in the status line.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ReadGroup
                                                  | QFile::ReadOther));   // 0444
    const auto page = makePage();
    const struct
    {
        const char *name;
        QString chosen;             // empty: the dialog is cancelled
        std::function<void()> click;
        bool says;
    } cases[] = {
        {"saveAsCancelled", QString(), [&page] { page->BtnSaveAsClick(); }, false},
        {"saveAsReadOnly", locked, [&page] { page->BtnSaveAsClick(); }, false},
        {"saveAs", motorPath("saved.mqv"), [&page] { page->BtnSaveAsClick(); }, true},
        {"saveIntoTheRecordedFile", QString(), [&page] { page->BtnSaveClick(); }, true},
    };
    // The cases share one page and depend on their order: the last one saves without a dialog into
    // the file that "saveAs" recorded. If it asked after all, the empty answer would cancel it and
    // no message would come.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_chosen = c.chosen;
        // The recorder keeps messages from earlier steps, so only those added by this click are
        // compared.
        const qsizetype before = m_mainForm.messages().size();
        c.click();
        EXPECT_EQ(m_mainForm.messages().mid(before),
                  c.says ? QList<CMainFormRecorder::sMessage>{saved}
                         : QList<CMainFormRecorder::sMessage>());
    }
    EXPECT_EQ(recorded(), motorPath("saved.mqv"));
    // One box for the whole run: cancelling and successful saving show none.
    EXPECT_EQ(m_boxes.texts(), QStringList{WRITE_ERROR});
}

TEST_F(TFormMotorOpenSaveTest, EveryLanguageHasTheSavedStatusText)
{
    const struct
    {
        EGLanguage language;
        const char *text;
    } cases[] = {
        {LANGUAGE_ENGLISH, "The motor file was saved."},
        {LANGUAGE_GERMAN, "Die Motordatei wurde gespeichert."},
        {LANGUAGE_JAPANESE, "モータファイルを保存しました。"},
        {LANGUAGE_CHINESE, "电机文件已保存。"},
    };
    for (const auto &c : cases) {
        std::unique_ptr<CTextFile> texts;
        // The saved text is stored in the file service's text file, although the page defines its
        // number.
        ASSERT_EQ(CFormText().getFormTextFile(texts, CManageDataFile::TEXT_FILE, c.language), 0);
        EXPECT_EQ(texts->getText(QStringLiteral("Message"),
                                 TFormMotorOpenSave::STATUS_MOTOR_FILE_SAVED),
                  QString::fromUtf8(c.text))
            << c.language;
    }
}

// An old file may be loaded and its name recorded, but saving does not convert it. Save goes to
// the recorded name without asking and is refused by the file type.
TEST_F(TFormMotorOpenSaveTest, RecordedLegacyNameIsRefusedBySaveWithTheServiceBox)
{
    const QString path = writeLegacyMotorFile("old.mot", "Old");
    const QByteArray before = contents(path);
    const auto page = makePage();
    ASSERT_EQ(page->loadAllDataFromFile(path), 0);
    EXPECT_EQ(recorded(), path);
    EXPECT_EQ(designation(), "Old");
    page->BtnSaveClick();
    EXPECT_TRUE(m_requests.isEmpty());
    EXPECT_EQ(page->saveAllDataToFile(path), E_FILE_WRONG_TYPE);
    // One box from the button and one from the direct call.
    EXPECT_EQ(m_boxes.texts(), QStringList({WRONG_TYPE, WRONG_TYPE}));
    EXPECT_EQ(contents(path), before);
}

TEST_F(TFormMotorOpenSaveTest, ReadOnlyTargetShowsTheWriteErrorAndWritesNothing)
{
    const QString path = writeMotorFile("locked.mqv", "Kept");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup
                                                | QFile::ReadOther));   // 0444
    const QByteArray before = contents(path);
    (void)m_data->setUniData(NSMD_UNI::NAME, CEditValue(QStringLiteral("New")), 0);
    const auto page = makePage();
    EXPECT_EQ(page->saveAllDataToFile(path), 1);
    EXPECT_EQ(m_boxes.texts(), QStringList{WRITE_ERROR});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(contents(path), before);
    // The name is recorded only once the write has succeeded, so a failed save leaves neither a
    // recorded name nor a menu entry.
    EXPECT_EQ(recorded(), "");
    EXPECT_TRUE(menuFiles(*page).isEmpty());
}

// ---- the modified marker ---------------------------------------------------------------

struct sMarkerCase
{
    const char *name;
    int before;
    // True saves to a new file, false loads the prepared one.
    bool save;
    const char *article;            // of the file loaded
    int result;
    int after;
};

class TFormMotorOpenSaveMarker : public TFormMotorOpenSaveTest,
                                 public testing::WithParamInterface<sMarkerCase>
{
};

TEST_P(TFormMotorOpenSaveMarker, LoadMarksTheDataSetAndSaveKeepsTheMarker)
{
    const sMarkerCase &c = GetParam();
    // Written for the save cases as well, where it is not used. It goes through its own data set,
    // so it cannot disturb the marker set next.
    const QString path = writeMotorFile("motor.mqv", "Motor", c.article);
    setMarker(c.before);
    const auto page = makePage();
    const int result = c.save ? page->saveAllDataToFile(motorPath("out.mqv"))
                              : page->loadAllDataFromFile(path);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(marker(), c.after);
}

// Loading marks the data set even when the result is E_FILE_OTHER_GENERATION, because the motor
// data have changed. Saving does not clear a marker that was already set.
INSTANTIATE_TEST_SUITE_P(
    Files, TFormMotorOpenSaveMarker,
    testing::Values(
        sMarkerCase{"load", UNMODIFIED, false, ARTICLE_80, 0, MODIFIED},
        sMarkerCase{"loadOtherGeneration", UNMODIFIED, false, ARTICLE_82,
                    E_FILE_OTHER_GENERATION, MODIFIED},
        sMarkerCase{"saveUnmodified", UNMODIFIED, true, ARTICLE_80, 0, UNMODIFIED},
        sMarkerCase{"saveModified", MODIFIED, true, ARTICLE_80, 0, MODIFIED}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- protocols, protection, motor number, texts ----------------------------------------

TEST_F(TFormMotorOpenSaveTest, ProtocolTwoHasNoPlaceForTheNameSoSaveAsksForOne)
{
    // Replaced before makePage(), so the page gets the new data set. The file below is written
    // with the same logic code.
    m_data = makeDataSet(E_DEVICE_80_71, ARTICLE_80);
    const QString path = writeMotorFile("p2.mqv", "Second", ARTICLE_80, E_DEVICE_80_71);
    const auto page = makePage();
    page->show();
    ASSERT_EQ(page->loadAllDataFromFile(path), 0);
    EXPECT_EQ(designation(), "Second");
    EXPECT_EQ(recorded(), "");
    EXPECT_EQ(child<QLabel>(*page, "LabelFile")->text(), "");
    page->BtnSaveClick();
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_TRUE(m_requests[0].save);
}

TEST_F(TFormMotorOpenSaveTest, LockedDataSetHidesTheFileGroup)
{
    const auto page = makePage();
    // Locked first and then unlocked on the same page, so the test also shows that the group comes
    // back.
    for (const int locked : {LOCKED, 0}) {
        (void)m_data->setData(E_WDU_PROTECTION_ACTIVE, CEditValue(locked));
        // The page is called again after the flag changes, because that is when it adapts its
        // panels.
        page->FormShow();
        // isHidden() reports only an explicit hide. isVisible() would be false for both panels
        // here, since the page itself has not been shown.
        EXPECT_EQ(child<QFrame>(*page, "PanelMotorFileGroup")->isHidden(), locked == LOCKED);
        EXPECT_FALSE(child<QFrame>(*page, "PanelGlobalMotorGroup")->isHidden());
    }
}

// 7 is the highest number accepted. A refused number returns 1 and leaves the current motor set as
// it was.
TEST_F(TFormMotorOpenSaveTest, MotorNumberOutsideTheSetsIsRefused)
{
    const auto page = makePage();
    ASSERT_EQ(page->setMotorNum(7), 0);
    for (const int refused : {-1, 8})
        EXPECT_EQ(page->setMotorNum(refused), 1) << refused;
    EXPECT_EQ(page->motorNum(), 7);
}

TEST_F(TFormMotorOpenSaveTest, EveryLanguageShowsEveryText)
{
    for (const char *extension : {".eng", ".ger", ".jpn", ".chs"}) {
        // Has to come before makePage(), so each language is tested on a page of its own.
        setOptionLanguage(extension);
        const auto page = makePage();
        page->show();
        const QStringList texts = shownTexts(*page);
        expectNoPlaceholder(texts, extension);
        for (const char *name : {"BtnOpen", "BtnSave", "BtnSaveAs"}) {
            EXPECT_FALSE(child<QToolButton>(*page, name)->text().isEmpty()) << extension;
            EXPECT_FALSE(child<QToolButton>(*page, name)->toolTip().isEmpty()) << extension;
        }
        for (const char *name : {"PanelGloMotorData", "PanelMotorData", "LabelMotorBez",
                                 "LabelAktDataSet"})
            EXPECT_FALSE(child<QLabel>(*page, name)->text().isEmpty()) << name << extension;
    }
}

TEST_F(TFormMotorOpenSaveTest, Screenshots)
{
    // The pictures are made on request only; without a target directory the test counts as
    // skipped, not as passed.
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    const QStringList files = {motorPath("Pumpe & Lüfter.mqv"), motorPath("b.mqv")};
    for (const char *extension : {".ger", ".jpn"}) {
        // Also puts the language back to ".eng"; otherwise the replacement below would find
        // nothing to replace in the second pass.
        setHistory(files);
        QByteArray text = contents(optionFile());
        text.replace("LangExt=.eng", QByteArray("LangExt=") + extension);
        writeOptionFile(text);
        const QString path = writeMotorFile(QString(60, u'm') + ".mqv", "Pumpe 7");
        const auto page = makePage();
        page->show();
        ASSERT_EQ(page->loadAllDataFromFile(path), 0);
        EXPECT_TRUE(shoot(*page, QStringLiteral("MotorOpenSave%1").arg(extension)));
        QMenu *menu = child<QMenu>(*page, "PopupMenuOpen");
        // popup() returns at once, unlike exec(), so the open menu can be photographed and then
        // hidden.
        menu->popup(page->mapToGlobal(QPoint(0, 0)));
        EXPECT_TRUE(shoot(*menu, QStringLiteral("MotorOpenSaveMenu%1").arg(extension)));
        menu->hide();
        (void)m_data->setData(E_WDU_PROTECTION_ACTIVE, CEditValue(LOCKED));
        // Both languages use the same data set, so the lock is cleared again at the end of the
        // pass; otherwise the next page would start without its file group.
        page->FormShow();
        EXPECT_TRUE(shoot(*page, QStringLiteral("MotorOpenSaveLocked%1").arg(extension)));
        (void)m_data->setData(E_WDU_PROTECTION_ACTIVE, CEditValue(0));
    }
}
} // namespace
