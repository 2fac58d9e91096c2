#pragma once

#include "NSDataConst.h"
#include "qvndata_export.h"
#include "sChangedText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class CAdvData;
class CLegacyLineReader;
class CTextFile;

// The line-oriented text files of the predecessor program: the data file (".wdu", a whole
// parameter set) and the motor file (".mot", one motor set). The files are Windows-1252;
// written lines end with a single line feed. A read is all or nothing: the values of a file
// reach the data set only when the whole file was read.
class QVNDATA_EXPORT CLoadSaveFile
{
public:
    static constexpr const char *FILE_IDENTIFICATION_HEADER = "BREVANTIX_88";
    static constexpr const char *FILE_IDENTIFICATION_TYP = "FileType";
    static constexpr const char *FILE_IDENTIFICATION_VERSION = "FileVersion";
    /// By NSDataConst::EDataFileType.
    static constexpr const char *FILE_TYPE_ID[] = {"WDU", "MOTOR"};
    static constexpr const char *FILE_VERSION[] = {"2.0", "1.0"};
    static constexpr const char *OLD_CONFIG_DATA_VERSION = "[KR50-CONFIG-DATA-VERSION-V1.0]";
    static constexpr const char *OLD_MOTOR_DATA_VERSION = "[KR50-MOTOR-DATA-VERSION-V1.0]";

    /// Results (FctResult codes of the data files).
    static constexpr int RESULT_NO_VERSION_LINE = 128;
    static constexpr int RESULT_WRONG_FILE_TYPE = 129;
    static constexpr int RESULT_CANNOT_OPEN = 131;
    static constexpr int RESULT_CANNOT_CREATE = 132;
    static constexpr int RESULT_SECTION_MISSING = 133;
    static constexpr int RESULT_FORMAT_ERROR = 134;
    static constexpr int RESULT_WRITE_ERROR = 135;

    /// "MsgBox" text: some values could not be read and were set to 0.
    static constexpr int MSG_UNREADABLE_VALUES = 11;
    /// What a text becomes in place of the '[' that would end its section for the reader.
    static constexpr char16_t SECTION_MARK_REPLACEMENT = u'(';

    /// The texts of the error box come from section "MsgBox" of texts (not owned; may be
    /// null, then the boxes show the missing-file placeholder).
    explicit CLoadSaveFile(CTextFile *texts);
    ~CLoadSaveFile();
    CLoadSaveFile(const CLoadSaveFile &) = delete;
    CLoadSaveFile &operator=(const CLoadSaveFile &) = delete;

    /// Reads a ".wdu" data file. On 0 the data set holds the file's values, no know-how
    /// protection and a cleared modified marker; on any other result it is untouched. A file
    /// larger than a data file of the current format may be is a format error (134).
    /// Malformed reals read as 0.0 and are reported once, after the load.
    [[nodiscard]] int openConfigurationFile(const QString &path, CAdvData *data);
    /// Reads a ".mot" motor file into motor set 0 to 7; the modified marker is not touched.
    /// 1 for a null data set or a set out of range; otherwise as openConfigurationFile.
    [[nodiscard]] int openMotorDataFile(const QString &path, CAdvData *data, int set);
    /// Writes a ".wdu" data file whole (temporary file, then renamed) and clears the
    /// modified marker. 129 without touching any file when isLegacyWritable refuses. Texts
    /// are written as the reader gives them back: line ends and zeros become blanks, '['
    /// becomes SECTION_MARK_REPLACEMENT, a character Windows-1252 lacks '?', and a text too
    /// long for the reader's line is cut; each changed text goes to changed.
    [[nodiscard]] int saveConfigurationFile(const QString &path, CAdvData *data,
                                            ChangedTexts *changed = nullptr);
    /// Writes a motor file of one set, with the refusals and the texts of
    /// saveConfigurationFile.
    [[nodiscard]] int saveMotorDataFile(const QString &path, CAdvData *data, int set,
                                        ChangedTexts *changed = nullptr);
    /// Reads the motor sets of an INI-style motor file (sections "Motor_0" on); a missing
    /// file reads as empty. 1 for a null data set.
    int openOldMotorDataFile(const QString &path, CAdvData *data);

    /// False while the data set is know-how protected (the legacy format has no protection)
    /// or its device is not served by protocol 1 (the legacy layout is protocol 1's).
    [[nodiscard]] static bool isLegacyWritable(const CAdvData &data);

    /// Section reading from the reader's position: the lines between the first line that
    /// contains name and the next line that contains "["; the reader is left at that line.
    /// 0, or 134 when the end of the file comes first.
    [[nodiscard]] static int readSection(CLegacyLineReader &file, QStringList &list,
                                         const QString &name);
    /// From the start of the file to the line equal to line: 0 (the reader behind it) or 128.
    [[nodiscard]] static int checkOldFileVersion(CLegacyLineReader &file, const QString &line);
    /// The identification section's file type (0 or 129), or without a closed
    /// identification section the version line of the kind (0 or 128).
    [[nodiscard]] static int checkFileVersion(CLegacyLineReader &file,
                                              NSDataConst::EDataFileType kind);
    /// The value of key in the "key=value" lines (key without regard to case, value all
    /// after the first "="); the empty text when there is none.
    static QString keyValue(const QStringList &lines, const QString &key);
    /// Cuts a line at its first line feed, carriage return or zero byte.
    static void clearString(QByteArray &line);

    /// The text as a key line of that key holds it, so that the reader gives it back.
    static QString legacyText(const QString &text, const QString &key);
    /// The real value of text; defaultValue for the empty text, nothing for a text that is
    /// no number.
    static std::optional<double> realOf(const QString &text, double defaultValue);
    /// The real value of text; defaultValue for the empty text, and for a text that is no
    /// number, which is also reported once per object (_reportUnreadableValues).
    double strTof64(const QString &text, double defaultValue);
    /// The system's reason when the last save could not write its file; empty otherwise.
    QString writeError() const { return m_writeError; }
    /// The error box of a code 128 to 135; nothing for any other code.
    void _showMessage(int code) const;
    /// The box of values that could not be read and were set to 0, once per object.
    void _reportUnreadableValues();

private:
    CTextFile *m_texts = nullptr;          // borrowed: the data-file manager's "Main" texts
    bool m_realErrorShown = false;
    QString m_writeError;
};
