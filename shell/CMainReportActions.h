#pragma once

#include <QString>

#include <memory>

class CMainFormHost;
class QPrinter;

// The parameter report of the main window: printed in the sections the user chooses, on the
// printer of the print dialog, or exported whole as an HTML file; and the printer setup. A
// printout that fails says so.
class CMainReportActions
{
public:
    explicit CMainReportActions(CMainFormHost &host);
    ~CMainReportActions();

    void ACFilePrintExecute();
    void acPrintSetupExecute();
    void acFileExpHtmlExecute();

private:
    /// The error box of a printout that failed; reason: why its PDF file was not written,
    /// empty for any other failure.
    void _showPrintFailure(const QString &reason) const;

    CMainFormHost &m_host;
    std::unique_ptr<QPrinter> m_printer;                // created at the first printer setup
};
