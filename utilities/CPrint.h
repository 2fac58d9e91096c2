#pragma once

#include "CPageRect.h"
#include "torvibase_export.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CPrinterDevice;
class QPrintDialog;

// Prints a report list page after page: headings and emphasised rows in their fonts, every
// other line as a row of name and value, a rule at the top and the bottom of every sheet and
// the page number. Positions are millimetres from the sheet's edges. Between jobs it holds
// only its columns and distances.
class TORVIBASE_EXPORT CPrint
{
public:
    /// The report fonts in the order setTypeFont makes them.
    enum EReportFont : int {
        FONT_BODY,
        FONT_TITLE_0,
        FONT_TITLE_1,
        FONT_TITLE_2,
        FONT_TITLE_3,
        FONT_TABLE_0,
        FONT_TABLE_1,
        FONT_COUNT
    };

    CPrint();
    virtual ~CPrint();
    CPrint(const CPrint &) = delete;
    CPrint &operator=(const CPrint &) = delete;

    /// With the choices of a print dialog the caller has run: 2 for a null dialog, 1 when
    /// the job cannot be set up or its PDF file not written (errorText: the system's reason
    /// then, empty for any other failure), 0 when printed.
    int printReport(QPrintDialog *dialog, const QStringList *report, const QString &title,
                    QString *errorText = nullptr);
    /// Runs a print dialog of its own first; 2 when the user cancels it.
    int printReport(const QStringList *report, const QString &title);
    /// One copy without a dialog. The port is a PDF file (a name ending in ".pdf"), the name
    /// of a printer, or empty for the default printer (a PDF file when there is none); 2 when
    /// the named printer does not exist, else as with a print dialog.
    int printReport(const QStringList *report, const QString &title, const QString &port,
                    QString *errorText = nullptr);
    /// The job on a printer with its dialog's copies, collation and range: 1 for a null
    /// printer or report, when the page, the fonts or the document cannot be set up, and
    /// when the document does not reach the printer or its file whole (errorText: the
    /// printer's documentError then); 0 when printed.
    int printReport(CPrinterDevice *printer, const QStringList *report, const QString &title,
                    QString *errorText = nullptr);

    /// The x position in mm of row values; 0 or less is ignored.
    void setValueDistance(int mm);
    int getValueDistance() const { return m_valueColumn; }
    /// Where a job goes when no printer is chosen; empty: "<title>.pdf" in NUserFolder::path().
    void setPdfFileName(const QString &fileName);
    QString pdfFileName(const QString &title) const;

    /// Makes the seven report fonts; a derived printout may choose others.
    virtual int setTypeFont();
    int deleteTypeFont();

    // The page functions of a running job; 1 outside a job.
    int printHeadLine();
    /// The foot rule and the page number, in the canvas's current font.
    int printFeetLine();
    /// A page break when fewer than two lines fit.
    int makeNewSite();
    int printNewSite();
    /// A "Title_0" heading at the current position.
    int printTitle(const QString &text);
    /// The single entry of the list as a row; a value too wide for its room goes on over the
    /// lines it needs, all on one page.
    int printText(const QStringList *line);
    /// The copies: every pass after the first starts on a new sheet with page number 1.
    int setDataToPrinter(const QStringList *report, int outerCopies, int innerCopies,
                         int fromPage, int toPage);
    /// One pass over the list from firstLine.
    int setDataToPrinterLL(const QStringList *report, int firstLine);

protected:
    /// Page rectangle, fonts, line metrics and the job's title; 1 (nothing kept) when one of
    /// them cannot be had.
    [[nodiscard]] int _beginJob(CPrinterDevice &printer, const QString &title);
    void _endJob();
    /// Runs pass(page) for every copy and page number, each after the first on a new sheet,
    /// and prints the footer after the inner copies of a page number; the last pass's result,
    /// 1 when none ran.
    int _printPasses(int outerCopies, int innerCopies, int fromPage, int toPage,
                     const std::function<int(int page)> &pass);
    /// The first line of a pass that starts at that page number.
    int _firstLineOfPage(int page) const;
    void _useFont(EReportFont font);

    int m_titleColumn = 30;           // mm
    int m_textColumn = 32;            // mm
    int m_valueColumn = 80;           // mm
    int m_pageNumberDistance = 18;    // mm from the sheet's bottom edge
    int m_ruleDistance = 20;          // mm from the sheet's top and bottom edges
    int m_pageNumber = 1;
    int m_lineHeight = 0;             // canvas pixels
    int m_linesPerPage = 0;
    int m_y = 0;                      // canvas pixels: top of the next line
    CPrinterDevice *m_printer = nullptr;        // borrowed for one job
    std::unique_ptr<CPageRect> m_pageRect;      // made for one job
    std::vector<QFont> m_fonts;                 // FONT_COUNT fonts, empty outside a job

private:
    void _printLine(const QString &line);
    /// The lines of a row's value in the room it has.
    QStringList _valueLines(const QString &value, int room) const;
    void _printHeading(EReportFont font, int column, const QString &text);
    void _startNextPass(bool footerPrinted);

    bool m_headRuleDrawn = false;     // on the page being printed
    QString m_pdfFileName;
};
