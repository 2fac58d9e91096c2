#include "TConfigFileEditForm.h"
#include "TDataFileViewForm.h"
#include "TFormDebug1.h"
#include "TFormSerial.h"

#include "../common/CPageFormFixture.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTableView>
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
const QStringList GERMAN_WORDS = {
    QStringLiteral(u"\u00d6ffnen"), QStringLiteral(u"Schlie\u00dfen"), "Speichern unter",
    "Ausschneiden", "Kopieren", QStringLiteral(u"Einf\u00fcgen"), "Schriftart", "Sollwert",
    "Schalter"};

struct sLanguageCase
{
    const char *name;
    const char *extension;
    QLocale::Language locale;
    QStringList foreignWords;
};

void PrintTo(const sLanguageCase &language, std::ostream *out)
{
    *out << language.name;
}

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
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        for (const sPageCase &page : PAGES)
            ASSERT_NO_FATAL_FAILURE(installShippedTexts(QString::fromLatin1(page.textFile)));
    }
};

TEST_P(TServicePageLanguage, ShowsNoTextOfAnotherLanguage)
{
    const auto &[pageCase, language] = GetParam();
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language.extension));
    const std::unique_ptr<QWidget> page = pageCase.make();
    if (auto *newFile = page->findChild<QAction *>("ACFileNew"))
        newFile->trigger();                                 // the file label's text
    QStringList texts = shownTexts(*page);
    for (const QAction *action : page->findChildren<QAction *>())
        texts << action->text();
    expectNoPlaceholder(texts, language.name);
    for (const QString &text : readable(texts)) {
        for (const QString &word : language.foreignWords) {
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
    page.CalendarEdit->setText(QStringLiteral("05.01.2010"));
    const QLocale expected(language.locale);
    EXPECT_EQ(page.MonthCalendar->locale().language(), language.locale);
    EXPECT_EQ(page.MonthCalendar->firstDayOfWeek(), Qt::Monday) << "the ISO weeks' first day";
    const auto *month = page.MonthCalendar->findChild<QToolButton *>("qt_calendar_monthbutton");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), expected.standaloneMonthName(1)) << month->text().toStdString();
    const auto *days = page.MonthCalendar->findChild<QTableView *>("qt_calendar_calendarview");
    ASSERT_NE(days, nullptr);
    const QAbstractItemModel *model = days->model();
    QStringList dayNames;
    for (int column = 0; column < model->columnCount(); ++column)
        dayNames << model->data(model->index(0, column)).toString();
    EXPECT_TRUE(dayNames.contains(expected.dayName(Qt::Monday, QLocale::ShortFormat)))
        << dayNames.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, TFormSerialCalendarLanguage, testing::ValuesIn(LANGUAGES),
                         [](const auto &info) { return std::string(info.param.name); });
} // namespace
