/*
 * Builds a motor page around one row number, which picks the design entry, the label text, the
 * stored datum and the three widgets of a row. The constructor creates the rows before it sets
 * texts and lists, since those steps use the widget pointers. On show, stored values go into the
 * controls; an accepted edit or list choice goes the other way through _store, which writes to the
 * current motor set and marks the data as modified. The report refills the table and then reads
 * back what the controls show.
 */
#include "TFormMotorPar817300.h"

#include "TKQIntEdit.h"
#include "TKQParamBackGrid.h"
#include "TKQRealEdit.h"
#include "TKQStringEdit.h"

#include "CCustomData.h"

#include "CEditValue.h"
#include "CUserLevel.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>

namespace
{
// Texts of "ParamMotor".
constexpr const char *SECTION_ROWS = "MD817300";
constexpr const char *SECTION_CONTROL_MODE = "ControlMode";
constexpr const char *SECTION_UNIT = "Unit";

constexpr int NO_TAG = 0;
constexpr const char *WIDEST_VALUE = "0000000.00";  // sizes the value cells
constexpr int FIRST_FREE_ROW = NSMD_P2V2::PAR_00;
constexpr int LAST_FREE_ROW = NSMD_P2V2::PAR_22;

const QColor FREE_EDIT_BASE(Qt::white);
const QColor FREE_EDIT_TEXT(Qt::black);

// What an edit shows, also when it lies outside the edit's range.
int shownInt(const QWidget *edit)
{
    // The cast is unchecked, so the widget must belong to an integer row. Text that is not a
    // number gives 0.
    return static_cast<const TKQIntEdit *>(edit)->text().trimmed().toInt();
}

double shownReal(const QWidget *edit)
{
    return static_cast<const TKQRealEdit *>(edit)->text().trimmed().toDouble();
}

QLabel *makeLabel(const QString &name, int tag, const char *designText)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    if (tag != NO_TAG)
        CUserLevel::setTag(label, tag);
    label->setText(QString::fromUtf8(designText));
    return label;
}

/// Two digits of a free parameter's number, as its controls are named.
QString freeNumber(int row)
{
    // Pads with a zero: the row seven places after the first free one gives "07", and its edit is
    // named "EditPar07".
    return QStringLiteral("%1").arg(row - FIRST_FREE_ROW, 2, 10, QLatin1Char('0'));
}
} // namespace

// One row of the table as the form gives it; the free parameters share one design.
struct TFormMotorPar817300::sRowDesign
{
    const char *stem;           ///< names "Label<stem>" and "LabelU<stem>"; none: free row
    const char *value;          ///< the value control's name
    EKind kind;
    int digits;
    // The limits are text for both number kinds: real edits take the string as it is, integer
    // edits get it through toInt.
    const char *minimum;
    const char *maximum;
    unsigned unitText;          ///< of "Unit"
    int labelTag;
    int valueTag;
    int unitTag;
    bool commaToPoint;          ///< a typed comma becomes a point
    const char *exportPattern;  ///< real rows: the format in the report
    const char *designLabel;
};

const TFormMotorPar817300::sRowDesign &TFormMotorPar817300::_design(int row)
{
    using enum EKind;
    // Read by row number, so the order here must follow the numbering of the motor data; moving an
    // entry would tie its label and limits to another datum.
    static constexpr sRowDesign NAMED[] = {
        {"Fmax", "EditFmax", Integer, 0, "0", "65535", 20, 2221, 2222, 2223, false, "", "fmax"},
        {"Fmin", "EditFmin", Integer, 0, "0", "32767", 20, 2221, 2222, 2223, false, "", "fmin"},
        {"Uout", "EditUout", Integer, 0, "0", "600", 4, 2221, 2222, 2223, false, "", "uout"},
        {"Inom", "EditInom", Real, 2, "0.0", "327.67", 1, 2232, 2233, 2234, true, "0.00",
         "Rated current"},
        {"Imax", "EditImax", Real, 2, "0.0", "327.67", 1, 2235, 2236, 2237, true, "0.00",
         "Max. current"},
        {"I2tTime", "EditI2tTime", Real, 2, "0.0", "20", 8, 2221, 2236, 2223, true, "0.00",
         "i\u00b2tt"},
        {"TRatio", "EditTRatio", Integer, 0, "5", "20", 19, 2221, 2222, 2223, false, "",
         "tratio"},
        {"RegMod", "CBRegMod", List, 0, "", "", 19, 2221, NO_TAG, 2223, false, "", "reg_mod"},
        {"PGain", "EditPGain", Real, 2, "0.01", "100", 19, 2221, 2236, 2223, true, "0.00",
         "pgain"},
        {"IGain", "EditIGain", Real, 0, "0.0", "10000", 9, 2221, 2236, 2223, true, "0", "igain"},
    };
    static constexpr sRowDesign FREE = {nullptr, nullptr, Real, 0, "0.0", "100.0", 19, NO_TAG,
                                        NO_TAG, 2260, false, "0", "Parameter"};
    static constexpr sRowDesign BIT_FIELD = {"Bitfield", "EditBitfield", Integer, 0, "0", "180",
                                             19, 2254, 2256, 2257, false, "", "Bitfield"};
    // Free rows and the bit field must be sorted out first: whatever remains indexes the ten
    // entries of NAMED without a bounds check.
    if (row >= FIRST_FREE_ROW && row <= LAST_FREE_ROW)
        return FREE;
    if (row == NSMD_P2V2::BITFIELD)
        return BIT_FIELD;
    return NAMED[row];
}

TFormMotorPar817300::TFormMotorPar817300(QWidget *owner, CCustomData *data)
    : TBaseFormMotorPar0(owner, data)
{
    setObjectName(QStringLiteral("FormMotorPar817300"));
    _buildRows();
    _initTexte();
    _initLists();
    _setHelpContext();
    setOnShow([this] { FormShow(); });
}

TFormMotorPar817300::~TFormMotorPar817300() = default;

void TFormMotorPar817300::_buildRows()
{
    BackGrid->SetRows(ROWS);
    setTableMaxHeight(TABLE_MAX_HEIGHT_817300);
    for (int row = 0; row < ROWS; ++row)
        _buildRow(row);
}

void TFormMotorPar817300::_buildRow(int row)
{
    const sRowDesign &design = _design(row);
    const bool free = !design.stem;
    // The row number doubles as the datum's id. The handlers below capture it by value, so each
    // edit keeps its own id after this call has ended.
    const auto id = NSMD_P2V2::EP2MotorDataWG(row);
    // A free row has a null stem, which gives an empty string here; its names come from freeNumber
    // instead.
    const QString stem = QString::fromLatin1(design.stem);
    m_labels[row] = makeLabel(free ? QStringLiteral("LabelPar%1N").arg(freeNumber(row))
                                   : QStringLiteral("Label") + stem,
                              design.labelTag, design.designLabel);
    m_units[row] = makeLabel(free ? QStringLiteral("LabelPar%1U").arg(freeNumber(row))
                                  : QStringLiteral("LabelU") + stem,
                             design.unitTag, "");

    QWidget *value = nullptr;
    switch (design.kind) {
    case EKind::Integer: {
        auto *edit = new TKQIntEdit;
        edit->SetMaxRange(QString::fromLatin1(design.maximum).toInt());
        edit->SetMinRange(QString::fromLatin1(design.minimum).toInt());
        connect(edit, &TKQIntEdit::OnValueChanged, this,
                [this, id](TKQIntEdit *sender, int entered, IE_Error error) {
                    _setParam(sender, id, entered, error);
                });
        value = edit;
        break;
    }
    case EKind::Real: {
        auto *edit = new TKQRealEdit;
        edit->SetDigits(design.digits);
        edit->SetMaxRange(QString::fromLatin1(design.maximum));
        edit->SetMinRange(QString::fromLatin1(design.minimum));
        connect(edit, &TKQRealEdit::OnValueChanged, this,
                [this, id](TKQRealEdit *sender, double entered, RE_Error error) {
                    _setParam(sender, id, entered, error);
                });
        if (design.commaToPoint)
            connect(edit, &TKQRealEdit::OnKeyPress, this, &TBaseFormParam::OnEditKeyPress);
        value = edit;
        break;
    }
    case EKind::List:
        // One member holds the list, so the design can have only one List row; a second would
        // overwrite this pointer.
        CBRegMod = new QComboBox;
        // activated: chosen by the user, never raised by a selection from code
        connect(CBRegMod, &QComboBox::activated, this, &TFormMotorPar817300::CBRegModClick);
        value = CBRegMod;
        break;
    }
    value->setObjectName(free ? QStringLiteral("EditPar") + freeNumber(row)
                              : QString::fromLatin1(design.value));
    if (design.valueTag != NO_TAG)
        CUserLevel::setTag(value, design.valueTag);
    // Free edits get fixed colours, black on white, in place of those from the current palette.
    if (free) {
        QPalette palette = value->palette();
        palette.setColor(QPalette::Base, FREE_EDIT_BASE);
        palette.setColor(QPalette::Text, FREE_EDIT_TEXT);
        value->setPalette(palette);
    }
    // The limit is one and a half times the sample text's width. Multiplying before dividing
    // matters in whole numbers: 71 pixels give 213 / 2 = 106, whereas 3 / 2 on its own would be 1.
    if (design.kind != EKind::List)     // the list may use the whole column for its texts
        value->setMaximumWidth(
            QFontMetrics(font()).horizontalAdvance(QString::fromLatin1(WIDEST_VALUE)) * 3 / 2);
    // Kept as a plain QWidget and cast back later by the design's kind, so the type created in the
    // switch must agree with that kind.
    m_values[row] = value;
    setTableRow(row, m_labels[row], value, m_units[row]);
}

int TFormMotorPar817300::changeFormTextFile(EGLanguage language)
{
    // When the base fails, the rows and the list keep their former texts.
    if (TBaseFormMotorPar0::changeFormTextFile(language) != 0)
        return 1;
    _initTexte();
    _initLists();
    _setHelpContext();
    return 0;       // the base has set the font of the whole page, rows included
}

void TFormMotorPar817300::_initTexte()
{
    const QString rows = QString::fromLatin1(SECTION_ROWS);
    const QString unit = QString::fromLatin1(SECTION_UNIT);
    for (int row = 0; row < ROWS; ++row) {
        // Label texts go by row number, so their section must be in row order. Unit texts go by an
        // index in the design and can be shared: Fmax and Fmin both use 20.
        m_labels[row]->setText(getFormText(rows, unsigned(row)));
        m_units[row]->setText(getFormText(unit, _design(row).unitText));
    }
}

void TFormMotorPar817300::_initLists()
{
    // clear() drops the selection, so the index is saved first. On the first call the list is
    // empty and the index is -1, which leaves nothing selected until the table is filled.
    const int shown = CBRegMod->currentIndex();         // a new language keeps the choice
    CBRegMod->clear();
    const QString section = QString::fromLatin1(SECTION_CONTROL_MODE);
    for (unsigned mode = 0; mode < CONTROL_MODES; ++mode)
        CBRegMod->addItem(getFormText(section, mode));
    CBRegMod->setCurrentIndex(shown);
}

void TFormMotorPar817300::_setHelpContext()
{
    setHelpContext(EditName, HELP_NAME);
}

void TFormMotorPar817300::FormShow()
{
    _fillTable();
}

void TFormMotorPar817300::_fillTable()
{
    fillForm();
    if (!m_data)
        return;
    for (int row = 0; row < ROWS; ++row) {
        const double stored = m_data->getData(CMotorData(row), getMotorNum()).getNumber();
        switch (_design(row).kind) {
        case EKind::Integer:
            // The conversion cuts off any fraction, so a stored 2.9 would be shown as 2.
            static_cast<TKQIntEdit *>(m_values[row])->SetValue(int(stored));
            break;
        case EKind::Real:
            static_cast<TKQRealEdit *>(m_values[row])->SetValue(stored);
            break;
        case EKind::List: {
            const int mode = int(stored);
            // A stored number outside the known modes selects nothing rather than a wrong mode. As
            // activated is not raised from code, the stored number stays as it is.
            CBRegMod->setCurrentIndex(mode >= 0 && mode < CONTROL_MODES ? mode : -1);
            break;
        }
        }
    }
}

void TFormMotorPar817300::_setParam(const TKQIntEdit *edit, NSMD_P2V2::EP2MotorDataWG id,
                                    int value, IE_Error error)
{
    // A rejected entry is reported and not stored, so the datum keeps its former value.
    if (error != IE_Error::NoError)
        showEditError(edit, error);
    else
        _store(id, CEditValue(value));
}

void TFormMotorPar817300::_setParam(const TKQRealEdit *edit, NSMD_P2V2::EP2MotorDataWG id,
                                    double value, RE_Error error)
{
    if (error != RE_Error::NoError)
        showEditError(edit, error);
    else
        _store(id, CEditValue(value));
}

// Both kinds of edit and the list end here, so that writing a value and marking the data as
// modified stay together.
void TFormMotorPar817300::_store(NSMD_P2V2::EP2MotorDataWG id, const CEditValue &value)
{
    if (!m_data)
        return;
    (void)m_data->setData(CMotorData(id), value, getMotorNum());
    markModified(m_data);
}

void TFormMotorPar817300::CBRegModClick()
{
    // Index -1 means no selection and must not be stored as a mode.
    if (CBRegMod->currentIndex() >= 0)
        _store(NSMD_P2V2::REG_MOD, CEditValue(CBRegMod->currentIndex()));
}

int TFormMotorPar817300::getParamExtendedExpList(QStringList *list)
{
    if (!list)
        return 1;
    // Refilling first replaces typed but unstored text with the stored values, so the lines below
    // report the motor set and not a half-finished entry.
    _fillTable();
    for (int row = 0; row < ROWS; ++row)
        *list << exportValueLine(m_labels[row]->text(), _exportValue(row), m_units[row]->text());
    return 0;
}

QString TFormMotorPar817300::_exportValue(int row) const
{
    const sRowDesign &design = _design(row);
    switch (design.kind) {
    case EKind::Integer:
        return QString::number(shownInt(m_values[row]));
    case EKind::Real:
        return formatFloat(QString::fromLatin1(design.exportPattern), shownReal(m_values[row]));
    case EKind::List:
        // With no valid mode selected, this text is empty.
        return CBRegMod->currentText();
    }
    // Reached only by a kind without a case above; a new kind needs its own, or its report value
    // stays empty.
    return QString();
}
