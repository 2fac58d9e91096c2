/*
 * Checks how base tree files are read and grafted into a custom tree. The path runs from single
 * node lines and relative file names to headers, whole files, their texts per language, and last
 * the nodes built beneath a graft node. The fixture writes small files into a temporary folder and
 * sets the language, which must happen before setBaseTrees, as the texts are loaded there. Loaded
 * trees are then addressed by position for texts but by their file's id for grafting. The calls
 * that load or graft give 0 for success and 1 for failure, and what was done before a failure
 * stays.
 */
#include "CBaseTree.h"
#include "CCustomTree.h"
#include "CKQNode.h"

#include "CMessageBoxRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "CTreeFiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
// The position in this list is the language index, so the constants below must follow any change
// of order.
const QStringList LANGUAGES = {u"GER"_qs, u"ENG"_qs, u"OTHER"_qs, u"JPN"_qs,
                               u"FRA"_qs, u"ESP"_qs, u"CHS"_qs};
constexpr int LANGUAGE_GER = 0;
constexpr int LANGUAGE_ENG = 1;
constexpr int LANGUAGE_FRA = 4;

const QString FIXTURE_INI = QStringLiteral(QVN_FIXTURE_DIR "/trees/KQ_Ini/");

// Tree files written into a temporary folder for one test.
/// A base tree file; each of the node lines gets a key of its own.
QByteArray baseTreeFile(int id, const QByteArray &nodeLines, const QByteArray &header = "")
{
    QByteArray tree;
    int key = 0;
    for (const QByteArray &line : nodeLines.split('\n')) {
        // Blank lines use up no key: "0;0;0;11\n" yields just N1, although the split also returns
        // the empty part after the line break.
        if (!line.isEmpty())
            tree += "N" + QByteArray::number(++key) + "=" + line + "\n";
    }
    // The header lines land in the BaseTreeID section, right after BTID, and need their own
    // closing line break. Texts exist in English only, with ids 0 to 3.
    return "[TreeVersion]\nType=Basis\n[BaseTreeID]\nBTID=" + QByteArray::number(id) + "\n"
        + header + "[Tree]\n" + tree + "[ENG]\nT0=zero\nT1=one\nT2=two\nT3=three\n";
}

/// A tree in the language of the given index, which hosts the grafts of a test.
class BaseTreeFixture : public testing::Test
{
protected:
    void SetUp() override { useLanguage(LANGUAGE_ENG); }

    // This only sets the index. Texts already loaded stay as they are until changeBaseTreeLanguage
    // or a new setBaseTrees.
    void useLanguage(int index)
    {
        tree.setLanguageList(LANGUAGES);
        tree.setLanguageIndex(index);
    }

    /// A chain of nodes from the top down to the given level; the deepest is returned.
    CKQNode *hostAtLevel(int level)
    {
        // Ids count from 1 at level 0, so the returned host has id level + 1. The graft cases rely
        // on this: a graft at level 1 is node 2.
        CKQNode *host = tree.add(nullptr, 1, u"host"_qs);
        for (int depth = 1; depth <= level; ++depth)
            host = tree.addChild(host, 1 + depth, u"host"_qs);
        return host;
    }

    CKQNode *node(int nodeId)
    {
        CKQNode *found = nullptr;
        // The second argument is the graft number, so this finds only nodes of the first graft.
        return tree.getNode(found, 0, nodeId, 0) == 0 ? found : nullptr;
    }

    CTreeFiles files;
    CCustomTree tree;
};
} // namespace

// Node lines -----------------------------------------------------------------------------

namespace
{
struct sNodeLineCase
{
    const char *name;
    const char *line;
    std::optional<sTreeNodeLine> expected;      ///< nullopt: the line does not parse
};

class NodeLine : public testing::TestWithParam<sNodeLineCase>
{
};
} // namespace

// A line that does not parse ends the test early, because its record has no defined content to
// compare.
TEST_P(NodeLine, FieldsAreTakenFromTheRight)
{
    const sNodeLineCase &c = GetParam();
    sTreeNodeLine record;
    const int result = CBaseTree::strToTreeNode(QString::fromUtf8(c.line), record);
    ASSERT_EQ(result, c.expected ? 0 : 1);
    if (!c.expected)
        return;
    EXPECT_EQ(record.level, c.expected->level);
    EXPECT_EQ(record.icon, c.expected->icon);
    EXPECT_EQ(record.textId, c.expected->textId);
    EXPECT_EQ(record.nodeId, c.expected->nodeId);
}

// The last field is the node id, and the others are taken leftwards from there. When the fields
// run out, the first one stands for the rest: "3;4;5" gives node 5, text 4, icon 3 and level 3.
// Fields beyond four are dropped on the left. Level and icon are 16 bits wide without a sign, so
// -1 reads as 65535. Hex is accepted with $ or 0x, and a blank may lead a line but not end it.
INSTANTIATE_TEST_SUITE_P(Lines, NodeLine, testing::Values(
    sNodeLineCase{"fourFields", "2;3;4;22001", sTreeNodeLine{2, 3, 4, 22001}},
    sNodeLineCase{"threeFieldsRepeatTheFirst", "3;4;5", sTreeNodeLine{3, 3, 4, 5}},
    sNodeLineCase{"oneFieldFillsAll", "7", sTreeNodeLine{7, 7, 7, 7}},
    sNodeLineCase{"moreFieldsTakeTheLastFour", "9;8;0;1;2;3", sTreeNodeLine{0, 1, 2, 3}},
    sNodeLineCase{"leadingBlanksAndHex", " 1;$10;0x2;5", sTreeNodeLine{1, 16, 2, 5}},
    sNodeLineCase{"negativeLevelIsSixteenBits", "-1;-1;0;5", sTreeNodeLine{65535, 65535, 0, 5}},
    sNodeLineCase{"emptyLine", "", std::nullopt},
    sNodeLineCase{"emptyField", "0;;1;2", std::nullopt},
    sNodeLineCase{"nonNumericField", "0;a;1;2", std::nullopt},
    sNodeLineCase{"trailingBlank", "0;1;2;3 ", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CustomNodeLine, BaseTreeIdIsTheFifthFieldAndAShortLineShifts)
{
    sTreeNodeLine record;
    ASSERT_EQ(CCustomTree::strToCustomTreeNode(u"1;2;3;22100;7"_qs, record), 0);
    EXPECT_EQ(record.level, 1);
    EXPECT_EQ(record.icon, 2);
    EXPECT_EQ(record.textId, 3);
    EXPECT_EQ(record.nodeId, 22100);
    EXPECT_EQ(record.baseTreeId, 7);

    // Four fields are not an error here. The last is read as the base tree id, so 22100 moves
    // there, 3 becomes the node id, and 1 serves as both level and icon.
    ASSERT_EQ(CCustomTree::strToCustomTreeNode(u"1;2;3;22100"_qs, record), 0);
    EXPECT_EQ(record.level, 1);
    EXPECT_EQ(record.icon, 1);
    EXPECT_EQ(record.nodeId, 3);
    EXPECT_EQ(record.baseTreeId, 22100);

    EXPECT_EQ(CCustomTree::strToCustomTreeNode(u"1;2;3;22100;x"_qs, record), 1);
}

// The position is one more than a QString index: the last semicolon of "a;b;c" has index 3 and
// gives 4. That leaves 0 free for "not found", which also covers an empty text and an empty search
// string.
TEST(FindLastCharInStr, CountsFromOneAndGivesZeroForNothing)
{
    EXPECT_EQ(CBaseTree::findLastCharInStr(u"a;b;c"_qs, u";"_qs), 4);
    EXPECT_EQ(CBaseTree::findLastCharInStr(u";"_qs, u";"_qs), 1);
    EXPECT_EQ(CBaseTree::findLastCharInStr(u"abc"_qs, u";"_qs), 0);
    EXPECT_EQ(CBaseTree::findLastCharInStr(QString(), u";"_qs), 0);
    EXPECT_EQ(CBaseTree::findLastCharInStr(u"abc"_qs, QString()), 0);
}

// Relative names --------------------------------------------------------------------------

namespace
{
struct sExpandCase
{
    const char *name;
    const char *relative;
    const char *expected;
};

class ExpandFileName : public testing::TestWithParam<sExpandCase>
{
};
} // namespace

// The folder of the tree file is the starting point, and its own name is not part of the result.
TEST_P(ExpandFileName, LeadingParentStepsClimbFromTheTreeFilesFolder)
{
    const sExpandCase &c = GetParam();
    EXPECT_EQ(CBaseTree::expandFileName(u"/c/x/KQ_Ini/Base.ini"_qs, QString::fromUtf8(c.relative)),
              QString::fromUtf8(c.expected));
}

// Backslashes become slashes. Two leading steps from /c/x/KQ_Ini reach /c, and a fourth step from
// that three-level folder stays at the root. A step further inside the name is left unresolved,
// and an absolute name is passed through.
INSTANTIATE_TEST_SUITE_P(Names, ExpandFileName, testing::Values(
    sExpandCase{"parentFolder", "..\\KQ_Txt\\Param", "/c/x/KQ_Txt/Param"},
    sExpandCase{"sameFolder", "Param.txt", "/c/x/KQ_Ini/Param.txt"},
    sExpandCase{"twoLevelsUp", "..\\..\\T\\P", "/c/T/P"},
    sExpandCase{"innerParentStepStays", "sub\\..\\P", "/c/x/KQ_Ini/sub/../P"},
    sExpandCase{"beyondTheRoot", "..\\..\\..\\..\\P", "/P"},
    sExpandCase{"absoluteName", "/abs/P", "/abs/P"}),
    [](const auto &info) { return std::string(info.param.name); });

// Headers and loading ---------------------------------------------------------------------

namespace
{
struct sTypeCase
{
    const char *name;
    const char *type;
    bool accepted;
};

class BaseTreeType : public BaseTreeFixture, public testing::WithParamInterface<sTypeCase>
{
};
} // namespace

// A wrong type is reported with exactly one error box besides the result 1. The recorder has to
// exist before the call to catch it.
TEST_P(BaseTreeType, OnlyBasisInAnyCaseIsABaseTree)
{
    const sTypeCase &c = GetParam();
    const QString file = files.write(u"Base.ini"_qs, QByteArray("[TreeVersion]\nType=")
                                                         + c.type + "\n[BaseTreeID]\nBTID=3\n");
    const CMessageBoxRecorder boxes;
    sBaseTree header;
    EXPECT_EQ(tree.getBaseTreeHeader(file, header), c.accepted ? 0 : 1);
    if (c.accepted) {
        EXPECT_EQ(boxes.count(), 0);
        EXPECT_EQ(header.id, 3);
        return;
    }
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, u"Tree file type error!"_qs);
    EXPECT_EQ(boxes.last().icon, EMsgIcon::Error);
}

// The whole word must match with case ignored, so "Base" is refused although it begins like the
// accepted word.
INSTANTIATE_TEST_SUITE_P(Types, BaseTreeType, testing::Values(
    sTypeCase{"basis", "Basis", true},
    sTypeCase{"lowerCase", "basis", true},
    sTypeCase{"base", "Base", false},
    sTypeCase{"custom", "Custom", false},
    sTypeCase{"empty", "", false}),
    [](const auto &info) { return std::string(info.param.name); });

// Without entries for them, the version becomes "1.0" and the id 0. The text file name is resolved
// against KQ_Ini and carries no extension yet; the file itself need not exist to read the header.
TEST_F(BaseTreeFixture, HeaderKeepsDefaultsAndResolvesTheTextFile)
{
    const QString file = files.write(u"KQ_Ini/Base.ini"_qs,
                                     "[TreeVersion]\nType=Basis\n[BaseTreeID]\n"
                                     "BTName=Group\nBTTxtFile=..\\KQ_Txt\\Param\n");
    sBaseTree header;
    ASSERT_EQ(tree.getBaseTreeHeader(file, header), 0);
    EXPECT_EQ(header.version, u"1.0"_qs);
    EXPECT_EQ(header.id, 0);
    EXPECT_EQ(header.name, u"Group"_qs);
    EXPECT_EQ(header.fileName, file);
    EXPECT_EQ(header.textFileName, files.path(u"KQ_Txt/Param"_qs));
}

// Files are loaded in the order given, and the first missing one ends the loading. Tree 1
// therefore stays and tree 3 is not reached. Unlike a wrong type, this raises no box.
TEST_F(BaseTreeFixture, MissingBaseFileStopsLoadingWithoutAMessage)
{
    const QString first = files.write(u"A.ini"_qs, baseTreeFile(1, "0;0;0;11\n"));
    const QString last = files.write(u"C.ini"_qs, baseTreeFile(3, "0;0;0;31\n"));
    const CMessageBoxRecorder boxes;
    EXPECT_EQ(tree.setBaseTrees({first, files.path(u"B.ini"_qs), last}), 1);
    EXPECT_EQ(boxes.count(), 0);
    ASSERT_EQ(tree.baseTreeCount(), 1);
    EXPECT_TRUE(tree.isBaseTree(1));
    EXPECT_FALSE(tree.isBaseTree(3));
}

TEST_F(BaseTreeFixture, SecondLoadReplacesTheBaseTrees)
{
    const QString first = files.write(u"A.ini"_qs, baseTreeFile(1, "0;0;0;11\n"));
    const QString second = files.write(u"B.ini"_qs, baseTreeFile(2, "0;0;0;21\n"));
    ASSERT_EQ(tree.setBaseTrees({first, second}), 0);
    // The second file was at index 1 and now moves to 0, so an index kept from the earlier load no
    // longer fits.
    ASSERT_EQ(tree.setBaseTrees({second}), 0);
    ASSERT_EQ(tree.baseTreeCount(), 1);
    EXPECT_EQ(tree.baseTree(0).index, 0);
    EXPECT_FALSE(tree.isBaseTree(1));
    EXPECT_EQ(tree.getBaseText(0, 1), u"one"_qs);
    EXPECT_EQ(tree.getBaseText(1, 0), u"<error>"_qs);
}

// Text sources ----------------------------------------------------------------------------

namespace
{
struct sTextCase
{
    const char *name;
    int languageIndex;
    const char *baseFile;
    // Must not be empty, since the test reads the first text. A first text of "<error>" marks a
    // case whose source cannot be read, for which loading has to return 1.
    std::vector<const char *> texts;            ///< the texts of ids 0, 1, 2
};

class BaseTreeTexts : public BaseTreeFixture, public testing::WithParamInterface<sTextCase>
{
};
} // namespace

TEST_P(BaseTreeTexts, ComeFromTheSourceOfTheLanguage)
{
    const sTextCase &c = GetParam();
    useLanguage(c.languageIndex);
    ASSERT_EQ(tree.setBaseTrees({FIXTURE_INI + QString::fromUtf8(c.baseFile)}),
              QString::fromUtf8(c.texts.front()) == u"<error>" ? 1 : 0);
    for (int id = 0; id < int(c.texts.size()); ++id)
        EXPECT_EQ(tree.getBaseText(0, id), QString::fromUtf8(c.texts[id])) << "text id " << id;
    // Ids just past the end and below zero must give the error text and not reach outside the
    // list.
    EXPECT_EQ(tree.getBaseText(0, int(c.texts.size())), u"<error>"_qs);
    EXPECT_EQ(tree.getBaseText(0, -1), u"<error>"_qs);
}

// The two sources differ when the language is missing. A separate text file has no fallback, so
// French fails for SevenBase.ini, while a tree with sections in its own file turns to the English
// one, as the German case shows.
INSTANTIATE_TEST_SUITE_P(Sources, BaseTreeTexts, testing::Values(
    sTextCase{"textFileEnglish", LANGUAGE_ENG, "SevenBase.ini", {"Seven one", "Seven two",
                                                                 "data"}},
    sTextCase{"textFileGerman", LANGUAGE_GER, "SevenBase.ini", {"Sieben eins", "Sieben zwei",
                                                                "Daten"}},
    sTextCase{"textFileMissingForLanguage", LANGUAGE_FRA, "SevenBase.ini", {"<error>"}},
    sTextCase{"sectionOfLanguage", LANGUAGE_ENG, "trees/groupbase.ini", {"Group one",
                                                                         "Group two"}},
    sTextCase{"sectionMissingFallsBackToEnglish", LANGUAGE_GER, "trees/groupbase.ini",
              {"Group one", "Group two"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Uses a bare tree, because the fixture would set a language. Without one, even a tree with an
// English section loads no texts and the result is 1.
TEST(BaseTreeTextsWithoutLanguage, NothingIsReadWhileTheIndexIsNegative)
{
    CCustomTree tree;
    EXPECT_EQ(tree.setBaseTrees({FIXTURE_INI + u"trees/groupbase.ini"_qs}), 1);
    EXPECT_EQ(tree.getBaseText(0, 0), u"<error>"_qs);
}

// Param.txt is looked up as Param.ENG. The English section in the tree file does not stand in for
// a text file that is named but not found, so the result 0 depends on this replacement.
TEST_F(BaseTreeFixture, TextFileNameWithExtensionGetsTheLanguageInstead)
{
    files.write(u"KQ_Ini/Param.ENG"_qs, "0 \"zero\"\n1 \"one\"\n");
    const QString base = files.write(u"KQ_Ini/Base.ini"_qs,
                                     baseTreeFile(1, "0;0;0;11\n", "BTTxtFile=Param.txt\n"));
    ASSERT_EQ(tree.setBaseTrees({base}), 0);
    EXPECT_EQ(tree.getBaseText(0, 1), u"one"_qs);
}

TEST_F(BaseTreeFixture, TextLineWithoutTwoQuotesMakesTheWholeSourceUnreadable)
{
    files.write(u"KQ_Txt/Param.ENG"_qs, "0 \"zero\"\n1 \"one\n2 \"two\"\n");
    const QString base = files.write(
        u"KQ_Ini/Base.ini"_qs, baseTreeFile(1, "0;0;0;11\n", "BTTxtFile=..\\KQ_Txt\\Param\n"));
    EXPECT_EQ(tree.setBaseTrees({base}), 1);
    EXPECT_EQ(tree.baseTreeCount(), 1);
    EXPECT_EQ(tree.getBaseText(0, 0), u"<error>"_qs);
}

// After the switch to German the first tree can still use its English section, but the second has
// only Param.ENG and no German file. The switch reports 1, and the second tree keeps the text it
// had instead of changing to "<error>".
TEST_F(BaseTreeFixture, LanguageSwitchWithAnUnreadableTreeKeepsEveryTreesTexts)
{
    const QString readable = files.write(u"A.ini"_qs, baseTreeFile(1, "0;0;0;11\n"));
    files.write(u"Param.ENG"_qs, "0 \"english\"\n");
    const QString englishOnly = files.write(u"B.ini"_qs,
                                            baseTreeFile(2, "0;0;0;21\n", "BTTxtFile=Param\n"));
    ASSERT_EQ(tree.setBaseTrees({readable, englishOnly}), 0);
    useLanguage(LANGUAGE_GER);
    EXPECT_EQ(tree.changeBaseTreeLanguage(), 1);
    EXPECT_EQ(tree.getBaseText(0, 0), u"zero"_qs);
    EXPECT_EQ(tree.getBaseText(1, 0), u"english"_qs);
}

// Grafting --------------------------------------------------------------------------------

namespace
{
struct sPlaced
{
    int nodeId;
    int level;
    int parentId;                               ///< 0: a top-level node
};

struct sGraftCase
{
    const char *name;
    // Level of the node that receives the graft; its id is one higher.
    int graftLevel;
    const char *lines;
    int result;
    std::vector<sPlaced> placed;                ///< the nodes built, in order
    // Node ids from the line that stops the graft and from lines after it.
    std::vector<int> notBuilt;
};

class BaseTreeGraft : public BaseTreeFixture, public testing::WithParamInterface<sGraftCase>
{
};
} // namespace

TEST_P(BaseTreeGraft, LinesLandOneLevelBelowTheGraftNode)
{
    const sGraftCase &c = GetParam();
    const QString base = files.write(u"Base.ini"_qs, baseTreeFile(7, c.lines));
    ASSERT_EQ(tree.setBaseTrees({base}), 0);
    CKQNode *graft = hostAtLevel(c.graftLevel);
    ASSERT_EQ(graft->level(), c.graftLevel);

    // The id 7 from the file selects the tree here, whereas baseTreeIndex below is its position in
    // the loaded list and therefore 0.
    EXPECT_EQ(tree.getBaseTree(graft, 7), c.result);
    for (const sPlaced &placed : c.placed) {
        const CKQNode *built = node(placed.nodeId);
        ASSERT_NE(built, nullptr) << "node " << placed.nodeId;
        EXPECT_EQ(built->level(), placed.level) << "node " << placed.nodeId;
        ASSERT_NE(built->treeNode(), nullptr);
        // The level is kept in the node and is also found from its entry in the tree view; the two
        // must agree.
        EXPECT_EQ(CKQNode::entryLevel(built->treeNode()), placed.level);
        const CKQNode *parent = built->getParent();
        EXPECT_EQ(parent ? parent->nodeID() : 0, placed.parentId) << "node " << placed.nodeId;
        EXPECT_EQ(built->baseTreeIndex(), 0);
    }
    for (const int nodeId : c.notBuilt)
        EXPECT_EQ(node(nodeId), nullptr) << "node " << nodeId;
}

// The first line lands one level below the graft, and later lines are shifted by the same amount.
// With a graft at level 1 and a first line of level 1 the shift is 1, so level 2 lands at 3. A
// line hangs under the latest node one level above, even if a shallower line came between. With a
// first level of 5 beneath level 0 the shift is -4, so level 1 has no place and stops the build.
// Nodes built before a stop remain.
INSTANTIATE_TEST_SUITE_P(Levels, BaseTreeGraft, testing::Values(
    sGraftCase{.name = "firstLineOfLevelOneBeneathLevelOne", .graftLevel = 1,
               .lines = "1;0;0;11\n2;0;1;12\n1;0;2;13\n", .result = 0,
               .placed = {{11, 2, 2}, {12, 3, 11}, {13, 2, 2}}, .notBuilt = {}},
    sGraftCase{.name = "levelZeroLineBecomesTheLastTopNode", .graftLevel = 0,
               .lines = "1;0;0;11\n0;0;1;12\n", .result = 0, .placed = {{11, 1, 1}, {12, 0, 0}},
               .notBuilt = {}},
    sGraftCase{.name = "skippedLevelHangsUnderTheLatestOfTheLevelAbove", .graftLevel = 0,
               .lines = "0;0;0;11\n1;0;1;12\n0;0;2;13\n2;0;3;14\n", .result = 0,
               .placed = {{11, 1, 1}, {12, 2, 11}, {13, 1, 1}, {14, 3, 12}}, .notBuilt = {}},
    sGraftCase{.name = "levelBeyondTheStackStops", .graftLevel = 0,
               .lines = "0;0;0;11\n300;0;1;12\n0;0;2;13\n", .result = 1, .placed = {{11, 1, 1}},
               .notBuilt = {12, 13}},
    sGraftCase{.name = "levelWithoutANodeAboveStops", .graftLevel = 0,
               .lines = "0;0;0;11\n3;0;1;12\n", .result = 1, .placed = {{11, 1, 1}},
               .notBuilt = {12}},
    sGraftCase{.name = "negativeShiftWrapsAndStops", .graftLevel = 0,
               .lines = "5;0;0;11\n1;0;1;12\n", .result = 1, .placed = {{11, 1, 1}},
               .notBuilt = {12}},
    sGraftCase{.name = "levelLandingAboveTheGraftStops", .graftLevel = 1,
               .lines = "1;0;0;11\n0;0;1;12\n", .result = 1, .placed = {{11, 2, 2}},
               .notBuilt = {12}},
    sGraftCase{.name = "lineThatDoesNotParseStops", .graftLevel = 0,
               .lines = "0;0;0;11\n0;x;1;12\n0;0;2;13\n", .result = 1, .placed = {{11, 1, 1}},
               .notBuilt = {12, 13}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BaseTreeFixture, GraftNumbersCountUpAndFindTheirGraftNode)
{
    const QString base = files.write(u"Base.ini"_qs, baseTreeFile(7, "0;0;1;11\n1;0;2;12\n"));
    ASSERT_EQ(tree.setBaseTrees({base}), 0);
    CKQNode *first = tree.add(nullptr, 1, u"first"_qs);
    CKQNode *second = tree.add(first, 2, u"second"_qs);
    ASSERT_EQ(tree.getBaseTree(first, 7), 0);
    ASSERT_EQ(tree.getBaseTree(second, 7), 0);
    // An id that was not loaded fails without using up a graft number or adding to the list of
    // graft nodes checked at the end.
    EXPECT_EQ(tree.getBaseTree(second, 8), 1);

    EXPECT_EQ(first->module(), 0);
    EXPECT_EQ(second->module(), 1);
    CKQNode *grafted = nullptr;
    // Node 12 now exists twice, once in each graft; graft number 1 picks the one beneath the
    // second node.
    ASSERT_EQ(tree.getNode(grafted, 1, 12, 0), 0);
    EXPECT_EQ(grafted->text(), u"two"_qs);
    CKQNode *root = nullptr;
    // Climbs from the grafted node past its parent 11 to the node that received the graft.
    ASSERT_EQ(tree.getBaseTreeRootNode(root, grafted), 0);
    EXPECT_EQ(root, second);
    EXPECT_EQ(tree.baseTree(0).graftNodes, (QList<CKQNode *>{first, second}));
}

TEST_F(BaseTreeFixture, GraftBeneathAHiddenNodeStaysHiddenUntilShown)
{
    const QString base = files.write(u"Base.ini"_qs, baseTreeFile(7, "0;0;0;11\n"));
    ASSERT_EQ(tree.setBaseTrees({base}), 0);
    CKQNode *graft = tree.add(nullptr, 1, u"graft"_qs);
    // Hidden before grafting, so the new node has to be created in the hidden state and not hidden
    // afterwards.
    graft->hideNode();
    ASSERT_EQ(tree.getBaseTree(graft, 7), 0);
    CKQNode *grafted = node(11);
    ASSERT_NE(grafted, nullptr);
    EXPECT_FALSE(grafted->isVisible());
    // The parent is shown first, then the grafted node by a call of its own. Its entry must end up
    // beneath that of the graft node and not at the top level.
    graft->showNode();
    grafted->showNode();
    ASSERT_NE(grafted->treeNode(), nullptr);
    EXPECT_EQ(grafted->treeNode()->parent(), graft->treeNode());
}
