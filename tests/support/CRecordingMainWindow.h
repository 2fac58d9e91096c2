/*
 * Turns each report into one text line and appends it to a list under a mutex, so a worker thread
 * may report while the test reads or clears the lines.
 */
#pragma once

#include "CMainWindowReports.h"

#include <QString>
#include <QStringList>

#include <mutex>

// Records the reports of the device operations, one line each: "status <index> <state>
// <clear 0/1>", "step <amount>" and "init <maximum> <text 0/1>".
class CRecordingMainWindow : public CMainWindowReports
{
public:
    void statusText(int textIndex, EStateStatusBar state, bool clearLater) override
    {
        // A true flag is written as 1: index 3, state 1 and true give "status 3 1 1".
        _add(QStringLiteral("status %1 %2 %3").arg(textIndex).arg(int(state)).arg(clearLater));
    }
    void progressStep(int amount) override { _add(QStringLiteral("step %1").arg(amount)); }
    void progressInit(int maximum, bool showText) override
    {
        _add(QStringLiteral("init %1 %2").arg(maximum).arg(showText));
    }

    QStringList lines() const
    {
        const std::scoped_lock lock(m_lock);
        // A copy made under the lock, so later reports don't change it.
        return m_lines;
    }
    void clear()
    {
        const std::scoped_lock lock(m_lock);
        m_lines.clear();
    }

private:
    void _add(const QString &line)
    {
        const std::scoped_lock lock(m_lock);
        m_lines.append(line);
    }

    mutable std::mutex m_lock;
    QStringList m_lines;
};
