#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <mutex>

// The program's log lines (qDebug, qCWarning and the like, of any thread) while it lives,
// kept here instead of going to stderr.
class CLogLines
{
public:
    CLogLines()
    {
        const std::scoped_lock lock(s_lock);
        s_active = this;
        m_previous = qInstallMessageHandler(&CLogLines::_take);
    }
    ~CLogLines()
    {
        const std::scoped_lock lock(s_lock);        // no line is being taken meanwhile
        qInstallMessageHandler(m_previous);
        s_active = nullptr;
    }
    CLogLines(const CLogLines &) = delete;
    CLogLines &operator=(const CLogLines &) = delete;

    QStringList lines() const
    {
        const std::scoped_lock lock(s_lock);
        return m_lines;
    }

private:
    static void _take(QtMsgType, const QMessageLogContext &context, const QString &text)
    {
        const std::scoped_lock lock(s_lock);
        if (s_active) {
            s_active->m_lines.append(QString::fromLatin1(context.category ? context.category : "")
                                     + QStringLiteral(": ") + text);
        }
    }

    static inline std::mutex s_lock;
    static inline CLogLines *s_active = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_lines;
};
