#pragma once

#include "TBaseFormMotorPar2.h"
#include "qvnparamforms_export.h"

class QComboBox;
class QLabel;

// The motor page of the series-82 device: the common table with the twenty free rows and the
// bit field, a motor type (bit 3 of the bit field: synchronous) that decides which rows can
// be edited, and an encoder button in place of an editable encoder list.
class QVNPARAMFORMS_EXPORT TFormMotorPar826400 : public TBaseFormMotorPar2
{
    Q_OBJECT

public:
    static constexpr int SYNCHRONOUS_BIT = 0x0008;
    static constexpr int ITEM_ASYNCHRONOUS = 0;
    static constexpr int ITEM_SYNCHRONOUS = 1;

    TFormMotorPar826400(QWidget *owner, CCustomData *data);
    ~TFormMotorPar826400() override;

    /// The table's texts ("ParamMotor" in the language), then this page's texts and lists: 0,
    /// or 1 when the table's texts cannot be loaded (this page's texts stay).
    int changeFormTextFile(EGLanguage language) override;
    /// The development page's export, with the encoder's zero-speed line behind the encoder.
    int getParamExtendedExpList(QStringList *list) override;

    /// Stores the chosen motor type in bit 3 of the bit field and switches the rows.
    void CbMotorTypeClick();

protected:
    void fillTable() override;
    void bitFieldAccepted() override;

private:
    void _buildControls();
    void _initTexte();
    void _initLists();
    void _setHelpContext();
    void _setRowRanges();
    /// Shows the motor type and enables the rows of that type; stores nothing.
    void _setSynchronEnabled(bool synchronous);

    QLabel *LabelMotorTyp = nullptr;
    QComboBox *CbMotorType = nullptr;
};
