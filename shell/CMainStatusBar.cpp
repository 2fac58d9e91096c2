/*
 * Draws the window's status bar: a status text, a protection mark, a progress meter and the state
 * of the link. Texts and pictures are not stored in the panels; the drawing callback takes them
 * from the status line and from the host each time it paints. One timer repaints regularly so that
 * a changed link state shows, the other clears a passing status text. The progress meter exists
 * only after initStatusBar(), and most progress calls do nothing before that.
 */
#include "CMainStatusBar.h"

#include "NShellPictures.h"
#include "TStatusPanelBar.h"

#include "NFormServices.h"

#include <QFontMetrics>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>

namespace
{
// The lParam of a status message holds the state in its low byte and the clear flag in the byte
// from bit 16 on: 0x10002 is state 2, to be cleared later.
constexpr int STATE_MASK = 0xFF;
constexpr int CLEAR_SHIFT = 16;
constexpr int LINK_TEXT_LEFT = 30;          ///< the link panel's text, right of its picture
constexpr int LINK_TEXT_MARGIN = 8;
} // namespace

CMainStatusBar::CMainStatusBar(QWidget *parent, sHost host)
    : QObject(parent)
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("MainStatusBar"));
    StatusBar = new TStatusPanelBar(parent, 4);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));

    OnlineTimer = new QTimer(this);
    OnlineTimer->setObjectName(QStringLiteral("OnlineTimer"));
    OnlineTimer->setInterval(ONLINE_INTERVAL_MS);
    StatusTimer = new QTimer(this);
    StatusTimer->setObjectName(QStringLiteral("StatusTimer"));
    StatusTimer->setInterval(STATUS_CLEAR_MS);
    connect(OnlineTimer, &QTimer::timeout, this, &CMainStatusBar::OnlineTimerTimer);
    connect(StatusTimer, &QTimer::timeout, this, &CMainStatusBar::StatusTimerTimer);
}

void CMainStatusBar::start()
{
    // No status text is waiting to be cleared at this point; showStatus() starts this timer when
    // it needs it.
    StatusTimer->stop();
    OnlineTimer->start();
}

void CMainStatusBar::stop()
{
    OnlineTimer->stop();
    StatusTimer->stop();
}

void CMainStatusBar::update()
{
    StatusBar->update();
}

// ---- status line

void CMainStatusBar::showStatus(const QString &text, int lParam)
{
    // Stops the countdown of the text before, which would otherwise wipe the new one too early.
    StatusTimer->stop();
    m_statusLine.text = text;
    m_statusLine.state = EStateStatusBar(lParam & STATE_MASK);
    if (((lParam >> CLEAR_SHIFT) & STATE_MASK) != 0)
        StatusTimer->start();
    if (m_statusLine.state == E_STATE_ERROR)
        resetProgressMeter();               // a failed transfer got no farther
    // Painted at once instead of by a queued update, so the text shows even while the caller keeps
    // the event loop from running.
    StatusBar->repaint();
}

// ---- progress meter

void CMainStatusBar::progressStep(int amount, bool paced)
{
    if (!m_progressMeter)
        return;
    // Adds what earlier paced steps have held back. With the meter at 40, 3 pending and a step of
    // 2 the value is 45, kept within the meter's range.
    const int value = std::clamp(m_progressMeter->value() + m_progressPending + amount,
                                 m_progressMeter->minimum(), m_progressMeter->maximum());
    // A download steps for every record: the meter takes the value at the pace, since each
    // new value costs it a look at its style and a paint of its own.
    if (paced && !m_progressPace.due(value == m_progressMeter->maximum())) {
        // Keeps the whole distance from the drawn value, in the example 45 - 40 = 5, replacing the
        // old 3 and not adding to it. As the value was clamped, the pending part cannot lead past
        // the maximum. Reaching the maximum is passed to the pace above.
        m_progressPending = value - m_progressMeter->value();
        return;
    }
    m_progressPending = 0;
    m_progressMeter->setUpdatesEnabled(false);      // one paint for the step, not two
    m_progressMeter->setValue(value);
    m_progressMeter->setUpdatesEnabled(true);
    m_progressMeter->repaint();             // no event loop inside a device operation
}

void CMainStatusBar::progressInit(int maximum, bool showText)
{
    StatusBar->repaint();
    if (!m_progressMeter)
        return;
    // A negative maximum becomes 0. The held-back steps are dropped as well, or the first step of
    // the new progress would add the rest of the last one.
    m_progressMeter->setMaximum(std::max(maximum, 0));
    m_progressMeter->setTextVisible(showText);
    m_progressMeter->setValue(0);
    m_progressPending = 0;
    m_progressPace.painted();
}

void CMainStatusBar::progressBegin(int maximum)
{
    // Needs the meter, so initStatusBar() must have run.
    m_progressMeter->setMaximum(maximum);
    m_progressMeter->setValue(0);
    m_progressMeter->setTextVisible(true);
}

void CMainStatusBar::resetProgressMeter()
{
    if (!m_progressMeter)
        return;
    // The pending steps go with the value, so that a later step starts from 0.
    m_progressMeter->setValue(0);
    m_progressMeter->setTextVisible(false);
    m_progressPending = 0;
}

// ---- panels

void CMainStatusBar::initStatusBar()
{
    StatusBar->setFixedHeight(
        NFormServices::dpiCorrected(STATUS_BAR_HEIGHT, m_host.pixelsPerInch()));
    // A child of the bar, laid over the progress panel by StatusBarResize(); the drawing callback
    // therefore has no case for that panel.
    m_progressMeter = new QProgressBar(StatusBar);
    m_progressMeter->setObjectName(QStringLiteral("ProgressMeter"));
    m_progressMeter->setRange(0, 100);
    m_progressMeter->setValue(0);
    m_progressMeter->setTextVisible(false);
    m_progressMeter->setAlignment(Qt::AlignCenter);
    m_progressMeter->setStyleSheet(QStringLiteral(
        "QProgressBar { border: none; background: palette(mid); color: white; }"
        "QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
        " stop:0 palette(highlight), stop:1 black); }"));
    StatusBar->setDrawPanel([this](QPainter &painter, int panel, const QRect &rect) {
        StatusBarDrawPanel(painter, panel, rect);
    });
    StatusBar->setOnResize([this]() { StatusBarResize(); });
    // Called once by hand, as the meter has just been made and needs its place before any resize
    // arrives.
    StatusBarResize();
}

void CMainStatusBar::StatusBarResize()
{
    const int ppi = m_host.pixelsPerInch();
    const int protection = NFormServices::dpiCorrected(PANEL_PROTECTION_WIDTH, ppi);
    const int progress = NFormServices::dpiCorrected(PANEL_PROGRESS_WIDTH, ppi);
    // the link panel: its design width, or what its picture and longer text need
    const QFontMetrics metrics(StatusBar->font());
    // Measures both texts and takes the wider, so the panel still fits when the link state changes
    // without a resize.
    const int linkText = std::max(
        metrics.horizontalAdvance(m_host.statusBarText(STATUSBAR_ONLINE)),
        metrics.horizontalAdvance(m_host.statusBarText(STATUSBAR_OFFLINE)));
    // A text 90 pixels wide needs 30 + 90 + 8 = 128; the scaled design width wins where it is
    // larger. The status panel gets what the other widths leave, and the link panel takes the
    // reserve without a width set here.
    const int reserve = std::max(NFormServices::dpiCorrected(PANEL_STATUS_RESERVE, ppi),
                                 LINK_TEXT_LEFT + linkText + LINK_TEXT_MARGIN);
    StatusBar->setPanelWidth(PANEL_STATUS, StatusBar->width() - reserve - protection - progress);
    StatusBar->setPanelWidth(PANEL_PROTECTION, protection);
    StatusBar->setPanelWidth(PANEL_PROGRESS, progress);
    if (m_progressMeter)
        m_progressMeter->setGeometry(StatusBar->panelRect(PANEL_PROGRESS).adjusted(2, 2, -2, -2));
}

void CMainStatusBar::StatusBarDrawPanel(QPainter &painter, int panel, const QRect &rect)
{
    // The text's area begins left pixels into the panel; in a panel narrower than that its width
    // is 0, not negative.
    const auto textRect = [&rect](int left) {
        return QRect(rect.left() + left, rect.top(), std::max(rect.width() - left, 0),
                     rect.height());
    };
    switch (panel) {
    case PANEL_STATUS:
        // no tick before the transfer it reports has ended
        painter.drawPixmap(rect.left() + 5, rect.top() + 1 + (rect.height() - 18) / 2,
                           m_host.transferRuns() && m_statusLine.state == E_STATE_SUCCESS
                               ? NShellPictures::busyPicture()
                               : NShellPictures::statusPicture(m_statusLine.state));
        painter.drawText(textRect(30), Qt::AlignLeft | Qt::AlignVCenter, m_statusLine.text);
        break;
    case PANEL_PROTECTION:
        // The picture is centred on a height of 18 and moved down by 1: a panel 24 high gives 1 +
        // (24 - 18) / 2 = 4.
        if (m_host.protectedSet())
            painter.drawPixmap(rect.left() + 3, rect.top() + 1 + (rect.height() - 18) / 2,
                               NShellPictures::protectionPicture());
        break;
    case PANEL_LINK:
        painter.setPen(Qt::black);
        painter.drawPixmap(rect.left() + 5, rect.top() + 2 + (rect.height() - 20) / 2,
                           NShellPictures::linkPicture(m_host.linkOnline()));
        painter.drawText(textRect(LINK_TEXT_LEFT), Qt::AlignLeft | Qt::AlignVCenter,
                         linkStateText());
        break;
    default:
        break;
    }
}

QString CMainStatusBar::linkStateText() const
{
    return m_host.statusBarText(m_host.linkOnline() ? STATUSBAR_ONLINE : STATUSBAR_OFFLINE);
}

// ---- timers

void CMainStatusBar::OnlineTimerTimer()
{
    // Nothing is compared here: the repaint itself asks the host for the link state, the
    // protection and a running transfer.
    StatusBar->update();
}

void CMainStatusBar::StatusTimerTimer()
{
    // Back to a default status line. The timer repeats, so it has to be stopped, or it would go on
    // clearing texts that were meant to stay.
    m_statusLine = sInfoStatusBar();
    StatusTimer->stop();
    StatusBar->update();
}
