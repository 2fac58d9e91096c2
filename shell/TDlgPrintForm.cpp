/*
 * Asks which parts of a data set to print and hands the answer back in the caller's sDataSelect.
 * execute is the way in: it clears the selection, builds the dialog on the stack, runs it and
 * reports whether OK was chosen. The constructor creates the controls with placeholder captions
 * and then has changeTexte put in the real ones, adapted to the motor configuration of the data.
 * The check boxes hold the choice while the dialog is open; BtnOkClick alone copies them into the
 * selection, before the modal result closes the window.
 */
#include "TDlgPrintForm.h"

#include "sDataSelect.h"

#include "CMainFormMessages.h"

#include "CCustomData.h"
#include "NSDataConst.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using NSTypeDef::sDataSelect;

namespace
{
constexpr int TITLE_HEIGHT = 49;
constexpr int TITLE_FONT_PIXELS = 19;
constexpr int PICTURE_SIZE = 36;
constexpr int MARGIN = 8;
// The motor boxes fill a column of this many rows before the next column begins.
constexpr int MOTOR_ROWS = 4;
const QColor NAVY(0, 0, 128);

constexpr int HELP_CONTEXT_NONE = 0;

const QString SECTION_MAIN = QStringLiteral("Main");
const QString SECTION_PRINT = QStringLiteral("Print");
const QString SECTION_BUTTON = QStringLiteral("Button");
const QString SECTION_HINT = QStringLiteral("Hint");
// The values of these enums are indexes into the text file's sections, so they must match the
// file; they don't follow the order of the controls on the form.
enum EMainText : unsigned { MAIN_CAPTION = 0, MAIN_HEADING = 2 };
enum EPrintText : unsigned { PRINT_BASIC_DEVICE = 5, PRINT_ANALOG = 6, PRINT_DIGITAL_OUT = 7,
                             PRINT_MOTOR = 8, PRINT_DIGITAL_IN = 9, PRINT_SPEED_TABLE = 10,
                             PRINT_DRIVE_BEHAVIOUR = 11 };
enum EButtonText : unsigned { BUTTON_CANCEL = 4, BUTTON_HELP = 5, BUTTON_OK = 6 };
enum EHintText : unsigned { HINT_CANCEL = 1, HINT_HELP = 2, HINT_OK = 3 };

/// A printer with a sheet coming out.
QPixmap printerPicture()
{
    QPixmap picture(PICTURE_SIZE, PICTURE_SIZE);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 1.2));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(10, 3, 16, 12));                // the sheet waiting
    painter.setBrush(QColor(200, 205, 215));
    // Painting order gives the depth: the body covers the foot of the waiting sheet, and the
    // printed sheet then covers the front of the body.
    painter.drawRoundedRect(QRectF(3, 13, 30, 13), 2, 2);   // the body
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(9, 22, 18, 12));                // the printed sheet
    painter.setPen(QPen(NAVY, 1.2));
    for (const double y : {26.0, 29.0, 32.0})
        painter.drawLine(QPointF(12, y), QPointF(24, y));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x00, 0x99, 0x33));
    painter.drawEllipse(QRectF(27, 16, 3, 3));               // the ready lamp
    return picture;
}

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

// The selection is not owned and may be null; it has to outlive the dialog, as BtnOkClick writes
// through the pointer. The controls must exist before changeTexte runs, since it sets their texts.
// Its result is dropped because the dialog also works with the captions it was built with.
TDlgPrintForm::TDlgPrintForm(QWidget *owner, sDataSelect *selection, CCustomData *data)
    : TBaseFormqvn(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_selection(selection)
{
    setPosition(EPosition::OwnerCenter);
    _buildControls();
    CBBasicDevice->setChecked(true);
    (void)changeTexte(data);
    BtnOk->setFocus();
}

TDlgPrintForm::~TDlgPrintForm() = default;

bool TDlgPrintForm::execute(QWidget *owner, sDataSelect &selection, CCustomData *data,
                            const FModalRunner &runner)
{
    // Cleared before the dialog opens, so after a cancel the caller is left with the cleared
    // selection and not with an earlier choice.
    selection.clear();
    TDlgPrintForm dialog(owner, &selection, data);
    // A runner takes the place of the modal loop and supplies the result itself, so a caller can
    // answer the dialog without a user.
    const int result = runner ? runner(dialog) : dialog.showModal();
    // Just RESULT_OK counts as consent. Closing the window by its title bar leaves the modal
    // result at 0 and is treated like any other refusal.
    return result == RESULT_OK;
}

void TDlgPrintForm::_buildControls()
{
    setObjectName(QStringLiteral("DlgPrintForm"));
    setWindowTitle(QStringLiteral("Print"));
    setFixedSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);

    auto *title = new QFrame(this);
    title->setObjectName(QStringLiteral("PanelTitle"));
    title->setFixedHeight(TITLE_HEIGHT);
    title->setAutoFillBackground(true);
    QPalette white = title->palette();
    white.setColor(QPalette::Window, Qt::white);
    title->setPalette(white);
    auto *band = new QHBoxLayout(title);
    band->setContentsMargins(MARGIN + 4, 0, MARGIN, 0);
    // The placeholder captions here and on the check boxes are the control names; they stay
    // visible only if the text file can't be loaded.
    LabelAssistent = new QLabel(QStringLiteral("LabelAssistent"), title);
    LabelAssistent->setObjectName(QStringLiteral("LabelAssistent"));
    QFont headingFont(QStringLiteral("Arial"));
    headingFont.setStyleHint(QFont::SansSerif);
    headingFont.setPixelSize(TITLE_FONT_PIXELS);
    headingFont.setBold(true);
    LabelAssistent->setFont(headingFont);
    QPalette navy = LabelAssistent->palette();
    navy.setColor(QPalette::WindowText, NAVY);
    LabelAssistent->setPalette(navy);
    band->addWidget(LabelAssistent, 1);
    ImageTitle = new QLabel(title);
    ImageTitle->setObjectName(QStringLiteral("ImageTitle"));
    ImageTitle->setPixmap(printerPicture());
    band->addWidget(ImageTitle);
    form->addWidget(title);
    form->addWidget(separator(this));

    GroupBoxSelect = new QGroupBox(this);
    GroupBoxSelect->setObjectName(QStringLiteral("GroupBoxSelect"));
    auto *boxes = new QGridLayout(GroupBoxSelect);
    boxes->setContentsMargins(MARGIN + 4, MARGIN, MARGIN, MARGIN);
    boxes->setVerticalSpacing(2);
    // The boxes get GroupBoxSelect as their parent, so it has to be created before the first call.
    const auto makeBox = [this](const char *name, const char *caption) {
        auto *box = new QCheckBox(QString::fromLatin1(caption), GroupBoxSelect);
        box->setObjectName(QString::fromLatin1(name));
        box->setMinimumWidth(CHECK_BOX_MIN_WIDTH);
        return box;
    };
    CBBasicDevice = makeBox("CBBasicDevice", "CBBasicDevice");
    CBDeviceBehavior = makeBox("CBDeviceBehavior", "CBDeviceBehavior");
    CBAnalog = makeBox("CBAnalog", "CBAnalog");
    CBDigitaIIn = makeBox("CBDigitaIIn", "CBDigitalIn");
    CBDigitalOut = makeBox("CBDigitalOut", "CBDigitalOut");
    boxes->addWidget(CBBasicDevice, 0, 0);
    boxes->addWidget(CBDeviceBehavior, 1, 0);
    boxes->addWidget(CBAnalog, 2, 0);
    boxes->addWidget(CBDigitaIIn, 0, 1);
    boxes->addWidget(CBDigitalOut, 1, 1);
    // The line takes row 3 across both columns, which is why the motor boxes below start at row 4.
    boxes->addWidget(separator(GroupBoxSelect), 3, 0, 1, 2);
    for (int set = 0; set < sDataSelect::MOTOR_COUNT; ++set) {
        const QByteArray name = "CBMotor_" + QByteArray::number(set);
        CBMotor[set] = makeBox(name.constData(), name.constData());
        // The remainder gives the row and the quotient the column: sets 0 to 3 go to rows 4 to 7
        // of column 0, and a set numbered 5 goes to row 4 + 1 = 5 of column 1.
        boxes->addWidget(CBMotor[set], 4 + set % MOTOR_ROWS, set / MOTOR_ROWS);
    }
    auto *boxArea = new QVBoxLayout;
    boxArea->setContentsMargins(MARGIN, MARGIN / 2, MARGIN, 0);
    boxArea->addWidget(GroupBoxSelect);
    form->addLayout(boxArea, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    BtnHelp = new QPushButton(QStringLiteral("Help"), this);
    BtnHelp->setObjectName(QStringLiteral("BtnHelp"));
    BtnOk = new QPushButton(QStringLiteral("OK"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    // This window is a QWidget and not a QDialog, so the default mark alone doesn't bring Enter to
    // the button from elsewhere in the window; keyPressEvent does that.
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addWidget(BtnHelp);
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    form->addLayout(buttons);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    form->addWidget(StatusBar);

    connect(BtnOk, &QPushButton::clicked, this, &TDlgPrintForm::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TDlgPrintForm::BtnCancelClick);
    connect(BtnHelp, &QPushButton::clicked, this, &TDlgPrintForm::BtnHelpClick);
}

// Returns 0 when the texts were replaced and 1 when the file could not be loaded. The file must be
// loaded first, since both helpers read from it through getFormText.
int TDlgPrintForm::changeTexte(CCustomData *data)
{
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE)) != 0)
        return 1;                                   // the designed captions stay
    _initTexte(data);
    _setHelpHint();
    // Without a data set there is no language to read from it, so the option language is passed.
    setFontCharset(this, data ? EGLanguage(data->getRntData(E_RNT_LANGUAGE).getInt())
                              : LANGUAGE_OF_OPTIONS);
    return 0;
}

void TDlgPrintForm::_initTexte(CCustomData *data)
{
    setWindowTitle(getFormText(SECTION_MAIN, MAIN_CAPTION));
    LabelAssistent->setText(getFormText(SECTION_MAIN, MAIN_HEADING));
    CBBasicDevice->setText(getFormText(SECTION_PRINT, PRINT_BASIC_DEVICE));
    CBDeviceBehavior->setText(getFormText(SECTION_PRINT, PRINT_DRIVE_BEHAVIOUR));
    CBAnalog->setText(getFormText(SECTION_PRINT, PRINT_ANALOG));
    CBDigitaIIn->setText(getFormText(SECTION_PRINT, PRINT_DIGITAL_IN));
    CBDigitalOut->setText(getFormText(SECTION_PRINT, PRINT_DIGITAL_OUT));
    const QString motor = getFormText(SECTION_PRINT, PRINT_MOTOR);
    for (int set = 0; set < sDataSelect::MOTOR_COUNT; ++set)
        CBMotor[set]->setText(motor + QString::number(set + 1));
    const bool singleSet = _isSingleSet(data);
    // With one motor and speeds, the second box stands for the speed table. This must follow the
    // loop above, which has just given that box a motor number.
    if (singleSet)
        CBMotor[1]->setText(getFormText(SECTION_PRINT, PRINT_SPEED_TABLE));
    // Set in both directions, so a later call with other data brings the boxes back. Boxes hidden
    // from the start are unchecked, and BtnOkClick then reports them as NOT_SELECTED.
    for (int set = 2; set < sDataSelect::MOTOR_COUNT; ++set)
        CBMotor[set]->setHidden(singleSet);
    BtnHelp->setText(getFormText(SECTION_BUTTON, BUTTON_HELP));
    BtnOk->setText(getFormText(SECTION_BUTTON, BUTTON_OK));
    BtnCancel->setText(getFormText(SECTION_BUTTON, BUTTON_CANCEL));
}

void TDlgPrintForm::_setHelpHint()
{
    BtnOk->setToolTip(getFormText(SECTION_HINT, HINT_OK));
    BtnCancel->setToolTip(getFormText(SECTION_HINT, HINT_CANCEL));
    BtnHelp->setToolTip(getFormText(SECTION_HINT, HINT_HELP));
}

bool TDlgPrintForm::_isSingleSet(const CCustomData *data)
{
    // Without data the configuration is unknown, so all motor boxes are offered.
    if (!data)
        return false;
    return NSDataConst::isOneMotorWithSpeeds(data->getData(E_WDU_CONFIG_WORD).getInt());
}

// The flags are written before setModalResult, because that call hides the window and lets execute
// return to a caller who reads them at once. Without a selection the dialog still closes with
// RESULT_OK.
void TDlgPrintForm::BtnOkClick()
{
    if (m_selection) {
        const auto mark = [this](int flag, const QCheckBox *box) {
            // Both outcomes are written, so an unchecked box also overwrites whatever the flag
            // held before.
            m_selection->flags[flag] = box->isChecked() ? sDataSelect::SELECTED
                                                        : sDataSelect::NOT_SELECTED;
        };
        mark(sDataSelect::BASIC_DEVICE, CBBasicDevice);
        mark(sDataSelect::DRIVE_BEHAVIOUR, CBDeviceBehavior);
        for (int set = 0; set < sDataSelect::MOTOR_COUNT; ++set)
            mark(sDataSelect::FIRST_MOTOR + set, CBMotor[set]);
        mark(sDataSelect::ANALOG_INPUTS, CBAnalog);
        mark(sDataSelect::DIGITAL_INPUTS, CBDigitaIIn);
        mark(sDataSelect::DIGITAL_OUTPUTS, CBDigitalOut);
    }
    setModalResult(RESULT_OK);
}

void TDlgPrintForm::BtnCancelClick()
{
    // The selection isn't touched here; it stays as execute cleared it.
    setModalResult(RESULT_CANCEL);
}

void TDlgPrintForm::BtnHelpClick()
{
    // Sets no modal result, so the dialog stays open while the user reads the help.
    CMainFormMessages::help(CMainFormMessages::HELP_CONTEXT, HELP_CONTEXT_NONE);
}

// Supplies the Escape and Enter handling that a QDialog would bring along and a plain QWidget
// lacks.
void TDlgPrintForm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        BtnCancelClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A focused button gets the Enter itself, so Enter on Cancel cancels and on Help opens the
        // help. With the focus on a check box, or nowhere, it counts as OK.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        else
            BtnOk->click();
        return;
    default:
        TBaseFormqvn::keyPressEvent(event);
    }
}
