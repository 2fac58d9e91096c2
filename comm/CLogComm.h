#pragma once

#include "qvncomm_export.h"

#include <QString>

#include <cstdio>
#include <mutex>

// The communication log: one line per sent telegram, received byte or telegram, link message
// and system error, each stamped with the milliseconds since the line before. Lines of several
// threads may interleave, each line stays whole.
class QVNCOMM_EXPORT CLogComm
{
public:
    enum ELogDataType : int
    {
        E_LOG_SENT = 0,
        E_LOG_RECEIVED = 1,
        E_LOG_MESSAGE = 2,
        E_LOG_SYSTEM_ERROR = 3,     ///< the text brings its own line end
    };

    CLogComm();
    virtual ~CLogComm();
    CLogComm(const CLogComm &) = delete;
    CLogComm &operator=(const CLogComm &) = delete;

    /// Opens the file with an fopen mode ("wt", "at", ...) and writes the header; 0 or 1.
    int openLogFile(const QString &name, const QString &mode);
    void closeLogFile();
    /// One line; 0 when written, 1 without an open file or when the write failed.
    int writeLogData(const QString &text, ELogDataType type);

    static QString tagOf(int type);

private:
    std::mutex m_lock;
    quint32 m_lastTick = 0;
    std::FILE *m_file = nullptr;
};
