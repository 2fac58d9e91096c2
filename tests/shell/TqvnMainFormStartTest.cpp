#include "CMainFormFixture.h"
#include "CPageSetFixture.h"

#include "TqvnTreeAdvForm.h"

#include "NFileLookup.h"

#include <QCoreApplication>
#include <QTest>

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
} // namespace
