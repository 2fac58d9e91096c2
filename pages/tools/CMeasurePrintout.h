#pragma once

#include "qvntoolforms_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class CGraph;
class CPageRect;
class CPrinterDevice;
class QImage;
class QPicture;
class QRect;
class QSize;
class QWidget;

// The measurement page's two printouts: the direct one on the printer (heading, parameter
// rows and graphs on one or two sheets, every copy), and the lists of the extended one; the
// print job with its dialog, and the graphs in print look.
class QVNTOOLFORMS_EXPORT CMeasurePrintout
{
public:
    /// Where parameter values are printed, in mm from the paper's left edge.
    static constexpr int PRINT_PAGE_LEFTV = 80;
    /// The question before printing ("Instruction" 2).
    static constexpr int INSTRUCTION_PRINT = 2;
    /// The error boxes of a printout that failed ("Instruction" 3: %1 the file, %2 the
    /// system's reason; 4: any other failure).
    static constexpr int INSTRUCTION_FILE_NOT_WRITTEN = 3;
    static constexpr int INSTRUCTION_NOT_PRINTED = 4;
    /// A printout row: label and value.
    using PrintRow = std::pair<QString, QString>;
    /// The print job on the printer chosen in the print dialog: 0 when it printed.
    using FPrintJob = std::function<int(CPrinterDevice &printer)>;
    /// Runs the print dialog and, unless it was cancelled, the job.
    using FPrinterChooser = std::function<void(const FPrintJob &job)>;

    /// What the printouts take from their page: texts, rows and graphs.
    class ISource
    {
    public:
        virtual ~ISource() = default;
        /// The heading of the direct printout: the motor set of the curves.
        virtual QString printHeading() const = 0;
        virtual QString printTitle() const = 0;
        virtual QString printText(const QString &section, unsigned index) const = 0;
        virtual int printGraphCount() const = 0;
        /// The parameter rows from y on; y is left at the last row.
        virtual int printParameters(CPrinterDevice *printer, CPageRect *page, int &y) = 0;
        virtual int printGraph(CPrinterDevice *printer, CPageRect *page, const QRect &area,
                               int graph) = 0;
        /// The parameter lines and graph pictures of the extended printout.
        virtual int printParameterLines(QStringList *list) = 0;
        virtual int printGraphPictures(QList<QPicture> *list) = 0;
        /// A graph in print look for the page; 0 when made.
        virtual int printGraphPicture(CPageRect *page, QPicture &picture, int graph) = 0;
        /// Before and after a print job: the cursor values are off while it runs.
        virtual void printJobRuns(bool runs) = 0;
    };

    explicit CMeasurePrintout(ISource &source);

    /// The direct printout: heading, parameter rows and every graph, graphs 3 and 4 on a
    /// second sheet; as many copies as the print dialog asked for. 0 when printed, 1 when the
    /// page cannot be had or the document did not reach the printer or its file whole.
    int printMeasure(CPrinterDevice &printer);
    /// The lists of the extended printout; 1 for a null list.
    int getHeaderPrintList(QStringList *list);
    int getParmPrintList(QStringList *list);
    int getGraphPrintList(QList<QPicture> *list);

    /// Replaces the print dialog (tests); an empty chooser brings the dialog back.
    void setPrinterChooser(FPrinterChooser chooser);
    /// The printer of the print job that runs; null outside a job.
    CPrinterDevice *currentPrinter() const { return m_currentPrinter; }
    /// The print dialog, a child of dialogParent, then the job; the source hears of it. A job
    /// that failed, or whose PDF file was not written, ends with an error box.
    void runJob(QWidget *dialogParent, const QString &title, const FPrintJob &job);
    /// The question before printing while edited values wait to be sent or the data set is
    /// modified: whether to print.
    bool askBeforePrint(bool valuesPending, bool setModified) const;

    /// One row: the label at the left border, the value at PRINT_PAGE_LEFTV.
    static int drawParamOnPrinter(CPrinterDevice *canvas, CPageRect *page, int y,
                                  const QString &label, const QString &value);
    /// Rows of the direct printout from y on, y left at the last.
    static int printParamRows(CPrinterDevice *printer, CPageRect *page, int &y,
                              const QList<PrintRow> &rows);
    /// Heading and one line per row for the extended printout.
    int appendParmLines(QStringList *list, const QList<PrintRow> &rows) const;
    /// A graph of the set in print look for the page; 0 when made. The picture's bounding
    /// rectangle is the frame to stretch. Its curve has at most two points per pixel column of
    /// the widest image it is printed as, across the printable width.
    static int graphPicture(CGraph *graphs, CPageRect *page, QPicture &picture, int graph);
    /// A graph stretched into an area of the page; a graph that cannot be made leaves it blank.
    int setGraphToPrinter(CPrinterDevice *printer, CPageRect *page, const QRect &area,
                          int graph);
    /// One picture per graph for the current printer, but for the one left out (-1: none).
    int graphPictureList(QList<QPicture> *list, int leftOut = -1);
    /// A picture stretched from its bounding rectangle into an image of that size, on white.
    static QImage pictureImage(const QPicture &picture, const QSize &size);
    /// A graph picture of getGraphPrintList as the image to print on that page.
    static QImage printImage(const QPicture &picture, const CPageRect &page);

private:
    /// The size on the page a graph picture is made for.
    static QSize _printFrame(const CPageRect &page);
    /// The picture as an image for an area of the page.
    static QImage _printImage(const QPicture &picture, const CPageRect &page, const QSize &area);
    /// The size of that image: the area at the print resolution at most.
    static QSize _printImageSize(const CPageRect &page, const QSize &area);
    /// One sheet of the direct printout: 0 heading, rows and the first graphs, 1 the rest.
    void _printMeasureSheet(CPrinterDevice &printer, CPageRect &page, int sheet);
    /// The error box of a job on the printer that failed.
    void _showPrintFailure(const CPrinterDevice &printer) const;

    ISource &m_source; // the page that owns this printout
    FPrinterChooser m_choosePrinter;            // empty: the print dialog
    CPrinterDevice *m_currentPrinter = nullptr; // borrowed while a print job runs
};
