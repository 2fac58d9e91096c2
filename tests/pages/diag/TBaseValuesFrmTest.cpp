/*
 * Checks the measured values page on two footings. TBaseValuesFrmTest gives it a CCustomData of
 * its own and a fake device whose call list shows what the page asked for; TBaseValuesFrmDriveTest
 * runs it against the simulated drive and reads back the drive's request log. Both trigger the
 * page's actions directly, found by object name, so no mouse or key input is involved. The pages
 * hold raw pointers from the fixture and are locals of the test body, which ends them before
 * TearDown releases the data.
 */
#include "TBaseValuesFrm.h"

#include "CFakeDeviceOperations.h"
#include "CSimulatedDriveFixture.h"
#include "../common/CPageFormFixture.h"

#include "CDeviceOperationScope.h"
#include "TBasePageFrame.h"

#include "CCustomData.h"
#include "E2180Command.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A missing action fails the test through EXPECT, which doesn't stop it, and null is returned.
// Callers that trigger the result at once therefore rely on the name being right.
QAction *action(const QWidget &page, const char *name)
{
    auto *found = page.findChild<QAction *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

class TBaseValuesFrmTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        m_data = std::make_unique<CCustomData>(m_level);
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the data set goes while the base fixture is still up.
        m_data.reset();
        CPageFormFixture::TearDown();
    }
    // The page gets plain pointers and owns neither device nor data, so it has to be destroyed
    // before TearDown resets m_data.
    std::unique_ptr<TBaseValuesFrm> page()
    {
        return std::make_unique<TBaseValuesFrm>(nullptr, &m_device, m_data.get());
    }

    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
    CFakeDeviceOperations m_device;
};

struct sActionCase
{
    const char *name;
    const char *category;
    const char *caption;
    // An empty sequence means that the action is expected to have no shortcut.
    QKeySequence shortcut;
};

TEST_F(TBaseValuesFrmTest, OffersItsActionsWithCategoriesCaptionsAndShortcuts)
{
    const sActionCase cases[] = {
        {"ActionMVSelect", "Measured values", "Selection", {}},
        {"ActionMVBarView", "Measured values", "Bar view", {}},
        {"ActionOpen", "File", "Open...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"ActionSave", "File", "Save", {}},
        {"ActionSaveAs", "File", "Save as...", {}},
        {"AcMoveRight", "Selection", "Add", {}},
        {"AcMoveLeft", "Selection", "Del", {}},
        {"AcMoveUp", "Selection", "Up", {}},
        {"AcMoveDown", "Selection", "Down", {}},
        {"AcCtrlStart", "Control", "Start", QKeySequence(Qt::Key_F6)},
        {"AcCtrlStop", "Control", "Stop", QKeySequence(Qt::Key_F7)},
        {"AcCtrlConv", "Control", "Converter", QKeySequence(Qt::Key_F8)},
    };
    auto form = page();
    for (const sActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QAction *found = action(*form, c.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->property(TBaseValuesFrm::CATEGORY_PROPERTY).toString(), c.category);
        EXPECT_EQ(found->text(), c.caption);
        EXPECT_EQ(found->shortcut(), c.shortcut);
    }
    const std::pair<const char *, const char *> buttons[] = {
        {"BtnRight", "AcMoveRight"}, {"BtnLeft", "AcMoveLeft"},
        {"BtnUp", "AcMoveUp"},       {"BtnDown", "AcMoveDown"},
    };
    // Compares pointers, not captions: the button must carry the very action, so that both share
    // one text, enabled state and trigger.
    for (const auto &[button, bound] : buttons)
        EXPECT_EQ(child<QToolButton>(*form, button)->defaultAction(), action(*form, bound));
}

TEST_F(TBaseValuesFrmTest, FillsThePageWithTheSplitterAndItsTwoSheets)
{
    auto form = page();
    form->show();
    // isVisible() is false for a child of a page not yet shown, so this check says something only
    // after show().
    EXPECT_FALSE(child<QWidget>(*form, "PanelBackGround")->isVisible());
    auto *splitter = child<QSplitter>(*form, "SplitterPanel");
    EXPECT_EQ(splitter->handleWidth(), TBaseValuesFrm::SPLITTER_WIDTH);
    EXPECT_EQ(splitter->widget(0), child<QWidget>(*form, "LMDExplorerBar1"));
    EXPECT_EQ(splitter->sizes().value(0), TBaseValuesFrm::SPLITTER_POSITION);
    auto *sheets = child<QTabWidget>(*form, "PageControl");
    ASSERT_EQ(sheets->count(), 2);
    EXPECT_EQ(sheets->tabText(0), "Selection");
    EXPECT_EQ(sheets->tabText(1), "BarView");
    EXPECT_TRUE(child<QPlainTextEdit>(*form, "MemoAvailable")->isReadOnly());
    EXPECT_TRUE(child<QPlainTextEdit>(*form, "MemoSelected")->isReadOnly());
    EXPECT_FALSE(child<QTimer>(*form, "TimerData")->isActive());

    action(*form, "ActionMVBarView")->trigger();
    EXPECT_EQ(sheets->currentWidget(), child<QWidget>(*form, "TabBarView"));
    action(*form, "ActionMVSelect")->trigger();
    EXPECT_EQ(sheets->currentWidget(), child<QWidget>(*form, "TabSelection"));
    // Covers the whole test: neither building and showing the page nor switching its sheets may
    // reach the device.
    EXPECT_TRUE(m_device.calls().isEmpty());
}

TEST_F(TBaseValuesFrmTest, ControlsAreRefusedWhileAnotherDeviceOperationRuns)
{
    auto form = page();
    {
        // The scope object stands for the other running operation and lasts until the inner brace,
        // so both triggers fall within its lifetime.
        const CDeviceOperationScope running;
        action(*form, "AcCtrlStop")->trigger();
        action(*form, "AcCtrlConv")->trigger();
    }
    EXPECT_TRUE(m_device.calls().isEmpty());
    // One message per refused control: Stop and Converter make two.
    EXPECT_EQ(m_mainForm.messages().size(), 2);
}

TEST_F(TBaseValuesFrmTest, EachLanguageShowsNoPlaceholder)
{
    for (const char *language : {".ger", ".eng", ".jpn", ".chs"}) {
        SCOPED_TRACE(language);
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(language));
        // Built anew in each round, after the language is set, so the page starts out in that
        // language.
        auto form = page();
        form->show();
        expectNoPlaceholder(shownTexts(*form), language);
    }
}

// Runs only when QVN_SHOT_DIR is set.
TEST_F(TBaseValuesFrmTest, RenderedForALook)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    auto form = page();
    form->show();
    EXPECT_TRUE(shoot(*form, QStringLiteral("measured_values_page")));
}

// The drive controls against the simulated drive through the real polling thread.
class TBaseValuesFrmDriveTest : public CSimulatedDriveFixture
{
protected:
    std::unique_ptr<TBaseValuesFrm> page()
    {
        return std::make_unique<TBaseValuesFrm>(nullptr, &device(), &data());
    }
    /// The indexes the drive received, but for the polling thread's status reads.
    QList<int> commands() const
    {
        QList<int> indexes;
        for (const sDevSimRequest &request : m_drive.requestLog()) {
            // The polling thread adds status reads at its own pace. Leaving them out makes the
            // list depend on the triggered actions alone, so the tests can compare it exactly.
            if (request.index != CMD_STATUS) {
                indexes << request.index;
                // Checked here for each test that calls commands(): a control command is a bare
                // index without data.
                EXPECT_TRUE(request.data.isEmpty()) << "index " << int(request.index);
            }
        }
        return indexes;
    }
    bool converterEnabledIs(bool enabled)
    {
        // The state reaches the data model through the polling thread, some time after the drive
        // has changed. The wait keeps events running meanwhile and gives false if the state hasn't
        // come within DETECT_TIMEOUT.
        return NDevSimTest::waitUntilProcessingEvents(
            [this, enabled]() {
                return (data().getRntData(E_RNT_CONVERTER_ENABLED).getInt() != 0) == enabled;
            },
            DETECT_TIMEOUT);
    }
};

TEST_F(TBaseValuesFrmDriveTest, StopsAndSwitchesTheConverterByItsEnabledState)
{
    ASSERT_NO_FATAL_FAILURE(startDetected(NDevSimTest::stateOf(QStringLiteral("047.80.3105A"))));
    auto form = page();
    form->show();
    // The converter action picks on or off by the enabled state, so that state must be known
    // before the first trigger.
    ASSERT_TRUE(converterEnabledIs(false));

    action(*form, "AcCtrlStop")->trigger();
    EXPECT_EQ(commands(), QList<int>{CMD_STOP});

    action(*form, "AcCtrlConv")->trigger();         // off: switched on
    EXPECT_EQ(commands(), QList<int>({CMD_STOP, CMD_CONVERTER_ON}));
    // Without this wait the next trigger could still meet the old state and send CMD_CONVERTER_ON
    // a second time.
    ASSERT_TRUE(converterEnabledIs(true));

    action(*form, "AcCtrlConv")->trigger();         // on: switched off
    EXPECT_EQ(commands(), QList<int>({CMD_STOP, CMD_CONVERTER_ON, CMD_CONVERTER_OFF}));
    ASSERT_TRUE(converterEnabledIs(false));

    for (const char *idle : {"ActionOpen", "ActionSave", "ActionSaveAs", "AcMoveRight",
                             "AcMoveLeft", "AcMoveUp", "AcMoveDown", "AcCtrlStart"})
        action(*form, idle)->trigger();
    // Still the three commands from above: stop, converter on, converter off. AcCtrlStart is among
    // the actions that add none.
    EXPECT_EQ(commands().size(), 3) << "the other actions send nothing";
    EXPECT_EQ(m_boxes.count(), 0);
}
} // namespace
