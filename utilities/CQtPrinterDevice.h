#pragma once

#include "CPrinterDevice.h"
#include "torvibase_export.h"

#include <QFont>
#include <QPainter>
#include <QString>

#include <memory>

class QBuffer;
class QPaintDevice;
class QPdfWriter;
class QPrinter;

// The printer device on a QPrinter. A printer on which no printer was chosen prints to a
// PDF file. A PDF is made in memory and written whole at the end of the document, so a
// failed write leaves any earlier file of that name as it was. The copies are made by the
// report, so the printer itself prints one of each while the device lives.
class TORVIBASE_EXPORT CQtPrinterDevice : public CPrinterDevice
{
public:
    /// Borrows the printer; pdfFileName is where the job goes when no printer is chosen.
    CQtPrinterDevice(QPrinter &printer, const QString &pdfFileName);
    ~CQtPrinterDevice() override;
    CQtPrinterDevice(const CQtPrinterDevice &) = delete;
    CQtPrinterDevice &operator=(const CQtPrinterDevice &) = delete;

    /// The PDF file the job goes to; empty when it goes to a printer.
    QString pdfFileName() const override;
    /// Names the file of a printer that prints to a file and names none yet, so that the
    /// print dialog offers pdfFileName rather than a file of its own choice.
    static void offerPdfFile(QPrinter &printer, const QString &pdfFileName);

    [[nodiscard]] bool metrics(sPrinterMetrics &metrics) const override;
    int copyCount() const override { return m_copyCount; }
    bool collateCopies() const override { return m_collate; }
    int fromPage() const override { return m_fromPage; }
    int toPage() const override { return m_toPage; }

    void setJobTitle(const QString &title) override;
    [[nodiscard]] bool beginDoc() override;
    bool newPage() override;
    bool endDoc() override;
    QString documentError() const override { return m_documentError; }

    void setFont(const QFont &font) override;
    QFont font() const override { return m_font; }
    int textHeight(const QString &text) const override;
    int textWidth(const QString &text) const override;
    void drawText(int x, int y, const QString &text) override;
    void drawLine(int x1, int y1, int x2, int y2) override;
    void drawImage(const QRect &target, const QImage &image) override;

private:
    /// What the painter paints on: the PDF of the document in memory, or the printer.
    QPaintDevice &_paintDevice();
    /// The PDF in memory for a printer that prints to a file; false for a printer.
    bool _beginPdf();
    void _discardPdf();
    /// Writes the PDF made in memory whole to its file; false when it was not painted, or,
    /// with the reason kept, when the write fails.
    bool _writePdf(bool painted);

    QPrinter &m_printer;
    QPainter m_painter;
    std::unique_ptr<QBuffer> m_pdfBytes;        // owned while a PDF document is open
    std::unique_ptr<QPdfWriter> m_pdfWriter;    // owned while a PDF document is open; on m_pdfBytes
    QString m_pdfTarget;                        // the file of the PDF document that is open
    QString m_documentError;
    QFont m_font;
    int m_copyCount = 1;
    bool m_collate = false;
    int m_fromPage = 0;
    int m_toPage = 0;
};
