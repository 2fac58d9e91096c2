/*
 * Saves a window's geometry and state as five numbers in an INI value and puts them back.
 * getPosFormFile parses the value and lets placedGeometry fit the rectangle to the current screens
 * before it moves the window. A maximized window skips that step, because its stored rectangle is
 * not used.
 */
#include "CWindowPos.h"

#include "CStringUtil.h"

#include "CIniFile.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace
{
// Serves as the default for readString, so a stored "error" in any letter case also counts as no
// value.
const QString VALUE_MISSING = QStringLiteral("error");
constexpr size_t STORED_NUMBERS = 5;
// Only the low byte of the stored state is compared: 258 (0x102) still reads as 2, maximized.
constexpr int STATE_MASK = 0xFF;
constexpr int MIN_VISIBLE_PIXELS = 50;     // enough of a window to grab and move it

int visibleArea(const QRect &rect, const QScreen *screen)
{
    const QRect visible = rect.intersected(screen->availableGeometry());
    return visible.isEmpty() ? 0 : visible.width() * visible.height();
}

// The screen that shows most of the rectangle, null when none shows any of it.
QScreen *screenShowing(const QRect &rect)
{
    QScreen *best = nullptr;
    int bestArea = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const int area = visibleArea(rect, screen);
        // A strict comparison: on equal areas the earlier screen wins, and an area of 0 leaves the
        // result null.
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

bool isReachable(const QRect &rect, const QScreen *screen)
{
    // A window smaller than the limit must show completely in that direction: one 30 pixels wide
    // needs all 30.
    const QRect visible = rect.intersected(screen->availableGeometry());
    return visible.width() >= std::min(MIN_VISIBLE_PIXELS, rect.width())
           && visible.height() >= std::min(MIN_VISIBLE_PIXELS, rect.height());
}

QRect defaultGeometry()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return {0, 0, CWindowPos::DEFAULT_WIDTH, CWindowPos::DEFAULT_HEIGHT};
    const QRect work = primary->availableGeometry();
    QRect rect(0, 0, std::min(CWindowPos::DEFAULT_WIDTH, work.width()),
               std::min(CWindowPos::DEFAULT_HEIGHT, work.height()));
    rect.moveCenter(work.center());
    return rect;
}

// The stored rectangle limited to the work area of its screen; the default rectangle when
// it is empty or no screen shows enough of it.
QRect placedGeometry(QRect rect)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return defaultGeometry();
    const QScreen *screen = screenShowing(rect);
    // Screens exist but none shows the rectangle. With no screens at all the stored rectangle is
    // returned unchanged below.
    if (!screen && !QGuiApplication::screens().isEmpty())
        return defaultGeometry();
    if (!screen)
        return rect;
    const QRect work = screen->availableGeometry();
    // Only the size is cut, the top left corner stays, so the reach is tested afterwards. On a
    // 1920 pixel wide work area from 0, left 1900 with width 3000 becomes width 1920, shows 20
    // pixels and gives the default.
    rect.setWidth(std::min(rect.width(), work.width()));
    rect.setHeight(std::min(rect.height(), work.height()));
    return isReachable(rect, screen) ? rect : defaultGeometry();
}

int stateOf(const QWidget *form)
{
    // Minimized is tested first, so it wins when a window carries both states.
    if (form->isMinimized())
        return CWindowPos::STATE_MINIMIZED;
    if (form->isMaximized())
        return CWindowPos::STATE_MAXIMIZED;
    return CWindowPos::STATE_NORMAL;
}
} // namespace

CWindowPos::CWindowPos(const QString &iniFileName)
    : m_iniFile(std::make_unique<CIniFile>(iniFileName))
{
}

CWindowPos::~CWindowPos() = default;

bool CWindowPos::getPosFormFile(QWidget *form)
{
    if (!form)
        return false;
    const QString value = m_iniFile->readString(QLatin1String(SECTION_COMMON),
                                                QLatin1String(KEY_MAIN_FORM), VALUE_MISSING);
    if (value.compare(VALUE_MISSING, Qt::CaseInsensitive) == 0)
        return false;
    const std::vector<int> numbers = CStringUtil::stringToIntVector(value);
    // Numbers after the fifth are ignored.
    if (numbers.size() < STORED_NUMBERS)
        return false;
    if ((numbers[4] & STATE_MASK) == STATE_MAXIMIZED) {
        form->setWindowState(Qt::WindowMaximized);
        return true;
    }
    const QRect rect = placedGeometry(QRect(numbers[0], numbers[1], numbers[2], numbers[3]));
    // A stored minimized state comes through here too, so that window returns in the normal state.
    form->setWindowState(Qt::WindowNoState);
    form->move(rect.topLeft());
    form->resize(rect.size());
    return true;
}

bool CWindowPos::setPosToFile(QWidget *form)
{
    if (!form)
        return false;
    // x() and y() include the window frame while width() and height() leave it out, the same
    // pairing that move() and resize() use on restoring.
    const std::vector<int> numbers = {form->x(), form->y(), form->width(), form->height(),
                                      stateOf(form)};
    return m_iniFile->writeString(QLatin1String(SECTION_COMMON), QLatin1String(KEY_MAIN_FORM),
                                  CStringUtil::intVectorToString(numbers));
}
