#pragma once

#include "CDriveMainFormFixture.h"
#include "CPageSetFixture.h"

#include "EPageIDs.h"
#include "TqvnTreeAdvForm.h"

#include "CCustomTree.h"
#include "CKQNode.h"

#include <QCoreApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace NServiceTreeTest
{
/// A service node and the page class it shows.
struct sServicePage
{
    int pageId;
    const char *pageClass;
    const char *name;
};

inline const sServicePage SERVICE_PAGES[] = {
    {PAGE_DATA_FILE_VIEW, "TDataFileViewForm", "datafileview"},
    {PAGE_CONFIG_FILE_EDIT, "TConfigFileEditForm", "catalogue"},
    {PAGE_SERIAL, "TFormSerial", "productiondata"},
    {PAGE_DEBUG, "TFormDebug1", "debug"},
};
} // namespace NServiceTreeTest

// The program's main window on a simulated protocol-2 drive, its parameter set read, and the
// service tree reached as a user reaches it: a click on the tree's tab, then one on a node.
class CServiceTreeFixture : public CDriveMainFormFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CDriveMainFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(startDrive(NMainFormTest::DRIVES[4]));
        ASSERT_NO_FATAL_FAILURE(readFromTheDrive());
    }

    QTabWidget &tabs() { return *form().navigation()->pageControl(); }

    /// The texts of the tabs the tab bar shows.
    QStringList shownTabs()
    {
        QStringList texts;
        for (int tab = 0; tab < tabs().count(); ++tab) {
            if (tabs().isTabVisible(tab))
                texts << tabs().tabText(tab);
        }
        return texts;
    }

    /// Clicks the service tab and then the node of the page id; false when either is not
    /// there to be clicked.
    bool clickServiceNode(int pageId)
    {
        QTabBar *bar = tabs().tabBar();
        if (!tabs().isTabVisible(TAB_DEV))
            return false;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(TAB_DEV).center());
        if (tabs().currentIndex() != TAB_DEV)
            return false;
        CCustomTree *tree = form().navigation()->devTree();
        CKQNode *node = nullptr;
        if (tree->getNode(node, 0, pageId, 0) != 0 || !node->treeNode())
            return false;
        tree->scrollToItem(node->treeNode());
        const QRect place = tree->visualItemRect(node->treeNode());
        if (place.isEmpty())
            return false;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, place.center());
        QCoreApplication::processEvents();
        return true;
    }

    /// The classes of the pages the page area shows.
    QStringList shownPages()
    {
        return NPageSetTest::shownClasses(*form().navigation()->pageArea());
    }
};
