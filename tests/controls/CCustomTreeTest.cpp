/*
 * Builds custom trees from ini files and checks the nodes, widget entries, texts and events that
 * come out. A custom tree has its own nodes and can graft base trees beneath them, so a page is
 * addressed by module, page id and type together. The helpers read a built tree from two sides,
 * the node structure and the visible widget entries, and the tests compare both. The fixture sets
 * the languages and records node changes before a test builds its file, because a build takes its
 * texts from the current language. The later tests do the same with the shipped tree files, which
 * they build without the fixture.
 */
#include "CCustomTree.h"
#include "CKQNode.h"

#include "CIniFile.h"
#include "CMessageBoxRecorder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include "CTreeFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
// The order matters: the LANGUAGE_ constants below are positions in this list, and the tree is
// given only the position. Inserting an entry shifts the ones after it.
const QStringList LANGUAGES = {u"GER"_qs, u"ENG"_qs, u"OTHER"_qs, u"JPN"_qs,
                               u"FRA"_qs, u"ESP"_qs, u"CHS"_qs};
constexpr int LANGUAGE_GER = 0;
constexpr int LANGUAGE_ENG = 1;
constexpr int LANGUAGE_JPN = 3;
constexpr int LANGUAGE_FRA = 4;
constexpr int LANGUAGE_CHS = 6;

const QString FIXTURE_TREE = QStringLiteral(QVN_FIXTURE_DIR "/trees/KQ_Ini/CustomTree.ini");
const QString SHIPPED_INI = QStringLiteral(QVN_RESOURCE_DIR "/Ini/");

struct sTriple
{
    int module;
    int pageId;
    int type;
    bool operator==(const sTriple &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// sTriple. Without it a failed comparison would print raw bytes.
void PrintTo(const sTriple &triple, std::ostream *out)
{
    *out << '(' << triple.module << ", " << triple.pageId << ", " << triple.type << ')';
}

// Tree files written into a temporary folder for one test.
CKQNode *findNode(const CCustomTree &tree, int module, int pageId)
{
    // Looks only for type 0. A nonzero result of getNode means that no node matched, and it
    // becomes nullptr here.
    CKQNode *found = nullptr;
    return tree.getNode(found, module, pageId, 0) == 0 ? found : nullptr;
}

// Maps widget entries back to page ids by searching from the root node. An entry that belongs to
// no node yields -1, so a leftover entry shows up in the compared list. With no entries the root
// is not touched, so an empty tree is fine.
QList<int> idsOfEntries(const CCustomTree &tree, const QList<QTreeWidgetItem *> &entries)
{
    QList<int> ids;
    for (const QTreeWidgetItem *entry : entries) {
        CKQNode *node = nullptr;
        ids.append(tree.rootNode()->getNodeFromTreeNode(node, entry) == 0 ? node->nodeID() : -1);
    }
    return ids;
}

QList<int> topLevelIds(const CCustomTree &tree)
{
    QList<QTreeWidgetItem *> entries;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        entries.append(tree.topLevelItem(i));
    return idsOfEntries(tree, entries);
}

/// The page ids of the entries beneath a node, in display order.
QList<int> shownBeneath(const CCustomTree &tree, int module, int pageId)
{
    const CKQNode *node = findNode(tree, module, pageId);
    // A missing or hidden node gives {-1}, which keeps it apart from a shown node without
    // children, which gives an empty list.
    if (!node || !node->treeNode())
        return {-1};
    QList<QTreeWidgetItem *> entries;
    for (int i = 0; i < node->treeNode()->childCount(); ++i)
        entries.append(node->treeNode()->child(i));
    return idsOfEntries(tree, entries);
}

/// Every node in display order, hidden ones included.
std::vector<const CKQNode *> allNodes(const CCustomTree &tree)
{
    std::vector<const CKQNode *> nodes;
    // Walks depth first without a stack: down to the first child, otherwise up until some ancestor
    // has a next sibling. The top nodes are siblings of the root, so the climb ends in nullptr
    // after the last of them. A tree without a root gives an empty list.
    for (const CKQNode *node = tree.rootNode(); node;) {
        nodes.push_back(node);
        if (node->getFirstChild()) {
            node = node->getFirstChild();
            continue;
        }
        while (node && !node->getNextSibling())
            node = node->getParent();
        node = node ? node->getNextSibling() : nullptr;
    }
    return nodes;
}

int entryCount(const CCustomTree &tree)
{
    int count = 0;
    // The iterator takes a non-const widget, hence the cast; nothing is changed. It also visits
    // entries beneath collapsed ones, so the count does not depend on expansion.
    for (QTreeWidgetItemIterator it(const_cast<CCustomTree *>(&tree)); *it; ++it)
        ++count;
    return count;
}

// Holds an English tree that is not built yet, so that a test can still change the language or
// write files first. Node changes are collected in the order in which they are raised.
class CustomTreeFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // The list has to come before the index, since an index outside the list is ignored.
        tree.setLanguageList(LANGUAGES);
        tree.setLanguageIndex(LANGUAGE_ENG);
        QObject::connect(&tree, &CBaseTree::OnTreeNodeChange,
                         [this](QObject *, qint32 module, qint32 pageId, qint32 type) {
                             changes.push_back({module, pageId, type});
                         });
    }

    void build(const QString &file = FIXTURE_TREE) { tree.createCustomTree(file); }
    CKQNode *node(int module, int pageId) { return findNode(tree, module, pageId); }
    QString textOf(int module, int pageId)
    {
        const CKQNode *found = node(module, pageId);
        return found ? found->text() : u"(none)"_qs;
    }
    sTriple activeNode()
    {
        // The start value -7 differs from the -1 returned on failure, so a call that reports
        // success without filling its outputs is visible in the result.
        sTriple triple{-7, -7, -7};
        if (tree.getActiveNode(triple.module, triple.pageId, triple.type) != 0)
            return {-1, -1, -1};
        return triple;
    }

    // Declared before the tree and therefore destroyed after it.
    CTreeFiles files;
    CCustomTree tree;
    std::vector<sTriple> changes;
};
} // namespace

// Building and grafting -------------------------------------------------------------------

TEST_F(CustomTreeFixture, GraftsTakeTheirNumberAsModuleSoRepeatedPagesAreToldApart)
{
    build();
    EXPECT_EQ(topLevelIds(tree), (QList<int>{100, 200, 300, 400}));
    ASSERT_NE(node(0, 200), nullptr);
    // The grafted pages 1001 and 1003 come before 210, the node's own child from the custom file.
    EXPECT_EQ(shownBeneath(tree, 0, 200), (QList<int>{1001, 1003, 210}));
    EXPECT_EQ(shownBeneath(tree, 0, 1001), (QList<int>{1002}));
    // The node that carries a graft takes the graft's number too. The graft under 200 is number 0,
    // so 200 stays in module 0, while 300 and 400 move to modules 1 and 2 and can no longer be
    // found under 0.
    EXPECT_EQ(node(0, 300), nullptr);
    EXPECT_EQ(shownBeneath(tree, 1, 300), (QList<int>{1001, 1003}));
    EXPECT_EQ(shownBeneath(tree, 2, 400), (QList<int>{5001, 5002}));
    EXPECT_NE(node(0, 1001), node(1, 1001));
    // Index -1 marks a node of the custom file itself; grafted nodes carry the position of their
    // base tree. It is independent of the module: modules 0 and 1 both graft base tree 0.
    EXPECT_EQ(node(0, 100)->baseTreeIndex(), -1);
    EXPECT_EQ(node(1, 1002)->baseTreeIndex(), 0);
    EXPECT_EQ(node(2, 5002)->baseTreeIndex(), 1);
    // Levels continue through the graft: 200 is at level 0, 1001 at 1 and 1002 at 2.
    EXPECT_EQ(node(0, 1002)->level(), 2);
    EXPECT_EQ(tree.configFileName(), FIXTURE_TREE);
}

namespace
{
struct sCustomTextCase
{
    const char *name;
    int languageIndex;
    std::vector<std::pair<sTriple, const char *>> texts;
};

class CustomTreeTexts
    : public CustomTreeFixture
    , public testing::WithParamInterface<sCustomTextCase>
{
};
} // namespace

TEST_P(CustomTreeTexts, EveryNodeShowsTheTextOfItsSource)
{
    const sCustomTextCase &c = GetParam();
    // Set before the build, so this covers texts read while building and not a later switch.
    tree.setLanguageIndex(c.languageIndex);
    build();
    for (const auto &[triple, text] : c.texts) {
        const CKQNode *found = node(triple.module, triple.pageId);
        ASSERT_NE(found, nullptr) << triple.pageId;
        EXPECT_EQ(found->text(), QString::fromUtf8(text));
        EXPECT_EQ(found->treeNode()->text(0), QString::fromUtf8(text));
    }
}

// The French case mixes three outcomes: the custom node shows the same text as in English, the
// first base tree has no texts and gives "<error>", and the second shows the same text in each
// case.
INSTANTIATE_TEST_SUITE_P(Languages, CustomTreeTexts, testing::Values(
    sCustomTextCase{"english", LANGUAGE_ENG, {{{0, 100, 0}, "Start"}, {{0, 210, 0}, "First child"},
              {{0, 1001, 0}, "Seven one"}, {{1, 1003, 0}, "data"}, {{2, 5001, 0}, "Group one"}}},
    sCustomTextCase{"german", LANGUAGE_GER, {{{0, 100, 0}, "Anfang"}, {{0, 210, 0}, "Erstes Kind"},
              {{0, 1001, 0}, "Sieben eins"}, {{1, 1003, 0}, "Daten"},
              {{2, 5001, 0}, "Group one"}}},
    sCustomTextCase{"frenchWithoutBaseTexts", LANGUAGE_FRA, {{{0, 100, 0}, "Start"},
              {{0, 1001, 0}, "<error>"}, {{2, 5001, 0}, "Group one"}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CustomTreeFixture, LanguageSwitchWhoseBaseTextsCannotBeReadKeepsEveryText)
{
    build();
    tree.setLanguageIndex(LANGUAGE_GER);
    ASSERT_EQ(textOf(0, 100), u"Anfang"_qs);
    tree.setLanguageIndex(LANGUAGE_FRA);             // there is no Seven.FRA
    // The index moves on even though the texts stay German. Building in French from the start
    // gives "<error>" for the same base nodes instead, as the case frenchWithoutBaseTexts shows.
    EXPECT_EQ(tree.languageIndex(), LANGUAGE_FRA);
    EXPECT_EQ(textOf(0, 100), u"Anfang"_qs);
    EXPECT_EQ(textOf(1, 1001), u"Sieben eins"_qs);
    EXPECT_EQ(node(0, 100)->treeNode()->text(0), u"Anfang"_qs);
}

TEST_F(CustomTreeFixture, LanguageIndexThatIsCurrentOrOutsideTheListChangesNothing)
{
    build();
    // The rename serves as a probe: reloading the texts would bring back "Start", so "renamed"
    // surviving shows that nothing was read again.
    ASSERT_EQ(tree.setNodeText(0, 100, 0, u"renamed"_qs), 0);
    // The list has seven entries, so its size, 7, is the first index past the end.
    for (const int index : {LANGUAGE_ENG, int(LANGUAGES.size()), -1}) {
        tree.setLanguageIndex(index);
        EXPECT_EQ(tree.languageIndex(), LANGUAGE_ENG) << index;
        EXPECT_EQ(textOf(0, 100), u"renamed"_qs) << index;
    }
    // A real switch does reload the texts and overwrites the rename.
    tree.setLanguageIndex(LANGUAGE_GER);
    EXPECT_EQ(textOf(0, 100), u"Anfang"_qs);
}

TEST_F(CustomTreeFixture, CustomTextFileTakesTheLanguageAsExtension)
{
    files.write(u"KQ_Txt/Nav.ENG"_qs, "0 \"Home\"\n");
    files.write(u"KQ_Txt/Nav.GER"_qs, "0 \"Heim\"\n");
    // The fields of a Tree line used here are the level first, the text id third, the page id
    // fourth and the id of the base tree to graft fifth, with -1 for none. Node B asks for text id
    // 1, which the text files lack, and so shows "<error>".
    const QString file = files.write(u"KQ_Ini/Nav.ini"_qs,
                                     "[TreeVersion]\nType=Custom\n[CustomTreeID]\n"
                                     "CTTxtFile=..\\KQ_Txt\\Nav.txt\n"
                                     "[Tree]\nA=0;0;0;600;-1\nB=0;0;1;601;-1\n");
    build(file);
    // The path is resolved against the folder of the ini file and keeps the extension .txt; the
    // language extension is only applied when the texts are read.
    EXPECT_EQ(tree.languageFile(), files.path(u"KQ_Txt/Nav.txt"_qs));
    EXPECT_EQ(textOf(0, 600), u"Home"_qs);
    EXPECT_EQ(textOf(0, 601), u"<error>"_qs);
    tree.setLanguageIndex(LANGUAGE_GER);
    EXPECT_EQ(textOf(0, 600), u"Heim"_qs);
}

TEST_F(CustomTreeFixture, SecondBuildLeavesNoStaleEntriesAndNumbersGraftsAfresh)
{
    build();
    const int entriesOfOneBuild = entryCount(tree);
    build();
    EXPECT_EQ(topLevelIds(tree), (QList<int>{100, 200, 300, 400}));
    EXPECT_EQ(entryCount(tree), entriesOfOneBuild);
    // With nothing hidden each node has exactly one entry, so a stale entry would make the two
    // counts differ.
    EXPECT_EQ(entryCount(tree), int(allNodes(tree).size()));
    EXPECT_NE(node(1, 300), nullptr);
    EXPECT_NE(node(2, 400), nullptr);
    // Base tree 0 is grafted under 200 and 300. If the hosts of the first build were still listed,
    // there would be four.
    EXPECT_EQ(tree.baseTree(0).graftNodes.size(), 2);
}

TEST_F(CustomTreeFixture, FileWithoutBaseTreesKeepsTheBaseTreesOfTheEarlierBuild)
{
    build();
    // Has no BaseTrees section, yet its node asks for base tree 7. The graft succeeds only because
    // the base trees of the first build are still loaded.
    const QString other = files.write(u"Other.ini"_qs, "[TreeVersion]\nType=Custom\n"
                                                       "[Tree]\nA=0;0;0;600;7\n[ENG]\nT0=Other\n");
    build(other);
    EXPECT_EQ(topLevelIds(tree), (QList<int>{600}));
    EXPECT_EQ(shownBeneath(tree, 0, 600), (QList<int>{1001, 1003}));
    EXPECT_EQ(textOf(0, 1003), u"data"_qs);
    // The base trees stay, but their list of hosts starts anew and holds only the node of this
    // build.
    EXPECT_EQ(tree.baseTree(0).graftNodes, (QList<CKQNode *>{node(0, 600)}));
}

TEST_F(CustomTreeFixture, AddedNodesBecomeRootSiblingsOrChildrenAndGraftByTheirId)
{
    // Has to come before the nodes are added, because addChild below looks up base tree 7 at once.
    ASSERT_EQ(tree.setBaseTrees({QStringLiteral(QVN_FIXTURE_DIR
                                                "/trees/KQ_Ini/SevenBase.ini")}), 0);
    CKQNode *root = tree.add(nullptr, 10, u"root"_qs);
    ASSERT_NE(root, nullptr);
    // Without a preceding node, add can only create the root. Once there is one it refuses and
    // returns nullptr.
    EXPECT_EQ(tree.add(nullptr, 11, u"second root"_qs), nullptr);
    CKQNode *child = tree.addChild(root, 12, u"child"_qs, 7);
    CKQNode *sibling = tree.add(root, 13, u"sibling"_qs);
    EXPECT_EQ(topLevelIds(tree), (QList<int>{10, 13}));
    EXPECT_EQ(shownBeneath(tree, 0, 10), (QList<int>{12}));
    EXPECT_EQ(shownBeneath(tree, 0, 12), (QList<int>{1001, 1003}));
    EXPECT_EQ(child->level(), 1);
    EXPECT_EQ(sibling->treeNode()->text(0), u"sibling"_qs);
    tree.setLanguageIndex(LANGUAGE_GER);
    EXPECT_EQ(textOf(0, 1001), u"Sieben eins"_qs);
    EXPECT_EQ(textOf(0, 12), u"child"_qs);        // named by the owner, no text id
}

// Broken files ----------------------------------------------------------------------------

namespace
{
// One faulty custom file and what is left of the tree after building it.
struct sBrokenCase
{
    const char *name;
    const char *content;             ///< nullptr: no file at all
    bool typeError;
    int branchesResult;              ///< of building the Tree section; -1: nothing to build
    std::vector<int> built;          ///< the custom nodes that exist afterwards
};

class CustomTreeBroken : public CustomTreeFixture, public testing::WithParamInterface<sBrokenCase>
{
};
} // namespace

TEST_P(CustomTreeBroken, BuildStopsAtTheFaultAndKeepsWhatCameBefore)
{
    const sBrokenCase &c = GetParam();
    // A base tree whose first line is good and whose second cannot be parsed. It is written for
    // every case, but only failedGraftStops refers to it.
    files.write(u"Bad.ini"_qs, "[TreeVersion]\nType=Basis\n[BaseTreeID]\nBTID=9\n"
                               "[Tree]\nA=0;0;0;11\nB=bad\n[ENG]\nT0=base\n");
    const QString file = files.path(u"Custom.ini"_qs);
    // The texts are appended here, so each content can end with its Tree section.
    if (c.content)
        files.write(u"Custom.ini"_qs, QByteArray(c.content) + "[ENG]\nT0=zero\nT1=one\n");
    const CMessageBoxRecorder boxes;

    build(file);
    ASSERT_EQ(boxes.count(), c.typeError ? 1 : 0);
    if (c.typeError) {
        EXPECT_EQ(boxes.last().text, u"Tree file type error!"_qs);
    }
    for (const int id : c.built)
        EXPECT_NE(node(0, id), nullptr) << id;
    // Counts only nodes of the custom file, so whatever a failed graft left behind does not
    // disturb the comparison. Together with the lookups above it shows that exactly the expected
    // nodes exist.
    int customNodes = 0;
    for (const CKQNode *built : allNodes(tree))
        customNodes += built->baseTreeIndex() == -1 ? 1 : 0;
    EXPECT_EQ(customNodes, int(c.built.size()));
    if (c.branchesResult < 0) {
        EXPECT_EQ(tree.rootNode(), nullptr);
        return;
    }
    // build() gives no result, so the Tree section is built a second time directly to read its
    // return value. The first tree has to go beforehand, or its nodes would satisfy the lookups
    // below.
    tree.deleteTree();
    EXPECT_EQ(tree.getCustomTreeBranches(CIniFile(file)), c.branchesResult);
    for (const int id : c.built)
        EXPECT_NE(node(0, id), nullptr) << id;
}

// Result 1 means that building stopped early: in lineThatDoesNotParse line C is valid, but 602 is
// missing because B failed before it. The last two cases differ in the base file: one that breaks
// while being grafted stops the build after 600, while one that does not exist is passed over with
// result 0, so 601 is still built.
INSTANTIATE_TEST_SUITE_P(Files, CustomTreeBroken, testing::Values(
    sBrokenCase{.name = "missingFile", .content = nullptr, .typeError = false,
                .branchesResult = -1, .built = {}},
    sBrokenCase{.name = "wrongType",
                .content = "[TreeVersion]\nType=Basis\n[Tree]\nA=0;0;0;600;-1\n",
                .typeError = true, .branchesResult = -1, .built = {}},
    sBrokenCase{.name = "lineThatDoesNotParse",
                .content = "[TreeVersion]\nType=Custom\n[Tree]\n"
                           "A=0;0;0;600;-1\nB=0;0;1;6x1;-1\nC=0;0;1;602;-1\n",
                .typeError = false, .branchesResult = 1, .built = {600}},
    sBrokenCase{.name = "levelWithoutANodeAbove",
                .content = "[TreeVersion]\nType=Custom\n[Tree]\n"
                           "A=0;0;0;600;-1\nB=2;0;1;601;-1\n",
                .typeError = false, .branchesResult = 1, .built = {600}},
    sBrokenCase{.name = "levelBeyondTheStack",
                .content = "[TreeVersion]\nType=Custom\n[Tree]\n"
                           "A=0;0;0;600;-1\nB=1;0;1;601;-1\nC=255;0;1;602;-1\n",
                .typeError = false, .branchesResult = 1, .built = {600, 601}},
    sBrokenCase{.name = "failedGraftStops",
                .content = "[TreeVersion]\nType=Custom\n[BaseTrees]\nB=Bad.ini\n"
                           "[Tree]\nA=0;0;0;600;9\nB=0;0;1;601;-1\n",
                .typeError = false, .branchesResult = 1, .built = {600}},
    sBrokenCase{.name = "missingBaseFileGraftsNothing",
                .content = "[TreeVersion]\nType=Custom\n[BaseTrees]\n"
                           "B=Missing.ini\n[Tree]\nA=0;0;0;600;9\nB=0;0;1;601;-1\n",
                .typeError = false, .branchesResult = 0, .built = {600, 601}}),
    [](const auto &info) { return std::string(info.param.name); });

// Hiding, showing, selecting --------------------------------------------------------------

TEST_F(CustomTreeFixture, HiddenSubtreeLosesItsEntriesAndShowsBackAtItsPlace)
{
    build();
    EXPECT_EQ(tree.hideNode(0, 200, 0), 0);
    EXPECT_EQ(topLevelIds(tree), (QList<int>{100, 300, 400}));
    // Hiding 200 takes the entries of its whole subtree, including 1002 two levels down. The nodes
    // themselves remain and can still be found.
    for (const int id : {200, 1001, 1002, 1003, 210}) {
        EXPECT_EQ(node(0, id)->treeNode(), nullptr) << id;
        EXPECT_FALSE(node(0, id)->isVisible()) << id;
    }
    // The call succeeds because the node exists, although nothing appears. Callers therefore have
    // to show parents before children.
    EXPECT_EQ(tree.showNode(0, 1001, 0), 0);         // its parent is hidden
    EXPECT_FALSE(node(0, 1001)->isVisible());

    EXPECT_EQ(tree.showNode(0, 200, 0), 0);
    EXPECT_EQ(topLevelIds(tree), (QList<int>{100, 200, 300, 400}));
    // Showing brings back the one node only; its descendants stay hidden until each is shown.
    EXPECT_TRUE(shownBeneath(tree, 0, 200).isEmpty());
    // Shown in reverse order on purpose: 1001 still lands before 210, because the place comes from
    // the node order and not from the order of the calls.
    EXPECT_EQ(tree.showNode(0, 210, 0), 0);
    EXPECT_EQ(tree.showNode(0, 1001, 0), 0);
    EXPECT_EQ(shownBeneath(tree, 0, 200), (QList<int>{1001, 210}));
    EXPECT_TRUE(shownBeneath(tree, 0, 1001).isEmpty());
    EXPECT_EQ(node(0, 1001)->level(), 1);

    // Result 1 means that no node has this address, be it an unknown page or an unused module.
    EXPECT_EQ(tree.hideNode(0, 999, 0), 1);
    EXPECT_EQ(tree.showNode(5, 200, 0), 1);
}

TEST_F(CustomTreeFixture, TopNodesShownAgainKeepTheFileOrder)
{
    build();
    for (const sTriple &triple : {sTriple{0, 100, 0}, {1, 300, 0}, {2, 400, 0}})
        ASSERT_EQ(tree.hideNode(triple.module, triple.pageId, triple.type), 0);
    EXPECT_EQ(topLevelIds(tree), (QList<int>{200}));
    // The order 400, 100, 300 covers inserting after the last entry, before the first and between
    // two others.
    EXPECT_EQ(tree.showNode(2, 400, 0), 0);          // the last top node
    EXPECT_EQ(tree.showNode(0, 100, 0), 0);
    EXPECT_EQ(tree.showNode(1, 300, 0), 0);
    EXPECT_EQ(topLevelIds(tree), (QList<int>{100, 200, 300, 400}));
}

TEST_F(CustomTreeFixture, SelectingByPageIdRaisesTheNodeEvent)
{
    build();
    // Connected after the build, so only signals caused by the selection are counted.
    int currentItemChanges = 0;
    int selectionChanges = 0;
    QObject::connect(&tree, &QTreeWidget::currentItemChanged,
                     [&currentItemChanges] { ++currentItemChanges; });
    QObject::connect(&tree, &QTreeWidget::itemSelectionChanged,
                     [&selectionChanges] { ++selectionChanges; });
    EXPECT_EQ(tree.setActiveNode(1, 1003, 0), 0);
    EXPECT_EQ(changes, (std::vector<sTriple>{{1, 1003, 0}}));
    EXPECT_EQ(currentItemChanges, 1);              // the view's own signals still come
    EXPECT_EQ(selectionChanges, 1);
    EXPECT_EQ(activeNode(), (sTriple{1, 1003, 0}));
    EXPECT_EQ(tree.setActiveNode(0, 999, 0), 1);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(CustomTreeFixture, ActivatingAHiddenNodeFailsAndKeepsTheSelection)
{
    build();
    ASSERT_EQ(tree.setActiveNode(0, 100, 0), 0);
    ASSERT_EQ(tree.hideNode(0, 210, 0), 0);
    // Drops the event of selecting 100, so that an event raised by the failing call would stand
    // out.
    changes.clear();
    EXPECT_EQ(tree.setActiveNode(0, 210, 0), 1);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(activeNode(), (sTriple{0, 100, 0}));
}

TEST_F(CustomTreeFixture, ActiveNodeWithNothingSelectedLeavesTheOutputs)
{
    build();
    // Any value that the call would not write by itself will do; the test is that failure leaves
    // it alone.
    int module = -7;
    int pageId = -7;
    int type = -7;
    EXPECT_EQ(tree.getActiveNode(module, pageId, type), 1);
    EXPECT_EQ(module, -7);
    EXPECT_EQ(pageId, -7);
    EXPECT_EQ(type, -7);
}

TEST_F(CustomTreeFixture, RefusedChangeKeepsTheSelectionForCallsAndKeys)
{
    build();
    ASSERT_EQ(tree.setActiveNode(0, 100, 0), 0);
    changes.clear();
    std::vector<sTriple> asked;
    bool allow = false;
    QObject::connect(&tree, &CBaseTree::OnTreeNodeChanging,
                     [&](QObject *, qint32 module, qint32 pageId, qint32 type, bool &allowChange) {
                         asked.push_back({module, pageId, type});
                         allowChange = allow;
                     });
    // Returns 0 although the change is refused: the result tells that the node could be addressed,
    // not that the selection moved.
    EXPECT_EQ(tree.setActiveNode(1, 300, 0), 0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&tree, &down);
    // The second question names 200, the entry below 100. Had the refused call moved the current
    // item to 300, the key would have asked for an entry further down.
    EXPECT_EQ(asked, (std::vector<sTriple>{{1, 300, 0}, {0, 200, 0}}));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(activeNode(), (sTriple{0, 100, 0}));
    // The widget's own selection is checked as well, since it could drift away from the node
    // reported as active.
    EXPECT_EQ(tree.selectedItems(), (QList<QTreeWidgetItem *>{node(0, 100)->treeNode()}));

    allow = true;
    QApplication::sendEvent(&tree, &down);
    EXPECT_EQ(changes, (std::vector<sTriple>{{0, 200, 0}}));
    EXPECT_EQ(activeNode(), (sTriple{0, 200, 0}));
}

TEST_F(CustomTreeFixture, NodeEditedEventCanChangeTheNewText)
{
    build();
    // The text is passed by reference, so what the handler leaves in it ends up in both the node
    // and its entry.
    QObject::connect(&tree, &CBaseTree::OnTreeNodeEdited,
                     [](QObject *, qint32, qint32, qint32, QString &text) { text += u'!'; });
    EXPECT_EQ(tree.setNodeText(0, 100, 0, u"Begin"_qs), 0);
    EXPECT_EQ(textOf(0, 100), u"Begin!"_qs);
    EXPECT_EQ(node(0, 100)->treeNode()->text(0), u"Begin!"_qs);
    EXPECT_EQ(tree.setNodeText(0, 999, 0, u"x"_qs), 1);
}

TEST_F(CustomTreeFixture, ExpandToLevelReachesThatLevelBelowEveryTopNode)
{
    build();
    // With false only the nodes at exactly level 1 are expanded; their parents at level 0 stay
    // collapsed.
    tree.expandToLevel(1, false);
    EXPECT_TRUE(node(0, 1001)->treeNode()->isExpanded());
    EXPECT_TRUE(node(1, 1001)->treeNode()->isExpanded());
    EXPECT_FALSE(node(0, 200)->treeNode()->isExpanded());
    EXPECT_FALSE(node(2, 400)->treeNode()->isExpanded());

    tree.collapseAll();
    // With true the levels below are expanded too: 400 is at level 0 and 1001 at level 1.
    tree.expandToLevel(0, true);
    EXPECT_TRUE(node(2, 400)->treeNode()->isExpanded());
    EXPECT_TRUE(node(1, 1001)->treeNode()->isExpanded());
}

// The shipped tree files ------------------------------------------------------------------

namespace
{
struct sShippedTree
{
    const char *file;
    std::vector<int> pageIds;        ///< what the shell addresses with module 0
};

// Eight fixed ids plus a pair for each k: 22110 and 22111 for k = 0, up to 22180 and 22181 for k =
// 7, which makes 24. The group node 22300 also exists in the tree but is not listed.
std::vector<int> parameterPageIds()
{
    std::vector<int> ids = {22001, 22100, 22112, 22200, 22201, 22301, 22302, 22303};
    for (int k = 0; k < 8; ++k) {
        ids.push_back(22110 + 10 * k);
        ids.push_back(22111 + 10 * k);
    }
    return ids;
}

const std::vector<sShippedTree> &shippedTrees()
{
    // The spelling has to match the file names exactly, including the capital in
    // "DevTreeConf.Ini", because the names are compared with the folder listing.
    static const std::vector<sShippedTree> trees = {
        {"DiagTreeConf.ini", {20001, 20002, 20003, 20005}},
        {"ToolsTreeConf.ini", {21001, 21002, 21003, 21005}},
        {"DevTreeConf.Ini", {50001, 50002, 50003, 50004}},
        {"ParamTreeConf.ini", parameterPageIds()},
    };
    return trees;
}

void buildShipped(CCustomTree &tree, const char *file, int languageIndex)
{
    tree.setLanguageList(LANGUAGES);
    tree.setLanguageIndex(languageIndex);
    tree.createCustomTree(SHIPPED_INI + QString::fromUtf8(file));
}

// Display order makes position i stand for the same node in every language, which the comparison
// of translations relies on.
QStringList textsOf(const CCustomTree &tree)
{
    QStringList texts;
    for (const CKQNode *node : allNodes(tree))
        texts.append(node->text());
    return texts;
}
} // namespace

TEST(ShippedTrees, EveryTreeFileOfTheInstallationIsChecked)
{
    QStringList checked;
    for (const sShippedTree &shipped : shippedTrees())
        checked.append(QString::fromUtf8(shipped.file));
    // Fails when a tree file is added to the folder without an entry in shippedTrees(), and also
    // when a listed one is gone. Both lists are sorted, so only the names count.
    QStringList present = QDir(SHIPPED_INI).entryList({u"*TreeConf*"_qs}, QDir::Files);
    present.sort();
    checked.sort();
    EXPECT_EQ(present, checked);
}

TEST(ShippedTrees, OfferEveryPageOfTheShellInEachLanguage)
{
    for (const sShippedTree &shipped : shippedTrees()) {
        QStringList english;
        // English has to come first, because the later languages are compared with the texts it
        // leaves in english.
        for (const int language : {LANGUAGE_ENG, LANGUAGE_GER, LANGUAGE_JPN, LANGUAGE_CHS,
                                   LANGUAGE_FRA}) {
            SCOPED_TRACE(std::string(shipped.file) + " in " + LANGUAGES[language].toStdString());
            const CMessageBoxRecorder boxes;
            CCustomTree tree;
            buildShipped(tree, shipped.file, language);
            EXPECT_EQ(boxes.count(), 0);
            for (const int pageId : shipped.pageIds) {
                const CKQNode *node = findNode(tree, 0, pageId);
                ASSERT_NE(node, nullptr) << pageId;
                EXPECT_NE(node->treeNode(), nullptr) << pageId;
            }
            const QStringList texts = textsOf(tree);
            EXPECT_EQ(entryCount(tree), int(texts.size()));
            for (const QString &text : texts) {
                EXPECT_FALSE(text.isEmpty());
                EXPECT_NE(text, u"<error>"_qs);
            }
            if (language == LANGUAGE_ENG)
                english = texts;
            else if (language == LANGUAGE_FRA)
                EXPECT_EQ(texts, english);               // no French texts: English
            else {
                int translated = 0;
                // value() gives an empty string past the end of the list, where indexing would be
                // invalid.
                for (qsizetype i = 0; i < texts.size(); ++i)
                    translated += texts[i] != english.value(i) ? 1 : 0;
                // Some texts may be the same in both languages, so more than half must differ.
                // With 5 texts, 5 / 2 is 2, so at least 3 are needed.
                EXPECT_GT(translated, texts.size() / 2);
            }
        }
    }
}

TEST(ShippedTrees, ParameterTreeFollowsTheMotorConfigurationInFileOrder)
{
    CCustomTree tree;
    buildShipped(tree, "ParamTreeConf.ini", LANGUAGE_ENG);
    // 22112 and the sets 22120 to 22180 are used alternately below: the page is hidden while eight
    // motors are shown, and shown when only the set 22110 is left.
    ASSERT_EQ(tree.hideNode(0, 22112, 0), 0);
    const QList<int> motorSets = {22110, 22120, 22130, 22140, 22150, 22160, 22170, 22180};
    EXPECT_EQ(shownBeneath(tree, 0, 22100), motorSets);

    // one motor with a table of eight speeds
    for (int k = 1; k < 8; ++k)
        ASSERT_EQ(tree.hideNode(0, 22110 + 10 * k, 0), 0);
    ASSERT_EQ(tree.showNode(0, 22112, 0), 0);
    ASSERT_EQ(tree.hideNode(0, 22201, 0), 0);
    ASSERT_EQ(tree.hideNode(0, 22200, 0), 0);
    EXPECT_EQ(shownBeneath(tree, 0, 22100), (QList<int>{22110, 22112}));
    EXPECT_EQ(topLevelIds(tree), (QList<int>{22001, 22100, 22300, 22303}));

    // eight motors again
    for (int k = 1; k < 8; ++k)
        ASSERT_EQ(tree.showNode(0, 22110 + 10 * k, 0), 0);
    for (int k = 1; k < 8; ++k)
        ASSERT_EQ(tree.showNode(0, 22111 + 10 * k, 0), 0);
    ASSERT_EQ(tree.hideNode(0, 22112, 0), 0);
    // Parent before child: showing 22201 while 22200 is hidden would report success and change
    // nothing. The loops above keep the same order for the motor sets and their pages.
    ASSERT_EQ(tree.showNode(0, 22200, 0), 0);
    ASSERT_EQ(tree.showNode(0, 22201, 0), 0);
    EXPECT_EQ(shownBeneath(tree, 0, 22100), motorSets);
    // 22111 was never hidden, the other seven pages came back through their own calls.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(shownBeneath(tree, 0, 22110 + 10 * k), (QList<int>{22111 + 10 * k}));
    EXPECT_EQ(topLevelIds(tree), (QList<int>{22001, 22100, 22200, 22300, 22303}));
    EXPECT_EQ(shownBeneath(tree, 0, 22200), (QList<int>{22201}));
}

// Renders the shipped trees for a look; runs only when QVN_SHOT_DIR names a folder.
TEST(ShippedTrees, RenderedForALook)
{
    const QString shotDir = qEnvironmentVariable("QVN_SHOT_DIR");
    if (shotDir.isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    const QStyle *style = QApplication::style();
    const QList<QIcon> images = {
        style->standardIcon(QStyle::SP_DirIcon),
        style->standardIcon(QStyle::SP_FileIcon),
        style->standardIcon(QStyle::SP_ComputerIcon),
        style->standardIcon(QStyle::SP_DriveHDIcon),
        style->standardIcon(QStyle::SP_ArrowRight),
        style->standardIcon(QStyle::SP_ArrowLeft),
        style->standardIcon(QStyle::SP_FileDialogDetailedView),
        style->standardIcon(QStyle::SP_FileDialogInfoView),
        style->standardIcon(QStyle::SP_MessageBoxWarning),
        style->standardIcon(QStyle::SP_MessageBoxInformation),
        style->standardIcon(QStyle::SP_BrowserReload),
    };
    for (const int language : {LANGUAGE_GER, LANGUAGE_ENG, LANGUAGE_JPN, LANGUAGE_CHS}) {
        QWidget panel;
        auto *layout = new QHBoxLayout(&panel);
        for (const sShippedTree &shipped : shippedTrees()) {
            // The panel is the parent and deletes the trees at the end of each language's pass.
            auto *tree = new CCustomTree(&panel);
            tree->setImages(images);
            tree->setReadOnly(true);
            buildShipped(*tree, shipped.file, language);
            tree->expandToLevel(0, false);
            tree->expandToLevel(1, false);
            // Of the listed trees, only the parameter tree has this page, so the others skip the
            // block. 22121 is the page beneath the second motor set, 22120.
            if (findNode(*tree, 0, 22100)) {
                ASSERT_EQ(tree->hideNode(0, 22112, 0), 0);
                ASSERT_EQ(tree->setActiveNode(0, 22121, 0), 0);
                tree->expandToLevel(0, false);
            }
            layout->addWidget(tree);
        }
        panel.resize(1000, 480);
        panel.show();
        // One picture per language with the trees side by side, for example trees_GER.png.
        const QString file = shotDir + u"/trees_"_qs + LANGUAGES[language] + u".png"_qs;
        EXPECT_TRUE(panel.grab().save(file)) << file.toStdString();
    }
}
