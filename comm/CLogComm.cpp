/*
 * Writes the log through stdio, with opening, closing and writing under one mutex. A line can be
 * written only between openLogFile and closeLogFile; outside that span writeLogData returns 1.
 * Each line is flushed at once, so what was logged is with the system even if the program dies.
 */
#include "CLogComm.h"

#include "NClock.h"
#include "NMessageBox.h"

#include <QDateTime>
#include <QLocale>

#include <exception>

CLogComm::CLogComm() = default;

CLogComm::~CLogComm()
{
    closeLogFile();
}

int CLogComm::openLogFile(const QString &name, const QString &mode)
{
    QString posixMode = mode;
    posixMode.remove(u't');                    // text mode is the only mode here
    // Tested after the "t" is gone, so "t" alone counts as empty and is refused before the open
    // file is touched.
    if (posixMode.isEmpty() || !QStringLiteral("rwa").contains(posixMode.front()))
        return 1;
    const std::scoped_lock lock(m_lock);
    // The file open before is closed first; when the new one cannot be opened, no log is left
    // open.
    if (m_file)
        std::fclose(m_file);
    m_file = std::fopen(name.toLocal8Bit().constData(), posixMode.toLatin1().constData());
    if (!m_file)
        return 1;
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const QByteArray header = ("Log Start: " + locale.toString(now.time(), "HH:mm:ss") + ", "
                               + locale.toString(now.date(), QLocale::ShortFormat) + "\n\n")
                                  .toUtf8();
    std::fwrite(header.constData(), 1, size_t(header.size()), m_file);
    std::fflush(m_file);
    return 0;
}

void CLogComm::closeLogFile()
{
    const std::scoped_lock lock(m_lock);
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

QString CLogComm::tagOf(int type)
{
    switch (type) {
    case E_LOG_SENT:
        return QStringLiteral(" S  : ");
    case E_LOG_RECEIVED:
        return QStringLiteral(" R  : ");
    case E_LOG_MESSAGE:
        return QStringLiteral(" M  : ");
    case E_LOG_SYSTEM_ERROR:
        return QStringLiteral(" OS : ");
    default:
        return QStringLiteral(" ?  : ");
    }
}

int CLogComm::writeLogData(const QString &text, ELogDataType type)
{
    try {
        const std::scoped_lock lock(m_lock);
        if (!m_file)
            return 1;
        const auto tick = quint32(NClock::tickCount().count());
        // Unsigned subtraction stays right when the 32-bit tick wraps: from 4294967290 to 10 gives
        // 0000000016.
        QString line = QStringLiteral("%1").arg(tick - m_lastTick, 10, 10, QLatin1Char('0'))
                       + tagOf(type) + text;
        if (type >= E_LOG_SENT && type <= E_LOG_MESSAGE)
            line += u'\n';
        m_lastTick = tick;
        const QByteArray bytes = line.toUtf8();
        const size_t written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_file);
        std::fflush(m_file);
        return written == size_t(bytes.size()) ? 0 : 1;
    } catch (const std::exception &error) {
        // The lock went with the try block, so other threads are not held up while the box is
        // open.
        NMessageBox::show(QStringLiteral("Error occured while writing log data!"),
                          QString::fromLocal8Bit(error.what()), EMsgButtons::Ok, EMsgIcon::Error);
        return 1;
    }
}
