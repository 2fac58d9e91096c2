#pragma once

#include "torvibase_export.h"

#include <QFont>
#include <QString>

class QImage;
class QRect;

/// A printer's values in its device pixels, as the printable page needs them.
struct sPrinterMetrics
{
    int dpiX = 0;               ///< dots per inch across
    int dpiY = 0;               ///< dots per inch down
    int sheetWidth = 0;         ///< the whole sheet
    int sheetHeight = 0;
    int offsetX = 0;            ///< the printable area's distance from the sheet's left edge
    int offsetY = 0;            ///< the same from the sheet's top edge
    int pageWidth = 0;          ///< the printable area
    int pageHeight = 0;
};

// A printer as the reports draw on it: device pixels with the origin at the top-left corner
// of the printable area; a text is placed by the top-left corner of its line. It also holds
// the choices of the print dialog that ran before the job.
class TORVIBASE_EXPORT CPrinterDevice
{
public:
    virtual ~CPrinterDevice();

    /// False when the printer cannot tell its values (none installed, a broken driver).
    [[nodiscard]] virtual bool metrics(sPrinterMetrics &metrics) const = 0;

    virtual int copyCount() const = 0;
    virtual bool collateCopies() const = 0;
    /// The chosen page range, counted from 0; 0 and 0 when the dialog offered none.
    virtual int fromPage() const = 0;
    virtual int toPage() const = 0;

    virtual void setJobTitle(const QString &title) = 0;
    [[nodiscard]] virtual bool beginDoc() = 0;
    virtual bool newPage() = 0;
    /// False when the document did not reach its printer or file whole.
    virtual bool endDoc() = 0;
    /// The PDF file the document goes to; empty when it goes to a printer.
    virtual QString pdfFileName() const { return {}; }
    /// Why the last document did not reach its file whole, in the system's words; empty when
    /// it did, and for a document that is still open.
    virtual QString documentError() const { return {}; }
    /// The error box's text of a document that failed: fileNotWritten with the PDF file (%1)
    /// and documentError (%2) where it tells why, notPrinted for any other failure.
    QString failureText(const QString &notPrinted, const QString &fileNotWritten) const;

    virtual void setFont(const QFont &font) = 0;
    virtual QFont font() const = 0;
    /// Height of a line of the text in the current font; 0 when the font cannot be measured.
    virtual int textHeight(const QString &text) const = 0;
    virtual int textWidth(const QString &text) const = 0;
    virtual void drawText(int x, int y, const QString &text) = 0;
    /// A line in the current pen.
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    /// The picture stretched into the rectangle.
    virtual void drawImage(const QRect &target, const QImage &image) = 0;
};
