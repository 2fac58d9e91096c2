/*
 * Checks when a memo commits its text: on Enter, with or without line breaks allowed, and on
 * losing focus after a change. The fixture records the whole text at each commit, so the order of
 * commit and line break can be seen. The background colour shows whether a change is still waiting
 * to be committed.
 */
#include "TKQMemo.h"

#include "CFocusWindow.h"

#include <gtest/gtest.h>

namespace
{
const QColor EDIT_BACK(255, 255, 160);

// A focused memo holding two lines, recording its commits and the text at each.
class TKQMemoFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_memo = m_window.place(new TKQMemo);
        m_memo->SetEditBackColor(EDIT_BACK);
        m_memo->SetAsOneString(QStringLiteral("one\r\ntwo"));
        // Connected after the text is set, so loading it cannot count as a commit. The carriage
        // returns are gone when the text is read back.
        QObject::connect(m_memo, &TKQMemo::OnMemoChanged,
                         [this](TKQMemo *) { m_commits << m_memo->GetAsOneString(); });
        CFocusWindow::focus(m_memo);
        m_memo->moveCursor(QTextCursor::End);
    }

    QColor back() const { return m_memo->palette().color(QPalette::Base); }

    QStringList m_commits;          // outlives the window, whose teardown may commit
    CFocusWindow m_window;
    TKQMemo *m_memo = nullptr;
};

TEST_F(TKQMemoFixture, EnterWithoutLineBreaksCommitsAndKeepsTheLines)
{
    m_memo->SetWantReturns(false);
    QList<ushort> keysSeen;
    QObject::connect(m_memo, &TKQMemo::OnKeyPress,
                     [&keysSeen](QObject *, QChar &key) { keysSeen << key.unicode(); });
    QTest::keyClick(m_memo, Qt::Key_Return);
    EXPECT_EQ(m_commits, QStringList{QStringLiteral("one\ntwo")});
    EXPECT_EQ(m_memo->GetAsOneString(), QStringLiteral("one\ntwo"));
    EXPECT_EQ(keysSeen, QList<ushort>{0});             // the owner sees the dropped Enter
}

TEST_F(TKQMemoFixture, EnterWithLineBreaksCommitsBeforeTheBreak)
{
    QTest::keyClick(m_memo, Qt::Key_Return);
    EXPECT_EQ(m_commits, QStringList{QStringLiteral("one\ntwo")});
    EXPECT_EQ(m_memo->GetAsOneString(), QStringLiteral("one\ntwo\n"));
    EXPECT_EQ(back(), EDIT_BACK);                       // the break itself is a new change
}

TEST_F(TKQMemoFixture, FocusLossCommitsOnlyAChangedText)
{
    // Nothing was typed since the text was loaded, so leaving must not commit.
    m_window.leave();
    EXPECT_TRUE(m_commits.isEmpty());
    CFocusWindow::focus(m_memo);
    // The cursor stands at the end, so the digit lands behind "two".
    QTest::keyClicks(m_memo, "3");
    EXPECT_EQ(back(), EDIT_BACK);
    m_window.leave();
    EXPECT_EQ(m_commits, QStringList{QStringLiteral("one\ntwo3")});
    EXPECT_EQ(back(), QColor(Qt::white));
}
} // namespace
