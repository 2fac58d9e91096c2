/*
 * Runs a page's refresh callback on a timer that follows the page's visibility: an event filter
 * starts it on show and stops it on hide, and each timeout passes the test of isOpen() before the
 * callback gets the data model.
 */
#include "CPageRefresh.h"

#include "CDeviceOperationScope.h"

#include <QEvent>
#include <QWidget>

CPageRefresh::CPageRefresh(QWidget *page, const CCustomData *data,
                           std::chrono::milliseconds interval, FRefresh refresh)
    : QTimer(page)
    , m_page(page)
    , m_data(data)
    , m_refresh(std::move(refresh))
{
    setInterval(interval);
    connect(this, &QTimer::timeout, this, &CPageRefresh::tick);
    if (!m_page)
        return;
    m_page->installEventFilter(this);
    // A page already on screen sends no new Show event, so the timer starts here.
    if (m_page->isVisible())
        start();
}

bool CPageRefresh::isOpen() const
{
    return m_page && m_page->isVisible() && !CDeviceOperationScope::isRunning();
}

void CPageRefresh::tick()
{
    if (!isOpen() || !m_data || !m_refresh)
        return;
    m_refresh(*m_data);
}

bool CPageRefresh::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page) {
        if (event->type() == QEvent::Show)
            start();
        else if (event->type() == QEvent::Hide)
            stop();
    }
    return QTimer::eventFilter(watched, event);
}
