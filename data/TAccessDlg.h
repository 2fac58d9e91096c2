#pragma once

#include "TBaseDataDialog.h"
#include "qvndata_export.h"

class CCustomData;
class QLabel;
class QLineEdit;

// Asks for the know-how password of a data set; mode true unlocks its content for this run,
// mode false removes the protection. Shown modally by the caller.
class QVNDATA_EXPORT TAccessDlg : public TBaseDataDialog
{
    Q_OBJECT

public:
    static constexpr int FORM_HEIGHT = 197;

    TAccessDlg(QWidget *owner, CCustomData *data, bool mode);

    /// Loads "Dialogs"; without it the design texts stay.
    void _changeTexte();

    /// Enter clicks BtnOk.
    void EditPasswordKeyPress(QChar &key);
    /// A wrong password keeps the dialog open; the right one changes the data set and closes.
    void BtnOkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _buildControls();
    void _initTexte();

    CCustomData *m_data = nullptr;          // borrowed: the main window owns it
    bool m_mode = false;
    QLabel *LabelOldPass = nullptr;
    QLineEdit *EditPassword = nullptr;
};
