#include "CMeasurePrintout.h"

#include "CPageRect.h"
#include "CPrintCopies.h"
#include "CPrinterDevice.h"
#include "NReportList.h"

#include <QDate>
#include <QFont>
#include <QLocale>
#include <QPicture>
#include <QRect>

#include <algorithm>
#include <memory>

namespace {
// The direct printout; millimetres go through the page rectangle.
constexpr int PRINT_HEADING_POINTS = 16;
constexpr int PRINT_BODY_POINTS = 10;
constexpr int PRINT_HEADING_LINES = 3;
constexpr int PRINT_PARAMETER_GAP_MM = 10;
constexpr int PRINT_GRAPH_GAP_MM = 5;
constexpr int PRINT_GRAPH_HEIGHT_MM = 60;
constexpr int PRINT_GRAPHS_ON_FIRST_SHEET = 3;
const QString PRINT_FONT = QStringLiteral("Arial");
const QString LINE_HEIGHT_SAMPLE = QStringLiteral("H!");

const QString MEASURE = QStringLiteral("Measure");
constexpr unsigned MEASURE_TITLE = 0;
constexpr unsigned MEASURE_DATE = 2;
} // namespace

CMeasurePrintout::CMeasurePrintout(ISource &source)
    : m_source(source)
{
}

void CMeasurePrintout::printMeasure(CPrinterDevice &printer)
{
    const std::unique_ptr<CPageRect> page = CPageRect::fromPrinter(printer);
    if (!page)
        return;
    printer.setJobTitle(m_source.printTitle());
    if (!printer.beginDoc())
        return;
    const int graphs = m_source.printGraphCount();
    const int lastSheet = graphs > PRINT_GRAPHS_ON_FIRST_SHEET ? 1 : 0;
    (void)CPrintCopies::of(printer).forEachSheet(
        0, lastSheet, [this, &printer, &page](int sheet, int, bool laterSheet) {
            if (laterSheet)
                (void)printer.newPage();
            _printMeasureSheet(printer, *page, sheet);
        });
    (void)printer.endDoc();
}

void CMeasurePrintout::_printMeasureSheet(CPrinterDevice &printer, CPageRect &page,
                                          int sheet)
{
    const int graphs = m_source.printGraphCount();
    int top = page.getTop() + page.getVPixel(PRINT_GRAPH_GAP_MM);
    int graph = PRINT_GRAPHS_ON_FIRST_SHEET;
    int end = graphs;
    if (sheet == 0) {
        int y = page.getTop();
        QFont font(PRINT_FONT, PRINT_HEADING_POINTS);
        font.setBold(true);
        printer.setFont(font);
        printer.drawText(page.getLeft(), y, m_source.printHeading());
        font.setPointSize(PRINT_BODY_POINTS);
        font.setBold(false);
        printer.setFont(font);
        y += PRINT_HEADING_LINES * printer.textHeight(LINE_HEIGHT_SAMPLE);
        (void)m_source.printParameters(&printer, &page, y);
        top = y + page.getVPixel(PRINT_PARAMETER_GAP_MM);
        graph = 0;
        end = std::min(graphs, PRINT_GRAPHS_ON_FIRST_SHEET);
    }
    for (; graph < end; ++graph) {
        const int bottom = top + page.getVPixel(PRINT_GRAPH_HEIGHT_MM);
        (void)m_source.printGraph(&printer, &page,
                                  QRect(page.getLeft(), top, page.getRight() - page.getLeft(),
                                        bottom - top),
                                  graph);
        top = bottom + page.getVPixel(PRINT_GRAPH_GAP_MM);
    }
}

int CMeasurePrintout::getHeaderPrintList(QStringList *list)
{
    if (!list)
        return 1;
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    *list << m_source.printText(MEASURE, MEASURE_TITLE) + u'=' + NReportList::TITLE_0;
    *list << m_source.printText(MEASURE, MEASURE_DATE) + u' ' + today + u'='
                 + NReportList::TITLE_2;
    return 0;
}

int CMeasurePrintout::getParmPrintList(QStringList *list)
{
    return list ? m_source.printParameterLines(list) : 1;
}

int CMeasurePrintout::getGraphPrintList(QList<QPicture> *list)
{
    return list ? m_source.printGraphPictures(list) : 1;
}
