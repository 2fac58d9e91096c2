/*
 * Prints the measurement page directly sheet by sheet, and fills the text and picture lists of the
 * extended printout. Texts, parameter rows and graphs come from the ISource, whose implementation
 * can in turn use the row and picture helpers here. A graph is first recorded as a QPicture in
 * chart units, then turned into an image with a limited resolution and stretched into its area on
 * the page. runJob wraps a job with the choice of printer, the notice to the source and the error
 * box. The current printer is set only inside such a job, and graphPictureList depends on it.
 */
#include "CMeasurePrintout.h"

#include "CGraph.h"
#include "TBasePageFrame.h"

#include "CPageRect.h"
#include "CPrint.h"
#include "CPrintCopies.h"
#include "CPrinterDevice.h"
#include "CQtPrinterDevice.h"
#include "NReportList.h"

#include "NMessageBox.h"

#include <QCoreApplication>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// The direct printout; millimetres go through the page rectangle.
constexpr int PRINT_HEADING_POINTS = 16;
constexpr int PRINT_BODY_POINTS = 10;
// Counted in body lines, not heading lines, since the height is taken after the body font is set.
constexpr int PRINT_HEADING_LINES = 3;
constexpr int PRINT_PARAMETER_GAP_MM = 10;
constexpr int PRINT_GRAPH_GAP_MM = 5;
constexpr int PRINT_GRAPH_HEIGHT_MM = 60;
constexpr int PRINT_GRAPHS_ON_FIRST_SHEET = 3;
const QString PRINT_FONT = QStringLiteral("Arial");
const QString LINE_HEIGHT_SAMPLE = QStringLiteral("H!");

constexpr double PRINT_ROW_SPACING = 1.5;

// The print look's frame: 0.4 of the printable width and 24 mm, enlarged 2.5 times when
// printed. The chart is laid out in 1/240 inch of that frame, so on paper its fonts and
// lines come out at their screen size (96 dpi x 2.5).
constexpr double PRINT_PICTURE_WIDTH_SHARE = 0.4;
constexpr int PRINT_PICTURE_HEIGHT_MM = 24;
constexpr double PRINT_CHART_UNITS_PER_INCH = 240.0;
// Charts go to the printer as images of at most this resolution.
constexpr double PRINT_IMAGE_DOTS_PER_INCH = 300.0;
// Measuring over 100 mm keeps the fraction that a whole number of pixels for one millimetre would
// lose: 2362 pixels give 23.62 per mm.
constexpr int PRINT_MM_SAMPLE = 100;
constexpr double MM_PER_INCH = 25.4;

const QString MEASURE = QStringLiteral("Measure");
const QString INSTRUCTION = QStringLiteral("Instruction");
constexpr unsigned MEASURE_TITLE = 0;
constexpr unsigned MEASURE_PARAMETERS = 1;
constexpr unsigned MEASURE_DATE = 2;

/// The printer's vertical pixels per millimetre; 0 without a printer.
double pixelsPerMm(const CPageRect &page)
{
    // A negative distance also becomes 0, so callers need to test only for a resolution that is
    // not positive.
    return std::max(0, page.getVDistance(PRINT_MM_SAMPLE)) / double(PRINT_MM_SAMPLE);
}
} // namespace

CMeasurePrintout::CMeasurePrintout(ISource &source)
    : m_source(source)
{
}

// Page and document must both be had before a sheet is drawn; either failure ends with 1. The
// results of the single sheets are not collected, so success is decided by endDoc alone.
int CMeasurePrintout::printMeasure(CPrinterDevice &printer)
{
    const std::unique_ptr<CPageRect> page = CPageRect::fromPrinter(printer);
    if (!page)
        return 1;
    printer.setJobTitle(m_source.printTitle());
    if (!printer.beginDoc())
        return 1;
    const int graphs = m_source.printGraphCount();
    // Up to three graphs fit on sheet 0; a fourth adds sheet 1. Sheet numbers start at 0, so this
    // is the last index and not the count.
    const int lastSheet = graphs > PRINT_GRAPHS_ON_FIRST_SHEET ? 1 : 0;
    (void)CPrintCopies::of(printer).forEachSheet(
        0, lastSheet, [this, &printer, &page](int sheet, int, bool laterSheet) {
            // The first sheet goes on the page that is there after beginDoc; a new page is asked
            // for only before later ones, which leaves no blank page at the end.
            if (laterSheet)
                (void)printer.newPage();
            _printMeasureSheet(printer, *page, sheet);
        });
    return printer.endDoc() ? 0 : 1;
}

// The defaults describe sheet 1, which starts at graph 3 just below the top border. Sheet 0
// overrides them after printing the heading and the rows. With five graphs, sheet 0 prints graphs
// 0 to 2 and sheet 1 prints 3 and 4.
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
        // The body font has to be set before the line height is measured and before the parameter
        // rows, which are printed in the printer's current font.
        printer.setFont(font);
        y += PRINT_HEADING_LINES * printer.textHeight(LINE_HEIGHT_SAMPLE);
        (void)m_source.printParameters(&printer, &page, y);
        // y is the position of the last row, not its lower edge, so the gap includes the height of
        // that row.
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

// Appends to the list without clearing it: first the title line, then the line with today's date
// in the system's short format.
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

void CMeasurePrintout::setPrinterChooser(FPrinterChooser chooser)
{
    m_choosePrinter = std::move(chooser);
}

// The job is held by reference, so a printer chooser has to run it before it returns and must not
// keep it for later. When the dialog is cancelled, the job does not run and the source hears
// nothing.
void CMeasurePrintout::runJob(QWidget *dialogParent, const QString &title, const FPrintJob &job)
{
    const FPrintJob run = [this, &job](CPrinterDevice &printer) {
        m_currentPrinter = &printer;
        m_source.printJobRuns(true);
        const int printed = job(printer);
        // The source is told and the printer let go before the error box opens, so the page is out
        // of its printing state while the box waits.
        m_source.printJobRuns(false);
        m_currentPrinter = nullptr;
        // the extended printout is printed by the main window: its file tells of it here
        if (printed != 0 || !printer.documentError().isEmpty())
            _showPrintFailure(printer);
        return printed;
    };
    // A chooser takes the place of everything below, the suggested PDF name included.
    if (m_choosePrinter) {
        m_choosePrinter(run);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    const QString pdfFileName = CPrint().pdfFileName(title);
    CQtPrinterDevice::offerPdfFile(printer, pdfFileName);
    QPrintDialog dialog(&printer, dialogParent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Made only after the dialog was accepted, when the printer carries the user's choices.
    CQtPrinterDevice device(printer, pdfFileName);
    (void)run(device);
}

void CMeasurePrintout::_showPrintFailure(const CPrinterDevice &printer) const
{
    const QString text
        = printer.failureText(m_source.printText(INSTRUCTION, INSTRUCTION_NOT_PRINTED),
                              m_source.printText(INSTRUCTION, INSTRUCTION_FILE_NOT_WRITTEN));
    (void)NMessageBox::show(QCoreApplication::applicationName(), text, EMsgButtons::Ok,
                            EMsgIcon::Error);
}

bool CMeasurePrintout::askBeforePrint(bool valuesPending, bool setModified) const
{
    if (!valuesPending && !setModified)
        return true;
    return NMessageBox::show(QCoreApplication::applicationName(),
                             m_source.printText(INSTRUCTION, INSTRUCTION_PRINT),
                             EMsgButtons::OkCancel, EMsgIcon::Information)
           == EMsgResult::Ok;
}

int CMeasurePrintout::drawParamOnPrinter(CPrinterDevice *canvas, CPageRect *page, int y,
                                         const QString &label, const QString &value)
{
    if (!canvas || !page)
        return 0;
    canvas->drawText(page->getLeft(), y, label);
    canvas->drawText(page->getHPixel(PRINT_PAGE_LEFTV), y, value);
    return 0;
}

// The step comes before each row but the first, so y ends on the last row and stays unchanged for
// an empty list. A text height of 157 gives a step of 235, the fraction being cut off.
int CMeasurePrintout::printParamRows(CPrinterDevice *printer, CPageRect *page, int &y,
                                     const QList<PrintRow> &rows)
{
    if (!printer || !page)
        return 1;
    const int step = int(PRINT_ROW_SPACING * printer->textHeight(LINE_HEIGHT_SAMPLE));
    for (int row = 0; row < rows.size(); ++row) {
        if (row > 0)
            y += step;
        (void)drawParamOnPrinter(printer, page, y, rows[row].first, rows[row].second);
    }
    return 0;
}

int CMeasurePrintout::appendParmLines(QStringList *list, const QList<PrintRow> &rows) const
{
    if (!list)
        return 1;
    *list << m_source.printText(MEASURE, MEASURE_PARAMETERS) + u'=' + NReportList::TITLE_1;
    for (const auto &[label, value] : rows)
        *list << TBasePageFrame::exportTextLine(label, value);
    return 0;
}

// Records the graph in chart units instead of printer pixels, so its layout does not depend on the
// printer's resolution. Fails with 1 when there is no page, no resolution or an empty frame.
int CMeasurePrintout::graphPicture(CGraph *graphs, CPageRect *page, QPicture &picture,
                                   int graph)
{
    if (!page || !graphs)
        return 1;
    const double perMm = pixelsPerMm(*page);
    if (perMm <= 0.0)
        return 1;
    const QSize frame = _printFrame(*page);
    if (frame.width() <= 0 || frame.height() <= 0)
        return 1;
    // Chart units per printer pixel: at 23.62 pixels per mm this is about 0.4, so a printable
    // width of 4500 pixels gives a frame of 1800 and a chart 720 units wide.
    const double chartUnits = PRINT_CHART_UNITS_PER_INCH / MM_PER_INCH / perMm;
    const QRect area(0, 0, int(std::lround(frame.width() * chartUnits)),
                     int(std::lround(frame.height() * chartUnits)));
    // the direct printout stretches it across the printable width, its widest image
    const int imageWidth = _printImageSize(*page, QSize(page->getWidth(), frame.height())).width();
    const int result = graphs->getMetaFile(graph, area, picture, imageWidth);
    // Fixes the bounds to the whole chart area. pictureImage stretches from this rectangle, so
    // bounds taken from the drawn strokes alone would change the scale and shift the chart.
    if (result == 0)
        picture.setBoundingRect(area);
    return result;
}

int CMeasurePrintout::setGraphToPrinter(CPrinterDevice *printer, CPageRect *page,
                                        const QRect &area, int graph)
{
    if (!printer)
        return 1;
    QPicture picture;
    // A graph that fails still counts as handled; its area stays blank and the other graphs keep
    // their places.
    if (m_source.printGraphPicture(page, picture, graph) != 0)
        return 0;
    printer->drawImage(area, _printImage(picture, *page, area.size()));
    return 0;
}

// Works only while runJob has a printer set; otherwise the list stays as it is and the result is
// still 0. Graphs that fail are skipped, so a position in the list need not equal the graph's
// number.
int CMeasurePrintout::graphPictureList(QList<QPicture> *list, int leftOut)
{
    if (!list)
        return 1;
    const std::unique_ptr<CPageRect> page
        = m_currentPrinter ? CPageRect::fromPrinter(*m_currentPrinter) : nullptr;
    if (!page)
        return 0;
    for (int graph = 0; graph < m_source.printGraphCount(); ++graph) {
        QPicture picture;
        if (graph != leftOut && m_source.printGraphPicture(page.get(), picture, graph) == 0)
            list->append(picture);
    }
    return 0;
}

// Uses the same frame as graphPicture, so the picture keeps the proportions it was made with.
QImage CMeasurePrintout::printImage(const QPicture &picture, const CPageRect &page)
{
    return _printImage(picture, page, _printFrame(page));
}

QSize CMeasurePrintout::_printFrame(const CPageRect &page)
{
    return {int(std::trunc(PRINT_PICTURE_WIDTH_SHARE * page.getWidth())),
            page.getVPixel(PRINT_PICTURE_HEIGHT_MM)};
}

QImage CMeasurePrintout::_printImage(const QPicture &picture, const CPageRect &page,
                                     const QSize &area)
{
    return pictureImage(picture, _printImageSize(page, area));
}

QSize CMeasurePrintout::_printImageSize(const CPageRect &page, const QSize &area)
{
    // at most the image resolution, so a fine printer does not get a huge image
    const double dotsPerMm = PRINT_IMAGE_DOTS_PER_INCH / MM_PER_INCH;
    const double perMm = pixelsPerMm(page);
    // Only ever reduces: at 23.62 pixels per mm the scale is about 0.5 and a width of 4500 becomes
    // 2250, while a printer below 300 dpi keeps its own pixels. An unknown resolution leaves the
    // size as it is.
    const double scale = perMm > 0.0 ? std::min(1.0, dotsPerMm / perMm) : 1.0;
    // At least one pixel each way, because a QImage with a zero side is null.
    return {std::max(1, int(std::lround(area.width() * scale))),
            std::max(1, int(std::lround(area.height() * scale)))};
}

QImage CMeasurePrintout::pictureImage(const QPicture &picture, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the picture need not cover them all.
    image.fill(Qt::white);
    const QRect frame = picture.boundingRect();
    // An empty frame would divide by zero below; the result is then a plain white image.
    if (image.isNull() || frame.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(size.width() / double(frame.width()), size.height() / double(frame.height()));
    // Set after the scale, so it acts first on the picture's coordinates: the frame's top left
    // corner moves to the origin and is then enlarged. A frame 720 wide in an image of 2250 is
    // scaled by 3.125.
    painter.translate(-frame.topLeft());
    painter.drawPicture(0, 0, picture);
    return image;
}
