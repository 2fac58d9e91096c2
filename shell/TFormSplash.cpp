/*
 * Shows a frameless window at program start with a picture filling it and a thin progress bar near
 * its lower edge. The constructor creates the controls, tries the picture file, falls back to a
 * drawn picture and centres the window last, because a loaded picture may change its size. There
 * is no layout: resizeEvent places both children by hand. The bar is driven from outside, first
 * with a maximum and then in steps, each of which ends in a pause.
 */
#include "TFormSplash.h"

#include "CPath.h"

#include "NClock.h"
#include "NFileLookup.h"

#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <chrono>

namespace
{
constexpr int BAR_HEIGHT = 6;
constexpr int BAR_SIDE_GAP = 24;
constexpr int BAR_BOTTOM_GAP = 14;
constexpr int DESIGN_MAXIMUM = 100;
constexpr int GROWTH_NUMERATOR = 3;          // one and a half times
constexpr int GROWTH_DENOMINATOR = 2;
constexpr int NAME_FONT_PIXELS = 40;

// Counts for the whole process, not per window: _designPicture raises it and designPicturesDrawn
// reports it.
int designDrawings = 0;
} // namespace

TFormSplash::TFormSplash(QWidget *owner)
    : QWidget(owner, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    _buildControls();
    if (!_loadPicture())
        SplashImg->setPixmap(_designPicture());
    // Without a screen the pointer is null and the window keeps its default position.
    // rect().center() is the window's middle measured from its own corner, so the subtraction puts
    // that middle on the middle of the free screen area.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFormSplash::~TFormSplash() = default;

void TFormSplash::_buildControls()
{
    setMinimumSize(MIN_WIDTH, MIN_HEIGHT);
    SplashImg = new QLabel(this);
    SplashImg->setObjectName(QStringLiteral("SplashImg"));
    SplashImg->setScaledContents(true);
    SplashImg->setAlignment(Qt::AlignCenter);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, DESIGN_MAXIMUM);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setFixedHeight(BAR_HEIGHT);
    // resizeEvent uses both child pointers without a check, so both are created before this call.
    resize(MIN_WIDTH, MIN_HEIGHT);
}

QPixmap TFormSplash::_designPicture()
{
    ++designDrawings;
    QPixmap picture(MIN_WIDTH, MIN_HEIGHT);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, MIN_HEIGHT);
    gradient.setColorAt(0, QColor(0, 0, 128));
    gradient.setColorAt(1, Qt::black);
    painter.fillRect(picture.rect(), gradient);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(NAME_FONT_PIXELS);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("quorivanth"));
    return picture;
}

// On false the label and the window size are untouched, so the constructor can still set the drawn
// picture at the minimum size.
bool TFormSplash::_loadPicture()
{
    const QString path = NFileLookup::resolve(CPath().getKQImagePath()
                                              + QString::fromLatin1(PICTURE_FILE));
    if (!QFileInfo::exists(path))
        return false;
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;                       // unreadable: the drawn picture stands in
    SplashImg->setPixmap(QPixmap::fromImage(picture));
    resize(windowSizeFor(picture.size()));
    return true;
}

int TFormSplash::designPicturesDrawn()
{
    return designDrawings;
}

QSize TFormSplash::windowSizeFor(const QSize &picture)
{
    // Multiplying before dividing matters in integers, as 3 / 2 alone would give 1. The limits are
    // 353 * 3 / 2 = 529 and 265 * 3 / 2 = 397. Each direction is clamped on its own, so an 800 x
    // 300 picture gives a 529 x 300 window and the label stretches the picture to fit.
    const int maxWidth = MIN_WIDTH * GROWTH_NUMERATOR / GROWTH_DENOMINATOR;
    const int maxHeight = MIN_HEIGHT * GROWTH_NUMERATOR / GROWTH_DENOMINATOR;
    return {std::clamp(picture.width(), MIN_WIDTH, maxWidth),
            std::clamp(picture.height(), MIN_HEIGHT, maxHeight)};
}

void TFormSplash::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    SplashImg->setGeometry(rect());
    // At the minimum size the bar starts at y = 265 - 14 - 6 = 245 and is 353 - 48 = 305 wide.
    ProgressBar->setGeometry(BAR_SIDE_GAP, height() - BAR_BOTTOM_GAP - BAR_HEIGHT,
                             width() - 2 * BAR_SIDE_GAP, BAR_HEIGHT);
}

void TFormSplash::setProgressMaximum(int maximum)
{
    ProgressBar->setMaximum(maximum);
}

// QProgressBar ignores a value beyond its maximum, so the sum is capped first: at 95 of 100, a
// step of 10 fills the bar instead of leaving it at 95.
void TFormSplash::stepProgress(int amount)
{
    // the bar paints itself at once when the new value changes its picture
    ProgressBar->setValue(std::min(ProgressBar->value() + amount, ProgressBar->maximum()));
    NClock::sleepFor(std::chrono::milliseconds(STEP_PAUSE_MS));
}
