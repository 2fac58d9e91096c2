/*
 * Checks the page on which each of four digital outputs is given a function. A test stores
 * function codes in parameters 41 to 44, builds a page on the fixture's data set and shows it, and
 * the page then derives its list selections, settings buttons, clash marks and terminal labels
 * from the stored values. In the other direction, a simulated choice or a settings dialog writes
 * parameters and sets the modified marker, which the tests read back from the data set. Values
 * have to be stored before the page is shown, or the page shown again, because the lists take
 * their selection only then.
 */
#include "TDigitalOutAdvFrm.h"

#include "CDigitalOutFixture.h"

#include "TBasePageFrame.h"
#include "TDlgDigitalIOForm.h"
#include "TKQComboBox.h"
#include "TKQRealEdit.h"

#include <QFrame>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace NSDataConst;

namespace
{
constexpr int OUTPUTS = TBaseFormDigitalOut::OUTPUTS;
constexpr int FIRST_OUTPUT = 41;                    ///< parameter of output 1
// Equals the index QComboBox reports when nothing is selected, so it compares directly with
// currentIndex().
constexpr int NO_ITEM = -1;
using Codes = std::array<int, OUTPUTS>;
using Marks = std::array<bool, OUTPUTS>;

// The article number decides the terminal labels: this one gives terminals 10 to 13, the next one
// 9, 22, 23 and 10.
const QString ARTICLE_71 = QStringLiteral("047.80.7105A");
const QString ARTICLE_72 = QStringLiteral("047.80.7205A");

// The advanced page on a data set of logic code 21800523 with outputs 5 to 8 unused.
class TDigitalOutAdvFrmTest : public CDigitalOutFixture
{
protected:
    // Each helper call is wrapped because a fatal assertion leaves only the function it stands in;
    // without the wrapper the set-up would carry on with a half-filled data set. The marker is
    // cleared last, so a test that later finds MODIFIED knows that the page wrote it.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CDigitalOutFixture::SetUp());
        // Parameters 45 to 48. An output the page does not show can still clash with a shown one,
        // so these must be 0 unless a test sets them on purpose.
        for (int output = 4; output < 8; ++output)
            ASSERT_NO_FATAL_FAILURE(set(FIRST_OUTPUT + output, CEditValue(0)));
        ASSERT_NO_FATAL_FAILURE(storeCodes({1, 2, 3, 4}));
        // The values differ from each other so that a test can tell which parameter was read.
        // Function 1 uses 60 and 61, function 5 uses 62 as threshold, 63 as hysteresis and 64 as
        // filter time, function 6 uses 63 and 64, and function 8 shows 62.
        ASSERT_NO_FATAL_FAILURE(set({{60, CEditValue(11.5)}, {61, CEditValue(110)},
                                     {62, CEditValue(22.5)}, {63, CEditValue(3)},
                                     {64, CEditValue(440)}, {67, CEditValue(0)}}));
        ASSERT_NO_FATAL_FAILURE(set(E_WDUGL_CODE_ART_NUMBER, CEditValue(ARTICLE_71)));
        ASSERT_NO_FATAL_FAILURE(set(MARKER, CEditValue(0)));
    }
    // The caller owns the page, but the page works on a plain pointer to the fixture's data set.
    // It must therefore be gone before m_data is, which holds as long as tests keep it in a local
    // variable.
    std::unique_ptr<TDigitalOutAdvFrm> page() const
    {
        return std::make_unique<TDigitalOutAdvFrm>(nullptr, m_data.get());
    }
    // Changes the data set only. A page that is already visible keeps its old selections until
    // FormShow runs or it is hidden and shown again.
    void storeCodes(const Codes &codes) const
    {
        for (int output = 0; output < OUTPUTS; ++output)
            ASSERT_NO_FATAL_FAILURE(set(FIRST_OUTPUT + output, CEditValue(codes[output])));
    }
    Codes storedCodes() const
    {
        Codes codes{};
        for (int output = 0; output < OUTPUTS; ++output)
            codes[output] = wdu(FIRST_OUTPUT + output).getInt();
        return codes;
    }
    // Outputs are counted from 0 in the tests but from 1 in these widget names: output 0 is
    // CBoxOut1.
    static TKQComboBox *list(const TDigitalOutAdvFrm &page, int output)
    {
        return child<TKQComboBox>(page, QByteArray("CBoxOut" + QByteArray::number(output + 1)));
    }
    static QToolButton *button(const TDigitalOutAdvFrm &page, int output)
    {
        return child<QToolButton>(page, QByteArray("BtnOut" + QByteArray::number(output + 1)));
    }
    // Reads the clash mark of each output. A mark is a frame and an image that must appear
    // together; a disagreement is reported with the output's index, and the frame's state is
    // returned. isHidden() is used because it looks at the widget's own state, not at whether its
    // parents are on screen.
    static Marks clashMarks(const TDigitalOutAdvFrm &page)
    {
        Marks marks{};
        for (int output = 0; output < OUTPUTS; ++output) {
            // Unlike the lists and buttons, these widget names count from 0, so the index goes in
            // without adding 1.
            const QByteArray index = QByteArray::number(output);
            const bool frame = !child<QFrame>(page, "ShapeA" + index)->isHidden();
            EXPECT_EQ(!child<QLabel>(page, "ImgA" + index)->isHidden(), frame) << output;
            marks[output] = frame;
        }
        return marks;
    }
    /// The user picks the item of the output's list.
    static void choose(TDigitalOutAdvFrm &page, int output, int item)
    {
        TKQComboBox *box = list(page, output);
        // Setting the index in code does not make QComboBox emit activated, which it reserves for
        // the user's own choice. The signal is therefore emitted by hand, after the index, so that
        // a slot reading the list sees the new item.
        box->setCurrentIndex(item);
        emit box->activated(item);
    }
    static QStringList items(const TKQComboBox *box)
    {
        QStringList texts;
        for (int item = 0; item < box->count(); ++item)
            texts << box->itemText(item);
        return texts;
    }
};

// The texts in the order of output 1, where the position in the list equals the function code.
const QStringList FUNCTIONS = {
    "Output function 0",
    "Load message: threshold",
    "Output function 2",
    "Output function 3",
    "Output function 4",
    "Load message: threshold with hysteresis",
    "Load message: sensitivity",
    "Load message: sensitivity level",
    "Load message: threshold 2",
};

TEST_F(TDigitalOutAdvFrmTest, OutputOneOffersNineFunctionsTheOthersEight)
{
    auto form = page();
    EXPECT_EQ(items(list(*form, 0)), FUNCTIONS);
    // Dropping code 7 moves the text of code 8 up to item 7, so from there on the item and the
    // code differ for outputs 2 to 4.
    QStringList withoutLevel = FUNCTIONS;
    withoutLevel.removeAt(7);
    for (int output = 1; output < OUTPUTS; ++output)
        EXPECT_EQ(items(list(*form, output)), withoutLevel) << output;
    for (int output = 0; output < OUTPUTS; ++output)
        EXPECT_EQ(list(*form, output)->currentIndex(), NO_ITEM) << "no selection before a show";
}

// Output 1 shows code n at item n; outputs 2 to 4 show code 8 at item 7 and have no item for
// code 7, which then selects nothing, keeps its settings button disabled and stays stored.
struct sItemCase
{
    int code;
    int itemOutput1;
    int itemOthers;
    // A settings button is enabled for the load messages, codes 1 and 5 to 8, provided the
    // output's list offers the code.
    bool buttonOutput1;
    bool buttonOthers;
};

// A class of its own keeps the case parameter out of the plain TEST_F tests, which have none to
// read.
class TDigitalOutAdvFrmItem : public TDigitalOutAdvFrmTest,
                              public testing::WithParamInterface<sItemCase>
{
};

// Puts the code on one output at a time with the others at 0, and builds a new page for each so
// that no selection carries over. The last two checks make sure that showing alone changes neither
// a code, not even one without an item, nor the marker.
TEST_P(TDigitalOutAdvFrmItem, StoredCodeSelectsItsItem)
{
    const sItemCase &c = GetParam();
    for (int output = 0; output < OUTPUTS; ++output) {
        SCOPED_TRACE(testing::Message() << "output " << output + 1);
        Codes codes = {0, 0, 0, 0};
        codes[output] = c.code;
        ASSERT_NO_FATAL_FAILURE(storeCodes(codes));
        auto form = page();
        form->show();
        const bool first = output == 0;
        EXPECT_EQ(list(*form, output)->currentIndex(), first ? c.itemOutput1 : c.itemOthers);
        EXPECT_EQ(button(*form, output)->isEnabled(), first ? c.buttonOutput1 : c.buttonOthers);
        // The static mapping must agree with what the lists really select, since the clash test
        // relies on it to turn codes into items.
        EXPECT_EQ(TDigitalOutAdvFrm::itemOfFunction(output, c.code),
                  first ? c.itemOutput1 : c.itemOthers);
        EXPECT_EQ(storedCodes(), codes);
        EXPECT_EQ(wdu(MARKER), CEditValue(0));
    }
}

// Codes 9 and -1 lie just outside the range 0 to 8 and must select nothing on any output.
INSTANTIATE_TEST_SUITE_P(Codes, TDigitalOutAdvFrmItem,
                         testing::Values(sItemCase{0, 0, 0, false, false},
                                         sItemCase{1, 1, 1, true, true},
                                         sItemCase{2, 2, 2, false, false},
                                         sItemCase{3, 3, 3, false, false},
                                         sItemCase{4, 4, 4, false, false},
                                         sItemCase{5, 5, 5, true, true},
                                         sItemCase{6, 6, 6, true, true},
                                         sItemCase{7, 7, NO_ITEM, true, false},
                                         sItemCase{8, 8, 7, true, true},
                                         sItemCase{9, NO_ITEM, NO_ITEM, false, false},
                                         sItemCase{-1, NO_ITEM, NO_ITEM, false, false}),
                         [](const auto &info) {
                             // Test names may not contain a minus sign, so the code is shifted by
                             // one: -1 becomes code0, and code 7 runs under the name code8.
                             return "code" + std::to_string(info.param.code + 1);
                         });

TEST_F(TDigitalOutAdvFrmTest, ChoosingAnItemStoresItsCodeAndSetsTheButton)
{
    auto form = page();
    form->show();
    // Output 3 has no code 7, so its item 7 has to be stored as 8 and not as the bare index. The
    // marker is checked right after this first choice, before other choices could set it.
    choose(*form, 2, 7);
    EXPECT_EQ(wdu(FIRST_OUTPUT + 2), CEditValue(8)) << "the last item of output 3 is code 8";
    EXPECT_EQ(wdu(MARKER), CEditValue(MODIFIED));
    for (int item = 0; item < 9; ++item) {
        choose(*form, 0, item);
        EXPECT_EQ(wdu(FIRST_OUTPUT), CEditValue(item));
        EXPECT_EQ(button(*form, 0)->isEnabled(), item == 1 || item >= 5) << "code " << item;
    }
    for (int item = 0; item < 8; ++item) {
        choose(*form, 3, item);
        // The expected code for outputs 2 to 4: items 0 to 6 stand for themselves, item 7 for code
        // 8.
        const int code = item == 7 ? 8 : item;
        EXPECT_EQ(wdu(FIRST_OUTPUT + 3), CEditValue(code));
        EXPECT_EQ(button(*form, 3)->isEnabled(), code == 1 || code >= 5) << "code " << code;
    }
}

struct sClashCase
{
    const char *name;
    Codes codes;
    int output5;                    ///< function of output 5, which the page does not show
    Marks marks;
};

class TDigitalOutAdvFrmClash : public TDigitalOutAdvFrmTest,
                               public testing::WithParamInterface<sClashCase>
{
};

// Reaches the same marks in two ways: first from codes already stored when the page is shown, then
// from choices made on the visible page.
TEST_P(TDigitalOutAdvFrmClash, FramesTheClashingOutputs)
{
    const sClashCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(storeCodes(c.codes));
    ASSERT_NO_FATAL_FAILURE(set(FIRST_OUTPUT + 4, CEditValue(c.output5)));
    auto form = page();
    form->show();
    EXPECT_EQ(clashMarks(*form), c.marks);

    // a choice updates all four marks
    ASSERT_NO_FATAL_FAILURE(storeCodes({0, 0, 0, 0}));
    ASSERT_NO_FATAL_FAILURE(set(FIRST_OUTPUT + 4, CEditValue(0)));
    // The page is already visible, so FormShow is called directly to make it take up the codes
    // just reset to 0.
    form->FormShow();
    // On output 1 the code serves as the item; the other three need the mapping, which turns code
    // 8 into item 7.
    choose(*form, 0, c.codes[0]);
    choose(*form, 1, TDigitalOutAdvFrm::itemOfFunction(1, c.codes[1]));
    choose(*form, 2, TDigitalOutAdvFrm::itemOfFunction(2, c.codes[2]));
    choose(*form, 3, TDigitalOutAdvFrm::itemOfFunction(3, c.codes[3]));
    // Output 5 changes behind the page's back, so output 1 is chosen again with the same item to
    // make the page work out the marks anew.
    ASSERT_NO_FATAL_FAILURE(set(FIRST_OUTPUT + 4, CEditValue(c.output5)));
    choose(*form, 0, c.codes[0]);
    EXPECT_EQ(clashMarks(*form), c.marks);
}

// The cases show the rule: functions 5 and 6 clash although they differ, any other function
// clashes with itself, and 0 may repeat freely. In the last case function 8 clashes with function
// 5 on the output that is not shown, while function 1 beside them stays unmarked.
INSTANTIATE_TEST_SUITE_P(
    Functions, TDigitalOutAdvFrmClash,
    testing::Values(
        sClashCase{"twoLoadMessages", {5, 0, 6, 0}, 0, {true, false, true, false}},
        sClashCase{"sameFunctionTwice", {0, 2, 0, 2}, 0, {false, true, false, true}},
        sClashCase{"allNone", {0, 0, 0, 0}, 0, {false, false, false, false}},
        sClashCase{"factory", {1, 2, 3, 4}, 0, {false, false, false, false}},
        sClashCase{"loadMessageOnOutputFive", {8, 1, 0, 0}, 5, {true, false, false, false}}),
    [](const auto &info) { return std::string(info.param.name); });

// The settings button opens the dialog of its list's function, answered by the test.
TEST_F(TDigitalOutAdvFrmTest, SettingsButtonOpensTheDialogOfItsFunction)
{
    // Functions 1 and 8 are both plain thresholds but belong to different parameters, 60 and 62,
    // so a dialog opened for the wrong function shows the wrong number.
    ASSERT_NO_FATAL_FAILURE(storeCodes({1, 8, 0, 0}));
    auto form = page();
    form->show();
    QString shown;
    int runs = 0;
    // Stands in for the modal run of the dialog, which would otherwise wait for a user. It notes
    // the threshold shown, enters 99.5, clicks OK and hands the dialog's result back to the page.
    // If the field is missing, the noted text stays empty and the comparison below fails.
    form->setDialogRunner([&shown, &runs](QDialog &dialog) {
        ++runs;
        auto *load = dialog.findChild<TKQRealEdit *>(QStringLiteral("ELoadThresh"));
        shown = load ? load->text() : QString();
        if (load)
            load->setText(QStringLiteral("99.5"));
        dialog.findChild<QPushButton *>(QStringLiteral("BtnOk"))->click();
        return dialog.result();
    });
    button(*form, 1)->click();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(shown, "22.5") << "function 8: parameter 62";
    EXPECT_EQ(wdu(62), CEditValue(99.5));
    // Editing function 8 must leave the threshold of function 1 alone.
    EXPECT_EQ(wdu(60), CEditValue(11.5));
    button(*form, 0)->click();
    EXPECT_EQ(shown, "11.5") << "function 1: parameter 60";
    EXPECT_EQ(wdu(60), CEditValue(99.5));
    EXPECT_EQ(wdu(MARKER), CEditValue(MODIFIED));
}

// Export: before the first show it lists the stored functions, each load message followed by
// the dialog's rows; an output with a code its list does not offer has an empty function.
TEST_F(TDigitalOutAdvFrmTest, ExportListsFunctionsWithTheirLoadMessageRows)
{
    ASSERT_NO_FATAL_FAILURE(storeCodes({5, 7, 6, 2}));
    // Each load message opens a table that its own "=" row closes, and the final "=" closes the
    // page. Terminal 11 is empty because output 2 does not offer code 7.
    const QStringList expected = {
        "Digital outputs=Title_1",
        "Terminal 10=Load message: threshold with hysteresis",
        "Load message=Table_0",
        "Threshold with hysteresis=22.5% of rated load",
        "Filter time=440ms",
        "Hysteresis=3% of rated load",
        "=",
        "Terminal 11=",
        "Terminal 12=Load message: sensitivity",
        "Load message=Table_0",
        "Sensitivity=3% of rated load",
        "Filter time=440ms",
        "=",
        "Terminal 13=Output function 2",
        "=",
    };
    auto form = page();
    QStringList list;
    EXPECT_EQ(form->getParamExportList(&list), 0);
    EXPECT_EQ(list, expected);
    EXPECT_EQ(storedCodes(), (Codes{5, 7, 6, 2}));
    EXPECT_EQ(wdu(MARKER), CEditValue(0));

    form->show();
    choose(*form, 3, 1);
    // The article changes while the page is visible and without a new show, so the export has to
    // work out the terminals afresh: output 1 becomes terminal 9, output 4 terminal 10.
    ASSERT_NO_FATAL_FAILURE(set(E_WDUGL_CODE_ART_NUMBER, CEditValue(ARTICLE_72)));
    list.clear();
    EXPECT_EQ(form->getParamExportList(&list), 0);
    EXPECT_EQ(list.at(1), "Terminal 9=Load message: threshold with hysteresis");
    EXPECT_EQ(list.at(13), "Terminal 10=Load message: threshold");
    // Function 1 brings the values of parameters 60 and 61; of the two closing rows the first ends
    // the load table and the second the page.
    EXPECT_EQ(list.mid(14), QStringList({"Load message=Table_0",
                                         "Load threshold=11.5% of rated load",
                                         "Filter time=110ms", "=", "="}));
    EXPECT_EQ(form->getParamExportList(nullptr), 1);
}

TEST_F(TDigitalOutAdvFrmTest, TerminalLabelsFollowTheArticle)
{
    using Labels = std::array<QString, OUTPUTS>;
    const auto labels = [](const TDigitalOutAdvFrm &form) {
        Labels texts;
        for (int output = 0; output < OUTPUTS; ++output)
            texts[output] = child<QLabel>(form, QByteArray("LabelOut" + QByteArray::number(
                                                               output + 1)))->text();
        return texts;
    };
    const Labels standard = {"Terminal 10", "Terminal 11", "Terminal 12", "Terminal 13"};
    auto form = page();
    EXPECT_EQ(labels(*form), standard);
    ASSERT_NO_FATAL_FAILURE(set(E_WDUGL_CODE_ART_NUMBER, CEditValue(ARTICLE_72)));
    form->show();
    EXPECT_EQ(labels(*form), (Labels{"Terminal 9", "Terminal 22", "Terminal 23", "Terminal 10"}));
    // Calling show() on a visible widget has no effect, so the page is hidden first to make the
    // next show read the article again.
    form->hide();
    ASSERT_NO_FATAL_FAILURE(set(E_WDUGL_CODE_ART_NUMBER, CEditValue(ARTICLE_71)));
    form->show();
    EXPECT_EQ(labels(*form), standard) << "types 71 and 72 share the page";
}

TEST_F(TDigitalOutAdvFrmTest, EachLanguageHasItsTexts)
{
    // Load messages that each output's list offers, among them code 7 on output 1, so the export
    // includes dialog rows for the text check in every language.
    ASSERT_NO_FATAL_FAILURE(storeCodes({7, 5, 6, 8}));
    for (const char *language : {".ger", ".eng", ".jpn", ".chs"}) {
        SCOPED_TRACE(language);
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        auto form = page();
        form->show();
        expectNoPlaceholder(shownTexts(*form), language);
        QStringList list;
        EXPECT_EQ(form->getParamExportList(&list), 0);
        expectNoPlaceholder(list, language);
    }
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(".eng"));
    auto form = page();
    form->show();
    // Changing the language fills the lists anew, which drops the selections and disables the
    // buttons. The stored codes are untouched, so hiding and showing the page brings both back,
    // now in German.
    EXPECT_EQ(form->changeFormTextFile(LANGUAGE_GERMAN), 0);
    EXPECT_EQ(list(*form, 0)->itemText(1), "Lastmeldung: Schwelle");
    EXPECT_EQ(list(*form, 0)->currentIndex(), NO_ITEM) << "refilled without a selection";
    EXPECT_FALSE(button(*form, 1)->isEnabled());
    EXPECT_EQ(child<QLabel>(*form, "LabelOut1")->text(), "Klemme 10");
    form->hide();
    form->show();
    EXPECT_EQ(list(*form, 0)->currentText(), "Lastmeldung: Empfindlichkeitsstufe");
    EXPECT_TRUE(button(*form, 1)->isEnabled());
}

// The page with its clash marks, in German and in Japanese; runs only when QVN_SHOT_DIR is set.
TEST_F(TDigitalOutAdvFrmTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    for (const char *language : {".ger", ".jpn"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        // The first set of codes draws marks on outputs 1 and 3, the second draws none.
        for (const auto &[codes, name] : {std::pair{Codes{5, 0, 6, 0}, "clash"},
                                          std::pair{Codes{1, 2, 3, 4}, "factory"}}) {
            ASSERT_NO_FATAL_FAILURE(storeCodes(codes));
            auto form = page();
            form->resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
            form->show();
            // Adding 1 to the language pointer skips the dot, giving names such as
            // digital_out_adv_clash_ger.
            EXPECT_TRUE(shoot(*form, QStringLiteral("digital_out_adv_%1_%2")
                                         .arg(QLatin1String(name), QLatin1String(language + 1))));
        }
    }
}
} // namespace
