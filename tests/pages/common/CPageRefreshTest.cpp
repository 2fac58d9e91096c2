/*
 * Checks when a page's periodic refresh may run: the page must be visible, a data model must be
 * given and no device operation may be under way. The tests call tick() directly where they need
 * an exact count; the fixture's callback appends the speed it reads from the model to m_shown, so
 * the list tells which ticks got through. One test also waits for the timer itself.
 */
#include "CPageRefresh.h"

#include "CFakeDeviceOperations.h"
#include "CPageFormFixture.h"

#include "CDeviceOperationScope.h"
#include "TBasePageFrame.h"

#include "CCustomData.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace
{
constexpr int SPEED = 1234;

// A page that shows the speed: a live page on the gate, and the device it may call.
class CPageRefreshTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        CPageFormFixture::SetUp();
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->setRntData(E_RNT_SPEED, CEditValue(SPEED)), 0);
        m_page = std::make_unique<TBasePageFrame>(nullptr);
        m_refresh = new CPageRefresh(m_page.get(), m_data.get(), INTERVAL,
                                     [this](const CCustomData &data) {
                                         m_shown.append(data.getRntData(E_RNT_SPEED).getInt());
                                     });
    }
    // The page goes first: the refresh, its child, was given the plain pointer to the model and
    // must be gone before the model is deleted.
    void TearDown() override
    {
        m_page.reset();
        m_data.reset();
        CPageFormFixture::TearDown();
    }

    static constexpr std::chrono::milliseconds INTERVAL = 10ms;

    EUserLevel m_level = 9;
    std::unique_ptr<CCustomData> m_data;
    std::unique_ptr<TBasePageFrame> m_page;
    CPageRefresh *m_refresh = nullptr;      // child of the page
    QList<int> m_shown;                     // the speeds the page showed
    CFakeDeviceOperations m_device;
};

TEST_F(CPageRefreshTest, RunsWhileThePageIsShownAndReadsTheModel)
{
    EXPECT_FALSE(m_refresh->isActive());
    m_page->show();
    EXPECT_TRUE(m_refresh->isActive());
    EXPECT_EQ(m_refresh->interval(), int(INTERVAL.count()));
    m_refresh->tick();
    EXPECT_EQ(m_shown, QList<int>{SPEED});
    // The direct tick above made the first entry, so a second one can only come from the timer.
    // The limit of 10 s leaves a slow machine plenty of room beside the 10 ms interval.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_shown.size() > 1; }, 10000));
    EXPECT_TRUE(m_device.calls().isEmpty());

    m_page->hide();
    EXPECT_FALSE(m_refresh->isActive());
    m_page->show();
    EXPECT_TRUE(m_refresh->isActive());
}

TEST_F(CPageRefreshTest, DoesNothingWhileThePageIsHidden)
{
    // Called directly before the first show and again after the hide, so tick() must look at the
    // page itself; a stopped timer alone would not pass.
    m_refresh->tick();
    m_page->show();
    m_page->hide();
    m_refresh->tick();
    EXPECT_TRUE(m_shown.isEmpty());
}

TEST_F(CPageRefreshTest, StartsAtOnceOnAPageThatIsShownAlready)
{
    m_page->show();
    auto *second = new CPageRefresh(m_page.get(), m_data.get(), INTERVAL,
                                    [this](const CCustomData &) { m_shown.append(0); });
    EXPECT_TRUE(second->isActive());
}

TEST_F(CPageRefreshTest, DoesNothingWhileADeviceOperationRuns)
{
    m_page->show();
    {
        // Marks an operation as running until the block ends; isOpen() has to follow at both ends.
        const CDeviceOperationScope readAll;
        EXPECT_FALSE(m_refresh->isOpen());
        m_refresh->tick();
        EXPECT_TRUE(m_shown.isEmpty());
    }
    EXPECT_TRUE(m_refresh->isOpen());
    m_refresh->tick();
    EXPECT_EQ(m_shown, QList<int>{SPEED});
}

TEST_F(CPageRefreshTest, ATickDuringThePagesOwnDeviceCallDoesNothing)
{
    m_page->show();
    m_device.during = [this] { m_refresh->tick(); };   // as if events ran during the exchange
    EXPECT_EQ(m_page->runDeviceOperation(
                  &m_device, [](CqvnDeviceOperations &device) { return device.getWduInfos(); }),
              0);
    EXPECT_EQ(m_device.calls(), QStringList{"getWduInfos"});
    EXPECT_TRUE(m_shown.isEmpty());
    // Exactly one entry after this tick: the refused one is not made up for later.
    m_refresh->tick();
    EXPECT_EQ(m_shown, QList<int>{SPEED});
}

TEST_F(CPageRefreshTest, WithoutADataModelDoesNothing)
{
    m_page->show();
    auto *empty = new CPageRefresh(m_page.get(), nullptr, INTERVAL,
                                   [this](const CCustomData &) { m_shown.append(0); });
    empty->tick();
    EXPECT_TRUE(m_shown.isEmpty());
}
} // namespace
