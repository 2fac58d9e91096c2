/*
 * Turns the text of a firmware file into the byte blocks a download sends, and refuses the whole
 * file at the first rule it breaks. readDataRecords loads the file and hands the text to
 * dataRecords, which cuts it into lines, has parseLine check each record by itself, and then
 * checks the order, number and kind of the records. Each check reports through fail, with the line
 * number put in front once a line is known. Results reach the caller only after the last check has
 * passed. formatLine goes the other way and builds a record line.
 */
#include "NSRecordFile.h"

#include "CConverter.h"

#include "NLimitedRead.h"

#include <array>

namespace
{
constexpr int TYPE_OFFSET = 1;
constexpr int COUNT_OFFSET = 2;
constexpr int FIELDS_OFFSET = 4;            ///< address, data and checksum follow the count
constexpr int DIGITS_PER_BYTE = 2;
constexpr int NO_RECORD_TYPE = -1;
// The sum is taken modulo 256. For S9030000FC the bytes 03, 00, 00 and FC add up to FF, so the
// record is good.
constexpr quint8 CHECKSUM_SUM = 0xFF;       ///< count, fields and checksum add up to this

// Address width per record type; 0 for the reserved S4.
constexpr std::array<int, 10> ADDRESS_WIDTH = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

// Returns false in every case, so a failed check can set its reason and leave in one statement. A
// null errorText drops the reason.
bool fail(QString *errorText, const QString &reason)
{
    if (errorText != nullptr)
        *errorText = reason;
    return false;
}

// Narrower than isAnyDataType: an S2 record is counted and checked for mixing, but never
// collected.
bool isDataType(int type)
{
    return type == 1 || type == 3;
}

/// S1, S2 and S3: what a count record counts.
bool isAnyDataType(int type)
{
    return type >= 1 && type <= 3;
}

bool isCountType(int type)
{
    return type == 5 || type == 6;
}

bool isTerminationType(int type)
{
    return type >= 7 && type <= 9;
}

/// The number a count record carries in its address field.
qint64 countOf(const NSRecordFile::sRecord &record)
{
    qint64 count = 0;
    // Reads the number high byte first: address bytes 01 02 give 1 * 256 + 2 = 258. The cast to
    // quint8 matters where char is signed, since a byte from 80 up would otherwise set all the
    // higher bits. parseLine has already made sure that the address bytes are there.
    for (qsizetype i = 0; i < ADDRESS_WIDTH[record.type]; ++i)
        count = (count << 8) | quint8(record.addressAndData[i]);
    return count;
}

/// Whether the line, blanks aside, begins like an S1, S2 or S3 record, whole or not.
bool looksLikeDataRecord(QByteArrayView line)
{
    // Looser than parseLine on purpose: leading blanks and a small 's' count too, so a damaged
    // data record behind a section is still noticed.
    line = line.trimmed();
    return line.size() >= 2 && (line[0] == 'S' || line[0] == 's') && line[1] >= '1'
           && line[1] <= '3';
}
} // namespace

bool NSRecordFile::parseLine(QByteArrayView line, sRecord *record, QString *errorText)
{
    if (line.size() < FIELDS_OFFSET || line[0] != 'S')
        return fail(errorText, QStringLiteral("not an S-record"));
    const char typeDigit = line[TYPE_OFFSET];
    // The range test must come first, because the digit is then used as an index into
    // ADDRESS_WIDTH. Width 0 refuses S4 here.
    if (typeDigit < '0' || typeDigit > '9' || ADDRESS_WIDTH[typeDigit - '0'] == 0)
        return fail(errorText, QStringLiteral("unknown record type S%1").arg(QChar(typeDigit)));
    const int type = typeDigit - '0';
    if ((line.size() - COUNT_OFFSET) % DIGITS_PER_BYTE != 0)
        return fail(errorText, QStringLiteral("odd number of hex digits"));

    QByteArray bytes;                       // count, fields, checksum
    bytes.reserve((line.size() - COUNT_OFFSET) / DIGITS_PER_BYTE);
    // The even length checked above keeps line[i + 1] inside the line. The length of at least
    // FIELDS_OFFSET gives at least one pair, so bytes[0] exists below.
    for (qsizetype i = COUNT_OFFSET; i < line.size(); i += DIGITS_PER_BYTE) {
        const int high = CConverter::hexDigitValue(line[i]);
        const int low = CConverter::hexDigitValue(line[i + 1]);
        if (high < 0 || low < 0)
            return fail(errorText, QStringLiteral("not a hex digit at column %1").arg(i + 1));
        bytes.append(char(high * 16 + low));
    }
    const int count = quint8(bytes[0]);
    // The count covers address, data and checksum but not itself: in S9030000FC it is 3, and 3
    // bytes follow it.
    if (count != bytes.size() - 1) {
        return fail(errorText, QStringLiteral("count %1 but %2 bytes follow")
                                   .arg(count)
                                   .arg(bytes.size() - 1));
    }
    // The 1 is for the checksum. After this check the address is complete, which countOf and
    // dataRecords rely on.
    if (count < ADDRESS_WIDTH[type] + 1)
        return fail(errorText, QStringLiteral("count %1 too small for its address").arg(count));
    quint8 sum = 0;
    for (const char byte : std::as_const(bytes))
        sum += quint8(byte);
    if (sum != CHECKSUM_SUM)
        return fail(errorText, QStringLiteral("wrong checksum"));
    // The record is written only after all checks, so a refused line leaves it as it was; null
    // asks for the check alone.
    if (record != nullptr) {
        record->type = type;
        // Leaves out the count in front and the checksum at the end: a count of 3 gives 2 bytes.
        record->addressAndData = bytes.sliced(1, count - 1);
    }
    return true;
}

QByteArray NSRecordFile::formatLine(int type, QByteArrayView addressAndData)
{
    QByteArray bytes;
    // The 1 counts the checksum. The count is a single byte, so at most 254 bytes of address and
    // data can be described.
    bytes.append(char(addressAndData.size() + 1));
    bytes.append(addressAndData);
    quint8 sum = 0;
    for (const char byte : std::as_const(bytes))
        sum += quint8(byte);
    // Brings the byte sum to CHECKSUM_SUM: for type 9 and two zero bytes the sum is 3, the
    // checksum is FC, and the line becomes S9030000FC.
    bytes.append(char(CHECKSUM_SUM - sum));
    return 'S' + QByteArray::number(type) + bytes.toHex().toUpper();
}

bool NSRecordFile::dataRecords(QByteArrayView text, QList<QByteArray> *records,
                               QString *errorText)
{
    QList<QByteArray> found;
    int dataType = NO_RECORD_TYPE;          // S1, S2 or S3: a file holds one kind
    qint64 anyDataCount = 0;
    bool ended = false;                     // a count or termination record has come
    bool inSection = false;
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        ++lineNumber;
        // A last line without a line feed runs to the end of the text. A line feed at the very end
        // opens no further line, so it is not taken for an empty one.
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        const QString where = QStringLiteral("line %1: ").arg(lineNumber);
        // Tested before inSection, so further section headings pass as well. It does not set
        // ended: the count or termination record must still have come before.
        if (line.startsWith('[')) {
            inSection = true;           // the INI section an ".s3" file carries after its records
            continue;
        }
        if (inSection) {
            if (looksLikeDataRecord(line))
                return fail(errorText, where + QStringLiteral("data record after a section"));
            continue;
        }
        if (line.isEmpty())
            return fail(errorText, where + QStringLiteral("empty line"));
        sRecord record;
        QString reason;
        if (!parseLine(line, &record, &reason))
            return fail(errorText, where + reason);
        if (isCountType(record.type)) {
            // S2 records are in anyDataCount too, so the comparison holds for whatever kind of
            // data record the file has.
            if (countOf(record) != anyDataCount) {
                return fail(errorText, where + QStringLiteral("count record of %1 after %2 "
                                                              "data records")
                                                   .arg(countOf(record))
                                                   .arg(anyDataCount));
            }
            ended = true;
            continue;
        }
        if (isTerminationType(record.type)) {
            ended = true;
            continue;
        }
        if (!isAnyDataType(record.type))
            continue;
        if (ended) {
            return fail(errorText, where + QStringLiteral("data record after a count or "
                                                          "termination record"));
        }
        // Counted before the type checks below, as the count record speaks of all data records.
        ++anyDataCount;
        if (dataType != NO_RECORD_TYPE && record.type != dataType) {
            return fail(errorText, where + QStringLiteral("S%1 and S%2 records mixed")
                                               .arg(dataType)
                                               .arg(record.type));
        }
        dataType = record.type;
        if (!isDataType(record.type))
            continue;
        // The limit includes the address: of 121 bytes an S3 record has 4 for the address and 117
        // for data.
        if (record.addressAndData.size() > MAX_RECORD_BYTES) {
            return fail(errorText, where + QStringLiteral("%1 bytes do not fit one telegram")
                                               .arg(record.addressAndData.size()));
        }
        if (record.addressAndData.size() <= ADDRESS_WIDTH[record.type])
            return fail(errorText, where + QStringLiteral("record without data"));
        found.append(record.addressAndData);
    }
    // Asked before the check for the end, so a file with S2 records only gets this reason even if
    // it is cut short as well.
    if (found.isEmpty())
        return fail(errorText, QStringLiteral("no S1 or S3 record"));
    if (!ended) {
        return fail(errorText, QStringLiteral("no count or termination record after the last "
                                              "data record: the file is cut short"));
    }
    if (records != nullptr)
        *records = found;
    return true;
}

bool NSRecordFile::readDataRecords(const QString &path, QList<QByteArray> *records,
                                   QString *errorText)
{
    QByteArray text;
    QString reason;
    // The size limit goes into the read itself, so an oversized file is refused there. Reasons
    // from dataRecords name the line but not the path; the other failures name the path.
    switch (NLimitedRead::readWhole(path, MAX_FILE_SIZE, text, &reason)) {
    case NLimitedRead::EResult::Read:
        return dataRecords(text, records, errorText);
    case NLimitedRead::EResult::TooLarge:
        return fail(errorText, QStringLiteral("%1 is too large for a firmware file").arg(path));
    case NLimitedRead::EResult::CannotOpen:
        return fail(errorText, QStringLiteral("cannot open %1: %2").arg(path, reason));
    case NLimitedRead::EResult::CannotRead:
        break;
    }
    return fail(errorText, QStringLiteral("cannot read %1: %2").arg(path, reason));
}
