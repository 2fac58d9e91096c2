#pragma once

#include "lumicontrols_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <string>

// Small services without a window: a module's version and build date, system strings, text
// splitting, decimal rounding and raw file access. Every operation reports failure through
// its result only and shows no message.
class LUMICONTROLS_EXPORT TKQTools : public QObject
{
    Q_OBJECT

public:
    static constexpr int BUILD_DATE_BASE_YEAR = 2000;

    explicit TKQTools(QObject *owner = nullptr);

    /// Version and build date of one of this build's modules, the running program; false,
    /// outputs unchanged, for a file that carries no version.
    static bool Get_File_Info(const QString &fileName, int &major, int &minor, int &build,
                              QString &date);
    /// From the four fields a.b.c.d of a file version: major a, minor b, build d, and the
    /// build date coded in c.
    static void fileInfoFromVersion(const std::array<quint16, 4> &version, int &major,
                                    int &minor, int &build, QString &date);
    /// "dd.mm.yyyy" of a coded date: day in bits 0-5, month 6-9, year - 2000 in 10-15.
    static QString buildDateText(quint16 coded);
    /// The coded form of a date; a year outside 2000 to 2063 codes as 2000.
    static quint16 buildDateField(unsigned year, unsigned month, unsigned day);

    // The system strings of the automation interface are UTF-16 strings here.
    /// The text up to the first null character; empty when it is not valid UTF-16.
    static QString BSTRToAnsiString(const std::u16string &text);
    static std::u16string AnsiStringToBSTR(const QString &text);

    /// The trimmed pieces between any of the delimiter characters, left to right; a leading
    /// delimiter gives no empty first piece. False only for a null list.
    static bool String_To_StringList(const QString &text, const QString &delimiters,
                                     QStringList *list);
    /// The value cut to that many decimals, after adding half a unit of the last one when
    /// roundUp is true. A value with no digits to cut is returned as it is.
    static double Crunch_And_Round_Real(double value, quint16 digits, bool roundUp);

    // Files are opened with an exclusive lock (flock): one another program holds locked
    // cannot be opened.
    /// The size of an existing regular file; false, size unchanged, when it cannot be opened.
    [[nodiscard]] static bool GetFileSize(const QString &fileName, qint64 &size);
    /// Up to count bytes from the file's start; the buffer holds what was read.
    [[nodiscard]] static bool LoadDataFromFile(const QString &fileName, QByteArray &buffer,
                                               qint64 count);
    /// The first count bytes of the buffer as the whole file, written to a temporary file and
    /// renamed; false, the old file as it was, when count exceeds the buffer or writing fails.
    [[nodiscard]] static bool SaveDataToFile(const QString &fileName, const QByteArray &buffer,
                                             qint64 count);
};
