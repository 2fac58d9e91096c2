/*
 * Works the print selection dialog as a user would and checks which bytes of an sDataSelect it
 * leaves at 1. The fixture owns the data set and a selection that starts with every byte at 1, so
 * a 0 found afterwards was written by the dialog. choose() hands execute a runner that shows and
 * answers the dialog without a modal loop. The modal tests call execute without a runner and must
 * queue their answer on a zero timer beforehand, because the call blocks. The other tests build
 * the dialog directly and read captions, hints, visibility and size.
 */
#include "TDlgPrintForm.h"

#include "../pages/common/CPageFormFixture.h"

#include "sDataSelect.h"

#include "CMainFormMessages.h"

#include "CCustomData.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

using NSTypeDef::sDataSelect;

namespace
{
using FFlags = std::array<quint8, sDataSelect::FLAG_COUNT>;

constexpr int LEFT_END = 6;                     // pixels into a button
constexpr int CONFIG_SINGLE_SET = 0x01;
constexpr int CONFIG_CONTROLLER_OFF = 0x02;     // another bit of the word: eight motor sets

// Builds an expected array: flagsWith({2, 3}) has 1 at bytes 2 and 3 and 0 elsewhere. The indexes
// are not checked, so each must be below FLAG_COUNT.
FFlags flagsWith(std::initializer_list<int> selected)
{
    // The empty braces zero the array; a plain declaration would leave its bytes indeterminate.
    FFlags flags{};
    for (const int flag : selected)
        flags[flag] = 1;
    return flags;
}

/// The print selection that the program's own modal loop shows; null when none is shown.
TDlgPrintForm *shownDialog()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // The top level windows include hidden ones, so the cast alone could return a dialog that
        // is not on the screen.
        if (auto *dialog = qobject_cast<TDlgPrintForm *>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Index n is the box with flag n + 2 in the table of EachBoxSelectsItsByte, so CBMotor_7 belongs
// to byte 9.
const char *const MOTOR_BOXES[] = {"CBMotor_0", "CBMotor_1", "CBMotor_2", "CBMotor_3",
                                   "CBMotor_4", "CBMotor_5", "CBMotor_6", "CBMotor_7"};
} // namespace

// The shipped dialog texts in English, a data set whose configuration word the test sets,
// and the dialog answered through the runner or shown modally.
class TDlgPrintFormTest : public CPageFormFixture
{
protected:
    using FAnswer = std::function<void(TDlgPrintForm &dialog)>;

    void SetUp() override
    {
        // A fatal assertion leaves only the function it stands in. The macro makes this method
        // stop as well, before a data set is built on a half prepared fixture.
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(".eng"));
        m_data = std::make_unique<CCustomData>(m_level);
        (void)m_data->initDataBase();
        m_selection.flags.fill(1);                  // the dialog clears what was there
    }

    void TearDown() override
    {
        // Released before the base fixture is torn down, the reverse of the order in SetUp.
        m_data.reset();
        CPageFormFixture::TearDown();
    }

    // The result of setData is dropped, so the word is read back: a value that was refused or
    // changed fails here and not later as a wrong caption. The assertion ends only this method,
    // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void setConfigWord(int word)
    {
        (void)m_data->setData(E_WDU_CONFIG_WORD, CEditValue(word));
        ASSERT_EQ(m_data->getData(E_WDU_CONFIG_WORD).getInt(), word);
    }

    /// Runs the print selection with the answer given in place of the user.
    bool choose(const FAnswer &answer)
    {
        return TDlgPrintForm::execute(nullptr, m_selection, m_data.get(),
                                      [&answer](QWidget &window) {
                                          // The runner receives a plain QWidget; the reference
                                          // cast throws std::bad_cast if it is any other window.
                                          auto &dialog = dynamic_cast<TDlgPrintForm &>(window);
                                          // The answers click on widgets and test isVisible(), so
                                          // the dialog has to be on the screen before they run.
                                          dialog.show();
                                          answer(dialog);
                                          // Handed back to execute as the outcome of the dialog,
                                          // as a modal loop would do.
                                          return dialog.modalResult();
                                      });
    }

    /// A check box takes a click only on its mark or caption: the left end is both.
    void click(const TDlgPrintForm &dialog, const char *name)
    {
        // Looked up as QAbstractButton, so one helper serves both check boxes and push buttons.
        QAbstractButton *button = child<QAbstractButton>(dialog, name);
        // A missing button fails the test but ends only this helper; the caller's next steps still
        // run.
        ASSERT_NE(button, nullptr);
        // The point is six pixels in and halfway down: (6, 10) for a button 20 pixels high.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(LEFT_END, button->height() / 2));
    }

    // Declared ahead of m_data, so the level still exists when the data set built from it is
    // destroyed.
    EUserLevel m_level = 9;
    std::unique_ptr<CCustomData> m_data;
    sDataSelect m_selection;
};

TEST(sDataSelectTest, StartsAndClearsWithEveryFlagUnselected)
{
    sDataSelect selection;
    EXPECT_EQ(selection.flags, FFlags{});
    // Without these ones the last comparison would pass on the initial state even if clear() did
    // nothing.
    selection.flags.fill(1);
    selection.clear();
    EXPECT_EQ(selection.flags, FFlags{});
}

// The basic device box is already ticked when the dialog opens, so its flag is set without a click
// on it. The zeros elsewhere replace the ones from SetUp.
TEST_F(TDlgPrintFormTest, OkAtOnceSelectsTheBasicDeviceOnly)
{
    const bool chosen = choose([this](TDlgPrintForm &dialog) {
        EXPECT_EQ(dialog.focusWidget(), child<QPushButton>(dialog, "BtnOk"));
        click(dialog, "BtnOk");
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(m_selection.flags, flagsWith({sDataSelect::BASIC_DEVICE}));
}

// The runs share one selection that is not reset between them, so a flag left over from the run
// before would show up: after CBMotor_0 has set byte 2, the CBMotor_1 run must give byte 3 alone.
TEST_F(TDlgPrintFormTest, EachBoxSelectsItsByte)
{
    struct sBoxCase
    {
        const char *box;
        int flag;
    };
    // The second column is the index into the flag array. The basic device has no row, since its
    // box starts ticked and is switched off in each run.
    const sBoxCase cases[] = {
        {"CBDeviceBehavior", 1}, {"CBMotor_0", 2}, {"CBMotor_1", 3}, {"CBMotor_2", 4},
        {"CBMotor_3", 5}, {"CBMotor_4", 6}, {"CBMotor_5", 7}, {"CBMotor_6", 8},
        {"CBMotor_7", 9}, {"CBAnalog", 10}, {"CBDigitaIIn", 11}, {"CBDigitalOut", 12}};
    for (const sBoxCase &c : cases) {
        EXPECT_TRUE(choose([this, &c](TDlgPrintForm &dialog) {
            // One click unticks the box that starts ticked; otherwise its flag would be part of
            // each result.
            click(dialog, "CBBasicDevice");         // off
            click(dialog, c.box);
            click(dialog, "BtnOk");
        })) << c.box;
        EXPECT_EQ(m_selection.flags, flagsWith({c.flag})) << c.box;
    }

    EXPECT_TRUE(choose([this](TDlgPrintForm &dialog) {
        for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
            // A click toggles, so a box that is already ticked must be left alone or it would drop
            // out of the selection.
            if (!box->isChecked())
                click(dialog, box->objectName().toLatin1().constData());
        }
        click(dialog, "BtnOk");
    }));
    FFlags all;
    all.fill(1);
    EXPECT_EQ(m_selection.flags, all);
}

// However the dialog is left without OK, nothing is selected, the old selection included.
TEST_F(TDlgPrintFormTest, LeavingWithoutOkSelectsNothing)
{
    // A failure prints the position in this list: 0 is Cancel, 1 is Escape, 2 is closing the
    // window.
    const std::function<void(TDlgPrintForm &)> leave[] = {
        [this](TDlgPrintForm &dialog) { click(dialog, "BtnCancel"); },
        [](TDlgPrintForm &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        [](TDlgPrintForm &dialog) { dialog.close(); },
    };
    for (size_t way = 0; way < std::size(leave); ++way) {
        // Filled again for each way, because the way before left zeros and the check for a cleared
        // selection would then prove nothing.
        m_selection.flags.fill(1);
        // the program's own modal loop, answered once it runs
        QTimer::singleShot(0, [this, &leave, way] {
            TDlgPrintForm *dialog = shownDialog();
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isModal());
            // Two boxes are ticked first, so that leaving has a changed choice to discard.
            click(*dialog, "CBMotor_3");
            click(*dialog, "CBAnalog");
            leave[way](*dialog);
            if (dialog->isVisible())
                dialog->close();                // the loop ends whatever happened
        });
        // Without a runner execute blocks until the dialog is closed, and the timer queued above
        // fires inside that loop. Queued after this call, it would never get the chance to answer.
        EXPECT_FALSE(TDlgPrintForm::execute(nullptr, m_selection, m_data.get())) << way;
        EXPECT_EQ(m_selection.flags, FFlags{}) << way;
    }
}

TEST_F(TDlgPrintFormTest, OkInTheModalLoopSelects)
{
    QTimer::singleShot(0, [this] {
        TDlgPrintForm *dialog = shownDialog();
        ASSERT_NE(dialog, nullptr);
        click(*dialog, "CBDigitaIIn");
        // The key goes to the button itself, so this covers confirming from the keyboard, where
        // the other tests click.
        QTest::keyClick(child<QPushButton>(*dialog, "BtnOk"), Qt::Key_Return);
        if (dialog->isVisible())
            dialog->close();
    });
    EXPECT_TRUE(TDlgPrintForm::execute(nullptr, m_selection, m_data.get()));
    // Only the digital inputs were clicked; the basic device comes from the box that starts
    // ticked.
    EXPECT_EQ(m_selection.flags,
              flagsWith({sDataSelect::BASIC_DEVICE, sDataSelect::DIGITAL_INPUTS}));
}

TEST_F(TDlgPrintFormTest, CaptionsAndHintsComeFromTheDialogTexts)
{
    // This word leaves the single set bit off, so the eight motor boxes are expected with their
    // set captions.
    ASSERT_NO_FATAL_FAILURE(setConfigWord(CONFIG_CONTROLLER_OFF));
    TDlgPrintForm dialog(nullptr, &m_selection, m_data.get());
    // 0 means that the texts were found; WithoutTheTextFileTheDesignedCaptionsServe gets 1 for the
    // missing file.
    EXPECT_EQ(dialog.changeTexte(m_data.get()), 0);
    EXPECT_EQ(dialog.windowTitle(), "quorivanth");
    EXPECT_EQ(child<QLabel>(dialog, "LabelAssistent")->text(), "Select the data to print:");
    const std::pair<const char *, const char *> captions[] = {
        {"CBBasicDevice", "Basic device"}, {"CBDeviceBehavior", "Drive behaviour"},
        {"CBAnalog", "Analog inputs"}, {"CBDigitaIIn", "Digital inputs"},
        {"CBDigitalOut", "Digital outputs"}, {"CBMotor_0", "Motor set 1"},
        {"CBMotor_1", "Motor set 2"}, {"CBMotor_7", "Motor set 8"},
        {"BtnHelp", "Help"}, {"BtnOk", "Print"}, {"BtnCancel", "Cancel"}};
    for (const auto &[name, caption] : captions)
        EXPECT_EQ(child<QAbstractButton>(dialog, name)->text(), caption) << name;
    EXPECT_EQ(child<QPushButton>(dialog, "BtnOk")->toolTip(), "Print the selected data");
    EXPECT_EQ(child<QPushButton>(dialog, "BtnCancel")->toolTip(), "Close without changes");
    EXPECT_EQ(child<QPushButton>(dialog, "BtnHelp")->toolTip(), "Show the help");
    // The dialog is not shown in this test, so isVisible() would be false for each box. isHidden()
    // tells whether the box itself was hidden.
    for (const char *box : MOTOR_BOXES)
        EXPECT_FALSE(child<QCheckBox>(dialog, box)->isHidden()) << box;
}

TEST_F(TDlgPrintFormTest, SingleSetModeOffersMotorSetOneAndTheSpeedTable)
{
    // 0x01 | 0x02 gives 0x03: the single set bit has to count even when another bit of the word is
    // set.
    ASSERT_NO_FATAL_FAILURE(setConfigWord(CONFIG_SINGLE_SET | CONFIG_CONTROLLER_OFF));
    EXPECT_TRUE(choose([this](TDlgPrintForm &dialog) {
        EXPECT_EQ(child<QCheckBox>(dialog, "CBMotor_0")->text(), "Motor set 1");
        EXPECT_EQ(child<QCheckBox>(dialog, "CBMotor_1")->text(), "Speed table");
        EXPECT_TRUE(child<QCheckBox>(dialog, "CBMotor_1")->isVisible());
        // Starts at index 2, so CBMotor_2 to CBMotor_7 must be hidden while the first two boxes
        // remain.
        for (size_t set = 2; set < std::size(MOTOR_BOXES); ++set)
            EXPECT_TRUE(child<QCheckBox>(dialog, MOTOR_BOXES[set])->isHidden()) << set;
        click(dialog, "CBMotor_0");
        click(dialog, "CBMotor_1");
        click(dialog, "BtnOk");
    }));
    // The widget keeps the name CBMotor_1, but in this mode its tick is checked against
    // SPEED_TABLE.
    EXPECT_EQ(m_selection.flags, flagsWith({sDataSelect::BASIC_DEVICE, sDataSelect::FIRST_MOTOR,
                                            sDataSelect::SPEED_TABLE}));
}

TEST_F(TDlgPrintFormTest, WithoutTheTextFileTheDesignedCaptionsServe)
{
    // Removed before the dialog exists, so none of its texts can come from the file.
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QStringLiteral("Dialogs")));
    // The single set bit is on, yet the eight boxes must stay visible and CBMotor_1 must keep its
    // designed caption: without the texts the dialog does not change over to the speed table.
    ASSERT_NO_FATAL_FAILURE(setConfigWord(CONFIG_SINGLE_SET));
    EXPECT_TRUE(choose([this](TDlgPrintForm &dialog) {
        EXPECT_EQ(dialog.changeTexte(m_data.get()), 1);
        // The object name and the designed caption are spelled differently; the lookup needs the
        // first, the comparison the second.
        EXPECT_EQ(child<QCheckBox>(dialog, "CBDigitaIIn")->text(), "CBDigitalIn");
        EXPECT_EQ(child<QCheckBox>(dialog, "CBBasicDevice")->text(), "CBBasicDevice");
        EXPECT_EQ(child<QCheckBox>(dialog, "CBMotor_1")->text(), "CBMotor_1");
        EXPECT_EQ(child<QPushButton>(dialog, "BtnOk")->text(), "OK");
        for (const QPushButton *button : dialog.findChildren<QPushButton *>())
            EXPECT_TRUE(button->toolTip().isEmpty()) << button->objectName().toStdString();
        for (const char *box : MOTOR_BOXES)
            EXPECT_FALSE(child<QCheckBox>(dialog, box)->isHidden()) << box;
        click(dialog, "CBMotor_7");
        click(dialog, "BtnOk");
    }));
    // 9 is the byte of CBMotor_7, the box number plus 2.
    EXPECT_EQ(m_selection.flags, flagsWith({sDataSelect::BASIC_DEVICE, 9}));
}

TEST_F(TDlgPrintFormTest, EveryLanguageShowsItsTextsWithoutPlaceholder)
{
    struct sLanguageCase
    {
        const char *extension;
        const char *shot;
        const char *speedTable;
    };
    const sLanguageCase cases[] = {{".ger", "printsel-ger", "Drehzahltabelle"},
                                   {".eng", "printsel-eng", "Speed table"},
                                   {".jpn", "printsel-jpn", "速度テーブル"},
                                   {".chs", "printsel-chs", "转速表"}};
    for (const sLanguageCase &c : cases) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(c.extension));
        // Word 0 shows the eight motor sets and the other word the speed table, so four languages
        // make eight dialogs. Each is built after its language and word are set.
        for (const int word : {0, CONFIG_SINGLE_SET}) {
            ASSERT_NO_FATAL_FAILURE(setConfigWord(word));
            TDlgPrintForm dialog(nullptr, &m_selection, m_data.get());
            dialog.show();
            const QStringList texts = shownTexts(dialog);
            expectNoPlaceholder(texts, c.extension);
            // Designed captions can begin like this, as CBBasicDevice does, so such a text was not
            // replaced from the language file.
            for (const QString &text : texts)
                EXPECT_FALSE(text.startsWith("CB") || text.startsWith("Label")) << c.extension;
            if (word == CONFIG_SINGLE_SET) {
                EXPECT_EQ(child<QCheckBox>(dialog, "CBMotor_1")->text(),
                          QString::fromUtf8(c.speedTable));
                // The suffix keeps the two pictures of a language apart, for example printsel-ger
                // and printsel-ger-single.
                EXPECT_TRUE(shoot(dialog, QString::fromLatin1(c.shot) + "-single"));
            } else {
                EXPECT_TRUE(shoot(dialog, QString::fromLatin1(c.shot)));
            }
        }
    }
}

TEST_F(TDlgPrintFormTest, HelpAsksForTheHelpContents)
{
    TDlgPrintForm dialog(nullptr, &m_selection, m_data.get());
    dialog.show();
    click(dialog, "BtnHelp");
    // Must be fatal: constFirst() below may not be called on an empty list.
    ASSERT_EQ(m_mainForm.help().size(), 1);
    EXPECT_EQ(m_mainForm.help().constFirst(),
              (CMainFormRecorder::sHelp{CMainFormMessages::HELP_CONTEXT, 0}));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(TDlgPrintFormTest, KeepsItsDesignedSize)
{
    // The data set is null here, so the size must hold without one.
    TDlgPrintForm dialog(nullptr, &m_selection, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(TDlgPrintForm::CLIENT_WIDTH, TDlgPrintForm::CLIENT_HEIGHT));
    for (const QCheckBox *box : dialog.findChildren<QCheckBox *>())
        EXPECT_GE(box->width(), TDlgPrintForm::CHECK_BOX_MIN_WIDTH)
            << box->objectName().toStdString();
}
