#pragma once

#include "torvibase_export.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>
#include <vector>

/// The build date coded in a module's version.
struct SDate
{
    quint8 day = 0;
    quint8 month = 0;
    quint16 year = 0;
};

// Text conversions shared by the utilities and the data files. Positions in results are
// 1-based with 0 for "none"; results written 0/1 mean success/failure.
class TORVIBASE_EXPORT CStringUtil
{
public:
    /// A module's file version, each field 0 to 65535.
    struct sVersionNum
    {
        unsigned major = 0;
        unsigned minor = 0;
        unsigned build = 0;
    };

    /// Blanks and control characters (everything up to ' ') off both ends.
    static QString trim(const QString &text);
    /// Equal without regard to case and of the same length, in a time that does not depend
    /// on where the texts differ: for passwords and security codes.
    [[nodiscard]] static bool sameSecret(const QString &typed, const QString &stored);

    static QString convertIntToStrWithLeadingZero(int value, int digits);
    static QString convertUIntToStrWithLeadingZero(unsigned value, int digits);
    /// Ten digits in groups of 1, 3, 3 and 3: 42 gives "0 000 000 042".
    static QString SerialNumberToFormatedString(unsigned serial);
    /// Accepts 1 000 000 000 up to below 4 000 000 000; serial is written only on success.
    [[nodiscard]] static int FormatedStringToSerialNumber(const QString &text, unsigned &serial);

    /// Where the last of the occurrences found left to right without overlap begins.
    static int _LastDelimiter(const QString &delimiter, const QString &text);
    /// The trimmed pieces between delimiters, in text order; false only for a null list.
    static bool convertStringToStringList(const QString &text, const QString &delimiter,
                                          QStringList *list);
    /// Replaces every occurrence, left to right without overlap; returns how many.
    static int replaceParts(QString &text, const QString &oldPart, const QString &newPart);
    /// The text before the first '=' when one stands after the first character, else the line.
    static QString getIdentString(const QString &line);

    /// "major.minor" of a 16-bit revision (8 bits each); pad aligns majors below 10.
    static QString revisionToString(quint16 revision, bool pad);
    /// "major.minor" of a 32-bit revision (16 bits each), minor with at least three digits.
    static QString revisionToString(quint32 revision, bool pad);
    [[nodiscard]] static int stringToRevision(const QString &text, quint16 &revision);
    [[nodiscard]] static int stringToRevision(const QString &text, quint32 &revision);
    /// Also 1 when major or minor exceeds its maximum; revision is written in that case too.
    [[nodiscard]] static int stringToRevision(const QString &text, unsigned maximumMajor,
                                              unsigned maximumMinor, quint32 &revision);

    static QString intVectorToString(const std::vector<int> &values);
    /// Pieces between ';' that are no integer are skipped; "1;2;" gives only 1.
    static std::vector<int> stringToIntVector(const QString &text);
    static QString realVectorToString(const std::vector<double> &values, quint8 decimals);
    static std::vector<double> stringToRealVector(const QString &text);
    /// Pads or cuts the digits after the last '.' to exactly decimals digits.
    static QString formatDecimalPosition(const QString &number, quint8 decimals);

    /// The build's version and date; 1 (records unchanged) when the file cannot be read.
    [[nodiscard]] static int getVersion(const QString &file, sVersionNum &version, SDate &date);

    // The system strings of the automation interface are UTF-16 strings here.
    static std::u16string convertStringToBstr(const QString &text);
    static QString convertBstrToString(const std::u16string &text);
    /// The first length bytes of the buffer, low byte of each word first, as Windows-1252.
    static QString U16StrToAnsiStr(const quint16 *buffer, unsigned length);
    /// At most length bytes of the text's Windows-1252 bytes, the rest of length bytes zeroed;
    /// a text of length bytes or more leaves no terminating zero.
    static void AnsiStrToU16Str(const QString &text, quint16 *buffer, unsigned length);

    /// The number in a display name such as "Communications Port (COM3)"; -1 when none.
    static int getComPortNo(const QString &name);
    /// The index of the first line naming that port; -1 when none does.
    static int findComPortListIndex(const QStringList *list, int port);
};
