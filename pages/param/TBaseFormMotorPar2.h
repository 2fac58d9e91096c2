#pragma once

#include "TBaseFormMotorPar1.h"
#include "qvnparamforms_export.h"

#include "EGLanguage.h"

#include <QString>
#include <QStringList>

#include <array>

class QLabel;
class QToolButton;
class TKQIntEdit;
class TKQRealEdit;
enum class IE_Error : quint8;
enum class RE_Error : quint8;

// The common motor table with twenty further rows below it, each a real value of motor datum
// 13 to 32 of the current set, and a 16-bit bit field row (motor datum 33) with a button for
// the bit assistant. The development and the series-82 pages stand on it: they give the rows
// their texts (and, where theirs differ, digits, ranges and help numbers).
class QVNPARAMFORMS_EXPORT TBaseFormMotorPar2 : public TBaseFormMotorPar1
{
    Q_OBJECT

public:
    static constexpr int FREE_ROWS = 20;
    static constexpr int FIRST_FREE_DATUM = 13;
    static constexpr int BIT_FIELD_DATUM = 33;
    static constexpr int GRID_ROWS = ROWS + FREE_ROWS + 1;
    static constexpr int BIT_FIELD_ROW = ROWS + FREE_ROWS;     ///< its grid row
    static constexpr int MIN_HEIGHT = 469;
    static constexpr int FREE_MIN = -10000;
    static constexpr int FREE_MAX = 10000;
    static constexpr int BIT_FIELD_MAX = 65535;
    static constexpr int BUTTON_SIZE = 20;

    TBaseFormMotorPar2(QWidget *owner, CCustomData *data);
    ~TBaseFormMotorPar2() override;

    /// The common rows through the table's export, then the twenty rows without decimals and
    /// the bit field, whatever their state; 1 for a null list or when the table's export fails.
    int getParamExtendedExpList(QStringList *list) override;

    /// Stores a committed row value (datum 13 + row) and marks the data set.
    void EditParValueChanged(int row, double value, RE_Error error);
    void EditBitfieldValueChanged(TKQIntEdit *sender, int value, IE_Error error);
    /// The bit assistant on datum 33; after OK the row shows the stored bits, the set is marked.
    void BtnBitWizardClick();

protected:
    /// Refills the whole table for the current set: the common rows, then these.
    virtual void fillTable();
    /// The bit assistant has stored new bits.
    virtual void bitFieldAccepted() {}
    /// Shows datum 13 to 33 of the current set in these rows; the data set is left as it was.
    void fillFreeRows();

    void setFreeRowTexts(int row, const QString &name, const QString &unit);
    void setBitFieldTexts(const QString &name, const QString &unit);
    /// Enables or disables the name, the edit and the unit of a row together.
    void setFreeRowEnabled(int row, bool enabled);
    TKQRealEdit *freeEdit(int row) const { return m_edits.at(row); }

    /// The bit field as stored for the current set.
    int storedBitField() const;

    QLabel *LabelBitFieldN = nullptr;
    TKQIntEdit *EditBitfield = nullptr;
    QLabel *LabelBitFieldU = nullptr;
    QToolButton *BtnBitWizard = nullptr;

private:
    void _buildFreeRows();
    void _buildBitFieldRow();
    void _commit(int datum, const CEditValue &value);
    void FormShow();

    std::array<QLabel *, FREE_ROWS> m_names{};     // children of the grid
    std::array<TKQRealEdit *, FREE_ROWS> m_edits{};
    std::array<QLabel *, FREE_ROWS> m_units{};
};
