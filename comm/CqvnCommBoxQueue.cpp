/*
 * Takes boxes from other threads into a mutex-guarded deque that a single queued call on the GUI
 * thread empties. The showing flag links the two sides: the post that sets it schedules the call,
 * and the call clears it once it finds the deque empty.
 */
#include "CqvnCommBoxQueue.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

CqvnCommBoxQueue::CqvnCommBoxQueue()
    : m_guiContext(std::make_unique<QObject>())
{
    if (const QCoreApplication *app = QCoreApplication::instance())
        m_guiContext->moveToThread(app->thread());
}

CqvnCommBoxQueue::~CqvnCommBoxQueue() = default;

void CqvnCommBoxQueue::post(const sMessageBox &box)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        NMessageBox::show(box);
        return;
    }
    {
        const std::scoped_lock lock(m_boxes->lock);
        const bool known = std::any_of(m_boxes->waiting.cbegin(), m_boxes->waiting.cend(),
                                       [&box](const sMessageBox &waiting) {
                                           return waiting.text == box.text;
                                       });
        if (known)
            return;
        m_boxes->waiting.push_back(box);
        if (m_boxes->showing)
            return;                         // the running _showAll takes it
        m_boxes->showing = true;
    }
    QMetaObject::invokeMethod(m_guiContext.get(), [boxes = m_boxes]() { _showAll(*boxes); },
                              Qt::QueuedConnection);
}

int CqvnCommBoxQueue::pending() const
{
    const std::scoped_lock lock(m_boxes->lock);
    return int(m_boxes->waiting.size());
}

void CqvnCommBoxQueue::_showAll(sBoxes &boxes)
{
    for (;;) {
        sMessageBox box;
        {
            const std::scoped_lock lock(boxes.lock);
            if (boxes.waiting.empty()) {
                // Cleared under the same lock that found the deque empty, so a post coming just
                // after sees false and schedules a new call instead of leaving its box stranded.
                boxes.showing = false;
                return;
            }
            // Copied and left at the front until closed, so a repeat of its text is still dropped
            // and pending() counts it.
            box = boxes.waiting.front();
        }
        NMessageBox::show(box);             // modal: later boxes wait in the queue
        const std::scoped_lock lock(boxes.lock);
        boxes.waiting.pop_front();
    }
}
