#pragma once

#include "qvndata_export.h"

#include <QByteArray>
#include <QString>

// Reads the lines of a legacy text file held in memory, in the predecessor's way: a line
// longer than the limit goes on as the next line, each line is cut at its first line feed,
// carriage return or zero byte, and empty lines are skipped. Texts are Windows-1252.
class QVNDATA_EXPORT CLegacyLineReader
{
public:
    static constexpr int MAX_LINE_LENGTH = 254;
    static constexpr int MAX_VERSION_LINE_LENGTH = 199;    ///< the version-line search

    explicit CLegacyLineReader(QByteArray bytes);

    /// The next non-empty line of at most maxLength characters; false at the end.
    bool readLine(QString &line, int maxLength = MAX_LINE_LENGTH);
    /// Where the line last returned by readLine began.
    qsizetype lineStart() const { return m_lineStart; }
    qsizetype position() const { return m_position; }
    /// Clamped to the file.
    void setPosition(qsizetype position);
    void rewind() { setPosition(0); }

private:
    QByteArray m_bytes;
    qsizetype m_position = 0;
    qsizetype m_lineStart = 0;
};
