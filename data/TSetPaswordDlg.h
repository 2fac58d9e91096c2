#pragma once

#include "TBaseDataDialog.h"
#include "qvndata_export.h"

class CCustomData;
class QLabel;
class QLineEdit;

// Sets the know-how password of a data set, or changes it after the current one was typed;
// the data set is protected and locked afterwards. Shown modally by the caller.
class QVNDATA_EXPORT TSetPaswordDlg : public TBaseDataDialog
{
    Q_OBJECT

public:
    static constexpr int MIN_PASSWORD_LENGTH = 4;
    static constexpr int UNPROTECTED_HEIGHT = 230;
    static constexpr int PROTECTED_HEIGHT = 264;

    TSetPaswordDlg(QWidget *owner, CCustomData *data);

    /// Loads "Dialogs"; without it the design texts stay.
    void _changeTexte();
    /// Lets pass backspace, 12, escape, '%', the apostrophe, digits and lower-case letters;
    /// any other key becomes 0 and false is returned.
    bool _validateKey(QChar &key) const;

    void EditOldPassKeyPress(QChar &key);
    void EditNewPass1KeyPress(QChar &key);
    void EditNewPass2KeyPress(QChar &key);
    void EditNewPass2Change();
    void BtnOkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _buildControls();
    void _initTexte();
    /// Any protection value but 0 asks for the current password.
    [[nodiscard]] bool _isProtected() const;
    [[nodiscard]] QString _storedPassword() const;
    void _showMessage(unsigned index);

    CCustomData *m_data = nullptr;          // borrowed: the main window owns it
    QLabel *LabelOldPass = nullptr;
    QLineEdit *EditOldPass = nullptr;
    QLabel *LabelNewPass1 = nullptr;
    QLineEdit *EditNewPass1 = nullptr;
    QLabel *LabelNewPass2 = nullptr;
    QLineEdit *EditNewPass2 = nullptr;
};
