/*
 * Compares the typed password with the one in the data set and, if they match, clears protection
 * values there. The constructor puts the controls into the base dialog's client area with fixed
 * texts, which the language file then replaces if it loads. Enter in the edit and a click on OK
 * both end in BtnOkClick, the only place that changes the data set.
 */
#include "TAccessDlg.h"

#include "CCustomData.h"

#include "CMessages.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
constexpr int PROTECTION_OFF = 0;
constexpr int MODIFIED = 127;
constexpr unsigned MESSAGE_WRONG_PASSWORD = 21;
constexpr int EDIT_WIDTH = 130;
} // namespace

TAccessDlg::TAccessDlg(QWidget *owner, CCustomData *data, bool mode)
    : TBaseDataDialog(owner)
    , m_data(data)
    , m_mode(mode)
{
    // The controls must exist before _changeTexte, which writes into them. The base constructor
    // has already made ClientArea and the buttons.
    _buildControls();
    _changeTexte();
    BtnHelp->hide();
    EditPassword->setFocus();
    setFixedSize(FORM_WIDTH, FORM_HEIGHT);
}

void TAccessDlg::_buildControls()
{
    setWindowTitle(QStringLiteral("Know-how protection"));
    LabelTitle->setText(QStringLiteral("Unprotect data ..."));
    auto *grid = new QGridLayout(ClientArea);
    LabelOldPass = new QLabel(QStringLiteral("Password:"), ClientArea);
    EditPassword = _createPasswordEdit("EditPassword");
    EditPassword->setFixedWidth(EDIT_WIDTH);
    EditPassword->installEventFilter(this);
    LabelOldPass->setBuddy(EditPassword);
    grid->setRowStretch(0, 1);
    grid->addWidget(LabelOldPass, 1, 0);
    grid->addWidget(EditPassword, 1, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);

    connect(BtnOk, &QPushButton::clicked, this, &TAccessDlg::BtnOkClick);
}

void TAccessDlg::_changeTexte()
{
    if (getFormTextFile(QStringLiteral("Dialogs")) != 0)
        return;
    _initTexte();
    if (m_data)
        setFontCharset(this, EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt()));
}

void TAccessDlg::_initTexte()
{
    const QString privacy = QStringLiteral("Privacy");
    const QString button = QStringLiteral("Button");
    setWindowTitle(getFormText(QStringLiteral("Main"), 3));
    LabelTitle->setText(getFormText(privacy, m_mode ? 2 : 1));
    LabelOldPass->setText(getFormText(privacy, 6));
    BtnOk->setText(getFormText(button, 0));
    BtnCancel->setText(getFormText(button, 4));
}

bool TAccessDlg::eventFilter(QObject *watched, QEvent *event)
{
    QChar key = _typedKey(event);
    // A null key means the event types no character, so the edit gets it unchanged through the
    // base class.
    if (key.isNull() || watched != EditPassword)
        return TBaseDataDialog::eventFilter(watched, event);
    EditPasswordKeyPress(key);
    return key.isNull() || key == QChar(ENTER_KEY);      // Enter never reaches the dialog
}

void TAccessDlg::EditPasswordKeyPress(QChar &key)
{
    // Goes through the button, so Enter does nothing while BtnOk is disabled.
    if (key == QChar(ENTER_KEY))
        BtnOk->click();
}

void TAccessDlg::BtnOkClick()
{
    if (!m_data)
        return;
    if (!_samePassword(EditPassword->text(), m_data->getData(E_WDU_PASSWORD).getText())) {
        CMessages::showStdError(QCoreApplication::applicationName(),
                                getFormText(QStringLiteral("Message"), MESSAGE_WRONG_PASSWORD));
        EditPassword->setFocus();
        return;
    }
    // With m_mode set, E_WDU_KNOWHOW_PROTECTION stays as it is and the data set remains protected.
    // Otherwise that value is cleared too, and the data set is marked as modified.
    if (m_mode) {
        m_data->setData(E_WDU_PROTECTION_ACTIVE, CEditValue(PROTECTION_OFF));
    } else {
        m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(PROTECTION_OFF));  // sets 1, 2, 4
        m_data->setData(E_WDU_PROTECTION_ACTIVE, CEditValue(PROTECTION_OFF));
        m_data->setData(E_WDU_MODIFIED, CEditValue(MODIFIED));
    }
    accept();
}
