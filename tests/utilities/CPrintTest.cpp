#include "CPrint.h"

#include "CFakePrinterDevice.h"
#include "CSuppliedReportTexts.h"
#include "CTemporaryHome.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFont>
#include <QStandardPaths>
#include <QStringList>

#include <functional>
#include <optional>

namespace
{
// Positions on the fake's sheet (600 dpi, printable area 100 pixels in from the edges).
constexpr int TITLE_X = 609;            // 30 mm
constexpr int TEXT_X = 656;             // 32 mm
constexpr int VALUE_X = 1790;           // 80 mm
constexpr int TOP = 491;                // 25 mm
constexpr int LEFT = 491;
constexpr int RIGHT = 4270;             // 185 mm
constexpr int LINE = 100;               // "H!" in the 10-point body font
constexpr int HEAD_RULE_Y = 372;        // 20 mm
constexpr int FOOT_RULE_Y = 6443;       // 277 mm
constexpr int NUMBER_X = 2380;          // 105 mm
constexpr int NUMBER_Y = 6491;          // 279 mm
constexpr int ROWS_PER_PAGE = 58;       // from y 491 until one line or less is left above 6325

using sPage = CFakePrinterDevice::sPage;
using sText = CFakePrinterDevice::sText;

QStringList rows(int count, int first = 0)
{
    QStringList list;
    for (int row = first; row < first + count; ++row)
        list << QStringLiteral("Row %1:=value %1").arg(row);
    return list;
}

std::optional<sText> findText(const sPage &page, const QString &text)
{
    for (const sText &drawn : page.texts) {
        if (drawn.text == text)
            return drawn;
    }
    return std::nullopt;
}

struct sFontStyle
{
    const char *family;
    int points;
    bool bold;
    bool italic;
    bool underline;
};

void expectFont(const QFont &font, const sFontStyle &style)
{
    EXPECT_EQ(font.family(), QString::fromLatin1(style.family));
    EXPECT_EQ(font.pointSize(), style.points);
    EXPECT_EQ(font.bold(), style.bold);
    EXPECT_EQ(font.italic(), style.italic);
    EXPECT_EQ(font.underline(), style.underline);
}

const sFontStyle BODY_FONT{.family = "Times New Roman", .points = 10, .bold = false,
                           .italic = false, .underline = false};

class CPrintFixture : public testing::Test
{
protected:
    int print(const QStringList &report)
    {
        return m_print.printReport(&m_printer, &report, QStringLiteral("Report"));
    }
    const QList<sPage> &pages() const { return m_printer.pages(); }

    CFakePrinterDevice m_printer;
    CPrint m_print;
};
} // namespace

TEST_F(CPrintFixture, RowNameAndValueStandInTheirColumnsUnderRulesAndPageNumber)
{
    ASSERT_EQ(print({QStringLiteral("Speed:=1500 rpm")}), 0);
    ASSERT_EQ(pages().size(), 1);
    const sPage &page = pages().first();
    const auto name = findText(page, QStringLiteral("Speed:"));
    const auto value = findText(page, QStringLiteral("1500 rpm"));
    ASSERT_TRUE(name && value);
    EXPECT_EQ(name->x, TEXT_X);
    EXPECT_EQ(name->y, TOP);
    EXPECT_EQ(value->x, VALUE_X);
    EXPECT_EQ(value->y, TOP);
    expectFont(value->font, BODY_FONT);
    ASSERT_EQ(page.lines.size(), 2);
    EXPECT_EQ(page.lines[0].y1, HEAD_RULE_Y);
    EXPECT_EQ(page.lines[1].y1, FOOT_RULE_Y);
    for (const auto &rule : page.lines) {
        EXPECT_EQ(rule.x1, LEFT);
        EXPECT_EQ(rule.x2, RIGHT);
        EXPECT_EQ(rule.y1, rule.y2);
    }
    const auto number = findText(page, QStringLiteral("1"));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->x, NUMBER_X);
    EXPECT_EQ(number->y, NUMBER_Y);
    expectFont(number->font, BODY_FONT);
    EXPECT_EQ(m_printer.jobTitle(), QStringLiteral("Report"));
    EXPECT_FALSE(m_printer.isOpen());
    EXPECT_EQ(m_printer.strayDrawings(), 0);
}

struct sBreakCase
{
    const char *name;
    int rows;
    int pages;
    int rowsOnLastPage;
};

class CPrintPageBreak : public CPrintFixture, public testing::WithParamInterface<sBreakCase>
{
};

TEST_P(CPrintPageBreak, PageEndsAfterTheFirstRowThatLeavesOneLineOrLess)
{
    const sBreakCase &c = GetParam();
    ASSERT_EQ(print(rows(c.rows)), 0);
    ASSERT_EQ(pages().size(), c.pages);
    for (qsizetype index = 0; index < pages().size(); ++index) {
        const sPage &page = pages()[index];
        EXPECT_EQ(page.lines.size(), 2) << "head and foot rule on page " << index + 1;
        EXPECT_TRUE(findText(page, QString::number(index + 1))) << "page number " << index + 1;
    }
    // every row of a page stands one line below the one before, from the top
    const sPage &last = pages().last();
    const auto first = findText(last, QStringLiteral("Row %1:").arg(c.rows - c.rowsOnLastPage));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->y, TOP);
    const auto final = findText(last, QStringLiteral("Row %1:").arg(c.rows - 1));
    ASSERT_TRUE(final);
    EXPECT_EQ(final->y, TOP + (c.rowsOnLastPage - 1) * LINE);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CPrintPageBreak,
    testing::Values(sBreakCase{.name = "oneRow", .rows = 1, .pages = 1, .rowsOnLastPage = 1},
                    // the last row of a full page leaves no empty page behind it
                    sBreakCase{.name = "fullPage", .rows = ROWS_PER_PAGE, .pages = 1,
                               .rowsOnLastPage = ROWS_PER_PAGE},
                    sBreakCase{.name = "oneMore", .rows = ROWS_PER_PAGE + 1, .pages = 2,
                               .rowsOnLastPage = 1},
                    sBreakCase{.name = "threePages", .rows = 2 * ROWS_PER_PAGE + 5, .pages = 3,
                               .rowsOnLastPage = 5}),
    [](const auto &info) { return std::string(info.param.name); });

struct sHeadingBreakCase
{
    const char *name;
    const char *line;
    int rowsBefore;
    int page;
    int y;
};

class CPrintHeadingBreak : public CPrintFixture,
                           public testing::WithParamInterface<sHeadingBreakCase>
{
};

TEST_P(CPrintHeadingBreak, HeadingNeedsTwoLinesOfRoomOrStartsTheNextPage)
{
    const sHeadingBreakCase &c = GetParam();
    ASSERT_EQ(print(rows(c.rowsBefore) << QString::fromLatin1(c.line)), 0);
    ASSERT_EQ(pages().size(), c.page);
    const auto heading = findText(pages().last(), QStringLiteral("Heading"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->y, c.y);
    if (c.page == 2) {
        EXPECT_TRUE(findText(pages().first(), QStringLiteral("1")));
        EXPECT_EQ(pages().first().lines.size(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headings, CPrintHeadingBreak,
    testing::Values(
        // after 56 rows y is 6091: 6091 + 2 lines stays above the bottom at 6325
        sHeadingBreakCase{.name = "title1Fits", .line = "Heading=Title_1", .rowsBefore = 56,
                          .page = 1, .y = TOP + 57 * LINE},
        // after 57 rows y is 6191: 6191 + 2 lines reaches past it
        sHeadingBreakCase{.name = "title1Breaks", .line = "Heading=Title_1", .rowsBefore = 57,
                          .page = 2, .y = TOP + LINE},
        sHeadingBreakCase{.name = "title0Breaks", .line = "Heading=Title_0", .rowsBefore = 57,
                          .page = 2, .y = TOP},
        sHeadingBreakCase{.name = "title2Breaks", .line = "Heading=Title_2", .rowsBefore = 57,
                          .page = 2, .y = TOP},
        sHeadingBreakCase{.name = "table0Breaks", .line = "Heading=Table_0", .rowsBefore = 57,
                          .page = 2, .y = TOP},
        sHeadingBreakCase{.name = "table1Fits", .line = "Heading=Table_1", .rowsBefore = 56,
                          .page = 1, .y = TOP + 56 * LINE}),
    [](const auto &info) { return std::string(info.param.name); });

struct sMarkerCase
{
    const char *name;
    const char *line;
    const char *text;      // what stands at x, y
    int x;
    int y;
    sFontStyle font;
    const char *value;     // what stands in the value column; null for a heading
    int nextRowY;
};

class CPrintMarker : public CPrintFixture, public testing::WithParamInterface<sMarkerCase>
{
};

TEST_P(CPrintMarker, MarkerTakesItsFontColumnAndHeightOnlyWhenExact)
{
    const sMarkerCase &c = GetParam();
    ASSERT_EQ(print({QString::fromUtf8(c.line), QStringLiteral("Next:=row")}), 0);
    const sPage &page = pages().first();
    const auto text = findText(page, QString::fromUtf8(c.text));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->x, c.x);
    EXPECT_EQ(text->y, c.y);
    expectFont(text->font, c.font);
    if (c.value) {
        const auto value = findText(page, QString::fromUtf8(c.value));
        ASSERT_TRUE(value);
        EXPECT_EQ(value->x, VALUE_X);
        EXPECT_EQ(value->y, c.y);
    }
    const auto next = findText(page, QStringLiteral("Next:"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->y, c.nextRowY);
    expectFont(next->font, BODY_FONT);       // every heading gives the body font back
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CPrintMarker,
    testing::Values(
        sMarkerCase{"title0", "Drive=Title_0", "Drive", TITLE_X, TOP,
                    {.family = "Arial", .points = 14, .bold = true, .italic = false,
                     .underline = true}, nullptr, TOP + 3 * LINE},
        sMarkerCase{"title1", "Drive=Title_1", "Drive", TITLE_X, TOP + LINE,
                    {.family = "Arial", .points = 12, .bold = true, .italic = false,
                     .underline = false}, nullptr, TOP + 3 * LINE},
        sMarkerCase{"title2", "Drive=Title_2", "Drive", TEXT_X, TOP,
                    {.family = "Arial", .points = 11, .bold = true, .italic = true,
                     .underline = false}, nullptr, TOP + LINE + LINE / 2},
        sMarkerCase{"title3", "Drive=Title_3", "Drive", TEXT_X, TOP,
                    {.family = "Arial", .points = 10, .bold = true, .italic = false,
                     .underline = false}, nullptr, TOP + LINE + LINE / 2},
        sMarkerCase{"table0", "Drive=Table_0", "Drive", TEXT_X, TOP,
                    {.family = "Arial", .points = 10, .bold = true, .italic = true,
                     .underline = false}, nullptr, TOP + LINE},
        sMarkerCase{"table1", "Drive=Table_1", "Drive", TEXT_X, TOP,
                    {.family = "Arial", .points = 10, .bold = true, .italic = false,
                     .underline = false}, nullptr, TOP + LINE},
        sMarkerCase{"blankBeforeMarker", "Heading= Title_1", "Heading", TEXT_X, TOP, BODY_FONT,
                    " Title_1", TOP + LINE},
        sMarkerCase{"otherLetterCase", "Speed=title_1", "Speed", TEXT_X, TOP, BODY_FONT,
                    "title_1", TOP + LINE},
        sMarkerCase{"markerAfterSecondEquals", "a=b=Title_1", "a", TEXT_X, TOP, BODY_FONT,
                    "b=Title_1", TOP + LINE},
        sMarkerCase{"tableStart", "Name<end>Value=Table_Start", "Name<end>Value", TEXT_X, TOP,
                    BODY_FONT, "Table_Start", TOP + LINE},
        sMarkerCase{"tableBody", "a<end>b=Table_Body", "a<end>b", TEXT_X, TOP, BODY_FONT,
                    "Table_Body", TOP + LINE},
        sMarkerCase{"rawHtml", "<hr>=Pur_Html", "<hr>", TEXT_X, TOP, BODY_FONT, "Pur_Html",
                    TOP + LINE}),
    [](const auto &info) { return std::string(info.param.name); });

// Supplied text as a row's value or label, a heading or a cell: printed whole where its line
// puts it, and the line keeps the layout its writer gave it.
TEST(CPrintSupplied, SuppliedTextIsPrintedAsItIsAndNeverReadAsLayout)
{
    using namespace NReportList;
    const QString label = QStringLiteral("Designation:");
    const sFontStyle title1{.family = "Arial", .points = 12, .bold = true, .italic = false,
                            .underline = false};
    for (const QString &text : NSuppliedReportTexts::texts()) {
        SCOPED_TRACE(text.toStdString());
        CFakePrinterDevice printer;
        CPrint print;
        const QStringList report{rowLine(label, text), rowLine(text, QStringLiteral("row")),
                                 markerLine(text, TITLE_1), markerLine(text, TABLE_BODY),
                                 QStringLiteral("Next:=row")};
        ASSERT_EQ(print.printReport(&printer, &report, QStringLiteral("Report")), 0);
        ASSERT_EQ(printer.pages().size(), 1);
        QList<sText> texts = printer.pages().first().texts;
        ASSERT_EQ(texts.size(), 10) << "four rows of two texts, a heading, the page number";
        const auto expectText = [&texts](int index, const QString &shown, int x, int y) {
            EXPECT_EQ(texts[index].text, shown) << index;
            EXPECT_EQ(texts[index].x, x) << index;
            EXPECT_EQ(texts[index].y, y) << index;
        };
        expectText(0, label, TEXT_X, TOP);
        expectText(1, text, VALUE_X, TOP);
        expectFont(texts[1].font, BODY_FONT);
        expectText(2, text, TEXT_X, TOP + LINE);
        expectText(3, QStringLiteral("row"), VALUE_X, TOP + LINE);
        expectText(4, text, TITLE_X, TOP + 3 * LINE);
        expectFont(texts[4].font, title1);
        expectText(5, text, TEXT_X, TOP + 5 * LINE);
        expectText(6, QStringLiteral("Table_Body"), VALUE_X, TOP + 5 * LINE);
        expectText(7, QStringLiteral("Next:"), TEXT_X, TOP + 6 * LINE);
    }
}

struct sBrandCase
{
    const char *name;
    const char *title;
    QList<std::pair<const char *, int>> fragments;     // text and x, in drawing order
    QList<bool> italic;
};

class CPrintBrand : public CPrintFixture, public testing::WithParamInterface<sBrandCase>
{
};

TEST_P(CPrintBrand, FirstBrandWordOfTopHeadingIsItalicAndTheRestFollowsAtOnce)
{
    const sBrandCase &c = GetParam();
    ASSERT_EQ(print({QString::fromUtf8(c.title) + QStringLiteral("=Title_0")}), 0);
    const QList<sText> texts = pages().first().texts;
    ASSERT_GE(texts.size(), c.fragments.size());
    for (qsizetype index = 0; index < c.fragments.size(); ++index) {
        EXPECT_EQ(texts[index].text, QString::fromUtf8(c.fragments[index].first));
        EXPECT_EQ(texts[index].x, c.fragments[index].second);
        EXPECT_EQ(texts[index].y, TOP);
        EXPECT_EQ(texts[index].font.italic(), c.italic[index]) << c.fragments[index].first;
        EXPECT_TRUE(texts[index].font.bold());
        EXPECT_TRUE(texts[index].font.underline());
    }
}

// the 14-point title font is 70 pixels a character wide
INSTANTIATE_TEST_SUITE_P(
    Titles, CPrintBrand,
    testing::Values(
        sBrandCase{"atStart", "morvela-36 parameter list:",
                   {{"", TITLE_X}, {"morvela-36", TITLE_X}, {" parameter list:", TITLE_X + 700}},
                   {false, true, false}},
        sBrandCase{"inside", "Drive morvela-36 morvela-36",
                   {{"Drive ", TITLE_X},
                    {"morvela-36", TITLE_X + 420},
                    {" morvela-36", TITLE_X + 1120}},
                   {false, true, false}},
        sBrandCase{"otherLetterCase", "MORVELA-36 list", {{"MORVELA-36 list", TITLE_X}}, {false}}),
    [](const auto &info) { return std::string(info.param.name); });

struct sWrapCase
{
    const char *name;
    int valueColumn;
    QString value;
    QStringList lines;       // the value's lines, one line height apart
};

class CPrintWrap : public CPrintFixture, public testing::WithParamInterface<sWrapCase>
{
};

TEST_P(CPrintWrap, TooWideValueBreaksAtTheLastBlankItCanReachAndLosesNothing)
{
    const sWrapCase &c = GetParam();
    m_print.setValueDistance(c.valueColumn);
    ASSERT_EQ(print({QStringLiteral("Name:=") + c.value, QStringLiteral("Next:=row")}), 0);
    const sPage &page = pages().first();
    QStringList drawn;
    for (const sText &text : page.texts) {
        if (text.text == QStringLiteral("Next:")) {
            EXPECT_EQ(text.y, TOP + c.lines.size() * LINE);
        }
        if (text.x != TEXT_X && text.y < NUMBER_Y) {
            EXPECT_EQ(text.y, TOP + drawn.size() * LINE) << text.text.toStdString();
            if (text.text != QStringLiteral("row"))
                drawn << text.text;
        }
    }
    EXPECT_EQ(drawn, c.lines);
}

// At 80 mm the room is 2480 pixels, so the first estimate is character 49 ("h" is 50
// wide); at 94 mm it is 2150 pixels, exactly 43 characters.
INSTANTIATE_TEST_SUITE_P(
    Values, CPrintWrap,
    testing::Values(
        sWrapCase{"fitsExactly", 94, QString(43, u'x'), {QString(43, u'x')}},
        sWrapCase{"oneTooMany", 94, QString(44, u'x'), {"", QString(43, u'x'), "x"}},
        sWrapCase{"blankAtEstimate", 80, QString(48, u'a') + u' ' + QString(11, u'b'),
                  {QString(48, u'a') + u' ', QString(11, u'b')}},
        sWrapCase{"lastBlankBefore", 80, QStringLiteral("abcd ").repeated(10) + "tail",
                  {QStringLiteral("abcd ").repeated(9), QStringLiteral("abcd tail")}},
        // without a blank the value begins on its own line
        sWrapCase{"noBlank", 80, QString(60, u'x'), {"", QString(49, u'x'), QString(11, u'x')}},
        sWrapCase{"longText", 80, QStringLiteral("word ").repeated(25),
                  {QStringLiteral("word ").repeated(9), QStringLiteral("word ").repeated(9),
                   QStringLiteral("word ").repeated(7)}},
        // wide characters: the estimate lies beyond the value's end
        sWrapCase{"estimateBeyondEnd", 80, QString(10, u'W') + u' ' + QString(20, u'W'),
                  {QString(10, u'W') + u' ', QString(20, u'W')}},
        sWrapCase{"estimateTooFar", 80, QString(30, u'W') + u' ' + QString(5, u'W'),
                  {"", QString(24, u'W'), QString(6, u'W') + u' ' + QString(5, u'W')}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CPrintFixture, WrappedRowIsNeverCutByThePageEnd)
{
    // after 57 rows y is 6191: the second line of the row would end below 6325
    const QString value = QStringLiteral("abcd ").repeated(10) + QStringLiteral("tail");
    ASSERT_EQ(print(rows(57) << QStringLiteral("Long:=") + value), 0);
    ASSERT_EQ(pages().size(), 2);
    const sPage &page = pages()[1];
    const auto name = findText(page, QStringLiteral("Long:"));
    const auto first = findText(page, QStringLiteral("abcd ").repeated(9));
    const auto second = findText(page, QStringLiteral("abcd tail"));
    ASSERT_TRUE(name && first && second);
    EXPECT_EQ(name->y, TOP);
    EXPECT_EQ(first->y, TOP);
    EXPECT_EQ(second->y, TOP + LINE);
    EXPECT_FALSE(findText(pages()[0], QStringLiteral("Long:")));
}

TEST_F(CPrintFixture, CharacterWidthOfZeroPutsTheWholeValueOnTheNextLine)
{
    m_printer.zeroWidthOfH = true;
    ASSERT_EQ(print({QStringLiteral("Long:=") + QString(60, u'x')}), 0);
    const auto value = findText(pages().first(), QString(60, u'x'));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->y, TOP + LINE);
}

TEST_F(CPrintFixture, CollatedAndUncollatedCopiesRestartOnANewSheetAtPageOne)
{
    const QStringList report = rows(ROWS_PER_PAGE + 1);
    m_printer.copies = 2;
    m_printer.collate = true;
    ASSERT_EQ(print(report), 0);
    const QList<sPage> collated = pages();

    CFakePrinterDevice uncollatedPrinter;
    uncollatedPrinter.copies = 2;
    CPrint uncollated;
    ASSERT_EQ(uncollated.printReport(&uncollatedPrinter, &report, QStringLiteral("Report")), 0);

    ASSERT_EQ(collated.size(), 4);
    ASSERT_EQ(uncollatedPrinter.pages().size(), 4);
    const int numbers[] = {1, 2, 1, 2};
    for (int index = 0; index < 4; ++index) {
        for (const QList<sPage> &copy : {collated, uncollatedPrinter.pages()}) {
            const sPage &page = copy[index];
            EXPECT_TRUE(findText(page, QString::number(numbers[index]))) << index;
            EXPECT_EQ(page.texts.size(), collated[index].texts.size()) << index;
            EXPECT_EQ(page.lines.size(), collated[index].lines.size()) << index;
        }
        EXPECT_EQ(findText(collated[index], QStringLiteral("Row 0:")).has_value(),
                  index % 2 == 0);
    }
}

TEST_F(CPrintFixture, PassOfAPageNumberStartsAtThatPagesFirstLine)
{
    // 5834 printable pixels / 150 = 38 lines a page
    m_printer.firstPage = 1;
    m_printer.lastPage = 1;
    ASSERT_EQ(print(rows(40)), 0);
    const auto first = findText(pages().first(), QStringLiteral("Row 38:"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->y, TOP);
    EXPECT_FALSE(findText(pages().first(), QStringLiteral("Row 37:")));
}

struct sJobFaultCase
{
    const char *name;
    std::function<void(CFakePrinterDevice &)> inject;
    int begins;
};

class CPrintJobFault : public CPrintFixture, public testing::WithParamInterface<sJobFaultCase>
{
};

TEST_P(CPrintJobFault, FailedSetUpStopsTheJobBeforeAnythingIsDrawn)
{
    const sJobFaultCase &c = GetParam();
    c.inject(m_printer);
    EXPECT_EQ(print(rows(3)), 1);
    EXPECT_EQ(m_printer.beginCount(), c.begins);
    EXPECT_EQ(m_printer.strayDrawings(), 0);
    EXPECT_FALSE(m_printer.isOpen());
    // the object stays usable for the next job
    CFakePrinterDevice sound;
    const QStringList report = rows(1);
    EXPECT_EQ(m_print.printReport(&sound, &report, QStringLiteral("Report")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CPrintJobFault,
    testing::Values(
        sJobFaultCase{"unreadableMetrics", [](auto &p) { p.unreadableMetrics = true; }, 0},
        sJobFaultCase{"zeroLineHeight", [](auto &p) { p.zeroLineHeight = true; }, 0},
        sJobFaultCase{"noPrintableArea", [](auto &p) { p.values.pageHeight = 1000; }, 0},
        sJobFaultCase{"beginFails", [](auto &p) { p.failBegin = true; }, 1}),
    [](const auto &info) { return std::string(info.param.name); });

// A document that did not reach its file whole is a failed print, with the printer's reason.
TEST_F(CPrintFixture, ADocumentThatDoesNotReachItsFileFailsWithTheReason)
{
    const QStringList report = rows(3);
    QString reason = QStringLiteral("left from before");
    EXPECT_EQ(m_print.printReport(&m_printer, &report, QStringLiteral("Report"), &reason), 0);
    EXPECT_TRUE(reason.isEmpty());
    m_printer.endError = QStringLiteral("No space left on device");
    EXPECT_EQ(m_print.printReport(&m_printer, &report, QStringLiteral("Report"), &reason), 1);
    EXPECT_EQ(reason, m_printer.endError);
    EXPECT_FALSE(m_printer.isOpen());
    EXPECT_EQ(m_printer.strayDrawings(), 0);
}

TEST_F(CPrintFixture, MissingDialogPrinterOrReportIsRefused)
{
    const QStringList report = rows(1);
    EXPECT_EQ(m_print.printReport(static_cast<QPrintDialog *>(nullptr), &report,
                                  QStringLiteral("Report")),
              2);
    EXPECT_EQ(m_print.printReport(static_cast<CPrinterDevice *>(nullptr), &report,
                                  QStringLiteral("Report")),
              1);
    EXPECT_EQ(m_print.printReport(&m_printer, nullptr, QStringLiteral("Report")), 1);
    EXPECT_EQ(m_printer.beginCount(), 0);
}

TEST_F(CPrintFixture, PageFunctionsOutsideAJobDoNothing)
{
    const QStringList line{QStringLiteral("a=b")};
    EXPECT_EQ(m_print.printHeadLine(), 1);
    EXPECT_EQ(m_print.printFeetLine(), 1);
    EXPECT_EQ(m_print.makeNewSite(), 1);
    EXPECT_EQ(m_print.printNewSite(), 1);
    EXPECT_EQ(m_print.printTitle(QStringLiteral("a")), 1);
    EXPECT_EQ(m_print.printText(&line), 1);
    EXPECT_EQ(m_print.setDataToPrinterLL(&line, 0), 1);
    EXPECT_EQ(m_print.setDataToPrinter(&line, 1, 1, 0, 0), 1);
}

TEST_F(CPrintFixture, ValueColumnIgnoresDistancesOfZeroOrLess)
{
    m_print.setValueDistance(100);
    m_print.setValueDistance(0);
    m_print.setValueDistance(-5);
    EXPECT_EQ(m_print.getValueDistance(), 100);
    ASSERT_EQ(print({QStringLiteral("Speed:=1500 rpm")}), 0);
    const auto value = findText(pages().first(), QStringLiteral("1500 rpm"));
    ASSERT_TRUE(value);
    EXPECT_EQ(value->x, 2262);                   // 100 mm
}

TEST(CPrintPdfFile, ProposedFileLiesInAFolderThatExists)
{
    const CTemporaryHome home;
    const QString title = QStringLiteral("Measurement - MOTOR 1");
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/';
    ASSERT_TRUE(data.startsWith(home.path()));
    const QString withoutDocuments = CPrint().pdfFileName(title);
    EXPECT_EQ(withoutDocuments, data + title + QStringLiteral(".pdf"));
    EXPECT_TRUE(QFileInfo(withoutDocuments).absoluteDir().exists());

    const QString documents = home.makeDocuments();
    EXPECT_EQ(CPrint().pdfFileName(title), documents + title + QStringLiteral(".pdf"));

    CPrint chosen;
    chosen.setPdfFileName(home.path() + QStringLiteral("chosen.pdf"));
    EXPECT_EQ(chosen.pdfFileName(title), home.path() + QStringLiteral("chosen.pdf"));
}
