#include "TBaseFormMeasureTool.h"

#include "CGraph.h"
#include "TBaseChartFrm.h"

#include "../common/CPageFormFixture.h"
#include "CCurveRecorder.h"
#include "CFakeDeviceOperations.h"
#include "CFakePrinterDevice.h"
#include "NPdfText.h"
#include "NShippedTexts.h"

#include "CCustomData.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"
#include "CPageRect.h"
#include "CQtPrinterDevice.h"
#include "CTextFile.h"
#include "CqvnPrint.h"
#include "NReportList.h"
#include "TKQIntEdit.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPicture>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
constexpr int MAX_GRAPHS = 5;

// A variant for the printing tests: a chosen number of graphs, titled by "Measure" 7 to 11,
// and the speed row in both printouts, as every variant has it.
class TFormMeasurePrintProbe : public TBaseFormMeasureTool
{
public:
    TFormMeasurePrintProbe(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data,
                           int graphs)
        : TBaseFormMeasureTool(owner, device, data)
    {
        // The graphs come before the texts, because _initTexte gives titles to as many graphs as
        // graphCount() reports when it runs; a graph made later would get none from it.
        createGraphs(graphs);
        changeFormTextFile(LANGUAGE_OF_OPTIONS);
    }

    using TBaseFormMeasureTool::_canPrint;

    // Returns 1 without a printer or page and 0 after drawing. The row is drawn at y, but y itself
    // is not moved on, so the caller has to leave room for the row.
    int setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y) override
    {
        if (!printer || !page)
            return 1;
        (void)drawParamOnPrinter(printer, page, y, EditSetSpeedL->text(),
                                 EditSetSpeed->text() + u' ' + LabelUnitSpeed->text());
        return 0;
    }

protected:
    void _initTexte() override
    {
        EditSetSpeedL->setText(getFormText(QStringLiteral("Main"), 15));
        LabelUnitSpeed->setText(getFormText(QStringLiteral("Unit"), 0));
        for (int graph = 0; graph < graphCount(); ++graph)
            (void)setGraphTitle(graph, getFormText(QStringLiteral("Measure"), 7 + graph));
    }
    void _setHelpContext() override {}
};

/// The English texts of the page.
QString englishText(const char *section, int index)
{
    CTextFile texts;
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. If the file fails to load, the failure is noted and the function still returns what
    // getText gives.
    EXPECT_EQ(texts.loadFile(QStringLiteral(QVN_RESOURCE_DIR "/Txt/MeasureTool.ENG")),
              CTextFile::LOAD_OK);
    return texts.getText(QString::fromLatin1(section), index);
}

// A printer that notes, for every chart it gets, whether a chart of the page showed its
// cursor values at that moment.
class CCursorWatchingPrinter : public CFakePrinterDevice
{
public:
    // Keeps a reference to the page's graphs, so the page has to live for as long as this printer
    // is drawn on.
    explicit CCursorWatchingPrinter(const CGraph &graphs) : m_graphs(graphs) {}
    void drawImage(const QRect &target, const QImage &image) override
    {
        // Looks at all graphs of the page, not just the one being printed, and the flag stays true
        // once set. One chart printed with cursor values on is enough to be seen after the job.
        for (int graph = 0; graph < m_graphs.getGraphCnt(); ++graph)
            cursorValuesShown = cursorValuesShown || m_graphs.frame(graph)->showCursorValues();
        // The image is still recorded by the fake, so a test can also check that charts arrived;
        // without a drawn chart the flag would be false and prove nothing.
        CFakePrinterDevice::drawImage(target, image);
    }
    bool cursorValuesShown = false;

private:
    const CGraph &m_graphs;
};

// Stands in for the main form while the extended printout is asked for: it takes the page's
// three lists in the message, as the navigation does.
class CListTakingMainForm : public CMainFormRecorder
{
public:
    // The lists are fetched while the message is being handled, because the page has a current
    // printer just for that time and getGraphPrintList gives no pictures without one. With page
    // unset the message is merely recorded.
    int perform(unsigned message, int wParam, int lParam) override
    {
        if (message == CMainFormMessages::WM_PRINT_MEASURE && page) {
            headerResult = page->getHeaderPrintList(&header);
            parameterResult = page->getParmPrintList(&parameters);
            graphResult = page->getGraphPrintList(&pictures);
            for (int graph = 0; graph < page->graphs()->getGraphCnt(); ++graph)
                cursorValuesShown
                    = cursorValuesShown || page->graphs()->frame(graph)->showCursorValues();
        }
        return CMainFormRecorder::perform(message, wParam, lParam);
    }

    TBaseFormMeasureTool *page = nullptr;
    QStringList header;
    QStringList parameters;
    QList<QPicture> pictures;
    // The list calls answer 0 or 1 in these tests, so -1 still standing afterwards shows that the
    // message never arrived or that page was not set.
    int headerResult = -1;
    int parameterResult = -1;
    int graphResult = -1;
    bool cursorValuesShown = false;
};

// Stands in for the main form that prints the extended printout on the page's printer, as
// the navigation does.
class CPrintingMainForm : public CMainFormRecorder
{
public:
    // Prints within the message, while currentPrinter() still points to the printer the dialog
    // handed out. After the job that pointer is null again.
    int perform(unsigned message, int wParam, int lParam) override
    {
        if (message == CMainFormMessages::WM_PRINT_MEASURE && page) {
            QStringList header;
            QStringList parameters;
            (void)page->getHeaderPrintList(&header);
            (void)page->getParmPrintList(&parameters);
            // The parts hold the addresses of the two local lists, so both lists have to stay
            // alive and unchanged until printMeasureValues returns. header.value(0) yields an
            // empty string for an empty list, where header[0] would be out of range.
            const QList<sPrintPart> parts{{&header, nullptr}, {&parameters, nullptr}};
            (void)CqvnPrint().printMeasureValues(page->currentPrinter(), &parts, 1, 1, 0, 0,
                                                 NReportList::lineName(header.value(0)));
        }
        return CMainFormRecorder::perform(message, wParam, lParam);
    }

    TBaseFormMeasureTool *page = nullptr;
};

// The page of a series-80 type-71 device with a fake device; print dialogs are answered by
// the test.
class TBaseFormMeasurePrintTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves just the function it stands in. The wrapper makes SetUp stop as
        // well, so that no data is set up on a base that is not ready.
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("MeasureTool")));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(NSDataConst::E_DEVICE_80_71))),
                  0);
        // Sets count from 0 and names from 1: set 0 is "Motor 1", set 1 is "Motor 2". As the names
        // differ, a printout that took the wrong set would show it in its title.
        for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set)
            ASSERT_EQ(m_data->setUniData(NSMD_UNI::NAME,
                                         CEditValue(QStringLiteral("Motor %1").arg(set + 1)), set),
                      0);
        ASSERT_EQ(m_data->setRntData(E_RNT_ONLINE, CEditValue(1)), 0);
        ASSERT_EQ(m_data->setRntData(E_RNT_MOTOR_SET, CEditValue(ACTIVE_SET)), 0);
    }

    /// The drive runs set 1 ("Motor 2"), which the motor list shows.
    static constexpr int ACTIVE_SET = 1;

    // The page holds plain pointers to the fixture's device and data. Tests keep it in a local
    // variable, so it is gone before those members are destroyed.
    std::unique_ptr<TFormMeasurePrintProbe> page(int graphs)
    {
        auto made = std::make_unique<TFormMeasurePrintProbe>(nullptr, &m_device, m_data.get(),
                                                             graphs);
        made->resize(700, 520);
        // The motor list is filled before its index is chosen, as an empty list has no entry 1 to
        // select.
        made->setMotorList();
        made->CbActMotor->setCurrentIndex(ACTIVE_SET);
        // The upper limit is set first, so that 1500 already lies within the range of 3000 when it
        // is entered.
        made->EditSetSpeed->SetMaxRange(3000);
        made->EditSetSpeed->SetValue(1500);
        made->show();
        return made;
    }
    /// The print dialog agrees and hands out the printer.
    void printOn(TBaseFormMeasureTool &probe, CPrinterDevice &printer)
    {
        // The printer is captured by reference and has to be alive at each trigger that follows.
        // The job runs inside the chooser, so the printout is complete when trigger() returns.
        // Calling printOn again replaces the printer for later printouts.
        probe.setPrinterChooser([this, &printer](const TBaseFormMeasureTool::FPrintJob &job) {
            ++m_dialogs;
            job(printer);
        });
    }
    void setModifiedMarker(int marker)
    {
        ASSERT_EQ(m_data->setData(E_WDU_MODIFIED, CEditValue(marker)), 0);
    }
    /// A curve in every graph, and the hidden ones as the variants hide them.
    static void drawCurves(TBaseFormMeasureTool &probe)
    {
        for (int graph = 0; graph < probe.graphCount(); ++graph) {
            (void)probe.setLimitsBottomAxis(graph, 0.0, 2.0);
            (void)probe.setLimitsLeftAxis(graph, 0.0, 1600.0);
            // Samples 0 to 50 at steps of 0.04 s run from 0 to 2.0 s and so fill the bottom axis.
            // The values stay below 1500 + 40 = 1540, under the axis end of 1600. A higher graph
            // number makes the curve rise faster, so the graphs can be told apart.
            for (int sample = 0; sample <= 50; ++sample) {
                const double seconds = sample * 0.04;
                (void)probe.addf64XY(graph, seconds,
                                     1500.0 * (1.0 - std::exp(-seconds * (graph + 2)))
                                         + 40.0 * std::sin(seconds * 12.0));
            }
        }
    }

    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
    CFakeDeviceOperations m_device;
    int m_dialogs = 0;
};

TEST_F(TBaseFormMeasurePrintTest, HeaderListIsTheTitleAndTheDateOfToday)
{
    auto probe = page(3);
    QStringList header;
    EXPECT_EQ(probe->getHeaderPrintList(&header), 0);
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    // An entry is the visible text, an equals sign and a style name. lineName takes the text
    // before the sign: "Measurement=Title_0" becomes "Measurement".
    EXPECT_EQ(header, (QStringList{englishText("Measure", 0) + QStringLiteral("=Title_0"),
                                   englishText("Measure", 2) + u' ' + today
                                       + QStringLiteral("=Title_2")}));
    EXPECT_EQ(NReportList::lineName(header[0]), QStringLiteral("Measurement"));
    // A missing list is answered with 1, in contrast to the 0 for a list that merely stays empty,
    // as the parameters do below.
    EXPECT_EQ(probe->getHeaderPrintList(nullptr), 1);
    EXPECT_EQ(probe->getParmPrintList(nullptr), 1);
    EXPECT_EQ(probe->getGraphPrintList(nullptr), 1);
    QStringList parameters;
    EXPECT_EQ(probe->getParmPrintList(&parameters), 0);
    EXPECT_TRUE(parameters.isEmpty()) << "the base adds no parameter lines";
}

TEST_F(TBaseFormMeasurePrintTest, DirectPrintoutPutsGraphsThreeAndFourOnASecondSheet)
{
    struct sCase
    {
        int graphs;
        QList<int> imagesPerSheet;
    };
    // A sheet takes up to three graphs. Two or three fit on the first; with five, graphs 0 to 2 go
    // on the first sheet and graphs 3 and 4 on the second.
    const sCase cases[] = {{2, {2}}, {3, {3}}, {5, {3, 2}}};
    for (const sCase &test : cases) {
        auto probe = page(test.graphs);
        (void)probe->hideGraph(1);                 // hidden graphs are printed too
        CFakePrinterDevice printer;
        printOn(*probe, printer);
        probe->AcPrintDlg->trigger();

        // Fatal, because the loop below indexes the pages by sheet number and would read past the
        // end if one were lacking.
        ASSERT_EQ(printer.pages().size(), test.imagesPerSheet.size()) << test.graphs;
        EXPECT_FALSE(printer.isOpen());
        EXPECT_EQ(printer.strayDrawings(), 0);
        for (qsizetype sheet = 0; sheet < test.imagesPerSheet.size(); ++sheet)
            EXPECT_EQ(printer.pages()[sheet].images.size(), test.imagesPerSheet[sheet])
                << test.graphs << " graphs, sheet " << sheet;
        EXPECT_EQ(printer.jobTitle(), englishText("Main", 0) + QStringLiteral(" - Motor 2"));
    }
}

TEST_F(TBaseFormMeasurePrintTest, DirectPrintoutMakesTheCopiesOfThePrintDialog)
{
    // what is drawn on a sheet, comparable across printouts
    const auto drawn = [](const CFakePrinterDevice::sPage &sheet) {
        // Builds one line per text and image with its position, so that two sheets compare as
        // string lists and a difference is readable in the failure. Fonts and the pixels of the
        // images are not part of the comparison.
        QStringList items;
        for (const CFakePrinterDevice::sText &text : sheet.texts)
            items << QStringLiteral("%1,%2 %3").arg(text.x).arg(text.y).arg(text.text);
        for (const CFakePrinterDevice::sImage &image : sheet.images)
            items << QStringLiteral("image %1,%2 %3x%4")
                         .arg(image.target.x())
                         .arg(image.target.y())
                         .arg(image.target.width())
                         .arg(image.target.height());
        return items;
    };
    struct sCase
    {
        const char *name;
        int graphs;
        int copies;
        bool collate;
        QList<int> sheetsOfOneCopy;     // which sheet of the single printout, in print order
    };
    // Collated copies repeat the whole set, so two copies of sheets 0 and 1 come as 0, 1, 0, 1.
    // Uncollated ones repeat sheet by sheet: 0, 0, 1, 1. With a single sheet both orders are the
    // same.
    const sCase cases[] = {
        {"threeOfOneSheetCollated", 3, 3, true, {0, 0, 0}},
        {"threeOfOneSheetUncollated", 3, 3, false, {0, 0, 0}},
        {"twoOfTwoSheetsCollated", 5, 2, true, {0, 1, 0, 1}},
        {"twoOfTwoSheetsUncollated", 5, 2, false, {0, 0, 1, 1}},
        {"oneOfTwoSheets", 5, 1, true, {0, 1}},
    };
    for (const sCase &test : cases) {
        auto probe = page(test.graphs);
        // A printout with the fake's own settings is made first and serves as the pattern for the
        // copies, so no layout has to be written out here.
        CFakePrinterDevice single;
        printOn(*probe, single);
        probe->AcPrintDlg->trigger();

        CFakePrinterDevice printer;
        printer.copies = test.copies;
        printer.collate = test.collate;
        printOn(*probe, printer);
        probe->AcPrintDlg->trigger();

        // The copies belong to one print job: the document is begun once, however many copies are
        // asked for.
        EXPECT_EQ(printer.beginCount(), 1) << test.name;
        EXPECT_FALSE(printer.isOpen()) << test.name;
        EXPECT_EQ(printer.strayDrawings(), 0) << test.name;
        ASSERT_EQ(printer.pages().size(), test.sheetsOfOneCopy.size()) << test.name;
        for (qsizetype sheet = 0; sheet < printer.pages().size(); ++sheet)
            EXPECT_EQ(drawn(printer.pages()[sheet]),
                      drawn(single.pages()[test.sheetsOfOneCopy[sheet]]))
                << test.name << ", sheet " << sheet;
    }
}

TEST_F(TBaseFormMeasurePrintTest, DirectPrintoutLayout)
{
    auto probe = page(5);
    CFakePrinterDevice printer;
    printOn(*probe, printer);
    probe->AcPrintDlg->trigger();
    ASSERT_EQ(printer.pages().size(), 2);
    // Built from the fake printer's values, so that the expected positions are in the same pixels
    // as the drawn ones.
    const CPageRect sheet(printer.values);
    const int left = sheet.getLeft();
    const int top = sheet.getTop();
    const int line = 10 * CFakePrinterDevice::PIXELS_PER_POINT_HIGH;     // "H!" at 10 points

    const QList<CFakePrinterDevice::sText> &texts = printer.pages()[0].texts;
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0].text, QStringLiteral("Motor 2"));
    EXPECT_EQ(QPoint(texts[0].x, texts[0].y), QPoint(left, top));
    EXPECT_EQ(texts[0].font.pointSize(), 16);
    EXPECT_TRUE(texts[0].font.bold());
    EXPECT_EQ(texts[0].font.family(), QStringLiteral("Arial"));
    // the speed row: label at the border, value 80 mm from the paper's edge, in the body font
    const int row = top + 3 * line;
    EXPECT_EQ(texts[1].text, englishText("Main", 15));
    EXPECT_EQ(QPoint(texts[1].x, texts[1].y), QPoint(left, row));
    EXPECT_EQ(texts[2].text, QStringLiteral("1500 ") + englishText("Unit", 0));
    EXPECT_EQ(QPoint(texts[2].x, texts[2].y), QPoint(sheet.getHPixel(80), row));
    EXPECT_EQ(texts[2].font.pointSize(), 10);
    EXPECT_FALSE(texts[2].font.bold());

    // Distances are turned into pixels one by one and then added. The comparison below is exact,
    // and rounding a sum in one go could differ by a pixel.
    const int height = sheet.getVPixel(60);
    const int gap = sheet.getVPixel(5);
    QList<QRect> areas;
    // The first graph starts 10 mm below the speed row. With 60 mm height and a 5 mm gap, the next
    // ones start at about 75 and 140 mm below it.
    int y = row + sheet.getVPixel(10);
    for (int graph = 0; graph < 3; ++graph) {
        areas << QRect(left, y, sheet.getRight() - left, height);
        y += height + gap;
    }
    // The second sheet has no heading and no speed row, so its first graph starts just one gap
    // below the top border and the next one 65 mm further down.
    const QRect second(left, top + gap, sheet.getRight() - left, height);
    areas << second << second.translated(0, height + gap);
    QList<QRect> printed;
    for (const CFakePrinterDevice::sPage &page : printer.pages())
        for (const CFakePrinterDevice::sImage &image : page.images)
            printed << image.target;
    EXPECT_EQ(printed, areas);
    EXPECT_TRUE(printer.pages()[1].texts.isEmpty());
    // printed at 300 dpi at most: the fake printer has 600
    EXPECT_EQ(printer.pages()[0].images[0].size, areas[0].size() / 2);
}

TEST_F(TBaseFormMeasurePrintTest, PrintingAsksWhileValuesAreUnsentOrTheDataSetIsModified)
{
    struct sCase
    {
        bool sendEnabled;
        int marker;
        bool asks;
    };
    // The marker counts by its low byte: 0x017F has 0x7F there, which is 127, and asks just as 127
    // does, while 126 does not. An enabled send button asks whatever the marker is.
    const sCase cases[] = {{false, 0, false}, {true, 0, true},     {false, 127, true},
                           {true, 127, true}, {false, 126, false}, {false, 0x017F, true}};
    const QString question = englishText("Instruction", 2);
    for (const sCase &test : cases) {
        // Where no question is due, no answer is queued and both passes expect the same printout.
        // Where one is due, Ok prints and Cancel does not.
        for (const EMsgResult answer : {EMsgResult::Ok, EMsgResult::Cancel}) {
            const std::string where = std::to_string(test.sendEnabled) + " "
                                      + std::to_string(test.marker) + " "
                                      + std::to_string(int(answer));
            auto probe = page(2);
            probe->BtnSend->setEnabled(test.sendEnabled);
            probe->BtnSave->setEnabled(!test.sendEnabled);    // sent and not stored: no question
            ASSERT_NO_FATAL_FAILURE(setModifiedMarker(test.marker));
            CFakePrinterDevice printer;
            printOn(*probe, printer);
            m_boxes.clear();
            if (test.asks)
                m_boxes.answer(answer);
            probe->AcPrintDlg->trigger();
            const bool prints = !test.asks || answer == EMsgResult::Ok;
            EXPECT_EQ(m_boxes.count(), test.asks ? 1 : 0) << where;
            EXPECT_EQ(printer.beginCount(), prints ? 1 : 0) << where;
            if (test.asks) {
                EXPECT_EQ(m_boxes.last().text, question) << where;
                EXPECT_EQ(m_boxes.last().buttons, EMsgButtons::OkCancel) << where;
                EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Information) << where;
            }
            // the extended printout asks the same question
            m_boxes.clear();
            if (test.asks)
                m_boxes.answer(answer);
            // The main form's recorder lives through all the cases and keeps its messages, so what
            // this trigger sent is measured as a difference.
            const qsizetype before = m_mainForm.messages().size();
            probe->AcPrintAdvDlg->trigger();
            EXPECT_EQ(m_boxes.count(), test.asks ? 1 : 0) << where;
            EXPECT_EQ(m_mainForm.messages().size() - before, prints ? 1 : 0) << where;
        }
    }
}

// A printout whose PDF file was not written, or that could not be made at all, ends with an
// error box that says so; one that printed shows none.
TEST_F(TBaseFormMeasurePrintTest, APrintoutThatFailsSaysSo)
{
    struct sCase
    {
        const char *name;
        bool extended;
        const char *endError;       ///< the system's reason of a file not written
        bool unreadableMetrics;
        int text;                   ///< of "Instruction" in the box; -1: no box
    };
    // Text 3 reports a file that was not written and text 4 a printout that could not be made. The
    // first two cases make sure that a successful job shows no box.
    const sCase cases[] = {
        {"directPrinted", false, "", false, -1},
        {"extendedPrinted", true, "", false, -1},
        {"directFileNotWritten", false, "No space left on device", false, 3},
        {"extendedFileNotWritten", true, "No space left on device", false, 3},
        {"directWithoutPrinterValues", false, "", true, 4},
    };
    const QString file = m_directory.path() + QStringLiteral("/Measurement - Motor 2.pdf");
    for (const sCase &test : cases) {
        SCOPED_TRACE(test.name);
        auto probe = page(3);
        CFakePrinterDevice printer;
        printer.pdfFile = file;
        printer.endError = QString::fromLatin1(test.endError);
        printer.unreadableMetrics = test.unreadableMetrics;
        printOn(*probe, printer);
        // Created after the page and not handed to it. Its perform prints on the page's printer,
        // so the extended cases really run a job that can end with endError; the fixture's
        // recorder would just note the message.
        CPrintingMainForm mainForm;
        mainForm.page = probe.get();
        m_boxes.clear();
        (test.extended ? probe->AcPrintAdvDlg : probe->AcPrintDlg)->trigger();
        // Without readable values the job is not even begun, whereas a file that cannot be written
        // is noticed after the begin.
        EXPECT_EQ(printer.beginCount(), test.unreadableMetrics ? 0 : 1);
        if (test.text < 0) {
            EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(m_boxes.count(), 1);
        QString expected = englishText("Instruction", test.text);
        // Only the text about the file has placeholders. Both are filled in one call, so a percent
        // sign in the path could not be taken for the second placeholder.
        if (*test.endError != '\0')
            expected = expected.arg(file, printer.endError);
        EXPECT_EQ(m_boxes.last().text, expected);
        // A placeholder left unfilled would still show its percent sign in the box.
        EXPECT_FALSE(m_boxes.last().text.contains(u'%'));
        EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
        EXPECT_EQ(m_boxes.last().buttons, EMsgButtons::Ok);
    }
}

// The error boxes of a failed printout in every language of the page.
TEST(TBaseFormMeasurePrintTexts, EveryLanguageHasTheFailureTextsWithTheirPlaceholders)
{
    // Text 3 needs two placeholders, for the file and the reason, and text 4 needs none. A
    // translation that lacks one would lose that detail in the box.
    NShippedTexts::expectInEveryLanguage("MeasureTool", "Instruction", 3, 2);
    NShippedTexts::expectInEveryLanguage("MeasureTool", "Instruction", 4, 0);
}

TEST_F(TBaseFormMeasurePrintTest, CancelledPrintDialogPrintsNothing)
{
    auto probe = page(3);
    // Cancelling means that the chooser returns without calling the job. The dialog is counted, to
    // show that both actions really got that far.
    probe->setPrinterChooser([this](const TBaseFormMeasureTool::FPrintJob &) { ++m_dialogs; });
    probe->AcPrintDlg->trigger();
    probe->AcPrintAdvDlg->trigger();
    EXPECT_EQ(m_dialogs, 2);
    EXPECT_TRUE(m_mainForm.messages().isEmpty());
}

TEST_F(TBaseFormMeasurePrintTest, ExtendedPrintoutSendsMessage1059AndHandsOutTheLists)
{
    auto probe = page(5);
    (void)probe->hideGraph(3);
    CListTakingMainForm mainForm;
    mainForm.page = probe.get();
    CFakePrinterDevice printer;
    printOn(*probe, printer);
    probe->AcPrintAdvDlg->trigger();

    EXPECT_EQ(mainForm.messages(),
              (QList<CMainFormRecorder::sMessage>{{CMainFormMessages::WM_PRINT_MEASURE, 0, 0}}));
    EXPECT_EQ(printer.beginCount(), 0) << "the navigation prints it";
    EXPECT_EQ(mainForm.headerResult, 0);
    EXPECT_EQ(mainForm.header.size(), 2);
    EXPECT_EQ(mainForm.parameterResult, 0);
    EXPECT_EQ(mainForm.graphResult, 0);
    // every graph, the hidden one included, framed 0.4 of the printable width by 24 mm
    ASSERT_EQ(mainForm.pictures.size(), 5);
    const CPageRect sheet(printer.values);
    // The width is cut to whole pixels by int(). Just the ratio of the sides is compared, as the
    // picture may use another scale than the printer; 0.02 allows for rounding.
    const double frameRatio = int(0.4 * sheet.getWidth()) / double(sheet.getVPixel(24));
    for (const QPicture &picture : mainForm.pictures) {
        ASSERT_FALSE(picture.boundingRect().isEmpty());
        EXPECT_NEAR(picture.boundingRect().width() / double(picture.boundingRect().height()),
                    frameRatio, 0.02);
    }
    // the lists feed the printing service of the extended printout
    QList<QImage> images;
    for (const QPicture &picture : mainForm.pictures)
        images << TBaseFormMeasureTool::pictureImage(picture, QSize(600, 225));
    // A part carries either a list or an image, and the other pointer is null. The parameter list
    // is empty here and is passed all the same, as the service has to cope with it.
    QList<sPrintPart> parts{{&mainForm.header, nullptr}, {&mainForm.parameters, nullptr}};
    // The parts point into the images list, so it is completed first and not changed afterwards:
    // growing it could move its elements. The loop variable is a reference for the same reason,
    // since the address of a copy would not last.
    for (const QImage &image : images)
        parts << sPrintPart{nullptr, &image};
    CFakePrinterDevice extended;
    EXPECT_EQ(CqvnPrint().printMeasureValues(&extended, &parts, 1, 1, 0, 0,
                                             NReportList::lineName(mainForm.header[0])),
              0);
    // Counted over all sheets, because how the service spreads the five graphs is not the matter
    // here.
    qsizetype printedImages = 0;
    for (const CFakePrinterDevice::sPage &sheetPrinted : extended.pages())
        printedImages += sheetPrinted.images.size();
    EXPECT_EQ(printedImages, 5);

    // outside a print job there is no printer to make them for
    QList<QPicture> pictures;
    // No printer is not an error: the call returns 0 and leaves the list empty, while 1 stands for
    // a missing list.
    EXPECT_EQ(probe->getGraphPrintList(&pictures), 0);
    EXPECT_TRUE(pictures.isEmpty());
    EXPECT_EQ(probe->currentPrinter(), nullptr);
}

TEST_F(TBaseFormMeasurePrintTest, CursorValuesAreOffInThePrintoutAndBackAfterwards)
{
    for (const bool checked : {true, false}) {
        auto probe = page(3);
        probe->ACCursorValues->setChecked(checked);
        // Setting the check mark from code does not trigger the action, so the handler is called
        // by hand to pass the state on to the graphs.
        probe->ACCursorValuesExecute();
        // Makes sure that the state is really on before printing; otherwise finding it off during
        // the printout would mean nothing.
        ASSERT_EQ(probe->graphs()->frame(0)->showCursorValues(), checked);

        CCursorWatchingPrinter printer(*probe->graphs());
        printOn(*probe, printer);
        probe->AcPrintDlg->trigger();
        // Three images mean that the printer looked at the graphs three times. value(0) gives an
        // empty page if nothing was printed, so the check fails without a bad access.
        EXPECT_EQ(printer.pages().value(0).images.size(), 3);
        EXPECT_FALSE(printer.cursorValuesShown) << checked;

        CListTakingMainForm mainForm;
        mainForm.page = probe.get();
        // The chooser still hands out the watching printer from above, so that printer has to be
        // in scope here too.
        probe->AcPrintAdvDlg->trigger();
        EXPECT_EQ(mainForm.messages().size(), 1);
        EXPECT_FALSE(mainForm.cursorValuesShown) << checked;

        // Checked after both printouts, and for the state off as well: restoring must bring back
        // the earlier state and not simply switch the values on.
        for (int graph = 0; graph < 3; ++graph)
            EXPECT_EQ(probe->graphs()->frame(graph)->showCursorValues(), checked) << graph;
    }
}

TEST_F(TBaseFormMeasurePrintTest, PrintOperationsWithoutPrinterPageOrGraph)
{
    auto probe = page(2);
    CFakePrinterDevice printer;
    // The document is opened first, so that a wrong drawing by the calls below would be recorded
    // on its page.
    ASSERT_TRUE(printer.beginDoc());
    CPageRect sheet(printer.values);
    const QRect area(100, 100, 800, 300);
    QPicture picture;
    // The page has graphs 0 and 1, so index 2 is the first one out of range. getGraph answers 1
    // for it as well as for a missing page.
    EXPECT_EQ(probe->getGraph(nullptr, picture, 0), 1);
    EXPECT_EQ(probe->getGraph(&sheet, picture, 2), 1);
    EXPECT_EQ(probe->getGraph(&sheet, picture, 0), 0);
    // Here just a missing printer counts as an error. A missing graph or page gives 0 and draws
    // nothing, so that a printout can go on with an empty area.
    EXPECT_EQ(probe->setGraphToPrinter(nullptr, &sheet, area, 0), 1);
    EXPECT_EQ(probe->setGraphToPrinter(&printer, &sheet, area, 2), 0);      // left blank
    EXPECT_EQ(probe->setGraphToPrinter(&printer, nullptr, area, 0), 0);
    EXPECT_EQ(probe->drawParamOnPrinter(nullptr, &sheet, 0, "a", "b"), 0);
    EXPECT_EQ(probe->drawParamOnPrinter(&printer, nullptr, 0, "a", "b"), 0);
    EXPECT_TRUE(printer.pages()[0].images.isEmpty());
    EXPECT_TRUE(printer.pages()[0].texts.isEmpty());
    // The valid call comes last, after the page was found empty, so the single image can come from
    // no other call.
    EXPECT_EQ(probe->setGraphToPrinter(&printer, &sheet, area, 1), 0);
    ASSERT_EQ(printer.pages()[0].images.size(), 1);
    EXPECT_EQ(printer.pages()[0].images[0].target, area);

    // a printer that cannot tell its values prints nothing
    CFakePrinterDevice unreadable;
    unreadable.unreadableMetrics = true;
    printOn(*probe, unreadable);
    probe->AcPrintDlg->trigger();
    EXPECT_EQ(unreadable.beginCount(), 0);
}

TEST_F(TBaseFormMeasurePrintTest, AnHoursCurveIsPrintedWithAtMostTwoPointsPerColumnOfItsImage)
{
    auto probe = page(2);
    constexpr int SAMPLES = 89000;
    constexpr double HOUR_S = 3600.0;
    QList<QPointF> hour;
    // The values lie between 250 and 2750, inside the axis of 0 to 3000, so nothing is cut off.
    // The fast term 50 * sin(i * 1.7) jumps from sample to sample, which gives a column of the
    // image a real spread that thinning has to keep.
    for (int i = 0; i < SAMPLES; ++i)
        hour.append({HOUR_S * i / SAMPLES, 1500.0 + 1200.0 * std::sin(6.0 * i / SAMPLES)
                                               + 50.0 * std::sin(i * 1.7)});
    ASSERT_EQ(probe->setLimitsBottomAxis(0, 0.0, HOUR_S), 0);
    ASSERT_EQ(probe->setLimitsLeftAxis(0, 0.0, 3000.0), 0);
    ASSERT_EQ(probe->graphs()->addf64XYList(0, hour), 0);

    CFakePrinterDevice printer;
    printOn(*probe, printer);
    probe->AcPrintDlg->trigger();
    ASSERT_FALSE(printer.pages().isEmpty());
    ASSERT_EQ(printer.pages()[0].images.size(), 2);
    // The limit follows the width of the printed image in pixels, which is lower than that of its
    // target area on the paper.
    const int columns = printer.pages()[0].images[0].size.width();
    CPageRect sheet(printer.values);
    QPicture picture;
    ASSERT_EQ(probe->getGraph(&sheet, picture, 0), 0);
    const QList<QPointF> curve = CCurveRecorder::curvePoints(picture, Qt::red);
    // Two points per column can hold the lowest and highest value there; the 2 extra leave room at
    // the ends of the curve.
    EXPECT_LE(curve.size(), 2 * columns + 2);
    EXPECT_GE(curve.size(), columns);       // as fine as the printed image, not as the picture
    // Thinning concerns the drawing alone: the graph still holds its 89000 samples after printing.
    EXPECT_EQ(probe->graphs()->frame(0)->pointCount(), SAMPLES);
}

TEST_F(TBaseFormMeasurePrintTest, FiveGraphPagePrintsToPdfOnTwoSheets)
{
    auto probe = page(5);
    drawCurves(*probe);
    (void)probe->hideGraph(4);
    const QString directory = shotDirectory().isEmpty() ? m_directory.path() : shotDirectory();
    const QString pdf = directory + QStringLiteral("/measure-print.pdf");
    // A file left by an earlier run is removed, as it would let the checks below pass without a
    // printout.
    QFile::remove(pdf);
    // Printer and device live inside the chooser and are destroyed when it returns, after the job
    // has run. The PDF is therefore read only after trigger() is back.
    probe->setPrinterChooser([&pdf](const TBaseFormMeasureTool::FPrintJob &job) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        CQtPrinterDevice device(printer, pdf);
        job(device);
    });
    probe->AcPrintDlg->trigger();
    const QStringList pages = NPdfText::pages(pdf);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Motor 2")));
    // Spaces are reduced on both sides, because text taken from a PDF can come with other gaps and
    // line breaks than the label.
    EXPECT_TRUE(pages[0].simplified().contains(englishText("Main", 15).simplified()));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("1500")));
}
} // namespace
