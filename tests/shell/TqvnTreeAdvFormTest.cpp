/*
 * Checks two additions of TqvnTreeAdvForm: a navigation width kept in the option file, and
 * changeToPage(), which selects tab and node from a page id. The width tests build the form on a
 * CqvnOption, free it through m_form and then read the option back, since the width is stored when
 * the form goes. The page tests pass no option and compare the tab, the active node and the event
 * log of the test pages.
 */
#include "CNavigationFixture.h"

#include "TqvnTreeAdvForm.h"

#include "CqvnOption.h"

#include <QSplitter>
#include <QTabWidget>

class TqvnTreeAdvFormTest : public CNavigationFixture
{
protected:
    // A null option is allowed; the form then has nowhere to store its width. A given option must
    // outlive the form, which is why tests with a local option reset m_form themselves.
    TqvnTreeAdvForm &makeAdvForm(CqvnOption *option)
    {
        return startForm(std::make_unique<TqvnTreeAdvForm>(nullptr, m_data.get(), nullptr, 9,
                                                           option, &m_pages));
    }
};

TEST_F(TqvnTreeAdvFormTest, TreeAreaTakesTheStoredWidthAndStoresItAgain)
{
    // The file has to be written before the option object and the form are made, or the form would
    // not start at 300.
    writeOptions("LangID=1\nLangExt=.eng\nNavWidth=300\n");
    CqvnOption option;
    TqvnTreeAdvForm &form = makeAdvForm(&option);
    EXPECT_EQ(form.navWidth(), 300);
    EXPECT_EQ(form.pageControl()->width(), 300);
    (void)option.setIniI32("Options", "NavWidth", 1);        // the form's value wins at the end
    m_form.reset();
    EXPECT_EQ(option.getIniI32("Options", "NavWidth", 0), 300);
}

TEST_F(TqvnTreeAdvFormTest, MovedSplitterIsTheWidthStored)
{
    CqvnOption option;
    TqvnTreeAdvForm &form = makeAdvForm(&option);
    QSplitter *splitter = form.findChild<QSplitter *>("Splitter1");
    ASSERT_NE(splitter, nullptr);
    splitter->setSizes({260, 640});
    // setSizes() does not emit splitterMoved, as Qt sends it for a user's drag, so the test emits
    // it by hand.
    emit splitter->splitterMoved(260, 1);
    m_form.reset();
    EXPECT_EQ(option.getIniI32("Options", "NavWidth", 0), 260);
}

TEST_F(TqvnTreeAdvFormTest, WithoutOptionObjectNothingIsStored)
{
    makeAdvForm(nullptr);
    m_form.reset();
    // A fresh option object reads the file again; getting the default of -1 back shows that the
    // key was not written.
    EXPECT_EQ(CqvnOption().getIniI32("Options", "NavWidth", -1), -1);
}

struct sChangeToPageCase
{
    const char *name;
    int id;
    int tab;                // -1: ignored
};

class TqvnTreeAdvFormChangeToPage : public TqvnTreeAdvFormTest,
                                    public testing::WithParamInterface<sChangeToPageCase>
{
};

TEST_P(TqvnTreeAdvFormChangeToPage, PageIdSelectsItsTabAndNodeOrIsIgnored)
{
    const sChangeToPageCase &c = GetParam();
    TqvnTreeAdvForm &form = makeAdvForm(nullptr);
    form.changeToPage(PAGE_DRIVE_BEHAVIOUR);                // not in the list: ignored
    // Gives the form a known page and tab, so that an ignored id can be told from one that took
    // effect.
    form.changeToPage(PAGE_BASIC_DEVICE);
    form.pageControl()->setCurrentIndex(TAB_PARAM);
    m_log.clear();

    form.changeToPage(c.id);
    if (c.tab < 0) {
        EXPECT_EQ(form.getCurrentPage(), PAGE_BASIC_DEVICE);
        EXPECT_EQ(form.pageControl()->currentIndex(), TAB_PARAM);
        EXPECT_TRUE(m_log.isEmpty()) << m_log.join(u' ').toStdString();
        return;
    }
    EXPECT_EQ(form.getCurrentPage(), c.id);
    EXPECT_EQ(form.pageControl()->currentIndex(), c.tab);
    // Indexed by the tab constant, so the order must follow the tabs. The ignored cases with tab
    // -1 have returned before this point.
    CCustomTree *trees[] = {form.parameterTree(), form.diagnoseTree(), form.toolsTree()};
    int module = -1, pageId = -1, type = -1;
    ASSERT_EQ(trees[c.tab]->getActiveNode(module, pageId, type), 0);
    EXPECT_EQ(pageId, c.id);
    // Changing tab and node together must still show the page a single time.
    EXPECT_EQ(logOf("show").size(), 1) << m_log.join(u' ').toStdString();
    EXPECT_EQ(m_boxes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, TqvnTreeAdvFormChangeToPage,
    testing::Values(sChangeToPageCase{"errorList", PAGE_ERROR_LIST, TAB_DIAGNOSE},
                    sChangeToPageCase{"versionInfo", PAGE_VERSION_INFO, TAB_DIAGNOSE},
                    sChangeToPageCase{"measure", PAGE_MEASURE, TAB_TOOLS},
                    sChangeToPageCase{"toolActValues", PAGE_TOOL_ACT_VALUES, TAB_TOOLS},
                    sChangeToPageCase{"motorFile8", PAGE_MOTOR_FILE + 70, TAB_PARAM},
                    sChangeToPageCase{"motorParam2", PAGE_MOTOR_PARAM + 10, TAB_PARAM},
                    sChangeToPageCase{"digitalIn", PAGE_DIGITAL_IN, TAB_PARAM},
                    sChangeToPageCase{"motorOrSpeed", PAGE_MOTOR_OR_SPEED, -1},
                    sChangeToPageCase{"speedTable", PAGE_SPEED_TABLE, -1},
                    sChangeToPageCase{"ioStatus", PAGE_DIGITAL_IO_STATUS, -1},
                    sChangeToPageCase{"debug", PAGE_DEBUG, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TqvnTreeAdvFormTest, ChangeToPageAsksTheMeasurementPageOnce)
{
    TqvnTreeAdvForm &form = makeAdvForm(nullptr);
    form.changeToPage(PAGE_MEASURE);
    // The target lies on another tab, so both the tab and the node would change. The refusal must
    // hold for both after one question.
    testPage(EPage::Measure)->scriptHideAnswer(false);
    m_log.clear();
    form.changeToPage(PAGE_BASIC_DEVICE);
    EXPECT_EQ(logOf("hideQuery").size(), 1);
    EXPECT_EQ(form.getCurrentPage(), PAGE_MEASURE);
    EXPECT_EQ(form.pageControl()->currentIndex(), TAB_TOOLS);
    EXPECT_EQ(shownPages(), QStringList{"Measure0523"});
}
