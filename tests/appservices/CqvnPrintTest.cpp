/*
 * Checks the pages CqvnPrint lays out by printing to a fake device that records texts, lines and
 * pictures page by page. The fixture gives each test a new printer and print object; a test builds
 * a list of parts, with the header at index 0, prints it and searches the recorded pages. Parts
 * hold pointers, so the row lists and images must outlive the print call. A result of 0 means the
 * job was printed, 1 that it was not.
 */
#include "CqvnPrint.h"

#include "../utilities/CFakePrinterDevice.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>

#include <optional>

namespace
{
// Positions on the fake's sheet (600 dpi, printable area 100 pixels in from the edges).
constexpr int TOP = 491;
constexpr int LEFT = 491;
constexpr int WIDTH = 4270 - 491;
constexpr int LINE = 100;
// Positions count from the printable area, so its 100 pixel margin comes off: 100 mm at 600 dpi is
// 2362 pixels, less 100 gives 2262. GAP and PICTURE_HEIGHT are lengths and keep their full size.
constexpr int HEADER_VALUE_X = 2262;       // 100 mm
constexpr int PARAMETER_VALUE_X = 1790;    // 80 mm
constexpr int GAP = 118;                   // 5 mm
constexpr int PICTURE_HEIGHT = 1417;       // 60 mm

using sPage = CFakePrinterDevice::sPage;
using sText = CFakePrinterDevice::sText;

// The prefix replaces %1, then the row number both %2, so the first header row reads "Header
// 0:=value 0". The tests find it on the page as two texts, "Header 0:" and "value 0", without the
// equals sign.
QStringList rows(const QString &prefix, int count)
{
    QStringList list;
    for (int row = 0; row < count; ++row)
        list << QStringLiteral("%1 %2:=value %2").arg(prefix).arg(row);
    return list;
}

// Compares the whole text, so a search for page number "1" does not stop at "value 1".
std::optional<sText> findText(const sPage &page, const QString &text)
{
    for (const sText &drawn : page.texts) {
        if (drawn.text == text)
            return drawn;
    }
    return std::nullopt;
}

// The index counts from 0, while printed page numbers start at 1; -1 means that no page has the
// text.
qsizetype pageOf(const QList<sPage> &pages, const QString &text)
{
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (findText(pages[index], text))
            return index;
    }
    return -1;
}

class CqvnPrintFixture : public testing::Test
{
protected:
    int print(const QList<sPrintPart> &parts, int passes = 1, int repeats = 1)
    {
        return m_print.printMeasureValues(&m_printer, &parts, passes, repeats, 0, 0,
                                          QStringLiteral("Measurement"));
    }
    const QList<sPage> &pages() const { return m_printer.pages(); }

    // Takes the numbers in sheet order, so {1, 2, 1, 2} stands for two copies of two pages. A
    // failed size check ends only this helper; the calling test goes on.
    void expectNumberedPages(const QList<int> &numbers) const
    {
        ASSERT_EQ(pages().size(), numbers.size());
        for (qsizetype index = 0; index < numbers.size(); ++index) {
            const auto number = findText(pages()[index], QString::number(numbers[index]));
            EXPECT_TRUE(number) << "page " << index + 1 << " carries number " << numbers[index];
            EXPECT_EQ(pages()[index].lines.size(), 2) << "head and foot rule";
        }
    }

    CFakePrinterDevice m_printer;
    CqvnPrint m_print;
    QStringList m_header = rows(QStringLiteral("Header"), 3);
    // The picture test builds its positions on exactly two parameter rows.
    QStringList m_parameters = rows(QStringLiteral("Parameter"), 2);
};
} // namespace

TEST_F(CqvnPrintFixture, FewerThanTwoEntriesPrintNothing)
{
    EXPECT_EQ(m_print.printMeasureValues(&m_printer, nullptr, 1, 1, 0, 0, QString()), 1);
    EXPECT_EQ(print({}), 1);
    EXPECT_EQ(print({{&m_header, nullptr}}), 1);
    EXPECT_EQ(m_printer.beginCount(), 0);
}

TEST_F(CqvnPrintFixture, HeaderTakesAPageOfItsOwnAndEachBlockItsValueColumn)
{
    ASSERT_EQ(print({{&m_header, nullptr}, {&m_parameters, nullptr}}), 0);
    expectNumberedPages({1, 2});
    const auto headerValue = findText(pages()[0], QStringLiteral("value 0"));
    ASSERT_TRUE(headerValue);
    EXPECT_EQ(headerValue->x, HEADER_VALUE_X);
    EXPECT_EQ(headerValue->y, TOP);
    const auto parameter = findText(pages()[1], QStringLiteral("Parameter 0:"));
    ASSERT_TRUE(parameter);
    // The parameters start at the top of a new page, not below the three header rows, which would
    // be y 791.
    EXPECT_EQ(parameter->y, TOP);
    const auto parameterValue = findText(pages()[1], QStringLiteral("value 1"));
    ASSERT_TRUE(parameterValue);
    EXPECT_EQ(parameterValue->x, PARAMETER_VALUE_X);
    EXPECT_TRUE(pages()[1].images.isEmpty());
    EXPECT_EQ(m_printer.jobTitle(), QStringLiteral("Measurement"));
    EXPECT_EQ(m_printer.strayDrawings(), 0);
}

TEST_F(CqvnPrintFixture, LongBlocksRunOverPagesEachClosedByItsNumber)
{
    const QStringList header = rows(QStringLiteral("Header"), 70);     // 58 rows a page
    const QStringList parameters = rows(QStringLiteral("Parameter"), 60);
    ASSERT_EQ(print({{&header, nullptr}, {&parameters, nullptr}}), 0);
    // 70 header rows split into 58 and 12, 60 parameter rows into 58 and 2. The parameters open
    // page 3 although page 2 still has room.
    expectNumberedPages({1, 2, 3, 4});
    EXPECT_EQ(pageOf(pages(), QStringLiteral("Header 69:")), 1);
    EXPECT_EQ(pageOf(pages(), QStringLiteral("Parameter 0:")), 2);
    EXPECT_EQ(pageOf(pages(), QStringLiteral("Parameter 59:")), 3);
}

TEST_F(CqvnPrintFixture, EmptyHeaderEntryStillPrintsTheParameters)
{
    // The null entry keeps index 0 for the header but takes no page, so the parameters get number
    // 1.
    ASSERT_EQ(print({{nullptr, nullptr}, {&m_parameters, nullptr}}), 0);
    expectNumberedPages({1});
    const auto parameter = findText(pages()[0], QStringLiteral("Parameter 0:"));
    ASSERT_TRUE(parameter);
    EXPECT_EQ(parameter->y, TOP);
}

TEST_F(CqvnPrintFixture, PicturesFollowTheParametersAndStartAPageWhenTheyDoNotFit)
{
    QList<sPrintPart> parts{{&m_header, nullptr}, {&m_parameters, nullptr}};
    const QImage curves[] = {QImage(400, 100, QImage::Format_RGB32),
                             QImage(401, 100, QImage::Format_RGB32),
                             QImage(402, 100, QImage::Format_RGB32),
                             QImage(403, 100, QImage::Format_RGB32)};
    // The empty part after the first picture must take no room: the second picture is still
    // expected one step below the first. The image widths differ so that the recorded size tells
    // which one was drawn.
    parts << sPrintPart{nullptr, &curves[0]} << sPrintPart{} << sPrintPart{nullptr, &curves[1]}
          << sPrintPart{nullptr, &curves[2]} << sPrintPart{nullptr, &curves[3]};
    ASSERT_EQ(print(parts), 0);
    expectNumberedPages({1, 2, 3});
    // two parameter rows end at y 691; each picture is 5 mm below the one before
    const int firstTop = TOP + 2 * LINE + GAP;
    // firstTop is 491 + 200 + 118 = 809 and a step is 1417 + 118 = 1535, so the pictures start at
    // 809, 2344 and 3879, and the third ends at 5296.
    const QList<QRect> onSecondPage = {
        QRect(LEFT, firstTop, WIDTH, PICTURE_HEIGHT),
        QRect(LEFT, firstTop + PICTURE_HEIGHT + GAP, WIDTH, PICTURE_HEIGHT),
        QRect(LEFT, firstTop + 2 * (PICTURE_HEIGHT + GAP), WIDTH, PICTURE_HEIGHT),
    };
    ASSERT_EQ(pages()[1].images.size(), 3);
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(pages()[1].images[index].target, onSecondPage[index]) << index;
        EXPECT_EQ(pages()[1].images[index].size, curves[index].size()) << index;
    }
    // the fourth would leave less than 66 mm below y 5296: it opens the next page
    ASSERT_EQ(pages()[2].images.size(), 1);
    EXPECT_EQ(pages()[2].images[0].target, QRect(LEFT, TOP, WIDTH, PICTURE_HEIGHT));
    EXPECT_EQ(pages()[2].images[0].size, curves[3].size());
}

TEST_F(CqvnPrintFixture, CopiesStartOnANewSheetNumberedFromOneCollatedOrNot)
{
    const QList<sPrintPart> parts{{&m_header, nullptr}, {&m_parameters, nullptr}};
    ASSERT_EQ(print(parts, 1, 2), 0);
    expectNumberedPages({1, 2, 1, 2});
    const QList<sPage> uncollated = pages();

    CFakePrinterDevice collatedPrinter;
    CqvnPrint collated;
    // Two passes of one repeat must give as many sheets as one pass of two repeats above. A
    // printer of its own keeps the two jobs' pages apart.
    ASSERT_EQ(collated.printMeasureValues(&collatedPrinter, &parts, 2, 1, 0, 0, QString()), 0);
    ASSERT_EQ(collatedPrinter.pages().size(), uncollated.size());
    for (qsizetype index = 0; index < uncollated.size(); ++index) {
        EXPECT_EQ(collatedPrinter.pages()[index].texts.size(), uncollated[index].texts.size());
        EXPECT_EQ(collatedPrinter.pages()[index].lines.size(), uncollated[index].lines.size());
    }
    EXPECT_TRUE(findText(uncollated[2], QStringLiteral("Header 0:")));
}

TEST_F(CqvnPrintFixture, JobThatCannotBeSetUpStartsNoDocument)
{
    m_printer.unreadableMetrics = true;
    EXPECT_EQ(print({{&m_header, nullptr}, {&m_parameters, nullptr}}), 1);
    EXPECT_EQ(m_printer.beginCount(), 0);
}

// A document printed whole that does not reach its file fails the job, and the printer keeps
// the reason for the caller to tell.
TEST_F(CqvnPrintFixture, DocumentThatDoesNotReachItsFileFailsTheJob)
{
    const QString reason = QStringLiteral("No space left on device");
    m_printer.endError = reason;
    const QList<sPrintPart> parts{{&m_header, nullptr}, {&m_parameters, nullptr}};
    EXPECT_EQ(print(parts), 1);
    EXPECT_EQ(m_printer.documentError(), reason);
    EXPECT_EQ(m_print._printListObjects(&m_printer, &parts, 1, false, QString()), 1);
    // Both jobs began their document before failing, unlike a job that cannot be set up, which
    // begins none.
    EXPECT_EQ(m_printer.beginCount(), 2);
    EXPECT_FALSE(m_printer.isOpen());
}

TEST_F(CqvnPrintFixture, HeaderOnlyJobPrintsEntryZeroWithItsCopies)
{
    const QList<sPrintPart> parts{{&m_header, nullptr}, {&m_parameters, nullptr}};
    ASSERT_EQ(m_print._printListObjects(&m_printer, &parts, 2, true, QString()), 0);
    // Two copies of a one-page header are both numbered 1, and the parameters in entry 1 are left
    // out.
    expectNumberedPages({1, 1});
    EXPECT_EQ(pageOf(pages(), QStringLiteral("Parameter 0:")), -1);
    EXPECT_TRUE(findText(pages()[1], QStringLiteral("Header 0:")));
}
