/*
 * Checks a tree widget that repeats a page tree, read from a text file, for a number of modules.
 * The fixture's open() sets the module count, opens a file and names the modules. The tests then
 * change the tree by page id and module number. Results are read back as displayed entries through
 * shown() and topEntries(), as node records through moduleNodes(), and as signals and recorded
 * message boxes. Node records and displayed entries are checked separately, because a hidden node
 * loses its entry while its record stays, and a module that moves must have its records
 * renumbered.
 */
#include "CKQTreeView.h"
#include "CKQNode.h"

#include "CMessageBoxRecorder.h"

#include "CFocusWindow.h"
#include "CTreeFiles.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// One module: Axis > Drive > (Motor, Encoder > Temperature), Controller.
const QByteArray MODULE_FILE = "FileVersion=2.0\n"
                               "# level;icon;second icon;text id;page id\n"
                               "0;0;1;0;100\n"
                               "1;2;3;1;110\n"
                               "\n"
                               "2;4;5;2;111\n"
                               "2;4;5;3;112\n"
                               "3;4;5;4;113\n"
                               "1;2;3;5;120\n"
                               "*TextSection*\n"
                               "[German]\n"
                               "Achse\nAntrieb\nMotor\nGeber\nTemperatur\nRegler\n"
                               "[English]\n"
                               "Axis=0\nDrive\nMotor\nEncoder\nTemperature\nController\n";

// A file opened without later renaming gives these lines per module. open() names the modules, so
// tests that use it expect "Axis 1" and so on in place of the first line.
const QStringList ONE_MODULE = {"Axis", " Drive", "  Motor", "  Encoder", "   Temperature",
                                " Controller"};

/// The entries in display order, each indented by its depth.
QStringList shown(CKQTreeView &tree)
{
    // One blank per level: a node on level 2, such as Motor, comes out as "  Motor".
    QStringList lines;
    // The iterator has no filter flags, so it goes depth first through collapsed entries too and
    // would also return entries merely flagged as hidden. A line missing from the result therefore
    // means that the entry has left the widget.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        lines.append(QString(CKQNode::entryLevel(*it), u' ') + (*it)->text(0));
    return lines;
}

QStringList topEntries(const CKQTreeView &tree)
{
    // Looks at the module entries alone, so a test of module order doesn't depend on the pages
    // below them.
    QStringList names;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        names.append(tree.topLevelItem(i)->text(0));
    return names;
}

class CKQTreeViewTest : public testing::Test
{
protected:
    // Every test starts with a fresh tree that has icons but no file.
    void SetUp() override
    {
        m_tree = std::make_unique<CKQTreeView>();
        // Six icons give the indexes 0 to 5, the range that the icon fields of MODULE_FILE use.
        // One picture serves for all of them because the tests compare the stored index, not the
        // image.
        const QIcon icon = qApp->style()->standardIcon(QStyle::SP_FileIcon);
        m_tree->setImages({icon, icon, icon, icon, icon, icon});
    }

    /// The module file with that many modules, named "Axis 1", "Axis 2", ...
    void open(int modules, const QByteArray &content = MODULE_FILE)
    {
        // The count comes before the file, so that a single open builds the tree for that many
        // modules.
        m_tree->setModulCount(modules);
        m_tree->openConfigFile(m_files.write("axis.tree", content));
        // The loop asks the tree for its count instead of using the parameter. After a failed open
        // the count is -1 and no name is set. A failed ASSERT_EQ leaves this helper but not the
        // calling test.
        for (int m = 0; m < m_tree->modulCount(); ++m)
            ASSERT_EQ(m_tree->setModulName(m, QStringLiteral("Axis %1").arg(m + 1)), 0);
    }
    /// Shown with a fixed size, so positions in the view mean something.
    void showTree()
    {
        // 600 pixels leave free space below three module entries, which the drop behind the last
        // module relies on.
        m_tree->resize(300, 600);
        m_tree->show();
        // Item rectangles depend on the finished layout, so the helper waits until the window is
        // on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_tree.get()));
    }
    // Goes from page id and module to the record, then to its displayed entry. The result is null
    // when no record is found and also when the record has no entry, as for a node below a hidden
    // parent. A caller that dereferences it needs a node that is currently shown.
    QTreeWidgetItem *entryOf(int pageId, int module)
    {
        sModuleNode *record = nullptr;
        int index = 0;
        return m_tree->getNodePtrFromPageID(pageId, module, record, index) ? record->entry
                                                                           : nullptr;
    }

    // Members are destroyed in reverse order: the tree goes first, while the temporary files and
    // the message box recorder still exist.
    CMessageBoxRecorder m_boxes;
    CTreeFiles m_files;
    std::unique_ptr<CKQTreeView> m_tree;
};

// Two modules of six nodes give twelve lines, with the second block following the complete first
// one.
TEST_F(CKQTreeViewTest, ShowsOneCopyOfThePagesPerModuleOneAfterAnother)
{
    open(2);
    EXPECT_EQ(m_tree->modulCount(), 2);
    // The version is held as a whole number, so "2.0" in the file reads as 20.
    EXPECT_EQ(m_tree->fileVersion(), 20);
    QStringList expected = ONE_MODULE;
    expected[0] = "Axis 1";
    QStringList second = ONE_MODULE;
    second[0] = "Axis 2";
    EXPECT_EQ(shown(*m_tree), expected + second);
    // Record 3 belongs to the fourth node line of the file, "2;4;5;3;112". Both modules use the
    // same page ids, and only the module number tells the copies apart.
    EXPECT_EQ(m_tree->moduleNodes(1).at(3).pageId, 112);
    EXPECT_EQ(m_tree->moduleNodes(1).at(3).module, 1);
    EXPECT_EQ(m_boxes.count(), 0);
}

// In the four field form the fields are level, icon, text id and page id. "0;3;0;100" is thus a
// top node with icon 3, text 0 and page 100.
TEST_F(CKQTreeViewTest, FourFieldLinesOfAnOlderFileTakeTheirIconFromTheSecondField)
{
    m_tree->openConfigFile(m_files.write("old.tree", "FileVersion=1.0\n0;3;0;100\n1;4;1;110\n"
                                                     "*TextSection*\n[English]\nAxis\nDrive\n"));
    EXPECT_EQ(shown(*m_tree), QStringList({"Axis", " Drive"}));
    EXPECT_EQ(m_tree->topLevelItem(0)->data(0, CBaseTree::ICON_INDEX_ROLE).toInt(), 3);
    EXPECT_EQ(m_tree->moduleNodes(0).at(1).pageId, 110);
}

// One faulty file with the outcome expected from makeTree(). The content leaves out the version
// line, which the test puts in front.
struct sFileCase
{
    const char *name;
    const char *content;              // nullptr: no such file
    // Return value of makeTree(). The same number can come with or without a box, so both are part
    // of a case.
    int result;
    const char *box;                  // the one box shown, or nullptr for none
};

// Combines the tree fixture with a parameter, so that the cases share open() and the recorders.
class CKQTreeViewFileFault : public CKQTreeViewTest, public testing::WithParamInterface<sFileCase>
{
};

TEST_P(CKQTreeViewFileFault, LeavesAnEmptyTreeWithTheSpecifiedResult)
{
    const sFileCase &c = GetParam();
    // A valid tree with two modules is built first. The checks for an empty tree and for the count
    // -1 then prove that a failed load discards what was there, rather than that nothing was ever
    // built.
    open(2);
    // a file without a version line would keep the version 2.0 of the file before
    const QString file = c.content
        ? m_files.write("fault.tree", QByteArray("FileVersion=1.0\n") + c.content)
        : m_files.path("missing.tree");
    m_boxes.clear();
    // Calls makeTree() directly to get its result code; openConfigFile() is covered by its own
    // test and shows a box for a missing file, which makeTree() doesn't.
    EXPECT_EQ(m_tree->makeTree(file, 2), c.result);
    EXPECT_EQ(m_tree->topLevelItemCount(), 0);
    // A failure resets the count to -1 although 2 was passed in.
    EXPECT_EQ(m_tree->modulCount(), -1);
    EXPECT_TRUE(m_tree->moduleNodes(0).isEmpty());
    // ASSERT stops the test here if no box came, since last() below needs one.
    ASSERT_EQ(m_boxes.count(), c.box ? 1 : 0);
    if (c.box) {
        EXPECT_EQ(m_boxes.last().text, QString::fromLatin1(c.box));
        EXPECT_EQ(m_boxes.last().caption, "Error...");
        EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    }
}

// Version 1.0 expects four fields, so five fields give result 10. Result 7 covers the texts: with
// a box when the text section is absent or stands before the nodes, without one when the section
// has no English part. Result 9 covers bad node lines, among them a field that isn't a number, a
// first node below level 0 and a level that grows by more than one, as from 0 to 2. A single node
// line gives 6.
INSTANTIATE_TEST_SUITE_P(
    Files, CKQTreeViewFileFault,
    testing::Values(
        sFileCase{"fiveFieldsInVersionOne", "0;0;1;0;100\n1;2;3;1;110\n"
                  "*TextSection*\n[English]\nAxis\nDrive\n", 10, "Tree file version conflict."},
        sFileCase{"noTextSection", "0;0;0;100\n1;2;1;110\n[English]\nAxis\nDrive\n", 7,
                  "Tree texte not found."},
        sFileCase{"textSectionFirst", "*TextSection*\n0;0;0;100\n[English]\nAxis\n", 7,
                  "Tree texte not found."},
        sFileCase{"missingFile", nullptr, 4, nullptr},
        sFileCase{"oneNodeLine", "0;0;0;100\n*TextSection*\n[English]\nAxis\n", 6, nullptr},
        sFileCase{"noEnglishTexts", "0;0;0;100\n1;2;1;110\n*TextSection*\n[German]\nAchse\n", 7,
                  nullptr},
        sFileCase{"fieldNotANumber", "0;0;0;100\n1;x;1;110\n*TextSection*\n[English]\nA\nB\n",
                  9, nullptr},
        sFileCase{"levelSkipped", "0;0;0;100\n2;2;1;110\n*TextSection*\n[English]\nA\nB\n", 9,
                  nullptr},
        sFileCase{"firstNodeBelowTop", "1;0;0;100\n1;2;1;110\n*TextSection*\n[English]\nA\n",
                  9, nullptr},
        sFileCase{"levelBeyondStack", "0;0;0;100\n255;2;1;110\n*TextSection*\n[English]\nA\n",
                  9, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// A failed open leaves the count at -1. The next open then displays nothing, but its file is
// remembered: setting a count afterwards builds the tree from it without another open.
TEST_F(CKQTreeViewTest, OpeningAMissingFileSaysSoAndLaterOpensWaitForAModuleCount)
{
    m_tree->openConfigFile(m_files.path("missing.tree"));
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().text,
              "File " + m_files.path("missing.tree") + " not found or invalid.");
    EXPECT_EQ(m_tree->modulCount(), -1);
    m_tree->openConfigFile(m_files.write("axis.tree", MODULE_FILE));
    // Still empty although the file is valid, because the count is -1.
    EXPECT_EQ(m_tree->topLevelItemCount(), 0);
    m_tree->setModulCount(1);
    EXPECT_EQ(shown(*m_tree), ONE_MODULE);
}

// Unlike a faulty file, a refused count leaves the existing tree as it was.
TEST_F(CKQTreeViewTest, ModuleCountOutsideTheLimitsIsRefusedAndTheTreeKept)
{
    open(2);
    // Two values below the allowed range and the first one above it, which is 33 for the limit of
    // 32.
    for (const int count : {0, -1, CKQTreeView::MODULE_LIMIT + 1}) {
        m_tree->setModulCount(count);
        EXPECT_EQ(m_tree->modulCount(), 2) << count;
        // The file is the one already displayed, so the count is the sole reason for the refusal.
        EXPECT_EQ(m_tree->makeTree(m_tree->configFileName(), count),
                  CKQTreeView::TV_MODULE_LIMIT) << count;
        EXPECT_EQ(m_tree->topLevelItemCount(), 2) << count;
    }
}

TEST_F(CKQTreeViewTest, TextIdsBeyondTheTextsShowThePlaceholder)
{
    // English has three texts, German one: ids 1 and 2 lie beyond the German texts, 7 beyond all
    m_tree->openConfigFile(m_files.write("short.tree", "0;0;0;100\n1;1;1;110\n1;1;7;120\n"
                                                       "1;1;-1;130\n1;1;2;140\n*TextSection*\n"
                                                       "[German]\nAchse\n"
                                                       "[English]\nAxis\nDrive\nMotor\n"));
    // The ids in file order are 0, 1, 7, -1 and 2. English has texts for 0 to 2, so 7 and the
    // negative id show the placeholder.
    EXPECT_EQ(shown(*m_tree), QStringList({"Axis", " Drive", " ????", " ????", " Motor"}));
    // German has a text for id 0 alone. Drive and Motor therefore turn into placeholders as well,
    // instead of keeping their English texts.
    m_tree->setLanguage(CKQTreeView::E_GERMAN);
    EXPECT_EQ(shown(*m_tree), QStringList({"Achse", " ????", " ????", " ????", " ????"}));
}

// The switch also replaces the names given by open(): the second module's entry reads "Achse"
// afterwards, not "Axis 2".
TEST_F(CKQTreeViewTest, LanguageSwitchRenamesEveryModule)
{
    open(2);
    m_tree->setLanguage(CKQTreeView::E_GERMAN);
    EXPECT_EQ(m_tree->getLanguageStr(), "German");
    // Six lines per module put the last line of the first module at index 5 and the second
    // module's first two at 6 and 7. The slice thus covers both modules.
    EXPECT_EQ(shown(*m_tree).mid(5, 3), QStringList({" Regler", "Achse", " Antrieb"}));
}

TEST_F(CKQTreeViewTest, ShowingAHiddenNodeRestoresItsVisibleDescendantsInOrder)
{
    open(2);
    m_tree->hideNode(110, 1);
    EXPECT_EQ(shown(*m_tree).mid(6), QStringList({"Axis 2", " Controller"}));
    m_tree->showNode(110, 1);
    EXPECT_EQ(shown(*m_tree).mid(6), QStringList({"Axis 2", " Drive", "  Motor", "  Encoder",
                                                  "   Temperature", " Controller"}));
    // The first module has a node with the same page id, which must not be touched.
    EXPECT_EQ(shown(*m_tree).mid(0, 6).at(1), " Drive");
}

// Hiding a node is remembered separately from hiding its parent. Showing the parent brings back
// just those descendants that weren't hidden themselves.
TEST_F(CKQTreeViewTest, ADescendantHiddenOnItsOwnStaysHiddenWithItsDescendants)
{
    open(1);
    // Encoder is hidden before its parent Drive, so that it's already gone when Drive is hidden
    // and later shown.
    m_tree->hideNode(112, 0);
    m_tree->hideNode(110, 0);
    m_tree->showNode(110, 0);
    // Encoder stays away, and Temperature with it, although Temperature was never hidden itself.
    EXPECT_EQ(shown(*m_tree), QStringList({"Axis 1", " Drive", "  Motor", " Controller"}));
    m_tree->showNode(112, 0);
    EXPECT_EQ(shown(*m_tree), QStringList({"Axis 1", " Drive", "  Motor", "  Encoder",
                                           "   Temperature", " Controller"}));
}

// Motor is shown after Encoder and still ends up in front of it. The position comes from the order
// of the nodes in the file, not from the order of the calls; simply appending would give Encoder,
// Motor.
TEST_F(CKQTreeViewTest, AShownNodeReturnsToItsPlaceAmongItsSiblings)
{
    open(1);
    m_tree->hideNode(111, 0);
    m_tree->hideNode(112, 0);
    m_tree->showNode(112, 0);
    m_tree->showNode(111, 0);
    EXPECT_EQ(shown(*m_tree), QStringList({"Axis 1", " Drive", "  Motor", "  Encoder",
                                           "   Temperature", " Controller"}));
}

// Temperature lies below Encoder, which lies below the hidden Drive. With no displayed parent to
// hang it on, the call adds no entry.
TEST_F(CKQTreeViewTest, ANodeUnderAHiddenParentCannotBeShownOnItsOwn)
{
    open(1);
    m_tree->hideNode(113, 0);
    m_tree->hideNode(110, 0);
    m_tree->showNode(113, 0);
    EXPECT_EQ(shown(*m_tree), QStringList({"Axis 1", " Controller"}));
    // The record is still found by page id, but it has no displayed entry.
    EXPECT_EQ(entryOf(113, 0), nullptr);
}

// For a top entry the right place lies between other modules, so it can't be found among the
// siblings of one module. Appending would put "Axis 2" behind "Axis 3".
TEST_F(CKQTreeViewTest, AHiddenModuleTopEntryComesBackBeforeTheNextModule)
{
    open(3);
    m_tree->hideNode(100, 1);
    EXPECT_EQ(topEntries(*m_tree), QStringList({"Axis 1", "Axis 3"}));
    m_tree->showNode(100, 1);
    EXPECT_EQ(topEntries(*m_tree), QStringList({"Axis 1", "Axis 2", "Axis 3"}));
    // Drive and Controller have returned together with their module.
    EXPECT_EQ(m_tree->topLevelItem(1)->childCount(), 2);
}

// Starts with the limit fully used. The refused call must leave count, entries and records
// unchanged and must not send the signal.
TEST_F(CKQTreeViewTest, AddingAModuleBeyondTheLimitIsRefused)
{
    open(CKQTreeView::MODULE_LIMIT);
    QSignalSpy added(m_tree.get(), &CKQTreeView::OnModuleAdd);
    m_boxes.clear();
    EXPECT_EQ(m_tree->addModule(), CKQTreeView::TV_MODULE_LIMIT);
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().text, "Module limit 32 reached.");
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    EXPECT_EQ(m_tree->modulCount(), CKQTreeView::MODULE_LIMIT);
    EXPECT_EQ(m_tree->topLevelItemCount(), CKQTreeView::MODULE_LIMIT);
    // With modules numbered 0 to 31, asking for 32 yields an empty list.
    EXPECT_TRUE(m_tree->moduleNodes(CKQTreeView::MODULE_LIMIT).isEmpty());
    EXPECT_EQ(added.count(), 0);
}

// The new module carries the file's own text "Axis", since nobody has named it yet.
TEST_F(CKQTreeViewTest, AnAddedModuleIsAppendedAndReportsTheNewCount)
{
    open(2);
    QSignalSpy added(m_tree.get(), &CKQTreeView::OnModuleAdd);
    EXPECT_EQ(m_tree->addModule(), 0);
    EXPECT_EQ(m_tree->modulCount(), 3);
    ASSERT_EQ(added.count(), 1);
    // Argument 1 of the signal is the count after the addition.
    EXPECT_EQ(added.at(0).at(1).toInt(), 3);
    EXPECT_EQ(topEntries(*m_tree), QStringList({"Axis 1", "Axis 2", "Axis"}));
    // The last record of the new module, Controller, already carries the module number 2.
    EXPECT_EQ(m_tree->moduleNodes(2).at(5).module, 2);
}

TEST_F(CKQTreeViewTest, DeletingAModuleRenumbersTheOthers)
{
    open(3);
    QSignalSpy deleted(m_tree.get(), &CKQTreeView::OnModuleDelete);
    // Modules count from 0, so 3 is the first number past the end. Both refused calls must also
    // stay out of the signal count checked below.
    EXPECT_EQ(m_tree->deleteModule(3), CKQTreeView::TV_NO_MODULE);
    EXPECT_EQ(m_tree->deleteModule(-1), CKQTreeView::TV_NO_MODULE);
    EXPECT_EQ(m_tree->deleteModule(1), 0);
    EXPECT_EQ(topEntries(*m_tree), QStringList({"Axis 1", "Axis 3"}));
    EXPECT_EQ(m_tree->modulCount(), 2);
    // "Axis 3" was module 2 and has moved up to 1. Its records and the lookup from a displayed
    // entry must both report the new number.
    EXPECT_EQ(m_tree->moduleNodes(1).at(2).module, 1);
    int module = -1;
    EXPECT_EQ(m_tree->getModuleNumberFromTreeNode(m_tree->topLevelItem(1), module), 0);
    EXPECT_EQ(module, 1);
    ASSERT_EQ(deleted.count(), 1);
    // The signal names the deleted module, 1, and then the two modules that are left.
    EXPECT_EQ(deleted.at(0).at(1).toInt(), 1);
    EXPECT_EQ(deleted.at(0).at(2).toInt(), 2);
}

// The dragged module takes the index of the entry it's dropped on. For the first of three modules
// dropped on the last, that is a move from 0 to 2.
TEST_F(CKQTreeViewTest, DroppingTheFirstModuleOnTheLastMovesItToTheEnd)
{
    open(3);
    showTree();
    QSignalSpy moved(m_tree.get(), &CKQTreeView::OnModuleEndMove);
    QTreeWidgetItem *first = m_tree->topLevelItem(0);
    // The point is taken before the drop, while the last entry is still "Axis 3".
    const QPoint onLast = m_tree->visualItemRect(m_tree->topLevelItem(2)).center();
    ASSERT_TRUE(m_tree->DragOver(first, onLast));
    m_tree->DragDrop(first, onLast);
    EXPECT_EQ(topEntries(*m_tree), QStringList({"Axis 2", "Axis 3", "Axis 1"}));
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 0);
    EXPECT_EQ(moved.at(0).at(2).toInt(), 2);
    // The records move along with the entry: module 2 now holds the records named "Axis 1",
    // numbered 2.
    EXPECT_EQ(m_tree->moduleNodes(2).at(0).text, "Axis 1");
    EXPECT_EQ(m_tree->moduleNodes(2).at(4).module, 2);
}

TEST_F(CKQTreeViewTest, ADroppedModuleGoesBeforeTheModuleUnderTheMouse)
{
    open(3);
    showTree();
    QSignalSpy moved(m_tree.get(), &CKQTreeView::OnModuleEndMove);
    // Dropping module 2 on the first entry puts it at index 0, and the other two move down by one.
    m_tree->DragDrop(m_tree->topLevelItem(2),
                     m_tree->visualItemRect(m_tree->topLevelItem(0)).center());
    EXPECT_EQ(topEntries(*m_tree), QStringList({"Axis 3", "Axis 1", "Axis 2"}));
    // This point, just above the lower edge, has no entry under it. The dragged module goes to the
    // end, which restores the original order.
    m_tree->DragDrop(m_tree->topLevelItem(0), QPoint(10, m_tree->viewport()->height() - 2));
    EXPECT_EQ(topEntries(*m_tree), QStringList({"Axis 1", "Axis 2", "Axis 3"}));
    ASSERT_EQ(moved.count(), 2);
    EXPECT_EQ(moved.at(0).at(1).toInt(), 2);
    EXPECT_EQ(moved.at(0).at(2).toInt(), 0);
}

TEST_F(CKQTreeViewTest, OnlyATopEntryMayBeDraggedAndOnlyOntoATopEntry)
{
    open(2);
    // A collapsed child has no rectangle, so the branch is opened before positions are read.
    m_tree->expandToLevel(1);
    showTree();
    QTreeWidgetItem *top = m_tree->topLevelItem(0);
    QTreeWidgetItem *child = top->child(0);
    const QPoint onTop = m_tree->visualItemRect(m_tree->topLevelItem(1)).center();
    const QPoint onChild = m_tree->visualItemRect(child).center();
    // The three calls cover top on top, top on child and child on top; just the first is a valid
    // drop.
    EXPECT_TRUE(m_tree->DragOver(top, onTop));
    EXPECT_FALSE(m_tree->DragOver(top, onChild));
    EXPECT_FALSE(m_tree->DragOver(child, onTop));
}

TEST_F(CKQTreeViewTest, MovingAModuleKeepsItsHiddenNodesSelectionAndExpansion)
{
    open(3);
    // Gives the module a hidden node, open branches and a selected page, the three states that
    // must survive the move.
    m_tree->hideNode(120, 0);
    m_tree->expandToLevel(2);
    m_tree->setActivePageID(112, 0);
    // The spy starts after the page was selected, so that it would record nothing but changes
    // caused by the move.
    QSignalSpy changed(m_tree.get(), &CKQTreeView::OnTreeNodeChange);
    EXPECT_EQ(m_tree->moveModuleInTree(0, 2), 0);
    EXPECT_EQ(topEntries(*m_tree), QStringList({"Axis 2", "Axis 3", "Axis 1"}));
    // Controller is still hidden, which leaves Drive as the one child.
    EXPECT_EQ(m_tree->topLevelItem(2)->childCount(), 1);
    int pageId = 0;
    int module = 0;
    ASSERT_TRUE(m_tree->getActivePageID(pageId, module));
    EXPECT_EQ(pageId, 112);
    // The selected page is the same, but its module number has followed the move from 0 to 2.
    EXPECT_EQ(module, 2);
    EXPECT_TRUE(entryOf(110, 2)->isExpanded());
    // The user still sees the same page, so no page change is reported.
    EXPECT_EQ(changed.count(), 0);
    // 3 is one past the last module, and the target is checked like a module number.
    EXPECT_EQ(m_tree->moveModuleInTree(0, 3), CKQTreeView::TV_NO_MODULE);
}

TEST_F(CKQTreeViewTest, ModuleNamesAreCutToTheirLengthAndReported)
{
    open(2);
    // The names set by open() don't appear here, because the handler is connected afterwards.
    QStringList edited;
    QObject::connect(m_tree.get(), &CBaseTree::OnEdited, m_tree.get(),
                     [&edited](QObject *, QTreeWidgetItem *, QString &text) {
                         edited.append(text);
                     });
    EXPECT_EQ(m_tree->setModulName(1, QString(40, u'x')), 0);
    QString name;
    EXPECT_EQ(m_tree->getModulName(1, name), 0);
    EXPECT_EQ(name, QString(CKQTreeView::MODULE_NAME_LENGTH, u'x'));
    EXPECT_EQ(m_tree->topLevelItem(1)->text(0), name);
    // The handler receives the name already cut, not the 40 characters passed in.
    EXPECT_EQ(edited, QStringList({name}));
    // Setting the name a module already has succeeds but isn't reported a second time.
    EXPECT_EQ(m_tree->setModulName(1, name), 0);
    EXPECT_EQ(edited.size(), 1);
    EXPECT_EQ(m_tree->setModulName(2, name), CKQTreeView::TV_NO_MODULE);
    EXPECT_EQ(m_tree->getModulName(2, name), CKQTreeView::TV_NO_MODULE);
}

TEST_F(CKQTreeViewTest, OnlyModuleNamesCanBeEditedAndTheTypedNameIsKept)
{
    open(1);
    // Opens the top entry so that its child is displayed; a missing editor then results from the
    // rule and not from a collapsed branch.
    m_tree->expandToLevel(0);
    showTree();
    // edit(index) is a public slot of QAbstractItemView. Calling it through the base class reaches
    // it whatever overloads the derived classes declare.
    QAbstractItemView &view = *m_tree;
    view.edit(m_tree->indexFromItem(m_tree->topLevelItem(0)->child(0)));
    // An open editor would be a QLineEdit among the tree's children, so finding none means that
    // editing a page name was refused.
    EXPECT_EQ(m_tree->findChild<QLineEdit *>(), nullptr);
    view.edit(m_tree->indexFromItem(m_tree->topLevelItem(0)));
    auto *editor = m_tree->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QString(40, u'y'));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();             // the view commits the editor queued
    QString name;
    EXPECT_EQ(m_tree->getModulName(0, name), 0);
    // A typed name is cut to the same length as one passed to setModulName().
    EXPECT_EQ(name, QString(CKQTreeView::MODULE_NAME_LENGTH, u'y'));
    EXPECT_EQ(m_tree->topLevelItem(0)->text(0), name);
}

TEST_F(CKQTreeViewTest, SelectingAPageReportsPageAndModuleAndCanBeRefused)
{
    open(2);
    QSignalSpy changed(m_tree.get(), &CKQTreeView::OnTreeNodeChange);
    // Selecting from the program is reported like a user's choice: argument 1 is the page,
    // argument 2 the module.
    m_tree->setActivePageID(111, 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(1).toInt(), 111);
    EXPECT_EQ(changed.at(0).at(2).toInt(), 1);

    // The handler answers through the reference. Sender and receiver live in the same thread, so
    // it runs during the selection and its answer is there before the tree goes on.
    QObject::connect(m_tree.get(), &CKQTreeView::OnTreeNodeChanging, m_tree.get(),
                     [](QObject *, qint32 pageId, qint32, bool &allowChange) {
                         allowChange = pageId != 120;
                     });
    m_tree->setActivePageID(120, 0);
    int pageId = 0;
    int module = 0;
    ASSERT_TRUE(m_tree->getActivePageID(pageId, module));
    // After the refusal page 111 of module 1 is active again, and no further change was reported.
    EXPECT_EQ(pageId, 111);
    EXPECT_EQ(module, 1);
    EXPECT_EQ(changed.count(), 1);
}

// The module's own entry, page 100, doesn't count as a page. Hiding Drive also rules out the pages
// below it, so the search goes on to Controller.
TEST_F(CKQTreeViewTest, FirstPageIsTheFirstShownOneAfterTheModuleEntry)
{
    open(2);
    EXPECT_EQ(m_tree->getFirstPageID(), 110);
    m_tree->hideNode(110, 0);
    EXPECT_EQ(m_tree->getFirstPageID(), 120);
    m_tree->hideNode(120, 0);
    // Module 1 still shows its pages, yet the result is 0: the search covers the first module
    // alone.
    EXPECT_EQ(m_tree->getFirstPageID(), 0);
}

TEST_F(CKQTreeViewTest, SecondIconIsShownOnlyForFilesThatHaveOne)
{
    open(1);
    // The line "2;4;5;3;112" gives this node icon 4 and second icon 5.
    m_tree->changeNodeImage(112, 0, CKQTreeView::E_IMAGE_SECOND_ICON);
    EXPECT_EQ(entryOf(112, 0)->data(0, CBaseTree::ICON_INDEX_ROLE).toInt(), 5);
    // Showing a node again must bring back the icon chosen last, not the first one.
    m_tree->hideNode(112, 0);
    m_tree->showNode(112, 0);
    EXPECT_EQ(entryOf(112, 0)->data(0, CBaseTree::ICON_INDEX_ROLE).toInt(), 5);
    m_tree->changeNodeImage(112, 0, CKQTreeView::E_IMAGE_ICON);
    EXPECT_EQ(entryOf(112, 0)->data(0, CBaseTree::ICON_INDEX_ROLE).toInt(), 4);

    m_tree->openConfigFile(m_files.write("old.tree", "FileVersion=1.0\n0;3;0;100\n1;4;1;110\n"
                                                     "*TextSection*\n[English]\nA\nB\n"));
    // A four field line has no second icon, so the request leaves icon 4 in place.
    m_tree->changeNodeImage(110, 0, CKQTreeView::E_IMAGE_SECOND_ICON);
    EXPECT_EQ(entryOf(110, 0)->data(0, CBaseTree::ICON_INDEX_ROLE).toInt(), 4);
}

// The level passed in is included: with 1, the nodes on levels 0 and 1 are opened, while Encoder
// on level 2 stays closed.
TEST_F(CKQTreeViewTest, ExpandToLevelOpensOnlyTheEntriesUpToThatLevel)
{
    open(1);
    m_tree->expandToLevel(1);
    EXPECT_TRUE(entryOf(100, 0)->isExpanded());
    EXPECT_TRUE(entryOf(110, 0)->isExpanded());
    EXPECT_FALSE(entryOf(112, 0)->isExpanded());
}

TEST_F(CKQTreeViewTest, TakingTheFocusLetsTheEditThatHadItCommit)
{
    // Uses a tree of its own instead of the fixture's, because tree and line edit must share a
    // window for the focus to pass between them.
    CFocusWindow window;
    CKQTreeView *tree = window.place(new CKQTreeView());
    QSignalSpy finished(window.other(), &QLineEdit::editingFinished);
    CFocusWindow::focus(window.other());
    QTest::keyClicks(window.other(), "42");
    tree->setFocusToTree();
    // QLineEdit sends editingFinished when it loses the focus, so one signal shows that the tree
    // really took it over.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(tree->hasFocus());
}

// The reset returns to the state of the file: hidden nodes and module names are lost, while the
// number of modules stays at two.
TEST_F(CKQTreeViewTest, ResetReopensTheConfigurationFile)
{
    open(2);
    m_tree->hideNode(110, 0);
    m_tree->resetTree();
    QStringList expected = ONE_MODULE + ONE_MODULE;
    EXPECT_EQ(shown(*m_tree), expected);
}
} // namespace
