/*
 * Runs the same commit tests on the real, integer and string edits, since their shared rules come
 * from one base class. A table entry makes an edit, says what to type and what must come out.
 * Events arrive as text, which lets one test body compare numbers and strings alike. The fixture
 * puts the edit into a window beside a second widget, so that focus can really be lost. Typing
 * turns on the edit colours; Enter or losing the focus commits, reports the value and returns to
 * the show colours.
 */
#include "TKQBaseEdit.h"

#include "CFocusWindow.h"
#include "TKQIntEdit.h"
#include "TKQRealEdit.h"
#include "TKQStringEdit.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Four different colours, so that a mix-up of background and font or of edit and show state is
// noticed.
const QColor EDIT_BACK(255, 255, 160);
const QColor EDIT_FONT(0, 0, 192);
const QColor SHOW_BACK(230, 230, 230);
const QColor SHOW_FONT(0, 96, 0);

// One kind of line edit: how to make it with a committed value, what to type, the canonical
// text the commit shows, and its event as text ("value/error" or the string).
struct sEditKind
{
    const char *name;
    // The handler keeps a reference to the list, so the list must live longer than the edit.
    std::function<TKQBaseEdit *(QStringList &events)> make;
    const char *committedText;     ///< shown after construction
    const char *committedEvent;    ///< the event of a commit of the committed text
    const char *typed;             ///< typed behind the committed text
    const char *canonical;         ///< shown once the typed text is committed
    const char *canonicalEvent;
};

TKQBaseEdit *makeRealEdit(QStringList &events)
{
    auto *edit = new TKQRealEdit;
    edit->SetDigits(2);
    edit->SetMaxRange(QStringLiteral("1000"));
    // The value is set before the handler is connected, so the starting value leaves no event
    // behind.
    edit->SetValue(5.0);
    QObject::connect(edit, &TKQRealEdit::OnValueChanged,
                     [&events](TKQRealEdit *, double value, RE_Error error) {
                         events << QStringLiteral("%1/%2").arg(value).arg(int(error));
                     });
    return edit;
}

TKQBaseEdit *makeIntEdit(QStringList &events)
{
    auto *edit = new TKQIntEdit;
    edit->SetMaxRange(1000);
    edit->SetValue(5);
    QObject::connect(edit, &TKQIntEdit::OnValueChanged,
                     [&events](TKQIntEdit *, int value, IE_Error error) {
                         events << QStringLiteral("%1/%2").arg(value).arg(int(error));
                     });
    return edit;
}

TKQBaseEdit *makeStringEdit(QStringList &events)
{
    auto *edit = new TKQStringEdit;
    edit->SetString(QStringLiteral("5"));
    QObject::connect(edit, &TKQStringEdit::OnStringChanged,
                     [&events](TKQStringEdit *, const QString &text) { events << text; });
    return edit;
}

// Typing "0" behind "5" gives "50" for integer and string. The real edit shows "5.00", so the same
// key gives "5.000", which is still 5 and returns to two digits. An error code of 0 stands behind
// the number in both numeric events.
const sEditKind EDIT_KINDS[] = {
    {"real", makeRealEdit, "5.00", "5/0", "0", "5.00", "5/0"},    // "5.000" is 5
    {"int", makeIntEdit, "5", "5/0", "0", "50", "50/0"},
    {"string", makeStringEdit, "5", "5", "0", "50", "50"},
};

// GoogleTest calls this to name a parameter in its output; otherwise it would print the bytes of
// the structure.
void PrintTo(const sEditKind &kind, std::ostream *out)
{
    *out << kind.name;
}

class TKQBaseEditCommit : public testing::TestWithParam<sEditKind>
{
protected:
    void SetUp() override
    {
        m_edit = m_window.place(GetParam().make(m_events));
        m_edit->SetEditBackColor(EDIT_BACK);
        m_edit->SetEditFontColor(EDIT_FONT);
        m_edit->SetShowBackColor(SHOW_BACK);
        m_edit->SetShowFontColor(SHOW_FONT);
        // The focus comes before the cursor is moved, because a line edit may select its text on
        // gaining it.
        CFocusWindow::focus(m_edit);
        // Drops any selection and puts the cursor at the end, so that typed characters are
        // appended instead of replacing the text.
        m_edit->end(false);
    }

    QColor back() const { return m_edit->palette().color(QPalette::Base); }
    QColor font() const { return m_edit->palette().color(QPalette::Text); }
    // Both colours must match, so a state with just one of them changed counts as neither.
    bool showsShowColors() const { return back() == SHOW_BACK && font() == SHOW_FONT; }
    bool showsEditColors() const { return back() == EDIT_BACK && font() == EDIT_FONT; }

    QStringList m_events;           // outlives the window, whose teardown may commit
    CFocusWindow m_window;
    TKQBaseEdit *m_edit = nullptr;
};

TEST_P(TKQBaseEditCommit, TypingShowsEditColoursAndEnterCommitsOnceInCanonicalForm)
{
    QTest::keyClicks(m_edit, GetParam().typed);
    // Typing changes the look at once but reports nothing before the commit.
    EXPECT_TRUE(showsEditColors());
    EXPECT_TRUE(m_events.isEmpty());

    QTest::keyClick(m_edit, Qt::Key_Return);
    EXPECT_EQ(m_events, QStringList{GetParam().canonicalEvent});
    EXPECT_EQ(m_edit->text(), QString::fromLatin1(GetParam().canonical));
    EXPECT_TRUE(showsShowColors());
    // The commit clears the modified flag, on which a later loss of focus decides whether to
    // commit again.
    EXPECT_FALSE(m_edit->isModified());
}

TEST_P(TKQBaseEditCommit, FocusLossCommitsOnlyAChangedText)
{
    // Nothing was typed, so leaving must not report anything. The second half repeats this with a
    // changed text.
    m_window.leave();
    EXPECT_TRUE(m_events.isEmpty());

    CFocusWindow::focus(m_edit);
    m_edit->end(false);
    QTest::keyClicks(m_edit, GetParam().typed);
    m_window.leave();
    EXPECT_EQ(m_events, QStringList{GetParam().canonicalEvent});
    EXPECT_EQ(m_edit->text(), QString::fromLatin1(GetParam().canonical));
    EXPECT_TRUE(showsShowColors());
}

// Enter is an explicit commit and reports even an unchanged value, in contrast to losing the
// focus.
TEST_P(TKQBaseEditCommit, EnterWithoutTypingStillRaisesOneEvent)
{
    QTest::keyClick(m_edit, Qt::Key_Return);
    EXPECT_EQ(m_events, QStringList{GetParam().committedEvent});
    EXPECT_EQ(m_edit->text(), QString::fromLatin1(GetParam().committedText));
}

TEST_P(TKQBaseEditCommit, ContextMenuTakingTheFocusDoesNotCommit)
{
    QTest::keyClicks(m_edit, GetParam().typed);
    // The event is sent directly to the edit, so its handler runs with the popup reason without a
    // real menu.
    QFocusEvent popupFocusOut(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(m_edit, &popupFocusOut);
    EXPECT_TRUE(m_events.isEmpty());
    // The text stays marked as modified, which leaves the commit for a later Enter or real loss of
    // focus.
    EXPECT_TRUE(m_edit->isModified());
}

TEST_P(TKQBaseEditCommit, ProgramChangeWhileFocusedKeepsShowColours)
{
    // setText() resets QLineEdit's modified flag, so this change doesn't count as typing even
    // though the edit has the focus.
    m_edit->setText(QStringLiteral("7"));
    EXPECT_TRUE(showsShowColors());
    EXPECT_TRUE(m_events.isEmpty());
}

TEST_P(TKQBaseEditCommit, ChangeWithoutFocusLeavesTheColoursAlone)
{
    QTest::keyClicks(m_edit, GetParam().typed);
    m_window.other()->setFocus(Qt::PopupFocusReason);     // leaves without a commit
    // The edit colours from typing are still showing. A change that arrives without the focus must
    // not switch them.
    m_edit->insert(QStringLiteral("1"));
    EXPECT_TRUE(showsEditColors());
}

TEST_P(TKQBaseEditCommit, OwnerKeyHandlerSeesEnterAfterTheCommitAndEnterIsNotPassedOn)
{
    QStringList seen;
    QObject::connect(m_edit, &TKQBaseEdit::OnKeyPress,
                     [this, &seen](QObject *sender, QChar &key) {
        EXPECT_EQ(sender, m_edit);
        // Records the character code together with the number of events so far, which shows
        // whether the commit came before the handler.
        seen << QStringLiteral("%1:%2").arg(key.unicode()).arg(m_events.size());
    });
    QSignalSpy returnPressed(m_edit, &QLineEdit::returnPressed);
    QTest::keyClicks(m_edit, GetParam().typed);
    QTest::keyClick(m_edit, Qt::Key_Return);
    // 48 is the typed "0", seen before any event. 13 is Enter, seen when one event has already
    // been reported.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("48:0"), QStringLiteral("13:1")}));
    // QLineEdit would send returnPressed if Enter reached it.
    EXPECT_EQ(returnPressed.count(), 0);
}

TEST_P(TKQBaseEditCommit, OwnerKeyHandlerCanReplaceOrDropATypedCharacter)
{
    // The key is passed by reference: "x" is replaced by "1", and a null character drops "y".
    QObject::connect(m_edit, &TKQBaseEdit::OnKeyPress, [](QObject *, QChar &key) {
        if (key == u'x')
            key = u'1';
        else if (key == u'y')
            key = QChar();
    });
    const QString before = m_edit->text();
    QTest::keyClicks(m_edit, "xy");
    // Two keys were pressed, but one character was added.
    EXPECT_EQ(m_edit->text(), before + u'1');
}

INSTANTIATE_TEST_SUITE_P(Edits, TKQBaseEditCommit, testing::ValuesIn(EDIT_KINDS),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TKQBaseEdit, CompoIdIsMinusOneUntilTheOwnerSetsIt)
{
    TKQIntEdit edit;
    EXPECT_EQ(edit.getCompoId(), -1);
    edit.setCompoId(17);
    EXPECT_EQ(edit.getCompoId(), 17);
}

TEST(TKQBaseEdit, DisabledEditKeepsTheStylesDisabledLook)
{
    TKQStringEdit edit;
    edit.SetShowBackColor(SHOW_BACK);
    edit.setEnabled(false);
    // The disabled colours are a palette group of their own, which setting the show colour must
    // leave alone.
    EXPECT_NE(edit.palette().color(QPalette::Disabled, QPalette::Base), SHOW_BACK);
}
} // namespace
