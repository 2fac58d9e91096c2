/*
 * Carries out the window's open, save and know-how protection commands on the data set the host
 * holds. The menu commands pass the host's busy gate first; opening also needs a converter that is
 * not running and an answer about unsaved changes. Opening and saving both end in setCurrentFile,
 * which updates the history, the path a plain save reuses and the caption. That step runs only
 * after the read or write returned 0, so a failure leaves the earlier path in force.
 */
#include "CMainFileActions.h"

#include "CCurrentDataFile.h"
#include "CMainFormHost.h"
#include "CMainMenus.h"
#include "CMainStatusBar.h"
#include "TBaseFormqvn.h"
#include "TqvnTreeAdvForm.h"

#include "CqvnManageComm.h"

#include "CCustomData.h"
#include "CManageDataFile.h"
#include "NSDataConst.h"
#include "TAccessDlg.h"
#include "TSetPaswordDlg.h"

#include "CUserFileFolder.h"
#include "CqvnOption.h"
#include "NOptionIni.h"

#include "NMessageBox.h"

#include <QDialog>
#include <QFileInfo>

namespace
{
const QString EXTENSION_QVN = QStringLiteral(".qvn");
const QString EXTENSION_WDU = QStringLiteral(".wdu");
const QString EXTENSION_LOG = QStringLiteral(".log");
const QString DEBUG_SWITCH = QStringLiteral("-debug");
const QString LOG_MODE = QStringLiteral("wt");
const QString FILTER_QVN = QStringLiteral("quorivanth configuration file (*.qvn)");
const QString FILTER_WDU = QStringLiteral("brevantix 88 configuration file (*.wdu)");

/// The extension as the file name has it, dot included; empty without one.
QString extensionOf(const QString &name)
{
    // QFileInfo drops the folders first, so a dot in a folder name does not count: "a.b/plan"
    // gives an empty text, "a.b/plan.v2.qvn" gives ".qvn".
    const QString fileName = QFileInfo(name).fileName();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot);
}

// Tells which logic codes can be protected; for other codes ACExtraProtectetExecute shows a
// message in place of the password dialog.
bool isProtectableType(int logicCode)
{
    switch (logicCode) {
    case NSDataConst::E_DEVICE_80_31:
    case NSDataConst::E_DEVICE_80_71:
    case NSDataConst::E_DEVICE_80_99:
    case NSDataConst::E_DEVICE_81_10:
    case NSDataConst::E_DEVICE_82_10:
        return true;
    default:
        return false;
    }
}
} // namespace

CMainFileActions::CMainFileActions(CMainFormHost &host)
    : m_host(host)
{
}

bool CMainFileActions::processCommandLine(const QStringList &arguments)
{
    CqvnManageComm *comm = m_host.commManager();
    bool opened = false;
    for (qsizetype index = 0; index < arguments.size(); ++index) {
        const QString &argument = arguments[index];
        if (argument.isEmpty())
            continue;
        const QString extension = extensionOf(argument);
        if (QFileInfo(argument).isFile()
            && (extension == EXTENSION_WDU || extension == EXTENSION_QVN)) {
            if (openDataFile(argument) == 0)
                opened = true;
        } else if (argument.compare(DEBUG_SWITCH, Qt::CaseInsensitive) == 0 && comm) {
            // The argument after the switch is looked at but not consumed: "-debug run.log" passes
            // run.log as the debug file, while "-debug plan.qvn" passes an empty name and the next
            // turn of the loop still opens plan.qvn. As the last argument the switch only turns
            // debugging on.
            if (index + 1 < arguments.size()) {
                const QString &next = arguments[index + 1];
                (void)comm->setDebugFile(extensionOf(next) == EXTENSION_LOG ? next : QString(),
                                         LOG_MODE);
            }
            (void)comm->setDebugging(true);
        }
    }
    return opened;
}

// A Yes counts only when the save finished: a failed save or a cancelled file dialog gives false,
// so the caller does not replace changes that were never written.
bool CMainFileActions::queryModified()
{
    if (m_host.data()->getData(E_WDU_MODIFIED).getInt() == 0)
        return true;
    switch (NMessageBox::show(QString::fromLatin1(CMainFormHost::APPLICATION_TITLE),
                              m_host.message(CMainFormHost::MSG_QUERY_MODIFIED),
                              EMsgButtons::YesNoCancel, EMsgIcon::Question)) {
    case EMsgResult::Yes:
        return _saveData() == SAVE_DONE;
    case EMsgResult::No:
        return true;
    default:
        return false;
    }
}

void CMainFileActions::acFileOpenExecute()
{
    if (m_host.refusedWhileBusy())
        return;
    // The || stops at a running converter, so the user is not asked about changes for an open that
    // cannot go on.
    if (m_host.checkConverterRunning() != CMainFormHost::CONVERTER_NOT_RUNNING || !queryModified())
        return;
    // Set before the dialog, so it holds even when the user then cancels the choice.
    m_host.markDataTaken();
    const QString name =
        m_host.chooseFile({false, CUserFileFolder(EUserFile::DataFile).startFolder(),
                           FILTER_QVN + QStringLiteral(";;") + FILTER_WDU, EXTENSION_QVN.mid(1)});
    if (name.isEmpty())
        return;
    (void)openDataFile(name);
    CUserFileFolder(EUserFile::DataFile).remember(name);
    (void)m_host.checkDeviceCatalogue();
}

int CMainFileActions::openDataFile(const QString &name)
{
    // Starts as a failure, so a missing file returns 1 after its error box without touching the
    // data set.
    int result = 1;
    if (!QFileInfo(name).isFile()) {
        m_host.form().showStdMessageError(
            m_host.form().getFormText(CMainFormHost::SECTION_MSGBOX,
                                      CMainFormHost::MSGBOX_FILE_MISSING));
    } else {
        result = CManageDataFile(m_host.data()).openqvnDataFile(name);
        if (result == 0)
            setCurrentFile(name);
        // Runs after a failed load too, so the tree and the page show whatever the data set holds
        // now.
        if (TqvnTreeAdvForm *navigation = m_host.navigation()) {
            m_host.WMDataChanged();
            navigation->refreshPage();
        }
    }
    updateProtectAction();
    return result;
}

// Takes over the path of a file just read or written. A file with the old extension clears the
// current path instead, so the next _saveData finds none and asks for a new name rather than
// writing over the old file.
void CMainFileActions::setCurrentFile(const QString &name)
{
    if (name.isEmpty() || !m_host.option())
        return;
    (void)m_host.option()->setFileToHistory(NOptionIni::E_WDU_FILE, name);
    updateRecentFiles();
    const bool legacy = extensionOf(name).compare(QString::fromLatin1(
                            CManageDataFile::FILE_EXT_OLD), Qt::CaseInsensitive) == 0;
    if (legacy)
        m_host.currentDataFile().clear();
    else
        m_host.currentDataFile().set(name,
                                     m_host.data()->getData(E_WDUGL_CODE_ART_NUMBER).getText());
    m_host.form().setWindowTitle(m_host.getCaptionText());
}

void CMainFileActions::updateRecentFiles()
{
    QStringList files;
    if (!m_host.option() || m_host.option()->getHistoryList(NOptionIni::E_WDU_FILE, &files) != 0)
        return;
    m_host.menus().showRecentFiles(files);
}

// Must follow each step that can change the protection flag, since the menu entry is enabled from
// the flag's value at this moment.
void CMainFileActions::updateProtectAction()
{
    m_host.menus().setUnprotectEnabled(
        m_host.data()->getData(E_WDU_KNOWHOW_PROTECTION).getInt() != 0);
    m_host.mainStatusBar().update();
}

// Passes the same gates as acFileOpenExecute, then takes the path from the history by its index;
// no dialog is shown, so the start folder stays as it is.
void CMainFileActions::_openRecentFile(int index)
{
    if (m_host.refusedWhileBusy())
        return;
    if (m_host.checkConverterRunning() != CMainFormHost::CONVERTER_NOT_RUNNING || !queryModified())
        return;
    m_host.markDataTaken();
    (void)openDataFile(m_host.option()->getHistoryFileByIndex(NOptionIni::E_WDU_FILE, index));
}

void CMainFileActions::acDateiLastFile1Execute()
{
    _openRecentFile(0);
}

void CMainFileActions::acDateiLastFile2Execute()
{
    _openRecentFile(1);
}

void CMainFileActions::acFileSaveExecute()
{
    if (m_host.refusedWhileBusy())
        return;
    (void)_saveData();
}

void CMainFileActions::acFileSaveAsExecute()
{
    if (m_host.refusedWhileBusy())
        return;
    (void)_saveDataAs();
}

int CMainFileActions::_saveData()
{
    if (m_host.currentDataFile().isEmpty())
        return _saveDataAs();
    const QString name = m_host.currentDataFile().path();
    return _saveTo(name);
}

// The folder is remembered only after a finished save, so a failed attempt does not move the next
// dialog's start folder.
int CMainFileActions::_saveDataAs()
{
    const QString name = m_host.chooseFile({true,
                                            CUserFileFolder(EUserFile::DataFile).startFolder(),
                                            FILTER_QVN, EXTENSION_QVN.mid(1)});
    if (name.isEmpty())
        return SAVE_CANCELLED;
    const int result = _saveTo(name);
    if (result == SAVE_DONE)
        CUserFileFolder(EUserFile::DataFile).remember(name);
    return result;
}

// Both save commands end here. On failure the history, current path and caption stay untouched,
// and _saveData would try the earlier path again.
int CMainFileActions::_saveTo(const QString &name)
{
    if (CManageDataFile(m_host.data()).saveqvnDataFile(name) != 0)
        return SAVE_FAILED;
    setCurrentFile(name);
    m_host.statusText(CMainFormHost::MSG_DATA_SAVED, E_STATE_SUCCESS, true);
    return SAVE_DONE;
}

void CMainFileActions::ACExtraProtectetExecute()
{
    if (m_host.refusedWhileBusy())
        return;
    if (!isProtectableType(m_host.data()->getData(E_WDU_LOGIC_CODE).getInt())) {
        m_host.form().showStdMessageInfo(m_host.message(CMainFormHost::MSG_NO_PROTECTION));
        return;
    }
    TSetPaswordDlg dialog(&m_host.form(), m_host.data());
    // The protection changes only through an accepted dialog, while the page is refreshed either
    // way.
    if (m_host.runModal(dialog) == QDialog::Accepted)
        updateProtectAction();
    if (TqvnTreeAdvForm *navigation = m_host.navigation())
        navigation->refreshPage();
}

void CMainFileActions::ACExtraUnProtectetExecute()
{
    if (m_host.refusedWhileBusy())
        return;
    TAccessDlg dialog(&m_host.form(), m_host.data(), false);
    (void)m_host.runModal(dialog);
    // The dialog's result is not looked at; the menu entry is set from the data set, which is
    // right for a cancelled dialog as well.
    updateProtectAction();
    if (TqvnTreeAdvForm *navigation = m_host.navigation())
        navigation->refreshPage();
}
