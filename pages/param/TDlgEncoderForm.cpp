/*
 * Edits the encoder setting of one motor in two steps: first whether an encoder is connected, how
 * it is wired and whether it serves zero-speed detection only, then the impulses per revolution
 * beside a drawing of the wiring. All of these answers are packed into a single number, which
 * _loadData takes apart and _encoderWord puts together, so the two must change together. The OK
 * button doubles as the button to the next step, and m_okCloses keeps its caption in line with
 * that. Without an encoder the second step is skipped. Nothing is written to the data set until
 * the final OK.
 */
#include "TDlgEncoderForm.h"

#include "TBaseFormParam.h"

#include "CCustomData.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <numbers>

using namespace NSDataConst;

namespace
{
constexpr int FORM_HEIGHT = 330;
constexpr int BUTTON_WIDTH = 82;
constexpr int BUTTON_HEIGHT = 25;

/// The impulses per revolution an encoder may have: device values, shown as they are.
constexpr std::array IMPULSES = {1, 2, 3, 6, 12, 24};

// The wiring picture, a sample drawing made here: the encoder on the left, terminals X4.3
// (GND), X4.8 (5V) and X4.10 (signal) on the right; two wires leave X4.3 free.
constexpr int PICTURE_WIDTH = 220;
// The drawing is laid out in fixed pixels, and LMDLImage is given exactly this size, so the
// captions placed on it match the lines.
constexpr int PICTURE_HEIGHT = 124;
constexpr int TERMINAL_LEFT = 150;
constexpr int TERMINAL_SIZE = 16;
// 150 + 16 + 6 = 172, which leaves 48 of the 220 pixels for a caption such as "X4.10".
constexpr int TERMINAL_CAPTION_LEFT = TERMINAL_LEFT + TERMINAL_SIZE + 6;
constexpr int ENCODER_RIGHT = 76;
constexpr int WIRE_CAPTION_LEFT = 92;
// Heights of the three wires, 30 pixels apart. SUPPLY_Y is also the height of the wheel's centre:
// the housing reaches from 18 to 106, whose middle is 62, so moving this wire moves the wheel as
// well.
constexpr int GND_Y = 32;
constexpr int SUPPLY_Y = 62;
constexpr int SIGNAL_Y = 92;
constexpr int WHEEL_TEETH = 12;

const QString TEXT_FILE = QStringLiteral("Dialogs");
const QString MAIN = QStringLiteral("Main");
const QString MOTOR_PARAM = QStringLiteral("MotorParam");
const QString BUTTON = QStringLiteral("Button");
constexpr unsigned MAIN_TITLE = 6;
constexpr unsigned MOTOR_PARAM_TWO_WIRES = 0;
constexpr unsigned MOTOR_PARAM_THREE_WIRES = 3;
constexpr unsigned MOTOR_PARAM_IMPULSES = 4;
constexpr unsigned MOTOR_PARAM_ZERO_SPEED = 5;
constexpr unsigned MOTOR_PARAM_CONNECTED = 6;
constexpr unsigned MOTOR_PARAM_WIRING = 7;
constexpr unsigned BUTTON_OK = 0;
constexpr unsigned BUTTON_NEXT = 7;
constexpr unsigned BUTTON_BACK = 8;

// Draws the picture afresh for the chosen wiring. Later shapes cover earlier ones, so the housing
// comes before the wheel and the wires before the terminals.
QPixmap wiringPicture(bool twoWires)
{
    QPixmap picture(PICTURE_WIDTH, PICTURE_HEIGHT);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    // the encoder: a housing with a toothed wheel
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(QColor(225, 225, 225));
    painter.drawRoundedRect(QRectF(8, 18, ENCODER_RIGHT - 8, 88), 6, 6);
    const QPointF centre(42, SUPPLY_Y);
    painter.setBrush(QColor(160, 160, 160));
    painter.drawEllipse(centre, 20, 20);
    // Twelve teeth stand 30 degrees apart, each a short line from radius 20 to 26. Tooth 3 has the
    // angle pi/2 and the direction (0, 1), so it runs from (42, 82) to (42, 88), downwards because
    // y grows downwards.
    for (int tooth = 0; tooth < WHEEL_TEETH; ++tooth) {
        const double angle = 2 * std::numbers::pi * tooth / WHEEL_TEETH;
        const QPointF direction(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + 20 * direction, centre + 26 * direction);
    }
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, 5, 5);

    // the wires, then the terminals over their ends
    const auto wire = [&painter](int y, const QColor &colour) {
        // The wire ends at 150 + 8 = 158, the middle of the terminal; the terminal drawn over it
        // hides the round end.
        painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(ENCODER_RIGHT, y, TERMINAL_LEFT + TERMINAL_SIZE / 2, y);
    };
    if (!twoWires)
        wire(GND_Y, Qt::darkBlue);
    wire(SUPPLY_Y, Qt::red);
    wire(SIGNAL_Y, Qt::darkGreen);
    // The wires have changed the painter's pen, so the black outline must be set again before the
    // terminals.
    painter.setPen(QPen(Qt::black, 1.5));
    // All three terminals are drawn for both wirings; with two wires the upper one just stays
    // without a wire.
    for (const int y : {GND_Y, SUPPLY_Y, SIGNAL_Y}) {
        painter.setBrush(QColor(120, 170, 120));
        painter.drawRect(QRectF(TERMINAL_LEFT, y - TERMINAL_SIZE / 2, TERMINAL_SIZE,
                                TERMINAL_SIZE));
        painter.setBrush(QColor(200, 200, 200));
        painter.drawEllipse(QPointF(TERMINAL_LEFT + TERMINAL_SIZE / 2, y), 4, 4);
    }
    return picture;
}

// Puts a bold caption on the picture, with y as the caption's vertical middle. It is a child of
// the picture label, so the position counts from that label's corner and the caption moves along
// with it.
QLabel *pictureCaption(QWidget *picture, const char *name, const QString &text, int left, int y)
{
    auto *caption = new QLabel(text, picture);
    caption->setObjectName(QString::fromLatin1(name));
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    // Must follow the bold font and precede the move, since the height used for centring is only
    // right once the label has its final size. A height of 16 at y 32 puts the top at 24.
    caption->adjustSize();
    caption->move(left, y - caption->height() / 2);
    return caption;
}
} // namespace

// The texts are loaded before the data, because _loadData ends up setting the OK caption through
// getFormText. Both need the controls, so these are built first.
TDlgEncoderForm::TDlgEncoderForm(QWidget *owner, CCustomData *data, int motor)
    : TBaseParamDialog(owner)
    , m_data(data)
    , m_motor(motor)
{
    _buildControls();
    (void)changeFormTextFile(LANGUAGE_OF_OPTIONS);
    _loadData();
}

TDlgEncoderForm::~TDlgEncoderForm() = default;

void TDlgEncoderForm::_buildControls()
{
    resize(DESIGN_WIDTH, FORM_HEIGHT);
    LabelTitle->setText(QStringLiteral("Encoder"));

    auto *client = new QVBoxLayout(ClientArea);
    PageControl = new QStackedWidget(ClientArea);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabSheet1 = _buildTypeStep();
    TabSheet2 = _buildImpulseStep();
    PageControl->addWidget(TabSheet1);
    PageControl->addWidget(TabSheet2);
    client->addWidget(PageControl);

    // Back is created in the same parent as the base dialog's OK button and put directly before
    // it. If that parent has no horizontal box layout, the button exists but is not placed in a
    // row.
    BtnBack = new QPushButton(QStringLiteral("< Back"), BtnOk->parentWidget());
    BtnBack->setObjectName(QStringLiteral("BtnBack"));
    BtnBack->setFixedSize(BUTTON_WIDTH, BUTTON_HEIGHT);
    BtnBack->setEnabled(false);
    if (auto *buttons = qobject_cast<QHBoxLayout *>(BtnOk->parentWidget()->layout()))
        buttons->insertWidget(buttons->indexOf(BtnOk), BtnBack);

    // These signals come from the user's actions, not from setChecked or setCurrentIndex. That is
    // why _loadData calls the handlers itself once it has set the controls.
    connect(CbEncoderAv, &QCheckBox::clicked, this, &TDlgEncoderForm::CbEncoderAvClick);
    connect(RbTwoWires, &QRadioButton::clicked, this, &TDlgEncoderForm::RgEncoderTypeChange);
    connect(RbThreeWires, &QRadioButton::clicked, this, &TDlgEncoderForm::RgEncoderTypeChange);
    connect(CbInpulse, &QComboBox::activated, this, &TDlgEncoderForm::CbInpulseChange);
    connect(BtnOk, &QPushButton::clicked, this, &TDlgEncoderForm::BtnOkClick);
    connect(BtnBack, &QPushButton::clicked, this, &TDlgEncoderForm::BtnBackClick);
}

// Builds the first step. The two radio buttons share the group box as parent, which makes them
// exclude each other without further code.
QWidget *TDlgEncoderForm::_buildTypeStep()
{
    auto *page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("TabSheet1"));
    CbEncoderAv = new QCheckBox(QStringLiteral("Encoder connected"), page);
    CbEncoderAv->setObjectName(QStringLiteral("CbEncoderAv"));
    CbEncoderN0 = new QCheckBox(QStringLiteral("Encoder for Speed ZERO detection only"), page);
    CbEncoderN0->setObjectName(QStringLiteral("CbEncoderN0"));
    RgEncoderType = new QGroupBox(QStringLiteral("Wiring"), page);
    RgEncoderType->setObjectName(QStringLiteral("RgEncoderType"));
    RbTwoWires = new QRadioButton(QStringLiteral("2 wires"), RgEncoderType);
    RbTwoWires->setObjectName(QStringLiteral("RbTwoWires"));
    RbThreeWires = new QRadioButton(QStringLiteral("3 wires"), RgEncoderType);
    RbThreeWires->setObjectName(QStringLiteral("RbThreeWires"));
    auto *items = new QVBoxLayout(RgEncoderType);
    items->addWidget(RbTwoWires);
    items->addWidget(RbThreeWires);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(CbEncoderAv);
    layout->addWidget(CbEncoderN0);
    layout->addWidget(RgEncoderType);
    layout->addStretch(1);
    return page;
}

// Builds the second step: the picture with its captions and the list of impulse counts.
QWidget *TDlgEncoderForm::_buildImpulseStep()
{
    auto *page = new QWidget(PageControl);
    page->setObjectName(QStringLiteral("TabSheet2"));
    LMDLImage = new QLabel(page);
    LMDLImage->setObjectName(QStringLiteral("LMDLImage"));
    LMDLImage->setFixedSize(PICTURE_WIDTH, PICTURE_HEIGHT);
    LMDLImage->setFrameShape(QFrame::Box);
    // The wire captions sit 12 pixels above their wires, so the line does not run through the
    // text; the terminal captions sit level with their terminals.
    LabelGND = pictureCaption(LMDLImage, "LabelGND", QStringLiteral("GND"), WIRE_CAPTION_LEFT,
                              GND_Y - 12);
    Label5V = pictureCaption(LMDLImage, "Label5V", QStringLiteral("5V"), WIRE_CAPTION_LEFT,
                             SUPPLY_Y - 12);
    LabelX43 = pictureCaption(LMDLImage, "LabelX43", QStringLiteral("X4.3"),
                              TERMINAL_CAPTION_LEFT, GND_Y);
    LabelX48 = pictureCaption(LMDLImage, "LabelX48", QStringLiteral("X4.8"),
                              TERMINAL_CAPTION_LEFT, SUPPLY_Y);
    LabelX410 = pictureCaption(LMDLImage, "LabelX410", QStringLiteral("X4.10"),
                               TERMINAL_CAPTION_LEFT, SIGNAL_Y);

    LabelImpulse = new QLabel(QStringLiteral("Impulses per revolution"), page);
    LabelImpulse->setObjectName(QStringLiteral("LabelImpulse"));
    CbInpulse = new QComboBox(page);
    CbInpulse->setObjectName(QStringLiteral("CbInpulse"));
    for (const int impulses : IMPULSES)
        CbInpulse->addItem(QString::number(impulses));
    // Adding items to an empty list selects the first one. Clearing that keeps "1" from looking
    // like a choice the user has made.
    CbInpulse->setCurrentIndex(-1);
    LabelImpulse->setBuddy(CbInpulse);

    auto *grid = new QGridLayout(page);
    grid->addWidget(LMDLImage, 0, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(LabelImpulse, 1, 0);
    grid->addWidget(CbInpulse, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(2, 1);
    return page;
}

// Puts the texts of the given language on all controls. Returns 0 if the file was loaded and 1 if
// not, but sets the texts in both cases.
int TDlgEncoderForm::changeFormTextFile(EGLanguage language)
{
    // A missing file still gives its failure texts; they are shown like any other.
    const int result = getFormTextFile(TEXT_FILE, language) == 0 ? 0 : 1;
    setWindowTitle(QString());
    LabelTitle->setText(getFormText(MAIN, MAIN_TITLE));
    RgEncoderType->setTitle(getFormText(MOTOR_PARAM, MOTOR_PARAM_WIRING));
    RbTwoWires->setText(getFormText(MOTOR_PARAM, MOTOR_PARAM_TWO_WIRES));
    RbThreeWires->setText(getFormText(MOTOR_PARAM, MOTOR_PARAM_THREE_WIRES));
    LabelImpulse->setText(getFormText(MOTOR_PARAM, MOTOR_PARAM_IMPULSES));
    CbEncoderN0->setText(getFormText(MOTOR_PARAM, MOTOR_PARAM_ZERO_SPEED));
    CbEncoderAv->setText(getFormText(MOTOR_PARAM, MOTOR_PARAM_CONNECTED));
    _showButtonTexts();
    // Comes after the general button texts, so that OK ends up with the caption that fits the
    // current step.
    _showOkCaption();
    BtnBack->setText(getFormText(BUTTON, BUTTON_BACK));
    if (m_data)
        setFontCharset(this, EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt()));
    return result;
}

// Takes the stored number apart. It is the sum of the impulse count, TWO_WIRES for a two-wire
// encoder and the ZERO_SPEED_ONLY bit. For TWO_WIRES + 12 + ZERO_SPEED_ONLY, the two-wire button
// is set, the zero-speed box ticked and the item "12" selected. Without a data set the number is
// 0, which means no encoder.
void TDlgEncoderForm::_loadData()
{
    int word = m_data ? m_data->getUniData(NSMD_UNI::SENSOR, m_motor).getInt() : 0;
    // The zero-speed bit is masked out first, because it would disturb both the lookup and the
    // comparison with TWO_WIRES.
    const int code = word & ~ZERO_SPEED_ONLY;
    // A number the data set finds no encoder index for is treated like no encoder at all.
    if (code != 0 && m_data->getMotorEncIndex(code) != 0) {
        CbEncoderAv->setChecked(true);
        if (code > TWO_WIRES) {
            _setEncoderType(ITEM_TWO_WIRES);
            // Only the wiring part is taken off; the zero-speed bit stays in the number and is
            // read further down.
            word -= TWO_WIRES;
        } else {
            _setEncoderType(ITEM_THREE_WIRES);
        }
    } else {
        CbEncoderAv->setChecked(false);
        _setEncoderType(ITEM_THREE_WIRES);
    }
    RgEncoderTypeChange();
    CbEncoderN0->setChecked((word & ZERO_SPEED_ONLY) != 0);
    // Looks the count up by its text, so the list may be reordered freely. A count that is not in
    // the list gives -1, no selection.
    CbInpulse->setCurrentIndex(CbInpulse->findText(QString::number(word & ~ZERO_SPEED_ONLY)));
    // Must come after the zero-speed box has been set: with no encoder connected it clears and
    // disables that box, whatever the number held.
    CbEncoderAvClick();
    PageControl->setCurrentWidget(TabSheet1);
}

void TDlgEncoderForm::_setEncoderType(int item)
{
    (item == ITEM_TWO_WIRES ? RbTwoWires : RbThreeWires)->setChecked(true);
}

// With neither button checked this counts as three wires, the same choice _loadData falls back to.
int TDlgEncoderForm::encoderTypeIndex() const
{
    return RbTwoWires->isChecked() ? ITEM_TWO_WIRES : ITEM_THREE_WIRES;
}

// Reads the check box itself, so it tells the current entry even if OK has not stored it yet.
bool TDlgEncoderForm::isZeroSpeedOnly() const
{
    return CbEncoderN0->isChecked();
}

QString TDlgEncoderForm::zeroSpeedCaption() const
{
    return CbEncoderN0->text();
}

bool TDlgEncoderForm::_onFirstStep() const
{
    return PageControl->currentWidget() == TabSheet1;
}

// The flag only chooses the caption. What a click does is decided in BtnOkClick from the step and
// the check box, so code that changes either has to set the flag to match.
void TDlgEncoderForm::_showOkCaption()
{
    BtnOk->setText(getFormText(BUTTON, m_okCloses ? BUTTON_OK : BUTTON_NEXT));
}

// Without an encoder the other entries of the first step have no meaning: the zero-speed tick is
// removed, the wiring is greyed out, and OK closes the dialog at once instead of leading on.
void TDlgEncoderForm::CbEncoderAvClick()
{
    const bool connected = CbEncoderAv->isChecked();
    if (!connected)
        CbEncoderN0->setChecked(false);
    CbEncoderN0->setEnabled(connected);
    RgEncoderType->setEnabled(connected);
    m_okCloses = !connected;
    _showOkCaption();
}

// Redraws the picture and adjusts the GND caption, which is a label of its own and would otherwise
// stay without its wire.
void TDlgEncoderForm::RgEncoderTypeChange()
{
    const bool twoWires = encoderTypeIndex() == ITEM_TWO_WIRES;
    LMDLImage->setPixmap(wiringPicture(twoWires));
    LabelGND->setVisible(!twoWires);            // two wires leave GND free
}

// Keeps OK disabled on the second step until a count is selected, so a connected encoder cannot be
// stored without one.
void TDlgEncoderForm::CbInpulseChange()
{
    BtnOk->setEnabled(CbInpulse->currentIndex() >= 0);
}

// On the first step with an encoder connected this only moves on to the second step. In the other
// cases it stores the number for this motor and closes.
void TDlgEncoderForm::BtnOkClick()
{
    if (_onFirstStep() && CbEncoderAv->isChecked()) {
        m_okCloses = true;
        _showOkCaption();
        BtnBack->setEnabled(true);
        PageControl->setCurrentWidget(TabSheet2);
        // Called on arrival, because the list may still be without a selection and OK was enabled
        // on the first step.
        CbInpulseChange();
        return;
    }
    if (m_data) {
        (void)m_data->setUniData(NSMD_UNI::SENSOR, CEditValue(_encoderWord()), m_motor);
        TBaseFormParam::markModified(m_data);
    }
    accept();
}

// Builds the number that _loadData reads. Two wires, "12" and zero-speed only give TWO_WIRES + 12
// + ZERO_SPEED_ONLY; no encoder gives plain 0. Adding works like setting bits only as long as the
// count and TWO_WIRES leave the ZERO_SPEED_ONLY bit free.
int TDlgEncoderForm::_encoderWord() const
{
    if (!CbEncoderAv->isChecked())
        return 0;
    bool isNumber = false;
    const int impulses = CbInpulse->currentText().toInt(&isNumber);
    return (encoderTypeIndex() == ITEM_TWO_WIRES ? TWO_WIRES : 0) + (isNumber ? impulses : 0)
           + (CbEncoderN0->isChecked() ? ZERO_SPEED_ONLY : 0);
}

// Returns to the first step and keeps all entries, including the chosen count.
void TDlgEncoderForm::BtnBackClick()
{
    if (_onFirstStep())
        return;
    // The second step may have disabled OK for want of a count; without this line the user could
    // not go forward again.
    BtnOk->setEnabled(true);
    // The second step is reached only with the encoder box ticked, so OK leads on again and needs
    // the caption for the next step.
    m_okCloses = false;
    _showOkCaption();
    BtnBack->setEnabled(false);
    PageControl->setCurrentWidget(TabSheet1);
}
