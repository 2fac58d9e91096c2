#pragma once

#include "TBaseFormMotorPar0.h"
#include "qvnparamforms_export.h"

#include "NSMD_P2V2.h"

#include <QString>
#include <QStringList>

#include <array>

class CEditValue;
class QComboBox;
class QLabel;
class QWidget;
class TKQIntEdit;
class TKQRealEdit;
enum class IE_Error : quint8;
enum class RE_Error : quint8;

// The motor page of the series-81 device: the 34 motor data of the shown motor set, one row
// each, below the designation, with fixed ranges and no rules between the rows.
class QVNPARAMFORMS_EXPORT TFormMotorPar817300 : public TBaseFormMotorPar0
{
    Q_OBJECT

public:
    static constexpr int ROWS = 34;
    static constexpr int TABLE_MAX_HEIGHT_817300 = 756;     ///< at 96 pixels per inch
    static constexpr int CONTROL_MODES = 4;

    TFormMotorPar817300(QWidget *owner, CCustomData *data);
    ~TFormMotorPar817300() override;

    /// Runs the base's, then sets the row texts and the control-mode list: 0, or 1 when the
    /// text file cannot be loaded.
    int changeFormTextFile(EGLanguage language) override;
    /// The 34 rows of the current motor set after a refill; 1 for a null list.
    int getParamExtendedExpList(QStringList *list) override;

    void FormShow();
    void CBRegModClick();

private:
    enum class EKind : quint8 { Integer, Real, List };
    struct sRowDesign;

    static const sRowDesign &_design(int row);
    void _buildRows();
    void _buildRow(int row);
    void _initTexte();
    void _initLists();
    void _setHelpContext();
    void _fillTable();
    /// Stores the value in the current motor set and marks the data set; an edit error shows
    /// its message and stores nothing.
    void _setParam(const TKQIntEdit *edit, NSMD_P2V2::EP2MotorDataWG id, int value,
                   IE_Error error);
    void _setParam(const TKQRealEdit *edit, NSMD_P2V2::EP2MotorDataWG id, double value,
                   RE_Error error);
    void _store(NSMD_P2V2::EP2MotorDataWG id, const CEditValue &value);
    QString _exportValue(int row) const;

    std::array<QLabel *, ROWS> m_labels{};          // children of the grid
    std::array<QWidget *, ROWS> m_values{};
    std::array<QLabel *, ROWS> m_units{};
    QComboBox *CBRegMod = nullptr;                  // the value control of row 7
};
