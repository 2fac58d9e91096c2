/*
 * The constructor installs the object through setMainForm and keeps the pointer that call returns;
 * the destructor passes that pointer back. Nested recorders must therefore end in reverse order of
 * their creation.
 */
#pragma once

#include "CMainFormMessages.h"

#include <QList>

// Stands in for the main form while it lives: records every message and help command and
// answers each message with answer().
class CMainFormRecorder : public CMainFormMessages
{
public:
    struct sMessage
    {
        unsigned message = 0;
        int wParam = 0;
        int lParam = 0;
        // Compares all three fields, so a test can check the whole of messages() against an
        // expected list, order included.
        bool operator==(const sMessage &) const = default;
    };
    struct sHelp
    {
        unsigned command = 0;
        int data = 0;
        bool operator==(const sHelp &) const = default;
    };

    CMainFormRecorder() : m_previous(setMainForm(this)) {}
    ~CMainFormRecorder() override { setMainForm(m_previous); }
    CMainFormRecorder(const CMainFormRecorder &) = delete;
    CMainFormRecorder &operator=(const CMainFormRecorder &) = delete;

    int perform(unsigned message, int wParam, int lParam) override
    {
        m_messages.append({message, wParam, lParam});
        // The same answer goes to each message until answer() sets another; it is 0 at first.
        return m_answer;
    }
    void applicationHelp(unsigned command, int data) override { m_help.append({command, data}); }

    void answer(int result) { m_answer = result; }
    const QList<sMessage> &messages() const { return m_messages; }
    const QList<sHelp> &help() const { return m_help; }

private:
    QList<sMessage> m_messages;
    QList<sHelp> m_help;
    int m_answer = 0;
    CMainFormMessages *m_previous = nullptr;
};
