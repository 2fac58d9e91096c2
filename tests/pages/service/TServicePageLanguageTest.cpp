/*
 * Checks that the service pages show their texts in the language chosen in the options. Each test
 * first lets the fixture install the shipped text files and set the language, and only then makes
 * a page. One suite searches the shown texts for words of other languages, one reads the names
 * inside the calendar, and one provokes message boxes and prompts and compares them with text read
 * straight from the shipped file. The cases come from static tables that gtest combines; they hold
 * factories and callbacks instead of widgets, because a widget needs a QApplication, which static
 * initialisation cannot count on.
 */
#include "TConfigFileEditForm.h"
#include "TDataFileViewForm.h"
#include "TFormDebug1.h"
#include "TFormSerial.h"

#include "../common/CPageFormFixture.h"

#include "CTextFile.h"
#include "TKQIntEdit.h"
#include "TKQRealEdit.h"
#include "TKQStringEdit.h"
#include "TSecurityCodeDialog.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

namespace
{
// Words a page shows in English and in German; a page in another language shows none of them.
const QStringList ENGLISH_WORDS = {
    "qvn - data file viewer", "qvn - device file editor", "Details...", "Ident string",
    "DC link voltage", "Rated current", "Peak current", "New device file", "Add", "Replace",
    "Delete", "Open", "Close", "Save as", "Cut", "Copy", "Paste", "Font", "Set value", "Switch"};
// Letters outside ASCII are written as UTF-16 escapes, so the search does not depend on the
// encoding the source is read in.
const QStringList GERMAN_WORDS = {
    QStringLiteral(u"\u00d6ffnen"), QStringLiteral(u"Schlie\u00dfen"), "Speichern unter",
    "Ausschneiden", "Kopieren", QStringLiteral(u"Einf\u00fcgen"), "Schriftart", "Sollwert",
    "Schalter"};

struct sLanguageCase
{
    // Becomes part of the generated test name, so it must be unique in its table and hold only
    // letters, digits or underscores.
    const char *name;
    // Lower case with its dot, as setOptionLanguage takes it here; shippedText turns it into upper
    // case for the file name.
    const char *extension;
    QLocale::Language locale;
    // Words whose appearance fails the test. German is checked against the English words and
    // English against the German ones; Japanese and Chinese are checked against both lists.
    QStringList foreignWords;
};

// gtest finds this overload through the namespace of the type and prints the name in failure
// messages. It has to stay in the same namespace as the struct.
void PrintTo(const sLanguageCase &language, std::ostream *out)
{
    *out << language.name;
}

// Copies the two word lists while it is initialised, so it must stay below them: within one source
// file such objects are initialised from top to bottom. The box suite picks entries 0 and 2 by
// position, so new languages belong at the end.
const sLanguageCase LANGUAGES[] = {
    {"German", ".ger", QLocale::German, ENGLISH_WORDS},
    {"English", ".eng", QLocale::English, GERMAN_WORDS},
    {"Japanese", ".jpn", QLocale::Japanese, ENGLISH_WORDS + GERMAN_WORDS},
    {"Chinese", ".chs", QLocale::Chinese, ENGLISH_WORDS + GERMAN_WORDS},
};

struct sPageCase
{
    const char *name;
    const char *textFile;
    // Makes a new page on each call. Calling it after the language is set matters, as the tests do
    // not ask an existing page to change its language.
    std::function<std::unique_ptr<QWidget>()> make;
};

void PrintTo(const sPageCase &page, std::ostream *out)
{
    *out << page.name;
}

const sPageCase PAGES[] = {
    {"DataFileView", "DataFileView",
     [] { return std::make_unique<TDataFileViewForm>(nullptr, nullptr); }},
    {"ConfigFileEdit", "ConfigFileEdit",
     [] { return std::make_unique<TConfigFileEditForm>(nullptr); }},
    {"Serial", TFormSerial::TEXT_FILE,
     [] { return std::make_unique<TFormSerial>(nullptr, nullptr, nullptr); }},
    {"Debug", TFormDebug1::TEXT_FILE,
     [] { return std::make_unique<TFormDebug1>(nullptr, nullptr, nullptr); }},
};

/// The texts as a person reads them: without accelerator marks.
QStringList readable(QStringList texts)
{
    // An accelerator mark can stand inside a word: "S&ave as" would not match "Save as" until the
    // mark is gone. The list is taken by value, so the caller's texts keep their marks.
    for (QString &text : texts)
        text.remove(u'&');
    return texts;
}

// Each service page made in each language: none of its captions, titles and tool-bar texts
// is left in another language.
class TServicePageLanguage
    : public CPageFormFixture
    , public testing::WithParamInterface<std::tuple<sPageCase, sLanguageCase>>
{
protected:
    void SetUp() override
    {
        // A plain call would carry on after a fatal failure in the base. The macro returns from
        // here instead, and gtest then skips the test body.
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        for (const sPageCase &page : PAGES)
            ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(page.textFile)));
    }
};

TEST_P(TServicePageLanguage, ShowsNoTextOfAnotherLanguage)
{
    const auto &[pageCase, language] = GetParam();
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language.extension));
    // Made only now, after the language has been set.
    const std::unique_ptr<QWidget> page = pageCase.make();
    // Pages without an action of this name give null and skip the step. It has to come before the
    // texts are collected, or the label it fills would go unchecked.
    if (auto *newFile = page->findChild<QAction *>("ACFileNew"))
        newFile->trigger();                                 // the file label's text
    QStringList texts = shownTexts(*page);
    // Adds the actions' own texts to what the widgets show, so a command left in another language
    // is found by its action too.
    for (const QAction *action : page->findChildren<QAction *>())
        texts << action->text();
    // Gets the texts with their accelerator marks; only the word search below works on the
    // stripped copy.
    expectNoPlaceholder(texts, language.name);
    for (const QString &text : readable(texts)) {
        for (const QString &word : language.foreignWords) {
            // Matches whole words only: "Add" is found in "Add entry" but not in "Address".
            // Lookarounds are used instead of \b because "Details..." ends in dots, where \b would
            // ask for a letter to follow. Escaping keeps those dots from matching any character.
            const QRegularExpression pattern("(?<!\\w)" + QRegularExpression::escape(word)
                                             + "(?!\\w)");
            EXPECT_FALSE(pattern.match(text).hasMatch())
                << language.name << ": \"" << text.toStdString() << "\" holds \""
                << word.toStdString() << '"';
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    PagesAndLanguages, TServicePageLanguage,
    testing::Combine(testing::ValuesIn(PAGES), testing::ValuesIn(LANGUAGES)),
    [](const auto &info) {
        // Four pages times four languages give 16 tests, with names such as "DebugJapanese". The
        // first name is made a std::string because two char pointers cannot be added.
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

// The production-data page's calendar names months and days in the page's language.
class TFormSerialCalendarLanguage : public CPageFormFixture
                                  , public testing::WithParamInterface<sLanguageCase>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(TFormSerial::TEXT_FILE)));
    }
};

TEST_P(TFormSerialCalendarLanguage, NamesMonthsAndDaysInThePageLanguage)
{
    const sLanguageCase &language = GetParam();
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language.extension));
    TFormSerial page(nullptr, nullptr, nullptr);
    // Read day first this is 5 January, so month 1 is expected below. Read month first it would be
    // 1 May, and the check of the month button would fail.
    page.CalendarEdit->setText(QStringLiteral("05.01.2010"));
    const QLocale expected(language.locale);
    EXPECT_EQ(page.MonthCalendar->locale().language(), language.locale);
    EXPECT_EQ(page.MonthCalendar->firstDayOfWeek(), Qt::Monday) << "the ISO weeks' first day";
    // The month button and the day table are inner parts of QCalendarWidget, reachable only
    // through the object names Qt gives them. The null checks turn a changed name into a clear
    // failure instead of a crash.
    const auto *month = page.MonthCalendar->findChild<QToolButton *>("qt_calendar_monthbutton");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), expected.standaloneMonthName(1)) << month->text().toStdString();
    const auto *days = page.MonthCalendar->findChild<QTableView *>("qt_calendar_calendarview");
    ASSERT_NE(days, nullptr);
    const QAbstractItemModel *model = days->model();
    QStringList dayNames;
    // The calendar's table keeps the day names in its first row. The whole row is gathered because
    // a column of week numbers may come first; the test then only asks that Monday's short name is
    // somewhere in it.
    for (int column = 0; column < model->columnCount(); ++column)
        dayNames << model->data(model->index(0, column)).toString();
    EXPECT_TRUE(dayNames.contains(expected.dayName(Qt::Monday, QLocale::ShortFormat)))
        << dayNames.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, TFormSerialCalendarLanguage, testing::ValuesIn(LANGUAGES),
                         [](const auto &info) { return std::string(info.param.name); });

/// The texts a person saw: the boxes shown, or what the action returns when it shows none.
using FBoxAction = std::function<QStringList(const CMessageBoxRecorder &boxes)>;

struct sBoxCase
{
    const char *name;
    const char *textFile;
    const char *section;
    // Position of the expected text within the section, handed to getText.
    unsigned index;
    // Runs the page until the box appears and returns the texts seen. The result is compared as a
    // whole list, so it must hold exactly the one expected text.
    FBoxAction show;
};

void PrintTo(const sBoxCase &box, std::ostream *out)
{
    *out << box.name;
}

/// The text of a shipped text file in the language of the extension.
QString shippedText(const sBoxCase &box, const char *extension)
{
    // Reads the shipped file itself, not through the page, so the expected text is found
    // independently. "DataFileView" with ".ger" leads to "Txt/DataFileView.GER"; the upper case
    // matters where file names are case sensitive. A failed load is only noted with EXPECT, since
    // ASSERT cannot be used in a function that returns a value.
    CTextFile texts;
    const QString path = QStringLiteral(QVN_RESOURCE_DIR "/Txt/")
                         + QString::fromLatin1(box.textFile)
                         + QString::fromLatin1(extension).toUpper();
    EXPECT_EQ(texts.loadFile(path), CTextFile::LOAD_OK) << path.toStdString();
    return texts.getText(QString::fromLatin1(box.section), int(box.index));
}

/// The catalogue editor after New, Add pressed with these edits.
FBoxAction addEntry(const char *identifier, const char *dcLink, const char *power,
                    const char *currentS1, const char *currentPeak)
{
    // Runs long after addEntry has returned, so the arguments are captured by value. Only the
    // pointers are copied, which is enough for the string literals in the table.
    return [=](const CMessageBoxRecorder &boxes) {
        TConfigFileEditForm page(nullptr);
        // Gives the page a catalogue to add to. Without it Add is expected to stop at
        // TEXT_NO_CATALOGUE, as the CatalogueNotLoaded case shows, before the fields matter.
        page.ACFileNewExecute();
        // The edits are looked up by type and object name, so renaming one in the form means
        // renaming it here as well.
        page.findChild<TKQStringEdit *>("EditSAPNum")->setText(QString::fromLatin1(identifier));
        page.findChild<TKQIntEdit *>("EditDCLink")->setText(QString::fromLatin1(dcLink));
        page.findChild<TKQRealEdit *>("EditPower")->setText(QString::fromLatin1(power));
        page.findChild<TKQRealEdit *>("EditCurrS1")->setText(QString::fromLatin1(currentS1));
        page.findChild<TKQRealEdit *>("EditCurrPK")->setText(QString::fromLatin1(currentPeak));
        page.findChild<QPushButton *>("BtnAdd")->click();
        return boxes.texts();
    };
}

/// The production-data page's Send with these fields, the prompt answered by runner.
QStringList sendSerial(const CMessageBoxRecorder &boxes, const char *serial, const char *date,
                       const TSecurityCodeDialog::FDialogRunner &runner)
{
    TFormSerial page(nullptr, nullptr, nullptr);
    // Must be in place before the click, because the click is what brings up the prompt; the
    // runner then answers it without a user.
    page.setDialogRunner(runner);
    page.EditSerial->setText(QString::fromLatin1(serial));
    page.CalendarEdit->setText(QString::fromLatin1(date));
    page.BtnSend->click();
    return boxes.texts();
}

FBoxAction sendRefused(const char *serial, const char *date)
{
    // For input that Send has to turn down before asking for a code. If the prompt comes up at all
    // the runner records a failure, then rejects the dialog so that the test can finish.
    return [=](const CMessageBoxRecorder &boxes) {
        return sendSerial(boxes, serial, date, [](QDialog &) {
            ADD_FAILURE() << "prompted";
            return int(QDialog::Rejected);
        });
    };
}

/// What the security prompt shows of itself: its caption or its prompt.
FBoxAction promptText(bool caption)
{
    // The serial number and date are ones expected to get past the field checks, so that Send
    // reaches the prompt. The runner reads the wanted text while the dialog exists and rejects it.
    // Box texts are added to the result, so an unexpected box makes the list too long and fails
    // the comparison.
    return [caption](const CMessageBoxRecorder &boxes) {
        QStringList shown;
        (void)sendSerial(boxes, "ABCD", "05.08.2010", [&shown, caption](QDialog &dialog) {
            const auto *prompt = dynamic_cast<TSecurityCodeDialog *>(&dialog);
            if (prompt)
                shown << (caption ? prompt->windowTitle() : prompt->LabelPrompt->text());
            return int(QDialog::Rejected);
        });
        return shown + boxes.texts();
    };
}

// The entry cases spoil one field at a time and keep the others at 325, 0.7, 2.3 and 4.6, so the
// message can be traced to that field: 1001 for the DC link, 100.1 for the power, "x" for the
// rated current, -0.5 for the peak. Likewise "31.02.2010" has the form of a date but names no real
// day. A new check in a page may need these rows adjusted, or another box will come first.
const sBoxCase BOXES[] = {
    {"CatalogueWriteError", TConfigFileEditForm::TEXT_FILE, TConfigFileEditForm::TEXT_SECTION,
     TConfigFileEditForm::TEXT_WRITE_ERROR,
     [](const CMessageBoxRecorder &boxes) {
         const QTemporaryDir directory;
         TConfigFileEditForm page(nullptr);
         page.ACFileNewExecute();
         // The folder "missing" is not created inside the temporary directory, so the file cannot
         // be written there.
         page.ACFileSaveAsAccept(directory.path() + QStringLiteral("/missing/new.xml"));
         // With no box the empty list is returned as it is and fails the comparison; first() must
         // not be called on it. Otherwise "text\n\nreason" is cut down to "text", as the reason
         // varies between systems.
         const QStringList texts = boxes.texts();
         // the system's reason follows the text
         return texts.isEmpty() ? texts
                                : QStringList{texts.first().section(QStringLiteral("\n\n"), 0, 0)};
     }},
    {"CatalogueNotLoaded", TConfigFileEditForm::TEXT_FILE, TConfigFileEditForm::TEXT_SECTION,
     TConfigFileEditForm::TEXT_NO_CATALOGUE,
     [](const CMessageBoxRecorder &boxes) {
         // No New beforehand: the missing catalogue is the point of this case.
         TConfigFileEditForm page(nullptr);
         page.BtnAddClick();
         return boxes.texts();
     }},
    {"CatalogueNoArticle", TConfigFileEditForm::TEXT_FILE, TConfigFileEditForm::TEXT_SECTION,
     TConfigFileEditForm::TEXT_NO_ARTICLE, addEntry("4711", "325", "0.7", "2.3", "4.6")},
    {"CatalogueBadCharacter", TConfigFileEditForm::TEXT_FILE, TConfigFileEditForm::TEXT_SECTION,
     TConfigFileEditForm::TEXT_BAD_CHARACTER,
     addEntry("047.80.50 15A", "325", "0.7", "2.3", "4.6")},
    {"CatalogueBadDcLink", TConfigFileEditForm::TEXT_FILE, TConfigFileEditForm::TEXT_SECTION,
     TConfigFileEditForm::TEXT_BAD_DCLINK, addEntry("047.80.5016A", "1001", "0.7", "2.3", "4.6")},
    {"CatalogueBadPower", TConfigFileEditForm::TEXT_FILE, TConfigFileEditForm::TEXT_SECTION,
     TConfigFileEditForm::TEXT_BAD_POWER, addEntry("047.80.5016A", "325", "100.1", "2.3", "4.6")},
    {"CatalogueBadRatedCurrent", TConfigFileEditForm::TEXT_FILE,
     TConfigFileEditForm::TEXT_SECTION, TConfigFileEditForm::TEXT_BAD_CURR_S1,
     addEntry("047.80.5016A", "325", "0.7", "x", "4.6")},
    {"CatalogueBadPeakCurrent", TConfigFileEditForm::TEXT_FILE,
     TConfigFileEditForm::TEXT_SECTION, TConfigFileEditForm::TEXT_BAD_CURR_PK,
     addEntry("047.80.5016A", "325", "0.7", "2.3", "-0.5")},
    {"DebugWrongCharacter", TFormDebug1::TEXT_FILE, TFormDebug1::TEXT_SECTION,
     TFormDebug1::TEXT_WRONG_CHARACTER,
     [](const CMessageBoxRecorder &boxes) {
         TFormDebug1 page(nullptr, nullptr, nullptr);
         // A letter in one field is enough to make sending stop with the box.
         page.LabeledEdit[1]->setText(QStringLiteral("x"));
         page._sendData();
         return boxes.texts();
     }},
    {"SerialAccessDenied", TFormSerial::TEXT_FILE, TFormSerial::TEXT_SECTION,
     TFormSerial::TEXT_ACCESS_DENIED,
     [](const CMessageBoxRecorder &boxes) {
         // Enters a code that is expected to be refused and accepts the dialog, so the page goes
         // on to judge the code. Rejecting, as the prompt cases do, would not test the code.
         return sendSerial(boxes, "ABCD", "05.08.2010", [](QDialog &dialog) {
             if (auto *prompt = dynamic_cast<TSecurityCodeDialog *>(&dialog))
                 prompt->EditCode->setText(QStringLiteral("0000"));
             return int(QDialog::Accepted);
         });
     }},
    {"SerialNotRead", TFormSerial::TEXT_FILE, TFormSerial::TEXT_SECTION,
     TFormSerial::TEXT_NO_SERIAL_READ, sendRefused(TFormSerial::OFFLINE_TEXT, "05.08.2010")},
    {"SerialLength", TFormSerial::TEXT_FILE, TFormSerial::TEXT_SECTION,
     TFormSerial::TEXT_SERIAL_LENGTH_WRONG, sendRefused("", "05.08.2010")},
    {"SerialDate", TFormSerial::TEXT_FILE, TFormSerial::TEXT_SECTION,
     TFormSerial::TEXT_DATE_WRONG, sendRefused("ABCD", "31.02.2010")},
    {"SecurityPromptCaption", TFormSerial::TEXT_FILE, TFormSerial::TEXT_SECTION,
     TFormSerial::TEXT_PROMPT_CAPTION, promptText(true)},
    {"SecurityPrompt", TFormSerial::TEXT_FILE, TFormSerial::TEXT_SECTION,
     TFormSerial::TEXT_PROMPT, promptText(false)},
};

// Each box of the service pages, and the security prompt, shows its text of the page's
// text file in the page's language.
class TServicePageBoxLanguage
    : public CPageFormFixture
    , public testing::WithParamInterface<std::tuple<sBoxCase, sLanguageCase>>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        for (const sPageCase &page : PAGES)
            ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(page.textFile)));
    }
};

TEST_P(TServicePageBoxLanguage, ShowsTheTextOfItsTextFile)
{
    const auto &[box, language] = GetParam();
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language.extension));
    // Checked on its own before the comparison, which would also succeed if page and file gave the
    // same missing text.
    const QString expected = shippedText(box, language.extension);
    expectEveryTextGiven({expected});
    // Comparing whole lists also catches a box that did not appear and a second one that should
    // not have.
    EXPECT_EQ(box.show(m_boxes), QStringList{expected});
}

// 15 cases in two languages give 30 tests. The languages are taken by position, so reordering
// LANGUAGES would change them without a word from the compiler.
INSTANTIATE_TEST_SUITE_P(
    BoxesInGermanAndJapanese, TServicePageBoxLanguage,
    testing::Combine(testing::ValuesIn(BOXES), testing::Values(LANGUAGES[0], LANGUAGES[2])),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });
} // namespace
