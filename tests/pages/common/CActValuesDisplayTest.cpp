/*
 * Tests the display of actual values without a page around it, driving its timer methods by hand
 * instead of waiting for timers. Values go into the data model through setRntData(), and the
 * callbacks record what the display asks for.
 */
#include "CActValuesDisplay.h"

#include "CPageFormFixture.h"

#include "CCustomData.h"
#include "NSDataConst.h"

#include "CEditValue.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The display alone, as a page of any library places it: error text and further rows come
// through its callbacks.
class CActValuesDisplayTest : public CPageFormFixture
{
protected:
    void SetUp() override
    {
        // An ASSERT that fails inside a called function leaves only that function, so the wrapper
        // is needed to stop here as well.
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
    }

    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
};

TEST_F(CActValuesDisplayTest, AsksForTheTextOfTheErrorNumberAndRunsTheStepOnlyOnline)
{
    QList<unsigned> asked;
    int steps = 0;
    // Both callbacks write to locals by reference, so the locals are declared before the display
    // and outlive it.
    CActValuesDisplay display(nullptr, m_data.get(), [&asked](unsigned code) {
        asked << code;
        return QStringLiteral("text %1").arg(code);
    });
    display.setAfterUpdate([&steps](const CCustomData &) { ++steps; });
    ASSERT_EQ(m_data->setRntData(E_RNT_ERROR_NUMBER, CEditValue(42)), 0);
    // An error number is already set, so only the offline state can keep the callbacks from
    // running.
    ASSERT_EQ(m_data->setRntData(E_RNT_ONLINE, CEditValue(0)), 0);
    display.TimerUpdateTimer();
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(steps, 0);
    ASSERT_EQ(m_data->setRntData(E_RNT_ONLINE, CEditValue(1)), 0);
    display.TimerUpdateTimer();
    EXPECT_EQ(asked, QList<unsigned>{42});
    EXPECT_EQ(display.LabelStateMessage->text(), QStringLiteral("text 42"));
    EXPECT_EQ(steps, 1);
}

TEST_F(CActValuesDisplayTest, WithoutADataModelShowsNothing)
{
    // Neither a data model nor a callback is given, so the timer methods must cope without both.
    CActValuesDisplay display(nullptr, nullptr, {});
    display.show();
    display.TimerUpdateTimer();
    display.TimerPlotTimer();
    EXPECT_EQ(display.motorSet(), -1);
    EXPECT_EQ(display.LabelSpeedV->text(), QString());
}
} // namespace
