/*
 * Exchanges a fixed-length byte block with the device and uses the same controls for input and for
 * the answer. Releasing Enter in a value edit or toggling a box leads to _sendData, which packs
 * the controls with debugBlock, runs the device operation and passes a complete answer to
 * _showData. Packing and unpacking share the offsets declared in the class, so both must change
 * together. Writing the answer back can toggle boxes and thereby start further exchanges from
 * inside the first. The up-down buttons only change an edit's text and send nothing themselves.
 */
#include "TFormDebug1.h"

#include "CqvnDeviceOperations.h"

#include "NNumberParse.h"
#include "TCSpinButton.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// Used both as the size of the block sent and as the least size an answer must have before it is
// unpacked.
constexpr int LENGTH = CqvnDeviceOperations::COMM_DEBUGDATA_LENGTH;
constexpr int BYTE_BITS = 8;
constexpr int BYTE_MASK = 0xFF;
constexpr int BOXES_PER_GROUP = 4;

constexpr int PANEL_MARGIN = 12;
constexpr int ROW_SPACING = 6;
constexpr int COLUMN_SPACING = 24;
constexpr int GROUP_MARGIN = 6;
constexpr int EDIT_WIDTH = 90;

// Texts of section "Main".
constexpr unsigned TEXT_FIRST_VALUE = 0;        // 0 to 3
// Box index b takes text 4 + b, so the last box, index 15, uses text 19, just before the title.
constexpr unsigned TEXT_FIRST_SWITCH = 4;       // 4 to 19
constexpr unsigned TEXT_TITLE = 20;

// Builds object names from a base and a number counted from 1, for example "CheckBox" and 11 give
// "CheckBox11".
QString numbered(const char *name, int number)
{
    return QString::fromLatin1(name) + QString::number(number);
}

/// The plain white shape a group of four boxes is drawn on.
QFrame *makeShape(QWidget *parent)
{
    auto *shape = new QFrame(parent);
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Without this the frame would not paint the white Window colour set below. WindowText is the
    // colour in which a plain box frame draws its line.
    shape->setAutoFillBackground(true);
    QPalette palette = shape->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    shape->setPalette(palette);
    return shape;
}
} // namespace

TFormDebug1::TFormDebug1(QWidget *owner, CqvnDeviceOperations *device, CCustomData *)
    : TBaseFormDev(owner)
    , m_device(device)
{
    setObjectName(QStringLiteral("FormDebug1"));
    // Must precede changeFormTextFile and setBackPanel, which use the labels, boxes and PanelBack
    // created here.
    _buildControls();
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    setBackPanel(PanelBack);
}

TFormDebug1::~TFormDebug1() = default;

void TFormDebug1::_buildControls()
{
    auto *background = new QVBoxLayout(PanelBackGround);
    PanelBack = new QFrame(PanelBackGround);
    PanelBack->setObjectName(QStringLiteral("PanelBack"));
    background->addWidget(PanelBack);

    auto *back = new QHBoxLayout(PanelBack);
    back->setContentsMargins(PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN);
    back->setSpacing(COLUMN_SPACING);

    auto *values = new QVBoxLayout;
    values->setSpacing(ROW_SPACING);
    for (int edit = 0; edit < VALUE_EDITS; ++edit) {
        const int number = edit + 1;
        LabeledEditLabel[edit] = new QLabel(PanelBack);
        LabeledEditLabel[edit]->setObjectName(numbered("LabeledEdit", number) + "Label");
        LabeledEdit[edit] = new QLineEdit(QStringLiteral("0"), PanelBack);
        LabeledEdit[edit]->setObjectName(numbered("LabeledEdit", number));
        LabeledEdit[edit]->setFixedWidth(EDIT_WIDTH);
        // The filter lets the page see key releases in the edits without a line edit class of its
        // own.
        LabeledEdit[edit]->installEventFilter(this);
        LabeledEditLabel[edit]->setBuddy(LabeledEdit[edit]);

        UpDown[edit] = new TCSpinButton(PanelBack);
        UpDown[edit]->setObjectName(numbered("UpDown", number));
        UpDown[edit]->SetFocusControl(LabeledEdit[edit]);
        // The index is captured by value because the loop variable is gone when the click arrives.
        // Handlers count edits from 0, while the object names count from 1.
        connect(UpDown[edit], &TCSpinButton::UpClick, this,
                [this, edit]() { UpDownClick(edit, 1); });
        connect(UpDown[edit], &TCSpinButton::DownClick, this,
                [this, edit]() { UpDownClick(edit, -1); });

        auto *row = new QHBoxLayout;
        row->setSpacing(1);
        row->addWidget(LabeledEdit[edit]);
        row->addWidget(UpDown[edit]);
        row->addStretch(1);
        values->addWidget(LabeledEditLabel[edit]);
        values->addLayout(row);
    }
    values->addStretch(1);
    back->addLayout(values);

    // Two columns of eight boxes (1 to 8, 9 to 16), each in two groups of four.
    for (int column = 0; column < SWITCHES / SWITCHES_PER_BYTE; ++column) {
        auto *boxes = new QVBoxLayout;
        boxes->setSpacing(ROW_SPACING);
        for (int group = 0; group < SWITCHES_PER_BYTE / BOXES_PER_GROUP; ++group) {
            QFrame *shape = makeShape(PanelBack);
            auto *inShape = new QVBoxLayout(shape);
            inShape->setContentsMargins(GROUP_MARGIN, GROUP_MARGIN, GROUP_MARGIN, GROUP_MARGIN);
            for (int inGroup = 0; inGroup < BOXES_PER_GROUP; ++inGroup) {
                // Runs through 0 to 15 without gaps. Column 1, group 0, position 2 gives 8 + 0 + 2
                // = 10, the box named CheckBox11. debugBlock and _showData derive byte and bit
                // from this index.
                const int box = column * SWITCHES_PER_BYTE + group * BOXES_PER_GROUP + inGroup;
                CheckBox[box] = new QCheckBox(shape);
                CheckBox[box]->setObjectName(numbered("CheckBox", box + 1));
                inShape->addWidget(CheckBox[box]);
                // toggled is emitted for changes made by code as well as by the user, so
                // setChecked in _showData also ends up in _sendData.
                connect(CheckBox[box], &QCheckBox::toggled, this, &TFormDebug1::CheckBox1Click);
            }
            boxes->addWidget(shape);
        }
        boxes->addStretch(1);
        back->addLayout(boxes);
    }
    back->addStretch(1);
}

int TFormDebug1::changeFormTextFile(EGLanguage language)
{
    // On failure the method leaves before any label or box is touched, so the page keeps its
    // present texts.
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    _initTexte();
    return 0;
}

void TFormDebug1::_initTexte()
{
    const auto text = [this](unsigned index) {
        return getFormText(QString::fromLatin1(TEXT_SECTION), index);
    };
    PanelFormTitle->setText(text(TEXT_TITLE));
    for (int edit = 0; edit < VALUE_EDITS; ++edit)
        LabeledEditLabel[edit]->setText(text(TEXT_FIRST_VALUE + unsigned(edit)));
    for (int box = 0; box < SWITCHES; ++box)
        CheckBox[box]->setText(text(TEXT_FIRST_SWITCH + unsigned(box)));
}

bool TFormDebug1::eventFilter(QObject *watched, QEvent *event)
{
    // The watched object is compared by pointer with the four edits; other objects and other event
    // types go straight to the base class.
    if (event->type() == QEvent::KeyRelease
        && std::find(LabeledEdit.begin(), LabeledEdit.end(), watched) != LabeledEdit.end()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Holding Enter down can deliver repeated release events. Skipping these gives one
        // exchange for each real release.
        if (!key->isAutoRepeat())
            LabeledEdit1KeyUp(key->key());
    }
    // The event is passed on even after a send, so the base class still decides whether the edit
    // receives it.
    return TBaseFormDev::eventFilter(watched, event);
}

void TFormDebug1::LabeledEdit1KeyUp(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        _sendData();
}

void TFormDebug1::CheckBox1Click()
{
    _sendData();
}

void TFormDebug1::UpDownClick(int edit, int step)
{
    if (edit < 0 || edit >= VALUE_EDITS)
        return;
    int &position = m_upDownPosition[edit];
    // A number typed by hand replaces the remembered position; text that is no number leaves the
    // last position as the starting point. Clamping before the step also keeps the addition from
    // overflowing. With "1500" and step 1 the position becomes 1000 and stays there; with "-5" and
    // step 1 it becomes 0, then 1.
    if (const std::optional<qint32> shown = NNumberParse::toInt32(LabeledEdit[edit]->text()))
        position = std::clamp(int(*shown), UPDOWN_MIN, UPDOWN_MAX);
    position = std::clamp(position + step, UPDOWN_MIN, UPDOWN_MAX);
    LabeledEdit[edit]->setText(QString::number(position));
}

std::optional<int> TFormDebug1::valueOf(const QString &text)
{
    const std::optional<qint32> value = NNumberParse::toInt32(text);
    // The range joins signed and unsigned 16-bit numbers, so -1 and 65535 are both accepted and
    // both pack to the bytes FF FF.
    if (!value || *value < VALUE_MIN || *value > VALUE_MAX)
        return std::nullopt;
    return int(*value);
}

std::optional<QByteArray> TFormDebug1::debugBlock() const
{
    // Starting from zeros leaves the bytes no control maps to at zero, byte 0 among them, and lets
    // the switch bits simply be ORed in.
    QByteArray block(LENGTH, '\0');
    for (int edit = 0; edit < VALUE_EDITS; ++edit) {
        const std::optional<int> value = valueOf(LabeledEdit[edit]->text());
        if (!value)
            return std::nullopt;
        // For 300 (hex 012C) in the second edit, edit is 1 and offset is 3, so byte 3 gets 01 and
        // byte 4 gets 2C. A negative number packs as two's complement: -2 gives FF FE.
        const int offset = VALUE_OFFSET + 2 * edit;
        block[offset] = char((*value >> BYTE_BITS) & BYTE_MASK);
        block[offset + 1] = char(*value & BYTE_MASK);
    }
    // Each pass handles two boxes with the same bit number, one per switch byte. CheckBox11 has
    // index 10 = 8 + 2, so it sets bit 2, value 4, in HIGH_SWITCHES_BYTE.
    for (int bit = 0; bit < SWITCHES_PER_BYTE; ++bit) {
        if (CheckBox[bit]->isChecked())
            block[LOW_SWITCHES_BYTE] = char(block[LOW_SWITCHES_BYTE] | (1 << bit));
        if (CheckBox[SWITCHES_PER_BYTE + bit]->isChecked())
            block[HIGH_SWITCHES_BYTE] = char(block[HIGH_SWITCHES_BYTE] | (1 << bit));
    }
    return block;
}

void TFormDebug1::_sendData()
{
    const std::optional<QByteArray> block = debugBlock();
    if (!block) {
        // a value nobody entered must not reach the device
        showStdMessageError(
            getFormText(QString::fromLatin1(TEXT_SECTION), TEXT_WRONG_CHARACTER));
        return;
    }
    QByteArray answer;
    int answerLength = LENGTH;
    // Set only inside the operation, it tells a refused run apart from one that reached the device
    // and failed. Without it a refusal would be reported twice.
    bool ran = false;
    const int result = runDeviceOperation(m_device, [&](CqvnDeviceOperations &device) {
        ran = true;
        return device.setDebugData(*block, &answer, answerLength);
    });
    if (!ran)
        return;     // refused: the base page has reported it
    // A short answer counts as a failure even with result 0, because _showData reads fixed offsets
    // and would ignore it silently.
    if (result != 0 || answer.size() < LENGTH) {
        showStdMessageError(
            getFormText(QString::fromLatin1(TEXT_SECTION), TEXT_UNABLE_TO_SEND));
        return;
    }
    _showData(answer);
}

void TFormDebug1::_showData(const QByteArray &answer)
{
    // The method is public, so it checks the length itself before indexing into the answer.
    if (answer.size() < LENGTH)
        return;
    // The edits are filled before the boxes because checking a box sends at once, and that block
    // is built from what the edits then show. Setting their text sends nothing, as only a key
    // release does.
    for (int edit = 0; edit < VALUE_EDITS; ++edit) {
        const int offset = VALUE_OFFSET + 2 * edit;
        // The casts to quint8 stop a byte above 7F from being sign-extended into the other half.
        // The result is signed: FF FE shows as -2, and a 65535 echoed by the device comes back as
        // -1.
        const auto value = qint16((quint8(answer[offset]) << BYTE_BITS)
                                  | quint8(answer[offset + 1]));
        LabeledEdit[edit]->setText(QString::number(value));
    }
    // Only set bits count; checking a box sends again, so each box sends at most once here.
    for (int box = 0; box < SWITCHES; ++box) {
        const int byte = box < SWITCHES_PER_BYTE ? LOW_SWITCHES_BYTE : HIGH_SWITCHES_BYTE;
        // The reverse of the mapping in debugBlock: index 10 tests bit 2 of the high switch byte.
        // A box that is already checked emits no toggled signal and so causes no further send.
        if (quint8(answer[byte]) & (1 << (box % SWITCHES_PER_BYTE)))
            CheckBox[box]->setChecked(true);
    }
}
