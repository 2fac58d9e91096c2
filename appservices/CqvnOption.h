#pragma once

#include "EGLanguage.h"
#include "NOptionIni.h"
#include "qvnutilities_export.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class CIniFile;
class QWidget;

// The option file quorivanthOpt.ini in the INI directory: generic access by section and key,
// and one pair of operations per setting. Nothing is cached: every read reads the file, every
// write reaches it before the call returns. Results 0/1 mean done/not done.
class QVNUTILITIES_EXPORT CqvnOption
{
public:
    static constexpr int FORM_VALUES = 5;    ///< left, top, width, height, window state
    using sFormValues = std::array<int, FORM_VALUES>;

    CqvnOption();
    ~CqvnOption();
    CqvnOption(const CqvnOption &) = delete;
    CqvnOption &operator=(const CqvnOption &) = delete;

    /// The option file's path.
    QString fileName() const;

    int setIniStr(const QString &section, const QString &key, const QString &value);
    QString getIniStr(const QString &section, const QString &key,
                      const QString &defaultValue) const;
    int setIniI32(const QString &section, const QString &key, int value);
    /// The default also for a value that is no 32-bit integer.
    int getIniI32(const QString &section, const QString &key, int defaultValue) const;

    /// Writes LangID and the matching LangExt.
    int setOptLanguage(EGLanguage language);
    EGLanguage getOptLanguageID() const;
    QString getOptLanguageStr() const;
    /// The help file of the stored language; with context, its context-help topic appended.
    QString getHelpFile(bool context) const;

    int setOptHint(bool hint);
    bool getOptHint() const;
    /// A "COMn" name (see NPortNames for the device it stands for).
    int setOptComPort(const QString &port);
    QString getOptComPort() const;
    int setOptStart(bool start);
    bool getOptStart() const;
    void setOptInfo(bool info);
    bool optInfo() const;
    /// The protocol-1 unlock code, four ASCII characters.
    int setOptUnlockCode(const QString &code);
    QString getOptUnlockCode() const;
    /// The security code of the production-data writes; empty without the key, and an empty
    /// code accepts nothing.
    int setOptProductionDataCode(const QString &code);
    QString getOptProductionDataCode() const;

    /// The history of that type, newest first; 1 (list untouched) for a null list, another
    /// type or no option file.
    int getHistoryList(NOptionIni::EFileType type, QStringList *list) const;
    /// Entry index (0 the newest); empty without option file or for another type, "Error"
    /// for a missing entry.
    QString getHistoryFileByIndex(NOptionIni::EFileType type, int index) const;
    /// Puts the file at the top of that history, which is cut to its length.
    int setFileToHistory(NOptionIni::EFileType type, const QString &file);

    /// Stores the placement of a window; a maximized or minimized one keeps the last normal
    /// size stored.
    int setFormDimensions(const QWidget *form);
    /// Restores a stored placement; 1 when none is stored.
    int getFormDimensions(QWidget *form) const;
    /// Reads the stored placement into the values; 1 when none is stored.
    int _getFormDimensions(sFormValues &values) const;

    /// Appends the value to the list of the section (keys Item_0, Item_1, ...) unless it is
    /// among the first max entries; a full list drops its oldest entry first.
    int setStrToList(const QString &section, const QString &value, int max);
    QString getStrFromList(const QString &section, int index) const;
    int getStrList(const QString &section, QStringList *list) const;

private:
    std::unique_ptr<CIniFile> m_ini;       // owned, on the option file
};
