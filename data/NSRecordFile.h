#pragma once

#include "qvndata_export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Motorola S-record firmware files. Every record of a file is checked before any of it is
// used, so a download never starts on a file it cannot send whole; the version page judges a
// file by the same reader before it offers the download. Lines end in LF or CR LF.
namespace NSRecordFile
{
/// Address and data of one record: what one telegram carries.
constexpr int MAX_RECORD_BYTES = 121;
/// Far above any firmware of the drives; guards the memory of a wrong file.
constexpr qint64 MAX_FILE_SIZE = 64 * 1024 * 1024;

// One checked record line.
struct sRecord
{
    int type = 0;                   ///< the digit after the 'S'
    QByteArray addressAndData;      ///< binary, without count and checksum
};

/// Checks one line without its line end: "S", a type digit, the count, as many bytes as it
/// says, the last one the checksum. The reason goes to errorText on failure.
[[nodiscard]] QVNDATA_EXPORT bool parseLine(QByteArrayView line, sRecord *record,
                                            QString *errorText = nullptr);

/// The record line (without line end) of that type for address and data, with count and
/// checksum: what parseLine reads back.
QVNDATA_EXPORT QByteArray formatLine(int type, QByteArrayView addressAndData);

/// The data records (S1 or S3) of a whole file text in file order, each as the bytes one
/// telegram carries. Header, count and termination records are checked and skipped. A file
/// holds data records of one type only: the download sends no S2 record, so S2 records beside
/// S1 or S3 records are refused, as are S1 and S3 mixed, and a file of S2 records only has no
/// data record. A line opening an INI section ("[") ends the records (".s3" files carry one
/// after them); only after it may a line be empty or other than a record, though none may
/// look like an S1, S2 or S3 record (only a part would go out). The records end as the format
/// ends them: a count record (S5, S6) or a termination record (S7, S8, S9) follows the last
/// data record, a count record counts the data records before it, and no data record follows
/// a count or termination record; so a file cut short at a line end is refused, and so are
/// files put one after the other. False also when a data record carries no data or more than
/// MAX_RECORD_BYTES, or when there is no data record.
[[nodiscard]] QVNDATA_EXPORT bool dataRecords(QByteArrayView text, QList<QByteArray> *records,
                                              QString *errorText = nullptr);

/// As dataRecords, from the file at path (at most MAX_FILE_SIZE bytes).
[[nodiscard]] QVNDATA_EXPORT bool readDataRecords(const QString &path,
                                                  QList<QByteArray> *records,
                                                  QString *errorText = nullptr);
} // namespace NSRecordFile
