/*
 * Keeps the time of the last paint: after one at 1000 ms, a non-final step at 1049 waits and one
 * at 1050 paints.
 */
#include "CRepaintPace.h"

#include "NClock.h"

void CRepaintPace::painted()
{
    m_lastPaint = NClock::tickCount();
}

bool CRepaintPace::due(bool final)
{
    const std::chrono::milliseconds now = NClock::tickCount();
    if (!final && m_lastPaint && now - *m_lastPaint < INTERVAL)
        return false;
    m_lastPaint = now;
    return true;
}
