/*
 * Adds twenty rows of real values and a bit field row below the common motor rows, each bound to
 * one motor datum of the current motor set. Showing the page fills the table from the data set and
 * then has its limits computed. A valid edit goes the other way, from the control's change signal
 * through _commit into the data set. The bit field can also be changed in a dialog that stores the
 * bits itself, so its row is read back from the data set afterwards. The export refills the table
 * and then works from the texts the controls show.
 */
#include "TBaseFormMotorPar2.h"

#include "TDlgBitAssistForm.h"

#include "TKQIntEdit.h"
#include "TKQParamBackGrid.h"
#include "TKQRealEdit.h"

#include "CCustomData.h"
#include "NSDataConst.h"

#include "CEditValue.h"
#include "CUserLevel.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace
{
constexpr int UNIT_TAG = 2260;
constexpr int BIT_FIELD_NAME_TAG = 2254;
constexpr int BIT_FIELD_EDIT_TAG = 2256;
constexpr int BIT_FIELD_UNIT_TAG = 2257;
constexpr int BIT_WIZARD_TAG = 2226;

constexpr const char *DESIGN_UNIT = "----";
constexpr const char *DESIGN_BIT_FIELD = "Bitfield";
constexpr const char *ROW_PATTERN = "0";
constexpr const char *WIDEST_VALUE = "0000000.00";  // sizes the value cells as the table's
constexpr int CELL_SPACING = 2;

// Tag 0 means that no tag is set, as for the name labels of the free rows.
QLabel *makeLabel(const QString &name, int tag, const QString &text)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    if (tag != 0)
        CUserLevel::setTag(label, tag);
    label->setText(text);
    return label;
}

// Pads the row number to two decimal digits: "EditPar%1" gives EditPar03 for row 3 and EditPar12
// for row 12.
QString rowName(const char *pattern, int row)
{
    return QString::fromLatin1(pattern).arg(row, 2, 10, QLatin1Char('0'));
}

// What an edit shows, also a stored value outside its range.
double shownReal(const TKQRealEdit *edit)
{
    return edit->text().trimmed().toDouble();
}
} // namespace

TBaseFormMotorPar2::TBaseFormMotorPar2(QWidget *owner, CCustomData *data)
    : TBaseFormMotorPar1(owner, data)
{
    setObjectName(QStringLiteral("BaseFormMotorPar2"));
    // 13 common rows, 20 free rows and the bit field make 34 grid rows, numbered 0 to 33; the size
    // is set before any row is placed.
    BackGrid->SetRows(GRID_ROWS);
    _buildFreeRows();
    // Must follow _buildFreeRows, because the bit field's cell takes its width from the first free
    // edit.
    _buildBitFieldRow();
    setMinimumHeight(MIN_HEIGHT);
    // On a finished page the virtual calls inside FormShow reach a derived page's overrides.
    setOnShow([this] { FormShow(); });
}

TBaseFormMotorPar2::~TBaseFormMotorPar2() = default;

void TBaseFormMotorPar2::_buildFreeRows()
{
    // One and a half times the sample text's width in the form's font, in whole pixels: 81 gives
    // 121.
    const int cellWidth =
        QFontMetrics(font()).horizontalAdvance(QString::fromLatin1(WIDEST_VALUE)) * 3 / 2;
    for (int row = 0; row < FREE_ROWS; ++row) {
        m_names[row] = makeLabel(rowName("LabelPar%1N", row), 0, QString());
        auto *edit = new TKQRealEdit;
        edit->setObjectName(rowName("EditPar%1", row));
        edit->SetDigits(0);
        edit->SetMinRange(QString::number(FREE_MIN));
        edit->SetMaxRange(QString::number(FREE_MAX));
        edit->setMaximumWidth(cellWidth);
        m_edits[row] = edit;
        m_units[row] = makeLabel(rowName("LabelPar%1U", row), UNIT_TAG,
                                 QString::fromLatin1(DESIGN_UNIT));
        m_units[row]->setAlignment(Qt::AlignCenter);
        // Free row 0 stands in grid row 13 and free row 19 in grid row 32, directly above the bit
        // field.
        setTableRow(ROWS + row, m_names[row], edit, m_units[row]);
        // The row number is captured by value, so the handler knows which datum to write without
        // searching for the sender.
        connect(edit, &TKQRealEdit::OnValueChanged, this,
                [this, row](TKQRealEdit *, double value, RE_Error error) {
                    EditParValueChanged(row, value, error);
                });
        connect(edit, &TKQRealEdit::OnKeyPress, this, &TBaseFormParam::OnEditKeyPress);
    }
}

void TBaseFormMotorPar2::_buildBitFieldRow()
{
    LabelBitFieldN = makeLabel(QStringLiteral("LabelBitFieldN"), BIT_FIELD_NAME_TAG,
                               QString::fromLatin1(DESIGN_BIT_FIELD));
    EditBitfield = new TKQIntEdit;
    EditBitfield->setObjectName(QStringLiteral("EditBitfield"));
    CUserLevel::setTag(EditBitfield, BIT_FIELD_EDIT_TAG);
    EditBitfield->SetMinRange(0);
    EditBitfield->SetMaxRange(BIT_FIELD_MAX);
    LabelBitFieldU = makeLabel(QStringLiteral("LabelBitFieldU"), BIT_FIELD_UNIT_TAG,
                               QString::fromLatin1(DESIGN_UNIT));
    BtnBitWizard = new QToolButton;
    BtnBitWizard->setObjectName(QStringLiteral("BtnBitWizard"));
    CUserLevel::setTag(BtnBitWizard, BIT_WIZARD_TAG);
    BtnBitWizard->setText(QStringLiteral("..."));
    BtnBitWizard->setFixedSize(BUTTON_SIZE, BUTTON_SIZE);

    // The value column takes a single widget, so the edit and its button share a container; the
    // edit stretches and the button keeps its fixed size.
    auto *cell = new QWidget;
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(CELL_SPACING);
    layout->addWidget(EditBitfield, 1);
    layout->addWidget(BtnBitWizard);
    cell->setMaximumWidth(m_edits.front()->maximumWidth());
    setTableRow(BIT_FIELD_ROW, LabelBitFieldN, cell, LabelBitFieldU);

    connect(EditBitfield, &TKQIntEdit::OnValueChanged, this,
            &TBaseFormMotorPar2::EditBitfieldValueChanged);
    connect(BtnBitWizard, &QToolButton::clicked, this, &TBaseFormMotorPar2::BtnBitWizardClick);
}

void TBaseFormMotorPar2::setFreeRowTexts(int row, const QString &name, const QString &unit)
{
    // std::array::at throws std::out_of_range for a row outside 0 to 19, a negative one included.
    m_names.at(row)->setText(name);
    m_units.at(row)->setText(unit);
}

void TBaseFormMotorPar2::setBitFieldTexts(const QString &name, const QString &unit)
{
    LabelBitFieldN->setText(name);
    LabelBitFieldU->setText(unit);
}

void TBaseFormMotorPar2::setFreeRowEnabled(int row, bool enabled)
{
    for (QWidget *control : {static_cast<QWidget *>(m_names.at(row)),
                             static_cast<QWidget *>(m_edits.at(row)),
                             static_cast<QWidget *>(m_units.at(row))})
        control->setEnabled(enabled);
}

int TBaseFormMotorPar2::storedBitField() const
{
    // Without a data set the field reads as 0, the same as a field with no bit set.
    return m_data ? m_data->getData(CMotorData(BIT_FIELD_DATUM), getMotorNum()).getInt() : 0;
}

void TBaseFormMotorPar2::FormShow()
{
    // The limits depend on the rated speed, so the table is filled before they are computed.
    fillTable();
    setTableLimits();
}

void TBaseFormMotorPar2::fillTable()
{
    fillForm();
    fillFreeRows();
}

void TBaseFormMotorPar2::fillFreeRows()
{
    if (!m_data)
        return;
    for (int row = 0; row < FREE_ROWS; ++row) {
        // Row 0 reads datum 13 and row 19 datum 32; _commit is given the same sum when an edit is
        // stored.
        m_edits[row]->SetValue(
            m_data->getData(CMotorData(FIRST_FREE_DATUM + row), getMotorNum()).getNumber());
    }
    EditBitfield->SetValue(storedBitField());
}

// The result of the write is dropped, so the data set is marked after each attempt; without a data
// set nothing is written or marked.
void TBaseFormMotorPar2::_commit(int datum, const CEditValue &value)
{
    if (!m_data)
        return;
    (void)m_data->setData(CMotorData(datum), value, getMotorNum());
    markModified(m_data);
}

void TBaseFormMotorPar2::EditParValueChanged(int row, double value, RE_Error error)
{
    // A rejected input is only reported and the stored value stays; a valid one in row 5 goes to
    // datum 18.
    if (error != RE_Error::NoError)
        showEditError(m_edits.at(std::size_t(row)), error);
    else
        _commit(FIRST_FREE_DATUM + row, CEditValue(value));
}

void TBaseFormMotorPar2::EditBitfieldValueChanged(TKQIntEdit *sender, int value, IE_Error error)
{
    if (error != IE_Error::NoError)
        showEditError(sender, error);
    else
        _commit(BIT_FIELD_DATUM, CEditValue(value));
}

void TBaseFormMotorPar2::BtnBitWizardClick()
{
    if (!m_data)
        return;
    TDlgBitAssistForm dialog(this, m_data, CMotorData(BIT_FIELD_DATUM), getMotorNum(),
                             LabelBitFieldN->text());
    // Any other result leaves both the row and the modified marker untouched.
    if (runDialog(dialog) != QDialog::Accepted)
        return;
    EditBitfield->SetValue(storedBitField());
    markModified(m_data);
    // Called last, so an override finds the row refreshed and the data set marked.
    bitFieldAccepted();
}

int TBaseFormMotorPar2::getParamExtendedExpList(QStringList *list)
{
    // Tested before the refill, so a call with a null list does not touch the page.
    if (!list)
        return 1;
    fillTable();
    if (TBaseFormMotorPar1::getParamExtendedExpList(list) != 0)
        return 1;
    const QString pattern = QString::fromLatin1(ROW_PATTERN);
    for (int row = 0; row < FREE_ROWS; ++row) {
        *list << exportValueLine(m_names[row]->text(),
                                 formatFloat(pattern, shownReal(m_edits[row])),
                                 m_units[row]->text());
    }
    *list << exportValueLine(LabelBitFieldN->text(),
                             QString::number(EditBitfield->text().trimmed().toInt()),
                             LabelBitFieldU->text());
    return 0;
}
