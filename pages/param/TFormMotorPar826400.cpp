/*
 * Extends the common motor table with a motor type that is read from one bit of the stored bit
 * field. Filling the table, picking a type in the list and accepting a typed bit field all end in
 * _setSynchronEnabled, which sets the list and switches the rows that depend on the type. The
 * table ROWS_826400 drives ranges, units and this switching by row number. Controls are built
 * first, since the text, list and help steps write into them; a language change repeats those
 * three steps but not the ranges.
 */
#include "TFormMotorPar826400.h"

#include "TDlgEncoderForm.h"

#include "TKQIntEdit.h"
#include "TKQParamBackGrid.h"
#include "TKQRealEdit.h"
#include "TKQStringEdit.h"

#include "CCustomData.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"
#include "CUserLevel.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// Texts of "ParamMotor".
constexpr const char *SECTION_GLO_MOTOR = "GloMotorfile";
constexpr const char *SECTION_ROWS = "MD826400";
constexpr const char *SECTION_UNIT = "Unit";
constexpr const char *SECTION_ENCODERS = "EncoderAsync";
constexpr unsigned TEXT_MOTOR_TYPE = 3;
constexpr unsigned TEXT_SYNCHRONOUS = 5;
constexpr unsigned TEXT_ASYNCHRONOUS = 6;
constexpr unsigned TEXT_BIT_FIELD = 20;
constexpr unsigned UNIT_BIT_FIELD = 19;

constexpr int MOTOR_TYPE_TAG = 2212;
// Help numbers run on without a gap: row 0 has 10332, row 19 has 10351, and the bit field follows
// with 10352.
constexpr int HELP_FIRST_ROW = 10332;
constexpr int HELP_BIT_FIELD = 10352;

constexpr int HEADER_MARGIN = 8;                // as the designation row above
constexpr int HEADER_SPACING = 10;

enum class EEditable { Both, Asynchronous, Synchronous };

struct sRowDesign
{
    unsigned unit;
    int digits;
    const char *min;
    const char *max;
    EEditable editable;
};

// The index is both the free row and the number of its name in the row section, so the entries
// must keep their order. Row 16 is the one entry reserved for synchronous motors.
constexpr sRowDesign ROWS_826400[TBaseFormMotorPar2::FREE_ROWS] = {
    {17, 0, "-10000", "10000", EEditable::Both},
    {19, 0, "-10000", "10000", EEditable::Asynchronous},
    {22, 0, "-10000", "10000", EEditable::Both},
    {19, 0, "-10000", "10000", EEditable::Asynchronous},
    {19, 0, "-10000", "10000", EEditable::Asynchronous},
    {19, 0, "-10000", "10000", EEditable::Asynchronous},
    {19, 0, "-10000", "10000", EEditable::Asynchronous},
    {19, 0, "-10000", "10000", EEditable::Asynchronous},
    {19, 0, "-10000", "10000", EEditable::Asynchronous},
    {19, 0, "-10000", "10000", EEditable::Asynchronous},
    {19, 0, "-10000", "10000", EEditable::Asynchronous},
    {19, 0, "-10000", "10000", EEditable::Asynchronous},
    {1, 2, "-327.68", "327.67", EEditable::Both},     // a word in hundredths
    {19, 0, "-10000", "10000", EEditable::Asynchronous},
    {19, 0, "-10000", "10000", EEditable::Asynchronous},
    {24, 0, "0", "360", EEditable::Both},
    {9, 0, "-10000", "10000", EEditable::Synchronous},
    {19, 0, "-10000", "10000", EEditable::Both},
    {9, 0, "-10000", "10000", EEditable::Both},
    {19, 0, "-10000", "10000", EEditable::Asynchronous},
};
} // namespace

TFormMotorPar826400::TFormMotorPar826400(QWidget *owner, CCustomData *data)
    : TBaseFormMotorPar2(owner, data)
{
    setObjectName(QStringLiteral("FormMotorPar826400"));
    _buildControls();
    _setRowRanges();
    _initTexte();
    _initLists();
    _setHelpContext();
}

TFormMotorPar826400::~TFormMotorPar826400() = default;

void TFormMotorPar826400::_buildControls()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(HEADER_MARGIN, 0, HEADER_MARGIN, HEADER_MARGIN / 2);
    row->setSpacing(HEADER_SPACING);
    LabelMotorTyp = new QLabel(BackPanelTop);
    LabelMotorTyp->setObjectName(QStringLiteral("LabelMotorTyp"));
    row->addWidget(LabelMotorTyp);
    CbMotorType = new QComboBox(BackPanelTop);
    CbMotorType->setObjectName(QStringLiteral("CbMotorType"));
    CUserLevel::setTag(CbMotorType, MOTOR_TYPE_TAG);
    CbMotorType->setFixedWidth(EditName->width());
    row->addWidget(CbMotorType);
    row->addStretch(1);
    if (auto *group = qobject_cast<QVBoxLayout *>(BackPanelTop->layout()))
        group->addLayout(row);
    // activated: chosen by the user, never raised by a selection from code
    connect(CbMotorType, &QComboBox::activated, this, &TFormMotorPar826400::CbMotorTypeClick);

    addEncoderButton();
}

void TFormMotorPar826400::_setRowRanges()
{
    for (int row = 0; row < FREE_ROWS; ++row) {
        TKQRealEdit *edit = freeEdit(row);
        edit->SetDigits(ROWS_826400[row].digits);
        edit->SetMaxRange(QString::fromLatin1(ROWS_826400[row].max));
        edit->SetMinRange(QString::fromLatin1(ROWS_826400[row].min));
    }
}

int TFormMotorPar826400::changeFormTextFile(EGLanguage language)
{
    if (TBaseFormMotorPar1::changeFormTextFile(language) != 0)
        return 1;
    _initTexte();
    _initLists();
    _setHelpContext();
    setFontCharset(this, shownLanguage());
    return 0;
}

void TFormMotorPar826400::_initTexte()
{
    const QString rows = QString::fromLatin1(SECTION_ROWS);
    const QString unit = QString::fromLatin1(SECTION_UNIT);
    for (int row = 0; row < FREE_ROWS; ++row)
        setFreeRowTexts(row, getFormText(rows, unsigned(row)),
                        getFormText(unit, ROWS_826400[row].unit));
    setBitFieldTexts(getFormText(rows, TEXT_BIT_FIELD), getFormText(unit, UNIT_BIT_FIELD));

    const QString motor = QString::fromLatin1(SECTION_GLO_MOTOR);
    LabelMotorTyp->setText(getFormText(motor, TEXT_MOTOR_TYPE));
    // Clearing the list loses the selection, so it is kept across the refill. On the first run the
    // list is empty and the index is -1; putting -1 back undoes the selection Qt makes on the
    // first addItem, and the type stays blank until fillTable.
    const int type = CbMotorType->currentIndex();
    CbMotorType->clear();
    CbMotorType->addItem(getFormText(motor, TEXT_ASYNCHRONOUS));
    CbMotorType->addItem(getFormText(motor, TEXT_SYNCHRONOUS));
    CbMotorType->setCurrentIndex(type);
    // the two captions of the header group line up
    const int captionWidth =
        std::max(LabelMotorBez->sizeHint().width(), LabelMotorTyp->sizeHint().width());
    // The hints come from the texts, not from a minimum set earlier, so the captions can narrow
    // again after a change to a language with shorter words.
    LabelMotorBez->setMinimumWidth(captionWidth);
    LabelMotorTyp->setMinimumWidth(captionWidth);
}

void TFormMotorPar826400::_initLists()
{
    // Without the clear, a language change would append a second set of encoder names.
    CbEncoder->clear();
    CbEncoder->addItems(getFormSectionTexts(QString::fromLatin1(SECTION_ENCODERS)));
}

void TFormMotorPar826400::_setHelpContext()
{
    for (int row = 0; row < FREE_ROWS; ++row)
        setHelpContext(freeEdit(row), HELP_FIRST_ROW + row);
    setHelpContext(EditBitfield, HELP_BIT_FIELD);
}

// The base fills the table first; the type is then taken from the stored bit field, so 0x000C
// shows synchronous and 0x0004 asynchronous.
void TFormMotorPar826400::fillTable()
{
    TBaseFormMotorPar2::fillTable();
    selectEncoder(true);
    _setSynchronEnabled((storedBitField() & SYNCHRONOUS_BIT) != 0);
}

// Setting the list from code does not raise activated, so this does not lead back into
// CbMotorTypeClick. Rows marked Both are left as they are.
void TFormMotorPar826400::_setSynchronEnabled(bool synchronous)
{
    CbMotorType->setCurrentIndex(synchronous ? ITEM_SYNCHRONOUS : ITEM_ASYNCHRONOUS);
    for (int row = 0; row < FREE_ROWS; ++row) {
        switch (ROWS_826400[row].editable) {
        case EEditable::Asynchronous:
            setFreeRowEnabled(row, !synchronous);
            break;
        case EEditable::Synchronous:
            setFreeRowEnabled(row, synchronous);
            break;
        case EEditable::Both:
            break;
        }
    }
    // These controls belong to the common table, outside ROWS_826400, and are enabled for
    // asynchronous motors alone. The casts give the braced list one element type.
    for (QWidget *control : {static_cast<QWidget *>(LabelSlip),
                             static_cast<QWidget *>(EditRatedSlip),
                             static_cast<QWidget *>(LabelUSlip),
                             static_cast<QWidget *>(LabelModFrq),
                             static_cast<QWidget *>(ComboModfrq),
                             static_cast<QWidget *>(LabelUModFrq)})
        control->setEnabled(!synchronous);
}

void TFormMotorPar826400::CbMotorTypeClick()
{
    if (!m_data)
        return;
    const bool synchronous = CbMotorType->currentIndex() == ITEM_SYNCHRONOUS;
    // Starts from the stored bits so that the others survive: 0x0015 becomes 0x001D for
    // synchronous and 0x0015 again for asynchronous.
    int bits = storedBitField();
    bits = synchronous ? (bits | SYNCHRONOUS_BIT) : (bits & ~SYNCHRONOUS_BIT);
    _setSynchronEnabled(synchronous);
    (void)m_data->setData(CMotorData(BIT_FIELD_DATUM), CEditValue(bits), getMotorNum());
    markModified(m_data);
    EditBitfield->SetValue(storedBitField());
}

// The reverse of CbMotorTypeClick: an accepted bit field sets the motor type. It reads the stored
// value, so the new one has to be stored before this hook runs.
void TFormMotorPar826400::bitFieldAccepted()
{
    _setSynchronEnabled((storedBitField() & SYNCHRONOUS_BIT) != 0);
}

int TFormMotorPar826400::getParamExtendedExpList(QStringList *list)
{
    if (TBaseFormMotorPar2::getParamExtendedExpList(list) != 0)
        return 1;
    // Runs on the base's finished list, because the encoder's extra line is placed among lines
    // already there.
    insertEncoderTexte(list);
    return 0;
}
