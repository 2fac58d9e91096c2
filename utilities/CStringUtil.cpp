/*
 * Converts between text and serial numbers, revisions, lists, byte buffers packed in 16-bit words,
 * and port numbers. The functions share no state and can be called in any order. Numbers are read
 * either by decimalInt, which must use up the whole text, or by CConverter. The serial, revision
 * and version readers return 0 for success and 1 for failure, while the port functions return -1
 * when nothing is found.
 */
#include "CStringUtil.h"

#include "CConverter.h"

#include "NCodePage1252.h"
#include "NNumberParse.h"
#include "NVersion.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace
{
constexpr int SERIAL_DIGITS = 10;
constexpr unsigned SERIAL_MINIMUM = 1000000000u;
constexpr unsigned SERIAL_LIMIT = 4000000000u;   // first value refused
constexpr unsigned VERSION_FIELD_MASK = 0xFFFF;
const QString LIST_SEPARATOR = QStringLiteral(";");
const QString COM_PREFIX = QStringLiteral("COM");

// The whole text as a signed 32-bit decimal number (blanks allowed in front only).
std::optional<qint32> decimalInt(const QString &text)
{
    const NNumberParse::sParsed32 parsed = NNumberParse::strtol32(text, 10);
    // Refuses empty text, text with a rest such as "12a" (2 of 3 characters consumed) and numbers
    // beyond 32 bits.
    if (parsed.consumed == 0 || parsed.consumed != text.size() || parsed.overflow)
        return std::nullopt;
    return static_cast<qint32>(parsed.value);
}

// Major and minor of "major.minor", cut at the last '.'; the major is trimmed.
bool splitRevision(const QString &text, qint32 &major, qint32 &minor)
{
    // With "1.2.3" the major would be "1.2", which decimalInt refuses, so more than one '.' fails.
    // Blanks may stand before the point but not after the minor: "1 .5" is read, "1.5 " is not.
    const qsizetype point = text.lastIndexOf(u'.');
    if (point < 0)
        return false;
    const std::optional<qint32> majorPart = decimalInt(CStringUtil::trim(text.left(point)));
    const std::optional<qint32> minorPart = decimalInt(text.mid(point + 1));
    if (!majorPart || !minorPart)
        return false;
    major = *majorPart;
    minor = *minorPart;
    return true;
}

// The pieces between ';' as the number lists cut them: the last character always ends the
// last piece, so a ';' there belongs to it.
QStringList numberListPieces(const QString &text)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool isLast = i == text.size() - 1;
        if (!isLast && text.at(i) != u';')
            continue;
        // "1;2;" gives "1" and "2;", while "1;;2" gives "1", an empty piece and "2". Empty text
        // gives no pieces.
        pieces << (isLast ? text.mid(start) : text.mid(start, i - start));
        start = i + 1;
    }
    return pieces;
}
} // namespace

bool CStringUtil::sameSecret(const QString &typed, const QString &stored)
{
    const QString first = typed.toLower();
    const QString second = stored.toLower();
    const qsizetype longer = std::max(first.size(), second.size());
    // Unequal lengths must count from the start, because the loop fills the shorter text with 0,
    // which would match a real null character at the end of the longer one.
    unsigned difference = first.size() == second.size() ? 0u : 1u;
    // Runs to the end of the longer text and gathers differences without an early exit, so the
    // number of rounds does not tell where the first mismatch is. Case is ignored, as both texts
    // were lowered.
    for (qsizetype i = 0; i < longer; ++i) {
        const unsigned a = i < first.size() ? first.at(i).unicode() : 0u;
        const unsigned b = i < second.size() ? second.at(i).unicode() : 0u;
        difference |= a ^ b;
    }
    return difference == 0;
}

QString CStringUtil::trim(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Strips every character up to U+0020, so tabs, line ends and other control characters go too,
    // but a no-break space (U+00A0) stays.
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString CStringUtil::convertIntToStrWithLeadingZero(int value, int digits)
{
    return QString::number(value).rightJustified(digits, u'0');
}

QString CStringUtil::convertUIntToStrWithLeadingZero(unsigned value, int digits)
{
    // Only pads and never cuts: 7 with 3 digits gives "007", 12345 with 3 digits stays "12345".
    return QString::number(value).rightJustified(digits, u'0');
}

QString CStringUtil::SerialNumberToFormatedString(unsigned serial)
{
    const QString digits = convertUIntToStrWithLeadingZero(serial, SERIAL_DIGITS);
    // Groups the ten digits as 1-3-3-3: 1234567890 becomes "1 234 567 890".
    return digits.left(1) + u' ' + digits.mid(1, 3) + u' ' + digits.mid(4, 3) + u' '
           + digits.mid(7, 3);
}

int CStringUtil::FormatedStringToSerialNumber(const QString &text, unsigned &serial)
{
    // Every blank is dropped, so the grouping of the input does not matter.
    const QString digits = CStringUtil::trim(text).remove(u' ');
    unsigned value = 0;
    if (CConverter::strToNumeric(digits, value) != FCT_OK)
        return 1;
    // Accepts 1000000000 to 3999999999, that is ten digits starting with 1, 2 or 3; serial keeps
    // its old value on failure.
    if (value < SERIAL_MINIMUM || value >= SERIAL_LIMIT)
        return 1;
    serial = value;
    return 0;
}

int CStringUtil::_LastDelimiter(const QString &delimiter, const QString &text)
{
    if (delimiter.isEmpty())
        return 0;
    // Matches are counted from the left without overlap: "aa" in "aaa" is found at index 0 only,
    // where a search from the right would find index 1. The result is 1-based, with 0 for no
    // match.
    qsizetype last = -1;
    for (qsizetype at = text.indexOf(delimiter); at >= 0;
         at = text.indexOf(delimiter, at + delimiter.size()))
        last = at;
    return static_cast<int>(last + 1);
}

bool CStringUtil::convertStringToStringList(const QString &text, const QString &delimiter,
                                            QStringList *list)
{
    if (list == nullptr)
        return false;
    list->clear();
    QStringList pieces;                     // last piece first
    QString rest = text;
    while (!rest.isEmpty()) {
        // position is 1-based here, 0 when no delimiter is left. An empty delimiter also gives 0,
        // so the whole text becomes one item.
        const qsizetype position = delimiter.size() == 1
                                       ? rest.lastIndexOf(delimiter.at(0)) + 1
                                       : _LastDelimiter(delimiter, rest);
        if (position > 0) {
            // Cuts from the right: "a;b;" yields an empty piece, then "b", then "a". A delimiter
            // at the very front leaves rest empty and ends the loop, so ";a" yields only "a".
            pieces << rest.mid(position - 1 + delimiter.size());
            rest.truncate(position - 1);
        } else {
            pieces << rest;
            rest.clear();
        }
    }
    // The pieces were gathered back to front, so walking them in reverse restores the order of the
    // text.
    for (auto piece = pieces.crbegin(); piece != pieces.crend(); ++piece)
        list->append(CStringUtil::trim(*piece));
    return true;
}

int CStringUtil::replaceParts(QString &text, const QString &oldPart, const QString &newPart)
{
    if (oldPart.isEmpty())
        return 0;
    int count = 0;
    // The search goes on behind the inserted part, so a newPart that contains oldPart cannot loop
    // forever: "a" to "aa" turns "aba" into "aabaa" and returns 2.
    for (qsizetype at = text.indexOf(oldPart); at >= 0;
         at = text.indexOf(oldPart, at + newPart.size())) {
        text.replace(at, oldPart.size(), newPart);
        ++count;
    }
    return count;
}

QString CStringUtil::getIdentString(const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    // A line without '=' or with '=' as its first character comes back whole; "Key=1" gives "Key".
    return equals >= 1 ? line.left(equals) : line;
}

QString CStringUtil::revisionToString(quint16 revision, bool pad)
{
    const unsigned major = revision >> 8;
    const unsigned minor = revision & 0xFFu;
    // High byte and low byte, the minor with at least two digits: 0x0105 gives "1.05", or " 1.05"
    // when padded.
    QString text = QString::number(major) + u'.' + QString::number(minor).rightJustified(2, u'0');
    if (pad && major < 10)
        text.prepend(u' ');
    return text;
}

QString CStringUtil::revisionToString(quint32 revision, bool pad)
{
    const unsigned major = revision >> 16;
    const unsigned minor = revision & 0xFFFFu;
    QString text = QString::number(major) + u'.' + QString::number(minor).rightJustified(3, u'0');
    // Together with the next test this brings the major to three places: 0x00020007 gives "2.007",
    // padded with two blanks in front.
    if (pad && major < 100)
        text.prepend(u' ');
    if (pad && major < 10)
        text.prepend(u' ');
    return text;
}

int CStringUtil::stringToRevision(const QString &text, quint16 &revision)
{
    qint32 major = 0;
    qint32 minor = 0;
    if (!splitRevision(text, major, minor))
        return 1;
    // The minor is taken as a whole number, not as a fraction: "1.05" and "1.5" both give 0x0105.
    revision = static_cast<quint16>((static_cast<quint32>(major) << 8)
                                    | static_cast<quint32>(minor));
    return 0;
}

int CStringUtil::stringToRevision(const QString &text, quint32 &revision)
{
    qint32 major = 0;
    qint32 minor = 0;
    if (!splitRevision(text, major, minor))
        return 1;
    revision = (static_cast<quint32>(major) << 16) | static_cast<quint32>(minor);
    return 0;
}

int CStringUtil::stringToRevision(const QString &text, unsigned maximumMajor,
                                  unsigned maximumMinor, quint32 &revision)
{
    if (stringToRevision(text, revision) != 0)
        return 1;
    // revision already holds the parsed value when a limit is exceeded, so a caller must look at
    // the result before using it.
    return (revision >> 16) > maximumMajor || (revision & 0xFFFFu) > maximumMinor ? 1 : 0;
}

QString CStringUtil::intVectorToString(const std::vector<int> &values)
{
    QStringList texts;
    for (const int value : values)
        texts << QString::number(value);
    return texts.join(LIST_SEPARATOR);
}

std::vector<int> CStringUtil::stringToIntVector(const QString &text)
{
    std::vector<int> values;
    for (const QString &piece : numberListPieces(text)) {
        int value = 0;
        // A piece that does not convert is left out, so the result can be shorter than the list
        // and later values move forward.
        if (CConverter::strToNumeric(piece, value) == FCT_OK)
            values.push_back(value);
    }
    return values;
}

QString CStringUtil::realVectorToString(const std::vector<double> &values, quint8 decimals)
{
    QStringList texts;
    for (const double value : values)
        texts << CConverter::f64ToString(value, decimals);
    return texts.join(LIST_SEPARATOR);
}

std::vector<double> CStringUtil::stringToRealVector(const QString &text)
{
    std::vector<double> values;
    for (const QString &piece : numberListPieces(text)) {
        double value = 0.0;
        if (CConverter::strToNumeric(piece, value) == FCT_OK)
            values.push_back(value);
    }
    return values;
}

QString CStringUtil::formatDecimalPosition(const QString &number, quint8 decimals)
{
    // A leading '.' gets its zero first, so ".5" with 2 decimals ends up as "0.50".
    QString text = number.startsWith(u'.') ? u'0' + number : number;
    const qsizetype point = text.lastIndexOf(u'.');
    if (point < 0)
        return text + u'.' + QString(decimals, u'0');
    // Surplus decimals are cut, not rounded: "1.239" with 2 decimals gives "1.23".
    const QString fraction = text.mid(point + 1).left(decimals);
    return text.left(point + 1) + fraction.leftJustified(decimals, u'0');
}

int CStringUtil::getVersion(const QString &file, sVersionNum &version, SDate &date)
{
    QFile module(file);
    // The file only has to exist and open for reading; the version and date come from the
    // constants of NVersion, whichever file is named. On failure both outputs stay untouched.
    if (!QFileInfo(file).isFile() || !module.open(QIODevice::ReadOnly))
        return 1;
    version.major = NVersion::MAJOR & VERSION_FIELD_MASK;
    version.minor = NVersion::MINOR & VERSION_FIELD_MASK;
    version.build = NVersion::BUILD & VERSION_FIELD_MASK;
    date.day = static_cast<quint8>(NVersion::BUILD_DAY);
    date.month = static_cast<quint8>(NVersion::BUILD_MONTH);
    date.year = static_cast<quint16>(NVersion::BUILD_YEAR);
    return 0;
}

std::u16string CStringUtil::convertStringToBstr(const QString &text)
{
    return text.toStdU16String();
}

QString CStringUtil::convertBstrToString(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

QString CStringUtil::U16StrToAnsiStr(const quint16 *buffer, unsigned length)
{
    if (buffer == nullptr)
        return QString();
    QByteArray bytes;
    bytes.reserve(length);
    for (unsigned i = 0; i < length; ++i) {
        const quint16 word = buffer[i / 2];
        // length counts bytes, two to a word with the low byte first: 0x4241 gives "AB". The
        // buffer must hold length / 2 words, rounded up.
        bytes.append(static_cast<char>(i % 2 == 0 ? word & 0xFFu : word >> 8));
    }
    return NCodePage1252::decode(bytes);
}

void CStringUtil::AnsiStrToU16Str(const QString &text, quint16 *buffer, unsigned length)
{
    if (buffer == nullptr)
        return;
    const QByteArray bytes = NCodePage1252::encode(text);
    for (unsigned i = 0; i < length; ++i) {
        // Text longer than length is cut and shorter text is filled up with zeros; text that fills
        // length gets no terminating zero.
        const quint16 byte = i < static_cast<unsigned>(bytes.size())
                                 ? static_cast<quint8>(bytes.at(i))
                                 : 0;
        quint16 &word = buffer[i / 2];
        // Replaces one half of the word and keeps the other, so with an odd length the high byte
        // of the last word keeps what the caller had there.
        word = i % 2 == 0 ? static_cast<quint16>((word & 0xFF00u) | byte)
                          : static_cast<quint16>((word & 0x00FFu) | (byte << 8));
    }
}

int CStringUtil::getComPortNo(const QString &name)
{
    const qsizetype open = name.lastIndexOf(u'(') + 1;     // 1-based, 0 for none
    const qsizetype close = name.lastIndexOf(u')') + 1;
    // The 1-based place of '(' is also the 0-based index of the character after it. For "USB
    // (COM12)" open is 5, close is 11 and count is 5, which cuts out "COM12". count falls below 1
    // for "()", without a ')' or when the last '(' follows the last ')'.
    const qsizetype count = close - open - 1;
    if (count < 1)
        return -1;
    const QString inner = name.mid(open, count);
    const qsizetype prefix = inner.indexOf(COM_PREFIX);
    if (prefix < 0)
        return -1;
    // Text before the prefix is skipped, but after it only the number and blanks around it may
    // follow.
    const std::optional<qint32> port
        = decimalInt(CStringUtil::trim(inner.mid(prefix + COM_PREFIX.size())));
    return port ? *port : -1;
}

int CStringUtil::findComPortListIndex(const QStringList *list, int port)
{
    // -1 is what getComPortNo returns for a name without a port, so searching for it would match
    // the first such entry.
    if (list == nullptr || port == -1)
        return -1;
    for (qsizetype i = 0; i < list->size(); ++i) {
        if (getComPortNo(list->at(i)) == port)
            return static_cast<int>(i);
    }
    return -1;
}
