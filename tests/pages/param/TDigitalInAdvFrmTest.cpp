/*
 * Tests the digital input page on which the user assigns a function to each of eight inputs. The
 * fixture writes the assignment to a data set, builds the page on it, and reads back lists,
 * frames, labels, export lines and the modified marker. The page rereads data and article number
 * when it is shown, so tests that change them on a living page hide and show it afterwards.
 * Choices go the other way, from a list's activation into the data set and the marker.
 */
#include "TDigitalInAdvFrm.h"

#include "../common/CPageFormFixture.h"

#include "CCustomData.h"
#include "CUserLevel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace NSDataConst;

namespace
{
constexpr int INPUTS = TBaseFormDigitalIn::INPUTS;
// The inputs follow without a gap, so input n is parameter 48 + n and input 8 is parameter 56.
constexpr int FIRST_FUNCTION = 49;                  ///< parameter of input 1
// What the marker must hold once a function has been chosen or corrected.
constexpr int MODIFIED = 127;
using Functions = std::array<int, INPUTS>;
using Marks = std::array<bool, INPUTS>;

// Input n has function n, so input 5 holds function 5, the emergency stop.
const Functions FACTORY = {1, 2, 3, 4, 5, 6, 7, 8};
const QString ARTICLE_71 = QStringLiteral("047.80.7105");
const QString ARTICLE_72 = QStringLiteral("047.80.7205");

// The advanced page on a data set of logic code 21800523 with the factory assignment and a
// clear modified marker, in the shipped texts.
class TDigitalInAdvFrmTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("ParamDigital")));
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_80_71))), 0);
        setArticle(ARTICLE_71);
        setFunctions(FACTORY);
        // Comes last, so that the marker starts at 0 whatever the writes before it did.
        clearMarker();
    }

    void makePage() { m_page = std::make_unique<TDigitalInAdvFrm>(nullptr, m_data.get()); }
    void showPage()
    {
        // A page that exists is shown again rather than replaced; a test that needs a new one must
        // reset m_page first.
        if (!m_page)
            makePage();
        m_page->resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
        m_page->show();
    }

    void setArticle(const QString &article)
    {
        (void)m_data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(article));
    }
    void setFunctions(const Functions &functions)
    {
        for (int input = 0; input < INPUTS; ++input)
            ASSERT_EQ(m_data->setData(CWduData(FIRST_FUNCTION + input),
                                      CEditValue(functions[input])), 0);
    }
    int function(int input) const
    {
        return m_data->getData(CWduData(FIRST_FUNCTION + input)).getInt();
    }
    void clearMarker() { (void)m_data->setData(E_WDU_MODIFIED, CEditValue(0)); }
    int marker() const { return m_data->getData(E_WDU_MODIFIED).getInt(); }

    QComboBox *list(int input) const
    {
        // Lists and terminal labels are numbered from 1 in their object names, so input 0 is
        // CBInput1.
        return child<QComboBox>(*m_page, ("CBInput" + QByteArray::number(input + 1)).constData());
    }
    QLabel *label(int input) const
    {
        return child<QLabel>(*m_page, ("LabelIn" + QByteArray::number(input + 1)).constData());
    }
    // Collects which inputs are marked as clashing. The page must be shown before, because
    // isVisible is false for a child of a hidden window.
    Marks frames() const
    {
        Marks marks{};
        for (int input = 0; input < INPUTS; ++input) {
            // Frames and pictures count from 0, unlike the lists: input 0 has ShapeA0 and ImgA0.
            const QByteArray number = QByteArray::number(input);
            auto *frame = child<QFrame>(*m_page, ("ShapeA" + number).constData());
            auto *picture = child<QLabel>(*m_page, ("ImgA" + number).constData());
            // Frame and picture form one mark, so one may not appear without the other.
            EXPECT_EQ(frame->isVisible(), picture->isVisible()) << "input " << input + 1;
            marks[input] = frame->isVisible();
        }
        return marks;
    }
    bool emergencyBarShown() const { return child<QFrame>(*m_page, "PanelEmg")->isVisible(); }

    /// As a user picks the item: the list's activation, not a change from code.
    void choose(int input, int function)
    {
        QComboBox *box = list(input);
        box->setCurrentIndex(function);
        // setCurrentIndex does not emit activated, which Qt keeps for choices by the user, so the
        // signal is sent by hand. The item index equals the function code.
        emit box->activated(function);
    }

    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
    // Declared after m_data and so destroyed before it, because the page is given a raw pointer to
    // that data set.
    std::unique_ptr<TDigitalInAdvFrm> m_page;
};

TEST_F(TDigitalInAdvFrmTest, ListsShowTheStoredFunctionsAndLeaveTheMarker)
{
    const Functions stored = {0, 5, 9, 2, 3, 4, 0, 1};
    setFunctions(stored);
    showPage();
    for (int input = 0; input < INPUTS; ++input) {
        // The number of items is checked first, since an index means the function code only in a
        // full list.
        ASSERT_EQ(list(input)->count(), TDigitalInAdvFrm::FUNCTIONS);
        EXPECT_EQ(list(input)->currentIndex(), stored[input]) << "input " << input + 1;
    }
    EXPECT_EQ(list(1)->currentText(), "Emergency stop");
    EXPECT_EQ(marker(), 0);
}

// A stored code with the code, the selection and the marker expected after the page has read it.
struct sStoredCase
{
    const char *name;
    int stored;
    int shown;
    int marker;
};

class TDigitalInAdvStored : public TDigitalInAdvFrmTest,
                            public testing::WithParamInterface<sStoredCase>
{
};

TEST_P(TDigitalInAdvStored, FunctionOutsideTheCodesBecomesNoFunctionAndMarks)
{
    const sStoredCase &c = GetParam();
    // Puts the code under test on input 3 and leaves the factory functions on the others. A stored
    // 12 must come back as 0 in both list and data set with the marker at 127, while 9 stays and
    // marks nothing.
    ASSERT_EQ(m_data->setData(CWduData(FIRST_FUNCTION + 2), CEditValue(c.stored)), 0);
    showPage();
    EXPECT_EQ(list(2)->currentIndex(), c.shown);
    EXPECT_EQ(function(2), c.shown);
    EXPECT_EQ(marker(), c.marker);
}

TEST_P(TDigitalInAdvStored, ExportCorrectsTheStoredFunctionAlike)
{
    const sStoredCase &c = GetParam();
    ASSERT_EQ(m_data->setData(CWduData(FIRST_FUNCTION + 2), CEditValue(c.stored)), 0);
    // The page is made but not shown, so the correction has to come from the export itself.
    makePage();
    QStringList lines;
    ASSERT_EQ(m_page->getParamExportList(&lines), 0);
    EXPECT_EQ(function(2), c.shown);
    EXPECT_EQ(marker(), c.marker);
}

// The codes 9 and 10 stand on both sides of the upper end, 0 and -1 on both sides of the lower.
INSTANTIATE_TEST_SUITE_P(Codes, TDigitalInAdvStored, testing::Values(
    sStoredCase{"twelve", 12, 0, MODIFIED},
    sStoredCase{"ten", 10, 0, MODIFIED},
    sStoredCase{"negative", -1, 0, MODIFIED},
    sStoredCase{"nine", 9, 9, 0},
    sStoredCase{"zero", 0, 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// An assignment of the eight inputs and the inputs that must then be framed.
struct sClashCase
{
    const char *name;
    Functions functions;
    Marks frames;
};

class TDigitalInAdvClash : public TDigitalInAdvFrmTest,
                           public testing::WithParamInterface<sClashCase>
{
};

TEST_P(TDigitalInAdvClash, FramesMarkTheClashingInputs)
{
    const sClashCase &c = GetParam();
    setFunctions(c.functions);
    showPage();
    EXPECT_EQ(frames(), c.frames);
}

TEST_P(TDigitalInAdvClash, ChoosingTheFunctionsMarksAlike)
{
    const sClashCase &c = GetParam();
    // Starts from an assignment without a clash, so that the frames come from the choices alone.
    setFunctions({0, 0, 0, 0, 0, 0, 0, 0});
    showPage();
    // The marks must be worked out anew after each choice. In the factory case the third choice
    // leaves functions 2 and 3 without 4, which is a clash, and the fourth must clear it again.
    for (int input = 0; input < INPUTS; ++input)
        choose(input, c.functions[input]);
    EXPECT_EQ(frames(), c.frames);
}

// X stands for a framed input and o for an unframed one, which lets the rows below be read as
// pictures.
constexpr bool X = true;
constexpr bool o = false;

// A function given twice frames its inputs, but 0 may repeat freely. Functions 2, 3 and 4 are
// judged together: with 3 given twice, the inputs holding 2 and 4 are framed too, and 2 and 3 are
// framed when 4 is absent. Two sixes leave a complete group of 2, 3 and 4 unframed.
INSTANTIATE_TEST_SUITE_P(Sets, TDigitalInAdvClash, testing::Values(
    sClashCase{"factory", FACTORY, {o, o, o, o, o, o, o, o}},
    sClashCase{"twoThrees", {1, 3, 3, 2, 4, 0, 0, 0}, {o, X, X, X, X, o, o, o}},
    sClashCase{"twoThreesAlone", {0, 3, 0, 0, 3, 0, 0, 0}, {o, X, o, o, X, o, o, o}},
    sClashCase{"twoAndThreeWithoutFour", {2, 0, 3, 0, 0, 5, 0, 0}, {X, o, X, o, o, o, o, o}},
    sClashCase{"twoSixes", {2, 3, 4, 6, 6, 5, 0, 0}, {o, o, o, X, X, o, o, o}},
    sClashCase{"allNone", {0, 0, 0, 0, 0, 0, 0, 0}, {o, o, o, o, o, o, o, o}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TDigitalInAdvFrmTest, ChoosingAFunctionStoresItAndMarks)
{
    showPage();
    choose(5, 9);
    // Index 5 is input 6, so the choice must arrive in parameter 54, as a 32-bit number.
    EXPECT_EQ(m_data->getData(CWduData(FIRST_FUNCTION + 5)), CEditValue(qint32(9)));
    EXPECT_EQ(marker(), MODIFIED);
    EXPECT_TRUE(m_mainForm.messages().isEmpty());
}

TEST_F(TDigitalInAdvFrmTest, ChoosingTheSameFunctionAgainStillMarks)
{
    showPage();
    // Input 1 already has function 1 from the factory assignment; the activation alone sets the
    // marker, without a comparison with the stored value.
    choose(0, 1);
    EXPECT_EQ(function(0), 1);
    EXPECT_EQ(marker(), MODIFIED);
}

struct sEmergencyCase
{
    const char *name;
    const char *article;
    bool shown;
};

class TDigitalInAdvEmergencyStop : public TDigitalInAdvFrmTest,
                                   public testing::WithParamInterface<sEmergencyCase>
{
};

TEST_P(TDigitalInAdvEmergencyStop, BarShowsWhileTheDeviceLacksOne)
{
    const sEmergencyCase &c = GetParam();
    setArticle(QString::fromLatin1(c.article));
    // The factory assignment with function 5 taken from input 5, so that no input has the
    // emergency stop.
    setFunctions({1, 2, 3, 4, 0, 6, 7, 8});
    showPage();
    EXPECT_EQ(emergencyBarShown(), c.shown);
    // Giving function 5 to input 8 must hide the bar at once, and taking it away must bring the
    // bar back where the article shows one. For type 72 it stays hidden at all three points.
    choose(7, 5);
    EXPECT_FALSE(emergencyBarShown());
    choose(7, 8);
    EXPECT_EQ(emergencyBarShown(), c.shown);
}

// Only the 047.80.72 article goes without the bar; a letter at the end of the number makes no
// difference.
INSTANTIATE_TEST_SUITE_P(Articles, TDigitalInAdvEmergencyStop, testing::Values(
    sEmergencyCase{"type71", "047.80.7105", true},
    sEmergencyCase{"type71WithLetter", "047.80.7105A", true},
    sEmergencyCase{"type72", "047.80.7205", false},
    sEmergencyCase{"series81", "047.81.1005", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TDigitalInAdvFrmTest, EmergencyStopBarNamesTheMissingFunction)
{
    setFunctions({0, 0, 0, 0, 0, 0, 0, 0});
    showPage();
    ASSERT_TRUE(emergencyBarShown());
    auto *text = child<QLabel>(*m_page, "LEmg");
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(text->text().contains("<b>Emergency stop</b>"));
    // The text carries bold markup, which is shown as bold and not as tags because the format is
    // set to rich text.
    EXPECT_EQ(text->textFormat(), Qt::RichText);
}

// An article number and the terminal number expected beside each input, in input order.
struct sTerminalCase
{
    const char *name;
    const char *article;
    std::array<int, INPUTS> terminals;
};

class TDigitalInAdvTerminals : public TDigitalInAdvFrmTest,
                               public testing::WithParamInterface<sTerminalCase>
{
};

TEST_P(TDigitalInAdvTerminals, LabelsNameTheDevicesTerminals)
{
    const sTerminalCase &c = GetParam();
    setArticle(QString::fromLatin1(c.article));
    showPage();
    for (int input = 0; input < INPUTS; ++input)
        EXPECT_EQ(label(input)->text(), QStringLiteral("Terminal %1").arg(c.terminals[input]))
            << "input " << input + 1;
}

// Series and type both count: 047.80.72 has its own terminal order, but 047.81.7205 uses the plain
// row from 2 to 9. The type 72 numbers are not in ascending order, so they cannot be derived from
// the input number.
INSTANTIATE_TEST_SUITE_P(Articles, TDigitalInAdvTerminals, testing::Values(
    sTerminalCase{"type71", "047.80.7105", {2, 3, 4, 5, 6, 7, 8, 9}},
    sTerminalCase{"type72", "047.80.7205", {6, 18, 5, 17, 19, 7, 20, 8}},
    sTerminalCase{"type72WithLetter", "047.80.7223A", {6, 18, 5, 17, 19, 7, 20, 8}},
    sTerminalCase{"series81Type72", "047.81.7205", {2, 3, 4, 5, 6, 7, 8, 9}}),
    [](const auto &info) { return std::string(info.param.name); });

// Types 71 and 72 share the logic code and so the page: a change of the article between
// them while the page lives relabels the terminals either way.
TEST_F(TDigitalInAdvFrmTest, TerminalLabelsFollowAnArticleChangeWithinTheLogicCode)
{
    const auto labels = [this] {
        std::array<QString, INPUTS> texts;
        for (int input = 0; input < INPUTS; ++input)
            texts[input] = label(input)->text();
        return texts;
    };
    const auto terminals = [](const std::array<int, INPUTS> &numbers) {
        std::array<QString, INPUTS> texts;
        for (int input = 0; input < INPUTS; ++input)
            texts[input] = QStringLiteral("Terminal %1").arg(numbers[input]);
        return texts;
    };
    setArticle(QStringLiteral("047.80.7205A"));
    showPage();
    EXPECT_EQ(labels(), terminals({6, 18, 5, 17, 19, 7, 20, 8}));
    // The article changes while the page is hidden, and the next show must pick it up. Nothing
    // here is an edit, so the marker stays at 0.
    m_page->hide();
    setArticle(QStringLiteral("047.80.7105A"));
    m_page->show();
    EXPECT_EQ(labels(), terminals({2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(marker(), 0);
}

// The lines expected for EXPORTED: the title, one line per input and a closing "=". Input 2 holds
// 5 and so reads "Emergency stop", and the two zeros read "No function".
const QStringList STORED_EXPORT = {
    "Digital inputs=Title_1",
    "Input 1:=No function",
    "Input 2:=Emergency stop",
    "Input 3:=Input function 9",
    "Input 4:=Input function 2",
    "Input 5:=Input function 3",
    "Input 6:=Input function 4",
    "Input 7:=No function",
    "Input 8:=Input function 1",
    "=",
};
const Functions EXPORTED = {0, 5, 9, 2, 3, 4, 0, 1};

TEST_F(TDigitalInAdvFrmTest, ExportBeforeEverShownListsTheStoredFunctions)
{
    setFunctions(EXPORTED);
    makePage();
    // The line already in the list must survive, which proves that the export appends.
    QStringList lines{QStringLiteral("kept")};
    ASSERT_EQ(m_page->getParamExportList(&lines), 0);
    EXPECT_EQ(lines, QStringList{"kept"} + STORED_EXPORT);
    EXPECT_EQ(marker(), 0);
}

TEST_F(TDigitalInAdvFrmTest, ExportAfterAChoiceListsTheChoice)
{
    showPage();
    // Replaces the factory assignment input by input, so the export has to follow the choices and
    // not what was first shown.
    for (int input = 0; input < INPUTS; ++input)
        choose(input, EXPORTED[input]);
    QStringList lines;
    ASSERT_EQ(m_page->getParamExportList(&lines), 0);
    EXPECT_EQ(lines, STORED_EXPORT);
}

TEST_F(TDigitalInAdvFrmTest, ExportIntoNoListFails)
{
    makePage();
    EXPECT_EQ(m_page->getParamExportList(nullptr), 1);
}

TEST_F(TDigitalInAdvFrmTest, LanguageChangeRefillsTheListsInTheNewLanguage)
{
    setArticle(ARTICLE_72);
    // Differs from the factory assignment in every input but the fifth, so the two can be told
    // apart below.
    setFunctions({0, 0, 0, 0, 5, 0, 0, 0});
    showPage();
    // Right after the change the lists stand on the factory assignment and the labels count from
    // terminal 2, although the data set holds type 72 and other functions. The next show brings
    // back the stored state, as "Klemme 6" and the export lines confirm.
    ASSERT_EQ(m_page->changeFormTextFile(LANGUAGE_GERMAN), 0);
    for (int input = 0; input < INPUTS; ++input) {
        EXPECT_EQ(list(input)->itemText(0), "Keine Funktion") << "input " << input + 1;
        EXPECT_EQ(list(input)->itemText(5), "Not-Halt");
        EXPECT_EQ(list(input)->currentIndex(), input + 1);      // the factory assignment
        EXPECT_EQ(label(input)->text(), QStringLiteral("Klemme %1").arg(input + 2));
    }
    EXPECT_EQ(child<QLabel>(*m_page, "PanelFormTitle")->text(), "Digitaleingänge");

    m_page->hide();
    m_page->show();
    EXPECT_EQ(list(4)->currentText(), "Not-Halt");
    EXPECT_EQ(label(0)->text(), "Klemme 6");
    QStringList lines;
    ASSERT_EQ(m_page->getParamExportList(&lines), 0);
    EXPECT_EQ(lines.first(), "Digitaleingänge=Title_1");
    // The factory assignment would give function 1 here, so this line shows that the data set
    // itself was left alone.
    EXPECT_EQ(lines.at(1), "Eingang 1:=Keine Funktion");
    EXPECT_EQ(lines.at(5), "Eingang 5:=Not-Halt");
}

TEST_F(TDigitalInAdvFrmTest, MissingTextFileKeepsTheTexts)
{
    makePage();
    // Removed only after the page has been built with its texts, so that the language change alone
    // fails. It must return 1 and leave lists and labels as they were.
    ASSERT_NO_FATAL_FAILURE(removeTextFiles(QStringLiteral("ParamDigital")));
    EXPECT_EQ(m_page->changeFormTextFile(LANGUAGE_GERMAN), 1);
    EXPECT_EQ(list(0)->itemText(0), "No function");
    EXPECT_EQ(label(0)->text(), "Terminal 2");
}

TEST_F(TDigitalInAdvFrmTest, PageAndBackPanelCarryTheirUserLevelTags)
{
    // The tags must be in place after construction, without the page ever being shown.
    makePage();
    EXPECT_EQ(CUserLevel::tagOf(m_page.get()), TBaseFormDigitalIn::FORM_TAG);
    EXPECT_EQ(CUserLevel::tagOf(child<QFrame>(*m_page, "BackPanel")),
              TBaseFormDigitalIn::BACK_PANEL_TAG);
}

class TDigitalInAdvLanguage : public TDigitalInAdvFrmTest,
                              public testing::WithParamInterface<const char *>
{
};

TEST_P(TDigitalInAdvLanguage, PageHasEveryText)
{
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(GetParam()));
    // With no emergency stop assigned, the bar is visible and its text is part of the check.
    setFunctions({0, 0, 0, 0, 0, 0, 0, 0});
    showPage();
    ASSERT_TRUE(emergencyBarShown());
    QStringList texts = shownTexts(*m_page);
    // The export lines join the texts on the page in one list, so a placeholder in either is
    // found.
    ASSERT_EQ(m_page->getParamExportList(&texts), 0);
    expectNoPlaceholder(texts);
    EXPECT_FALSE(child<QLabel>(*m_page, "LEmg")->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Languages, TDigitalInAdvLanguage,
                         testing::Values(".ger", ".eng", ".jpn", ".chs"),
                         [](const auto &info) { return std::string(info.param + 1); });

// Renders the page in its states for a look; runs only when QVN_SHOT_DIR names a folder.
TEST_F(TDigitalInAdvFrmTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    for (const char *language : {".ger", ".jpn", ".chs"}) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        const QString suffix = QString::fromLatin1(language + 1);
        setArticle(ARTICLE_71);
        setFunctions(FACTORY);
        // showPage would reuse the old page, so it is dropped to have a new one built in the
        // language just set.
        m_page.reset();
        showPage();
        EXPECT_TRUE(shoot(*m_page, QStringLiteral("digital_in_adv_%1").arg(suffix)));
        // Function 3 given twice and no 4, along with two nines, gives a picture with several
        // frames. The living page takes the new data over by being hidden and shown.
        setFunctions({2, 3, 3, 0, 0, 9, 9, 1});
        m_page->hide();
        m_page->show();
        EXPECT_TRUE(shoot(*m_page, QStringLiteral("digital_in_adv_clash_%1").arg(suffix)));
        setArticle(ARTICLE_72);
        m_page->hide();
        m_page->show();
        EXPECT_TRUE(shoot(*m_page, QStringLiteral("digital_in_adv_72_%1").arg(suffix)));
        setArticle(ARTICLE_71);                 // and back, while the page lives
        m_page->hide();
        m_page->show();
        EXPECT_TRUE(shoot(*m_page, QStringLiteral("digital_in_adv_72_to_71_%1").arg(suffix)));
    }
}
} // namespace
