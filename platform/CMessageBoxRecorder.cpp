/*
 * Takes the place of the message box hook on construction and puts the former one back on
 * destruction, so nested recorders must be destroyed in reverse order of creation. In between,
 * show records each box and takes its answer from the queue that answer fills. One mutex guards
 * both, and the readers return copies made under it.
 */
#include "CMessageBoxRecorder.h"

CMessageBoxRecorder::CMessageBoxRecorder(EMsgResult defaultAnswer)
    : m_defaultAnswer(defaultAnswer)
{
    m_previous = NMessageBox::setHook(this);
}

CMessageBoxRecorder::~CMessageBoxRecorder()
{
    NMessageBox::setHook(m_previous);
}

EMsgResult CMessageBoxRecorder::show(const sMessageBox &box)
{
    const std::scoped_lock lock(m_lock);
    m_boxes.append(box);
    if (m_script.empty())
        return m_defaultAnswer;
    const EMsgResult result = m_script.front();
    m_script.pop_front();
    return result;
}

void CMessageBoxRecorder::answer(EMsgResult result)
{
    const std::scoped_lock lock(m_lock);
    m_script.push_back(result);
}

QList<sMessageBox> CMessageBoxRecorder::boxes() const
{
    const std::scoped_lock lock(m_lock);
    return m_boxes;
}

QStringList CMessageBoxRecorder::texts() const
{
    const std::scoped_lock lock(m_lock);
    QStringList texts;
    for (const sMessageBox &box : m_boxes)
        texts.append(box.text);
    return texts;
}

int CMessageBoxRecorder::count() const
{
    const std::scoped_lock lock(m_lock);
    return int(m_boxes.size());
}

sMessageBox CMessageBoxRecorder::last() const
{
    const std::scoped_lock lock(m_lock);
    return m_boxes.isEmpty() ? sMessageBox() : m_boxes.last();
}

// Answers still queued are dropped too, so the next box gets the default answer unless new ones
// are queued.
void CMessageBoxRecorder::clear()
{
    const std::scoped_lock lock(m_lock);
    m_boxes.clear();
    m_script.clear();
}
