/*
 * Sets a new password in a data set and switches its protection on. If the data set is already
 * protected, the current password comes first: Enter in EditOldPass checks it and opens the two
 * edits for the new one. Typed keys pass through eventFilter to the handler of their edit, which
 * may drop them by setting the key to null. EditNewPass2Change enables OK when both new entries
 * agree, and BtnOkClick repeats the checks before it writes anything.
 */
#include "TSetPaswordDlg.h"

#include "CCustomData.h"

#include "CMessages.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace
{
constexpr int PROTECTION_ON = 127;
constexpr int MODIFIED = 127;
constexpr unsigned MESSAGE_TOO_SHORT = 20;
constexpr unsigned MESSAGE_WRONG_PASSWORD = 21;
constexpr int EDIT_WIDTH = 130;
} // namespace

TSetPaswordDlg::TSetPaswordDlg(QWidget *owner, CCustomData *data)
    : TBaseDataDialog(owner)
    , m_data(data)
{
    _buildControls();
    _changeTexte();
    BtnHelp->hide();
    // Decides the whole starting state. With protection on, only the current password can be
    // entered at first; otherwise its row is hidden and the new password is open at once. A null
    // data set counts as unprotected.
    const bool asksCurrent = _isProtected();
    LabelOldPass->setVisible(asksCurrent);
    EditOldPass->setVisible(asksCurrent);
    EditOldPass->setEnabled(asksCurrent);
    EditNewPass1->setEnabled(!asksCurrent);
    EditNewPass2->setEnabled(!asksCurrent);
    (asksCurrent ? EditOldPass : EditNewPass1)->setFocus();
    setFixedSize(FORM_WIDTH, asksCurrent ? PROTECTED_HEIGHT : UNPROTECTED_HEIGHT);
}

void TSetPaswordDlg::_buildControls()
{
    setWindowTitle(QStringLiteral("Know-how protection"));
    LabelTitle->setText(QStringLiteral(" Protect data ..."));
    auto *grid = new QGridLayout(ClientArea);
    grid->setRowStretch(0, 1);
    // Label and edit are references to the member pointers, so each call sets the two members
    // named in it.
    const auto addRow = [this, grid](int row, const QString &caption, const char *name,
                                     QLabel *&label, QLineEdit *&edit) {
        label = new QLabel(caption, ClientArea);
        edit = _createPasswordEdit(name);
        edit->setFixedWidth(EDIT_WIDTH);
        // Allows the same characters as _validateKey, which sees typed keys only. Pasting Abc is
        // refused because of the capital A. The star lets the edit be empty, and the edit as
        // parent deletes the validator.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9a-z%']*")), edit));  // pasted text too
        edit->installEventFilter(this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    addRow(1, QStringLiteral("Current password:"), "EditOldPass", LabelOldPass, EditOldPass);
    addRow(2, QStringLiteral("New password:"), "EditNewPass1", LabelNewPass1, EditNewPass1);
    addRow(3, QStringLiteral("New password (retry):"), "EditNewPass2", LabelNewPass2,
           EditNewPass2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(2, 1);
    LabelOldPass->hide();
    EditOldPass->hide();
    // Two empty edits would compare as equal, so OK starts disabled and waits for the first change
    // in EditNewPass2.
    BtnOk->setEnabled(false);

    connect(EditNewPass2, &QLineEdit::textChanged, this, &TSetPaswordDlg::EditNewPass2Change);
    connect(BtnOk, &QPushButton::clicked, this, &TSetPaswordDlg::BtnOkClick);
}

void TSetPaswordDlg::_changeTexte()
{
    // If the file does not load, the texts given in _buildControls stay.
    if (getFormTextFile(QStringLiteral("Dialogs")) != 0)
        return;
    _initTexte();
    if (m_data)
        setFontCharset(this, EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt()));
}

void TSetPaswordDlg::_initTexte()
{
    const QString privacy = QStringLiteral("Privacy");
    const QString button = QStringLiteral("Button");
    setWindowTitle(getFormText(QStringLiteral("Main"), 3));
    LabelTitle->setText(getFormText(privacy, 0));
    LabelOldPass->setText(getFormText(privacy, 3));
    LabelNewPass1->setText(getFormText(privacy, 4));
    LabelNewPass2->setText(getFormText(privacy, 5));
    BtnOk->setText(getFormText(button, 0));
    BtnCancel->setText(getFormText(button, 4));
    BtnHelp->setText(getFormText(button, 5));
}

bool TSetPaswordDlg::_validateKey(QChar &key) const
{
    constexpr char16_t BACKSPACE = 8;
    constexpr char16_t FORM_FEED = 12;
    constexpr char16_t ESCAPE = 27;
    const char16_t code = key.unicode();
    const bool passes = code == BACKSPACE || code == FORM_FEED || code == ESCAPE || code == u'%'
                        || code == u'\'' || (code >= u'0' && code <= u'9')
                        || (code >= u'a' && code <= u'z');
    // The null key tells eventFilter to swallow the event: 'a' goes on to the edit, while 'A'
    // becomes null and is never typed.
    if (!passes)
        key = QChar();
    return passes;
}

bool TSetPaswordDlg::eventFilter(QObject *watched, QEvent *event)
{
    QChar key = _typedKey(event);
    // Keys that type nothing, such as the arrow keys, must reach the edit and therefore skip the
    // character check.
    if (key.isNull())
        return TBaseDataDialog::eventFilter(watched, event);
    if (watched == EditOldPass)
        EditOldPassKeyPress(key);
    else if (watched == EditNewPass1)
        EditNewPass1KeyPress(key);
    else if (watched == EditNewPass2)
        EditNewPass2KeyPress(key);
    else
        return TBaseDataDialog::eventFilter(watched, event);
    // A null key at this point is one that _validateKey has refused, since keys null from the
    // start have left above.
    return key.isNull() || key == QChar(ENTER_KEY);      // Enter never reaches the dialog
}

void TSetPaswordDlg::EditOldPassKeyPress(QChar &key)
{
    if (key != QChar(ENTER_KEY)) {
        _validateKey(key);
        return;
    }
    // After a wrong password the edits for the new one stay as they were, disabled unless the
    // right one was entered earlier.
    if (!_samePassword(EditOldPass->text(), _storedPassword())) {
        _showMessage(MESSAGE_WRONG_PASSWORD);
        return;
    }
    EditNewPass1->setEnabled(true);
    EditNewPass2->setEnabled(true);
    EditNewPass1->setFocus();
}

void TSetPaswordDlg::EditNewPass1KeyPress(QChar &key)
{
    if (key != QChar(ENTER_KEY)) {
        _validateKey(key);
        return;
    }
    // The length is checked here before moving on, so the user learns of it before typing the
    // password a second time.
    if (EditNewPass1->text().size() >= MIN_PASSWORD_LENGTH)
        EditNewPass2->setFocus();
    else
        _showMessage(MESSAGE_TOO_SHORT);
}

void TSetPaswordDlg::EditNewPass2KeyPress(QChar &key)
{
    if (key != QChar(ENTER_KEY)) {
        _validateKey(key);
        return;
    }
    // If the entries differ, nothing happens and the focus stays. If they agree, BtnOkClick still
    // checks length and current password.
    if (_samePassword(EditNewPass2->text(), EditNewPass1->text()))
        BtnOkClick();
}

void TSetPaswordDlg::EditNewPass2Change()
{
    // Runs on changes of the second edit only. BtnOkClick compares both entries again, because
    // EditNewPass1 may have changed since.
    BtnOk->setEnabled(_samePassword(EditNewPass2->text(), EditNewPass1->text()));
}

void TSetPaswordDlg::BtnOkClick()
{
    if (!m_data)
        return;
    // Asked again here, because EditOldPass can still be edited after Enter has opened the new
    // edits.
    if (_isProtected() && !_samePassword(EditOldPass->text(), _storedPassword())) {
        _showMessage(MESSAGE_WRONG_PASSWORD);
        return;
    }
    const QString password = EditNewPass1->text();
    // Also catches two empty entries, which agree and so can enable OK.
    if (password.size() < MIN_PASSWORD_LENGTH) {
        _showMessage(MESSAGE_TOO_SHORT);
        return;
    }
    if (!_samePassword(EditNewPass2->text(), password))
        return;
    // Nothing is written before this point, so a failed check leaves the data set untouched and
    // the dialog open. The comparison ignores case, so storing small letters does not change which
    // entries match.
    m_data->setData(E_WDU_PASSWORD, CEditValue(password.toLower()));
    m_data->setData(E_WDU_MODIFIED, CEditValue(MODIFIED));
    m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(PROTECTION_ON));   // sets 1, 2 and 4
    m_data->setData(E_WDU_PROTECTION_ACTIVE, CEditValue(PROTECTION_ON));
    accept();
}

bool TSetPaswordDlg::_isProtected() const
{
    // Any value other than 0 counts as protected, not just PROTECTION_ON.
    return m_data && m_data->getData(E_WDU_KNOWHOW_PROTECTION).getInt() != 0;
}

QString TSetPaswordDlg::_storedPassword() const
{
    return m_data ? m_data->getData(E_WDU_PASSWORD).getText() : QString();
}

void TSetPaswordDlg::_showMessage(unsigned index)
{
    // The index picks the text in the "Message" section; without a loaded language file the box
    // shows NO_TEXT.
    CMessages::showStdError(QCoreApplication::applicationName(),
                            getFormText(QStringLiteral("Message"), index));
}
