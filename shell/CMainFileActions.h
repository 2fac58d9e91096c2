#pragma once

#include <QString>
#include <QStringList>

class CMainFormHost;

// The main window's data files: opening (from the dialog, the recent files and the command
// line), saving, the recent-file list, the question before the changes are given up, and the
// know-how protection of the data set.
class CMainFileActions
{
public:
    /// Results of the save steps.
    static constexpr int SAVE_DONE = 0;
    static constexpr int SAVE_FAILED = 1;
    static constexpr int SAVE_CANCELLED = 2;

    explicit CMainFileActions(CMainFormHost &host);

    /// Opens the data files it names, takes the -debug switch: true when a file was opened.
    bool processCommandLine(const QStringList &arguments);
    void acFileOpenExecute();
    /// 0 loaded, else the data files' result.
    int openDataFile(const QString &name);
    void acDateiLastFile1Execute();
    void acDateiLastFile2Execute();
    void acFileSaveExecute();
    void acFileSaveAsExecute();
    /// True when the caller may go on; the changes are saved first when the user says so.
    bool queryModified();
    void updateRecentFiles();
    void updateProtectAction();
    void ACExtraProtectetExecute();
    void ACExtraUnProtectetExecute();

private:
    void setCurrentFile(const QString &name);
    void _openRecentFile(int index);
    int _saveData();
    int _saveDataAs();
    int _saveTo(const QString &name);

    CMainFormHost &m_host;
};
