#pragma once

#include <memory>

class CMainFormHost;
class QPrinter;

// The parameter report of the main window: printed in the sections the user chooses, on the
// printer of the print dialog, or exported whole as an HTML file; and the printer setup.
class CMainReportActions
{
public:
    explicit CMainReportActions(CMainFormHost &host);
    ~CMainReportActions();

    void ACFilePrintExecute();
    void acPrintSetupExecute();
    void acFileExpHtmlExecute();

private:
    CMainFormHost &m_host;
    std::unique_ptr<QPrinter> m_printer;                // created at the first printer setup
};
