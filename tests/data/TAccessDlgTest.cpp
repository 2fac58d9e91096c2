/*
 * Drives the password dialog TAccessDlg through its widgets, as a user would, and then reads the
 * result from the data set's parameters. The fixture protects the data before each test; a test
 * opens the dialog in one of two modes, types, confirms or cancels, and compares protection().
 * Message boxes are looked up in m_boxes.
 */
#include "TAccessDlg.h"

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
// The dialog on a data set protected with "abcd1234" and locked, opened without blocking.
class TAccessDlgTest : public CDataDialogFixture
{
protected:
    // The base has to be set up first, since protect() works on the data set it provides.
    void SetUp() override
    {
        CDataDialogFixture::SetUp();
        protect("abcd1234", ON);
    }
    // Mode true unlocks and leaves the protection set, mode false removes it. A second call
    // replaces the dialog, so references and widget pointers from the first are no longer valid.
    // passwordEdit() and clickOk() need a call of this first.
    TAccessDlg &open(bool mode)
    {
        m_dialog = std::make_unique<TAccessDlg>(nullptr, m_data.get(), mode);
        m_dialog->open();
        return *m_dialog;
    }
    QLineEdit *passwordEdit() const { return child<QLineEdit>(*m_dialog, "EditPassword"); }
    void clickOk() const
    {
        QTest::mouseClick(child<QPushButton>(*m_dialog, "BtnOk"), Qt::LeftButton);
    }
    /// The protection parameters and the modified marker, 1 to 4 and 20.
    std::vector<int> protection() const
    {
        // The expected lists follow this order: {ON, ON, ON, 0, 0} means write, read and know-how
        // protection set, protection not active, data not modified.
        return {wdu(E_WDU_WRITE_PROTECTION), wdu(E_WDU_READ_PROTECTION),
                wdu(E_WDU_KNOWHOW_PROTECTION), wdu(E_WDU_PROTECTION_ACTIVE),
                wdu(E_WDU_MODIFIED)};
    }

    std::unique_ptr<TAccessDlg> m_dialog;
};

TEST_F(TAccessDlgTest, RemovingTheProtectionClearsItAndMarksTheSetModified)
{
    open(false);
    EXPECT_EQ(m_dialog->focusWidget(), passwordEdit());
    QTest::keyClicks(passwordEdit(), "abcd1234");
    clickOk();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(protection(), std::vector<int>({0, 0, 0, 0, ON}));
    EXPECT_EQ(m_boxes.count(), 0);
}

// Only the active marker goes to 0. The password and the three protections stay, and the set
// doesn't count as modified.
TEST_F(TAccessDlgTest, UnlockingForThisRunKeepsTheProtectionSet)
{
    open(true);
    QTest::keyClicks(passwordEdit(), "abcd1234");
    QTest::keyClick(passwordEdit(), Qt::Key_Enter);        // Enter clicks OK
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(protection(), std::vector<int>({ON, ON, ON, 0, 0}));
    EXPECT_EQ(password(), "abcd1234");
}

struct sTypedCase
{
    const char *name;
    const char *stored;
    const char *typed;
    bool accepted;
};

// Takes SetUp() and the helpers from the fixture above and adds only the parameter.
class TAccessDlgPassword : public TAccessDlgTest, public testing::WithParamInterface<sTypedCase>
{
};

TEST_P(TAccessDlgPassword, AcceptsTheStoredPasswordInAnyCaseAndNothingElse)
{
    const sTypedCase &c = GetParam();
    // Replaces the password set in SetUp() by that of the case, before the dialog is opened.
    protect(c.stored, ON);
    open(false);
    QTest::keyClicks(passwordEdit(), c.typed);
    QTest::keyClick(passwordEdit(), Qt::Key_Return);
    if (c.accepted) {
        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_EQ(protection(), std::vector<int>({0, 0, 0, 0, ON}));
        EXPECT_EQ(m_boxes.count(), 0);
        return;
    }
    // A refusal leaves the dialog open with the focus in the password field and the data
    // unchanged, so the user can type again.
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->focusWidget(), passwordEdit());
    EXPECT_EQ(protection(), std::vector<int>({ON, ON, ON, ON, 0}));
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().text, "The password is wrong.");
    EXPECT_EQ(m_boxes.last().caption, QCoreApplication::applicationName());
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    // The message must not give away the password it was compared with.
    EXPECT_FALSE(m_boxes.last().text.contains(c.stored));
}

// One missing and one added character catch a comparison that stops at the shorter of the two
// texts. The added case stores seven characters, because the field takes only eight and would drop
// a ninth.
INSTANTIATE_TEST_SUITE_P(Typed, TAccessDlgPassword, testing::Values(
    sTypedCase{"same", "abcd1234", "abcd1234", true},
    sTypedCase{"upperCase", "abcd1234", "ABCD1234", true},
    sTypedCase{"storedInUpperCase", "ABCD1234", "abcd1234", true},
    sTypedCase{"oneMissing", "abcd1234", "abcd123", false},
    sTypedCase{"oneAdded", "abcd123", "abcd1234", false},
    sTypedCase{"oneDifferent", "abcd1234", "abcd1235", false},
    sTypedCase{"empty", "abcd1234", "", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TAccessDlgTest, WrongPasswordCanBeRetriedAndCancelChangesNothing)
{
    open(false);
    QTest::keyClicks(passwordEdit(), "abcd");
    clickOk();
    // The second click tries the same text again, and each attempt shows its own box.
    clickOk();
    EXPECT_EQ(m_boxes.count(), 2);
    QTest::mouseClick(child<QPushButton>(*m_dialog, "BtnCancel"), Qt::LeftButton);
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_EQ(protection(), std::vector<int>({ON, ON, ON, ON, 0}));
}

// Ten characters are typed and the last two, "zq", are dropped. Blanks and punctuation count like
// letters, and the mask shows one sign for each character kept.
TEST_F(TAccessDlgTest, PasswordIsTakenUpToEightCharactersAndShownMasked)
{
    open(false);
    QTest::keyClicks(passwordEdit(), "Ab,9 x!yzq");
    EXPECT_EQ(passwordEdit()->text(), "Ab,9 x!y");
    EXPECT_EQ(passwordEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(passwordEdit()->displayText(), "########");
}

// Each text is read from a newly opened dialog, after the language has been switched or the texts
// removed. Without texts, even mode true shows "Unprotect data ...", with no leading blank, and
// the form keeps its height.
TEST_F(TAccessDlgTest, TitleTellsTheMode)
{
    EXPECT_EQ(child<QLabel>(open(true), "LabelTitle")->text(), " Unlock data ...");
    EXPECT_EQ(child<QLabel>(open(false), "LabelTitle")->text(), " Unprotect data ...");
    EXPECT_EQ(m_dialog->windowTitle(), "Know-how protection");
    EXPECT_FALSE(child<QPushButton>(*m_dialog, "BtnHelp")->isVisible());
    setOptionLanguage(".jpn");
    EXPECT_EQ(child<QLabel>(open(false), "LabelTitle")->text(), " データ保護の解除 ...");
    removeDialogTexts();
    EXPECT_EQ(child<QLabel>(open(true), "LabelTitle")->text(), "Unprotect data ...");
    EXPECT_EQ(m_dialog->height(), TAccessDlg::FORM_HEIGHT);
}
} // namespace
