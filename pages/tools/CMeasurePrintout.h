#pragma once

#include "qvntoolforms_export.h"

#include <QList>
#include <QString>
#include <QStringList>

class CPageRect;
class CPrinterDevice;
class QPicture;
class QRect;

// The measurement page's two printouts: the direct one on the printer (heading, parameter
// rows and graphs on one or two sheets, every copy), and the lists of the extended one.
class QVNTOOLFORMS_EXPORT CMeasurePrintout
{
public:
    /// What the printouts take from their page: texts, rows and graphs.
    class ISource
    {
    public:
        virtual ~ISource() = default;
        /// The heading of the direct printout: the chosen motor set.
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
    };

    explicit CMeasurePrintout(ISource &source);

    /// The direct printout: heading, parameter rows and every graph, graphs 3 and 4 on a
    /// second sheet; as many copies as the print dialog asked for.
    void printMeasure(CPrinterDevice &printer);
    /// The lists of the extended printout; 1 for a null list.
    int getHeaderPrintList(QStringList *list);
    int getParmPrintList(QStringList *list);
    int getGraphPrintList(QList<QPicture> *list);

private:
    /// One sheet of the direct printout: 0 heading, rows and the first graphs, 1 the rest.
    void _printMeasureSheet(CPrinterDevice &printer, CPageRect &page, int sheet);

    ISource &m_source; // the page that owns this printout
};
