/*
 * Checks the error list page from two sides: against a simulated drive reached through a poll
 * thread, and against a fake device that records its calls. In both, a show or a reload only
 * announces a read, and the read itself runs after the next paint, so a test must go through
 * showAndRead or readAfterPaint before it looks at the report. On the simulator the device must
 * also be detected first, or the page has nothing but its offline line to show. The simulator
 * tests compare the memo with the drive's state and count requests on the line; the fake ones
 * check the order of calls, paints and exclusive sections. A hidden key combination, the comments
 * and the text helpers have tests of their own.
 */
#include "TFormErrorListFixture.h"

#include "CPaintCount.h"

#include "TDlgCommentForm.h"

#include "CFakeDeviceOperations.h"
#include "CSimulatedDriveFixture.h"
#include "CWatchedPollThread.h"
#include "../common/CPageFormFixture.h"

#include "NProductionData.h"
#include "TSecurityCodeDialog.h"

#include "CAdvData.h"
#include "CCustomData.h"

#include "CTextFile.h"
#include "NClock.h"

#include "EDevSimFault.h"
#include "sDevSimFault.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace
{
using namespace NErrorListTest;

// ---- the report from the simulator ---------------------------------------------------------

struct sProtocolCase
{
    // Ends up in the generated test name, so it must be unique within the suite and hold only
    // ASCII letters, digits and underscores, as GoogleTest demands.
    const char *name;
    const char *article;
    // True where each entry is followed by two more lines with its values.
    bool valueLines;
};

// The base fixture is already a testing::Test, so only WithParamInterface is added; TestWithParam
// would bring in a second Test base.
class TFormErrorListReport : public TFormErrorListTest,
                             public testing::WithParamInterface<sProtocolCase>
{
};

// Walks the memo from top to bottom: heading, identity lines, then the entries. The steps rely on
// fixed line positions, so a line added to the report moves the indices of all that follow.
TEST_P(TFormErrorListReport, ShowsIdentityAndEntriesOfTheDevice)
{
    const sProtocolCase &c = GetParam();
    const sDevSimState state = stateWithErrors(c.article);
    // A fatal assertion inside a helper only leaves that helper. The wrapper ends the test as
    // well, so that no page is built on a device that did not start.
    ASSERT_NO_FATAL_FAILURE(startDetected(state));
    TFormErrorList &page = makePage();
    ASSERT_NO_FATAL_FAILURE(showAndRead(page));

    const QStringList memo = page.memoLines();
    ASSERT_GT(memo.size(), HEADING_LINES);
    EXPECT_EQ(memo[0], line(0));
    EXPECT_EQ(memo[1], line(1));
    EXPECT_EQ(memo[2], "");
    // Only the label of this line and the next is known beforehand; the size check asks that some
    // text follows it.
    EXPECT_TRUE(memo[3].startsWith(line(2)) && memo[3].size() > line(2).size());
    EXPECT_TRUE(memo[4].startsWith(line(3)) && memo[4].size() > line(3).size());
    EXPECT_EQ(memo[5], "");

    // Each underline is built from the length of its own title, so a title of another length in
    // the text file needs no change here.
    QStringList expected{"", line(6), QString(line(6).size(), u'-'),
                         row(7, state.article), row(8, state.serialNumber),
                         row(9, state.productionDate), row(10, state.hardwareVersion),
                         row(11, state.epromId), row(21, state.hardwareConfig), "", line(12),
                         QString(line(12).size(), u'-'),
                         row(13, QString::number(state.cpuVersion)),
                         row(14, QString::number(state.printCode))};
    const QStringList report = reportOfMemo();
    // The expected part has 14 lines, indices 0 to 13. The checks below index 14 to 22 one by one,
    // nine more, so 23 lines must be there before any of them is touched.
    ASSERT_GE(report.size(), expected.size() + 9);
    EXPECT_EQ(report.mid(0, expected.size()), expected);
    // An empty value gives the padded label alone, which leaves the value itself open here and for
    // label 17.
    EXPECT_TRUE(report[14].startsWith(row(15, QString())));
    EXPECT_EQ(report[15], row(16, "2.3"));
    EXPECT_TRUE(report[16].startsWith(row(17, QString())));
    EXPECT_EQ(report[17], row(18, state.softwareName));
    EXPECT_EQ(report[18], row(19, state.softwareType));
    EXPECT_EQ(report[19], row(20, state.softwareIdent));
    EXPECT_EQ(report[20], "");
    EXPECT_EQ(report[21], line(5));
    EXPECT_EQ(report[22], QString(line(5).size(), u'-'));

    // Entry 12 stands before entry 7, so the expected order is not one sorted by number.
    QStringList entries{"[12] " + device().getErrorText(12)};
    if (c.valueLines)
        entries << "  " + line(22) + "3" << "  " + line(23) + "-4";
    entries << "[7] " + device().getErrorText(7);
    if (c.valueLines)
        entries << "  " + line(22) + "100" << "  " + line(23) + "200";
    // Without a length, mid runs to the end of the report, so a surplus entry after these fails
    // the test just as a missing one does: 2 lines without values, 6 with them.
    EXPECT_EQ(report.mid(23), entries);
    // The page's own list must match what stands in the memo below the heading, as other tests
    // read only one of the two.
    EXPECT_EQ(page.reportList(), report);
    EXPECT_EQ(m_boxes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Protocols, TFormErrorListReport,
                         testing::Values(sProtocolCase{"protocol1", PROTOCOL_1_ARTICLE, false},
                                         sProtocolCase{"protocol2", PROTOCOL_2_ARTICLE, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// Covers both forms of an unused entry, the one filled with -1 and the one filled with 0.
TEST_F(TFormErrorListTest, EmptyEntriesGiveOnlyTheHeadingOfTheEntries)
{
    sDevSimState state = NDevSimTest::stateOf(QString::fromLatin1(PROTOCOL_2_ARTICLE));
    state.errors.fill({-1, -1, -1});
    // Placed among the -1 entries, so a zero entry has to be skipped on its own account and must
    // not show up as error 0.
    state.errors[4] = {0, 0, 0};
    ASSERT_NO_FATAL_FAILURE(startDetected(state));
    ASSERT_NO_FATAL_FAILURE(showAndRead(makePage()));
    const QStringList report = reportOfMemo();
    ASSERT_FALSE(report.isEmpty());
    // Indices 0 to 20 are the identity part, 21 and 22 the title of the entries and its underline.
    // That makes 23, with no entry after them.
    EXPECT_EQ(report.size(), 23);
    EXPECT_EQ(report.mid(21), QStringList({line(5), QString(line(5).size(), u'-')}));
}

TEST_F(TFormErrorListTest, ReloadFollowsTheDevicesErrorList)
{
    ASSERT_NO_FATAL_FAILURE(startDetected(stateWithErrors(PROTOCOL_2_ARTICLE)));
    TFormErrorList &page = makePage();
    ASSERT_NO_FATAL_FAILURE(showAndRead(page));
    // The list changes in the drive only; the page keeps its old report until it is told to
    // reload.
    ASSERT_TRUE(sim().modifyState([](sDevSimState &state) {
        state.errors.fill({-1, -1, -1});
        state.errors[0] = {33, 1, 2};
    }));
    // The click does not read by itself. Without the wait for the paint below, the memo would not
    // hold the new report yet.
    page.BtnReloadClick();
    ASSERT_NO_FATAL_FAILURE(readAfterPaint(page));
    const QStringList report = reportOfMemo();
    // 23 lines come before the entries; the one entry adds its own line and two value lines, 23 +
    // 3 = 26. The old entries must be gone.
    ASSERT_EQ(report.size(), 26);
    EXPECT_EQ(report[23], "[33] " + device().getErrorText(33));
}

TEST_F(TFormErrorListTest, OfflineShowsTheOfflineLineAndReloadShowsTheHeadingAlone)
{
    ASSERT_NO_FATAL_FAILURE(startThread(stateWithErrors(PROTOCOL_2_ARTICLE)));   // not detected
    TFormErrorList &page = makePage();
    ASSERT_NO_FATAL_FAILURE(showAndRead(page));
    EXPECT_EQ(reportOfMemo(), QStringList{" -- OFFLINE -- "});
    page.BtnReloadClick();
    ASSERT_NO_FATAL_FAILURE(readAfterPaint(page));
    // The reload takes the offline line away and puts nothing in its place; no message box reports
    // the missing link either.
    EXPECT_EQ(page.memoLines().size(), HEADING_LINES);
    EXPECT_TRUE(page.reportList().isEmpty());
    EXPECT_EQ(m_boxes.count(), 0);
}

// The page's four reads hold the link together: the loop polls between shows, not inside one.
TEST_F(TFormErrorListTest, NoStatusPollComesBetweenTheReadsOfAShow)
{
    ASSERT_NO_FATAL_FAILURE(startDetected(stateWithErrors(PROTOCOL_2_ARTICLE)));
    TFormErrorList &page = makePage();
    // One show could miss a poll by luck of timing, so the read is repeated to give the loop many
    // chances to come between.
    constexpr int SHOWS = 20;
    for (int show = 0; show < SHOWS; ++show) {
        // Qt ignores show() on a widget that is already visible, so the page is hidden first to
        // make each pass a real show.
        page.hide();
        ASSERT_NO_FATAL_FAILURE(showAndRead(page));
        ASSERT_FALSE(page.reportList().isEmpty());
    }
    // A run reaches from the device info request to the error list request, and polls counts the
    // status requests found inside such runs. The number of runs is checked too, since zero polls
    // in zero runs would prove nothing.
    const sRequestRuns runs = requestRuns(CMD_DEVICE_INFO, CMD_READ_ERROR_LIST);
    EXPECT_EQ(runs.runs, SHOWS);
    EXPECT_EQ(runs.polls, 0);
    // Guards the check above: with a loop standing still, there would be no poll to find between
    // the reads in any case.
    EXPECT_GT(m_drive.requestsOf(CMD_STATUS), 0) << "the loop polled meanwhile";
}

// The loop decides on a round of its own before each of the show's reads: none of them is a
// status read, as the reads hold the link together.
TEST_F(TFormErrorListTest, LoopsRoundsBetweenTheReadsOfAShowStartNoStatusRead)
{
    ASSERT_NO_FATAL_FAILURE(startDetected(stateWithErrors(PROTOCOL_2_ARTICLE)));
    // The watched thread takes over from the one startDetected set up, so the device has to be
    // detected once more before the page can read.
    CWatchedPollThread &watched = CWatchedPollThread::takePlaceOf(m_thread, m_link.get(),
                                                                  m_data.get(), &m_mainWindow);
    ASSERT_NO_FATAL_FAILURE(detect());
    TFormErrorList &page = makePage();
    // Drops the requests of the detection, which leaves only those of this one show to be counted.
    m_drive.sim().clearRecords();
    // Switched on just for the show, so that the forced rounds fall before the reads of the page
    // and nowhere else.
    watched.roundBeforeEachAsk(true);
    ASSERT_NO_FATAL_FAILURE(showAndRead(page));
    watched.roundBeforeEachAsk(false);

    // Without a round before each read, the loop would have had no occasion to poll, and the zero
    // below would say nothing.
    EXPECT_TRUE(watched.everyAskHadItsRound());
    EXPECT_FALSE(page.reportList().isEmpty());
    const sRequestRuns runs = requestRuns(CMD_DEVICE_INFO, CMD_READ_ERROR_LIST);
    EXPECT_EQ(runs.runs, 1);
    EXPECT_EQ(runs.polls, 0) << "a status read came between the reads";
}

// The show announces its read: the loop starts no status exchange between the show and the
// read after the paint, so at most the one on the line then comes before it. The program's
// clock stands still, so the announcement outlasts any paint.
TEST_F(TFormErrorListTest, NoStatusPollStartsBetweenTheShowAndItsRead)
{
    const CManualClock clock;
    ASSERT_NO_FATAL_FAILURE(startDetected(stateWithErrors(PROTOCOL_2_ARTICLE)));
    TFormErrorList &page = makePage();
    constexpr int SHOWS = 20;
    for (int show = 0; show < SHOWS; ++show) {
        page.hide();
        page.show();
        // The show has returned and its read is still to come; this gap is the one under test.
        ASSERT_TRUE(page.isReadPending());
        // Cleared after the show, so the log begins in the gap between the announcement and the
        // read.
        m_drive.sim().clearRecords();
        ASSERT_NO_FATAL_FAILURE(readAfterPaint(page));
        const QList<sDevSimRequest> log = m_drive.requestLog();
        // Finds the first request that is no status poll; its distance from the start of the log
        // is the number of polls that came before it.
        const auto read = std::find_if(log.cbegin(), log.cend(), [](const sDevSimRequest &request) {
            return request.index != CMD_STATUS;
        });
        ASSERT_NE(read, log.cend());
        EXPECT_EQ(read->index, CMD_DEVICE_INFO);
        // One poll may have been on the line already when the show announced its read. A log of
        // status, device info gives 1 and passes; two status requests first give 2 and fail.
        EXPECT_LE(read - log.cbegin(), 1) << "status polls before the read of show " << show;
    }
    // Page and thread are members of the fixture and would outlive the clock, which is a local of
    // this test, so both are taken down here.
    m_page.reset();
    m_thread.reset();                   // no round may ask the clock after it is gone
}

// ---- the show, on a device without a link ---------------------------------------------------

class TFormErrorListOnFake : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        // The base sets up first, as the text file is installed into what it prepares; a failure
        // in either step ends the set-up.
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(TFormErrorList::TEXT_FILE)));
        m_device.errors = {{12, 3, -4}};
    }
    // Must stay declared before m_data, which is constructed from it: members are initialised in
    // the order of their declaration.
    EUserLevel m_level = 0;
    CCustomData m_data{m_level};
    CFakeDeviceOperations m_device;
};

TEST_F(TFormErrorListOnFake, PageShowsItsHeadingAndPaintsBeforeItReadsWithTheBusyCursor)
{
    TFormErrorList page(nullptr, &m_device, &m_data);
    // A QPlainTextEdit draws its text on its viewport, so the paints are counted there and not on
    // the edit itself.
    const CPaintCount paints(*child<QPlainTextEdit>(page, "Memo")->viewport());
    // -1 stands for no read so far, which keeps it apart from 0, a read that came before any
    // paint.
    int paintsAtRead = -1;
    QStringList memoAtRead;
    bool busyAtRead = false;
    // Runs from within the device's calls, so it sees the page as it is in the middle of a read.
    // It picks out getWduInfos and lets the other calls pass.
    m_device.during = [&]() {
        if (m_device.calls().constLast() != QStringLiteral("getWduInfos"))
            return;
        paintsAtRead = paints.count();
        memoAtRead = page.memoLines();
        // Qt returns null here when no override cursor is set, hence the check before its shape is
        // asked.
        const QCursor *cursor = QGuiApplication::overrideCursor();
        busyAtRead = cursor && cursor->shape() == Qt::WaitCursor;
    };

    page.show();
    EXPECT_EQ(paintsAtRead, -1) << "read before the page painted";
    ASSERT_NO_FATAL_FAILURE(readAfterPaint(page));
    EXPECT_GT(paintsAtRead, 0);
    EXPECT_EQ(memoAtRead.size(), HEADING_LINES) << "the heading is what the read starts on";
    EXPECT_TRUE(busyAtRead);
    EXPECT_EQ(page.memoLines().size(), HEADING_LINES + page.reportList().size());
    EXPECT_TRUE(page.reportList().contains(QStringLiteral("[12] error 12")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the cursor is given back";
    // The first call is the check made by the show, outside any section. All later ones must also
    // appear among the exclusive calls, in the same order.
    EXPECT_EQ(m_device.exclusiveCalls(), m_device.calls().mid(1)) << "past the show's check";
}

TEST_F(TFormErrorListOnFake, ShowAndReloadAnnounceTheirReadBeforeThePaint)
{
    TFormErrorList page(nullptr, &m_device, &m_data);
    page.show();
    // Each announcement is recorded as the number of device calls made before it, so 1 places it
    // right after the check.
    EXPECT_EQ(m_device.announcements(), QList<int>{1}) << "after the show's check, before a read";
    EXPECT_EQ(m_device.sections(), 0);
    ASSERT_NO_FATAL_FAILURE(readAfterPaint(page));
    EXPECT_EQ(m_device.sections(), 1);

    const qsizetype callsBefore = m_device.calls().size();
    page.BtnReloadClick();
    // The second number equals the calls counted before the click: the reload announces its read
    // without asking the device anything first.
    EXPECT_EQ(m_device.announcements(), (QList<int>{1, int(callsBefore)}));
    ASSERT_NO_FATAL_FAILURE(readAfterPaint(page));
    EXPECT_EQ(m_device.sections(), 2);
}

// The device number the production data is made of and the sending of it hold the link
// together.
TEST_F(TFormErrorListOnFake, HiddenCombinationReadsAndSendsInOneSection)
{
    ASSERT_NO_FATAL_FAILURE(installShippedOptionFile());
    // The combination does nothing offline, so the data model is told that the device is online.
    ASSERT_EQ(m_data.setRntData(E_RNT_ONLINE, CEditValue(1)), 0);
    TFormErrorList page(nullptr, &m_device, &m_data);
    // Stands in for running the dialog modally, which would block the test. A dialog other than
    // the code prompt is turned down.
    page.setDialogRunner([](QDialog &dialog) {
        auto *prompt = dynamic_cast<TSecurityCodeDialog *>(&dialog);
        if (!prompt)
            return int(QDialog::Rejected);
        QTest::keyClicks(prompt->EditCode, QString::fromLatin1(SECURITY_CODE));
        return int(QDialog::Accepted);
    });
    ASSERT_NO_FATAL_FAILURE(showAndRead(page));
    // The show has made exclusive calls of its own; taking the list from this point on leaves
    // those of the combination.
    const qsizetype before = m_device.exclusiveCalls().size();
    pressCombinationOn(page);
    const QStringList sent = m_device.exclusiveCalls().mid(before);
    ASSERT_EQ(sent.size(), 2) << sent.join(u',').toStdString();
    EXPECT_EQ(sent[0], QStringLiteral("getDeviceNumber"));
    // Only the command and its index are compared; the data that follows is checked byte by byte
    // against the simulator.
    EXPECT_TRUE(sent[1].startsWith(
        QStringLiteral("setDeviceData %1 ").arg(NProductionData::COMMAND_INDEX)));
    // Reading the number and sending the data in a section each would give 3 here.
    EXPECT_EQ(m_device.sections(), 2) << "the show's read, then the combination's";
}

TEST_F(TFormErrorListOnFake, NeitherTheShowNorTheReadSpinsTheEventLoop)
{
    TFormErrorList page(nullptr, &m_device, &m_data);
    // Posts a call to the event queue and returns a flag that turns true once the call is handled.
    // As long as nobody runs the event loop, the flag stays false.
    const auto postedHandled = []() {
        // Shared between the caller and the queued call, since the call may run after the caller
        // has let go of the flag.
        const auto handled = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(qApp, [handled]() { *handled = true; }, Qt::QueuedConnection);
        return handled;
    };
    std::shared_ptr<bool> inRead;
    bool handledInRead = false;
    m_device.during = [&]() {
        if (m_device.calls().constLast() == QStringLiteral("getWduInfos"))
            inRead = postedHandled();
        // Posted at getWduInfos and looked at here, the flag covers the stretch of the read
        // between these two calls.
        if (m_device.calls().constLast() == QStringLiteral("getErrorList"))
            handledInRead = inRead && *inRead;
    };

    const std::shared_ptr<bool> beforeShow = postedHandled();
    page.show();
    EXPECT_FALSE(*beforeShow) << "the show spun the event loop";
    ASSERT_NO_FATAL_FAILURE(readAfterPaint(page));
    EXPECT_FALSE(handledInRead) << "the read after the paint spun it";
    const std::shared_ptr<bool> beforeRead = postedHandled();
    EXPECT_EQ(page.getErrorList(), 0);
    EXPECT_FALSE(*beforeRead) << "the read spun it";
    // The hook set this anew during the direct read, so it now speaks for that read and no longer
    // for the one after the paint.
    EXPECT_FALSE(handledInRead);
    // Handles the calls still queued, so that they do not run into a later test.
    QCoreApplication::processEvents();
}

// ---- lines of the report, from the data model ----------------------------------------------

struct sLabelCase
{
    const char *name;
    QString label;
    QString line;
};

class TFormErrorListLabel : public testing::TestWithParam<sLabelCase>
{
};

TEST_P(TFormErrorListLabel, PadsToTwentyCharactersAndKeepsLongerLabelsWhole)
{
    // "Type:" has 5 characters and gets 15 spaces, so the value starts at index 20. A label of 20
    // or 25 characters gets none: the value follows at once, and nothing is cut off.
    EXPECT_EQ(TFormErrorList::labelled(GetParam().label, "V"), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, TFormErrorListLabel,
    testing::Values(sLabelCase{"fiveCharacters", "Type:", "Type:" + QString(15, u' ') + "V"},
                    sLabelCase{"twentyCharacters", QString(20, u'x'), QString(20, u'x') + "V"},
                    sLabelCase{"twentyFiveCharacters", QString(25, u'y'),
                               QString(25, u'y') + "V"},
                    sLabelCase{"empty", "", QString(20, u' ') + "V"}),
    [](const auto &info) { return std::string(info.param.name); });

struct sNumberCase
{
    const char *name;
    int value;
    const char *byte;
    const char *version;
};

class TFormErrorListNumber : public testing::TestWithParam<sNumberCase>
{
};

TEST_P(TFormErrorListNumber, ShowsTheLowByteAndTheVersionAsHighDotLow)
{
    // Only the lowest 8 bits count: 0x1FF gives 0xFF, so 255, and -1 with all its bits set gives
    // 255 as well.
    EXPECT_EQ(TFormErrorList::byteText(GetParam().value), GetParam().byte);
    // The second lowest byte stands before the dot, the lowest after it: 0x0203 gives 2.3. For -1
    // both are 0xFF, so the text is 255.255 and carries no sign.
    EXPECT_EQ(TFormErrorList::versionText(GetParam().value), GetParam().version);
}

INSTANTIATE_TEST_SUITE_P(Numbers, TFormErrorListNumber,
                         testing::Values(sNumberCase{"version2_3", 0x0203, "3", "2.3"},
                                         sNumberCase{"version10_0", 0x0A00, "0", "10.0"},
                                         sNumberCase{"minusOne", -1, "255", "255.255"},
                                         sNumberCase{"aboveAByte", 0x1FF, "255", "1.255"},
                                         sNumberCase{"zero", 0, "0", "0.0"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Sets the values in a fake device and asks the page for its identity lines directly, without a
// show, a paint or a link.
TEST_F(TFormErrorListTest, PrintCodeOfMinusOneOfTheDeviceShowsAs255)
{
    CFakeDeviceOperations connected;
    connected.identity.setValue(E_WDU_PRINTCODE, CEditValue(-1));
    connected.identity.setValue(E_WDU_SW_VERSION, CEditValue(0x0A00));
    TFormErrorList page(nullptr, &connected, m_data.get());
    const QStringList lines = page.identityLines();
    // The same 23 lines as a report without entries, so the indices below match those of the full
    // report: 13 for label 14, 15 for label 16.
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines[13], row(14, "255"));
    EXPECT_EQ(lines[15], row(16, "10.0"));
}

// ---- device data that cannot be read -------------------------------------------------------

class TFormErrorListSlow : public TFormErrorListTest
{
protected:
    void startWithoutDeviceNumber()
    {
        ASSERT_NO_FATAL_FAILURE(startDetected(stateWithErrors(PROTOCOL_2_ARTICLE)));
        sDevSimFault onlyDeviceNumber;
        // Limits the fault to the device number request; status polls and the other reads are
        // still answered.
        onlyDeviceNumber.index = 62;
        // Injected after the detection, so the device is found first and only later reads meet the
        // fault.
        sim().injectFault(EDevSimFault::Silent, onlyDeviceNumber);
    }
};

TEST_F(TFormErrorListSlow, UnreadableDeviceNumberShowsMessageOneAndTheHeadingAlone)
{
    ASSERT_NO_FATAL_FAILURE(startWithoutDeviceNumber());
    TFormErrorList &page = makePage();
    ASSERT_NO_FATAL_FAILURE(showAndRead(page));
    // One failed read gives one box; the page does not go on to its remaining reads and report
    // each of them.
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().text, englishText("Message", 1));
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    EXPECT_TRUE(page.reportList().isEmpty());
    EXPECT_EQ(page.memoLines().size(), HEADING_LINES);
    // once the loop's status read has brought the link back, a read fails the same way
    ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
        [this]() { return m_thread->isDevOnline() == CqvnDeviceOperations::DEV_ONLINE; },
        DETECT_TIMEOUT));
    // Called directly, the read hands its result back: 1 for the failed device number, where a
    // read that works returns 0.
    EXPECT_EQ(page.getErrorList(), 1);
}

TEST_F(TFormErrorListSlow, HiddenCombinationSendsNothingWhenTheDeviceNumberFails)
{
    ASSERT_NO_FATAL_FAILURE(startDetected(stateWithErrors(PROTOCOL_2_ARTICLE)));
    TFormErrorList &page = makePage();
    ASSERT_NO_FATAL_FAILURE(showAndRead(page));
    sDevSimFault onlyDeviceNumber;
    onlyDeviceNumber.index = 62;
    // Comes after the show has read, so the page is filled and only the read made by the
    // combination fails.
    sim().injectFault(EDevSimFault::Silent, onlyDeviceNumber);
    pressCombination();
    EXPECT_EQ(m_prompts, 1) << "the code is asked before the device is read";
    EXPECT_TRUE(productionDataSent().isEmpty());
    // Unlike a failed show, a failed read here ends the combination without a message.
    EXPECT_EQ(m_boxes.count(), 0);
}

// ---- the hidden combination ----------------------------------------------------------------

TEST_F(TFormErrorListTest, HiddenCombinationWithTheCodeSendsTheProductionData)
{
    sDevSimState state = stateWithErrors(PROTOCOL_2_ARTICLE);
    // Twelve characters, so the serial number fills its field in the block completely.
    state.serialNumber = QStringLiteral("SN1234567890");
    ASSERT_NO_FATAL_FAILURE(startDetected(state));
    ASSERT_NO_FATAL_FAILURE(showAndRead(makePage()));
    m_typedCode = QStringLiteral("5826");
    pressCombination();
    EXPECT_EQ(m_prompts, 1);
    const QList<QByteArray> sent = productionDataSent();
    ASSERT_EQ(sent.size(), 1);
    const QByteArray &block = sent.first();
    // Stops before the slices below if the block has another length, as mid would quietly return
    // shorter pieces.
    ASSERT_EQ(block.size(), NProductionData::BLOCK_LENGTH);
    // The block starts with 6 zero bytes, then 12 bytes of serial number from 6, 2 zero bytes from
    // 18 and 8 digits of date from 20.
    EXPECT_EQ(block.mid(0, 6), QByteArray(6, '\0'));
    EXPECT_EQ(block.mid(6, 12), "SN1234567890");
    EXPECT_EQ(block.mid(18, 2), QByteArray(2, '\0'));
    EXPECT_EQ(block.mid(20, 8), "05082010");
    // Read back from the drive, which shows that the block was taken over and not merely sent. The
    // date travels as eight digits and stands in the drive with its dots.
    EXPECT_EQ(m_drive.state().serialNumber, "SN1234567890");
    EXPECT_EQ(m_drive.state().productionDate, "05.08.2010");
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TFormErrorListTest, LeftAndRightCtrlAreToldApartByEitherNativeCode)
{
    ASSERT_NO_FATAL_FAILURE(startDetected(stateWithErrors(PROTOCOL_2_ARTICLE)));
    ASSERT_NO_FATAL_FAILURE(showAndRead(makePage()));
    // A zero leaves out that kind of native code, so this press can be told apart by key codes
    // alone and the next one by key symbols alone.
    pressCombination(false, KEYCODE_CONTROL_LEFT, 0, KEYCODE_CONTROL_RIGHT, 0);   // key codes
    pressCombination(false, 0, KEYSYM_CONTROL_LEFT, 0, KEYSYM_CONTROL_RIGHT);     // key symbols
    EXPECT_EQ(productionDataSent().size(), 2);
    // the left Ctrl twice is no combination
    pressCombination(false, KEYCODE_CONTROL_LEFT, KEYSYM_CONTROL_LEFT, KEYCODE_CONTROL_LEFT,
                     KEYSYM_CONTROL_LEFT);
    // Still 2 after three presses: the third is not taken for the combination, so it does not even
    // ask for the code.
    EXPECT_EQ(m_prompts, 2);
    EXPECT_EQ(productionDataSent().size(), 2);
}

TEST_F(TFormErrorListTest, HiddenCombinationWithoutTheRightCodeSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(startDetected(stateWithErrors(PROTOCOL_2_ARTICLE)));
    ASSERT_NO_FATAL_FAILURE(showAndRead(makePage()));
    // The show has read the device number already, so the count is taken here and must not grow
    // afterwards.
    const int deviceNumberReads = m_drive.requestsOf(62);
    struct
    {
        const char *typed;
        int answer;
        // A running total, as the boxes are not cleared between the cases. It goes 1, 2, 2 because
        // the cancelled prompt adds none.
        int warnings;
    } cases[] = {{"5825", QDialog::Accepted, 1},
                 {"", QDialog::Accepted, 2},
                 {"5826", QDialog::Rejected, 2}};          // Cancel: no box
    for (const auto &c : cases) {
        m_typedCode = QString::fromLatin1(c.typed);
        m_promptAnswer = c.answer;
        pressCombination();
        EXPECT_EQ(m_boxes.count(), c.warnings) << c.typed;
        // After the cancelled prompt this still sees the box of the case before it.
        EXPECT_EQ(m_boxes.last().text, "Access denied!");
        EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Warning);
        // The refusal must not give away the code it asks for.
        EXPECT_FALSE(m_boxes.last().text.contains(QString::fromLatin1(SECURITY_CODE)));
    }
    EXPECT_EQ(m_prompts, 3);
    EXPECT_TRUE(productionDataSent().isEmpty());
    EXPECT_EQ(m_drive.requestsOf(62), deviceNumberReads) << "nothing read without the code";
}

TEST_F(TFormErrorListTest, WithoutACodeInTheOptionFileNoCodeOpensIt)
{
    // Written before the device is started and the page is made; it keeps the language entry but
    // has none for a code.
    ASSERT_NO_FATAL_FAILURE(writeOptionFile("[Options]\nLangExt=.eng\n"));
    ASSERT_NO_FATAL_FAILURE(startDetected(stateWithErrors(PROTOCOL_2_ARTICLE)));
    ASSERT_NO_FATAL_FAILURE(showAndRead(makePage()));
    for (const char *typed : {"5826", ""}) {
        m_typedCode = QString::fromLatin1(typed);
        pressCombination();
    }
    EXPECT_EQ(m_prompts, 2);
    // The prompt still comes up for each try, so a user cannot tell from it that no code is set.
    EXPECT_EQ(m_boxes.texts(), QStringList({"Access denied!", "Access denied!"}));
    EXPECT_TRUE(productionDataSent().isEmpty());
}

TEST_F(TFormErrorListTest, SecurityPromptAndItsRefusalSpeakThePagesLanguage)
{
    ASSERT_NO_FATAL_FAILURE(startDetected(stateWithErrors(PROTOCOL_2_ARTICLE)));
    for (const char *extension : {".ger", ".jpn", ".chs"}) {
        // The language is changed before makePage, so each pass tests a page made under its own
        // language.
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(extension));
        CTextFile texts;
        // The extension is raised to upper case to match the file name, ".ger" to "ErrorList.GER",
        // which matters on file systems that tell case apart.
        ASSERT_EQ(texts.loadFile(QStringLiteral(QVN_RESOURCE_DIR "/Txt/ErrorList")
                                 + QString::fromLatin1(extension).toUpper()),
                  CTextFile::LOAD_OK);
        const auto message = [&texts](int index) {
            return texts.getText(QStringLiteral("Message"), index);
        };
        ASSERT_NO_FATAL_FAILURE(showAndRead(makePage()));
        // Starts each pass with no boxes, so the count of 1 below holds for this language alone.
        m_boxes.clear();
        m_typedCode = QStringLiteral("5826");
        pressCombination();
        // Texts 4 and 5 belong to the prompt, text 3 to the refusal.
        EXPECT_EQ(m_promptTexts, QStringList({message(4), message(5)})) << extension;
        ASSERT_EQ(m_boxes.count(), 1) << extension;
        EXPECT_EQ(m_boxes.last().text, message(3)) << extension;
        // Two missing texts would compare equal above, so the text must exist; the next check
        // rules out that the English one was used in its place.
        EXPECT_FALSE(message(3).isEmpty());
        EXPECT_NE(message(3), QStringLiteral("Access denied!")) << extension;
    }
}

// Four presses share one set of counters that is checked at the end, so a single prompt, block or
// box from any of them fails the test.
TEST_F(TFormErrorListTest, HiddenCombinationDoesNothingHiddenHandledOrOffline)
{
    ASSERT_NO_FATAL_FAILURE(startDetected(stateWithErrors(PROTOCOL_2_ARTICLE)));
    TFormErrorList &page = makePage();
    pressCombination();                                 // never shown
    ASSERT_NO_FATAL_FAILURE(showAndRead(page));
    page.hide();
    pressCombination();                                 // hidden
    ASSERT_NO_FATAL_FAILURE(showAndRead(page));
    pressCombination(true);                             // already handled
    // Kept for last, as the earlier cases need the link for their shows.
    ASSERT_NO_FATAL_FAILURE(goOffline());
    pressCombination();                                 // offline
    EXPECT_EQ(m_prompts, 0);
    EXPECT_TRUE(productionDataSent().isEmpty());
    EXPECT_EQ(m_boxes.count(), 0);
}

// ---- comments ------------------------------------------------------------------------------

TEST_F(TFormErrorListTest, CommentsStandBetweenHeadingAndReportUntilRemoved)
{
    ASSERT_NO_FATAL_FAILURE(startDetected(stateWithErrors(PROTOCOL_2_ARTICLE)));
    TFormErrorList &page = makePage();
    ASSERT_NO_FATAL_FAILURE(showAndRead(page));
    const QStringList report = page.reportList();
    // The show has read the device number; comparing with this count at the end reveals any
    // further read.
    const int reads = m_drive.requestsOf(62);
    QString typed = QStringLiteral("first\nsecond");
    int answer = QDialog::Accepted;
    // Takes typed and answer by reference, so changing them below steers the next dialog without
    // setting a new runner.
    page.setDialogRunner([&](QDialog &dialog) {
        // A cast to a reference throws std::bad_cast for any other dialog, so a wrong one fails
        // the test here.
        auto &comment = dynamic_cast<TDlgCommentForm &>(dialog);
        comment.Memo->setPlainText(typed);
        if (answer == QDialog::Accepted)
            comment.BtnOKClick();
        else
            comment.BtnCancelClick();
        // The result comes from the dialog after its own button handler ran, so those handlers are
        // tested along with the page.
        return dialog.result();
    });
    page.BtnCommentClick();
    QStringList memo = page.memoLines();
    // Four lines are put in: title, underline and the typed text split at its line break. The
    // unchanged report follows right behind them.
    EXPECT_EQ(memo.mid(HEADING_LINES, 4),
              QStringList({line(4), QString(line(4).size(), u'-'), "first", "second"}));
    EXPECT_EQ(memo.mid(HEADING_LINES + 4), report);

    typed = QStringLiteral("changed");
    answer = QDialog::Rejected;
    page.BtnCommentClick();
    // The dialog held the changed text when it was cancelled, yet the page keeps the comments it
    // had.
    EXPECT_EQ(page.comments(), QStringList({"first", "second"}));
    EXPECT_EQ(page.memoLines().mid(HEADING_LINES + 2, 2), QStringList({"first", "second"}));

    typed.clear();
    answer = QDialog::Accepted;
    page.BtnCommentClick();
    EXPECT_TRUE(page.comments().isEmpty());
    // Accepting the cleared text removes the title and underline too, so the report moves back up
    // to the heading.
    EXPECT_EQ(page.memoLines().mid(HEADING_LINES), report);
    // The memo was rebuilt three times at most from the report the page keeps, without a new
    // request for the device number.
    EXPECT_EQ(m_drive.requestsOf(62), reads) << "the comments do not read the device";
}
} // namespace
