/*
 * Builds extra motor rows from a design table and moves their values between the controls and the
 * motor data set. Each design entry gives a row its control kind, datum, texts, limits and coding,
 * and the controls built from it sit in m_rows under the same index; filling, storing and
 * exporting all rely on that match. Showing the page settles the voltage dependency, fills the
 * rows and then computes the limits. User input returns through the Own handlers to _commit, which
 * writes the datum and marks the data set. Check boxes and two-bit fields share a word with other
 * bits, so their handlers read the stored word and replace only their own part.
 */
#include "TBaseFormMotorPar80.h"

#include "CUnmarkedRefill.h"

#include "TKQIntEdit.h"
#include "TKQParamBackGrid.h"
#include "TKQRealEdit.h"

#include "CCustomData.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"
#include "CUserLevel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int FIELD_MASK = 0x3;             // the flag-word fields are two bits wide

// Texts of "ParamMotor".
constexpr const char *SECTION_UNIT = "Unit";
constexpr const char *SECTION_BRAKE = "MD0447";
constexpr unsigned TEXT_BRAKE_CURRENT = 0;
constexpr unsigned UNIT_PERCENT = 22;

constexpr const char *BRAKE_CURRENT_MIN = "0.0";
constexpr const char *REAL_PATTERN = "0.0";

QLabel *makeLabel(const char *name, int tag)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    if (tag != TBaseFormMotorPar80::NO_TAG)
        CUserLevel::setTag(label, tag);
    return label;
}

// What an edit shows, also a stored value outside its range.
double shownReal(const QLineEdit *edit)
{
    // Text that is not a number counts as 0; the decimal separator must be a point.
    return edit->text().trimmed().toDouble();
}
} // namespace

TBaseFormMotorPar80::TBaseFormMotorPar80(QWidget *owner, CCustomData *data,
                                         const sPageDesign &design)
    : TBaseFormMotorPar1(owner, data)
    , m_design(design)
{
    setObjectName(QString::fromLatin1(design.name));
    // The grid gets its size before _buildRows places rows behind the common ones.
    BackGrid->SetRows(design.gridRows);
    setTableMaxHeight(design.tableMaxHeight);
    // Texts, lists and help numbers are assigned to existing controls, so the rows have to be
    // built before the three calls that follow.
    _buildRows();
    _changeSlipRow();
    _initTexte();
    // While the constructor runs, a virtual call made in here, such as correctEncoderList, does
    // not reach an override in a derived page.
    _initLists();
    _setHelpContext();
    setFontCharset(this, shownLanguage());
    setOnShow([this] { FormShow(); });
}

TBaseFormMotorPar80::~TBaseFormMotorPar80() = default;

void TBaseFormMotorPar80::_buildRows()
{
    const int cellWidth = EditRatedSpeed->maximumWidth();    // as the common rows' cells
    m_rows.resize(m_design.rows.size());
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        const sRowDesign &design = m_design.rows[index];
        sOwnRow &row = m_rows[index];
        row.label = makeLabel(design.label, design.labelTag);
        row.label->setText(QString::fromUtf8(design.designLabel));
        // The index is handed to the control's handlers, which use it to find both the design
        // entry and the control.
        row.value = _buildControl(design, int(index));
        row.value->setObjectName(QString::fromLatin1(design.value));
        if (design.valueTag != NO_TAG)
            CUserLevel::setTag(row.value, design.valueTag);
        row.value->setMaximumWidth(cellWidth);
        row.unit = makeLabel(design.unit, design.unitTag);
        // Own row 0 follows the 13 common rows and so stands in grid row 13.
        setTableRow(ROWS + int(index), row.label, row.value, row.unit);
        // A row that is not shown is still built and placed, which keeps the indexes of m_rows and
        // the design equal; fillTable loads it as well.
        if (!design.shown) {
            for (QWidget *control : {static_cast<QWidget *>(row.label), row.value,
                                     static_cast<QWidget *>(row.unit)})
                control->hide();
        }
    }
}

// The control's class follows from the design's kind alone. The static casts in the fill, click
// and export methods depend on this pairing, so a new kind needs a case in each of them.
QWidget *TBaseFormMotorPar80::_buildControl(const sRowDesign &design, int row)
{
    switch (design.kind) {
    case EKind::Real: {
        auto *edit = new TKQRealEdit;
        edit->SetDigits(design.digits);
        edit->SetMaxRange(QString::fromLatin1(design.max));
        edit->SetMinRange(QString::fromLatin1(design.min));
        connect(edit, &TKQRealEdit::OnValueChanged, this,
                [this, row](TKQRealEdit *, double value, RE_Error error) {
                    OwnRealValueChanged(row, value, error);
                });
        if (design.commaToPoint)
            connect(edit, &TKQRealEdit::OnKeyPress, this, &TBaseFormParam::OnEditKeyPress);
        return edit;
    }
    case EKind::Integer: {
        auto *edit = new TKQIntEdit;
        // The design holds its limits as text; toInt turns text that is not a whole number, such
        // as "10.5", into 0.
        edit->SetMaxRange(QString::fromLatin1(design.max).toInt());
        edit->SetMinRange(QString::fromLatin1(design.min).toInt());
        connect(edit, &TKQIntEdit::OnValueChanged, this,
                [this, row](TKQIntEdit *, int value, IE_Error error) {
                    OwnIntValueChanged(row, value, error);
                });
        return edit;
    }
    case EKind::List: {
        auto *list = new QComboBox;
        // Makes the size hint follow the entries, which _initLists needs for the list's maximum
        // width.
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // activated: chosen by the user, never raised by a selection from code
        connect(list, &QComboBox::activated, this, [this, row] { OwnListClick(row); });
        return list;
    }
    // Leaves the switch, and the check box is built below, so every path returns a control.
    case EKind::Check:
        break;
    }
    auto *box = new QCheckBox;
    box->setChecked(true);
    // clicked: by the user only
    connect(box, &QCheckBox::clicked, this, [this, row] { OwnCheckClick(row); });
    return box;
}

// Either hides the common slip row or reuses it for the brake current by giving its edit another
// range. In the second case _initTexte changes its texts, _setHelpContext its help number, and
// FormShow sets the upper limit once more.
void TBaseFormMotorPar80::_changeSlipRow()
{
    if (m_design.slipRow == ESlipRow::Hidden) {
        setRowShown(ROW_SLIP, false);
        return;
    }
    EditRatedSlip->SetMinRange(QString::fromLatin1(BRAKE_CURRENT_MIN));
    EditRatedSlip->SetMaxRange(QString::fromLatin1(BRAKE_CURRENT_MAX));
}

int TBaseFormMotorPar80::changeFormTextFile(EGLanguage language)
{
    // When the base fails, the method stops here and the own rows keep the texts and lists they
    // had.
    if (TBaseFormMotorPar1::changeFormTextFile(language) != 0)
        return 1;
    _initTexte();
    _initLists();
    _setHelpContext();
    setVoltDependency();            // the table has loaded its own frequencies again
    setFontCharset(this, shownLanguage());
    return 0;
}

void TBaseFormMotorPar80::_initTexte()
{
    const QString unit = QString::fromLatin1(SECTION_UNIT);
    // Joins a unit from two optional parts; NO_TEXT leaves a part out, so a suffix can stand alone
    // and two missing parts give an empty unit.
    const auto unitText = [&](int text, int suffix) {
        QString shown = text == NO_TEXT ? QString() : getFormText(unit, unsigned(text));
        if (suffix != NO_TEXT)
            shown += getFormText(unit, unsigned(suffix));
        return shown;
    };
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        const sRowDesign &design = m_design.rows[index];
        // A row without a text number keeps the label from its design, set when the row was built;
        // its unit is replaced in any case.
        if (design.text != NO_TEXT)
            m_rows[index].label->setText(
                getFormText(QString::fromLatin1(design.textSection), unsigned(design.text)));
        m_rows[index].unit->setText(unitText(design.unitText, design.unitSuffix));
    }
    if (m_design.slipRow == ESlipRow::BrakeCurrent) {
        LabelSlip->setText(getFormText(QString::fromLatin1(SECTION_BRAKE), TEXT_BRAKE_CURRENT));
        LabelUSlip->setText(unitText(int(UNIT_PERCENT), m_design.slipUnitSuffix));
    }
}

void TBaseFormMotorPar80::_initLists()
{
    // a new language keeps the choices shown
    const auto load = [this](QComboBox *list, const char *section) {
        const int shown = list->currentIndex();
        list->clear();
        list->addItems(getFormSectionTexts(QString::fromLatin1(section)));
        // Qt selects the first entry when items are added to an empty list, so the index must be
        // set again even if nothing was selected. A position past the new end gives no selection:
        // index 4 in a list of three entries becomes -1.
        list->setCurrentIndex(shown < list->count() ? shown : -1);
    };
    const int cellWidth = EditRatedSpeed->maximumWidth();
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        if (m_design.rows[index].kind != EKind::List)
            continue;
        auto *list = static_cast<QComboBox *>(m_rows[index].value);
        load(list, m_design.rows[index].listSection);
        if (m_design.rows[index].wholeEntries)
            _removeFractionalEntries(list);
        // as wide as its longest entry, at least as the other cells
        list->setMaximumWidth(std::max(cellWidth, list->sizeHint().width()));
    }
    load(CbEncoder, m_design.encoderSection);
    // Each load brings the full encoder list back, so the cut has to be repeated after it; a list
    // of 12 entries ends with 10.
    if (m_design.cutEncoderList)
        correctEncoderList();
}

void TBaseFormMotorPar80::_removeFractionalEntries(QComboBox *list)
{
    // the shown entry stays selected; one removed leaves no selection
    const QString shown = list->currentText();
    // Runs from the end, because removing an entry moves the later ones down and a forward loop
    // would skip the next one.
    for (int entry = list->count() - 1; entry >= 0; --entry) {
        bool isNumber = false;
        const double number = list->itemText(entry).trimmed().toDouble(&isNumber);
        // "2.5" is removed, while "4.0" and entries that are not numbers stay.
        if (isNumber && number != std::trunc(number))
            list->removeItem(entry);
    }
    list->setCurrentIndex(shown.isEmpty() ? -1 : list->findText(shown));
}

void TBaseFormMotorPar80::_setHelpContext()
{
    for (std::size_t index = 0; index < m_rows.size(); ++index) {
        // A help number of 0 means that the design gives none, and the control is left as it is.
        if (m_design.rows[index].help != 0)
            setHelpContext(m_rows[index].value, m_design.rows[index].help);
    }
    setHelpContext(CbEncoder, m_design.encoderHelp);
    if (m_design.slipRow == ESlipRow::BrakeCurrent)
        setHelpContext(EditRatedSlip, BRAKE_CURRENT_HELP);
}

void TBaseFormMotorPar80::FormShow()
{
    // Precedes the fill, so the rows are filled after the dependency has been applied.
    setVoltDependency();
    fillTable();
    setTableLimits();
    // Set after setTableLimits, so that this upper limit is the one that remains on the edit.
    if (m_design.slipRow == ESlipRow::BrakeCurrent)
        EditRatedSlip->SetMaxRange(QString::fromLatin1(BRAKE_CURRENT_MAX));
}

void TBaseFormMotorPar80::fillTable()
{
    fillForm();
    // Without a data set the own rows keep what they show, and ownRowsFilled is not called.
    if (!m_data)
        return;
    // This has to be a named local: it lives until the method returns and so spans the whole
    // refill, whereas a temporary would be destroyed before the first row is filled.
    const CUnmarkedRefill refill(m_data);
    // Repeats the encoder selection after fillForm, this time with the design's choice on bit 15
    // of the encoder word.
    selectEncoder(m_design.encoderWithoutZeroSpeed);
    for (int row = 0; row < int(m_rows.size()); ++row)
        _fillRow(row);
    // Called once all own rows show their stored values, so an override may use several of them
    // together.
    ownRowsFilled();
}

int TBaseFormMotorPar80::storedInt(int datum) const
{
    return m_data ? m_data->getData(CMotorData(datum), getMotorNum()).getInt() : 0;
}

// Gives null when the row's control is not a check box, so a caller must know the row's kind or
// test the result.
QCheckBox *TBaseFormMotorPar80::ownCheck(int row) const
{
    return qobject_cast<QCheckBox *>(ownControl(row));
}

// Needs a data set, which fillTable has checked. The list codings here are the reverse of those in
// OwnListClick, so the two must be changed together.
void TBaseFormMotorPar80::_fillRow(int row)
{
    const sRowDesign &design = m_design.rows[std::size_t(row)];
    QWidget *control = m_rows[std::size_t(row)].value;
    const CEditValue stored = m_data->getData(CMotorData(design.datum), getMotorNum());
    switch (design.kind) {
    case EKind::Real:
        static_cast<TKQRealEdit *>(control)->SetValue(stored.getNumber());
        return;
    case EKind::Integer:
        static_cast<TKQIntEdit *>(control)->SetValue(stored.getInt());
        return;
    case EKind::Check:
        // With bit 4 a stored word of 6 checks the box and a word of 3 does not.
        static_cast<QCheckBox *>(control)->setChecked((stored.getInt() & design.bit) != 0);
        return;
    case EKind::List:
        break;
    }
    auto *list = static_cast<QComboBox *>(control);
    int entry = -1;
    switch (design.coding) {
    case ECoding::Index:
        // With offset 1 a stored 3 selects entry 2, and a stored 0 gives -1, no selection.
        entry = stored.getInt() - design.offset;
        break;
    case ECoding::Field: {
        // With shift 4 the word 0x25 gives field 2; if the codes start with 0, 2, that selects
        // entry 1. The first matching code wins, and a field without one selects nothing.
        const int field = (stored.getInt() >> design.shift) & FIELD_MASK;
        for (int code = 0; code < FIELD_CODES; ++code) {
            if (design.codes[code] == field) {
                entry = code;
                break;
            }
        }
        break;
    }
    case ECoding::Number:
        // The search compares whole texts, so an entry is found only if it is spelled exactly as
        // formatFloat writes the number.
        entry = list->findText(formatFloat(QString::fromLatin1(REAL_PATTERN), stored.getNumber()));
        break;
    }
    // A stored value without an entry shows an empty selection instead of some other choice, and
    // the stored datum stays as it is.
    list->setCurrentIndex(entry >= 0 && entry < list->count() ? entry : -1);
}

void TBaseFormMotorPar80::_commit(int datum, const CEditValue &value)
{
    // Without a data set nothing is written, and nothing is marked.
    if (!m_data)
        return;
    (void)m_data->setData(CMotorData(datum), value, getMotorNum());
    markModified(m_data);                   // whatever the write gave
}

void TBaseFormMotorPar80::OwnRealValueChanged(int row, double value, RE_Error error)
{
    // A rejected input is reported and the datum keeps its last stored value.
    if (error != RE_Error::NoError)
        showEditError(qobject_cast<TKQRealEdit *>(m_rows[std::size_t(row)].value), error);
    else
        _commit(m_design.rows[std::size_t(row)].datum, CEditValue(value));
}

void TBaseFormMotorPar80::OwnIntValueChanged(int row, int value, IE_Error error)
{
    if (error != IE_Error::NoError)
        showEditError(qobject_cast<TKQIntEdit *>(m_rows[std::size_t(row)].value), error);
    else
        _commit(m_design.rows[std::size_t(row)].datum, CEditValue(value));
}

void TBaseFormMotorPar80::OwnListClick(int row)
{
    const sRowDesign &design = m_design.rows[std::size_t(row)];
    const auto *list = static_cast<QComboBox *>(m_rows[std::size_t(row)].value);
    const int entry = list->currentIndex();
    if (entry < 0)
        return;
    switch (design.coding) {
    case ECoding::Index:
        // Reverses the subtraction in _fillRow: entry 2 with offset 1 stores 3.
        _commit(design.datum, CEditValue(entry + design.offset));
        return;
    case ECoding::Field: {
        // An entry beyond the code table is stored as field value 0.
        const int code = entry < FIELD_CODES ? design.codes[entry] : 0;
        // Clears the two bits of the field and puts the new code there, keeping the rest of the
        // word. With shift 4 and code 1, 0x25 first becomes 0x05 and then 0x15. Codes must lie
        // within 0 to 3, or they would spill into neighbouring bits.
        const int word = (storedInt(design.datum) & ~(FIELD_MASK << design.shift))
                         | (code << design.shift);
        _commit(design.datum, CEditValue(word));     // also when it did not change
        return;
    }
    case ECoding::Number:
        break;
    }
    bool isNumber = false;
    const double number = list->currentText().trimmed().toDouble(&isNumber);
    // An entry that does not read as a number is reported with its text, and the datum is not
    // written.
    if (!isNumber) {
        showStdMessageError(QString::fromLatin1(NOT_A_REAL).arg(list->currentText()));
        return;
    }
    _commit(design.datum, CEditValue(number));
}

void TBaseFormMotorPar80::OwnCheckClick(int row)
{
    if (!m_data)
        return;
    const sRowDesign &design = m_design.rows[std::size_t(row)];
    const bool checked = static_cast<QCheckBox *>(m_rows[std::size_t(row)].value)->isChecked();
    const int word = storedInt(design.datum);
    if (checked == ((word & design.bit) != 0))
        return;                             // as a refill sets it
    // Only the row's own bit changes: with bit 4, unchecking turns a stored 6 into 2, and checking
    // turns 2 back into 6.
    _commit(design.datum, CEditValue(checked ? word | design.bit : word & ~design.bit));
    // Runs after the write and only when the flag differed from the stored one, so a reaction to
    // it can read the new word.
    flagStored(row, checked);
}

int TBaseFormMotorPar80::getParamExtendedExpList(QStringList *list)
{
    // The null test comes first, since the list is dereferenced further down and a refused call
    // should not refill the page.
    if (!list)
        return 1;
    fillTable();
    if (TBaseFormMotorPar1::getParamExtendedExpList(list) != 0)
        return 1;
    exportOwnRows(*list);
    return 0;
}

void TBaseFormMotorPar80::exportOwnRows(QStringList &list)
{
    // Goes through the whole design in order, including rows that it hides.
    for (int row = 0; row < int(m_rows.size()); ++row)
        list << exportRow(row);
}

QString TBaseFormMotorPar80::exportRow(int row) const
{
    // at() throws for a row outside the table, and the unchecked design access below relies on
    // that.
    const sOwnRow &controls = m_rows.at(std::size_t(row));
    QString value;
    switch (m_design.rows[std::size_t(row)].kind) {
    case EKind::Real:
        // The pattern fixes the form of the exported number, independently of the digits set for
        // the edit.
        value = formatFloat(QString::fromLatin1(REAL_PATTERN),
                            shownReal(static_cast<QLineEdit *>(controls.value)));
        break;
    case EKind::Integer:
        // Text that is not a whole number is exported as 0.
        value = QString::number(static_cast<QLineEdit *>(controls.value)->text().trimmed().toInt());
        break;
    case EKind::List:
        value = static_cast<QComboBox *>(controls.value)->currentText();
        break;
    // A check row has no value text of its own, so its line is put together here from a message
    // text for the state and returns without exportValueLine.
    case EKind::Check: {
        const bool checked = static_cast<QCheckBox *>(controls.value)->isChecked();
        return controls.label->text() + QString::fromLatin1(REPORT_VALUE_SEPARATOR)
               + getFormText(QString::fromLatin1(MESSAGE_SECTION),
                             checked ? MESSAGE_CHECKED : MESSAGE_UNCHECKED)
               + controls.unit->text();
    }
    }
    return exportValueLine(controls.label->text(), value, controls.unit->text());
}

void TBaseFormMotorPar80::loadModFrequencies(const QString &section)
{
    // The choice is kept by its text, not its position, because another section may list the same
    // frequency elsewhere. If the new list lacks it, nothing is selected.
    const QString shown = ComboModfrq->currentText();
    ComboModfrq->clear();
    ComboModfrq->addItems(getFormSectionTexts(section));
    ComboModfrq->setCurrentIndex(shown.isEmpty() ? -1 : ComboModfrq->findText(shown));
}

void TBaseFormMotorPar80::removeModFrequency(const QString &entry)
{
    // Needs the exact text of the entry; one that is not in the list leaves it unchanged.
    const int index = ComboModfrq->findText(entry);
    if (index >= 0)
        ComboModfrq->removeItem(index);
}
