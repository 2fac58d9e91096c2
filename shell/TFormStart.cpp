/*
 * Offers three ways to begin, as buttons, and keeps the one taken as a byte that the caller reads
 * after the window has closed. The buttons and Escape go through _choose, which stores the choice
 * and closes the window. A timer keeps asking whether the device is online and enables or greys
 * the converter button to match. The check box works apart from the choice: a click on it goes
 * straight to the options object.
 */
#include "TFormStart.h"

#include "CqvnOption.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace
{
constexpr int FORM_WIDTH = 420;
constexpr int HEADING_HEIGHT = 44;
constexpr int HEADING_FONT_PIXELS = 16;
constexpr int BUTTON_HEIGHT = 52;
constexpr int ICON_SIZE = 32;
constexpr int MARGIN = 12;
const QColor NAVY(0, 0, 128);

const QString SECTION_MAIN = QStringLiteral("Main");
const QString SECTION_HINT = QStringLiteral("Hint");
// Section "Main"; section "Hint" holds the hints of the same four controls at their numbers.
enum EMainText : unsigned { CAPTION_WINDOW, CAPTION_CONVERTER, CAPTION_FILE, CAPTION_DEFAULT,
                            CAPTION_START_SCREEN, CAPTION_HEADING };
/// Section "Hint": the read button's hint while no device is online.
constexpr unsigned HINT_CONVERTER_OFFLINE = 5;

/// A converter cabinet with its display and the sine it puts out.
QIcon converterPicture()
{
    QPixmap picture(ICON_SIZE, ICON_SIZE);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    painter.setBrush(QColor(210, 214, 222));
    painter.drawRoundedRect(QRectF(5, 2, 22, 28), 2, 2);
    painter.setBrush(QColor(20, 40, 90));
    painter.drawRect(QRectF(9, 6, 14, 7));
    QPainterPath sine;
    // One full sine period in 17 points, since x * pi / 8 runs from 0 to 2 pi. The curve swings 4
    // pixels around y = 22: x = 4 gives the crest at y = 18 and x = 12 the trough at y = 26, both
    // below the display.
    for (int x = 0; x <= 16; ++x) {
        const QPointF point(8 + x, 22 - 4 * std::sin(x * std::numbers::pi / 8));
        if (x == 0)
            sine.moveTo(point);
        else
            sine.lineTo(point);
    }
    // drawPath fills a path with the current brush, even an open one, so the display's blue brush
    // has to go before the curve is drawn.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(NAVY, 1.8));
    painter.drawPath(sine);
    return QIcon(picture);
}
} // namespace

TFormStart::TFormStart(QWidget *owner, CqvnCommBaseThread *thread, FDevOnline isDevOnline)
    : TBaseFormqvn(owner, Qt::Dialog)
    , m_option(std::make_unique<CqvnOption>())
    , m_thread(thread)
    , m_isDevOnline(std::move(isDevOnline))
{
    setPosition(EPosition::OwnerCenter);
    _buildControls();
    // When the text file does not load, the captions from _buildControls stay and both converter
    // hints stay empty.
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE)) == 0)     // sets the character set
        _takeTexts();
    // The box says the opposite of the option: it is checked when getOptStart is false. setChecked
    // does not emit clicked, so this does not run CbStartScreenClick and write the option back.
    CbStartScreen->setChecked(!m_option->getOptStart());
    // Runs after _takeTexts because it copies one of the hints loaded there to the button. The
    // timer's first tick comes only 200 ms later.
    TimerOnlineTimer();                     // no enabled button for an offline device
    TimerOnline->start();
}

TFormStart::~TFormStart() = default;

void TFormStart::_buildControls()
{
    setObjectName(QStringLiteral("FormStart"));
    setWindowTitle(QStringLiteral("Start"));
    setFixedWidth(FORM_WIDTH);
    auto *form = new QVBoxLayout(this);
    // No side margins here, so that the heading and the rule reach both edges of the window; the
    // layouts for the buttons and the check box bring their own.
    form->setContentsMargins(0, 0, 0, MARGIN);
    form->setSpacing(0);

    PanelTop = new QLabel(QStringLiteral("Panel"), this);
    PanelTop->setObjectName(QStringLiteral("PanelTop"));
    PanelTop->setFixedHeight(HEADING_HEIGHT);
    PanelTop->setIndent(MARGIN);
    // A QLabel does not fill its background by itself; without this the white of the palette below
    // would not show.
    PanelTop->setAutoFillBackground(true);
    QPalette heading = PanelTop->palette();
    heading.setColor(QPalette::Window, Qt::white);
    heading.setColor(QPalette::WindowText, NAVY);
    PanelTop->setPalette(heading);
    QFont headingFont(QStringLiteral("Arial"));
    headingFont.setStyleHint(QFont::SansSerif);
    headingFont.setPixelSize(HEADING_FONT_PIXELS);
    headingFont.setBold(true);
    PanelTop->setFont(headingFont);
    form->addWidget(PanelTop);

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    form->addWidget(rule);

    auto *choices = new QVBoxLayout;
    choices->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    choices->setSpacing(4);
    // Creates a button and appends it to the choices layout, so the order of the calls is the
    // order from top to bottom. The object names are set apart from the captions, which _takeTexts
    // replaces.
    const auto makeButton = [this, choices](const char *name, const QString &caption,
                                            const QIcon &picture) {
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        button->setIcon(picture);
        button->setIconSize(QSize(ICON_SIZE, ICON_SIZE));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setMinimumHeight(BUTTON_HEIGHT);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        choices->addWidget(button);
        return button;
    };
    BtnConverter = makeButton("BtnConverter", QStringLiteral("Converter"), converterPicture());
    BtnFile = makeButton("BtnFile", QStringLiteral("Datei"),
                         style()->standardIcon(QStyle::SP_DialogOpenButton));
    BtnDefault = makeButton("BtnDefault", QStringLiteral("Default"),
                            style()->standardIcon(QStyle::SP_FileIcon));
    form->addLayout(choices);

    CbStartScreen = new QCheckBox(QStringLiteral("CbStartScreen"), this);
    CbStartScreen->setObjectName(QStringLiteral("CbStartScreen"));
    auto *option = new QHBoxLayout;
    option->setContentsMargins(MARGIN, 0, MARGIN, 0);
    option->addWidget(CbStartScreen);
    form->addLayout(option);

    // Only prepared here; the constructor starts it once the texts and the first online state are
    // in place. As a child of the form it ends with it.
    TimerOnline = new QTimer(this);
    TimerOnline->setObjectName(QStringLiteral("TimerOnline"));
    TimerOnline->setInterval(ONLINE_INTERVAL_MS);

    connect(BtnConverter, &QToolButton::clicked, this, &TFormStart::BtnConverterClick);
    connect(BtnFile, &QToolButton::clicked, this, &TFormStart::BtnFileClick);
    connect(BtnDefault, &QToolButton::clicked, this, &TFormStart::BtnDefaultClick);
    // Connected to clicked, not toggled, so that only the user's action changes the option and not
    // setChecked in the constructor.
    connect(CbStartScreen, &QCheckBox::clicked, this, &TFormStart::CbStartScreenClick);
    connect(TimerOnline, &QTimer::timeout, this, &TFormStart::TimerOnlineTimer);
}

void TFormStart::_takeTexts()
{
    setWindowTitle(getFormText(SECTION_MAIN, CAPTION_WINDOW));
    BtnConverter->setText(getFormText(SECTION_MAIN, CAPTION_CONVERTER));
    BtnFile->setText(getFormText(SECTION_MAIN, CAPTION_FILE));
    BtnDefault->setText(getFormText(SECTION_MAIN, CAPTION_DEFAULT));
    CbStartScreen->setText(getFormText(SECTION_MAIN, CAPTION_START_SCREEN));
    PanelTop->setText(getFormText(SECTION_MAIN, CAPTION_HEADING));
    // The two converter hints are kept as members because TimerOnlineTimer switches between them;
    // the other hints are set once.
    m_converterHint = getFormText(SECTION_HINT, CAPTION_CONVERTER);
    m_converterOfflineHint = getFormText(SECTION_HINT, HINT_CONVERTER_OFFLINE);
    BtnFile->setToolTip(getFormText(SECTION_HINT, CAPTION_FILE));
    BtnDefault->setToolTip(getFormText(SECTION_HINT, CAPTION_DEFAULT));
    CbStartScreen->setToolTip(getFormText(SECTION_HINT, CAPTION_START_SCREEN));
}

void TFormStart::setStartOptionVisible(bool visible)
{
    CbStartScreen->setVisible(visible);
}

// The choice is stored before close(), so it is in place when the caller sees the window closed.
// Closing the window by another way does not come through here and leaves m_choice as it was,
// CHOICE_NONE if nothing was chosen before.
void TFormStart::_choose(quint8 choice)
{
    m_choice = choice;
    close();
}

void TFormStart::BtnConverterClick()
{
    _choose(CHOICE_DEVICE);
}

void TFormStart::BtnFileClick()
{
    _choose(CHOICE_FILE);
}

void TFormStart::BtnDefaultClick()
{
    _choose(CHOICE_DEFAULT);
}

// Takes effect at the click, whatever the user chooses afterwards; Escape does not take it back.
void TFormStart::CbStartScreenClick()
{
    m_option->setOptStart(!CbStartScreen->isChecked());
}

void TFormStart::keyPressEvent(QKeyEvent *event)
{
    // Only the bare key counts; Escape with a modifier goes on to the base class like the other
    // keys.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        _choose(CHOICE_NONE);
        return;
    }
    TBaseFormqvn::keyPressEvent(event);
}

void TFormStart::TimerOnlineTimer()
{
    // The tests run from left to right, so the function is called only with a thread and only when
    // one was given; calling an empty std::function would throw. Any answer other than DEV_ONLINE,
    // non-zero ones included, counts as offline.
    const bool online = m_thread && m_isDevOnline && m_isDevOnline(m_thread) == DEV_ONLINE;
    BtnConverter->setEnabled(online);
    BtnConverter->setToolTip(online ? m_converterHint : m_converterOfflineHint);
}
