/*
 * Builds a fixed-size Info dialog and fills it once, in the constructor. The controls come first
 * with built-in English captions, then the language text file replaces those captions if it loads,
 * and last the name, version, date and edition are written into the value labels. The three
 * formatting functions are static and use only their arguments, so they work without a dialog. The
 * two pictures are painted in code, and the child widgets belong to the dialog through Qt's parent
 * ownership.
 */
#include "TAboutBox.h"

#include "NVersion.h"

#include "CFormText.h"

#include "CTextFile.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace
{
// The user levels that have an edition name. Levels 10 and 11 share one, so they can't be told
// apart in the box.
constexpr EUserLevel LEVEL_VELMO = 8;
constexpr EUserLevel LEVEL_QUARNEL = 9;
constexpr EUserLevel LEVEL_OSTREVAN = 10;
constexpr EUserLevel LEVEL_OSTREVAN_DEVELOPMENT = 11;
constexpr int BAND_HEIGHT = 73;
constexpr int ICON_SIZE = 48;
constexpr int NAME_FONT_PIXELS = 24;
constexpr int EDITION_FONT_PIXELS = 13;
constexpr int PICTURE_SIZE = 32;
constexpr int PICTURE_WIDTH = 96;
constexpr int MARGIN = 12;
const QColor NAVY(0, 0, 128);

const QString SECTION_MAIN = QStringLiteral("Main");
// These values are passed to getText as the index within the section, so their order has to match
// the text file.
enum EMainText : int { CAPTION_WINDOW, CAPTION_VERSION, CAPTION_DATE, CAPTION_OK };

/// The program's picture: a motor in navy.
QPixmap programPicture()
{
    QPixmap picture(ICON_SIZE, ICON_SIZE);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(NAVY, 3));
    painter.setBrush(QColor(225, 230, 245));
    // The inset of 3 leaves room for the pen: the outline is 3 wide and reaches 1.5 beyond the
    // ellipse, so it runs from 1.5 to 46.5 within the 48 pixels and isn't clipped.
    painter.drawEllipse(QRectF(3, 3, ICON_SIZE - 6, ICON_SIZE - 6));
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(ICON_SIZE / 2);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("M"));
    return picture;
}

/// The three phases a converter puts out.
QPixmap phasesPicture()
{
    QPixmap picture(PICTURE_WIDTH, PICTURE_SIZE);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colours[] = {NAVY, QColor(40, 130, 200), QColor(120, 90, 200)};
    constexpr double THIRD_TURN = 2.0 * std::numbers::pi / 3.0;
    constexpr double PIXELS_PER_HALF_WAVE = 24.0;
    const double middle = PICTURE_SIZE / 2.0;
    // The middle is 16 and the amplitude 13, so a curve swings between y = 3 and y = 29, and the
    // pen of width 2 still fits into the height of 32.
    const double amplitude = middle - 3;
    for (int phase = 0; phase < 3; ++phase) {
        QPainterPath sine;
        for (int x = 0; x <= PICTURE_WIDTH; ++x) {
            // A half wave takes 24 pixels, so the width of 96 shows two full periods, and each
            // phase is shifted against the one before by a third of a period, which is 16 pixels.
            const double angle = x * std::numbers::pi / PIXELS_PER_HALF_WAVE + phase * THIRD_TURN;
            // The sine is subtracted because y grows downwards. At x = 6 in the first phase the
            // angle is a quarter of pi and y is about 16 - 9.2 = 6.8, above the middle.
            const QPointF point(x, middle - amplitude * std::sin(angle));
            // Without the moveTo the path would begin at its implicit origin (0, 0), and a stray
            // line would run from the corner to the curve.
            if (x == 0)
                sine.moveTo(point);
            else
                sine.lineTo(point);
        }
        painter.setPen(QPen(colours[phase], 2));
        painter.drawPath(sine);
    }
    return picture;
}

// Makes a bold label without text; the constructor sets the text later. The size is given in
// pixels rather than points, so it fits the band's fixed pixel height whatever the screen's
// resolution.
QLabel *navyLabel(QWidget *parent, const char *name, int pixels)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    // QLabel draws its text in the WindowText role, so this is the role to change.
    palette.setColor(QPalette::WindowText, NAVY);
    label->setPalette(palette);
    return label;
}
} // namespace

// CustomizeWindowHint switches off the default window decorations, which leaves just the title and
// the close button named here. The order of the calls matters: _takeTexts and the setText lines
// write to labels that _buildControls creates.
TAboutBox::TAboutBox(QWidget *owner, EUserLevel level)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowCloseButtonHint)
{
    _buildControls();
    _takeTexts();
    LVName->setText(QStringLiteral("quorivanth"));
    LVVersion->setText(versionText(NVersion::MAJOR, NVersion::MINOR, NVersion::BUILD));
    LVDate->setText(dateText(NVersion::BUILD_DAY, NVersion::BUILD_MONTH, NVersion::BUILD_YEAR));
    LVNameVersion->setText(editionOf(level));
}

// Defined here because the header only declares CTextFile, and destroying the unique_ptr needs the
// complete type.
TAboutBox::~TAboutBox() = default;

void TAboutBox::_buildControls()
{
    // This caption and the others below are what the user sees if _takeTexts finds no text file.
    setWindowTitle(QStringLiteral("Info"));
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, MARGIN);
    form->setSpacing(0);

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFixedHeight(BAND_HEIGHT);
    // A child widget doesn't paint its own background by default, so without this the white of the
    // palette would not show.
    Shape1->setAutoFillBackground(true);
    QPalette white = Shape1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Shape1->setPalette(white);
    auto *band = new QHBoxLayout(Shape1);
    band->setContentsMargins(MARGIN, 0, MARGIN, 0);
    ProgramIcon = new QLabel(Shape1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(programPicture());
    band->addWidget(ProgramIcon);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    LVName = navyLabel(Shape1, "LVName", NAME_FONT_PIXELS);
    LVNameVersion = navyLabel(Shape1, "LVNameVersion", EDITION_FONT_PIXELS);
    // The equal stretches above and below keep the two names together and centred in the height of
    // the band.
    names->addStretch(1);
    names->addWidget(LVName);
    names->addWidget(LVNameVersion);
    names->addStretch(1);
    band->addLayout(names, 1);
    form->addWidget(Shape1);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    form->addWidget(Bevel1);               // the box's width, as the layout stretches it

    auto *details = new QGridLayout;
    details->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    details->setHorizontalSpacing(MARGIN);
    LabelVersion = new QLabel(QStringLiteral("Version:"), this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    details->addWidget(LabelVersion, 0, 0);
    LVVersion = new QLabel(this);
    LVVersion->setObjectName(QStringLiteral("LVVersion"));
    details->addWidget(LVVersion, 0, 1);
    LabelDate = new QLabel(QStringLiteral("Date:"), this);
    LabelDate->setObjectName(QStringLiteral("LabelDate"));
    details->addWidget(LabelDate, 1, 0);
    LVDate = new QLabel(this);
    LVDate->setObjectName(QStringLiteral("LVDate"));
    details->addWidget(LVDate, 1, 1);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(phasesPicture());
    // Column 2, spanning the version and the date rows, so the picture's height does not push the
    // two rows apart as it would in one of them.
    details->addWidget(Image1, 0, 2, 2, 1, Qt::AlignRight | Qt::AlignTop);
    // The value column takes the spare width, which keeps the captions narrow on the left and
    // moves the picture to the right edge.
    details->setColumnStretch(1, 1);
    form->addLayout(details);
    form->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(MARGIN, 0, MARGIN, 0);
    buttons->addStretch(1);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    buttons->addWidget(OKButton);
    buttons->addStretch(1);
    form->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::accept);
}

void TAboutBox::_takeTexts()
{
    // Any result but 0 means the file was not loaded. m_textFile must not be used then, and
    // returning here keeps the built-in captions.
    if (CFormText().getFormTextFile(m_textFile, TEXT_FILE) != 0)
        return;
    setWindowTitle(m_textFile->getText(SECTION_MAIN, CAPTION_WINDOW));
    LabelVersion->setText(m_textFile->getText(SECTION_MAIN, CAPTION_VERSION));
    LabelDate->setText(m_textFile->getText(SECTION_MAIN, CAPTION_DATE));
    OKButton->setText(m_textFile->getText(SECTION_MAIN, CAPTION_OK));
}

// Levels are compared for equality and not as thresholds, so 7 or 12 gives "Unknown".
QString TAboutBox::editionOf(EUserLevel level)
{
    switch (level) {
    case LEVEL_VELMO:
        return QStringLiteral("Velmo");
    case LEVEL_QUARNEL:
        return QStringLiteral("Quarnel");
    case LEVEL_OSTREVAN:
    case LEVEL_OSTREVAN_DEVELOPMENT:
        return QStringLiteral("Ostrevan");
    default:
        return QStringLiteral("Unknown");
    }
}

QString TAboutBox::versionText(unsigned major, unsigned minor, unsigned build)
{
    // With 2, 5 and 17 this gives "2.5  (Build 17)"; the numbers are not padded.
    return QStringLiteral("%1.%2  (Build %3)").arg(major).arg(minor).arg(build);
}

QString TAboutBox::dateText(unsigned day, unsigned month, unsigned year)
{
    // Day and month are padded with zeros to two digits and the year to four, so 5, 3, 2024
    // becomes "05.03.2024". The widths are minimums: a longer number is not cut.
    return QStringLiteral("%1.%2.%3")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(year, 4, 10, QLatin1Char('0'));
}
