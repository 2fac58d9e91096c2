/*
 * Checks a combo box whose items can carry a number, given as "text=number". AddValueString()
 * splits the text, SetValue() finds an item by its number, and GetValueOfActualString() returns
 * the number of the selected item. An external text can stand in for a value that no item has,
 * until a selection replaces it. Further tests cover the disabled state that keeps its hint, the
 * width of the drop-down list and the painted colours. OnChange is meant for the user's choices,
 * so several tests check that calls from the program leave the counter at 0.
 */
#include "TKQComboBox.h"

#include "CFocusWindow.h"

#include <QAbstractItemView>
#include <QImage>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace
{
struct sAddCase
{
    const char *name;
    const char *added;
    const char *item;      ///< nullptr: no item added
    // When this is false the number below isn't compared, since the box then returns -1.
    bool hasValue;
    int value;
};

void PrintTo(const sAddCase &c, std::ostream *out)
{
    *out << c.name;
}

class TKQComboBoxAdd : public testing::TestWithParam<sAddCase>
{
};

TEST_P(TKQComboBoxAdd, TextBecomesItemWithOrWithoutValue)
{
    const sAddCase &c = GetParam();
    TKQComboBox box;
    box.AddValueString(QString::fromLatin1(c.added));
    if (!c.item) {
        EXPECT_EQ(box.count(), 0);
        return;
    }
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), QString::fromLatin1(c.item));
    // Adding an item doesn't select it, and the value is read for the selected item.
    box.setNewItemIndex(0);
    // Starts with a number that no case uses, so a value left unwritten is noticed. Without a
    // number the box must write -1.
    int value = 99;
    EXPECT_EQ(box.GetValueOfActualString(value), c.hasValue);
    EXPECT_EQ(value, c.hasValue ? c.value : -1);
}

// The text is split at the last equals sign and both halves are trimmed. "$1F" is hexadecimal: 1 *
// 16 + 15 = 31. 4294967296 is 2 to the power of 32 and doesn't fit an int. If the right half is no
// usable number, the whole text, equals sign included, becomes an item without a value.
INSTANTIATE_TEST_SUITE_P(Texts, TKQComboBoxAdd, testing::Values(
    sAddCase{.name = "withComment", .added = "Ramp down (slow)=1", .item = "Ramp down (slow)",
             .hasValue = true, .value = 1},
    sAddCase{.name = "lastEqualsSignSplits", .added = "a=b=3", .item = "a=b", .hasValue = true,
             .value = 3},
    sAddCase{.name = "blanksAroundAreTrimmed", .added = "  Fast  =  16 ", .item = "Fast",
             .hasValue = true, .value = 16},
    sAddCase{.name = "negativeValue", .added = "Reverse=-2", .item = "Reverse", .hasValue = true,
             .value = -2},
    sAddCase{.name = "hexadecimalValue", .added = "Mask=$1F", .item = "Mask", .hasValue = true,
             .value = 31},
    sAddCase{.name = "valueThatDoesNotConvert", .added = "Off=x", .item = "Off=x",
             .hasValue = false, .value = 0},
    sAddCase{.name = "valueOutOfRange", .added = "Big=4294967296", .item = "Big=4294967296",
             .hasValue = false, .value = 0},
    sAddCase{.name = "noEqualsSign", .added = "Off", .item = "Off", .hasValue = false, .value = 0},
    sAddCase{.name = "empty", .added = "", .item = nullptr, .hasValue = false, .value = 0}),
    [](const auto &info) { return std::string(info.param.name); });

// A shown box with three valued items and one plain item, recording its OnChange events.
class TKQComboBoxFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        m_box = m_window.place(new TKQComboBox);
        // The items get the indexes 0 to 3, and the first three have their index as value.
        // "Manual" at 3 has none.
        for (const char *text : {"Off=0", "Slow (ramp)=1", "Fast=2", "Manual"})
            m_box->AddValueString(QString::fromLatin1(text));
        QObject::connect(m_box, &TKQComboBox::OnChange, [this](TKQComboBox *sender) {
            EXPECT_EQ(sender, m_box);
            ++m_changes;
        });
    }

    int m_changes = 0;
    CFocusWindow m_window;
    TKQComboBox *m_box = nullptr;
};

TEST_F(TKQComboBoxFixture, AddingItemsSelectsNothing)
{
    // A plain QComboBox selects the first item added to an empty box; this one must stay without a
    // selection.
    EXPECT_EQ(m_box->currentIndex(), -1);
    int value = 5;
    EXPECT_FALSE(m_box->GetValueOfActualString(value));
    EXPECT_EQ(value, -1);
}

TEST_F(TKQComboBoxFixture, SetValueSelectsTheItemOfTheValueWithoutOnChange)
{
    // The returned text is that of the item, comment in brackets included but without "=1".
    EXPECT_EQ(m_box->SetValue(1), QStringLiteral("Slow (ramp)"));
    EXPECT_EQ(m_box->currentIndex(), 1);
    int value = -1;
    EXPECT_TRUE(m_box->GetValueOfActualString(value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(m_changes, 0);
}

// An empty result is the one sign that the value is unknown, as the old selection stays in place.
TEST_F(TKQComboBoxFixture, UnknownValueLeavesTheSelectionAndReturnsEmptyText)
{
    ASSERT_FALSE(m_box->SetValue(2).isEmpty());
    EXPECT_TRUE(m_box->SetValue(7).isEmpty());
    EXPECT_EQ(m_box->currentIndex(), 2);
}

TEST_F(TKQComboBoxFixture, PlainItemHasNoValue)
{
    // Selects "Manual". The failed query overwrites the 0 with -1, so a caller can't mistake it
    // for the value of "Off".
    m_box->setNewItemIndex(3);
    int value = 0;
    EXPECT_FALSE(m_box->GetValueOfActualString(value));
    EXPECT_EQ(value, -1);
}

TEST_F(TKQComboBoxFixture, ExternalTextStandsInUntilTheUserChooses)
{
    // No item has the value 9, the situation the external text is made for.
    ASSERT_TRUE(m_box->SetValue(9).isEmpty());
    m_box->setExternalText(QStringLiteral("Unknown"));
    // The index is 0 while the external text shows, so the index alone doesn't tell whether "Off"
    // was chosen; showsExternalText() does.
    EXPECT_EQ(m_box->currentIndex(), 0);
    EXPECT_TRUE(m_box->showsExternalText());
    EXPECT_EQ(m_changes, 0);

    CFocusWindow::focus(m_box);
    QTest::keyClick(m_box, Qt::Key_Down);             // the user picks the next item
    EXPECT_FALSE(m_box->showsExternalText());
    // Down moves on from index 0, which makes "Slow (ramp)" the first choice reached and raises a
    // single OnChange.
    EXPECT_EQ(m_box->currentIndex(), 1);
    EXPECT_EQ(m_changes, 1);
}

TEST_F(TKQComboBoxFixture, SetValueAndItemIndexClearTheExternalText)
{
    m_box->setExternalText(QStringLiteral("Unknown"));
    ASSERT_FALSE(m_box->SetValue(2).isEmpty());
    EXPECT_FALSE(m_box->showsExternalText());
    m_box->setExternalText(QStringLiteral("Unknown"));
    // Goes through Qt's property system, so it also checks that the index is available there under
    // this name.
    m_box->setProperty("ItemIndex", 3);
    EXPECT_FALSE(m_box->showsExternalText());
    EXPECT_EQ(m_changes, 0);
}

TEST_F(TKQComboBoxFixture, ClearRemovesItemsAndValues)
{
    m_box->Clear();
    m_box->AddValueString(QStringLiteral("Other=5"));
    EXPECT_EQ(m_box->count(), 1);
    // The value 1 belonged to a removed item and must not be found any more; items and values have
    // to be cleared together.
    EXPECT_TRUE(m_box->SetValue(1).isEmpty());
    EXPECT_EQ(m_box->SetValue(5), QStringLiteral("Other"));
}

TEST_F(TKQComboBoxFixture, DisabledWithHintTakesNoInputButKeepsItsHint)
{
    m_box->setToolTip(QStringLiteral("hint"));
    m_box->SetValue(0);
    // Colour and focus policy are noted beforehand, because switching the state off must restore
    // exactly these.
    const QColor fontColor = m_box->FontColor();
    const Qt::FocusPolicy focusPolicy = m_box->focusPolicy();
    // The box isn't disabled in Qt's sense. It takes the comment colour and refuses the focus.
    m_box->SetDisabledWithHint(true);
    EXPECT_EQ(m_box->FontColor(), m_box->CommentTextColor());
    EXPECT_EQ(m_box->focusPolicy(), Qt::NoFocus);
    // QTest sends the events straight to the box, past the missing focus, so the box itself has to
    // ignore key and mouse.
    QTest::keyClick(m_box, Qt::Key_Down);
    QTest::mouseClick(m_box, Qt::LeftButton);
    EXPECT_EQ(m_box->currentIndex(), 0);
    EXPECT_FALSE(m_box->view()->isVisible());
    EXPECT_EQ(m_changes, 0);
    EXPECT_EQ(m_box->toolTip(), QStringLiteral("hint"));

    m_box->SetDisabledWithHint(true);                  // a second switch-on saves nothing
    // Had the second call saved again, the comment colour and Qt::NoFocus would come back here
    // instead of the original settings.
    m_box->SetDisabledWithHint(false);
    EXPECT_EQ(m_box->FontColor(), fontColor);
    EXPECT_EQ(m_box->focusPolicy(), focusPolicy);
}

TEST(TKQComboBox, FirstOfTwoEntriesWins)
{
    TKQComboBox box;
    for (const char *text : {"Low=1", "Lower=1", "Same=4", "Same=5"})
        box.AddValueString(QString::fromLatin1(text));
    // Two items have the value 1; the search stops at the one added first.
    EXPECT_EQ(box.SetValue(1), QStringLiteral("Low"));
    EXPECT_EQ(box.currentIndex(), 0);
    // The value is looked up by the item's text, not by its index. The item at index 3 was added
    // with 5 but returns 4, the number of the first "Same".
    box.setNewItemIndex(3);                            // the second "Same"
    int value = 0;
    EXPECT_TRUE(box.GetValueOfActualString(value));
    EXPECT_EQ(value, 4);
}

struct sHalvesCase
{
    const char *text;
    const char *plain;
    const char *comment;
};

// The comment begins at the last opening bracket and includes it. The blank in front stays with
// the plain text, so both halves joined give the item text again.
TEST(TKQComboBox, ItemTextSplitsAtTheLastBracket)
{
    const sHalvesCase cases[] = {
        {"Ramp down (slow)", "Ramp down ", "(slow)"},
        {"Off", "Off", ""},
        {"a (b) (c)", "a (b) ", "(c)"},
        {"(only)", "", "(only)"},
        {"", "", ""},
    };
    for (const sHalvesCase &c : cases) {
        EXPECT_EQ(TKQComboBox::getPlainText(QString::fromLatin1(c.text)),
                  QString::fromLatin1(c.plain)) << c.text;
        EXPECT_EQ(TKQComboBox::getCommentText(QString::fromLatin1(c.text)),
                  QString::fromLatin1(c.comment)) << c.text;
    }
}

TEST(TKQComboBox, DropDownWidthCountsOnlyItemsWiderThanTheRunningResult)
{
    TKQComboBox box;
    // The width of 80 is the starting value of the calculation that follows.
    box.resize(80, box.sizeHint().height());
    const QFontMetrics metrics(box.font());
    QString wide = QStringLiteral("W");
    // Builds a text just wider than the control from real font metrics, so the test doesn't depend
    // on a particular font.
    while (metrics.horizontalAdvance(wide) <= 80)
        wide += u'W';
    const int wideWidth = metrics.horizontalAdvance(wide);
    const QString slightlyWider = wide + u'.';         // a few pixels, less than the margin
    ASSERT_GT(metrics.horizontalAdvance(slightlyWider), wideWidth);
    ASSERT_LE(metrics.horizontalAdvance(slightlyWider), wideWidth + TKQComboBox::DROP_DOWN_MARGIN);
    box.AddValueString(wide);
    box.AddValueString(slightlyWider);
    // The first item exceeds 80 and sets the result to its width plus the margin. The second is
    // wider than the first but not wider than that result, so it adds nothing.
    EXPECT_EQ(box.calcComboBoxMaxWidth(), wideWidth + TKQComboBox::DROP_DOWN_MARGIN);
    // The calculated width is also given to the list view.
    EXPECT_EQ(box.view()->minimumWidth(), wideWidth + TKQComboBox::DROP_DOWN_MARGIN);

    const QString muchWider = wide + wide;
    box.AddValueString(muchWider);
    // This text exceeds the running result, so its own width plus the margin replaces it.
    EXPECT_EQ(box.calcComboBoxMaxWidth(),
              metrics.horizontalAdvance(muchWider) + TKQComboBox::DROP_DOWN_MARGIN);
}

// No item is wider than the control, so the result is the control's width without a margin.
TEST(TKQComboBox, NarrowItemsKeepTheControlsWidth)
{
    TKQComboBox box;
    box.resize(200, box.sizeHint().height());
    box.AddValueString(QStringLiteral("On=1"));
    EXPECT_EQ(box.calcComboBoxMaxWidth(), 200);
}

bool containsColor(const QImage &image, const QColor &color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Compares for the exact colour; blended pixels at the edges of smoothed letters don't
            // count.
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

TEST(TKQComboBox, OwnerDrawnEditPartPaintsExternalTextAndCommentInTheirColours)
{
    const QColor external(255, 0, 0);
    const QColor comment(0, 170, 0);
    TKQComboBox box;
    box.SetOwnerDraw(true);
    box.setExternalTextColor(external);
    box.setCommentTextColor(comment);
    box.resize(220, box.sizeHint().height());
    box.AddValueString(QStringLiteral("Ramp down (slow)=1"));

    // Nothing is selected here, so the colour can come from the external text alone.
    box.setExternalText(QStringLiteral("Unknown"));
    EXPECT_TRUE(containsColor(box.grab().toImage(), external));

    // Choosing a value removes the external text, and its colour must vanish from the image.
    ASSERT_FALSE(box.SetValue(1).isEmpty());
    QImage image = box.grab().toImage();
    EXPECT_FALSE(containsColor(image, external));
    EXPECT_FALSE(containsColor(image, comment));           // the comment only on request
    box.SetAlwaysShowComment(true);
    image = box.grab().toImage();
    EXPECT_TRUE(containsColor(image, comment));
    // The plain half of the item is still drawn in the normal font colour beside the coloured
    // comment.
    EXPECT_TRUE(containsColor(image, box.FontColor()));
}
} // namespace
