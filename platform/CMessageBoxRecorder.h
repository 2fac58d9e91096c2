#pragma once

#include "NMessageBox.h"
#include "platform_export.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <mutex>

// Test double for message boxes: installs itself for its lifetime, records every box and
// answers from a script (answer(...)), then with the default answer. Thread-safe.
class PLATFORM_EXPORT CMessageBoxRecorder : public CMessageBoxHook
{
public:
    explicit CMessageBoxRecorder(EMsgResult defaultAnswer = EMsgResult::Ok);
    ~CMessageBoxRecorder() override;
    CMessageBoxRecorder(const CMessageBoxRecorder &) = delete;
    CMessageBoxRecorder &operator=(const CMessageBoxRecorder &) = delete;

    EMsgResult show(const sMessageBox &box) override;

    void answer(EMsgResult result);          ///< queue the answer to the next box
    QList<sMessageBox> boxes() const;
    QStringList texts() const;               ///< the texts of the boxes, in order
    int count() const;
    sMessageBox last() const;                ///< an empty box when none was shown
    void clear();

private:
    mutable std::mutex m_lock;
    QList<sMessageBox> m_boxes;
    std::deque<EMsgResult> m_script;
    EMsgResult m_defaultAnswer;
    CMessageBoxHook *m_previous = nullptr;
};
