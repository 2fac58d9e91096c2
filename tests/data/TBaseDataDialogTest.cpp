/*
 * Tries the base dialog by itself: looking up texts in the language files, the key filter, the
 * help and cancel buttons, and the password comparison. Within a test the calls build on each
 * other, since getFormText answers from what the last getFormTextFile left behind. The password
 * cases call the comparison on the class and need no dialog.
 */
#include "TBaseDataDialog.h"

#include "CDataDialogFixture.h"

#include <QPushButton>

#include <gtest/gtest.h>


namespace
{
// Opens the protected steps for the tests.
class TProbeDialog : public TBaseDataDialog
{
public:
    TProbeDialog() : TBaseDataDialog(nullptr) {}
    using TBaseDataDialog::_samePassword;
};

using TBaseDataDialogTest = CDataDialogFixture;

TEST_F(TBaseDataDialogTest, TextLookUpTellsNoFileFromAMissingOne)
{
    TProbeDialog dialog;
    EXPECT_EQ(dialog.getFormText("Main", 3), "-no text-");

    EXPECT_EQ(dialog.getFormTextFile("Dialogs"), 0);
    EXPECT_EQ(dialog.getFormText("Main", 3), "Know-how protection");
    // 4000000000 lies above the signed 32-bit range; read as signed it would be negative and slip
    // under an upper limit.
    EXPECT_EQ(dialog.getFormText("Main", 4000000000u), "<#index exceeded#>");

    EXPECT_EQ(dialog.getFormTextFile("NoSuchDialog"), 1);
    EXPECT_EQ(dialog.getFormText("Main", 3), "<#no text file loaded#>");

    // A directory takes the file's name, so it is found but cannot be opened as a text file. The
    // return value is 1 as for a missing file, and the text tells the two apart.
    ASSERT_TRUE(QDir().mkpath(txtPath() + "Unreadable.eng"));     // exists, cannot be read
    EXPECT_EQ(dialog.getFormTextFile("Unreadable"), 1);
    EXPECT_EQ(dialog.getFormText("Main", 3), "-no text-");
}

TEST_F(TBaseDataDialogTest, TextsFollowTheLanguageAskedForOrTheOptionFile)
{
    TProbeDialog dialog;
    EXPECT_EQ(dialog.getFormTextFile("Dialogs", LANGUAGE_GERMAN), 0);
    EXPECT_EQ(dialog.getFormText("Button", 4), "Abbrechen");
    EXPECT_EQ(dialog.getFormTextFile("Dialogs", LANGUAGE_OF_OPTIONS), 0);
    EXPECT_EQ(dialog.getFormText("Button", 4), "Cancel");
    // Set after the dialog was built, so the language has to be read at each load and not once in
    // the constructor.
    setOptionLanguage(".jpn");
    EXPECT_EQ(dialog.getFormTextFile("Dialogs"), 0);
    EXPECT_EQ(dialog.getFormText("Button", 4), "キャンセル");
}

TEST_F(TBaseDataDialogTest, TypedCommaBecomesPointAndNothingElseChanges)
{
    TProbeDialog dialog;
    const struct
    {
        QChar typed;
        QChar passed;
    } cases[] = {{u',', u'.'}, {u'.', u'.'}, {u'7', u'7'}, {u';', u';'}, {QChar(8), QChar(8)}};
    for (const auto &c : cases) {
        // A copy, because OnKeyPress changes the character in place and the table is const.
        QChar key = c.typed;
        dialog.OnKeyPress(&dialog, key);
        EXPECT_EQ(key, c.passed) << int(c.typed.unicode());
    }
    EXPECT_EQ(dialog.changeFormTextFile(LANGUAGE_ENGLISH), 0);
    dialog.setFontCharset(nullptr, LANGUAGE_OF_OPTIONS);
}

TEST_F(TBaseDataDialogTest, HelpButtonNeitherClosesNorShowsAnything)
{
    TProbeDialog dialog;
    dialog.open();
    QTest::mouseClick(child<QPushButton>(dialog, "BtnHelp"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_boxes.count(), 0);
    QTest::mouseClick(child<QPushButton>(dialog, "BtnCancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(TBaseDataDialogPassword, MatchesIgnoringCaseButNeverAPrefixOrExtension)
{
    // Prefixes are tried in both directions, which catches a comparison that stops at the shorter
    // text.
    const struct
    {
        const char *typed;
        const char *stored;
        bool same;
    } cases[] = {
        {"abcd1234", "abcd1234", true}, {"ABCD1234", "abcd1234", true},
        {"abcd", "AbCd", true},         {"", "", true},
        {"abcd123", "abcd1234", false}, {"abcd12345", "abcd1234", false},
        {"", "abcd", false},            {"abcd", "", false},
        {"abce", "abcd", false},        {"bbcd", "abcd", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TProbeDialog::_samePassword(QString::fromUtf8(c.typed),
                                              QString::fromUtf8(c.stored)),
                  c.same)
            << c.typed << " / " << c.stored;
    }
}
} // namespace
