/*
 * Exercises the string edit through real key events and checks three things side by side: the
 * shown text, the committed value and the recorded change events. Typing alters just the shown
 * text; Enter or the loss of focus commits it and raises an event. SetString() changes both texts
 * without an event. The length limit is checked separately for typed, set and pasted text, because
 * it acts at a different point for each.
 */
#include "TKQStringEdit.h"

#include "CFocusWindow.h"

#include <gtest/gtest.h>

namespace
{
// A focused string edit that records its events.
class TKQStringEditFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_edit = m_window.place(new TKQStringEdit);
        QObject::connect(m_edit, &TKQStringEdit::OnStringChanged,
                         [this](TKQStringEdit *, const QString &text) { m_events << text; });
        CFocusWindow::focus(m_edit);
    }

    QStringList m_events;           // outlives the window, whose teardown may commit
    CFocusWindow m_window;
    TKQStringEdit *m_edit = nullptr;
};

TEST_F(TKQStringEditFixture, FullEditDropsLettersButTakesBackspaceAndEnter)
{
    m_edit->SetMaxChar(8);
    // The ninth letter is dropped. Backspace then frees one place, so "X" fits and "Y" is dropped
    // again.
    QTest::keyClicks(m_edit, "abcdefghi");
    EXPECT_EQ(m_edit->text(), QStringLiteral("abcdefgh"));
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    QTest::keyClicks(m_edit, "XY");
    EXPECT_EQ(m_edit->text(), QStringLiteral("abcdefgX"));
    QTest::keyClick(m_edit, Qt::Key_Return);
    EXPECT_EQ(m_events, QStringList{QStringLiteral("abcdefgX")});
}

TEST_F(TKQStringEditFixture, MaxCharZeroRefusesEveryTypedCharacter)
{
    m_edit->SetMaxChar(0);
    QTest::keyClicks(m_edit, "a1 ");
    EXPECT_TRUE(m_edit->text().isEmpty());
    m_edit->SetMaxChar(-1);
    EXPECT_EQ(m_edit->MaxChar(), 0);
}

TEST_F(TKQStringEditFixture, GetStringIgnoresWhatIsBeingTyped)
{
    m_edit->SetString(QStringLiteral("Motor A"));
    QTest::keyClicks(m_edit, "2");
    EXPECT_EQ(m_edit->GetString(), QStringLiteral("Motor A"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("Motor A2"));
    // Leaving the edit commits like Enter: the value moves from "Motor A" to "Motor A2" and one
    // event follows.
    m_window.leave();
    EXPECT_EQ(m_edit->GetString(), QStringLiteral("Motor A2"));
    EXPECT_EQ(m_events, QStringList{QStringLiteral("Motor A2")});
}

TEST_F(TKQStringEditFixture, SetStringCutsToMaxCharWithoutEvent)
{
    m_edit->SetMaxChar(16);
    m_edit->SetString(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(m_edit->GetString(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_EQ(m_edit->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_TRUE(m_events.isEmpty());
}

TEST_F(TKQStringEditFixture, PastedTextIsCommittedInFullAndCutOnlyBySetTextToValue)
{
    m_edit->SetMaxChar(4);
    m_edit->insert(QStringLiteral("123456"));           // as a paste does
    QTest::keyClick(m_edit, Qt::Key_Return);
    EXPECT_EQ(m_edit->GetString(), QStringLiteral("123456"));
    // The limit of 4 is applied here: "123456" becomes "1234", which counts as a change and so
    // raises a second event.
    EXPECT_EQ(m_edit->setTextToValue(true), 0);
    EXPECT_EQ(m_edit->GetString(), QStringLiteral("1234"));
    EXPECT_EQ(m_events, (QStringList{QStringLiteral("123456"), QStringLiteral("1234")}));
}

TEST_F(TKQStringEditFixture, OwnerClosingOnEnterFindsTheTextCommitted)
{
    QString seenOnEnter;
    // The handler reads the value while the key is being reported, so the commit must come before
    // OnKeyPress is raised for Enter.
    QObject::connect(m_edit, &TKQBaseEdit::OnKeyPress,
                     [this, &seenOnEnter](QObject *, QChar &key) {
                         if (key == QChar(TKQBaseEdit::KEY_ENTER))
                             seenOnEnter = m_edit->GetString();
                     });
    QTest::keyClicks(m_edit, "secret");
    QTest::keyClick(m_edit, Qt::Key_Return);
    EXPECT_EQ(seenOnEnter, QStringLiteral("secret"));
}

TEST(TKQStringEdit, StartsEmptyWithTheDefaultLimit)
{
    TKQStringEdit edit;
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_TRUE(edit.GetString().isEmpty());
    EXPECT_EQ(edit.MaxChar(), TKQStringEdit::DEFAULT_MAX_CHAR);
}
} // namespace
