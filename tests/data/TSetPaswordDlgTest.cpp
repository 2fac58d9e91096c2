/*
 * Drives the password dialog through its controls, as a user would, and then compares the message
 * boxes and the protection values in the data set. A test prepares m_data first, for instance with
 * protect(), and then calls open(), because the dialog's layout depends on whether the set is
 * already protected. An unprotected set goes straight to the two new passwords; a protected one
 * keeps them disabled until the current password was confirmed with Enter. Refused or cancelled
 * input has to leave the data set as it was, so those tests read the password or the protection
 * values again at the end.
 */
#include "TSetPaswordDlg.h"

#include "CDataDialogFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
const QString TOO_SHORT = QStringLiteral("The new password needs at least 4 characters.");
const QString WRONG = QStringLiteral("The password is wrong.");

// The dialog on the fixture's data set, opened without blocking.
class TSetPaswordDlgTest : public CDataDialogFixture
{
protected:
    // A second call replaces the dialog and destroys the former one, so references and child
    // pointers taken before it no longer hold.
    TSetPaswordDlg &open()
    {
        m_dialog = std::make_unique<TSetPaswordDlg>(nullptr, m_data.get());
        m_dialog->open();
        return *m_dialog;
    }
    // Looks in the current dialog, so open() has to come first; before that m_dialog is null.
    QLineEdit *edit(const char *name) const { return child<QLineEdit>(*m_dialog, name); }
    QPushButton *okButton() const { return child<QPushButton>(*m_dialog, "BtnOk"); }
    void enterNewPasswords(const QString &first, const QString &second)
    {
        type(edit("EditNewPass1"), first);
        type(edit("EditNewPass2"), second);
    }
    /// The protection parameters and the modified marker, 1 to 4 and 20.
    std::vector<int> protection() const
    {
        // The expected lists rely on this order: write, read, know-how, active, modified. {ON, ON,
        // ON, 0, 0} thus means protection values set, but neither active nor modified.
        return {wdu(E_WDU_WRITE_PROTECTION), wdu(E_WDU_READ_PROTECTION),
                wdu(E_WDU_KNOWHOW_PROTECTION), wdu(E_WDU_PROTECTION_ACTIVE),
                wdu(E_WDU_MODIFIED)};
    }

    // As a member of the derived fixture it is destroyed before the members of the base, so the
    // dialog goes before the data set it points to.
    std::unique_ptr<TSetPaswordDlg> m_dialog;
};

TEST_F(TSetPaswordDlgTest, UnprotectedSetOpensWithoutTheCurrentPasswordLine)
{
    TSetPaswordDlg &dialog = open();
    EXPECT_EQ(dialog.height(), TSetPaswordDlg::UNPROTECTED_HEIGHT);
    EXPECT_FALSE(edit("EditOldPass")->isVisible());
    EXPECT_TRUE(edit("EditNewPass1")->isEnabled());
    EXPECT_TRUE(edit("EditNewPass2")->isEnabled());
    // focusWidget() names the child that has the focus inside this window, even when the window
    // itself is not the active one on the desktop.
    EXPECT_EQ(dialog.focusWidget(), edit("EditNewPass1"));
    EXPECT_FALSE(okButton()->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "BtnHelp")->isVisible());
}

TEST_F(TSetPaswordDlgTest, NewPasswordIsStoredInLowerCaseAndLocksTheSet)
{
    open();
    // Four characters are the shortest accepted length, and % and ' are the two characters besides
    // letters and digits that the key filter test lets through.
    enterNewPasswords("ab%'", "ab%'");
    ASSERT_TRUE(okButton()->isEnabled());
    QTest::mouseClick(okButton(), Qt::LeftButton);
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(password(), "ab%'");
    EXPECT_EQ(protection(), std::vector<int>({ON, ON, ON, ON, ON}));
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TSetPaswordDlgTest, EnterLeadsFromTheFirstNewPasswordToTheSecondAndCloses)
{
    open();
    type(edit("EditNewPass1"), "pass1234");
    // Enter in the first field moves the focus on, while in the second field it acts like OK.
    pressEnter(edit("EditNewPass1"));
    EXPECT_EQ(m_dialog->focusWidget(), edit("EditNewPass2"));
    EXPECT_TRUE(m_dialog->isVisible());
    type(edit("EditNewPass2"), "pass1234");
    pressEnter(edit("EditNewPass2"));
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(password(), "pass1234");
}

TEST_F(TSetPaswordDlgTest, KeyFilterDropsUpperCaseAndOtherCharactersAndANinth)
{
    // Capitals are dropped and not turned into small letters: "aBcD" leaves "ac". The comma
    // vanishes too, although the base dialog's key handler would make it a point. Of nine valid
    // characters the first eight stay.
    const struct
    {
        const char *typed;
        const char *taken;
    } cases[] = {
        {"aBcD", "ac"},
        {"a b-c!d_e.f,", "abcdef"},
        {"%'09az", "%'09az"},
        {"abcdefghi", "abcdefgh"},
    };
    open();
    for (const auto &c : cases) {
        for (const char *name : {"EditNewPass1", "EditNewPass2"}) {
            // Without clearing, text left from the row before would use up part of the eight
            // characters.
            edit(name)->clear();
            type(edit(name), QString::fromUtf8(c.typed));
            EXPECT_EQ(edit(name)->text(), QString::fromUtf8(c.taken)) << name << ": " << c.typed;
        }
    }
    edit("EditNewPass1")->clear();
    // insert() sends no key events, so the text is judged as a whole: one capital refuses all of
    // "abCd", where typing would lose just that letter.
    edit("EditNewPass1")->insert("abCd");                   // as pasted
    EXPECT_EQ(edit("EditNewPass1")->text(), "");
    edit("EditNewPass1")->insert("ab%d");
    EXPECT_EQ(edit("EditNewPass1")->text(), "ab%d");
    // 27 is Escape, a control key that has to pass. A refused character is also set to null in the
    // caller's variable, which the check on upper shows.
    QChar escape(27);
    EXPECT_TRUE(m_dialog->_validateKey(escape));
    QChar upper(u'Q');
    EXPECT_FALSE(m_dialog->_validateKey(upper));
    EXPECT_TRUE(upper.isNull());
}

TEST_F(TSetPaswordDlgTest, ThreeCharacterPasswordIsRefusedByEnterAndByOk)
{
    open();
    type(edit("EditNewPass1"), "abc");
    // Enter checks the length before it moves the focus, so the focus stays in the first field.
    pressEnter(edit("EditNewPass1"));
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().text, TOO_SHORT);
    EXPECT_EQ(m_boxes.last().caption, QCoreApplication::applicationName());
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    EXPECT_EQ(m_dialog->focusWidget(), edit("EditNewPass1"));

    // Two equal passwords enable OK even when they are too short; the length is checked on the
    // click. The count has to reach 2, because the text alone would also match the first message.
    type(edit("EditNewPass2"), "abc");
    QTest::mouseClick(okButton(), Qt::LeftButton);
    EXPECT_EQ(m_boxes.count(), 2);
    EXPECT_EQ(m_boxes.last().text, TOO_SHORT);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(protection(), std::vector<int>({0, 0, 0, 0, 0}));
}

TEST_F(TSetPaswordDlgTest, DifferentNewPasswordsKeepOkDisabledAndChangeNothing)
{
    open();
    enterNewPasswords("abcd", "abce");
    EXPECT_FALSE(okButton()->isEnabled());
    pressEnter(edit("EditNewPass2"));
    // Calling the handler directly gets past the disabled button, so the handler has to compare
    // the two passwords itself.
    m_dialog->BtnOkClick();
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_boxes.count(), 0);
    EXPECT_EQ(protection(), std::vector<int>({0, 0, 0, 0, 0}));
}

TEST_F(TSetPaswordDlgTest, CancelChangesNothing)
{
    // The active flag is put back to 0 because accepting a password sets it to ON. A dialog that
    // wrote something despite Cancel would show up in this value.
    protect("secret12", ON);
    m_data->setData(E_WDU_PROTECTION_ACTIVE, CEditValue(0));
    open();
    type(edit("EditOldPass"), "secret12");
    pressEnter(edit("EditOldPass"));
    enterNewPasswords("abcd", "abcd");
    QTest::mouseClick(child<QPushButton>(*m_dialog, "BtnCancel"), Qt::LeftButton);
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_EQ(password(), "secret12");
    EXPECT_EQ(protection(), std::vector<int>({ON, ON, ON, 0, 0}));
}

// Any protection value in the lowest byte asks for the current password, not only 127.
class TSetPaswordDlgProtected : public TSetPaswordDlgTest,
                                public testing::WithParamInterface<int>
{
};

TEST_P(TSetPaswordDlgProtected, AsksForTheCurrentPasswordBeforeTheNewOnes)
{
    // The field takes no capitals, so a stored "Secret12" can be confirmed only if the comparison
    // ignores case.
    protect("Secret12", GetParam());            // typed in upper case elsewhere
    TSetPaswordDlg &dialog = open();
    EXPECT_EQ(dialog.height(), TSetPaswordDlg::PROTECTED_HEIGHT);
    EXPECT_TRUE(edit("EditOldPass")->isVisible());
    EXPECT_EQ(dialog.focusWidget(), edit("EditOldPass"));
    EXPECT_FALSE(edit("EditNewPass1")->isEnabled());
    EXPECT_FALSE(edit("EditNewPass2")->isEnabled());

    // "secret1" is the right password without its last character, so a comparison by prefix would
    // wrongly accept it.
    type(edit("EditOldPass"), "secret1");
    pressEnter(edit("EditOldPass"));
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().text, WRONG);
    EXPECT_FALSE(edit("EditNewPass1")->isEnabled());

    // The refused text stays in the field, so adding "2" completes "secret12". The message count
    // stays at 1.
    type(edit("EditOldPass"), "2");
    pressEnter(edit("EditOldPass"));
    EXPECT_EQ(m_boxes.count(), 1);
    EXPECT_TRUE(edit("EditNewPass1")->isEnabled());
    EXPECT_EQ(dialog.focusWidget(), edit("EditNewPass1"));
    enterNewPasswords("newpass", "newpass");
    pressEnter(edit("EditNewPass2"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(password(), "newpass");
    EXPECT_EQ(protection(), std::vector<int>({ON, ON, ON, ON, ON}));
}

TEST_P(TSetPaswordDlgProtected, OkChecksTheCurrentPasswordAgainAfterItWasChanged)
{
    protect("secret12", GetParam());
    open();
    type(edit("EditOldPass"), "secret12");
    pressEnter(edit("EditOldPass"));
    // Leaves "secret1" after the new fields were already enabled. The one message proves that OK
    // ran its own check and did not rely on the earlier Enter.
    QTest::keyClick(edit("EditOldPass"), Qt::Key_Backspace);
    enterNewPasswords("abcd", "abcd");
    QTest::mouseClick(okButton(), Qt::LeftButton);
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().text, WRONG);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(password(), "secret12");
    EXPECT_EQ(wdu(E_WDU_MODIFIED), 0);
}

// 255 would become -1 in a signed byte, and 0x100 would become 0 if cut to eight bits; both still
// have to count as protected. The generated names use letters and digits, as GoogleTest does not
// accept other signs besides the underscore.
INSTANTIATE_TEST_SUITE_P(ProtectionValues, TSetPaswordDlgProtected,
                         testing::Values(127, 1, 255, 0x100),
                         [](const auto &info) { return "value" + std::to_string(info.param); });

TEST_F(TSetPaswordDlgTest, NoControlOrMessageShowsThePasswordInClear)
{
    // The steps provoke both messages, "secret1" the one for a wrong password and "abc" the one
    // for a short password, so that the loop over the boxes has texts to search.
    protect("secret12", ON);
    open();
    type(edit("EditOldPass"), "secret1");
    pressEnter(edit("EditOldPass"));
    edit("EditOldPass")->clear();
    type(edit("EditOldPass"), "secret12");
    pressEnter(edit("EditOldPass"));
    enterNewPasswords("abc", "abc");
    pressEnter(edit("EditNewPass1"));
    // "secret" covers both "secret1" and "secret12".
    for (const char *secret : {"secret", "abc"}) {
        for (const QLineEdit *passwordEdit : m_dialog->findChildren<QLineEdit *>()) {
            EXPECT_EQ(passwordEdit->echoMode(), QLineEdit::Password);
            // The mask has as many signs as the text has characters, so an empty field has to show
            // an empty string.
            EXPECT_EQ(passwordEdit->displayText(),
                      QString(passwordEdit->text().size(), u'#'));
        }
        for (const QLabel *label : m_dialog->findChildren<QLabel *>())
            EXPECT_FALSE(label->text().contains(secret));
        EXPECT_FALSE(m_dialog->windowTitle().contains(secret));
        for (const sMessageBox &box : m_boxes.boxes())
            EXPECT_FALSE(box.text.contains(secret) || box.caption.contains(secret));
    }
}

TEST_F(TSetPaswordDlgTest, CaptionsComeFromTheOptionLanguageOrStayAsDesigned)
{
    // The row without texts has to stay last, because nothing in the loop brings them back. It
    // asks for German so that the English captions can come only from the design and not from a
    // loaded file.
    const struct
    {
        const char *language;
        bool removeTexts;
        const char *caption;
        const char *title;
        const char *cancel;
    } cases[] = {
        {".eng", false, "Know-how protection", " Protect data ...", "Cancel"},
        {".ger", false, "Know-how-Schutz", " Daten schützen ...", "Abbrechen"},
        {".chs", false, "专有技术保护", " 保护数据 ...", "取消"},
        {".ger", true, "Know-how protection", " Protect data ...", "Cancel"},
    };
    for (const auto &c : cases) {
        setOptionLanguage(c.language);
        if (c.removeTexts)
            removeDialogTexts();
        TSetPaswordDlg &dialog = open();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption)) << c.language;
        EXPECT_EQ(child<QLabel>(dialog, "LabelTitle")->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(child<QPushButton>(dialog, "BtnCancel")->text(), QString::fromUtf8(c.cancel));
    }
}
} // namespace
