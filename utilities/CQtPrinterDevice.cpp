/*
 * Draws a report on a QPrinter, or on a PDF in memory when the printer's output is a named PDF
 * file. The constructor settles the output and takes over the dialog's copies and range; beginDoc
 * then opens the painter on the writer or the printer, and the drawing calls do nothing until it
 * has. Fonts are measured on the printer in both cases, so the writer is given the same
 * resolution. endDoc closes the painter first and only then writes the buffer to the file.
 */
#include "CQtPrinterDevice.h"

#include "NSafeFile.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QRect>

#include <algorithm>

namespace
{
constexpr int PEN_WIDTHS_PER_INCH = 150;        // rules of about 0.17 mm
} // namespace

CQtPrinterDevice::CQtPrinterDevice(QPrinter &printer, const QString &pdfFileName)
    : m_printer(printer)
{
    // The format is settled before offerPdfFile, which names a file only for a printer that is
    // already set to PDF.
    if (m_printer.outputFormat() == QPrinter::NativeFormat && m_printer.printerName().isEmpty())
        m_printer.setOutputFormat(QPrinter::PdfFormat);
    offerPdfFile(m_printer, pdfFileName);
    // Read before the count is set to 1 below, and given back to the borrowed printer by the
    // destructor.
    m_copyCount = std::max(1, m_printer.copyCount());
    m_collate = m_printer.collateCopies();
    // the dialog counts pages from 1 and gives 0 for "all"
    m_fromPage = std::max(0, m_printer.fromPage() - 1);
    // A range of 2 to 5 becomes 1 to 4; the 0 for "all" would become -1 and is held at 0.
    m_toPage = std::max(0, m_printer.toPage() - 1);
    m_printer.setCopyCount(1);
}

CQtPrinterDevice::~CQtPrinterDevice()
{
    // a document left open is never written: no file of it appears
    if (m_painter.isActive())
        m_painter.end();
    // The painter paints on the writer, so it has ended before the writer goes.
    m_pdfWriter.reset();
    m_printer.setCopyCount(m_copyCount);
}

void CQtPrinterDevice::offerPdfFile(QPrinter &printer, const QString &pdfFileName)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        printer.setOutputFileName(pdfFileName);
}

QString CQtPrinterDevice::pdfFileName() const
{
    return m_printer.outputFormat() == QPrinter::PdfFormat ? m_printer.outputFileName()
                                                           : QString();
}

bool CQtPrinterDevice::metrics(sPrinterMetrics &metrics) const
{
    // The caller's structure is filled only at the very end, so a false result leaves it
    // unchanged.
    if (!m_printer.isValid())
        return false;
    const QRect paper = m_printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = m_printer.pageRect(QPrinter::DevicePixel).toRect();
    sPrinterMetrics values;
    values.dpiX = m_printer.logicalDpiX();
    values.dpiY = m_printer.logicalDpiY();
    values.sheetWidth = paper.width();
    values.sheetHeight = paper.height();
    // A printable area that starts 100 pixels right of the paper's edge gives an offset of 100.
    values.offsetX = page.left() - paper.left();
    values.offsetY = page.top() - paper.top();
    values.pageWidth = page.width();
    values.pageHeight = page.height();
    if (values.dpiX <= 0 || values.dpiY <= 0 || values.sheetWidth <= 0
        || values.sheetHeight <= 0 || values.pageWidth <= 0 || values.pageHeight <= 0)
        return false;
    metrics = values;
    return true;
}

void CQtPrinterDevice::setJobTitle(const QString &title)
{
    // Before beginDoc the name reaches the PDF through docName(); for a document already open the
    // writer has to be told as well.
    m_printer.setDocName(title);
    if (m_pdfWriter)
        m_pdfWriter->setTitle(title);
}

bool CQtPrinterDevice::beginDoc()
{
    // A second call leaves the open document and its error text alone.
    if (m_painter.isActive())
        return false;
    m_documentError.clear();
    // Comes before _paintDevice, which picks the writer only if one has been made.
    const bool pdf = _beginPdf();
    if (!m_painter.begin(&_paintDevice())) {
        if (pdf)
            _discardPdf();
        return false;
    }
    // At 600 dpi the pen is 4 pixels wide; below 150 dpi the division gives 0 and the pen is held
    // at 1. Pen and font are set after begin(), which resets the painter's state.
    m_painter.setPen(QPen(Qt::black, std::max(1, m_printer.logicalDpiX() / PEN_WIDTHS_PER_INCH)));
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.setFont(m_font);
    return true;
}

bool CQtPrinterDevice::newPage()
{
    if (!m_painter.isActive())
        return false;
    return m_pdfWriter ? m_pdfWriter->newPage() : m_printer.newPage();
}

bool CQtPrinterDevice::endDoc()
{
    if (!m_painter.isActive())
        return false;
    const bool painted = m_painter.end();
    return m_pdfWriter ? _writePdf(painted) : painted;
}

QPaintDevice &CQtPrinterDevice::_paintDevice()
{
    if (m_pdfWriter)
        return *m_pdfWriter;
    return m_printer;
}

bool CQtPrinterDevice::_beginPdf()
{
    if (m_printer.outputFormat() != QPrinter::PdfFormat || m_printer.outputFileName().isEmpty())
        return false;
    // Noted now, so that a new output name on the printer does not redirect the open document.
    m_pdfTarget = m_printer.outputFileName();
    m_pdfBytes = std::make_unique<QBuffer>();
    (void)m_pdfBytes->open(QIODevice::WriteOnly);
    // the sheet, the resolution and the document's properties of the printer, which
    // metrics() and the fonts measure on
    m_pdfWriter = std::make_unique<QPdfWriter>(m_pdfBytes.get());
    m_pdfWriter->setResolution(m_printer.resolution());
    (void)m_pdfWriter->setPageLayout(m_printer.pageLayout());
    m_pdfWriter->setPdfVersion(m_printer.pdfVersion());
    m_pdfWriter->setTitle(m_printer.docName());
    m_pdfWriter->setCreator(m_printer.creator());
    return true;
}

void CQtPrinterDevice::_discardPdf()
{
    // The writer works on the buffer, so it is released first.
    m_pdfWriter.reset();
    m_pdfBytes.reset();
}

bool CQtPrinterDevice::_writePdf(bool painted)
{
    m_pdfWriter.reset();        // the document is complete in the buffer once painted
    // The byte array shares its data by reference count and so outlives the buffer.
    const QByteArray bytes = m_pdfBytes->data();
    m_pdfBytes.reset();
    // documentError stays empty here, so failureText gives its general message.
    if (!painted || bytes.isEmpty())
        return false;           // nothing to write; an earlier file stays as it was
    QString reason;
    if (!NSafeFile::writeWhole(m_pdfTarget, bytes, &reason)) {
        m_documentError = reason;
        return false;
    }
    return true;
}

void CQtPrinterDevice::setFont(const QFont &font)
{
    // Kept without an open document too: measuring uses it, and beginDoc hands it to the painter.
    m_font = font;
    if (m_painter.isActive())
        m_painter.setFont(m_font);
}

int CQtPrinterDevice::textHeight(const QString &) const
{
    // The height belongs to the font, so the text plays no part.
    return QFontMetrics(m_font, &m_printer).height();
}

int CQtPrinterDevice::textWidth(const QString &text) const
{
    return QFontMetrics(m_font, &m_printer).horizontalAdvance(text);
}

void CQtPrinterDevice::drawText(int x, int y, const QString &text)
{
    // QPainter places text by its baseline: for a line top at 100 and an ascent of 30 it draws at
    // 130.
    if (m_painter.isActive())
        m_painter.drawText(QPoint(x, y + QFontMetrics(m_font, &m_printer).ascent()), text);
}

void CQtPrinterDevice::drawLine(int x1, int y1, int x2, int y2)
{
    if (m_painter.isActive())
        m_painter.drawLine(x1, y1, x2, y2);
}

void CQtPrinterDevice::drawImage(const QRect &target, const QImage &image)
{
    if (m_painter.isActive())
        m_painter.drawImage(target, image);
}
