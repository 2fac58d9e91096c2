/*
 * Hands the dialog a string list by pointer, edits its memo or presses its buttons, and then reads
 * the result code and the list to see what reached the caller. OK must write the memo back into
 * the list, while Cancel must leave the list alone. The other tests cover the memo's length limit,
 * the help button and the captions, for which the language or the text files are set before the
 * dialog is constructed.
 */
#include "TDlgCommentForm.h"

#include "../common/CPageFormFixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
using TDlgCommentFormTest = CPageFormFixture;

TEST_F(TDlgCommentFormTest, ShowsTheCommentsAndTakesTheMemoOnOk)
{
    QStringList comments{"first", "second"};
    TDlgCommentForm dialog(nullptr, &comments);
    EXPECT_EQ(dialog.Memo->toPlainText(), "first\nsecond");
    EXPECT_EQ(dialog.Memo->frameShape(), QFrame::NoFrame);
    // The closing newline counts: splitting this text gives three entries, the last one empty, so
    // a blank last line typed by the user is kept in the list.
    dialog.Memo->setPlainText("changed\nlines\n");
    dialog.BtnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(comments, QStringList({"changed", "lines", ""}));
}

TEST_F(TDlgCommentFormTest, CancelKeepsTheCommentsAndOkWithAnEmptyMemoRemovesThem)
{
    QStringList comments{"kept"};
    {
        // The inner block destroys the cancelled dialog before the list is checked, so a write
        // made while it is torn down would be noticed too.
        TDlgCommentForm dialog(nullptr, &comments);
        dialog.Memo->setPlainText("typed");
        child<QPushButton>(dialog, "BtnCancel")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(comments, QStringList{"kept"});
    TDlgCommentForm dialog(nullptr, &comments);
    // An empty memo has to give an empty list. Splitting an empty QString would give a list with
    // one empty string, and isEmpty() would then be false.
    dialog.Memo->clear();
    child<QPushButton>(dialog, "BtnOk")->click();
    EXPECT_TRUE(comments.isEmpty());
}

TEST_F(TDlgCommentFormTest, MemoTakesAtMost441Characters)
{
    QStringList comments;
    TDlgCommentForm dialog(nullptr, &comments);
    dialog.show();
    // 440 characters leave room for one more: of the three keys typed next, b becomes the 441st
    // and c and d are dropped.
    QTest::keyClicks(dialog.Memo, QString(440, u'a'));
    QTest::keyClicks(dialog.Memo, QStringLiteral("bcd"));
    EXPECT_EQ(dialog.Memo->toPlainText(), QString(440, u'a') + u'b');
    // The memo is already full here, so none of the 50 characters may lengthen it. This insertion
    // sends no key events, so a limit that filters keys alone would not hold.
    dialog.Memo->insertPlainText(QString(50, u'z'));        // pasted
    EXPECT_EQ(dialog.Memo->toPlainText().size(), TDlgCommentForm::MAX_LENGTH);
}

TEST_F(TDlgCommentFormTest, HelpButtonDoesNothing)
{
    QStringList comments;
    TDlgCommentForm dialog(nullptr, &comments);
    // The click must neither ask the main form for help nor open a message box.
    child<QPushButton>(dialog, "BtnHelp")->click();
    EXPECT_TRUE(m_mainForm.help().isEmpty());
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TDlgCommentFormTest, EveryLanguageGivesCaptionTitleButtonsAndHints)
{
    for (const char *extension : {".eng", ".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(extension));
        QStringList comments;
        TDlgCommentForm dialog(nullptr, &comments);
        QStringList texts{dialog.windowTitle(), child<QLabel>(dialog, "LabelTitle")->text()};
        for (const char *name : {"BtnOk", "BtnCancel", "BtnHelp"}) {
            const QPushButton *button = child<QPushButton>(dialog, name);
            texts << button->text() << button->toolTip();
        }
        expectEveryTextGiven(texts);
        expectNoPlaceholder(shownTexts(dialog), extension);
    }
    // Fixed German words show that the chosen language is the one displayed, which the loop's
    // checks for present texts can't tell. The leading space belongs to the title's text.
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(".ger"));
    QStringList comments;
    TDlgCommentForm dialog(nullptr, &comments);
    EXPECT_EQ(child<QLabel>(dialog, "LabelTitle")->text(), " Kommentar");
    EXPECT_EQ(child<QPushButton>(dialog, "BtnCancel")->text(), "Abbrechen");
}

TEST_F(TDlgCommentFormTest, WithoutDialogTextsTheDesignedCaptionsStay)
{
    ASSERT_NO_FATAL_FAILURE(removeTextFiles("Dialogs"));
    QStringList comments;
    TDlgCommentForm dialog(nullptr, &comments);
    EXPECT_EQ(child<QLabel>(dialog, "LabelTitle")->text(), " Comment");
    EXPECT_EQ(child<QPushButton>(dialog, "BtnOk")->text(), "OK");
}

// Renders the dialog in Chinese for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TDlgCommentFormTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    for (const char *extension : {".ger", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(extension));
        // The comments stay the same in both pictures; only the dialog's own texts follow the
        // language.
        QStringList comments{"Lüfter getauscht, Fehler 12 trat danach nicht mehr auf.",
                             "Kunde: Werk 2, Linie 4"};
        TDlgCommentForm dialog(nullptr, &comments);
        dialog.show();
        EXPECT_TRUE(shoot(dialog, QStringLiteral("comment_dialog") + extension));
    }
}
} // namespace
