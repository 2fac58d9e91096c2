/*
 * Checks which page class the navigation puts into its slots for each device type. A test makes
 * the form, sets a logic code and then either chooses tree nodes as a user would or calls a show
 * operation directly, and compares the class names found in the page area and in the slots with
 * the expected ones. The form has to exist before the code is changed, since much of what is
 * tested is the change itself: pages of the former type are freed and made anew, while a second
 * read of the same type keeps them. The last tests cover the pages made at the start and the nodes
 * of all four trees.
 */
#include "CPageSetFixture.h"

#include "TBaseFormMotorPar0.h"

#include <QPointer>

#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace NPageSetTest;

namespace
{
using FShow = int (TqvnTreeStdForm::*)(int, bool);

/// The show operation of a variant page id, with the tree of its node and the slots it fills.
struct sVariantOperation
{
    // Called on the form with a page id and a flag. The tests expect 0 when the id leads to a page
    // and 1 when it does not.
    FShow show;
    int tab;
    // The order counts: the first slot is the one compared with the expected class, except for
    // PAGE_SPEED_TABLE, whose page sits in the second.
    std::vector<EPage> filled;
};

// Ids without a case of their own go to the motor operation, so a new variant id needs a case here
// or it is tested as a motor page.
sVariantOperation operationOf(int id)
{
    switch (id) {
    // Both ids share one operation because a single call makes the choice page and the speed table
    // together.
    case PAGE_MOTOR_OR_SPEED:
    case PAGE_SPEED_TABLE:
        return {&TqvnTreeStdForm::showMotorOrSpeedPage, TAB_PARAM,
                {EPage::MotorOrSpeed, EPage::SpeedTable}};
    case PAGE_DIGITAL_IN:
        return {&TqvnTreeStdForm::showDigitalInPage, TAB_PARAM, {EPage::DigitalIn}};
    case PAGE_DIGITAL_OUT:
        return {&TqvnTreeStdForm::showDigitalOutPage, TAB_PARAM, {EPage::DigitalOut}};
    case PAGE_MEASURE:
        return {&TqvnTreeStdForm::showMeasurePage, TAB_TOOLS, {EPage::Measure}};
    case PAGE_DIAG_ACT_VALUES:
        return {&TqvnTreeStdForm::showActValuesPage, TAB_DIAGNOSE, {EPage::DiagActValues}};
    default:
        return {&TqvnTreeStdForm::showMotorPage, TAB_PARAM, {EPage::MotorParam}};
    }
}

// The navigation with the program's page classes, on the real data set with the shipped tree
// and user-level files, without a polling thread.
class TqvnPageSetTest : public CPageSetFixture
{
protected:
    CCustomTree *treeOf(int tab) const
    {
        // The tab constants are used directly as indexes, so this order has to match theirs, and a
        // tab outside the four would read past the array.
        CCustomTree *trees[] = {m_form->parameterTree(), m_form->diagnoseTree(),
                                m_form->toolsTree(), m_form->devTree()};
        return trees[tab];
    }
    /// Chooses the node as a click on its tab and then on it does.
    void chooseNode(int tab, int id)
    {
        m_form->pageControl()->setCurrentIndex(tab);
        // The speed table's node is asked for explicitly before it is chosen, because no choice
        // page is operated here to bring it up.
        if (id == PAGE_SPEED_TABLE)                 // shown by the choice page in the program
            (void)m_form->parameterTree()->showNode(0, PAGE_SPEED_TABLE, 0);
        choose(treeOf(tab), id);
    }
    QStringList shown() const { return shownClasses(*m_form->pageArea()); }

    /// The pages of the variant slots, to see whether they are kept.
    std::map<EPage, QPointer<QWidget>> variantPages() const
    {
        // A QPointer turns null when its widget is destroyed and does not keep it alive, so a map
        // taken before a type change tells afterwards which pages were freed.
        std::map<EPage, QPointer<QWidget>> pages;
        for (const EPage slot : {EPage::MotorParam, EPage::MotorOrSpeed, EPage::SpeedTable,
                                 EPage::DigitalIn, EPage::DigitalOut, EPage::Measure,
                                 EPage::DiagActValues}) {
            const CNavPage *held = m_form->page(slot);
            // A slot without a page still gets an entry, a null one, so two of these maps always
            // have the same keys and can be compared as a whole.
            pages[slot] = held ? held->widget() : nullptr;
        }
        return pages;
    }
    // Leaves a page in all seven variant slots, provided the current type has a class for every
    // variant id.
    void chooseEveryVariantNode()
    {
        for (const int id : variantIds())
            chooseNode(operationOf(id).tab, id);
    }
};

// --- the variant table ----------------------------------------------------------------------

class TqvnPageSetVariants : public TqvnPageSetTest,
                            public testing::WithParamInterface<sTypeClasses>
{
};

// Takes two routes to the same page on one form: first the choice of the node, then the direct
// call of its operation. Both have to agree with the expected class of the type.
TEST_P(TqvnPageSetVariants, EveryVariantNodeAndOperationGivesTheClassOfTheType)
{
    const sTypeClasses &type = GetParam();
    TqvnTreeStdForm &form = makeProgramForm();
    setLogicCode(type.logicCode);
    for (const int id : variantIds()) {
        // An empty name means that the type has no page for this id. The operation then has to
        // return 1 and leave its slots empty.
        const QString expected = pageClassOf(type.logicCode, id);
        const sVariantOperation operation = operationOf(id);
        chooseNode(operation.tab, id);
        EXPECT_EQ(shown(), shownFor(type.logicCode, id)) << id;
        EXPECT_EQ(form.getCurrentPage(), id);

        EXPECT_EQ((form.*operation.show)(id, false), expected.isEmpty() ? 1 : 0) << id;
        // For a missing choice page this covers both of its slots, MotorOrSpeed and SpeedTable, so
        // neither may be made on its own.
        for (const EPage slot : operation.filled) {
            if (expected.isEmpty()) {
                EXPECT_EQ(form.page(slot), nullptr) << id;
            }
        }
        if (!expected.isEmpty()) {
            const EPage slot = id == PAGE_SPEED_TABLE ? EPage::SpeedTable : operation.filled[0];
            EXPECT_EQ(classOf(slot), expected) << id;
        }
    }
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
}

// GoogleTest builds the test names from these strings, so they have to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Types, TqvnPageSetVariants, testing::ValuesIn(TYPES),
                         [](const auto &info) { return std::string(info.param.name); });

// a code within the navigation's range that names no type takes the last column too
TEST_F(TqvnPageSetTest, UnlistedCodeTakesTheCommonClasses)
{
    constexpr int UNLISTED = 21800000;
    TqvnTreeStdForm &form = makeProgramForm();
    setLogicCode(UNLISTED);
    EXPECT_EQ(form.showMotorPage(PAGE_MOTOR_PARAM, true), 0);
    EXPECT_EQ(classOf(EPage::MotorParam), QStringLiteral("TBaseFormMotorPar0"));
    // The choice page has no common class, so this operation fails for an unlisted code while the
    // others fall back to theirs.
    EXPECT_EQ(form.showMotorOrSpeedPage(PAGE_MOTOR_OR_SPEED, true), 1);
    EXPECT_EQ(form.showMeasurePage(PAGE_MEASURE, false), 0);
    EXPECT_EQ(classOf(EPage::Measure), QStringLiteral("TFormMeasureNone"));
    EXPECT_EQ(form.showDigitalInPage(PAGE_DIGITAL_IN, false), 0);
    EXPECT_EQ(classOf(EPage::DigitalIn), QStringLiteral("TDigitalInStdFrm"));
    EXPECT_EQ(form.showActValuesPage(PAGE_DIAG_ACT_VALUES, false), 0);
    EXPECT_EQ(classOf(EPage::DiagActValues), QStringLiteral("TActValuesStdFrm"));
    chooseNode(TAB_PARAM, PAGE_MOTOR_PARAM + 10);
    EXPECT_EQ(shown(), QStringList{"TBaseFormMotorPar0"});
    EXPECT_EQ(m_boxes.count(), 0);
}

// A motor set's id is PAGE_MOTOR_PARAM plus the set number times PAGE_MOTOR_STEP. Only such an id
// selects a set and returns 0; another id returns 1, though the page is made all the same.
TEST_F(TqvnPageSetTest, MotorIdGivesItsSetOtherIdsOnlyMakeThePage)
{
    TqvnTreeStdForm &form = makeProgramForm();
    setLogicCode(CODE_0523);
    ASSERT_EQ(form.page(EPage::MotorParam), nullptr);
    EXPECT_EQ(form.showMotorPage(PAGE_MOTOR_FILE, false), 1);
    ASSERT_EQ(classOf(EPage::MotorParam), QStringLiteral("TFormMotorPar0523"));
    auto *motor = qobject_cast<TBaseFormMotorPar0 *>(form.page(EPage::MotorParam)->widget());
    ASSERT_NE(motor, nullptr);
    // All eight sets in mixed order, so each call has to change the set. Set 3, for instance, is
    // asked for as PAGE_MOTOR_PARAM + 3 * PAGE_MOTOR_STEP. The last one is 4, which the check
    // after the loop relies on.
    for (const int set : {7, 0, 3, 1, 6, 2, 5, 4}) {
        EXPECT_EQ(form.showMotorPage(PAGE_MOTOR_PARAM + PAGE_MOTOR_STEP * set, false), 0);
        EXPECT_EQ(motor->getMotorNum(), set);
    }
    // An id just beside a motor id is refused and must leave set 4 selected, in the same widget as
    // before.
    EXPECT_EQ(form.showMotorPage(PAGE_MOTOR_PARAM + 1, false), 1);
    EXPECT_EQ(motor->getMotorNum(), 4);
    EXPECT_EQ(form.page(EPage::MotorParam)->widget(), motor);
    EXPECT_FALSE(motor->isVisible());

    // the choice operation makes both of its pages, and shows neither for an id of neither
    EXPECT_EQ(form.showMotorOrSpeedPage(PAGE_MOTOR_PARAM, true), 1);
    EXPECT_EQ(classOf(EPage::MotorOrSpeed), QStringLiteral("TMotOrSpeedSelFrm"));
    EXPECT_EQ(classOf(EPage::SpeedTable), QStringLiteral("TSpeedParamFrm"));
    EXPECT_TRUE(shown().isEmpty()) << shown().join(u',').toStdString();
}

// --- variants across device types -----------------------------------------------------------

struct sDigitalCase
{
    const char *name;
    int logicCode;
    const char *input;
    const char *output;
};

class TqvnPageSetDigital : public TqvnPageSetTest,
                           public testing::WithParamInterface<sDigitalCase>
{
};

// The form starts with the standard digital pages, before the type is set. Even a type that uses
// the standard classes, as t0431 does, gets new page objects: the class name stays, but the page
// of the start is gone.
TEST_P(TqvnPageSetDigital, StandardDigitalPagesOfTheStartGiveWayToTheTypesClass)
{
    const sDigitalCase &c = GetParam();
    makeProgramForm();
    ASSERT_EQ(classOf(EPage::DigitalIn), QStringLiteral("TDigitalInStdFrm"));
    ASSERT_EQ(classOf(EPage::DigitalOut), QStringLiteral("TDigitalOutStdFrm"));
    // Held as a QPointer so that the check below can see the widget's destruction; a plain pointer
    // would dangle.
    const QPointer<QWidget> startIn = m_form->page(EPage::DigitalIn)->widget();
    setLogicCode(c.logicCode);
    chooseNode(TAB_PARAM, PAGE_DIGITAL_IN);
    EXPECT_EQ(shown(), QStringList{c.input});
    EXPECT_TRUE(startIn.isNull());                  // freed with the device type's change
    chooseNode(TAB_PARAM, PAGE_DIGITAL_OUT);
    EXPECT_EQ(shown(), QStringList{c.output});
}

INSTANTIATE_TEST_SUITE_P(
    Types, TqvnPageSetDigital,
    testing::Values(sDigitalCase{"t0518", 21800518, "TDigitalInAdvFrm", "TDigitalOutAdvFrm"},
                    sDigitalCase{"t0523", 21800523, "TDigitalInAdvFrm", "TDigitalOutAdvFrm"},
                    sDigitalCase{"t817299", 21817299, "TDigitalInAdvFrm", "TDigitalOutAdvFrm"},
                    sDigitalCase{"t817300", 21817300, "TDigitalInAdvFrm", "TDigitalOutAdvFrm"},
                    sDigitalCase{"t826400", 21826400, "TDigitalInAdvFrm", "TDigitalOutAdvFrm"},
                    sDigitalCase{"t0431", 21800431, "TDigitalInStdFrm", "TDigitalOutStdFrm"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TqvnPageSetTest, SecondReadOfOneTypeKeepsThePagesAnotherTypeRemakesThem)
{
    makeProgramForm();
    setLogicCode(CODE_0523);
    chooseEveryVariantNode();
    const auto first = variantPages();
    // Without this check a slot that was never filled would later pass for a freed one.
    for (const auto &[slot, page] : first)
        ASSERT_FALSE(page.isNull()) << int(slot);

    setLogicCode(CODE_0523);                        // the same type read again
    chooseEveryVariantNode();
    // Compares widget pointers, not class names: a page freed and made again with the same class
    // would fail here.
    EXPECT_EQ(variantPages(), first);

    setLogicCode(CODE_826400);
    chooseEveryVariantNode();
    for (const auto &[slot, page] : first)
        EXPECT_TRUE(page.isNull()) << int(slot);
    for (const int id : variantIds()) {
        const EPage slot = id == PAGE_SPEED_TABLE ? EPage::SpeedTable
                                                  : operationOf(id).filled[0];
        EXPECT_EQ(classOf(slot), pageClassOf(CODE_826400, id)) << id;
    }
    EXPECT_EQ(m_boxes.count(), 0);
}

// The first choice after a type change frees the variant pages of the type before, not only
// the page of the node chosen.
TEST_F(TqvnPageSetTest, TypeChangeFreesEveryVariantPageOfTheTypeBefore)
{
    makeProgramForm();
    setLogicCode(CODE_0523);
    chooseEveryVariantNode();
    const auto before = variantPages();

    setLogicCode(CODE_826400);
    // Only the measure page is visited, so the other slots can be emptied only by the type change
    // and not by a page being replaced.
    chooseNode(TAB_TOOLS, PAGE_MEASURE);
    EXPECT_EQ(classOf(EPage::Measure), QStringLiteral("TFormMeasure826400"));
    for (const EPage slot : {EPage::MotorParam, EPage::MotorOrSpeed, EPage::SpeedTable,
                             EPage::DigitalIn, EPage::DigitalOut}) {
        // Two separate conditions: the old widget is destroyed, and the slot no longer holds a
        // page.
        EXPECT_TRUE(before.at(slot).isNull()) << int(slot);
        EXPECT_EQ(m_form->page(slot), nullptr) << int(slot);
    }
    EXPECT_EQ(m_boxes.count(), 0);
}

// The diagnosis actual-values page follows the device type whichever operation sees the
// change first.
TEST_F(TqvnPageSetTest, ActualValuesPageIsOfTheCurrentTypeWhoeverSawTheChangeFirst)
{
    TqvnTreeStdForm &form = makeProgramForm();
    // showActValuesPage is left out, as its page is the one being checked: here another operation
    // has to notice the new type before it.
    const std::pair<int, FShow> firstSeers[] = {
        {PAGE_MOTOR_PARAM, &TqvnTreeStdForm::showMotorPage},
        {PAGE_MOTOR_OR_SPEED, &TqvnTreeStdForm::showMotorOrSpeedPage},
        {PAGE_DIGITAL_IN, &TqvnTreeStdForm::showDigitalInPage},
        {PAGE_DIGITAL_OUT, &TqvnTreeStdForm::showDigitalOutPage},
        {PAGE_MEASURE, &TqvnTreeStdForm::showMeasurePage},
    };
    int code = CODE_0523;
    setLogicCode(code);
    chooseNode(TAB_DIAGNOSE, PAGE_DIAG_ACT_VALUES);
    ASSERT_EQ(shown(), QStringList{"TActValuesStdFrm"});
    for (const auto &[id, show] : firstSeers) {
        // Two changes, so each operation sees the step from 0523 to 826400 and the one back. The
        // next operation thus starts from 0523 again.
        for (int change = 0; change < 2; ++change) {
            code = code == CODE_0523 ? CODE_826400 : CODE_0523;
            setLogicCode(code);
            // Leaves the actual-values page first, so that choosing it below is a real change of
            // page.
            chooseNode(TAB_DIAGNOSE, PAGE_ERROR_LIST);
            (void)(form.*show)(id, false);          // sees the type change first
            chooseNode(TAB_DIAGNOSE, PAGE_DIAG_ACT_VALUES);
            EXPECT_EQ(shown(), shownFor(code, PAGE_DIAG_ACT_VALUES)) << id << " " << code;
            EXPECT_EQ(classOf(EPage::DiagActValues), pageClassOf(code, PAGE_DIAG_ACT_VALUES));
        }
    }
}

// --- the fixed pages ------------------------------------------------------------------------

struct sFixedCase
{
    const char *name;
    EUserLevel level;
    // The pages this level adds, in the order in which they follow the fixed ones.
    QStringList service;
};

class TqvnPageSetFixed : public TqvnPageSetTest, public testing::WithParamInterface<sFixedCase>
{
};

TEST_P(TqvnPageSetFixed, FixedPagesAreMadeAtTheStartInTheirOrderAndByLevel)
{
    const sFixedCase &c = GetParam();
    makeProgramForm(c.level);
    // Compared as an ordered list with the level's pages appended, so level 11 gives 12 + 3 = 15
    // pages. Moving a page in the creation order breaks this test.
    const QStringList fixed = {"TFormBasicDevice",  "TFormMotorOpenSave", "TFormAnalogInput",
                               "TDigitalInStdFrm",  "TDigitalOutStdFrm",  "TDriveBehaviourForm",
                               "TFormVersionInfo",  "TFormErrorList",     "TDigitalIOStdFrm",
                               "TFormActValues",    "TFormToolControl",   "TFormSpeed"};
    EXPECT_EQ(placedClasses(*m_form->pageArea()), fixed + c.service);
    // These slots stay empty until they are needed. DigitalIn and DigitalOut are not among them,
    // since their standard pages are made at the start.
    for (const EPage slot : {EPage::MotorParam, EPage::MotorOrSpeed, EPage::SpeedTable,
                             EPage::Measure, EPage::DiagActValues, EPage::Debug})
        EXPECT_EQ(m_form->page(slot), nullptr) << int(slot);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Levels, TqvnPageSetFixed,
    testing::Values(sFixedCase{"level9", 9, {}},
                    sFixedCase{"level10", 10, {"TFormSerial"}},
                    sFixedCase{"level11", 11,
                               {"TDataFileViewForm", "TConfigFileEditForm", "TFormSerial"}}),
    [](const auto &info) { return std::string(info.param.name); });

// every node of the trees at the highest level, for a type with all variants
TEST_F(TqvnPageSetTest, EveryNodeOfTheShippedTreesShowsItsClass)
{
    TqvnTreeStdForm &form = makeProgramForm(11);
    setLogicCode(CODE_0523);
    // Counts through the tab constants, so they have to be consecutive from TAB_PARAM to TAB_DEV.
    for (int tab = TAB_PARAM; tab <= TAB_DEV; ++tab) {
        for (const sNode &node : visibleNodes(*treeOf(tab))) {
            form.pageControl()->setCurrentIndex(tab);
            (void)treeOf(tab)->setActiveNode(node.module, node.pageId, node.type);
            EXPECT_EQ(shown(), shownFor(CODE_0523, node.pageId)) << node.pageId;
        }
    }
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
}
} // namespace
