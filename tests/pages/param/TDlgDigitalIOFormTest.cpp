/*
 * Checks the load message dialog, where the function handed to the constructor decides the page,
 * the visible edits and the parameters read and written. The fixture gives the parameters distinct
 * values; a test then makes the dialog, changes widgets, presses a button and compares the data
 * set with what it expects. OK writes the parameters and sets the modified marker, while Cancel
 * and refused entries leave both alone. Apart from the rendering test the dialog is never shown,
 * so checks cannot rely on visibility. The export turns the same parameters into text rows and
 * needs no OK.
 */
#include "TDlgDigitalIOForm.h"

#include "CDigitalOutFixture.h"

#include "TKQComboBox.h"
#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace NSDataConst;

namespace
{
// Numbers of the parameters in the data set. Two of them serve several functions: 63 is a
// hysteresis, a sensitivity or a level, and 64 is the filter time of three functions.
constexpr int THRESHOLD = 60;
constexpr int FILTER_TIME = 61;
constexpr int THRESHOLD_2 = 62;
constexpr int SENSITIVITY = 63;
constexpr int FILTER_TIME_2 = 64;
constexpr int CONFIG_WORD = 67;
// Bit 2 of CONFIG_WORD, which the dialog shows as the box CBSensitivityAnalog.
constexpr int ANALOG_BIT = 0x4;

using Values = std::map<int, CEditValue>;

// Stored settings that tell every parameter apart; 63 is a valid hysteresis and level.
const Values STORED = {{THRESHOLD, CEditValue(11.5)},   {FILTER_TIME, CEditValue(110)},
                       {THRESHOLD_2, CEditValue(22.5)}, {SENSITIVITY, CEditValue(3)},
                       {FILTER_TIME_2, CEditValue(440)}, {CONFIG_WORD, CEditValue(0x11)}};

class TDlgDigitalIOFormTest : public CDigitalOutFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, as set() needs its data set. A fatal failure leaves only the
        // function it occurs in, so the wrapper is needed to stop here as well.
        ASSERT_NO_FATAL_FAILURE(CDigitalOutFixture::SetUp());
        for (const auto &[id, value] : STORED)
            ASSERT_NO_FATAL_FAILURE(set(id, value));
    }
    // Reads back the parameters named in STORED as one map, so that a write to a parameter that
    // should have been left alone shows up in the comparison.
    Values settings() const
    {
        Values values;
        for (const auto &entry : STORED)
            values[entry.first] = wdu(entry.first);
        return values;
    }
    std::unique_ptr<TDlgDigitalIOForm> dialog(EDigOutFunc function) const
    {
        // The dialog gets a plain pointer and does not own the data set, so it has to be gone
        // before m_data is.
        return std::make_unique<TDlgDigitalIOForm>(nullptr, m_data.get(), function);
    }
    static QString page(const TDlgDigitalIOForm &dialog)
    {
        return child<QStackedWidget>(dialog, "PageControl")->currentWidget()->objectName();
    }
    static void clickOk(TDlgDigitalIOForm &dialog)
    {
        child<QPushButton>(dialog, "BtnOk")->click();
    }
    /// Types the text into the edit and commits it with Enter.
    static void commit(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        // setText has just cleared the modified flag, which typing would leave set.
        edit->setModified(true);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

// What each function shows, reads and writes: the dialog opens on the stored values, the
// visible edits get new entries and OK writes exactly the function's parameters.
struct sFunctionCase
{
    const char *name;
    EDigOutFunc function;
    const char *page;
    // False for the function without settings, whose page is showing but disabled.
    bool enabled;
    bool hysteresis;
    const char *shownThreshold;     ///< ELoadThresh or ESensitivity
    const char *shownFilterTime;    ///< EFilterTime or EFilterTime2
    // The parameters whose value after OK differs from STORED; the rest must be unchanged.
    Values written;
};

class TDlgDigitalIOFormFunction : public TDlgDigitalIOFormTest,
                                  public testing::WithParamInterface<sFunctionCase>
{
};

TEST_P(TDlgDigitalIOFormFunction, ReadsAndWritesItsOwnParameters)
{
    const sFunctionCase &c = GetParam();
    auto form = dialog(c.function);
    EXPECT_EQ(page(*form), c.page);
    EXPECT_EQ(child<QStackedWidget>(*form, "PageControl")->isEnabled(), c.enabled);
    // The dialog is not shown, so isVisible() would be false for all three widgets; isHidden()
    // still tells which of them were hidden themselves.
    for (const char *name : {"LHysteresisN", "EHysteresis", "LHysteresisU"})
        EXPECT_EQ(!child<QWidget>(*form, name)->isHidden(), c.hysteresis) << name;

    // The sensitivity page has edits of its own. The functions on TabSheet1 share ELoadThresh and
    // EFilterTime, which stand for parameters 60 and 61 or for 62 and 64, depending on the
    // function.
    const bool sensitivityPage = c.function == E_DIG_OUT_LOAD_SENSITIVITY;
    auto *value = child<TKQRealEdit>(*form, sensitivityPage ? "ESensitivity" : "ELoadThresh");
    auto *time = child<TKQIntEdit>(*form, sensitivityPage ? "EFilterTime2" : "EFilterTime");
    auto *levels = child<TKQComboBox>(*form, "CBoxSens");
    // The level is chosen from a list and has no threshold or filter time to enter. The list index
    // is the stored value: 3 opens on index 3, and index 5 is stored as 5.
    if (c.function == E_DIG_OUT_LOAD_LEVEL) {
        EXPECT_EQ(levels->currentIndex(), 3);
        levels->setNewItemIndex(5);
    } else {
        EXPECT_EQ(value->text(), c.shownThreshold);
        EXPECT_EQ(time->text(), c.shownFilterTime);
        // Set without Enter, so OK has to take the texts from the edits itself.
        value->setText(QStringLiteral("50.5"));
        time->setText(QStringLiteral("500"));
        if (c.hysteresis) {
            EXPECT_EQ(child<TKQIntEdit>(*form, "EHysteresis")->text(), "3");
            child<TKQIntEdit>(*form, "EHysteresis")->setText(QStringLiteral("9"));
        }
    }
    clickOk(*form);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The function's writes are laid over the stored values. For "threshold" that replaces 60 and
    // 61, so a change to 62, 63, 64 or 67 fails the comparison.
    Values expected = STORED;
    for (const auto &[id, written] : c.written)
        expected[id] = written;
    EXPECT_EQ(settings(), expected);
    EXPECT_EQ(wdu(MARKER), CEditValue(MODIFIED));
}

// The same entries reach different parameters: "hysteresis" stores 50.5 in 62 and 9 in 63, while
// "sensitivity" stores 50.5 cut to 50 in 63. In "withoutSettings" the page is disabled, yet OK
// still writes 60 and 61.
INSTANTIATE_TEST_SUITE_P(
    Functions, TDlgDigitalIOFormFunction,
    testing::Values(
        sFunctionCase{"threshold", E_DIG_OUT_LOAD_THRESHOLD, "TabSheet1", true, false, "11.5",
                      "110", {{THRESHOLD, CEditValue(50.5)}, {FILTER_TIME, CEditValue(500)}}},
        sFunctionCase{"hysteresis", E_DIG_OUT_LOAD_HYSTERESIS, "TabSheet1", true, true, "22.5",
                      "440",
                      {{THRESHOLD_2, CEditValue(50.5)}, {FILTER_TIME_2, CEditValue(500)},
                       {SENSITIVITY, CEditValue(9)}}},
        sFunctionCase{"sensitivity", E_DIG_OUT_LOAD_SENSITIVITY, "TSLoadMsgSw", true, false,
                      "3.0", "440",
                      {{SENSITIVITY, CEditValue(50)}, {FILTER_TIME_2, CEditValue(500)}}},
        sFunctionCase{"level", E_DIG_OUT_LOAD_LEVEL, "TabSheet2", true, false, "", "",
                      {{SENSITIVITY, CEditValue(5)}}},
        sFunctionCase{"threshold2", E_DIG_OUT_LOAD_THRESHOLD_2, "TabSheet1", true, false,
                      "22.5", "440",
                      {{THRESHOLD_2, CEditValue(50.5)}, {FILTER_TIME_2, CEditValue(500)}}},
        sFunctionCase{"withoutSettings", E_DIG_OUT_FUNCTION_2, "TabSheet1", false, false,
                      "11.5", "110",
                      {{THRESHOLD, CEditValue(50.5)}, {FILTER_TIME, CEditValue(500)}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TDlgDigitalIOFormTest, EditErrorsShowTheDialogsMessages)
{
    struct sErrorCase
    {
        const char *edit;
        const char *entry;
        const char *message;
    };
    // The numeric entries miss their limit by one step: -0.1 and 300.1 by a tenth, 10001 and 101
    // by one. The message gives the limit with the decimals of its edit, 300.0 as against 10000.
    const sErrorCase cases[] = {
        {"ELoadThresh", "", "Please enter a value."},
        {"ELoadThresh", "x1", "The text is not a number."},
        {"ELoadThresh", "-0.1", "The value is below the lower limit of 0.0."},
        {"ELoadThresh", "300.1", "The value is above the upper limit of 300.0."},
        {"EFilterTime", "10001", "The value is above the upper limit of 10000."},
        {"EHysteresis", "101", "The value is above the upper limit of 100."},
    };
    // This function uses all three edits of the table, the hysteresis included.
    auto form = dialog(E_DIG_OUT_LOAD_HYSTERESIS);
    for (const sErrorCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.edit << " '" << c.entry << "'");
        m_boxes.clear();
        // Enter alone must raise the box. OK is never pressed, so the data set has to be as it was
        // at the end.
        ASSERT_NO_FATAL_FAILURE(commit(child<QLineEdit>(*form, c.edit), c.entry));
        EXPECT_EQ(m_boxes.texts(), QStringList{c.message});
    }
    EXPECT_EQ(settings(), STORED) << "a refused entry writes nothing";
    EXPECT_EQ(wdu(MARKER), CEditValue(0));
}

TEST_F(TDlgDigitalIOFormTest, SensitivityEntryIsStoredCutToAnInteger)
{
    auto form = dialog(E_DIG_OUT_LOAD_SENSITIVITY);
    // The edit takes a decimal, but the parameter holds an integer: 12.7 becomes 12, not 13.
    child<TKQRealEdit>(*form, "ESensitivity")->setText(QStringLiteral("12.7"));
    clickOk(*form);
    EXPECT_EQ(wdu(SENSITIVITY), CEditValue(12));
}

// The analog-input box owns bit 2 of the configuration word; the other bits stay.
TEST_F(TDlgDigitalIOFormTest, AnalogSensitivityBoxSetsOrClearsBitTwoOnly)
{
    struct sBitCase
    {
        int stored;
        bool tick;
        int written;
    };
    // Setting bit 2 turns 0x7FFB into 0x7FFF, and clearing it turns 0x10F4 into 0x10F0. The last
    // two words already have the wanted state and must come back unchanged.
    for (const sBitCase &c : {sBitCase{0x7FFB, true, 0x7FFF}, sBitCase{0x10F4, false, 0x10F0},
                              sBitCase{0x0004, true, 0x0004}, sBitCase{0x0000, false, 0x0000}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.stored << (c.tick ? " ticked" : ""));
        // Stored before the dialog is made, since the box takes its state from the word at that
        // moment.
        ASSERT_NO_FATAL_FAILURE(set(CONFIG_WORD, CEditValue(c.stored)));
        auto form = dialog(E_DIG_OUT_LOAD_SENSITIVITY);
        auto *box = child<QCheckBox>(*form, "CBSensitivityAnalog");
        EXPECT_EQ(box->isChecked(), (c.stored & ANALOG_BIT) != 0);
        // click() toggles the box, so it may run only when the state differs from the wanted one.
        if (box->isChecked() != c.tick)
            box->click();
        clickOk(*form);
        EXPECT_EQ(wdu(CONFIG_WORD), CEditValue(c.written));
    }
}

TEST_F(TDlgDigitalIOFormTest, AnalogSensitivityOpensTickedAtZeroAndOkStoresZero)
{
    // 0x15 is binary 10101, so bit 2 is set and the box opens ticked.
    ASSERT_NO_FATAL_FAILURE(set(CONFIG_WORD, CEditValue(0x15)));
    auto form = dialog(E_DIG_OUT_LOAD_SENSITIVITY);
    auto *box = child<QCheckBox>(*form, "CBSensitivityAnalog");
    auto *sensitivity = child<TKQRealEdit>(*form, "ESensitivity");
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(sensitivity->isEnabled());
    EXPECT_EQ(sensitivity->text(), "0.0");

    box->click();
    EXPECT_TRUE(sensitivity->isEnabled());
    EXPECT_EQ(sensitivity->text(), "3.0") << "the stored parameter 63 again";
    box->click();
    EXPECT_EQ(sensitivity->text(), "0.0");

    // With the box ticked OK replaces the stored 3 with 0, while the configuration word and the
    // filter time come out as they were.
    clickOk(*form);
    EXPECT_EQ(wdu(SENSITIVITY), CEditValue(0));
    EXPECT_EQ(wdu(CONFIG_WORD), CEditValue(0x15));
    EXPECT_EQ(wdu(FILTER_TIME_2), CEditValue(440));
}

TEST_F(TDlgDigitalIOFormTest, CancelChangesNothing)
{
    // These three functions lead to the three different pages. The loop changes all line edits,
    // the box and the list, including those on pages not showing, so a stray write from one of
    // them would be noticed.
    for (const EDigOutFunc function : {E_DIG_OUT_LOAD_THRESHOLD, E_DIG_OUT_LOAD_SENSITIVITY,
                                       E_DIG_OUT_LOAD_LEVEL}) {
        auto form = dialog(function);
        for (QLineEdit *edit : form->findChildren<QLineEdit *>())
            edit->setText(QStringLiteral("7"));
        child<QCheckBox>(*form, "CBSensitivityAnalog")->click();
        child<TKQComboBox>(*form, "CBoxSens")->setNewItemIndex(0);
        child<QPushButton>(*form, "BtnCancel")->click();
        EXPECT_EQ(form->result(), QDialog::Rejected);
    }
    EXPECT_EQ(settings(), STORED);
    EXPECT_EQ(wdu(MARKER), CEditValue(0));
}

// A stored value outside an edit's range stays as stored when OK is pressed untouched.
TEST_F(TDlgDigitalIOFormTest, OkKeepsStoredValuesOutsideTheEditsRange)
{
    // These values lie above the limits of 300.0, 10000 and 100 that the edits enforce on entry.
    // Storing a clipped value would change a setting the user never touched.
    ASSERT_NO_FATAL_FAILURE(set({{THRESHOLD_2, CEditValue(350.0)},
                                 {FILTER_TIME_2, CEditValue(20000)},
                                 {SENSITIVITY, CEditValue(150)}}));
    auto form = dialog(E_DIG_OUT_LOAD_HYSTERESIS);
    EXPECT_EQ(child<TKQIntEdit>(*form, "EFilterTime")->text(), "20000");
    clickOk(*form);
    EXPECT_EQ(wdu(THRESHOLD_2), CEditValue(350.0));
    EXPECT_EQ(wdu(FILTER_TIME_2), CEditValue(20000));
    EXPECT_EQ(wdu(SENSITIVITY), CEditValue(150));
    EXPECT_EQ(wdu(MARKER), CEditValue(MODIFIED));

    ASSERT_NO_FATAL_FAILURE(set(SENSITIVITY, CEditValue(400)));
    form = dialog(E_DIG_OUT_LOAD_SENSITIVITY);
    // Only the filter time is changed. The 400 must stay while the 30 is written, so keeping or
    // writing is settled for each edit on its own.
    child<TKQIntEdit>(*form, "EFilterTime2")->setText(QStringLiteral("30"));
    clickOk(*form);
    EXPECT_EQ(wdu(SENSITIVITY), CEditValue(400));
    EXPECT_EQ(wdu(FILTER_TIME_2), CEditValue(30)) << "an edit in range is still written";
}

TEST_F(TDlgDigitalIOFormTest, LevelListHasSevenItemsAndItsIndexIsStored)
{
    auto form = dialog(E_DIG_OUT_LOAD_LEVEL);
    auto *levels = child<TKQComboBox>(*form, "CBoxSens");
    QStringList items;
    for (int item = 0; item < levels->count(); ++item)
        items << levels->itemText(item);
    EXPECT_EQ(items, QStringList({"1 (lowest)", "2", "3", "4", "5", "6", "8 (highest)"}));
    // The items skip 7, so index 6 carries the text 8. What is stored is the index and not the
    // number in the text.
    levels->setNewItemIndex(6);
    clickOk(*form);
    EXPECT_EQ(wdu(SENSITIVITY), CEditValue(6)) << "level 8 stores 6";
}

// A stored level that no item shows selects nothing, and OK leaves it as stored.
TEST_F(TDlgDigitalIOFormTest, OkWithoutAChosenLevelKeepsTheStoredOne)
{
    // The items cover the indexes 0 to 6. A value outside them leaves the list at -1, and OK must
    // not store that -1 in place of 7 or 300.
    for (const int stored : {7, -1, 300}) {
        SCOPED_TRACE(stored);
        // The marker is cleared in each round, because the OK of the round before has set it.
        ASSERT_NO_FATAL_FAILURE(set({{SENSITIVITY, CEditValue(stored)}, {MARKER, CEditValue(0)}}));
        auto form = dialog(E_DIG_OUT_LOAD_LEVEL);
        EXPECT_EQ(child<TKQComboBox>(*form, "CBoxSens")->currentIndex(), -1);
        clickOk(*form);
        EXPECT_EQ(wdu(SENSITIVITY), CEditValue(stored));
        EXPECT_EQ(wdu(MARKER), CEditValue(MODIFIED));
    }
}

struct sExportCase
{
    const char *name;
    EDigOutFunc function;
    int configWord;
    // The return value of the export: 0 when the function has rows, 1 when it has none.
    int result;
    QStringList lines;
};

class TDlgDigitalIOFormExport : public TDlgDigitalIOFormTest,
                                public testing::WithParamInterface<sExportCase>
{
};

TEST_P(TDlgDigitalIOFormExport, GivesTheRowsOfItsFunction)
{
    const sExportCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(set(CONFIG_WORD, CEditValue(c.configWord)));
    // The list already holds a line, which shows that the export appends and keeps what is there.
    QStringList list{QStringLiteral("before")};
    EXPECT_EQ(dialog(c.function)->getParamExportList(&list), c.result);
    EXPECT_EQ(list, QStringList{"before"} + c.lines);
    // A null list gives 1, also for functions that do have rows.
    EXPECT_EQ(dialog(c.function)->getParamExportList(nullptr), 1);
}

const QString TITLE = QStringLiteral("Load message=Table_0");
// A complete block runs from the title to the closing "="; a function without settings adds the
// title alone. The level row carries the item's text, so a stored 3 appears as 4. With the analog
// bit set the sensitivity is given as 0, although parameter 63 holds 3.
INSTANTIATE_TEST_SUITE_P(
    Functions, TDlgDigitalIOFormExport,
    testing::Values(
        sExportCase{"threshold", E_DIG_OUT_LOAD_THRESHOLD, 0, 0,
                    {TITLE, "Load threshold=11.5% of rated load", "Filter time=110ms", "="}},
        sExportCase{"hysteresis", E_DIG_OUT_LOAD_HYSTERESIS, 0, 0,
                    {TITLE, "Threshold with hysteresis=22.5% of rated load",
                     "Filter time=440ms", "Hysteresis=3% of rated load", "="}},
        sExportCase{"sensitivity", E_DIG_OUT_LOAD_SENSITIVITY, 0, 0,
                    {TITLE, "Sensitivity=3% of rated load", "Filter time=440ms", "="}},
        sExportCase{"analogSensitivity", E_DIG_OUT_LOAD_SENSITIVITY, ANALOG_BIT, 0,
                    {TITLE, "Sensitivity=0% of rated load", "Filter time=440ms", "="}},
        sExportCase{"level", E_DIG_OUT_LOAD_LEVEL, 0, 0, {TITLE, "Sensitivity=4", "="}},
        sExportCase{"threshold2", E_DIG_OUT_LOAD_THRESHOLD_2, 0, 0,
                    {TITLE, "Load threshold=22.5% of rated load", "Filter time=440ms", "="}},
        sExportCase{"withoutSettings", E_DIG_OUT_FUNCTION_0, 0, 1, {TITLE}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TDlgDigitalIOFormTest, ExportShowsStoredValuesOutsideTheRangeAndTheLevelWords)
{
    ASSERT_NO_FATAL_FAILURE(
        set({{THRESHOLD, CEditValue(350.0)}, {FILTER_TIME, CEditValue(20000)}}));
    QStringList list;
    EXPECT_EQ(dialog(E_DIG_OUT_LOAD_THRESHOLD)->getParamExportList(&list), 0);
    // The export gives the values as stored and does not clip them to the edits' limits of 300.0
    // and 10000.
    EXPECT_EQ(list, QStringList({TITLE, "Load threshold=350.0% of rated load",
                                 "Filter time=20000ms", "="}));
    // The lowest and the highest index give their item's words. Level 7 has no item, so nothing
    // follows the equals sign, and the export still returns 0.
    for (const auto &[stored, row] : {std::pair{0, "Sensitivity=1 (lowest)"},
                                      std::pair{6, "Sensitivity=8 (highest)"},
                                      std::pair{7, "Sensitivity="}}) {
        ASSERT_NO_FATAL_FAILURE(set(SENSITIVITY, CEditValue(stored)));
        list.clear();
        EXPECT_EQ(dialog(E_DIG_OUT_LOAD_LEVEL)->getParamExportList(&list), 0);
        EXPECT_EQ(list, QStringList({TITLE, row, "="}));
    }
}

TEST_F(TDlgDigitalIOFormTest, TextFileGivesCaptionsAndItsFailureTexts)
{
    auto form = dialog(E_DIG_OUT_LOAD_THRESHOLD);
    EXPECT_EQ(form->windowTitle(), "quorivanth");
    EXPECT_EQ(child<QLabel>(*form, "LabelTitle")->text(), " Load message");
    EXPECT_EQ(child<QPushButton>(*form, "BtnCancel")->toolTip(), "Close without changes");

    // Without the file the label can keep its designed caption, but message boxes and export rows
    // have none to fall back on and carry the failure text instead.
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QStringLiteral("Dialogs")));
    form = dialog(E_DIG_OUT_LOAD_THRESHOLD);
    EXPECT_EQ(child<QLabel>(*form, "LabelTitle")->text(), "Load message...")
        << "the designed caption stays";
    ASSERT_NO_FATAL_FAILURE(commit(child<QLineEdit>(*form, "ELoadThresh"), QString()));
    EXPECT_EQ(m_boxes.last().text, "<#no text file loaded#>");
    QStringList list;
    (void)form->getParamExportList(&list);
    EXPECT_EQ(list.first(), "<#no text file loaded#>=Table_0");

    // A file that cannot be read gives a different failure text from a missing one.
    ASSERT_NO_FATAL_FAILURE(makeUnreadable(QStringLiteral("Dialogs")));
    form = dialog(E_DIG_OUT_LOAD_THRESHOLD);
    list.clear();
    (void)form->getParamExportList(&list);
    EXPECT_EQ(list.first(), "-no text-=Table_0");
}

TEST_F(TDlgDigitalIOFormTest, CommaTypedIntoAThresholdBecomesAPoint)
{
    for (const EDigOutFunc function : {E_DIG_OUT_LOAD_THRESHOLD, E_DIG_OUT_LOAD_SENSITIVITY}) {
        auto form = dialog(function);
        auto *edit = child<TKQRealEdit>(
            *form, function == E_DIG_OUT_LOAD_SENSITIVITY ? "ESensitivity" : "ELoadThresh");
        edit->clear();
        // Key events are needed here, as setText would bypass the handling of the comma key. The
        // two edits sit on different pages, so each is tried with its own function.
        QTest::keyClicks(edit, QStringLiteral("7,5"));
        EXPECT_EQ(edit->text(), "7.5");
    }
}

TEST_F(TDlgDigitalIOFormTest, EveryFunctionHasItsTextsInEachLanguage)
{
    for (const char *language : {".ger", ".eng", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        for (const EDigOutFunc function :
             {E_DIG_OUT_LOAD_THRESHOLD, E_DIG_OUT_LOAD_HYSTERESIS, E_DIG_OUT_LOAD_SENSITIVITY,
              E_DIG_OUT_LOAD_LEVEL, E_DIG_OUT_LOAD_THRESHOLD_2}) {
            SCOPED_TRACE(testing::Message() << language << " function " << int(function));
            auto form = dialog(function);
            expectNoPlaceholder(shownTexts(*form), language);
            QStringList list;
            EXPECT_EQ(form->getParamExportList(&list), 0);
            expectNoPlaceholder(list, language);
            m_boxes.clear();
            // EFilterTime can be found whatever page is showing, so it raises one box for each
            // function, and the box's text joins the check.
            ASSERT_NO_FATAL_FAILURE(commit(child<QLineEdit>(*form, "EFilterTime"), QString()));
            expectNoPlaceholder(m_boxes.texts(), language);
            EXPECT_EQ(m_boxes.count(), 1);
        }
    }
}

// Each page of the dialog in German and in Japanese; runs only when QVN_SHOT_DIR is set.
TEST_F(TDlgDigitalIOFormTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    // With this bit set the sensitivity page is pictured with its box ticked.
    ASSERT_NO_FATAL_FAILURE(set(CONFIG_WORD, CEditValue(ANALOG_BIT)));
    for (const char *language : {".ger", ".jpn"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        for (const auto &[function, name] :
             {std::pair{E_DIG_OUT_LOAD_THRESHOLD, "threshold"},
              std::pair{E_DIG_OUT_LOAD_HYSTERESIS, "hysteresis"},
              std::pair{E_DIG_OUT_LOAD_SENSITIVITY, "sensitivity"},
              std::pair{E_DIG_OUT_LOAD_LEVEL, "level"}}) {
            auto form = dialog(function);
            form->show();
            EXPECT_TRUE(shoot(*form, QStringLiteral("load_message_%1_%2")
                                         .arg(QLatin1String(name), QLatin1String(language + 1))));
        }
    }
}
} // namespace
