/*
 * Tries to click the node of each service page, then searches the page area to check that none of
 * four service forms exists there.
 */
#include "CServiceTreeFixture.h"

#include "TConfigFileEditForm.h"
#include "TDataFileViewForm.h"
#include "TFormDebug1.h"
#include "TFormSerial.h"

using namespace NServiceTreeTest;

namespace
{
// The users' program, built at level 9: no service tab to click, no service page made.
using TqvnMainFormServiceTreeTest = CServiceTreeFixture;
} // namespace

TEST_F(TqvnMainFormServiceTreeTest, TheUsersProgramOffersNoServicePage)
{
    EXPECT_EQ(shownTabs().size(), 3) << shownTabs().join(u'|').toStdString();
    for (const sServicePage &page : SERVICE_PAGES)
        EXPECT_FALSE(clickServiceNode(page.pageId)) << page.name;
    // The search comes after the clicks so that it also catches a form one of them built;
    // findChild descends through all levels and finds hidden widgets too.
    const QFrame &area = *form().navigation()->pageArea();
    EXPECT_EQ(area.findChild<TDataFileViewForm *>(), nullptr);
    EXPECT_EQ(area.findChild<TConfigFileEditForm *>(), nullptr);
    EXPECT_EQ(area.findChild<TFormSerial *>(), nullptr);
    EXPECT_EQ(area.findChild<TFormDebug1 *>(), nullptr);
}
