#pragma once

#include "TBaseParamDialog.h"
#include "qvnparamforms_export.h"

#include "NSDataConst.h"

#include <QString>

#include <array>

class CCustomData;
class QCheckBox;
class QGroupBox;

// Edits a 16-bit bit field of the data set, one check box per bit: a motor datum of one motor
// set or a device parameter. OK stores the checked bits and closes with QDialog::Accepted; the
// caller sets the modified marker. Cancel stores nothing.
//
//     TDlgBitAssistForm dialog(this, m_data, CMotorData(33), motor, LabelBitFieldN->text());
//     if (dialog.exec() == QDialog::Accepted) ...     // read the datum again, mark the set
class QVNPARAMFORMS_EXPORT TDlgBitAssistForm : public TBaseParamDialog
{
    Q_OBJECT

public:
    static constexpr int BIT_COUNT = 16;
    static constexpr int COLUMNS = 4;
    /// The motor number of the device-parameter form.
    static constexpr int NO_MOTOR = -1;

    /// Edits motor datum id of motor set motor (0 to 7).
    TDlgBitAssistForm(QWidget *owner, CCustomData *data, CMotorData id, int motor,
                      const QString &title);
    /// Edits device parameter id.
    TDlgBitAssistForm(QWidget *owner, CCustomData *data, CWduData id, const QString &title);
    ~TDlgBitAssistForm() override;

    /// Loads "Dialogs" and sets the caption and buttons: 0 done, 1 when the file cannot be
    /// loaded (the captions shown stay).
    int changeFormTextFile(EGLanguage language) override;

    /// The checked bits: bit i set when the box of bit i is checked.
    [[nodiscard]] int bitValue() const;
    /// Checks the box of each bit 0 to 15 that is set in value.
    void setBitValue(int value);

    void BtnOkClick();

private:
    TDlgBitAssistForm(QWidget *owner, CCustomData *data, bool motorDatum, qint8 id, int motor,
                      const QString &title);
    void _buildControls();
    void _loadData();

    QGroupBox *CBoxBitArray = nullptr;
    std::array<QCheckBox *, BIT_COUNT> m_bitBoxes{};    // children of CBoxBitArray
    CCustomData *m_data = nullptr;                      // borrowed: the caller's data set
    int m_motor = NO_MOTOR;
    qint8 m_id = 0;                                     // a CMotorData or a CWduData id
    bool m_motorDatum = false;
};
