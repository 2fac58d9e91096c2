/*
 * Keeps a text log on one C stream that the object owns. Both constructors open the file and write
 * a start line; a failed open shows only in the null stream, which isOpen reports and writeLogData
 * answers with 1. writeLogDataAdv takes another path: it gives up the object's stream, appends to
 * the default log and closes it again, so later writeLogData calls on that object return 1.
 */
#include "CLogFile.h"

#include "CPath.h"

#include "NMessageBox.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <exception>

namespace
{
const QString DEFAULT_MODE = QStringLiteral("w+t");
const QString APPEND_MODE = QStringLiteral("a+t");

/// The fopen mode for this system: 't' dropped (text and binary are one here), 'e' added so
/// a started program does not inherit the log; empty for a mode fopen would refuse.
QByteArray posixMode(const QString &mode)
{
    // For example "a+t" becomes "a+" and then "a+e", while "wx" comes back empty because only '+'
    // and 'b' may follow the first letter.
    QString posix = mode;
    posix.remove(u't');
    if (posix.isEmpty() || !QStringLiteral("rwa").contains(posix.front()))
        return {};
    for (const QChar flag : QStringView(posix).mid(1)) {
        if (!QStringLiteral("+b").contains(flag))
            return {};
    }
    return posix.toLatin1() + 'e';
}
} // namespace

CLogFile::CLogFile()
{
    (void)_openFile(defaultFileName(), DEFAULT_MODE);
}

CLogFile::CLogFile(const QString &fileName, const QString &mode)
{
    (void)_openFile(fileName, mode);
}

CLogFile::~CLogFile()
{
    _closeFile();
}

QString CLogFile::defaultFileName()
{
    return CPath().getKQExePath() + QLatin1String(DEFAULT_FILE_NAME);
}

bool CLogFile::_openStream(const QString &fileName, const QString &mode)
{
    // Closed before the open, since reset() alone would run fopen first and have two streams open
    // for a moment, perhaps on the same log. A refused mode therefore also leaves the object
    // without a file.
    _closeFile();
    const QByteArray openMode = posixMode(mode);
    if (openMode.isEmpty())
        return false;
    m_file.reset(std::fopen(QFile::encodeName(fileName).constData(), openMode.constData()));
    if (!m_file)
        return false;
    // setvbuf has to come before any other operation on the stream, so it stands here and not with
    // the writes.
    std::setvbuf(m_file.get(), nullptr, _IONBF, 0);   // a line reaches the file in one write
    return true;
}

int CLogFile::_openFile(const QString &fileName, const QString &mode)
{
    if (!_openStream(fileName, mode))
        return 1;
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const QByteArray startLine = ("Log Start: " + locale.toString(now.time(), QLocale::ShortFormat)
                                  + ", " + locale.toString(now.date(), QLocale::ShortFormat)
                                  + "\n\n")
                                     .toUtf8();
    std::fwrite(startLine.constData(), 1, size_t(startLine.size()), m_file.get());
    return 0;
}

void CLogFile::_closeFile()
{
    m_file.reset();
}

int CLogFile::writeLogData(const QString &text)
{
    if (!m_file)
        return 1;
    return _writeLine(text);
}

int CLogFile::writeLogDataAdv(const QString &text)
{
    _closeFile();
    // Append mode keeps what the log holds, and _openStream adds no start line as _openFile would.
    if (!_openStream(defaultFileName(), APPEND_MODE))
        return 1;
    const int result = _writeLine(text);
    _closeFile();
    return result;
}

int CLogFile::_writeLine(const QString &text)
{
    try {
        if (text.isEmpty())
            return 0;
        // Text and newline are joined first so that one fwrite carries the line and one byte count
        // tells whether all of it was written.
        const QByteArray line = text.toUtf8() + '\n';
        const size_t written = std::fwrite(line.constData(), 1, size_t(line.size()), m_file.get());
        if (written == size_t(line.size()))
            return 0;
        std::clearerr(m_file.get());                  // the next line gets its own chance
        return 1;
    } catch (const std::exception &error) {
        NMessageBox::show(QStringLiteral("Error occured while writing log data!"),
                          QString::fromLocal8Bit(error.what()), EMsgButtons::Ok, EMsgIcon::Error);
        return 1;
    }
}
