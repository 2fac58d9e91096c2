#pragma once

#include "qvndata_export.h"
#include "sChangedText.h"

#include <QString>
#include <QStringList>

#include <memory>

class CCustomData;
class CFormText;
class CTextFile;

// The one way the program opens and saves data and motor files: picks the format by the
// extension, opens all or nothing, keeps the modified marker and shows the error box of a
// failure. One manager serves one operation.
class QVNDATA_EXPORT CManageDataFile
{
public:
    static constexpr const char *FILE_EXT_QVN = ".qvn";     ///< data file
    static constexpr const char *FILE_EXT_QVNM = ".mqv";    ///< motor file
    static constexpr const char *FILE_EXT_OLD = ".wdu";     ///< data file of the predecessor
    static constexpr const char *FILE_EXT_OLDM = ".mot";    ///< motor file of the predecessor
    static constexpr const char *TEXT_FILE = "Main";
    static constexpr const char *MSG_SECTION = "MsgBox";
    static constexpr int MSG_CAPTION = 0;
    /// "MsgBox" texts beside those of the result codes.
    static constexpr int MSG_CHANGED_TEXTS = 12;        ///< texts saved changed, a list follows
    static constexpr int MSG_MOTOR_SET = 13;            ///< "Motor set %1", numbered from 1
    static constexpr int MSG_DEVICE_DATA = 14;
    static constexpr int MSG_PASSWORD_REFUSED = 15;

    /// The data set is borrowed. The texts of "Main" are loaded when first needed.
    explicit CManageDataFile(CCustomData *data);
    ~CManageDataFile();
    CManageDataFile(const CManageDataFile &) = delete;
    CManageDataFile &operator=(const CManageDataFile &) = delete;

    /// A data file into the data set, all or nothing; on 0 the modified marker is cleared.
    /// Values that were there but could not be read are 0, and the user is told once.
    [[nodiscard]] int openqvnDataFile(const QString &path);
    /// The data set as a data file; on 0 the modified marker is cleared. Texts the file could
    /// not hold as they stood are listed to the user after the save.
    [[nodiscard]] int saveqvnDataFile(const QString &path);
    /// A motor file into motor set 0 to 7, all or nothing; a loaded set marks the data set
    /// modified. 138 (another device generation) has loaded the set.
    [[nodiscard]] int openqvnMotorFile(const QString &path, int set);
    /// Motor set 0 to 7 as a motor file, with the notice of saveqvnDataFile; the modified
    /// marker stays as it was.
    [[nodiscard]] int saveqvnMotorFile(const QString &path, int set);
    /// The plain text of a data or motor file, password masked, as lines. 0, E_FILE_CANNOT_OPEN
    /// when the file cannot be opened or read, or 1; no box.
    [[nodiscard]] int getqvnDataFileStr(const QString &path, QStringList *list);

    /// The error box of a result, with the system's reason below its text when there is one;
    /// 1 shows the format-error text after an open and the write-error text after a save.
    /// Nothing for a code without a text.
    void _showMessage(int code, bool saving = false, const QString &reason = QString()) const;
    /// The "MsgBox" text of a result, or -1 when it shows none.
    [[nodiscard]] static int messageIndex(int code, bool saving);
    /// The part of the file name from its last dot on.
    [[nodiscard]] static QString extensionOf(const QString &path);

private:
    /// The texts of "Main", loaded once; null when they could not be read.
    CTextFile *_texts() const;
    QString _text(int index) const;
    void _showError(int index, const QString &reason = QString()) const;
    /// The notice of texts that were saved changed: each with its place, as it was and as
    /// it was written.
    void _showChangedTexts(const ChangedTexts &changed) const;

    CCustomData *m_data = nullptr;              // borrowed: the main window owns it
    std::unique_ptr<CFormText> m_formText;
    mutable std::unique_ptr<CTextFile> m_texts; // loaded on first use
    mutable bool m_textsLoaded = false;
};
