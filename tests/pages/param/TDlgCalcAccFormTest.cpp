/*
 * Drives the acceleration dialog through its named widgets and checks what it shows, which message
 * boxes it raises and what it leaves in the caller's in-out value. The numbers follow acceleration
 * = speed in rpm / 60 / time in seconds, cut to an integer, so 60000 rpm in 10.00 s gives 100.
 * Most tests open the dialog on the fixture's m_acc, enter texts and press a button; m_acc may
 * change only when OK closes the dialog. Entries are checked when committed and again by OK,
 * because a changed speed also moves the lower bound of the time.
 */
#include "TDlgCalcAccForm.h"

#include "../common/CPageFormFixture.h"
#include "NRangeBoxTexts.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using NRangeBoxTexts::above;
using NRangeBoxTexts::below;

const QString EMPTY = QStringLiteral("Please enter a value.");
const QString NOT_A_NUMBER = QStringLiteral("The text is not a number.");

// The widgets are looked up by object name at run time, so a renamed widget shows up as a failing
// test and not as a compile error.
class TDlgCalcAccFormTest : public CPageFormFixture
{
protected:
    /// The dialog on the in-out value m_acc, shown so that a closing hides it.
    std::unique_ptr<TDlgCalcAccForm> dialog(int acc, int maxAcc, int ratedSpeed,
                                            const QString &caption = QStringLiteral("Accel"))
    {
        // Set before the dialog is made, because the dialog reads its opening value through the
        // pointer; the same variable later receives the result. The form must not outlive the
        // fixture, which holds as the tests keep it in a local variable.
        m_acc = acc;
        auto form = std::make_unique<TDlgCalcAccForm>(nullptr, &m_acc, caption, maxAcc,
                                                      ratedSpeed);
        form->show();
        return form;
    }
    static TKQIntEdit *speed(const TDlgCalcAccForm &form)
    {
        return child<TKQIntEdit>(form, "EditSpeed");
    }
    static TKQRealEdit *time(const TDlgCalcAccForm &form)
    {
        return child<TKQRealEdit>(form, "EditTime");
    }
    static QString shownAcc(const TDlgCalcAccForm &form)
    {
        return child<TKQIntEdit>(form, "EditAcc")->text();
    }
    /// True when OK closed the dialog with result OK.
    static bool clickOk(TDlgCalcAccForm &form)
    {
        child<QPushButton>(form, "BtnOk")->click();
        // Both halves are needed: a dialog that was never shown is not visible either, and a
        // refused OK leaves the result at 0 with the dialog still open.
        return !form.isVisible() && form.result() == QDialog::Accepted;
    }
    /// Types the text into the edit and commits it with Enter.
    static void commit(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        // setText clears Qt's modified flag, which real typing would have set, so it is set by
        // hand before Enter.
        edit->setModified(true);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    int m_acc = 0;
};

// What the dialog opens with and what OK untouched hands back; a rated speed below the row's
// value gives a time of 0, which is never divided by.
struct sOpenCase
{
    // Becomes part of the test name, so it must be unique in the list and hold only letters,
    // digits or underscores.
    const char *name;
    int ratedSpeed;
    int acc;
    int maxAcc;
    const char *speed;
    const char *time;
    const char *shownAcc;
    bool closes;
    int result;             ///< the in-out value afterwards
    QStringList boxes;
};

class TDlgCalcAccFormOpen : public TDlgCalcAccFormTest,
                            public testing::WithParamInterface<sOpenCase>
{
};

// Where OK is refused, the expected result is the value the dialog was opened on: in
// ratedSpeedZero both m_acc and acceleration() stay at 30 although the dialog shows 0.
TEST_P(TDlgCalcAccFormOpen, ShowsTheRowAndOkHandsBackTheResult)
{
    const sOpenCase &c = GetParam();
    auto form = dialog(c.acc, c.maxAcc, c.ratedSpeed);
    EXPECT_EQ(speed(*form)->text(), c.speed);
    EXPECT_EQ(time(*form)->text(), c.time);
    EXPECT_EQ(shownAcc(*form), c.shownAcc);
    EXPECT_EQ(clickOk(*form), c.closes);
    EXPECT_EQ(form->isVisible(), !c.closes);
    EXPECT_EQ(m_acc, c.result);
    EXPECT_EQ(form->acceleration(), c.result);
    // The whole list is compared, so a surplus box fails the test just as a missing one does.
    EXPECT_EQ(m_boxes.texts(), c.boxes);
}

// For acc100 the time is 60000 / 60 / 100 = 10.00 s. In divisionFirst 1000 / 7 = 142.857 is shown
// as 142.85, and 1000 / 142.85 = 7.0003 cuts back to 7, whereas 142.86 would give 6. An
// acceleration of 0 yields no time, so noAcc opens with 25.00 s and 30000 / 60 / 25 = 20. At 59
// rpm the same 25.00 s gives less than 1, hence 0, and OK accepts it.
INSTANTIATE_TEST_SUITE_P(
    Rows, TDlgCalcAccFormOpen,
    testing::Values(
        sOpenCase{"acc100", 60000, 100, 1000, "60000", "10.00", "100", true, 100, {}},
        sOpenCase{"divisionFirst", 60000, 7, 1000, "60000", "142.85", "7", true, 7, {}},
        sOpenCase{"noAcc", 30000, 0, 500, "30000", "25.00", "20", true, 20, {}},
        sOpenCase{"ratedSpeedZero", 0, 30, 0, "0", "0.00", "0", false, 30, {below("1.00")}},
        sOpenCase{"ratedBelowAcc", 50, 60, 0, "50", "0.00", "0", false, 60, {below("1.00")}},
        sOpenCase{"zeroBound", 59, 0, 0, "59", "25.00", "0", true, 0, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// The time edit's lower bound is the time in which the maximum reaches the speed; with a
// bound of 0 (rated speed below 60 rpm) it stays at its designed 1.00 s.
struct sLowerBoundCase
{
    const char *name;
    int maxAcc;
    int ratedSpeed;
    const char *accAtOneSecond;
};

class TDlgCalcAccFormLowerBound : public TDlgCalcAccFormTest,
                                  public testing::WithParamInterface<sLowerBoundCase>
{
};

// In max1000 the bound is 60000 / 60 / 1000 = 1.00 s: 0.99 is refused, while 1.00, the bound
// itself, is taken and gives 1000. In zeroBound 59 rpm in 1.00 s comes to less than 1 and shows 0.
TEST_P(TDlgCalcAccFormLowerBound, RefusesTimesBelowIt)
{
    const sLowerBoundCase &c = GetParam();
    // Opening on 0 gives the time 25.00, a valid value to which the edit can return after a
    // refused entry.
    auto form = dialog(0, c.maxAcc, c.ratedSpeed);
    ASSERT_NO_FATAL_FAILURE(commit(time(*form), QStringLiteral("0.99")));
    EXPECT_EQ(m_boxes.texts(), QStringList{below("1.00")});
    EXPECT_EQ(time(*form)->text(), "25.00") << "the held time again";

    m_boxes.clear();
    ASSERT_NO_FATAL_FAILURE(commit(time(*form), QStringLiteral("1.00")));
    EXPECT_TRUE(m_boxes.texts().isEmpty());
    EXPECT_EQ(shownAcc(*form), c.accAtOneSecond);
    EXPECT_TRUE(clickOk(*form));
    EXPECT_EQ(QString::number(m_acc), c.accAtOneSecond);
}

INSTANTIATE_TEST_SUITE_P(Bounds, TDlgCalcAccFormLowerBound,
                         testing::Values(sLowerBoundCase{"max1000", 1000, 60000, "1000"},
                                         sLowerBoundCase{"zeroBound", 0, 59, "0"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TDlgCalcAccFormTest, OkWithATimeThatIsNoNumberStaysOpen)
{
    for (const auto &[entry, box] : {std::pair{"x1", NOT_A_NUMBER}, std::pair{"", EMPTY}}) {
        SCOPED_TRACE(entry);
        m_boxes.clear();
        auto form = dialog(100, 1000, 60000);
        // Without Enter the entry stays uncommitted, so here OK itself has to check the text.
        time(*form)->setText(QString::fromLatin1(entry));
        EXPECT_FALSE(clickOk(*form));
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(m_acc, 100);
        EXPECT_EQ(m_boxes.texts(), QStringList{box});
    }
}

TEST_F(TDlgCalcAccFormTest, OkWithASpeedOutsideItsRangeStaysOpen)
{
    // With these arguments the speed runs from 0 to 60000, so 60001 and -1 are the nearest
    // integers outside it. The integer edit treats 1.5 as no number at all.
    for (const auto &[entry, box] : {std::pair{"60001", above("60000")}, std::pair{"-1", below("0")},
                                     std::pair{"1.5", NOT_A_NUMBER}}) {
        SCOPED_TRACE(entry);
        m_boxes.clear();
        auto form = dialog(100, 1000, 60000);
        speed(*form)->setText(QString::fromLatin1(entry));
        EXPECT_FALSE(clickOk(*form));
        EXPECT_EQ(m_acc, 100);
        EXPECT_EQ(m_boxes.texts(), QStringList{box});
    }
}

// A time taken for a lower speed no longer passes when the speed is raised, so the result
// stays within the bound the row handed in.
TEST_F(TDlgCalcAccFormTest, RaisedSpeedRefusesTheShortTimeOfTheLowerOne)
{
    auto form = dialog(100, 1000, 60000);
    // At 30000 rpm the bound drops to 30000 / 60 / 1000 = 0.50 s, so a time of 0.50 is valid and
    // gives 500 / 0.50 = 1000.
    ASSERT_NO_FATAL_FAILURE(commit(speed(*form), QStringLiteral("30000")));
    ASSERT_NO_FATAL_FAILURE(commit(time(*form), QStringLiteral("0.50")));
    EXPECT_EQ(shownAcc(*form), "1000");
    // At 60000 rpm the bound is 1.00 s again. The held 0.50 would give 2000, twice the maximum, so
    // the dialog shows 0; no box comes up yet, as the speed entry itself is valid.
    ASSERT_NO_FATAL_FAILURE(commit(speed(*form), QStringLiteral("60000")));
    EXPECT_EQ(shownAcc(*form), "0");
    EXPECT_TRUE(m_boxes.texts().isEmpty());

    EXPECT_FALSE(clickOk(*form));
    EXPECT_EQ(m_acc, 100) << "not 2000";
    EXPECT_EQ(m_boxes.texts(), QStringList{below("1.00")});

    ASSERT_NO_FATAL_FAILURE(commit(time(*form), QStringLiteral("1.00")));
    EXPECT_TRUE(clickOk(*form));
    EXPECT_EQ(m_acc, 1000);
}

TEST_F(TDlgCalcAccFormTest, SpeedTypedButNotCommittedStillRaisesTheTimeBound)
{
    auto form = dialog(100, 1000, 60000);
    ASSERT_NO_FATAL_FAILURE(commit(speed(*form), QStringLiteral("30000")));
    ASSERT_NO_FATAL_FAILURE(commit(time(*form), QStringLiteral("0.50")));
    // No Enter here, so no commit has run for the new speed. OK must work the text into the time
    // bound before it checks the 0.50, or 2000 would be handed back.
    speed(*form)->setText(QStringLiteral("60000"));
    EXPECT_FALSE(clickOk(*form));
    EXPECT_EQ(m_acc, 100);
    EXPECT_EQ(m_boxes.texts(), QStringList{below("1.00")});
}

// The speed 0 takes the time bound down to 0, and a time of 0 is then in range.
TEST_F(TDlgCalcAccFormTest, TimeOfZeroIsNeverDividedBy)
{
    auto form = dialog(100, 1000, 60000);
    ASSERT_NO_FATAL_FAILURE(commit(speed(*form), QStringLiteral("0")));
    ASSERT_NO_FATAL_FAILURE(commit(time(*form), QStringLiteral("0")));
    EXPECT_TRUE(m_boxes.texts().isEmpty());
    EXPECT_EQ(shownAcc(*form), "0");
    // The commit takes 0 but OK asks for at least 0.01 s, so m_acc keeps its 100.
    EXPECT_FALSE(clickOk(*form));
    EXPECT_EQ(m_acc, 100);
    EXPECT_EQ(m_boxes.texts(), QStringList{below("0.01")}) << "the shortest time, one step";
}

TEST_F(TDlgCalcAccFormTest, CommittedEntriesShowTheAccelerationAndOkTakesThem)
{
    auto form = dialog(100, 1000, 60000);
    ASSERT_NO_FATAL_FAILURE(commit(speed(*form), QStringLiteral("3000")));
    EXPECT_EQ(shownAcc(*form), "5") << "3000 rpm in 10.00 s";
    ASSERT_NO_FATAL_FAILURE(commit(time(*form), QStringLiteral("0.3")));
    EXPECT_EQ(time(*form)->text(), "0.30");
    // 3000 rpm is 50 revolutions a second, and 50 / 0.30 = 166.67 is cut, not rounded. The bound
    // has sunk to 50 / 1000 = 0.05 s, which leaves 0.30 in range.
    EXPECT_EQ(shownAcc(*form), "166");
    ASSERT_NO_FATAL_FAILURE(commit(speed(*form), QStringLiteral("60001")));
    EXPECT_EQ(m_boxes.texts(), QStringList{above("60000")});
    // The refused entry gives way to the held 3000, so the OK that follows finds valid values and
    // passes.
    EXPECT_EQ(speed(*form)->text(), "3000");
    EXPECT_TRUE(clickOk(*form));
    EXPECT_EQ(m_acc, 166);
}

TEST_F(TDlgCalcAccFormTest, CancelHandsBackNothing)
{
    auto form = dialog(100, 1000, 60000);
    ASSERT_NO_FATAL_FAILURE(commit(time(*form), QStringLiteral("2.00")));
    child<QPushButton>(*form, "BtnCancel")->click();
    EXPECT_FALSE(form->isVisible());
    // Rejected is 0, which is also the result of a dialog still open, so it takes the visibility
    // check to show that Cancel closed it.
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(m_acc, 100);
    EXPECT_EQ(form->acceleration(), 100);
}

TEST_F(TDlgCalcAccFormTest, NullInOutValueOpensAsZeroAndStillGivesTheResult)
{
    // With no in-out value the dialog opens as on 0, that is with 25.00 s, and 30000 / 60 / 25 =
    // 20. The result is then read through acceleration().
    TDlgCalcAccForm form(nullptr, nullptr, QStringLiteral("Decel"), 500, 30000);
    form.show();
    EXPECT_EQ(shownAcc(form), "20");
    EXPECT_TRUE(clickOk(form));
    EXPECT_EQ(form.acceleration(), 20);
}

TEST_F(TDlgCalcAccFormTest, CaptionTextsHelpAndCommaKey)
{
    auto form = dialog(100, 1000, 60000);
    EXPECT_EQ(child<QLabel>(*form, "LabelTitle")->text(), " Accel");
    EXPECT_EQ(child<QLabel>(*form, "LabelAccDec")->text(), "Accel");
    EXPECT_EQ(form->windowTitle(), "quorivanth");
    EXPECT_EQ(child<QLabel>(*form, "LabelRPM")->text(), "rpm");
    EXPECT_EQ(child<QPushButton>(*form, "BtnCancel")->toolTip(), "Close without changes");
    auto *acc = child<TKQIntEdit>(*form, "EditAcc");
    EXPECT_TRUE(acc->isReadOnly());
    EXPECT_EQ(acc->focusPolicy(), Qt::NoFocus);

    child<QPushButton>(*form, "BtnHelp")->click();
    EXPECT_EQ(m_mainForm.help(),
              (QList<CMainFormRecorder::sHelp>{{CMainFormMessages::HELP_CONTEXT, 10331}}));

    time(*form)->clear();
    // Typed as key events, because setText would bypass the key handling that turns the comma into
    // a point. The edit is emptied first so that nothing of the opening 10.00 remains.
    QTest::keyClicks(time(*form), QStringLiteral("7,5"));
    EXPECT_EQ(time(*form)->text(), "7.5");
}

TEST_F(TDlgCalcAccFormTest, WithoutTextFileTheDesignedCaptionsStay)
{
    // The files have to go before the dialog is made. The caption is handed in by the caller, so
    // the title shows it even without them.
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QStringLiteral("Dialogs")));
    auto form = dialog(100, 1000, 60000);
    EXPECT_EQ(child<QLabel>(*form, "LabelSpeed")->text(), "Speed");
    EXPECT_EQ(child<QLabel>(*form, "LabelTitle")->text(), " Accel");
}

TEST_F(TDlgCalcAccFormTest, HasItsTextsInEachLanguage)
{
    for (const char *language : {".ger", ".eng", ".jpn", ".chs"}) {
        SCOPED_TRACE(language);
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        m_boxes.clear();
        auto form = dialog(100, 1000, 60000);
        QStringList texts = shownTexts(*form);
        // 0.5 s lies below the bound of 1.00 s, which raises one box and so brings its text in
        // this language into the check too.
        ASSERT_NO_FATAL_FAILURE(commit(time(*form), QStringLiteral("0.5")));
        texts << m_boxes.texts();
        EXPECT_EQ(m_boxes.count(), 1);
        expectNoPlaceholder(texts, language);
    }
}

// The dialog in German and in Japanese and Chinese; runs only when QVN_SHOT_DIR is set.
TEST_F(TDlgCalcAccFormTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    for (const auto &[language, caption] :
         {std::pair{".ger", "Verzögerung"}, std::pair{".jpn", "加速度"}, std::pair{".chs", "减速度"}}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        auto form = dialog(100, 1000, 60000, QString::fromUtf8(caption));
        // language + 1 skips the dot, so ".ger" gives calc_acc_ger.
        EXPECT_TRUE(shoot(*form, QStringLiteral("calc_acc_%1").arg(QLatin1String(language + 1))));
    }
}
} // namespace
