/*
 * Tests the editor for a drive's production data: reading it into the fields, checking the
 * entries, asking for a code and writing the block. The online tests run against a simulated
 * drive; the security prompt is answered by the fixture, and status messages to the main window
 * are recorded. A send passes the entry checks first, then the code, then the transfer, and the
 * tests confirm that a stop at one stage leaves the later ones untouched. A second fixture builds
 * the page without a device to test texts, calendar and date parsing.
 */
#include "TFormSerial.h"

#include "../common/CPageFormFixture.h"
#include "CMainFormRecorder.h"
#include "CSimulatedDriveFixture.h"

#include "NProductionData.h"
#include "TSecurityCodeDialog.h"

#include "CCustomData.h"
#include "CEditValue.h"
#include "CMainFormMessages.h"
#include "NSComm.h"

#include "EDevSimFault.h"
#include "sDevSimFault.h"
#include "sDevSimRequest.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The English texts of the page's boxes.
constexpr const char *ACCESS_DENIED_TEXT = "Access denied!";
constexpr const char *NO_SERIAL_READ_TEXT =
    "There is no serial number to send. Read the production data or type a serial number.";
constexpr const char *SERIAL_LENGTH_WRONG_TEXT = "The serial number must hold 1 to 13 characters.";
constexpr const char *DATE_WRONG_TEXT =
    "The delivery date must be a valid date in the form dd.mm.yyyy.";
constexpr const char *ARTICLE = "047.82.1012";
constexpr const char *CODE = "5826";
// The default for the drive tests. A test that needs another language or no code writes its own
// option file before it makes the page.
constexpr const char *OPTIONS = "[Options]\nLangExt=.eng\nProductionDataCode=5826\n";
constexpr const char *DRIVE_SERIAL = "SN4711";
constexpr const char *DRIVE_DATE = "24.12.2009";

QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

/// The page fixture's reading of what a window shows, for the drive tests.
struct sShownTexts : CPageFormFixture
{
    using CPageFormFixture::shownTexts;
};

// Builds the message the page should post to the main window: the number of the text, with the
// state packed into the second parameter by the same function the program provides.
CMainFormRecorder::sMessage status(int text, EStateStatusBar state)
{
    return {CMainFormMessages::WM_STATUS_TEXT, text, CMainFormMessages::statusLParam(state, true)};
}

// The production-data editor on the real polling thread of a simulated drive; the test
// answers the security prompt with m_typed and m_answer.
class TFormSerialDrive : public CSimulatedDriveFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CSimulatedDriveFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(latin1(TFormSerial::TEXT_FILE)));
        // The option file has to be in place before a test makes its page, since it holds both the
        // language and the code the prompt is checked against.
        ASSERT_NO_FATAL_FAILURE(writeOptionFile(OPTIONS));
    }
    void TearDown() override
    {
        // The page points to the device and the data set, so it is destroyed before the base class
        // ends the simulated connection.
        m_page.reset();
        CSimulatedDriveFixture::TearDown();
    }

    static sDevSimState driveState()
    {
        sDevSimState state = NDevSimTest::stateOf(latin1(ARTICLE));
        state.serialNumber = latin1(DRIVE_SERIAL);
        state.productionDate = latin1(DRIVE_DATE);
        // The blanks around the version are intended: the page has to show the text without them.
        state.hardwareVersion = QStringLiteral("  HW 3.0 ");
        return state;
    }
    /// A detected drive and the page shown on it.
    void showOnline()
    {
        // Detection comes before the page is shown, because showing it reads the drive and would
        // otherwise give the offline placeholders.
        ASSERT_NO_FATAL_FAILURE(startDetected(driveState()));
        makePage().show();
        // Drops the requests caused by showing the page, so that the log starts with what the test
        // does.
        m_drive.sim().clearRecords();
    }
    TFormSerial &makePage()
    {
        m_page = std::make_unique<TFormSerial>(nullptr, &device(), m_data.get());
        // Replaces the modal run of the security dialog. Text and result are taken from the
        // members when the prompt appears, so a test may change them between two sends on the same
        // page.
        m_page->setDialogRunner([this](QDialog &dialog) {
            auto *prompt = dynamic_cast<TSecurityCodeDialog *>(&dialog);
            // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and
            // this function must return one. The later test of the pointer covers the failed case.
            EXPECT_NE(prompt, nullptr);
            ++m_prompts;
            if (prompt)
                prompt->EditCode->setText(m_typed);
            return m_answer;
        });
        return *m_page;
    }
    // Overwrites both fields before the click. A test that wants to send what the page itself
    // holds has to click the button directly.
    void send(const QString &serial, const QString &date)
    {
        m_page->EditSerial->setText(serial);
        m_page->CalendarEdit->setText(date);
        m_page->BtnSend->click();
    }
    /// The production-data blocks the drive accepted.
    QList<QByteArray> blocksSent() const
    {
        QList<QByteArray> sent;
        for (const sDevSimRequest &request : m_drive.requestLog()) {
            if (request.index == NProductionData::COMMAND_INDEX)
                sent.append(request.data);
        }
        return sent;
    }
    /// The four fields that show placeholders.
    QStringList fields() const
    {
        return {m_page->LabelTypeV->text(), m_page->EditSerial->text(),
                m_page->LabelLatticeV->text(), m_page->LabelEpromV->text()};
    }

    CMainFormRecorder m_mainForm;
    std::unique_ptr<TFormSerial> m_page;
    QString m_typed = latin1(CODE);
    int m_answer = QDialog::Accepted;
    // Counts prompts over the whole test and is not reset between cases, so a zero proves that the
    // code was not asked for at all.
    int m_prompts = 0;
};

TEST_F(TFormSerialDrive, ShowReadsTheDeviceNumberIntoTheFieldsAndTheCalendar)
{
    ASSERT_NO_FATAL_FAILURE(showOnline());
    EXPECT_EQ(m_page->LabelTypeV->text(),
              device().getDeviceIdentity().value(E_WDU_DEVICE_TYPE).getText());
    // Both sides of the comparison above could be empty and still agree; this rules that out.
    EXPECT_FALSE(m_page->LabelTypeV->text().isEmpty());
    EXPECT_EQ(m_page->EditSerial->text(), DRIVE_SERIAL);
    EXPECT_EQ(m_page->CalendarEdit->text(), DRIVE_DATE);
    EXPECT_EQ(m_page->MonthCalendar->selectedDate(), QDate(2009, 12, 24));
    // The drive reports the version with blanks around it, so this also checks the trimming.
    EXPECT_EQ(m_page->LabelLatticeV->text(), "HW 3.0");
    EXPECT_EQ(m_page->LabelEpromV->text(), "E210");
    EXPECT_EQ(m_page->MonthCalendar->verticalHeaderFormat(),
              QCalendarWidget::ISOWeekNumbers);
}

TEST_F(TFormSerialDrive, SendWritesTheTrimmedSerialAndTheDateAndTheDriveHoldsThem)
{
    ASSERT_NO_FATAL_FAILURE(showOnline());
    send(QStringLiteral("  ABCD  "), QStringLiteral("05.08.2010"));
    ASSERT_EQ(blocksSent().size(), 1);
    const QByteArray block = blocksSent().first();
    ASSERT_EQ(block.size(), NProductionData::BLOCK_LENGTH);
    // Bytes 0 to 5 are zero, the serial number starts at byte 6 and is filled with zeros up to
    // byte 19, and the date takes bytes 20 to 27 without its dots. "  ABCD  " is trimmed, so A
    // stands in byte 6, and 05.08.2010 becomes 05082010.
    EXPECT_EQ(block.left(6), QByteArray(6, '\0'));
    EXPECT_EQ(block.mid(6, 4), "ABCD");
    EXPECT_EQ(block.mid(10, 10), QByteArray(10, '\0'));
    EXPECT_EQ(block.mid(20, 8), "05082010");
    EXPECT_EQ(m_drive.state().serialNumber, "ABCD");
    EXPECT_EQ(m_drive.state().productionDate, "05.08.2010");
    EXPECT_EQ(m_mainForm.messages(), QList({status(TFormSerial::STATUS_SENT, E_STATE_SUCCESS)}));
    EXPECT_EQ(m_boxes.count(), 0);
    EXPECT_EQ(m_prompts, 1);
    // The code typed into the prompt must not remain visible anywhere in the page.
    EXPECT_FALSE(sShownTexts::shownTexts(*m_page).join(u' ').contains(latin1(CODE)));
}

TEST_F(TFormSerialDrive, ASerialOfThirteenCharactersEndsWithAZeroAtByte19)
{
    ASSERT_NO_FATAL_FAILURE(showOnline());
    send(QStringLiteral("ABCDEFGHIJKLM"), QStringLiteral("31.01.2024"));
    ASSERT_EQ(blocksSent().size(), 1);
    const QByteArray block = blocksSent().first();
    // The longest serial number takes bytes 6 to 18. That leaves byte 19 as the closing zero,
    // directly before the date.
    EXPECT_EQ(block.mid(6, 13), "ABCDEFGHIJKLM");
    EXPECT_EQ(block.at(19), '\0');
    EXPECT_EQ(block.mid(20, 8), "31012024");
}

TEST_F(TFormSerialDrive, AFailedSendGivesStatus32AsAnError)
{
    ASSERT_NO_FATAL_FAILURE(showOnline());
    sDevSimFault refuse;
    refuse.index = NProductionData::COMMAND_INDEX;
    // The drive refuses the write itself, after entries and code have passed. The page must
    // therefore report an error, while the drive keeps its old serial number.
    sim().injectFault(EDevSimFault::Nak, refuse);
    send(QStringLiteral("ABCD"), QStringLiteral("05.08.2010"));
    EXPECT_TRUE(blocksSent().isEmpty());
    EXPECT_EQ(m_drive.state().serialNumber, DRIVE_SERIAL);
    EXPECT_EQ(m_mainForm.messages(),
              QList({status(TFormSerial::STATUS_NOT_SENT, E_STATE_ERROR)}));
}

TEST_F(TFormSerialDrive, AWrongOrEmptyCodeIsDeniedAndCancelSaysNothing)
{
    ASSERT_NO_FATAL_FAILURE(showOnline());
    struct sCase
    {
        const char *typed;
        int answer;
        QStringList boxes;
    };
    const QStringList denied{latin1(ACCESS_DENIED_TEXT)};
    // One wrong digit, nothing typed, and the right code with a digit added, which rules out
    // comparing just the beginning. The last case has the right code but a cancelled prompt, which
    // ends the send without a message.
    for (const sCase &c : {sCase{"5825", QDialog::Accepted, denied},
                           sCase{"", QDialog::Accepted, denied},
                           sCase{"58260", QDialog::Accepted, denied},
                           sCase{CODE, QDialog::Rejected, {}}}) {
        m_boxes.clear();
        m_typed = latin1(c.typed);
        m_answer = c.answer;
        send(QStringLiteral("ABCD"), QStringLiteral("05.08.2010"));
        EXPECT_EQ(m_boxes.texts(), c.boxes) << c.typed;
    }
    // One prompt for each of the four sends: a denied attempt does not let the next one through
    // without asking.
    EXPECT_EQ(m_prompts, 4);
    EXPECT_TRUE(blocksSent().isEmpty());
    EXPECT_TRUE(m_mainForm.messages().isEmpty());
}

TEST_F(TFormSerialDrive, WithoutACodeInTheOptionFileEveryEntryIsDenied)
{
    // Replaces the file from SetUp before the page is made. With no code configured, an empty
    // entry would equal an empty setting, so the loop tries that too and expects a refusal.
    ASSERT_NO_FATAL_FAILURE(writeOptionFile("[Options]\nLangExt=.eng\n"));
    ASSERT_NO_FATAL_FAILURE(showOnline());
    for (const char *typed : {CODE, ""}) {
        m_typed = latin1(typed);
        send(QStringLiteral("ABCD"), QStringLiteral("05.08.2010"));
    }
    EXPECT_EQ(m_boxes.texts(), QStringList({latin1(ACCESS_DENIED_TEXT),
                                            latin1(ACCESS_DENIED_TEXT)}));
    EXPECT_TRUE(blocksSent().isEmpty());
}

TEST_F(TFormSerialDrive, OfflineShowsItsPlaceholderAndKeepsTheDateField)
{
    // The polling thread runs but the drive has not been detected, which is what the page treats
    // as offline.
    ASSERT_NO_FATAL_FAILURE(startThread(driveState()));    // not detected: offline
    makePage();
    m_page->CalendarEdit->setText(QStringLiteral("01.02.2003"));
    m_page->show();
    const QString offline = latin1(TFormSerial::OFFLINE_TEXT);
    EXPECT_EQ(fields(), QStringList({offline, offline, offline, offline}));
    EXPECT_EQ(m_page->CalendarEdit->text(), "01.02.2003");
    // Index 62 belongs to the read of the production data, as its refusal in the later tests
    // shows. Offline, the page must not even try it.
    EXPECT_EQ(m_drive.requestsOf(62), 0);
    EXPECT_TRUE(shoot(*m_page, QStringLiteral("serial-offline.eng")));
}

TEST_F(TFormSerialDrive, ReloadWhileOfflineReplacesTheValuesButKeepsTheDate)
{
    ASSERT_NO_FATAL_FAILURE(showOnline());
    // The fields hold real values from the first read at this point, so the reload has to replace
    // them and not merely leave placeholders standing.
    ASSERT_NO_FATAL_FAILURE(goOffline());
    m_page->BtnReload->click();
    const QString offline = latin1(TFormSerial::OFFLINE_TEXT);
    EXPECT_EQ(fields(), QStringList({offline, offline, offline, offline}));
    EXPECT_EQ(m_page->CalendarEdit->text(), DRIVE_DATE);
}

TEST_F(TFormSerialDrive, AFailedReadShowsTheErrorPlaceholderAndKeepsTheDateField)
{
    ASSERT_NO_FATAL_FAILURE(showOnline());
    // A date that differs from the drive's, so the check at the end can tell an untouched field
    // from one filled by the read.
    m_page->CalendarEdit->setText(QStringLiteral("01.02.2003"));
    sDevSimFault refuse;
    refuse.index = 62;
    // The drive stays connected and refuses just this read, so the page shows the error
    // placeholder and not the offline one.
    sim().injectFault(EDevSimFault::Nak, refuse);
    m_page->BtnReload->click();
    const QString error = latin1(TFormSerial::ERROR_TEXT);
    EXPECT_EQ(fields(), QStringList({error, error, error, error}));
    EXPECT_EQ(m_page->CalendarEdit->text(), "01.02.2003");
}

// Placeholders and malformed dates are never written into the device.
TEST_F(TFormSerialDrive, SendRefusesPlaceholdersBadLengthsAndDatesWithoutAPrompt)
{
    ASSERT_NO_FATAL_FAILURE(showOnline());
    struct sCase
    {
        const char *serial;
        const char *date;
        const char *message;
    };
    // The placeholder is recognised after trimming, as the blanks around --error-- show, and four
    // blanks count as an empty serial number. Among the dates, 31.02.2010 has the right form but
    // does not exist, while 5.8.2010 exists but lacks the leading zeros.
    for (const sCase &c : {sCase{"--offline--", "05.08.2010", NO_SERIAL_READ_TEXT},
                           sCase{" --error-- ", "05.08.2010", NO_SERIAL_READ_TEXT},
                           sCase{"", "05.08.2010", SERIAL_LENGTH_WRONG_TEXT},
                           sCase{"    ", "05.08.2010", SERIAL_LENGTH_WRONG_TEXT},
                           sCase{"ABCD", "tomorrow", DATE_WRONG_TEXT},
                           sCase{"ABCD", "", DATE_WRONG_TEXT},
                           sCase{"ABCD", "5.8.2010", DATE_WRONG_TEXT},
                           sCase{"ABCD", "31.02.2010", DATE_WRONG_TEXT},
                           sCase{"ABCD", "2010-08-05", DATE_WRONG_TEXT}}) {
        m_boxes.clear();
        send(latin1(c.serial), latin1(c.date));
        EXPECT_EQ(m_boxes.texts(), QStringList({latin1(c.message)})) << c.serial << c.date;
    }
    // The entries are checked before the code is asked for, so a user is not prompted for a send
    // that cannot happen.
    EXPECT_EQ(m_prompts, 0);
    EXPECT_TRUE(blocksSent().isEmpty());
    EXPECT_TRUE(m_mainForm.messages().isEmpty());
    EXPECT_EQ(m_drive.state().serialNumber, DRIVE_SERIAL);
}

TEST_F(TFormSerialDrive, AfterAFailedReadTheErrorPlaceholderIsNotSent)
{
    ASSERT_NO_FATAL_FAILURE(showOnline());
    sDevSimFault refuse;
    refuse.index = 62;
    sim().injectFault(EDevSimFault::Nak, refuse);
    m_page->BtnReload->click();
    // Sends the fields as the failed reload left them. The serial field holds the error
    // placeholder, which must not end up in the drive as a serial number.
    m_page->BtnSend->click();
    EXPECT_EQ(m_boxes.texts(), QStringList({latin1(NO_SERIAL_READ_TEXT)}));
    EXPECT_EQ(m_prompts, 0);
    EXPECT_TRUE(blocksSent().isEmpty());
}

TEST_F(TFormSerialDrive, ScreenshotsOnline)
{
    // Detected once for all languages; just the option file and the page change in the loop.
    ASSERT_NO_FATAL_FAILURE(startDetected(driveState()));
    for (const char *language : {".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(writeOptionFile(
            QByteArray("[Options]\nLangExt=") + language + "\nProductionDataCode=5826\n"));
        // The smallest size is set before the page is shown, so the pictures reveal texts that do
        // not fit in a language.
        makePage().resize(TFormSerial::MIN_WIDTH, TFormSerial::MIN_HEIGHT);
        m_page->show();
        EXPECT_EQ(m_page->EditSerial->text(), DRIVE_SERIAL);
        EXPECT_TRUE(shoot(*m_page, QStringLiteral("serial-online") + language));
    }
}

// The page without a device: its texts in every language, the calendar and the date field.
class TFormSerialWindow : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(latin1(TFormSerial::TEXT_FILE)));
    }
};

TEST_F(TFormSerialWindow, EveryLanguageGivesEveryTextWithoutPlaceholder)
{
    QStringList titles;
    for (const char *language : {".ger", ".eng", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        // Without device and data set the page can still be built and labelled, which keeps this
        // test independent of a connection.
        TFormSerial page(nullptr, nullptr, nullptr);
        expectEveryTextGiven({page.LTypeN->text(), page.EditSerialLabel->text(),
                              page.LabelDate->text(), page.LabelLatticeN->text(),
                              page.LabelEpromN->text(), page.BtnSend->text(),
                              page.BtnReload->text()});
        expectNoPlaceholder(shownTexts(page), language);
        titles << child<QLabel>(page, "PanelFormTitle")->text();
    }
    EXPECT_EQ(titles.at(1), "Serial editor");
    // Turning the titles into a set drops duplicates, so equal sizes mean that each language has a
    // title of its own.
    EXPECT_EQ(titles.size(), QSet<QString>(titles.begin(), titles.end()).size());
}

TEST_F(TFormSerialWindow, AMissingTextFileLeavesTheTextsAndGivesOne)
{
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(".eng"));
    TFormSerial page(nullptr, nullptr, nullptr);
    // Removed after the page was built, so the English texts are already in place. The reload then
    // returns 1 and must leave them as they are, and not empty them.
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(latin1(TFormSerial::TEXT_FILE)));
    EXPECT_EQ(page.changeFormTextFile(LANGUAGE_OF_OPTIONS), 1);
    EXPECT_EQ(page.BtnSend->text(), "Send");
}

TEST_F(TFormSerialWindow, TheCalendarAndTheDateFieldFollowEachOther)
{
    TFormSerial page(nullptr, nullptr, nullptr);
    page.CalendarEdit->setText(QStringLiteral("05.08.2010"));
    EXPECT_EQ(page.MonthCalendar->selectedDate(), QDate(2010, 8, 5));
    // Text that is no date leaves the selection on the last valid day, so half-typed input does
    // not make the calendar jump.
    page.CalendarEdit->setText(QStringLiteral("no date"));      // ignored
    EXPECT_EQ(page.MonthCalendar->selectedDate(), QDate(2010, 8, 5));
    page.MonthCalendar->setSelectedDate(QDate(2024, 2, 29));
    // Calls the double-click handler directly. It copies the selected day into the date field,
    // written with two digits for day and month.
    page.MonthCalendarDblClick();
    EXPECT_EQ(page.CalendarEdit->text(), "29.02.2024");
    EXPECT_EQ(page.CalendarEdit->maxLength(), TFormSerial::DATE_MAX_LENGTH);
    EXPECT_EQ(page.EditSerial->maxLength(), NProductionData::SERIAL_MAX_LENGTH);
}

TEST_F(TFormSerialWindow, OnlyTheWholeDayMonthYearFormReadsAsADate)
{
    EXPECT_EQ(TFormSerial::dateOf(QStringLiteral("05.08.2010")), QDate(2010, 8, 5));
    EXPECT_EQ(TFormSerial::dateOf(QStringLiteral("29.02.2024")), QDate(2024, 2, 29));
    // Near misses of the form: a day missing from 2023, which is no leap year, absent leading
    // zeros, a two-digit year, other separators, and a blank or letter outside the date. Day 00
    // has the right length but is no day.
    for (const char *text : {"29.02.2023", "5.8.2010", "05.08.10", "05/08/2010", " 05.08.2010",
                             "05.08.2010x", "", "00.08.2010"})
        EXPECT_FALSE(TFormSerial::dateOf(latin1(text)).isValid()) << text;
}
} // namespace
