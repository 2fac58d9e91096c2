/*
 * Draws the small pictures with QPainter on transparent pixmaps, and takes others from the icon
 * theme or the widget style. The status-bar pictures are SIZE pixels square and the transfer and
 * edit icons 24, so the coordinates in each function are fitted to its own square. An edit icon
 * passes through actionIcon first and is drawn only when that returns a null icon. The style icons
 * and the drawn edit icons are held in function-local statics without a lock, so these functions
 * belong to the GUI thread; the other drawn pictures are made anew on each call.
 */
#include "NShellPictures.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace
{
QPixmap transparentPixmap()
{
    // A new QPixmap holds undefined pixels until it is filled, so the fill must come before any
    // painting.
    QPixmap pixmap(NShellPictures::SIZE, NShellPictures::SIZE);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void drawLamp(QPainter &painter, const QColor &colour)
{
    // The gradient's centre (6, 6) lies up and left of the circle's centre (8, 8), which puts the
    // highlight off-centre and makes the lamp look round.
    QRadialGradient gradient(QPointF(6, 6), 8);
    gradient.setColorAt(0, colour.lighter(170));
    gradient.setColorAt(1, colour);
    painter.setPen(QPen(colour.darker(160), 1));
    painter.setBrush(gradient);
    painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
}
} // namespace

QPixmap NShellPictures::statusPicture(EStateStatusBar state)
{
    QPixmap pixmap = transparentPixmap();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // States without a case of their own leave the pixmap fully transparent but still 16 by 16, so
    // the caller gets a picture of constant size and not a null one.
    switch (state) {
    case E_STATE_SUCCESS:
        painter.setPen(QPen(QColor(0, 140, 0), 2.5, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
        break;
    case E_STATE_ERROR:
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 0, 0));
        painter.drawEllipse(QRectF(1, 1, 14, 14));
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(5, 5), QPointF(11, 11));
        painter.drawLine(QPointF(11, 5), QPointF(5, 11));
        break;
    default:
        break;
    }
    return pixmap;
}

QPixmap NShellPictures::busyPicture()
{
    QPixmap pixmap = transparentPixmap();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue(30, 90, 200);
    painter.setPen(QPen(blue, 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc starts at twelve and runs 270 degrees round to three, leaving the upper right quarter
    // open for the arrowhead.
    painter.drawArc(QRectF(2.5, 2.5, 11, 11), 90 * 16, 270 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawPolygon(QPolygonF({QPointF(8, 0), QPointF(12, 3), QPointF(8, 6)}));
    return pixmap;
}

QPixmap NShellPictures::linkPicture(bool online)
{
    QPixmap pixmap = transparentPixmap();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    drawLamp(painter, online ? QColor(0, 170, 0) : QColor(150, 150, 150));
    return pixmap;
}

QPixmap NShellPictures::protectionPicture()
{
    QPixmap pixmap = transparentPixmap();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 2));
    painter.setBrush(Qt::NoBrush);
    // The upper half of an ellipse whose middle is at y = 6, which is where the two straight lines
    // take over and lead the shackle down to y = 8.
    painter.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
    painter.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
    painter.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
    painter.setPen(QPen(QColor(120, 90, 0), 1));
    painter.setBrush(QColor(230, 180, 30));
    // The body starts at y = 7.5 and is painted after the shackle, so it covers the lower ends of
    // its lines.
    painter.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 60, 0));
    painter.drawEllipse(QRectF(7, 9.5, 2, 2));
    painter.drawRect(QRectF(7.5, 10.5, 1, 2.5));
    return pixmap;
}

QIcon NShellPictures::deviceTransferIcon(bool read)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // the drive: a box with a display
    painter.setPen(QPen(QColor(40, 40, 80), 1));
    painter.setBrush(QColor(70, 90, 150));
    painter.drawRoundedRect(QRectF(1.5, 3.5, 10, 17), 1.5, 1.5);
    painter.setBrush(QColor(170, 230, 170));
    painter.drawRect(QRectF(3.5, 6.5, 6, 4));
    // the arrow between drive and program
    const QColor arrowColour = read ? QColor(0, 140, 0) : QColor(200, 90, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(arrowColour);
    // pointing right to read, mirrored about x = 18 to send
    const auto x = [read](qreal right) { return read ? right : 36 - right; };
    QPainterPath arrow;
    arrow.moveTo(x(13), 10);
    arrow.lineTo(x(18), 10);
    arrow.lineTo(x(18), 6);
    arrow.lineTo(x(23), 12);
    arrow.lineTo(x(18), 18);
    arrow.lineTo(x(18), 14);
    arrow.lineTo(x(13), 14);
    arrow.closeSubpath();
    painter.drawPath(arrow);
    return QIcon(pixmap);
}

QIcon NShellPictures::styleIcon(QStyle::StandardPixmap picture)
{
    // Keyed by the enumerator's number. An icon, once made, is handed out for the rest of the run.
    static QHash<int, QIcon> made;
    if (const auto found = made.constFind(picture); found != made.cend())
        return *found;
    // The style exists only with an application object. The null icon returned here is not stored,
    // so a later call can still succeed.
    if (!qApp)
        return {};
    const QIcon icon = QApplication::style()->standardIcon(picture);
    made.insert(picture, icon);
    return icon;
}

QIcon NShellPictures::actionIcon(const char *themeName, int standardPixmap)
{
    const QIcon themed = QIcon::fromTheme(QString::fromLatin1(themeName));  // Qt keeps these
    if (!themed.isNull())
        return themed;
    // A negative number, such as the default -1, means there is no picture of the style to fall
    // back on; the caller then gets a null icon and must check for it.
    if (standardPixmap >= 0)
        return styleIcon(QStyle::StandardPixmap(standardPixmap));
    return {};
}

QIcon NShellPictures::editIcon(EEditPicture picture)
{
    // Indexed by the value of EEditPicture, so the names must stand in the order Cut, Copy, Paste,
    // and a new enumerator needs a name here. The size of the drawn array follows by itself.
    static constexpr const char *THEME_NAMES[] = {"edit-cut", "edit-copy", "edit-paste"};
    static QIcon drawn[std::size(THEME_NAMES)];
    // No style picture is named, so a null result means just that the theme lacks the icon.
    const QIcon themed = actionIcon(THEME_NAMES[int(picture)]);
    if (!themed.isNull())
        return themed;
    // A reference into the static array: the assignment in the last line fills the slot, and the
    // next call returns it without drawing.
    QIcon &icon = drawn[int(picture)];
    if (!icon.isNull())
        return icon;

    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen outline(QColor(60, 60, 70), 1.2);
    const auto page = [&painter, &outline](const QRectF &rect) {
        painter.setPen(outline);
        painter.setBrush(Qt::white);
        painter.drawRect(rect);
        painter.setPen(QPen(QColor(150, 150, 160), 1));
        // Text lines every 2.5 pixels, ending short of the lower edge. For the first Copy page,
        // top 2.5 and bottom 16.5, they fall at 5.5, 8, 10.5 and 13; the next, 15.5, is past the
        // limit of 15.
        for (qreal y = rect.top() + 3; y < rect.bottom() - 1.5; y += 2.5)
            painter.drawLine(QPointF(rect.left() + 2, y), QPointF(rect.right() - 2, y));
    };
    switch (picture) {
    case EEditPicture::Cut:
        // open scissors: two blades crossing, two handles below
        painter.setPen(QPen(QColor(90, 90, 100), 1.8, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(8, 2), QPointF(14.5, 15));
        painter.drawLine(QPointF(16, 2), QPointF(9.5, 15));
        painter.setPen(QPen(QColor(180, 20, 20), 1.8));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(4.5, 14.5, 6, 6));
        painter.drawEllipse(QRectF(13.5, 14.5, 6, 6));
        break;
    case EEditPicture::Copy:
        page(QRectF(3.5, 2.5, 11, 14));
        // The second page is filled white and painted later, so it hides the corner of the first
        // that it overlaps.
        page(QRectF(9.5, 7.5, 11, 14));
        break;
    case EEditPicture::Paste:
        painter.setPen(QPen(QColor(110, 70, 20), 1.2));
        painter.setBrush(QColor(200, 150, 80));
        painter.drawRoundedRect(QRectF(3.5, 3.5, 15, 18), 1.5, 1.5);
        painter.setBrush(QColor(150, 150, 160));
        painter.drawRoundedRect(QRectF(7.5, 1.5, 7, 4), 1, 1);
        page(QRectF(10.5, 9.5, 10, 12));
        break;
    }
    return icon = QIcon(pixmap);
}
