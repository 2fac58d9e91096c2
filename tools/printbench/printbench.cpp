// Measures the direct printout of an hour's curves against a minute's; HELP says how and its
// target.
#include "CGraph.h"
#include "CMeasurePrintout.h"

#include "CPageRect.h"
#include "CQtPrinterDevice.h"

#include "NBenchWire.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPicture>
#include <QPointF>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
const char HELP[] = R"(usage: printbench [printouts] [folder for the PDF files]

Measures the direct printout of a measurement page's five curves to a PDF file: a recording of
a minute against one of an hour (89,000 samples a curve), both made once and printed in turns
in the same run, the given printouts of each (default 3), through the printout, the graph list
and the charts the page uses. It prints the median time of each and their ratio. The second
argument keeps the two PDF files in that folder (default: a temporary one).

Target: the hour at most 2 times the minute, since the printed curve is drawn from at most two
points per printed pixel column whatever the recording's length. A missed target prints a FAIL
line and the exit code is 1.
)";

constexpr int DEFAULT_PRINTOUTS = 3;
constexpr int CURVES = 5;
constexpr int HOUR_SAMPLES = 89000;                  // a curve of an hour's manual recording
constexpr int HOUR_S = 3600;
constexpr int MINUTE_S = 60;
// HELP and the verdict's text in main name this figure separately and have to change with it.
constexpr double RATIO_TARGET = 2.0;                 // the hour over the minute, at most
constexpr int PANE_WIDTH = 700;                      // the page's graph pane
constexpr int PANE_HEIGHT = 520;
constexpr double LEFT_MAXIMUM = 3000.0;

// Five curves of a recording of that many seconds, sampled as the page samples them.
class CRecording
{
public:
    explicit CRecording(int seconds)
        : m_seconds(seconds)
    {
        m_pane.resize(PANE_WIDTH, PANE_HEIGHT);
        (void)m_graphs.setGraphCnt(CURVES, &m_pane);
        m_pane.show();
        // Both recordings get the same sampling rate: the hour has 89000 points, the minute 89000
        // * 60 / 3600 = 1483.3, rounded to 1483.
        const int samples = int(std::lround(double(HOUR_SAMPLES) * seconds / HOUR_S));
        for (int curve = 0; curve < CURVES; ++curve) {
            (void)m_graphs.setGraphTitle(curve, QStringLiteral("Curve %1").arg(curve + 1));
            (void)m_graphs.setLimitsLeftAxis(curve, 0.0, LEFT_MAXIMUM);
            (void)m_graphs.setLimitsBottomAxis(curve, 0.0, seconds);
            QList<QPointF> points;
            points.reserve(samples);
            for (int i = 0; i < samples; ++i) {
                // Times start at 0 and stay below the end of the axis; the hour's last point is at
                // about 3599.96 s. The slow wave is scaled to the length, so both recordings have
                // the same outline, while the ripple runs in real seconds and is much denser on
                // the hour's page. The values stay between 220 and 2780, inside the axis of 0 to
                // 3000.
                const double t = double(i) * seconds / samples;
                // a slow run-up and run-down, a ripple and a little noise
                points.append({t, 1500.0 + 1200.0 * std::sin(t * (curve + 1) * 6.0 / seconds)
                                      + 60.0 * std::sin(t * 9.1) + ((i * 7919) % 41 - 20)});
            }
            (void)m_graphs.addf64XYList(curve, points);
        }
        // Works off what showing the pane and filling the graphs has queued, so that it does not
        // fall into the first timed printout.
        QApplication::processEvents();
    }

    CGraph &graphs() { return m_graphs; }
    int seconds() const { return m_seconds; }

private:
    int m_seconds;
    // Declared before the graphs, which were given a pointer to it, so it is destroyed after them.
    QWidget m_pane;
    CGraph m_graphs;
};

// What the printout takes from a page, here from a recording's graphs.
class CRecordingSource : public CMeasurePrintout::ISource
{
public:
    explicit CRecordingSource(CGraph &graphs)
        : m_graphs(graphs)
    {
    }

    QString printHeading() const override { return QStringLiteral("Motor 1"); }
    QString printTitle() const override { return QStringLiteral("printbench"); }
    QString printText(const QString &, unsigned) const override { return {}; }
    int printGraphCount() const override { return m_graphs.getGraphCnt(); }
    int printParameters(CPrinterDevice *printer, CPageRect *page, int &y) override
    {
        // One fixed row, the same for both recordings, so the parameter part costs both the same
        // and the curves make the difference.
        return CMeasurePrintout::printParamRows(printer, page, y,
                                                {{QStringLiteral("Speed"),
                                                  QStringLiteral("1500 rpm")}});
    }
    int printGraph(CPrinterDevice *printer, CPageRect *page, const QRect &area,
                   int graph) override
    {
        return m_printout.setGraphToPrinter(printer, page, area, graph);
    }
    int printParameterLines(QStringList *) override { return 0; }
    int printGraphPictures(QList<QPicture> *) override { return 0; }
    int printGraphPicture(CPageRect *page, QPicture &picture, int graph) override
    {
        return CMeasurePrintout::graphPicture(&m_graphs, page, picture, graph);
    }
    void printJobRuns(bool) override {}

    CMeasurePrintout &printout() { return m_printout; }

private:
    CGraph &m_graphs;
    // Built with this object as its source: the printout asks it for headings, rows and pictures,
    // and printGraph passes the drawing back to the printout.
    CMeasurePrintout m_printout{*this};
};

/// One direct printout of the recording to pdf, in milliseconds; negative when no file came.
double printToPdf(CRecording &recording, const QString &pdf)
{
    (void)QFile::remove(pdf);
    // The source and the printer are made anew for each printout, before the clock starts.
    CRecordingSource source(recording.graphs());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner block ends the device's life before the time is taken, so the work of its
        // destructor is measured too.
        CQtPrinterDevice device(printer, pdf);
        source.printout().printMeasure(device);
    }
    const double milliseconds = NBenchWire::millisecondsSince(start);
    // The former file was removed at the start, so a size above 0 can only come from this
    // printout; a missing file has size 0.
    return QFileInfo(pdf).size() > 0 ? milliseconds : -1.0;
}

// Takes a copy, so sorting leaves the caller's times in their order. The list must not be empty,
// which main ensures by refusing 0 printouts.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // With 3 values this is the middle one, index 1; with an even number it is the upper of the
    // two middle ones, index 2 of 4.
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    if (NBenchWire::helpAsked(argc, argv, HELP))
        return 0;
    // Must come before the QApplication, which chooses its platform plugin when it is made.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int printouts = argc > 1 ? std::atoi(argv[1]) : DEFAULT_PRINTOUTS;
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    // mkpath also succeeds for a folder that already exists, so only one that cannot be made leads
    // to the usage text.
    if (printouts <= 0 || !QDir().mkpath(folder)) {
        std::fprintf(stderr, "usage: printbench [printouts] [folder for the PDF files]\n");
        return 2;
    }

    // Both recordings are complete before the first round, so making the samples is not part of
    // any time.
    CRecording minute(MINUTE_S);
    CRecording hour(HOUR_S);
    std::vector<double> minuteTimes;
    std::vector<double> hourTimes;
    for (int round = 0; round < printouts; ++round) {
        // Printing in turns spreads a change in the machine's load over both recordings instead of
        // charging it to one.
        for (CRecording *recording : {&minute, &hour}) {
            // The names are print-60s.pdf and print-3600s.pdf in every round, so a kept folder
            // ends up with the files of the last one.
            const QString pdf = QDir(folder).filePath(
                QStringLiteral("print-%1s.pdf").arg(recording->seconds()));
            const double milliseconds = printToPdf(*recording, pdf);
            if (milliseconds < 0.0) {
                std::printf("FAIL: no PDF file was written: %s\n", qPrintable(pdf));
                return 1;
            }
            (recording == &minute ? minuteTimes : hourTimes).push_back(milliseconds);
        }
    }
    const double minuteMedian = median(minuteTimes);
    const double hourMedian = median(hourTimes);
    // Medians of 200 and 350 ms give 1.75 and meet the target; 200 and 420 give 2.1 and miss it.
    const double ratio = hourMedian / minuteMedian;
    NBenchWire::CVerdicts verdicts;
    const char *verdict = verdicts.check(ratio <= RATIO_TARGET, "printing an hour", ratio, "2");
    std::printf("%-34s %10s %10s %8s %8s %s\n", "direct printout, 5 curves, to PDF", "minute ms",
                "hour ms", "ratio", "target", "");
    std::printf("%-34s %10.1f %10.1f %8.2f %8.1f %s\n", "", minuteMedian, hourMedian, ratio,
                RATIO_TARGET, verdict);
    return verdicts.missed() == 0 ? 0 : 1;
}
