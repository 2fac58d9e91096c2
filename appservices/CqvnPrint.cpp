/*
 * Prints a measurement report as one job on a printer device. The parts come in a fixed order:
 * entry 0 holds the header lines, entry 1 the parameter lines, and the entries from 2 on hold
 * pictures. Both job functions run _initPrintJob, beginDoc, the output, endDoc and _endJob in that
 * order, and once _initPrintJob has succeeded each return is preceded by _endJob. m_y carries the
 * vertical position from one picture to the next.
 */
#include "CqvnPrint.h"

#include "CPrintCopies.h"
#include "CPrinterDevice.h"
#include "CQtPrinterDevice.h"

#include <QImage>
#include <QPrinter>
#include <QRect>

namespace
{
constexpr int HEADER_VALUE_COLUMN_MM = 100;
constexpr int PARAMETER_VALUE_COLUMN_MM = 80;
// Covers the 5 mm gap and the 60 mm picture, 65 mm together, with 1 mm to spare; it has to grow
// with either of them.
constexpr int PICTURE_ROOM_MM = 66;        // less room than this below: the next page
constexpr int PICTURE_GAP_MM = 5;
constexpr int PICTURE_HEIGHT_MM = 60;
constexpr qsizetype HEADER_ENTRY = 0;
constexpr qsizetype PARAMETER_ENTRY = 1;
constexpr qsizetype FIRST_PICTURE_ENTRY = 2;
} // namespace

CqvnPrint::CqvnPrint() = default;

CqvnPrint::~CqvnPrint() = default;

int CqvnPrint::printMeasureValues(CPrinterDevice *printer, const QList<sPrintPart> *parts,
                                  int passes, int repeats, int fromPage, int toPage,
                                  const QString &title)
{
    // Two entries are the least, since _printBody reads entries 0 and 1 without checking the size.
    // Their report pointers may be null.
    if (printer == nullptr || parts == nullptr || parts->size() < FIRST_PICTURE_ENTRY)
        return 1;
    if (_initPrintJob(printer, title) != 0)
        return 1;
    if (!printer->beginDoc()) {
        _endJob();
        return 1;
    }
    m_pageNumber = 1;
    const int result = _printPasses(passes, repeats, fromPage, toPage,
                                    [this, parts](int page) { return _printBody(*parts, page); });
    // A document once begun is ended even when a pass failed; a failed end turns a good result
    // into 1.
    const bool ended = printer->endDoc();
    _endJob();
    return ended ? result : 1;
}

int CqvnPrint::printMeasureValues(QPrinter *printer, const QList<sPrintPart> *parts, int passes,
                                  int repeats, int fromPage, int toPage, const QString &title)
{
    if (printer == nullptr)
        return 1;
    // The adapter lives only for this call, and _endJob has run on any job begun with it before it
    // is destroyed.
    CQtPrinterDevice device(*printer, pdfFileName(title));
    return printMeasureValues(&device, parts, passes, repeats, fromPage, toPage, title);
}

int CqvnPrint::_initPrintJob(CPrinterDevice *printer, const QString &title)
{
    if (printer == nullptr)
        return 1;
    return _beginJob(*printer, title);
}

int CqvnPrint::_printListObjects(CPrinterDevice *printer, const QList<sPrintPart> *parts,
                                 int copies, bool collate, const QString &title)
{
    // One entry is enough here because only the header report is printed.
    if (printer == nullptr || parts == nullptr || parts->isEmpty())
        return 1;
    if (_initPrintJob(printer, title) != 0)
        return 1;
    if (!printer->beginDoc()) {
        _endJob();
        return 1;
    }
    m_pageNumber = 1;
    const CPrintCopies sets = CPrintCopies::fromDialog(copies, collate);
    const int result = setDataToPrinter(parts->at(HEADER_ENTRY).report, sets.passes(),
                                        sets.repeats(), 0, 0);
    const bool ended = printer->endDoc();
    _endJob();
    return ended ? result : 1;
}

int CqvnPrint::_printBody(const QList<sPrintPart> &parts, int page)
{
    const QStringList *header = parts.at(HEADER_ENTRY).report;
    const QStringList *parameters = parts.at(PARAMETER_ENTRY).report;
    // Stays 1 when there is neither a header nor a parameter report; the pictures have no
    // influence on the result.
    int result = 1;
    if (header == nullptr && parameters == nullptr) {
        printHeadLine();
        m_y = m_pageRect->getTop();
    }
    if (header != nullptr) {
        setValueDistance(HEADER_VALUE_COLUMN_MM);
        result = setDataToPrinterLL(header, _firstLineOfPage(page));
        printNewSite();
    }
    // an empty header entry does not keep the parameters from being printed
    if (parameters != nullptr && (header == nullptr || result == 0)) {
        setValueDistance(PARAMETER_VALUE_COLUMN_MM);
        result = setDataToPrinterLL(parameters, _firstLineOfPage(page));
    }
    // Reached whatever the texts returned, so the pictures are printed even when the header failed
    // and the parameters were skipped.
    _printPictures(parts);
    return result;
}

void CqvnPrint::_printPictures(const QList<sPrintPart> &parts)
{
    if (m_pageRect == nullptr)
        return;
    for (qsizetype index = FIRST_PICTURE_ENTRY; index < parts.size(); ++index) {
        const QImage *picture = parts.at(index).picture;
        if (picture == nullptr)
            continue;
        // lengths, not positions: the printer's unprintable margin does not shorten them
        int top = m_y + m_pageRect->getVDistance(PICTURE_GAP_MM);
        // With 10 units to the millimetre, m_y at 2200 and the bottom at 2800, 2200 + 660 = 2860
        // is too far down, so the picture moves to the next page. There it starts at the top edge
        // without the gap.
        if (m_y + m_pageRect->getVDistance(PICTURE_ROOM_MM) > m_pageRect->getBottom()) {
            printNewSite();
            top = m_pageRect->getTop();
        }
        const int bottom = top + m_pageRect->getVDistance(PICTURE_HEIGHT_MM);
        m_printer->drawImage(QRect(m_pageRect->getLeft(), top, m_pageRect->getWidth(),
                                   bottom - top),
                             *picture);
        // The next picture is measured from here, so two on one page lie 5 mm apart.
        m_y = bottom;
    }
}
