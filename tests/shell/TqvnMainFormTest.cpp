/*
 * Drives the main window without a connected device, through its named actions, window messages
 * and direct calls of its timer handlers, and then reads back the status line, the tree, the data
 * set and the options. Message boxes, modal windows and file dialogs are recorded by the fixture,
 * so a test queues the answer or the file name before it triggers the action that asks for it.
 * Tests that are not about the start get their window from makeSettled(). Those about the start
 * call makeForm() and find the start timer still pending. Groups of similar cases are tables of
 * structs, one row for each case.
 */
#include "CMainFormFixture.h"
#include "CTemporaryHome.h"

#include "EPageIDs.h"
#include "TFormStart.h"
#include "TFormToolControl.h"
#include "TStatusPanelBar.h"
#include "TqvnTreeAdvForm.h"

#include "CCustomTree.h"
#include "CKQNode.h"
#include "TDlgConfigComPort.h"

#include "CqvnOption.h"
#include "NOptionIni.h"

#include "CIniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

using namespace NMainFormTest;

namespace
{
// These are the English texts, so the tests that compare them need a window running in English.
// The status table below reaches three of them by index: 3 is READ_STARTS, 5 is READ_DONE and 9 is
// TRANSFER_FAILED.
const QString READ_DONE = QStringLiteral("The parameters were read from the converter.");
const QString TRANSFER_FAILED = QStringLiteral("The data transfer with the converter failed.");
const QString READ_STARTS = QStringLiteral("Reading the parameters from the converter ...");
const QString CAPTION = QStringLiteral("quorivanth Quarnel");
const QString SAVED = QStringLiteral("The parameter set was saved.");
const QString SOURCES_APPLIED =
    QStringLiteral("The control sources were applied in the converter.");

// The main window without a device (no port named).
class TqvnMainFormTest : public CMainFormFixture
{
protected:
    // Brings the window past its start stage. Without endStartScreen() the start timer would still
    // be pending and could load default data over what a test has set.
    TqvnMainForm &makeSettled(const QStringList &arguments = {})
    {
        TqvnMainForm &created = makeForm(arguments);
        endStartScreen(created);
        return created;
    }

    // The timer is looked up by object name, and a missing timer counts as not pending. A check
    // for false therefore passes in that case too, so a renamed timer shows up only in the tests
    // that expect true.
    bool startScreenPending() const
    {
        auto *timer = m_form->findChild<QTimer *>(QStringLiteral("TimerStartScreen"));
        return timer && timer->isActive();
    }
    // Needs a window that owns a timer named StatusTimer, because the result of the look-up is
    // used directly.
    bool statusTimerRuns() const
    {
        return m_form->findChild<QTimer *>(QStringLiteral("StatusTimer"))->isActive();
    }

    /// Saves the data set through Save as under that name in the data directory.
    QString saveAs(const QString &name)
    {
        // The path is queued first, because the dialog opened by the action takes its answer from
        // m_nextFiles. The path is returned whether or not the file was written, so callers that
        // depend on the file check that it exists.
        const QString path = dataPath() + name;
        m_nextFiles.append(path);
        trigger("acFileSaveAs");
        return path;
    }

    /// A device type the predecessor's file format holds.
    void legacyDevice()
    {
        (void)data().setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.80.5015A")));
        (void)data().setData(E_WDU_LOGIC_CODE, CEditValue(21800431));
    }
    // The tests read 0 as unmodified and any other value as changed. This is what makes closing,
    // opening and File > New ask about saving.
    void markModified() { (void)data().setData(E_WDU_MODIFIED, CEditValue(127)); }
    int modified() { return data().getData(E_WDU_MODIFIED).getInt(); }
    int speed1() { return data().getData(E_WDU_SPEED_1).getInt(); }

    // Finds the node by its page id, where getNode() returns 0 on success. A missing node is
    // reported as a failure of its own, since the false returned for it would otherwise satisfy a
    // test that expects a hidden node.
    bool nodeVisible(int pageId)
    {
        CKQNode *node = nullptr;
        CCustomTree *tree = form().navigation()->parameterTree();
        if (!tree || tree->getNode(node, 0, pageId, 0) != 0 || !node) {
            ADD_FAILURE() << "no node " << pageId;
            return false;
        }
        return node->isVisible();
    }
};

// ---- status texts and progress

struct sStatusCase
{
    const char *name;
    int textIndex;
    // Carries two things in one number: the state in the low part and the request to clear the
    // text later as 65536 on top of it.
    int lParam;
    // Points to one of the constants above, which live as long as the program, so copying a row
    // keeps the pointer valid.
    const QString *text;
    EStateStatusBar state;
    // Says whether the status timer must be running after the message, which is how a later
    // clearing shows itself.
    bool clearsLater;
    bool errorBox;
};

class StatusText : public TqvnMainFormTest, public testing::WithParamInterface<sStatusCase>
{
};

TEST_P(StatusText, ShowsItsTextStateAndBoxAndClearsOnlyWhenAsked)
{
    // Each row is sent as a window message, the way a page would report, so the unpacking of
    // lParam is tested together with the display.
    const sStatusCase &c = GetParam();
    makeSettled();

    EXPECT_EQ(form().perform(CMainFormMessages::WM_STATUS_TEXT, c.textIndex, c.lParam), 0);

    EXPECT_EQ(form().statusLine().text, *c.text);
    EXPECT_EQ(form().statusLine().state, c.state);
    EXPECT_EQ(statusTimerRuns(), c.clearsLater);
    // Stops here on a wrong count, because last() below needs a box to look at.
    ASSERT_EQ(m_boxes.count(), c.errorBox ? 1 : 0);
    if (c.errorBox) {
        EXPECT_EQ(m_boxes.last().text, *c.text);
        EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    }
    // The handler is called by hand, so the test does not wait for the interval. It blanks the
    // text and stops the timer in every row, including those that never asked for clearing.
    form().StatusTimerTimer();
    EXPECT_EQ(form().statusLine().text, QString());
    EXPECT_EQ(form().statusLine().state, E_STATE_IDLE);
    EXPECT_FALSE(statusTimerRuns());
}

// Example: 65538 is 65536 + 2, an error that is cleared later, while 2 alone is an error that
// stays. 65536 alone is a success that is cleared later, and 0 is a success that stays. The last
// row builds its number with statusLParam(), so packing and unpacking are checked against each
// other.
INSTANTIATE_TEST_SUITE_P(
    Texts, StatusText,
    testing::Values(
        sStatusCase{.name = "successCleared", .textIndex = 5, .lParam = 65536, .text = &READ_DONE,
                    .state = E_STATE_SUCCESS, .clearsLater = true, .errorBox = false},
        sStatusCase{.name = "errorCleared", .textIndex = 9, .lParam = 65538,
                    .text = &TRANSFER_FAILED, .state = E_STATE_ERROR, .clearsLater = true,
                    .errorBox = true},
        sStatusCase{.name = "errorKept", .textIndex = 9, .lParam = 2, .text = &TRANSFER_FAILED,
                    .state = E_STATE_ERROR, .clearsLater = false, .errorBox = true},
        sStatusCase{.name = "successKept", .textIndex = 3, .lParam = 0, .text = &READ_STARTS,
                    .state = E_STATE_SUCCESS, .clearsLater = false, .errorBox = false},
        sStatusCase{.name = "sourcesApplied",
                    .textIndex = TFormToolControl::STATUS_SOURCES_APPLIED,
                    .lParam = CMainFormMessages::statusLParam(E_STATE_SUCCESS, true),
                    .text = &SOURCES_APPLIED, .state = E_STATE_SUCCESS, .clearsLater = true,
                    .errorBox = false}),
    [](const auto &info) { return std::string(info.param.name); });

// The first text starts the timer and the second must stop it. Otherwise the old request would
// blank the newer text, here the notice of a transfer that is still going on.
TEST_F(TqvnMainFormTest, NewStatusTextCancelsTheEarlierClearRequest)
{
    makeSettled();
    form().statusText(5, E_STATE_SUCCESS, true);
    form().statusText(3, E_STATE_SUCCESS, false);

    EXPECT_FALSE(statusTimerRuns());
    EXPECT_EQ(form().statusLine().text, READ_STARTS);
}

TEST_F(TqvnMainFormTest, StatusBarMessageOfThePagesChangesNothing)
{
    makeSettled();
    // A copy taken before the message, so the comparison below is with the earlier state and not
    // with the line itself.
    const sInfoStatusBar before = form().statusLine();

    (void)form().perform(CMainFormMessages::WM_STATUSBAR_MESSAGE, 9, 65538);

    // The same pair of numbers, 9 and 65538, sent as WM_STATUS_TEXT gives an error text, a box and
    // a running timer. Here none of the three may appear.
    EXPECT_EQ(form().statusLine().text, before.text);
    EXPECT_EQ(form().statusLine().state, before.state);
    EXPECT_FALSE(statusTimerRuns());
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TqvnMainFormTest, ProgressMeterTakesItsMaximumAndNeverRunsOver)
{
    makeSettled();
    QProgressBar *meter = form().progressMeter();

    form().progressInit(10, false);
    EXPECT_EQ(meter->maximum(), 10);
    EXPECT_FALSE(meter->isTextVisible());
    form().progressStep(4);
    EXPECT_EQ(meter->value(), 4);
    // 4 + 20 would be 24, but the value stops at the maximum of 10.
    form().progressStep(20);
    EXPECT_EQ(meter->value(), 10);
    // A new start sets the value back to 0. The second argument decides whether the meter shows
    // its text.
    form().progressInit(100, true);
    EXPECT_EQ(meter->value(), 0);
    EXPECT_TRUE(meter->isTextVisible());
}

TEST_F(TqvnMainFormTest, DownloadInProgressRefusesFileAndLanguageActions)
{
    makeSettled();
    // The true here does more than show the text: it marks a device operation as running, both in
    // the window and in the process-wide CDeviceOperationScope.
    form().progressInit(42, true);            // a firmware download starts
    ASSERT_TRUE(form().deviceOperationRuns());
    EXPECT_TRUE(CDeviceOperationScope::isRunning());     // the pages keep away meanwhile

    // Each of the three requests must be refused without a trace: no file dialog is recorded, the
    // stored language stays English and the window stays open.
    trigger("acFileOpen");
    trigger("ACSettingGerman");
    EXPECT_FALSE(form().close());

    EXPECT_TRUE(m_fileDialogs.isEmpty());
    EXPECT_EQ(CqvnOption().getOptLanguageID(), LANGUAGE_ENGLISH);
    // Starting the meter with false ends the operation and releases the scope. Only then may the
    // window close again, which the last check confirms.
    form().progressInit(100, false);          // it ended
    EXPECT_FALSE(form().deviceOperationRuns());
    EXPECT_FALSE(CDeviceOperationScope::isRunning());
    EXPECT_TRUE(form().close());
}

// ---- parameter tree after a data change

struct sNodeCase
{
    const char *name;
    // In the rows below, 0 stands for the set with eight motors and 1 for the set with one motor.
    int configWord;
    int protection;
    int logicCode;
    bool motorsVisible;                     ///< motor sets 2 to 8
    bool speedTableVisible;
    bool analogVisible;
    bool behaviourVisible;
};

class DataChanged : public TqvnMainFormTest, public testing::WithParamInterface<sNodeCase>
{
};

TEST_P(DataChanged, ShowsTheNodesOfTheConfiguration)
{
    // The three values are written first and the message is sent once afterwards, because the tree
    // is brought up to date by WM_DATA_CHANGED.
    const sNodeCase &c = GetParam();
    makeSettled();
    (void)data().setData(E_WDU_LOGIC_CODE, CEditValue(c.logicCode));
    (void)data().setData(E_WDU_CONFIG_WORD, CEditValue(c.configWord));
    (void)data().setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(c.protection));

    (void)form().perform(CMainFormMessages::WM_DATA_CHANGED, 0, 0);

    // Starts at 1, so the first motor set, whose visibility the table does not describe, is left
    // out. The id of a set is PAGE_MOTOR_FILE plus its index times PAGE_MOTOR_STEP, so index 1 is
    // motor set 2.
    for (int set = 1; set < PAGE_MOTOR_SETS; ++set)
        EXPECT_EQ(nodeVisible(PAGE_MOTOR_FILE + PAGE_MOTOR_STEP * set), c.motorsVisible) << set;
    EXPECT_EQ(nodeVisible(PAGE_SPEED_TABLE), c.speedTableVisible);
    EXPECT_EQ(nodeVisible(PAGE_ANALOG_INPUT), c.analogVisible);
    EXPECT_EQ(nodeVisible(PAGE_DRIVE_BEHAVIOUR), c.behaviourVisible);
}

// Configuration word 0 shows the further motor sets and the analog page and hides the speed table;
// 1 does the reverse. The behaviour page follows the logic code instead: of these rows only
// 21800523 shows it. A code above the known range gives the same nodes as the plain eight-motor
// row.
INSTANTIATE_TEST_SUITE_P(
    Configurations, DataChanged,
    testing::Values(
        sNodeCase{.name = "eightMotors", .configWord = 0, .protection = 0, .logicCode = 21800518,
                  .motorsVisible = true, .speedTableVisible = false, .analogVisible = true,
                  .behaviourVisible = false},
        sNodeCase{.name = "oneMotorWithSpeeds", .configWord = 1, .protection = 0,
                  .logicCode = 21800523, .motorsVisible = false, .speedTableVisible = true,
                  .analogVisible = false, .behaviourVisible = true},
        sNodeCase{.name = "oneMotorProtected", .configWord = 1, .protection = 127,
                  .logicCode = 21800518, .motorsVisible = false, .speedTableVisible = true,
                  .analogVisible = false, .behaviourVisible = false},
        sNodeCase{.name = "unknownCodeAboveRange", .configWord = 0, .protection = 0,
                  .logicCode = 21826401, .motorsVisible = true, .speedTableVisible = false,
                  .analogVisible = true, .behaviourVisible = false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TqvnMainFormTest, ProtectedEightMotorSetLeavesTheMotorNodesAsTheyWere)
{
    makeSettled();
    (void)data().setData(E_WDU_CONFIG_WORD, CEditValue(1));
    // Puts the tree into the one-motor state first, with motor nodes hidden and the speed table
    // shown, so that there is a state to be kept.
    form().WMDataChanged();
    (void)data().setData(E_WDU_CONFIG_WORD, CEditValue(0));
    (void)data().setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(127));

    // Without protection, word 0 would now show the motor nodes and hide the speed table, as in
    // the row eightMotors. With protection set to 127 the nodes must stay as the call before left
    // them.
    form().WMDataChanged();

    EXPECT_FALSE(nodeVisible(PAGE_MOTOR_FILE + PAGE_MOTOR_STEP));
    EXPECT_TRUE(nodeVisible(PAGE_SPEED_TABLE));
}

// ---- files

TEST_F(TqvnMainFormTest, CaptionNamesTheCurrentDataFileButNeverALegacyOne)
{
    makeSettled();
    EXPECT_EQ(form().windowTitle(), CAPTION);

    const QString current = saveAs(QStringLiteral("Drive.qvn"));
    ASSERT_TRUE(QFileInfo::exists(current)) << m_boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(form().windowTitle(), CAPTION + QStringLiteral(" - ") + current);

    // Has to come before the save, since the older format takes only certain device types.
    legacyDevice();
    const QString legacy = saveAs(QStringLiteral("Drive.wdu"));
    ASSERT_TRUE(QFileInfo::exists(legacy)) << m_boxes.texts().join(u'|').toStdString();
    // Saving in the older format also drops the name bound earlier, so Drive.qvn is no longer the
    // current file and a plain Save cannot write to either file.
    EXPECT_EQ(form().currentFile(), QString());
    EXPECT_EQ(form().windowTitle(), CAPTION);

    // Forgets the dialogs of the two saves above, so the count below covers only the one that
    // acFileSave opens. No name is queued for that dialog, as only its request matters.
    m_fileDialogs.clear();
    trigger("acFileSave");                      // no current file: Save as
    ASSERT_EQ(m_fileDialogs.size(), 1);
    EXPECT_TRUE(m_fileDialogs.first().save);
    EXPECT_EQ(m_fileDialogs.first().defaultSuffix, QStringLiteral("qvn"));
}

TEST_F(TqvnMainFormTest, OnlyASuccessfulSaveSaysSoInTheStatusLine)
{
    makeSettled();
    // The save below goes through a plain file where a folder is needed, so it cannot succeed.
    const QString notAFolder = plainFileInDataFolder();
    (void)saveAs(QStringLiteral("plain/Drive.qvn"));
    EXPECT_GE(m_boxes.count(), 1) << "the failure";
    EXPECT_NE(form().statusLine().text, SAVED);
    // Drops the boxes of the failed save, so the final count of 0 speaks only for the saves that
    // worked.
    m_boxes.clear();

    const QString saved = saveAs(QStringLiteral("Drive.qvn"));
    ASSERT_TRUE(QFileInfo::exists(saved)) << m_boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(form().statusLine().text, SAVED);
    EXPECT_EQ(form().statusLine().state, E_STATE_SUCCESS);
    EXPECT_TRUE(statusTimerRuns());

    // Blanks the status line first. Otherwise the text of the earlier save would still be there
    // and the check after the second save would prove nothing.
    form().StatusTimerTimer();
    trigger("acFileSave");                      // into the current file
    EXPECT_EQ(form().statusLine().text, SAVED);
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TqvnMainFormTest, OpeningALegacyFileLoadsItWithoutBindingTheWindowToIt)
{
    makeSettled();
    legacyDevice();
    const QString legacy = saveAs(QStringLiteral("Old.wdu"));
    (void)data().setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.80.5013A")));
    // The article number was changed after the save, so finding 5015A again proves that the data
    // came from the file. The modified mark makes the opening ask first, and loading must then
    // reset it to 0.
    markModified();
    m_boxes.answer(EMsgResult::No);             // do not save the changes
    m_nextFiles.append(legacy);

    trigger("acFileOpen");

    EXPECT_EQ(data().getData(E_WDUGL_CODE_ART_NUMBER).getText(), QStringLiteral("047.80.5015A"));
    EXPECT_EQ(modified(), 0);
    EXPECT_EQ(form().currentFile(), QString());
    EXPECT_EQ(form().windowTitle(), CAPTION);
    // Although the window is not bound to the file, the file still heads the list of recent files
    // and its folder is stored for the next dialog.
    EXPECT_EQ(CqvnOption().getHistoryFileByIndex(NOptionIni::E_WDU_FILE, 0), legacy);
    EXPECT_EQ(CIniFile(optionFile()).readString(NOptionIni::SEC_OPTIONS,
                                                NOptionIni::KEY_FILE_PATH, QString()),
              dataPath());
}

TEST_F(TqvnMainFormTest, FailedOpenKeepsDataSetAndFileName)
{
    makeSettled();
    (void)data().setData(E_WDU_SPEED_1, CEditValue(4321));
    // Gives the window a current file and a known value, the two things a failed opening must
    // leave alone.
    const QString good = saveAs(QStringLiteral("Good.qvn"));
    const QString broken = dataPath() + QStringLiteral("Broken.qvn");
    {
        // The inner block closes the file, and so writes its content to disk, before the window
        // tries to read it. The extension is right and only the content is wrong, so the failure
        // comes from reading.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a data file");
    }
    m_nextFiles.append(broken);

    trigger("acFileOpen");

    EXPECT_GE(m_boxes.count(), 1);              // the data files' own error box
    EXPECT_EQ(form().currentFile(), good);
    EXPECT_EQ(speed1(), 4321);
}

TEST_F(TqvnMainFormTest, OneRecentFileShowsOnlyTheFirstEntry)
{
    makeSettled();
    const QString file = saveAs(QStringLiteral("Recent & Co.qvn"));

    EXPECT_TRUE(action("acDateiLastFile1")->isVisible());
    // A single & in a menu text marks the accelerator and would not be shown, so the entry doubles
    // it. The tooltip is no menu text and keeps the path as it is.
    EXPECT_EQ(action("acDateiLastFile1")->text(), QStringLiteral("Recent && Co.qvn"));
    EXPECT_EQ(action("acDateiLastFile1")->toolTip(), file);
    EXPECT_TRUE(action("MM_N4")->isVisible());
    EXPECT_FALSE(action("acDateiLastFile2")->isVisible());
}

// A name of 255 bytes, the most a file system takes, in one-byte and in three-byte characters.
TEST_F(TqvnMainFormTest, LongRecentFileNameIsCutInTheMiddleAndTheMenuStaysNarrow)
{
    makeSettled();
    QMenu *menu = form().findChild<QMenu *>(QStringLiteral("MM_File"));
    ASSERT_NE(menu, nullptr);
    const int screenWidth = menu->screen()->availableGeometry().width();
    // The first stem is 251 one-byte characters, which with .qvn makes 255 bytes. The second is 84
    // characters of three bytes each, and putting & in place of one gives 83 * 3 + 1 + 4 = 254
    // bytes. Hence the bounds of 254 and 255 below.
    for (const QString &stem : {QString(251, u'a'), QString(84, QChar(0x6587))}) {
        const QString name = stem.left(4) + u'&' + stem.mid(5) + QStringLiteral(".qvn");
        ASSERT_GE(name.toUtf8().size(), 254);
        ASSERT_LE(name.toUtf8().size(), 255);
        const QString file = saveAs(name);
        QAction *entry = action("acDateiLastFile1");
        ASSERT_NE(entry, nullptr);
        const QString text = entry->text();
        // Both ends must survive the cut: the beginning with its doubled & and the extension. The
        // character 0x2026 between them is the ellipsis that marks the gap.
        EXPECT_TRUE(text.startsWith(stem.left(4) + QStringLiteral("&&"))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(".qvn"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
        EXPECT_EQ(entry->toolTip(), file);
        EXPECT_EQ(entry->statusTip(), file);
        // Applies the style and its font before measuring, since the size hint and the font
        // metrics depend on them.
        menu->ensurePolished();
        const int width = menu->sizeHint().width();
        EXPECT_LE(width, screenWidth / 2) << width << " of " << screenWidth;
        const QFontMetrics metrics(menu->font());
        // The upper bound keeps the menu narrow. The lower one makes sure that the name is not cut
        // further than needed. Both are in average character widths, so they hold for narrow and
        // wide characters alike.
        EXPECT_LE(metrics.horizontalAdvance(text), 50 * metrics.averageCharWidth());
        EXPECT_GE(metrics.horizontalAdvance(text), 40 * metrics.averageCharWidth());
    }
}

TEST_F(TqvnMainFormTest, RecentFileThatIsGoneShowsTheMissingFileBox)
{
    makeSettled();
    // Saving puts the file into the list of recent files. It is removed behind the window's back,
    // so the entry still exists when it is triggered.
    const QString file = saveAs(QStringLiteral("Gone.qvn"));
    ASSERT_TRUE(QFile::remove(file));

    trigger("acDateiLastFile1");

    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().text, QStringLiteral("The file cannot be opened or is incomplete."));
}

// ---- the unsaved-changes question

struct sQuestionCase
{
    const char *name;
    bool currentFile;
    EMsgResult answer;
    bool saveAsChosen;                      ///< the Save-as dialog gives a name
    bool closes;
    bool saved;
};

class UnsavedChanges : public TqvnMainFormTest, public testing::WithParamInterface<sQuestionCase>
{
};

TEST_P(UnsavedChanges, DecideWhetherTheWindowCloses)
{
    const sQuestionCase &c = GetParam();
    makeSettled();
    // Saving first binds the window to a file. The value is changed only afterwards, so there is
    // something unsaved in each row.
    const QString bound = c.currentFile ? saveAs(QStringLiteral("Bound.qvn")) : QString();
    (void)data().setData(E_WDU_SPEED_1, CEditValue(777));
    markModified();
    // Leaves only the question itself to be counted, and the answer is queued before close() asks
    // for it.
    m_boxes.clear();
    m_boxes.answer(c.answer);
    const QString chosen = dataPath() + QStringLiteral("Chosen.qvn");
    // When no name is queued, the Save-as dialog counts as cancelled.
    if (c.saveAsChosen)
        m_nextFiles.append(chosen);

    EXPECT_EQ(form().close(), c.closes);

    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.boxes().first().buttons, EMsgButtons::YesNoCancel);
    // The modified mark tells whether the data was written: it goes back to 0 only in the rows
    // that save, and stays set when the window closes after No.
    EXPECT_EQ(modified() == 0, c.saved);
    if (c.saved) {
        EXPECT_EQ(form().currentFile(), c.currentFile ? bound : chosen);
    }
}

// Yes alone is not enough to close: when the Save-as dialog is then cancelled, the window stays
// open and the changes are kept. Dismissing the question has the same effect as Cancel, so neither
// loses data.
INSTANTIATE_TEST_SUITE_P(
    Answers, UnsavedChanges,
    testing::Values(
        sQuestionCase{.name = "yesSavesToTheCurrentFile", .currentFile = true,
                      .answer = EMsgResult::Yes, .saveAsChosen = false, .closes = true,
                      .saved = true},
        sQuestionCase{.name = "yesAsksForANewName", .currentFile = false,
                      .answer = EMsgResult::Yes, .saveAsChosen = true, .closes = true,
                      .saved = true},
        sQuestionCase{.name = "yesWithCancelledSaveAsStays", .currentFile = false,
                      .answer = EMsgResult::Yes, .saveAsChosen = false, .closes = false,
                      .saved = false},
        sQuestionCase{.name = "noClosesWithoutSaving", .currentFile = true,
                      .answer = EMsgResult::No, .saveAsChosen = false, .closes = true,
                      .saved = false},
        sQuestionCase{.name = "cancelStays", .currentFile = true, .answer = EMsgResult::Cancel,
                      .saveAsChosen = false, .closes = false, .saved = false},
        sQuestionCase{.name = "dismissedStays", .currentFile = true, .answer = EMsgResult::Closed,
                      .saveAsChosen = false, .closes = false, .saved = false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TqvnMainFormTest, UnchangedDataClosesWithoutAQuestion)
{
    makeSettled();
    EXPECT_TRUE(form().close());
    EXPECT_EQ(m_boxes.count(), 0);
}

// ---- start screen and default data

TEST_F(TqvnMainFormTest, StartWithoutStartScreenTakesDefaultData)
{
    // Has to be written before makeForm(), so that the window starts with it. Even with the start
    // screen switched off the timer is pending, because its handler is also what loads the default
    // data.
    writeOptionFile("[Options]\nLangID=1\nStartoption=0\n[Comm]\nComPort=COM0\n");
    makeForm();
    ASSERT_TRUE(startScreenPending());
    (void)data().setData(E_WDU_SPEED_1, CEditValue(55));

    form().TimerStartScreenTimer();

    EXPECT_TRUE(m_modalWindows.isEmpty());
    // The 55 set before the handler ran is gone, which shows that default data was loaded and not
    // just left in place.
    EXPECT_EQ(speed1(), 0);
    EXPECT_EQ(form().navigation()->getCurrentPage(), int(PAGE_BASIC_DEVICE));
    EXPECT_FALSE(action("acEinstSetStartMenu")->isChecked());
}

TEST_F(TqvnMainFormTest, StartScreenClosedWithoutChoiceTakesDefaultDataAndItsTick)
{
    writeOptionFile("[Options]\nLangID=1\nStartoption=1\n[Comm]\nComPort=COM0\n");
    makeForm();
    // Acts in place of the user while the window is modal. It clicks the tick box off and returns
    // 0 without choosing anything, so the stored option must change although no data set was
    // picked.
    m_modal = [](QWidget &window) {
        if (auto *start = qobject_cast<TFormStart *>(&window))
            start->findChild<QCheckBox *>(QStringLiteral("CbStartScreen"))->click();
        return 0;
    };

    form().TimerStartScreenTimer();

    EXPECT_EQ(m_modalWindows, QStringList{QStringLiteral("TFormStart")});
    EXPECT_EQ(form().navigation()->getCurrentPage(), int(PAGE_BASIC_DEVICE));
    EXPECT_FALSE(CqvnOption().getOptStart());
    EXPECT_FALSE(action("acEinstSetStartMenu")->isChecked());
}

struct sNewCase
{
    const char *name;
    EMsgResult answer;
    bool defaults;
};

class FileNewDefault : public TqvnMainFormTest, public testing::WithParamInterface<sNewCase>
{
};

TEST_P(FileNewDefault, AsksAboutChangesAndRestoresWhatTheProgramReliesOn)
{
    const sNewCase &c = GetParam();
    makeSettled();
    // Gives the window a file name, a changed speed and a changed direction, so that both outcomes
    // can be told apart afterwards.
    const QString file = saveAs(QStringLiteral("Before.qvn"));
    (void)data().setData(E_WDU_SPEED_1, CEditValue(99));
    (void)data().setRntData(E_RNT_DIRECTION, CEditValue(0));
    markModified();
    m_boxes.answer(c.answer);
    // It is the click that makes the choice. The result 0 is the same one the test above returns
    // for a start screen closed without a choice.
    m_modal = [](QWidget &window) {
        if (auto *start = qobject_cast<TFormStart *>(&window))
            start->BtnDefaultClick();
        return 0;
    };

    trigger("acFileNew");

    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(speed1() == 0, c.defaults);
    EXPECT_EQ(form().currentFile().isEmpty(), c.defaults);
    if (c.defaults) {
        EXPECT_EQ(modified(), 0);
        EXPECT_EQ(form().windowTitle(), CAPTION);
        // Fresh data must not lose the runtime values the program works with: the language is the
        // one in use, and the direction is back at 1 after it was set to 0 above.
        EXPECT_EQ(data().getRntData(E_RNT_LANGUAGE).getInt(), int(LANGUAGE_ENGLISH));
        EXPECT_EQ(data().getRntData(E_RNT_DEVICE_TYPE_OFFER).getInt(), 4);
        EXPECT_EQ(data().getRntData(E_RNT_DIRECTION).getInt(), 1);
        EXPECT_FALSE(action("ACExtraUnProtectet")->isEnabled());
    } else {
        EXPECT_EQ(form().currentFile(), file);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, FileNewDefault,
                         testing::Values(sNewCase{"noTakesDefaults", EMsgResult::No, true},
                                         sNewCase{"cancelKeepsTheData", EMsgResult::Cancel,
                                                  false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- command line

TEST_F(TqvnMainFormTest, CommandLineOpensADataFileAndSkipsTheStartScreen)
{
    makeSettled();
    (void)data().setData(E_WDU_SPEED_1, CEditValue(2468));
    const QString file = saveAs(QStringLiteral("Given.qvn"));
    // The first window must be gone before the second is made, so the file name bound to the new
    // one can come only from its command line.
    m_form.reset();

    makeForm({QString(), file});

    // A start timer still pending would later put default data over the file that was just loaded.
    EXPECT_FALSE(startScreenPending());
    EXPECT_EQ(form().currentFile(), file);
    EXPECT_EQ(speed1(), 2468);
    EXPECT_EQ(form().navigation()->getCurrentPage(), int(PAGE_BASIC_DEVICE));
}

TEST_F(TqvnMainFormTest, CommandLineIgnoresCapitalExtensionsAndMissingFiles)
{
    makeSettled();
    const QString file = saveAs(QStringLiteral("Upper.qvn"));
    const QString upper = dataPath() + QStringLiteral("Upper.QVN");
    // The file exists and is readable, and only the case of its extension differs, so ignoring it
    // shows that the extension is compared with its case.
    ASSERT_TRUE(QFile::rename(file, upper));
    m_form.reset();
    m_boxes.clear();

    // Neither argument opens anything or brings up a box, and the start goes on as if none had
    // been given.
    makeForm({upper, dataPath() + QStringLiteral("Missing.qvn")});

    EXPECT_TRUE(startScreenPending());
    EXPECT_EQ(form().currentFile(), QString());
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TqvnMainFormTest, DebugSwitchOpensTheNamedLogOrTheDefaultOne)
{
    const QString named = m_base + QStringLiteral("trace.log");
    // The switch works in capitals here and in small letters below. A following argument ending in
    // .log names the log file, while notes.txt is not taken and the default name is used.
    makeForm({QStringLiteral("-DEBUG"), named});
    EXPECT_TRUE(QFileInfo::exists(named));
    m_form.reset();

    const QString previous = QDir::currentPath();
    // The default log is created in the current directory, so that is moved to the test's own
    // folder first.
    ASSERT_TRUE(QDir::setCurrent(m_base));
    makeForm({QStringLiteral("-debug"), QStringLiteral("notes.txt")});
    // The result is kept and checked only at the end. The window is closed and the old directory
    // restored before that, so that later tests do not run in the wrong directory.
    const bool defaultLog = QFileInfo::exists(m_base + QStringLiteral("RS232Log.log"));
    m_form.reset();
    ASSERT_TRUE(QDir::setCurrent(previous));
    EXPECT_TRUE(defaultLog);
}

// ---- protection, settings, help

TEST_F(TqvnMainFormTest, ProtectionOfATypeWithoutItShowsOnlyTheInformation)
{
    makeSettled();
    (void)data().setData(E_WDU_LOGIC_CODE, CEditValue(21800431));

    // This type has no protection, so the password dialog must not open and an information box
    // takes its place.
    trigger("ACExtraProtectet");

    EXPECT_TRUE(m_modalWindows.isEmpty());
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Information);
    EXPECT_EQ(m_boxes.last().text,
              QStringLiteral("Know-how protection is not available for this device type."));
}

TEST_F(TqvnMainFormTest, CancelledRemovalKeepsTheRemoveActionOfProtectedData)
{
    makeSettled();
    (void)data().setData(E_WDU_LOGIC_CODE, CEditValue(21800518));
    // Stands in for both dialogs. The password dialog sets the protection itself and is accepted,
    // and every other window is rejected, which here is the dialog that would remove the
    // protection.
    m_modal = [this](QWidget &window) {
        if (!window.inherits("TSetPaswordDlg"))
            return int(QDialog::Rejected);          // the removal is cancelled
        (void)data().setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(127));
        return int(QDialog::Accepted);
    };

    trigger("ACExtraProtectet");
    // Must hold before the removal is tried, because a disabled action would make the rest of the
    // test meaningless.
    ASSERT_TRUE(action("ACExtraUnProtectet")->isEnabled());
    trigger("ACExtraUnProtectet");

    EXPECT_EQ(m_modalWindows,
              (QStringList{QStringLiteral("TSetPaswordDlg"), QStringLiteral("TAccessDlg")}));
    EXPECT_TRUE(action("ACExtraUnProtectet")->isEnabled());
}

struct sPortCase
{
    const char *name;
    const char *setting;
    bool choosesNone;
    // Says whether the dialog opens at all. When it does not, an error box is expected and the
    // setting stays as it was.
    bool dialog;
    const char *stored;
};

class ComPortSetting : public TqvnMainFormTest, public testing::WithParamInterface<sPortCase>
{
};

TEST_P(ComPortSetting, IsTheNumberOfTheDialog)
{
    const sPortCase &c = GetParam();
    makeSettled();
    // Writes the setting directly, past the dialog, so that texts the dialog would not produce can
    // be tested too.
    ASSERT_EQ(CqvnOption().setOptComPort(QString::fromLatin1(c.setting)), 0);
    m_modal = [&c](QWidget &window) {
        auto *dialog = qobject_cast<TDlgConfigComPort *>(&window);
        if (!dialog)
            return int(QDialog::Rejected);
        if (c.choosesNone) {
            // Picks the entry by its stored number 0, which means no port, and not by its text,
            // which depends on the language.
            auto *combo = dialog->findChild<QComboBox *>();
            combo->setCurrentIndex(combo->findData(0));
        }
        dialog->OkButtonClick();
        return int(QDialog::Accepted);
    };

    trigger("ACSEttingComPort");

    EXPECT_EQ(m_modalWindows.size(), c.dialog ? 1 : 0);
    EXPECT_EQ(CqvnOption().getOptComPort(), QString::fromLatin1(c.stored));
    if (!c.dialog) {
        ASSERT_EQ(m_boxes.count(), 1);
        EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    }
}

// Text without digits or with characters after them is refused before the dialog opens. With xCOM3
// and COM300 the dialog opens but finds no usable port, so accepting it stores COM0. A device path
// is turned into its port number, so /dev/ttyUSB1 comes back as COM34.
INSTANTIATE_TEST_SUITE_P(
    Settings, ComPortSetting,
    testing::Values(sPortCase{.name = "sameAgain", .setting = "COM12", .choosesNone = false,
                              .dialog = true, .stored = "COM12"},
                    sPortCase{.name = "noPort", .setting = "COM12", .choosesNone = true,
                              .dialog = true, .stored = "COM0"},
                    sPortCase{.name = "noDigits", .setting = "COM", .choosesNone = false,
                              .dialog = false, .stored = "COM"},
                    sPortCase{.name = "textAfterDigits", .setting = "COM3x", .choosesNone = false,
                              .dialog = false, .stored = "COM3x"},
                    sPortCase{.name = "textBeforeCom", .setting = "xCOM3", .choosesNone = false,
                              .dialog = true, .stored = "COM0"},
                    sPortCase{.name = "numberOfNoPort", .setting = "COM300", .choosesNone = false,
                              .dialog = true, .stored = "COM0"},
                    sPortCase{.name = "devicePath", .setting = "/dev/ttyUSB1",
                              .choosesNone = false, .dialog = true, .stored = "COM34"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TqvnMainFormTest, LanguageSwitchReloadsTheTextsAndStoresTheLanguage)
{
    makeSettled();

    trigger("ACSettingGerman");

    // The switch has to reach three places: the stored option, the runtime value in the data set
    // and the visible texts.
    EXPECT_EQ(CqvnOption().getOptLanguageID(), LANGUAGE_GERMAN);
    EXPECT_EQ(data().getRntData(E_RNT_LANGUAGE).getInt(), int(LANGUAGE_GERMAN));
    EXPECT_EQ(form().findChild<QMenu *>(QStringLiteral("MM_File"))->title(),
              QStringLiteral("&Datei"));
    EXPECT_EQ(action("ACSettingChinese")->text(), QStringLiteral("Chinese"));
    EXPECT_TRUE(action("ACSettingGerman")->isChecked());
}

TEST_F(TqvnMainFormTest, ManualOpensOnlyWhenItExists)
{
    makeSettled();
    trigger("acHelpManual");
    EXPECT_TRUE(m_openedFiles.isEmpty());

    // The file is left empty, since only its existence decides. The first trigger, made before it
    // exists, must open nothing.
    const QString manual = m_base + QStringLiteral("KQ_Hlp/quorivanthQuarnel_EN.pdf");
    QFile file(manual);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    trigger("acHelpManual");
    EXPECT_EQ(m_openedFiles, QStringList{manual});
}

TEST_F(TqvnMainFormTest, InfoShowsTheAboutBoxModally)
{
    makeSettled();
    trigger("ACHelpInfo");
    EXPECT_EQ(m_modalWindows, QStringList{QStringLiteral("TAboutBox")});
}

TEST_F(TqvnMainFormTest, StatusBarPanelsScaleWithTheResolution)
{
    makeSettled();
    form().setPixelsPerInch(120);
    form().statusBar()->resize(800, 24);
    // The handler is called directly after the resize, so the widths are worked out for 800 pixels
    // at 120 pixels per inch without waiting for an event.
    form().StatusBarResize();

    EXPECT_EQ(form().statusBar()->panelWidth(TqvnMainForm::PANEL_PROTECTION), 32);
    EXPECT_EQ(form().statusBar()->panelWidth(TqvnMainForm::PANEL_PROGRESS), 250);
    // The status panel takes what the other three leave: 800 - 112 - 32 - 250 = 406.
    EXPECT_EQ(form().statusBar()->panelWidth(TqvnMainForm::PANEL_STATUS), 800 - 112 - 32 - 250);
    EXPECT_EQ(form().statusBar()->panelWidth(TqvnMainForm::PANEL_LINK), 112);
    // The meter sits inside its panel with a margin of 2 pixels on each side.
    EXPECT_EQ(form().progressMeter()->geometry(),
              form().statusBar()->panelRect(TqvnMainForm::PANEL_PROGRESS).adjusted(2, 2, -2, -2));
}

TEST_F(TqvnMainFormTest, OfflineReadShowsTheOfflineTextAndLeavesTheMeterAtRest)
{
    makeSettled();

    trigger("ACLoaderGetPar");

    EXPECT_EQ(form().statusLine().text, QStringLiteral("The converter is offline."));
    EXPECT_EQ(m_boxes.texts(), QStringList{QStringLiteral("The converter is offline.")});
    // The failed attempt must not leave a started meter or a running operation behind, as either
    // would block file and language actions from then on.
    EXPECT_EQ(form().progressMeter()->value(), 0);
    EXPECT_FALSE(form().progressMeter()->isTextVisible());
    EXPECT_FALSE(form().deviceOperationRuns());
}
// ---- menus, status bar and window in every language

const char *const LANGUAGE_ACTIONS[] = {"ACSettingGerman", "ACSettingEnglish",
                                        "ACSettingJapanese", "ACSettingChinese"};

TEST_F(TqvnMainFormTest, NoMenuHasTwoEntriesWithOneAcceleratorInAnyLanguage)
{
    makeSettled();
    for (const char *language : LANGUAGE_ACTIONS) {
        trigger(language);
        // The list is built anew after each switch of language. The menu bar is part of it,
        // because its titles compete for accelerators just as the entries of a menu do.
        QList<QWidget *> menus{form().findChild<QMenuBar *>(QStringLiteral("MainMenu"))};
        for (QMenu *menu : form().findChildren<QMenu *>())
            menus.append(menu);
        for (QWidget *menu : menus) {
            QMap<QKeySequence, QStringList> entries;
            for (const QAction *entry : menu->actions()) {
                // For a text such as E&xit this gives Alt+X, and it is empty for a text without a
                // marked letter.
                const QKeySequence accelerator = QKeySequence::mnemonic(entry->text());
                // Hidden entries, such as unused places for recent files, cannot clash and are
                // left out, as are separators.
                if (entry->isVisible() && !entry->isSeparator() && !accelerator.isEmpty())
                    entries[accelerator].append(entry->text());
            }
            for (const QStringList &texts : entries) {
                EXPECT_EQ(texts.size(), 1) << language << " " << qPrintable(menu->objectName())
                                           << ": " << qPrintable(texts.join(u'|'));
            }
        }
    }
}

TEST_F(TqvnMainFormTest, LinkStateIsNamedInTheProgramLanguage)
{
    makeSettled();
    form().statusBar()->resize(800, 24);
    // In the order of LANGUAGE_ACTIONS, since one index serves both arrays.
    const char *const offline[] = {"OFFLINE", "OFFLINE", "オフライン", "离线"};
    for (int language = 0; language < 4; ++language) {
        trigger(LANGUAGE_ACTIONS[language]);
        EXPECT_EQ(form().linkStateText(), QString::fromUtf8(offline[language]))
            << LANGUAGE_ACTIONS[language];
        // the text and the picture before it fit the panel
        const int textWidth =
            QFontMetrics(form().statusBar()->font()).horizontalAdvance(form().linkStateText());
        // The panel must leave more than 30 pixels beside the text for the picture. It is checked
        // in each language, because the width of the text changes with it.
        EXPECT_GT(form().statusBar()->panelWidth(TqvnMainForm::PANEL_LINK), 30 + textWidth)
            << LANGUAGE_ACTIONS[language];
    }
}

TEST_F(TqvnMainFormTest, WindowOpensLargeEnoughForTheTreeLabelsUnlessASizeIsStored)
{
    makeSettled();
    const QSize workArea = form().screen()->availableGeometry().size();
    // The order matters: the default size is first cut to the work area and then raised to the
    // minimum, so on a very small screen the minimum wins.
    EXPECT_EQ(form().size(),
              QSize(TqvnMainForm::DEFAULT_WIDTH, TqvnMainForm::DEFAULT_HEIGHT)
                  .boundedTo(workArea)
                  .expandedTo(form().minimumSize()));

    m_form.reset();
    // The third and fourth numbers of the MainForm entry are the stored width and height, and they
    // replace the default size.
    writeOptionFile("[Options]\nLangID=1\nLangExt=.eng\nStartoption=0\nMainForm=10;20;700;500;0;\n"
                    "[Comm]\nComPort=COM0\n");
    makeSettled();
    EXPECT_EQ(form().size(), QSize(700, 500));
}

TEST_F(TqvnMainFormTest, FileDialogsStartInTheUsersFolderUnlessTheOptionsNameOne)
{
    // Must come before the window and the look-up of the standard folders, so that both see the
    // temporary home. It stays in force until the test ends.
    const CTemporaryHome home;
    makeSettled();
    // No file name is queued, so nothing is opened, but the request with its start folder is
    // recorded.
    trigger("acFileOpen");
    const QString dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/';
    ASSERT_EQ(m_fileDialogs.size(), 1);
    EXPECT_EQ(m_fileDialogs.last().directory, dataFolder);
    EXPECT_TRUE(QFileInfo(dataFolder).isDir());
    EXPECT_TRUE(dataFolder.startsWith(home.path()));

    // As soon as the home has a Documents folder, that is preferred to the program's own data
    // folder used above.
    ASSERT_TRUE(QDir().mkpath(home.path() + QStringLiteral("Documents")));
    trigger("acFileSaveAs");
    ASSERT_EQ(m_fileDialogs.size(), 2);
    EXPECT_EQ(m_fileDialogs.last().directory, home.path() + QStringLiteral("Documents/"));

    // A folder named in the options comes before both defaults.
    ASSERT_TRUE(CqvnOption().setIniStr(NOptionIni::SEC_OPTIONS, NOptionIni::KEY_FILE_PATH,
                                       dataPath()) == 0);
    trigger("acFileOpen");
    ASSERT_EQ(m_fileDialogs.size(), 3);
    EXPECT_EQ(m_fileDialogs.last().directory, dataPath());
    // Only the first two dialogs are checked, as the third starts in the folder that the options
    // name.
    for (const TqvnMainForm::sFileDialog &dialog : m_fileDialogs.first(2))
        EXPECT_FALSE(dialog.directory.startsWith(m_base)) << qPrintable(dialog.directory);
}
} // namespace
