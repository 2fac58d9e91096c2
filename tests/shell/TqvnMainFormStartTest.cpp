#include "CMainFormFixture.h"
#include "CPageSetFixture.h"

#include "TFormStart.h"
#include "TqvnTreeAdvForm.h"

#include "NFileLookup.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
// The fixed pages of the users' program, in the order they are made.
const QStringList FIXED_PAGES = {
    "TFormBasicDevice", "TFormMotorOpenSave", "TFormAnalogInput", "TDigitalInStdFrm",
    "TDigitalOutStdFrm", "TDriveBehaviourForm", "TFormVersionInfo", "TFormErrorList",
    "TDigitalIOStdFrm", "TFormActValues", "TFormToolControl", "TFormSpeed"};

class TqvnMainFormStartTest : public CMainFormFixture
{
protected:
    QStringList placedPages() const
    {
        return NPageSetTest::placedClasses(*m_form->navigation()->pageArea());
    }
};

TEST_F(TqvnMainFormStartTest, StartFindsEveryShippedTextFileWithoutListingTheTextFolder)
{
    const int listings = NFileLookup::listingCount(txtPath());
    makeForm();
    EXPECT_EQ(NFileLookup::listingCount(txtPath()), listings);
}

// The window shows first; the fixed pages are made right after its first paint, in their order.
TEST_F(TqvnMainFormStartTest, FixedPagesAreMadeRightAfterTheWindowFirstShows)
{
    TqvnMainForm &form = makeForm();
    EXPECT_TRUE(placedPages().isEmpty()) << placedPages().join(u',').toStdString();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    EXPECT_EQ(placedPages(), FIXED_PAGES);
    EXPECT_FALSE(form.navigation()->fixedPagesPending());
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
}

// Whatever asks for a page before the window shows finds every fixed page made.
TEST_F(TqvnMainFormStartTest, PageLookUpBeforeTheFirstShowMakesEveryFixedPage)
{
    TqvnMainForm &form = makeForm();
    ASSERT_TRUE(form.navigation()->fixedPagesPending());
    ASSERT_NE(form.navigation()->page(EPage::AnalogInput), nullptr);
    EXPECT_EQ(placedPages(), FIXED_PAGES);
    EXPECT_FALSE(form.navigation()->fixedPagesPending());
    EXPECT_EQ(form.navigation()->page(EPage::MotorParam), nullptr) << "a variant waits for its node";
}

// File > New before the start screen came up: the set the user took there is the user's
// choice, so the start timer shows no second start screen and loads no default data over it.
struct sNewBeforeStartCase
{
    const char *name;
    bool startScreenOption;
};

class FileNewBeforeTheStartScreen : public TqvnMainFormStartTest,
                                    public testing::WithParamInterface<sNewBeforeStartCase>
{
};

TEST_P(FileNewBeforeTheStartScreen, IsTheUsersChoiceAndTheStartTimerLeavesIt)
{
    writeOptionFile(QByteArray("[Options]\nLangID=1\nLangExt=.eng\nStartoption=")
                    + (GetParam().startScreenOption ? "1" : "0") + "\n[Comm]\nComPort=COM0\n");
    TqvnMainForm &form = makeForm();
    auto *timer = form.findChild<QTimer *>(QStringLiteral("TimerStartScreen"));
    ASSERT_TRUE(timer && timer->isActive());
    (void)form.data()->setData(E_WDU_SPEED_1, CEditValue(99));      // no default data

    form.acFileNewExecute();                // closed without a choice: the set stays
    if (timer->isActive())
        form.TimerStartScreenTimer();

    EXPECT_EQ(m_modalWindows, QStringList{QStringLiteral("TFormStart")});
    EXPECT_EQ(form.data()->getData(E_WDU_SPEED_1).getInt(), 99);
}

INSTANTIATE_TEST_SUITE_P(
    StartOption, FileNewBeforeTheStartScreen,
    testing::Values(sNewBeforeStartCase{"startScreenOn", true},
                    sNewBeforeStartCase{"startScreenOff", false}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace
