/*
 * Checks how TqvnTreeStdForm turns a chosen tree node into a visible page, using test pages that
 * write their events into the shared m_log. A test prepares files and page makers, builds the
 * form, sets the device state with setLogicCode() or setRunTime(), and calls choose() on a node.
 * It then compares the visible pages, the current page id, the log and the message boxes collected
 * in m_boxes. Files and makers must be changed before the form is built, and the log is cleared
 * just before the step under test, so that earlier events don't count.
 */
#include "CNavigationFixture.h"

#include "CCustomTree.h"
#include "CKQNode.h"

#include <QAction>
#include <QFrame>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTreeWidgetItemIterator>

#include <stdexcept>
#include <utility>

using TqvnTreeStdFormTest = CNavigationFixture;

// --- trees and levels ---------------------------------------------------------------------

struct sLevelCase
{
    const char *name;
    EUserLevel level;
    bool devTab;
    bool viewerNodes;       // 50001 and 50002
    // Names of the pages that exist right after the start, in the order in which the test asks for
    // their slots.
    QStringList servicePages;
};

class TqvnTreeStdFormLevels : public TqvnTreeStdFormTest,
                              public testing::WithParamInterface<sLevelCase>
{
};

TEST_P(TqvnTreeStdFormLevels, DeveloperTabAndServicePagesFollowTheLevel)
{
    const sLevelCase &c = GetParam();
    TqvnTreeStdForm &form = makeForm(c.level);
    EXPECT_EQ(form.pageControl()->isTabVisible(TAB_DEV), c.devTab);
    EXPECT_EQ(isNodeVisible(form.devTree(), PAGE_DATA_FILE_VIEW), c.viewerNodes);
    EXPECT_EQ(isNodeVisible(form.devTree(), PAGE_CONFIG_FILE_EDIT), c.viewerNodes);
    // The serial node itself stays visible in its tree even at level 9. There it is the hidden tab
    // that keeps the user away from it, whereas the two viewer nodes are hidden one by one.
    EXPECT_TRUE(isNodeVisible(form.devTree(), PAGE_SERIAL));
    QStringList made;
    for (const EPage slot : {EPage::DataFileView, EPage::ConfigFileEdit, EPage::Serial}) {
        // An empty slot means that the page was not made for this level, so it adds nothing to the
        // list.
        if (TTestNavPage *page = testPage(slot))
            made << page->name();
    }
    EXPECT_EQ(made, c.servicePages);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, TqvnTreeStdFormLevels,
    testing::Values(sLevelCase{.name = "level9", .level = 9, .devTab = false, .viewerNodes = false,
                               .servicePages = {}},
                    sLevelCase{.name = "level10", .level = 10, .devTab = true,
                               .viewerNodes = false, .servicePages = {"Serial"}},
                    sLevelCase{.name = "level11", .level = 11, .devTab = true, .viewerNodes = true,
                               .servicePages = {"FileView", "FileEdit", "Serial"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TqvnTreeStdFormTest, ShippedTreesCarryEveryPageIdTheNavigationExpects)
{
    // Level 11 is needed because the two file nodes are hidden at levels 9 and 10.
    TqvnTreeStdForm &form = makeForm(11);
    for (const int id : {PAGE_BASIC_DEVICE, PAGE_MOTOR_OR_SPEED, PAGE_ANALOG_GROUP,
                         PAGE_ANALOG_INPUT, PAGE_DIGITAL_OUT, PAGE_DIGITAL_IN,
                         PAGE_DRIVE_BEHAVIOUR})
        EXPECT_TRUE(isNodeVisible(form.parameterTree(), id)) << id;
    // Motor sets lie ten ids apart: set 0 uses the base id and set 3 uses base + 30, for the file
    // node and the parameter node alike.
    for (int set = 0; set < PAGE_MOTOR_SETS; ++set) {
        EXPECT_TRUE(isNodeVisible(form.parameterTree(), PAGE_MOTOR_FILE + 10 * set)) << set;
        EXPECT_TRUE(isNodeVisible(form.parameterTree(), PAGE_MOTOR_PARAM + 10 * set)) << set;
    }
    EXPECT_FALSE(isNodeVisible(form.parameterTree(), PAGE_SPEED_TABLE));     // hidden at load
    for (const int id : {PAGE_DIAG_ACT_VALUES, PAGE_ERROR_LIST, PAGE_VERSION_INFO,
                         PAGE_DIGITAL_IO_STATUS})
        EXPECT_TRUE(isNodeVisible(form.diagnoseTree(), id)) << id;
    for (const int id : {PAGE_TOOL_CONTROL, PAGE_SPEED, PAGE_MEASURE, PAGE_TOOL_ACT_VALUES})
        EXPECT_TRUE(isNodeVisible(form.toolsTree(), id)) << id;
    for (const int id : {PAGE_DATA_FILE_VIEW, PAGE_CONFIG_FILE_EDIT, PAGE_SERIAL, PAGE_DEBUG})
        EXPECT_TRUE(isNodeVisible(form.devTree(), id)) << id;
    EXPECT_EQ(form.parameterTree()->languageIndex(), int(LANGUAGE_ENGLISH));
    EXPECT_EQ(m_boxes.count(), 0);
    choose(form.parameterTree(), PAGE_MOTOR_PARAM + 10);
    shoot(*m_form, "V2-navigation");
}

TEST_F(TqvnTreeStdFormTest, ContextMenuCollapsesAndExpandsTheTreeOfTheCurrentTab)
{
    TqvnTreeStdForm &form = makeForm();
    // the groups of a tree: how many of them are expanded
    const auto expandedGroups = [](QTreeWidget *tree) {
        int groups = 0;
        int expanded = 0;
        for (QTreeWidgetItemIterator item(tree); *item; ++item) {
            if ((*item)->childCount() > 0) {
                ++groups;
                expanded += (*item)->isExpanded() ? 1 : 0;
            }
        }
        return std::pair{groups, expanded};
    };
    // Taken before the menu is used, to prove later that a tree on another tab keeps its state.
    const auto toolsBefore = expandedGroups(form.toolsTree());
    // With no groups the collapse and expand checks below would pass without testing anything.
    ASSERT_GT(expandedGroups(form.parameterTree()).first, 1);
    ASSERT_EQ(form.pageControl()->currentIndex(), TAB_PARAM);

    // The actions are triggered directly, without opening the menu, and work on the tree of the
    // current tab. That is why the parameter tab is asserted first.
    form.findChild<QAction *>(QStringLiteral("PM_CollapseAll"))->trigger();
    EXPECT_EQ(expandedGroups(form.parameterTree()).second, 0);

    form.findChild<QAction *>(QStringLiteral("PM_ExpandAll"))->trigger();
    const auto [groups, expanded] = expandedGroups(form.parameterTree());
    EXPECT_EQ(expanded, groups);
    EXPECT_EQ(expandedGroups(form.toolsTree()), toolsBefore);
}

TEST_F(TqvnTreeStdFormTest, LoadTreesReportsAMissingOptionFileButStillBuildsTheTrees)
{
    // Must happen before the form is made. loadTrees() then returns 1 instead of 0, yet the trees
    // are filled, so a caller may report the result and carry on.
    ASSERT_TRUE(QFile::remove(optionFile()));
    TqvnTreeStdForm form(nullptr, 9, nullptr, m_data.get(), &m_pages);
    EXPECT_EQ(form.loadTrees(), 1);
    EXPECT_TRUE(isNodeVisible(form.parameterTree(), PAGE_BASIC_DEVICE));
}

// --- unrecognised device types ------------------------------------------------------------

struct sUnknownTypeCase
{
    // One choice made while the device type is not recognised, and where the navigation must end
    // up. The chosen and the shown values differ where the choice is redirected.
    const char *name;
    int logicCode;
    int bootLoader;
    int chosenTab;
    int chosenId;
    // Whether the error box appears. It stays away when the basic device page was chosen anyway,
    // and in boot loader mode.
    bool box;
    int shownId;
    int shownTab;
};

class TqvnTreeStdFormUnknownType : public TqvnTreeStdFormTest,
                                   public testing::WithParamInterface<sUnknownTypeCase>
{
};

TEST_P(TqvnTreeStdFormUnknownType, ChoiceIsRedirectedAsTheDeviceStateAsks)
{
    const sUnknownTypeCase &c = GetParam();
    TqvnTreeStdForm &form = makeForm();
    // The tab is switched before the state changes, so the redirection under test comes from the
    // node choice alone.
    form.pageControl()->setCurrentIndex(c.chosenTab);     // chosen while the type was known
    setLogicCode(c.logicCode);
    setRunTime(E_RNT_BOOT_LOADER, c.bootLoader);
    // Both chosenTab and shownTab index this array, so its order must match the tab constants. The
    // developer tree is left out because no case uses it.
    CCustomTree *trees[] = {form.parameterTree(), form.diagnoseTree(), form.toolsTree()};
    choose(trees[c.chosenTab], c.chosenId);

    ASSERT_EQ(m_boxes.count(), c.box ? 1 : 0);
    if (c.box) {
        EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
        EXPECT_TRUE(m_boxes.last().text.contains(QStringLiteral("not recognised")))
            << m_boxes.last().text.toStdString();
    }
    EXPECT_EQ(form.getCurrentPage(), c.shownId);
    EXPECT_EQ(form.pageControl()->currentIndex(), c.shownTab);
    int module = -1, pageId = -1, type = -1;
    CCustomTree *shownTree = trees[c.shownTab];
    // Page and tab are not enough: the tree on the shown tab must also have the matching node
    // active, or the selection and the visible page would disagree.
    ASSERT_EQ(shownTree->getActiveNode(module, pageId, type), 0);
    EXPECT_EQ(pageId, c.shownId);
}

// The boot loader decides where an unrecognised device leads. With logic code -1 and boot loader
// 0, the error list gives way to the basic device page and a box. With boot loader 1, the speed
// page gives way to the version page without a box.
INSTANTIATE_TEST_SUITE_P(
    Types, TqvnTreeStdFormUnknownType,
    testing::Values(
        sUnknownTypeCase{.name = "noDeviceErrorList", .logicCode = -1, .bootLoader = 0,
                         .chosenTab = TAB_DIAGNOSE, .chosenId = PAGE_ERROR_LIST, .box = true,
                         .shownId = PAGE_BASIC_DEVICE, .shownTab = TAB_PARAM},
        sUnknownTypeCase{.name = "noDeviceBasicDevice", .logicCode = -1, .bootLoader = 0,
                         .chosenTab = TAB_PARAM, .chosenId = PAGE_BASIC_DEVICE, .box = false,
                         .shownId = PAGE_BASIC_DEVICE, .shownTab = TAB_PARAM},
        sUnknownTypeCase{.name = "codeBeyondTheLast", .logicCode = 21826401, .bootLoader = 0,
                         .chosenTab = TAB_DIAGNOSE, .chosenId = PAGE_ERROR_LIST, .box = true,
                         .shownId = PAGE_BASIC_DEVICE, .shownTab = TAB_PARAM},
        sUnknownTypeCase{.name = "bootLoaderSpeed", .logicCode = -1, .bootLoader = 1,
                         .chosenTab = TAB_TOOLS, .chosenId = PAGE_SPEED, .box = false,
                         .shownId = PAGE_VERSION_INFO, .shownTab = TAB_DIAGNOSE},
        sUnknownTypeCase{.name = "lastKnownCode", .logicCode = CODE_826400, .bootLoader = 0,
                         .chosenTab = TAB_DIAGNOSE, .chosenId = PAGE_ERROR_LIST, .box = false,
                         .shownId = PAGE_ERROR_LIST, .shownTab = TAB_DIAGNOSE}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TqvnTreeStdFormTest, RedirectedChoiceShowsTheBasicDevicePageOnce)
{
    TqvnTreeStdForm &form = makeForm();
    setLogicCode(-1);
    choose(form.diagnoseTree(), PAGE_ERROR_LIST);
    EXPECT_EQ(shownPages(), QStringList{"Basic"});
    // The redirection changes both tab and node, and each could show the page. The log must hold a
    // single show event and none from the error list that was asked for.
    EXPECT_EQ(logOf("show"), QStringList{"Basic:show"});
}

// --- page dispatch ------------------------------------------------------------------------

TEST_F(TqvnTreeStdFormTest, ChosenNodeShowsItsPageAndHidesTheOneBefore)
{
    // Follows one choice after another, so that hiding the earlier page is checked along with
    // showing the new one.
    TqvnTreeStdForm &form = makeForm();
    choose(form.parameterTree(), PAGE_BASIC_DEVICE);
    EXPECT_EQ(shownPages(), QStringList{"Basic"});
    choose(form.parameterTree(), PAGE_DRIVE_BEHAVIOUR);
    EXPECT_EQ(shownPages(), QStringList{"Behaviour"});
    EXPECT_EQ(form.getCurrentPage(), PAGE_DRIVE_BEHAVIOUR);
    // a group node has no page: the page area stays empty
    choose(form.parameterTree(), PAGE_ANALOG_GROUP);
    EXPECT_TRUE(shownPages().isEmpty());
    EXPECT_EQ(form.getCurrentPage(), PAGE_ANALOG_GROUP);
}

TEST_F(TqvnTreeStdFormTest, MotorNodesHandTheirMotorSetToThePage)
{
    TqvnTreeStdForm &form = makeForm();
    // The motor set is the distance from the base id divided by ten: + 30 gives set 3, and + 70
    // below gives set 7. All sets share the same page slot, so the page has to be told which set
    // it shows.
    choose(form.parameterTree(), PAGE_MOTOR_FILE + 30);
    EXPECT_EQ(shownPages(), QStringList{"MotorFile"});
    EXPECT_EQ(testPage(EPage::MotorFile)->motorNum(), 3);
    choose(form.parameterTree(), PAGE_MOTOR_PARAM + 70);
    EXPECT_EQ(shownPages(), QStringList{"MotorPar" + QString::number(CODE_0523)});
    EXPECT_EQ(testPage(EPage::MotorParam)->motorNum(), 7);
}

TEST_F(TqvnTreeStdFormTest, ToolsActualValuesPageShowsItsControlsBeforeItIsShown)
{
    TqvnTreeStdForm &form = makeForm();
    choose(form.toolsTree(), PAGE_TOOL_ACT_VALUES);
    // Compares the whole log, so the order counts and no further event may appear. The controls
    // have to be ready by the time the page becomes visible.
    EXPECT_EQ(m_log, (QStringList{"ToolAct:showControls", "ToolAct:show"}));
}

TEST_F(TqvnTreeStdFormTest, SameDeviceTypeKeepsTheVariantPageAnotherTypeRemakesIt)
{
    TqvnTreeStdForm &form = makeForm();
    choose(form.parameterTree(), PAGE_MOTOR_PARAM);
    // A QPointer turns null when its widget is deleted, which lets the test tell a kept page from
    // a remade one without touching freed memory.
    const QPointer<QWidget> first = testPage(EPage::MotorParam);
    ASSERT_TRUE(first);
    choose(form.parameterTree(), PAGE_BASIC_DEVICE);
    choose(form.parameterTree(), PAGE_MOTOR_PARAM + 10);
    // A different motor set on the same device type must reuse the widget; remaking depends on the
    // type and not on the node.
    EXPECT_EQ(testPage(EPage::MotorParam), first.data());

    // With a new logic code the next choice frees the old widget and builds one whose name carries
    // the new code.
    setLogicCode(CODE_826400);
    choose(form.parameterTree(), PAGE_MOTOR_PARAM + 20);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(shownPages(), QStringList{"MotorPar" + QString::number(CODE_826400)});
}

TEST_F(TqvnTreeStdFormTest, StandardDigitalPagesGiveWayToTheVariantOfTheDeviceType)
{
    TqvnTreeStdForm &form = makeForm();
    // The standard page is there from the start, before a node has been chosen. Choosing the node
    // then replaces it with the variant that belongs to the current device type.
    EXPECT_EQ(testPage(EPage::DigitalIn)->name(), QStringLiteral("DigInStd"));
    choose(form.parameterTree(), PAGE_DIGITAL_IN);
    EXPECT_EQ(shownPages(), QStringList{"DigInAdv" + QString::number(CODE_0523)});
    // The swap works in the other direction too: for this type the output node shows the standard
    // page again.
    setLogicCode(CODE_0431);
    choose(form.parameterTree(), PAGE_DIGITAL_OUT);
    EXPECT_EQ(shownPages(), QStringList{"DigOutStd"});
}

TEST_F(TqvnTreeStdFormTest, ActualValuesPageFollowsATypeChangeSeenFirstByAnotherVariantPage)
{
    TqvnTreeStdForm &form = makeForm();
    choose(form.diagnoseTree(), PAGE_DIAG_ACT_VALUES);
    EXPECT_EQ(shownPages(), QStringList{"ActStd"});
    // The sequence matters. The motor page meets the new type first, so a single remembered type
    // for all variant pages would already look up to date when the actual values page is chosen,
    // and the old page would stay.
    setLogicCode(CODE_826400);
    choose(form.parameterTree(), PAGE_MOTOR_PARAM);       // the type change is seen here first
    choose(form.diagnoseTree(), PAGE_ERROR_LIST);
    choose(form.diagnoseTree(), PAGE_DIAG_ACT_VALUES);
    EXPECT_EQ(shownPages(), QStringList{"Act826400"});
}

struct sVariantCase
{
    const char *name;
    int logicCode;
    int tab;
    int id;
    // An empty list means that the device type has no page for this node. The node still becomes
    // the current one, and no message box appears.
    QStringList shown;
};

class TqvnTreeStdFormVariants : public TqvnTreeStdFormTest,
                                public testing::WithParamInterface<sVariantCase>
{
};

TEST_P(TqvnTreeStdFormVariants, VariantNodeShowsTheClassOfTheDeviceTypeOrNothing)
{
    const sVariantCase &c = GetParam();
    TqvnTreeStdForm &form = makeForm();
    // Set before the choice, because the class of a variant page is picked from the logic code at
    // the moment its node is chosen.
    setLogicCode(c.logicCode);
    CCustomTree *trees[] = {form.parameterTree(), form.diagnoseTree(), form.toolsTree()};
    // This node is hidden when the trees are loaded, so it has to be made visible before it can be
    // chosen.
    if (c.id == PAGE_SPEED_TABLE)
        (void)form.parameterTree()->showNode(0, PAGE_SPEED_TABLE, 0);
    choose(trees[c.tab], c.id);
    EXPECT_EQ(shownPages(), c.shown);
    EXPECT_EQ(form.getCurrentPage(), c.id);
    EXPECT_EQ(m_boxes.count(), 0);
}

// Types may share a class: CODE_0447 shows the measurement page named for 0431. The motor page is
// also made for an unlisted code, as logic code 0 gives MotorPar0, while the other nodes stay
// empty for types that don't support them.
INSTANTIATE_TEST_SUITE_P(
    Variants, TqvnTreeStdFormVariants,
    testing::Values(
        sVariantCase{"measure817300", CODE_817300, TAB_TOOLS, PAGE_MEASURE, {}},
        sVariantCase{"measure0447", CODE_0447, TAB_TOOLS, PAGE_MEASURE, {"Measure0431"}},
        sVariantCase{"choice0431", CODE_0431, TAB_PARAM, PAGE_MOTOR_OR_SPEED, {}},
        sVariantCase{"speedTable0431", CODE_0431, TAB_PARAM, PAGE_SPEED_TABLE, {}},
        sVariantCase{"choiceDev", CODE_DEV, TAB_PARAM, PAGE_MOTOR_OR_SPEED,
                     {"Choice" + QString::number(CODE_DEV)}},
        sVariantCase{"speedTableDev", CODE_DEV, TAB_PARAM, PAGE_SPEED_TABLE,
                     {"SpeedTable" + QString::number(CODE_DEV)}},
        sVariantCase{"motorUnlisted", 0, TAB_PARAM, PAGE_MOTOR_PARAM, {"MotorPar0"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TqvnTreeStdFormTest, PageWithoutAClassLeavesThePageAreaEmpty)
{
    // An empty factory has no makers at all. It must be in place before makeForm(), because fixed
    // pages are made while the form is being built.
    m_pages = CPageFactory();
    TqvnTreeStdForm &form = makeForm();
    for (const int id : {PAGE_BASIC_DEVICE, PAGE_MOTOR_PARAM, PAGE_DIGITAL_IN})
        choose(form.parameterTree(), id);
    EXPECT_EQ(form.getCurrentPage(), PAGE_DIGITAL_IN);
    // Looks at direct children only, which is enough because pages are placed straight into the
    // page area. None may remain, not even a hidden one.
    EXPECT_TRUE(form.pageArea()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty());
    EXPECT_EQ(m_boxes.count(), 0);
}

TEST_F(TqvnTreeStdFormTest, FailingPageConstructorIsReportedAndTriedAgainAtTheNextChoice)
{
    // The maker below captures this local by reference, so one flag can let the page fail first
    // and succeed later without changing the factory again.
    bool fail = true;
    m_pages.setMaker(EPage::ErrorList,
                     [this, &fail](QWidget *owner, CCustomData *, CqvnCommBaseThread *) {
                         if (fail)
                             throw std::runtime_error("error list cannot be made");
                         return CNavPage::of(new TTestNavPage(owner, "ErrorList", &m_log));
                     });
    // Built by hand instead of through makeForm(), so that the box raised by the constructor can
    // be counted before the trees are loaded.
    m_form = std::make_unique<TqvnTreeStdForm>(nullptr, 9, nullptr, m_data.get(), &m_pages);
    ASSERT_EQ(m_boxes.count(), 1);                        // at the start the program goes on
    (void)m_form->loadTrees();
    m_form->show();
    // Drops the message from the start, so the next count covers the node choice alone.
    m_boxes.clear();

    choose(m_form->diagnoseTree(), PAGE_ERROR_LIST);
    ASSERT_EQ(m_boxes.count(), 1);
    EXPECT_EQ(m_boxes.last().caption, QStringLiteral("Error occured while switching pages!"));
    EXPECT_EQ(m_boxes.last().text, QStringLiteral("error list cannot be made"));
    EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
    // The node stays chosen even though its page could not be made, so the current id and the
    // visible page differ here.
    EXPECT_EQ(m_form->getCurrentPage(), PAGE_ERROR_LIST);

    fail = false;
    // Choosing another node first makes the return to the error list a real change of node, and
    // that triggers the new attempt.
    choose(m_form->diagnoseTree(), PAGE_VERSION_INFO);
    choose(m_form->diagnoseTree(), PAGE_ERROR_LIST);
    EXPECT_EQ(shownPages(), QStringList{"ErrorList"});
    m_form.reset();                                       // before the maker's flag goes
}

TEST_F(TqvnTreeStdFormTest, DebugPageIsMadeAtItsFirstChoice)
{
    // Level 10 is the lowest level here with a visible developer tab.
    TqvnTreeStdForm &form = makeForm(10);
    // Unlike the serial page, which exists at this level from the start, the debug slot stays
    // empty until its node is chosen.
    EXPECT_EQ(form.page(EPage::Debug), nullptr);
    choose(form.devTree(), PAGE_DEBUG);
    EXPECT_EQ(shownPages(), QStringList{"Debug"});
}

// --- user levels ----------------------------------------------------------------------------

struct sUserLevelCase
{
    // Each case describes the test page's two buttons, one tied to level 8 and one to level 9,
    // after the page has been shown to a user of level 8.
    const char *name;
    bool userLevelFile;
    int tab;
    int id;
    EPage slot;
    bool level8Before;      // the level-8 button's state before the page is shown
    bool level8After;
    bool level9After;
};

class TqvnTreeStdFormUserLevel : public TqvnTreeStdFormTest,
                                 public testing::WithParamInterface<sUserLevelCase>
{
};

TEST_P(TqvnTreeStdFormUserLevel, ShownPageTakesTheUserLevel)
{
    const sUserLevelCase &c = GetParam();
    if (!c.userLevelFile) {
        // Removed before the form is built, so that the form never sees the user level file.
        ASSERT_TRUE(QFile::remove(m_base + QStringLiteral("KQ_Ini/Configurationul.uli")));
    }
    TqvnTreeStdForm &form = makeForm(8);
    CCustomTree *trees[] = {form.parameterTree(), form.diagnoseTree(), form.toolsTree()};
    // The motor page does not exist until its node is chosen, so its button cannot be prepared.
    // That case starts from the state the page is made with.
    if (c.slot != EPage::MotorParam) {
        TTestNavPage *page = testPage(c.slot);
        ASSERT_NE(page, nullptr);
        page->BtnLevel8->setEnabled(c.level8Before);
    }
    choose(trees[c.tab], c.id);
    // Fetched again after the choice, because choosing can create the page and the earlier pointer
    // was limited to the block above.
    TTestNavPage *page = testPage(c.slot);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->BtnLevel8->isEnabled(), c.level8After);
    EXPECT_EQ(page->BtnLevel9->isEnabled(), c.level9After);
}

// The first two cases start with the level-8 button disabled and differ only in the page: the
// basic device page enables it again, the tool control page leaves it off. Without the user level
// file even the level-8 button ends disabled, so a missing file takes rights away and never grants
// them.
INSTANTIATE_TEST_SUITE_P(
    Levels, TqvnTreeStdFormUserLevel,
    testing::Values(
        // full: what the level allows is enabled again
        sUserLevelCase{.name = "fullEnables", .userLevelFile = true, .tab = TAB_PARAM,
                       .id = PAGE_BASIC_DEVICE, .slot = EPage::BasicDevice, .level8Before = false,
                       .level8After = true, .level9After = false},
        // restrict: only disables
        sUserLevelCase{.name = "restrictKeepsDisabled", .userLevelFile = true, .tab = TAB_TOOLS,
                       .id = PAGE_TOOL_CONTROL, .slot = EPage::ToolControl, .level8Before = false,
                       .level8After = false, .level9After = false},
        sUserLevelCase{.name = "restrictKeepsEnabled", .userLevelFile = true, .tab = TAB_TOOLS,
                       .id = PAGE_TOOL_CONTROL, .slot = EPage::ToolControl, .level8Before = true,
                       .level8After = true, .level9After = false},
        sUserLevelCase{.name = "variantRestricts", .userLevelFile = true, .tab = TAB_PARAM,
                       .id = PAGE_MOTOR_PARAM, .slot = EPage::MotorParam, .level8Before = true,
                       .level8After = true, .level9After = false},
        sUserLevelCase{.name = "noFileDisablesAll", .userLevelFile = false, .tab = TAB_PARAM,
                       .id = PAGE_BASIC_DEVICE, .slot = EPage::BasicDevice, .level8Before = true,
                       .level8After = false, .level9After = false}),
    [](const auto &info) { return std::string(info.param.name); });

// --- leaving the measurement page -----------------------------------------------------------

class TqvnTreeStdFormMeasure : public TqvnTreeStdFormTest
{
protected:
    // Brings the navigation to the measurement page by the tools tab and clears the log, so that a
    // test sees only the questions caused by its own step. The returned page belongs to m_form and
    // must not be used after the form is gone.
    TTestNavPage &onMeasurePage()
    {
        TqvnTreeStdForm &form = makeForm();
        // The tab comes first, so that tab, active node and page agree. The tests about refusals
        // compare all of them.
        form.pageControl()->setCurrentIndex(TAB_TOOLS);
        choose(form.toolsTree(), PAGE_MEASURE);
        EXPECT_EQ(form.getCurrentPage(), PAGE_MEASURE);
        m_log.clear();
        return *testPage(EPage::Measure);
    }

    // Returns -1 when the tree reports no active node, so a lost selection cannot be mistaken for
    // a page id.
    int activeToolsNode() const
    {
        int module = 0, pageId = 0, type = 0;
        return m_form->toolsTree()->getActiveNode(module, pageId, type) == 0 ? pageId : -1;
    }
};

TEST_F(TqvnTreeStdFormMeasure, RefusalKeepsNodeAndPageAndAsksOnce)
{
    TTestNavPage &measure = onMeasurePage();
    // Makes the page answer its next hide question with no.
    measure.scriptHideAnswer(false);
    choose(m_form->toolsTree(), PAGE_SPEED);
    EXPECT_EQ(logOf("hideQuery").size(), 1);
    EXPECT_EQ(m_form->getCurrentPage(), PAGE_MEASURE);
    // By the time the page refuses, the tree has already been asked for the speed node. The
    // selection must go back to the measurement node, and going back must not raise a second
    // question.
    EXPECT_EQ(activeToolsNode(), PAGE_MEASURE);
    EXPECT_EQ(shownPages(), QStringList{"Measure0523"});
}

TEST_F(TqvnTreeStdFormMeasure, AgreementLeavesThePageAfterOneQuestion)
{
    // No answer is scripted here, and the page agrees by default.
    onMeasurePage();
    choose(m_form->toolsTree(), PAGE_SPEED);
    EXPECT_EQ(logOf("hideQuery").size(), 1);
    EXPECT_EQ(m_form->getCurrentPage(), PAGE_SPEED);
    EXPECT_EQ(shownPages(), QStringList{"Speed"});
}

TEST_F(TqvnTreeStdFormMeasure, RefusedTabChangeReturnsToTheToolsTab)
{
    TTestNavPage &measure = onMeasurePage();
    measure.scriptHideAnswer(false);
    m_form->pageControl()->setCurrentIndex(TAB_PARAM);
    // Returning to the tools tab is itself a tab change. The count of one shows that this way back
    // does not ask again.
    EXPECT_EQ(logOf("hideQuery").size(), 1);
    EXPECT_EQ(m_form->pageControl()->currentIndex(), TAB_TOOLS);
    EXPECT_EQ(m_form->getCurrentPage(), PAGE_MEASURE);
    EXPECT_EQ(shownPages(), QStringList{"Measure0523"});

    // The scripted refusal served for one question only, so the same step now succeeds. The log
    // was not cleared in between, which makes the expected count two.
    m_form->pageControl()->setCurrentIndex(TAB_PARAM);
    EXPECT_EQ(logOf("hideQuery").size(), 2);
    EXPECT_EQ(m_form->pageControl()->currentIndex(), TAB_PARAM);
    EXPECT_NE(m_form->getCurrentPage(), PAGE_MEASURE);
}

TEST_F(TqvnTreeStdFormMeasure, RefreshAsksTheMeasurementPageToo)
{
    TTestNavPage &measure = onMeasurePage();
    measure.scriptHideAnswer(false);
    // A refresh would take the page down and show it again, so the page is asked as well, and a
    // refusal leaves it as it is.
    m_form->refreshPage();
    EXPECT_EQ(logOf("hideQuery").size(), 1);
    EXPECT_EQ(shownPages(), QStringList{"Measure0523"});
}

// --- tabs, language, lifetime ------------------------------------------------------------------

struct sToolsTabCase
{
    const char *name;
    bool withThread;
    int online;
    // Expected calls on the polling thread over the whole test. With no thread there is no
    // counter, and the value is not compared.
    int controlSourceReads;
};

class TqvnTreeStdFormToolsTab : public TqvnTreeStdFormTest,
                                public testing::WithParamInterface<sToolsTabCase>
{
};

TEST_P(TqvnTreeStdFormToolsTab, ToolsTabReadsTheControlSourcesOnlyFromAnOnlineDevice)
{
    const sToolsTabCase &c = GetParam();
    TqvnTreeStdForm &form = makeForm(9, c.withThread);
    // Set before the tab changes, since the online state is looked at when the tools tab opens.
    setRunTime(E_RNT_ONLINE, c.online);
    choose(form.toolsTree(), PAGE_SPEED);
    // Leaves the tools tab's node behind by going to another tab, so that the next line is a real
    // change to the tools tab and runs its handler.
    form.pageControl()->setCurrentIndex(TAB_DIAGNOSE);
    form.pageControl()->setCurrentIndex(TAB_TOOLS);
    // Null in the case without a thread. What remains to be checked there is that the tab change
    // works and chooses the page.
    if (m_thread) {
        EXPECT_EQ(m_thread->ctrlSrcCalls, c.controlSourceReads);
    }
    EXPECT_EQ(form.getCurrentPage(), PAGE_SPEED);      // the tab's selected node is chosen
}

INSTANTIATE_TEST_SUITE_P(Tabs, TqvnTreeStdFormToolsTab, testing::Values(
    sToolsTabCase{.name = "online", .withThread = true, .online = 1, .controlSourceReads = 1},
    sToolsTabCase{.name = "offline", .withThread = true, .online = 0, .controlSourceReads = 0},
    sToolsTabCase{.name = "noThread", .withThread = false, .online = 1, .controlSourceReads = 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TqvnTreeStdFormTest, LanguageChangeReachesTabsTreesAndEveryListedPageInOrder)
{
    TqvnTreeStdForm &form = makeForm(11);
    // Fixes the type, because the names of several pages in the expected log contain its code.
    setLogicCode(CODE_0523);
    // Variant pages and the debug page are made when they are first chosen. Each one has to be
    // visited, or it would be missing from the language events.
    for (const int id : {PAGE_MOTOR_PARAM, PAGE_MOTOR_OR_SPEED, PAGE_DIGITAL_IN,
                         PAGE_DIGITAL_OUT})
        choose(form.parameterTree(), id);
    choose(form.toolsTree(), PAGE_MEASURE);
    choose(form.diagnoseTree(), PAGE_DIAG_ACT_VALUES);
    choose(form.devTree(), PAGE_DEBUG);
    m_log.clear();

    // One call has to reach the tab captions, the node texts and the pages. The checks below take
    // them in that order.
    form.changeTreeLanguage(LANGUAGE_GERMAN);
    EXPECT_EQ(form.pageControl()->tabText(TAB_PARAM), QStringLiteral("Parameter"));
    EXPECT_EQ(form.pageControl()->tabText(TAB_TOOLS), QStringLiteral("Werkzeuge"));
    CKQNode *node = nullptr;
    ASSERT_EQ(form.parameterTree()->getNode(node, 0, PAGE_BASIC_DEVICE, 0), 0);
    EXPECT_EQ(node->text(), QStringLiteral("Grundgerät"));
    form.pageControl()->setCurrentIndex(TAB_PARAM);
    shoot(*m_form, "V2-navigation-german");
    const QString code = QString::number(CODE_0523);
    // The order is the form's own and not the order of the choices above: the motor page was
    // chosen first but comes sixth. A new page class needs its entry at the right place in this
    // list.
    EXPECT_EQ(logOf("language"),
              (QStringList{"Analog:language:0", "Basic:language:0",
                           "DigInAdv" + code + ":language:0", "DigOutAdv" + code + ":language:0",
                           "MotorFile:language:0", "MotorPar" + code + ":language:0",
                           "Choice" + code + ":language:0", "Behaviour:language:0",
                           "Measure0523:language:0", "Speed:language:0",
                           "ToolControl:language:0", "ToolAct:language:0", "ActStd:language:0",
                           "ErrorList:language:0", "Version:language:0", "IOStatus:language:0",
                           "FileView:language:0", "FileEdit:language:0",
                           "Serial:language:0", "Debug:language:0"}));
}

// Whatever the language, no node text is cut: each fits the text area that the style gives
// its row at the navigation's width.
TEST_F(TqvnTreeStdFormTest, EveryNodeTextFitsItsTreeInEveryLanguage)
{
    TqvnTreeStdForm &form = makeForm(11);
    CCustomTree *trees[] = {form.parameterTree(), form.diagnoseTree(), form.toolsTree(),
                            form.devTree()};
    const struct
    {
        EGLanguage language;
        const char *name;
    } languages[] = {{LANGUAGE_GERMAN, "german"},
                     {LANGUAGE_ENGLISH, "english"},
                     {LANGUAGE_JAPANESE, "japanese"},
                     {LANGUAGE_CHINESE, "chinese"}};
    for (const auto &c : languages) {
        SCOPED_TRACE(c.name);
        form.changeTreeLanguage(c.language);
        // Uses the tab constant as index into trees, so the four trees must stand in tab order.
        for (int tab = TAB_PARAM; tab <= TAB_DEV; ++tab) {
            CCustomTree *tree = trees[tab];
            // The tree has to be on the current tab and fully expanded, with pending events
            // handled, before its rows have the final size and position that visualItemRect()
            // reports.
            form.pageControl()->setCurrentIndex(tab);
            tree->expandAll();
            QCoreApplication::processEvents();
            // Qt's common style keeps this margin free on both sides of an item's text, hence the
            // factor of two in the comparison below.
            const int margin =
                tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1;
            // Hidden nodes have no row on the screen and are skipped.
            for (QTreeWidgetItemIterator entry(tree, QTreeWidgetItemIterator::NotHidden); *entry;
                 ++entry) {
                // Rebuilds the style option that a view would use for this row, so the style can
                // be asked for the text area without painting anything.
                QStyleOptionViewItem option;
                option.initFrom(tree);
                option.rect = tree->visualItemRect(*entry);
                option.text = (*entry)->text(0);
                option.icon = (*entry)->icon(0);
                // A tree without an icon size of its own gives an invalid size; 16 by 16 then
                // stands in for the space an icon takes.
                option.decorationSize = tree->iconSize().isValid()
                                            ? tree->iconSize()
                                            : QSize(16, 16);
                option.features = QStyleOptionViewItem::HasDisplay;
                // Only with this flag does the style set the icon's space aside. Leaving it out
                // would make the text area look wider than it is.
                if (!option.icon.isNull())
                    option.features |= QStyleOptionViewItem::HasDecoration;
                const QRect text =
                    tree->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, tree);
                // With a margin of 3, for example, a text 100 pixels wide needs an area of at
                // least 106.
                EXPECT_LE(tree->fontMetrics().horizontalAdvance(option.text) + 2 * margin,
                          text.width())
                    << "tab " << tab << ": " << option.text.toStdString();
            }
        }
        if (c.language == LANGUAGE_GERMAN || c.language == LANGUAGE_JAPANESE) {
            form.pageControl()->setCurrentIndex(TAB_DIAGNOSE);
            EXPECT_TRUE(shoot(*m_form, QStringLiteral("tree_diagnosis_") + c.name));
        }
    }
}

TEST_F(TqvnTreeStdFormTest, MissingTextFileKeepsTheDesignCaptions)
{
    // Removed before the form is made, so the captions never come from a file and the later
    // language change finds none either.
    removeTextFiles(QStringLiteral("qvnTreeForm"));
    TqvnTreeStdForm &form = makeForm();
    EXPECT_EQ(form.pageControl()->tabText(TAB_PARAM), QStringLiteral("Parameters"));
    form.changeTreeLanguage(LANGUAGE_JAPANESE);
    // The caption stays as designed after the change instead of turning empty.
    EXPECT_EQ(form.pageControl()->tabText(TAB_PARAM), QStringLiteral("Parameters"));
}

TEST_F(TqvnTreeStdFormTest, FreedNavigationFreesEveryPage)
{
    TqvnTreeStdForm &form = makeForm(11);
    choose(form.parameterTree(), PAGE_MOTOR_PARAM);
    choose(form.devTree(), PAGE_DEBUG);
    // Collected while the pages live. The guarded pointers can still be asked after the form is
    // gone, when plain pointers would dangle.
    QList<QPointer<QWidget>> pages;
    for (QWidget *page : testPages())
        pages << page;
    // twelve fixed pages less the two standard digital pages the variant change freed, three
    // service pages, the motor page and the debug page
    ASSERT_EQ(pages.size(), 15);
    // Pages freed during the earlier choices have left their own entries, which must not count
    // towards the fifteen below.
    m_log.clear();
    m_form.reset();
    for (const QPointer<QWidget> &page : pages)
        EXPECT_TRUE(page.isNull());
    // Confirms from the pages' side what the null pointers show, and also that none of them was
    // freed twice.
    EXPECT_EQ(logOf("freed").size(), 15);
}

TEST_F(TqvnTreeStdFormTest, DeleteVariantPagesLeavesTheFixedPages)
{
    TqvnTreeStdForm &form = makeForm();
    // Fills one variant slot, so that there is a page to delete.
    choose(form.parameterTree(), PAGE_MOTOR_PARAM);
    form.deleteVariantPages();
    EXPECT_EQ(form.page(EPage::MotorParam), nullptr);
    // This slot is empty as well: choosing the motor page already freed the standard digital page,
    // and no variant has been made for it since.
    EXPECT_EQ(form.page(EPage::DigitalIn), nullptr);
    // These two pages do not depend on the device type and must survive, because they are made at
    // the start.
    EXPECT_NE(form.page(EPage::BasicDevice), nullptr);
    EXPECT_NE(form.page(EPage::MotorFile), nullptr);
}
