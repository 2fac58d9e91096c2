#pragma once

#include "CPrint.h"
#include "qvnutilities_export.h"

#include <QList>
#include <QString>
#include <QStringList>

class QImage;
class QPrinter;

/// One entry of a measurement printout: entries 0 and 1 hold the header block and the
/// parameter block (report lists), the entries after them pictures of the curves. A null
/// entry is left out. The caller keeps what the pointers point to.
struct sPrintPart
{
    const QStringList *report = nullptr;
    const QImage *picture = nullptr;
};

// The measurement printout: the report printer's layout for a header block (on a page of
// its own) and a parameter block, followed by the pictures of the measurement's curves.
class QVNUTILITIES_EXPORT CqvnPrint : public CPrint
{
public:
    CqvnPrint();
    ~CqvnPrint() override;

    /// Every pass, page number and repeat prints one body, each after the first on a new
    /// sheet numbered from 1. 1 for a null printer or list, fewer than two entries, a job
    /// that cannot be set up, or a document that did not reach the printer or its file whole
    /// (the printer's documentError tells why); otherwise 0 when the last list printed
    /// without error.
    int printMeasureValues(CPrinterDevice *printer, const QList<sPrintPart> *parts, int passes,
                           int repeats, int fromPage, int toPage, const QString &title);
    /// On the printer of the caller's print dialog; a PDF file when no printer is chosen.
    int printMeasureValues(QPrinter *printer, const QList<sPrintPart> *parts, int passes,
                           int repeats, int fromPage, int toPage, const QString &title);

    /// Page rectangle, fonts, line metrics and job title; 1 for a null printer or when one of
    /// them cannot be had.
    int _initPrintJob(CPrinterDevice *printer, const QString &title);
    /// Only the header block, with copies and collation, from its first line; 1 as well when
    /// the document did not reach the printer or its file whole.
    int _printListObjects(CPrinterDevice *printer, const QList<sPrintPart> *parts, int copies,
                          bool collate, const QString &title);

private:
    int _printBody(const QList<sPrintPart> &parts, int page);
    void _printPictures(const QList<sPrintPart> &parts);
};
