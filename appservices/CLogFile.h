#pragma once

#include "qvnutilities_export.h"

#include <QString>

#include <cstdio>
#include <memory>

// A plain text log: a start line with the time and date, then one line per written text.
// Every line is flushed as it is written, so a crash loses nothing already logged.
class QVNUTILITIES_EXPORT CLogFile
{
public:
    static constexpr const char *DEFAULT_FILE_NAME = "quorivanth.log";

    /// Creates or empties the default log in the program directory.
    CLogFile();
    /// Opens the file with an fopen mode ("wt", "at", "a+t", ...); 't' is accepted and ignored.
    CLogFile(const QString &fileName, const QString &mode);
    virtual ~CLogFile();
    CLogFile(const CLogFile &) = delete;
    CLogFile &operator=(const CLogFile &) = delete;

    /// 0 when the line was written, 1 without an open file or when the write failed.
    /// An empty text writes nothing and gives 0.
    int writeLogData(const QString &text);
    /// Appends one line to the default log, opened and closed for this call only. The
    /// object's own file is closed first and stays closed.
    int writeLogDataAdv(const QString &text);

    bool isOpen() const { return m_file != nullptr; }

    static QString defaultFileName();

private:
    struct sFileCloser
    {
        void operator()(std::FILE *file) const { std::fclose(file); }
    };

    /// Opens without a start line; false when the mode is no fopen mode or the open fails.
    bool _openStream(const QString &fileName, const QString &mode);
    int _openFile(const QString &fileName, const QString &mode);
    void _closeFile();
    int _writeLine(const QString &text);

    std::unique_ptr<std::FILE, sFileCloser> m_file;     // owned; null while no file is open
};
