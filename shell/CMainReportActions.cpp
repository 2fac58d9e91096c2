/*
 * Prints the parameter report or writes it as an HTML file, and opens the page setup. Each action
 * first gives way to a running operation, then asks the user, and only then has the navigation
 * window collect the report, so a cancelled dialog costs no reading. Printing and page setup share
 * one printer object, which is kept between calls so that its settings carry over from one to the
 * other.
 */
#include "CMainReportActions.h"

#include "CMainFormHost.h"
#include "TBaseFormqvn.h"
#include "TDlgPrintForm.h"
#include "TqvnTreeAdvForm.h"
#include "sDataSelect.h"
#include "sReportFailure.h"

#include "NSTypeDef.h"

#include "CUserFileFolder.h"

#include "CHtmlFile.h"
#include "CMessages.h"
#include "CPath.h"
#include "CPrint.h"
#include "CQtPrinterDevice.h"

#include <QDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace
{
const QString FILTER_HTML = QStringLiteral("HTML file (*.html)");
const QString EXTENSION_HTML = QStringLiteral("html");
constexpr const char *STYLE_SHEET_FILE = "StyleSheet.css";
constexpr int REPORT_VALUE_COLUMN_MM = 100;
} // namespace

CMainReportActions::CMainReportActions(CMainFormHost &host)
    : m_host(host)
{
}

// Defined here because the header only declares QPrinter, and the unique_ptr needs the complete
// type to delete it.
CMainReportActions::~CMainReportActions() = default;

void CMainReportActions::ACFilePrintExecute()
{
    TqvnTreeAdvForm *navigation = m_host.navigation();
    if (m_host.refusedWhileBusy() || !navigation)
        return;
    NSTypeDef::sDataSelect selection;
    // The host runs the dialog through the callback, as it does the other modal windows here; a
    // cancelled selection ends the action before a printer is made.
    if (!TDlgPrintForm::execute(&m_host.form(), selection, m_host.data(),
                                [this](QWidget &window) { return m_host.runModal(window); }))
        return;
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // the report's title is known only once the sections are read: the file takes the caption
    CQtPrinterDevice::offerPdfFile(*m_printer, CPrint().pdfFileName(m_host.getCaptionText()));
    QPrintDialog dialog(m_printer.get(), &m_host.form());
    if (m_host.runModal(dialog) != QDialog::Accepted)
        return;
    QStringList report;
    sReportFailure failure;
    // Any result but 0 means that a section could not be read: nothing is printed, and the message
    // names the section and the reason.
    if (navigation->getExportList(&report, selection, &failure) != 0) {
        m_host.form().showStdMessageError(
            m_host.message(CMainFormHost::MSG_REPORT_NOT_PRINTED)
                .arg(failure.section, failure.reason));
        return;
    }
    CPrint print;
    // The title is the part of the first entry before ":=": "Drive:=5" gives "Drive", and an entry
    // without ":=" is taken whole. An empty report has no first entry to read and gets an empty
    // title.
    const QString title =
        report.isEmpty() ? QString() : report.constFirst().section(QStringLiteral(":="), 0, 0);
    print.setValueDistance(REPORT_VALUE_COLUMN_MM);
    QString reason;
    if (print.printReport(&dialog, &report, title, &reason) != 0)
        _showPrintFailure(reason);
}

// Needs m_printer, which the print action has made before it gets here.
void CMainReportActions::_showPrintFailure(const QString &reason) const
{
    const TBaseFormqvn &form = m_host.form();
    const auto boxText = [&form](int index) {
        return form.getFormText(CMainFormHost::SECTION_MSGBOX, index);
    };
    // Only PDF output has a file to name; for a real printer the name stays empty.
    const QString file = m_printer->outputFormat() == QPrinter::PdfFormat
                             ? m_printer->outputFileName()
                             : QString();
    // File and reason go in with a single arg call, so a "%2" inside the file name is not taken
    // for the place of the reason.
    const QString text
        = reason.isEmpty()
              ? boxText(CMainFormHost::MSGBOX_NOT_PRINTED)
              : boxText(CMainFormHost::MSGBOX_PRINT_FILE_NOT_WRITTEN).arg(file, reason);
    (void)CMessages::showStdError(boxText(CMainFormHost::MSGBOX_PRINTOUT), text);
}

void CMainReportActions::acFileExpHtmlExecute()
{
    TqvnTreeAdvForm *navigation = m_host.navigation();
    if (m_host.refusedWhileBusy() || !navigation)
        return;
    // always the user's folder: the report is not a parameter file
    const QString name = m_host.chooseFile(
        {true, CUserFileFolder(EUserFile::Report).startFolder(), FILTER_HTML, EXTENSION_HTML});
    // An empty name means that no file was chosen.
    if (name.isEmpty())
        return;
    QStringList report;
    sReportFailure failure;
    if (navigation->getHtmlExportList(&report, &failure) != 0) {
        m_host.form().showStdMessageError(
            m_host.message(CMainFormHost::MSG_REPORT_NOT_WRITTEN)
                .arg(failure.section, failure.reason));
        return;
    }
    // The style sheet is looked up in the program's ini folder, not beside the chosen file.
    // Success is reported only for a result of 0, and that status text clears itself later.
    if (CHtmlFile().saveAsHtmlFile(&report, m_host.getCaptionText(), name,
                                   CPath().getKQIniPath() + QLatin1String(STYLE_SHEET_FILE))
        == 0)
        m_host.statusText(CMainFormHost::MSG_REPORT_EXPORTED, E_STATE_SUCCESS, true);
}

void CMainReportActions::acPrintSetupExecute()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>();
    QPageSetupDialog dialog(m_printer.get(), &m_host.form());
    (void)m_host.runModal(dialog);
}
