/*
 * Checks that pages of the main window stay usable at two window sizes, with no drive on the line.
 * At 800 by 600 their controls must be reachable by scrolling, at 1600 by 1200 no scroll bar may
 * show. makeShown builds the window, gives its data set a device type and resizes it; forEveryPage
 * then walks three navigation trees and calls a check for each page that appears. The helpers of
 * the check look at whatever page is visible at that moment, so they only mean something after a
 * node was chosen and the layouts settled.
 */
#include "CMainFormFixture.h"
#include "CPageSetFixture.h"

#include "TqvnTreeAdvForm.h"

#include "CMainFormMessages.h"

#include "CCustomTree.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace
{
constexpr int LOGIC_0523 = 21800523;
const QSize SMALL_WINDOW(800, 600);
const QSize LARGE_WINDOW(1600, 1200);
const QString SCREENSHOT = QStringLiteral("page-area-800x600.png");

bool isControl(const QWidget *widget)
{
    // Item views and text edits count through QAbstractScrollArea. A tab bar counts but the
    // QTabWidget around it does not, so the widgets on its tabs are still judged one by one.
    return qobject_cast<const QAbstractButton *>(widget)
           || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QAbstractSlider *>(widget)
           || qobject_cast<const QAbstractScrollArea *>(widget)
           || qobject_cast<const QTabBar *>(widget);
}

/// The controls of the page a user works with: visible, and no part of another control.
QList<QWidget *> controlsOf(QWidget &page)
{
    QList<QWidget *> controls;
    for (QWidget *widget : page.findChildren<QWidget *>()) {
        if (!isControl(widget) || !widget->isVisibleTo(&page))
            continue;
        bool part = false;
        // The line edit inside a spin box has a control above it and is dropped, as the spin box
        // stands for it. The walk ends at the page, so a scroll area around the page makes nothing
        // a part.
        for (QWidget *up = widget->parentWidget(); up && up != &page; up = up->parentWidget())
            part = part || isControl(up);
        if (!part)
            controls << widget;
    }
    return controls;
}

/// The part of the widget its parents leave visible in its window, in the window's coordinates.
QRect visiblePart(const QWidget &widget)
{
    QRect part = widget.rect();
    for (const QWidget *at = &widget; !at->isWindow(); at = at->parentWidget()) {
        // Each round moves the rectangle into the parent's coordinates first and cuts it there. A
        // widget 100 wide at x 750 in a parent 800 wide keeps 50; once nothing is left, the result
        // stays empty.
        part.translate(at->pos());
        part &= at->parentWidget()->rect();
    }
    return part;
}

// The main window of the users' program on a series-80 type-71 data set, offline, at a size.
class TqvnMainFormPageAreaTest : public CMainFormFixture
{
protected:
    TqvnMainForm &makeShown(QSize size)
    {
        TqvnMainForm &made = makeForm();
        made.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&made));
        endStartScreen(made);
        (void)data().setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(QStringLiteral("047.80.3115A")));
        (void)data().setData(E_WDU_LOGIC_CODE, CEditValue(LOGIC_0523));
        (void)made.perform(CMainFormMessages::WM_DATA_CHANGED, 0, 0);
        made.resize(size);
        settle();
        m_boxes.clear();
        return made;
    }

    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();              // layouts that a resize asked again
    }

    /// What scrolls the page area; null when nothing does.
    QScrollArea *scroller()
    {
        // The search starts at the page area itself and goes outwards, so the innermost scroll
        // area is the one found.
        for (QWidget *up = form().navigation()->pageArea(); up; up = up->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(up))
                return area;
        }
        return nullptr;
    }
    bool scrollBarShown()
    {
        QScrollArea *area = scroller();
        return area
               && (area->horizontalScrollBar()->isVisible()
                   || area->verticalScrollBar()->isVisible());
    }

    QWidget *shownPage()
    {
        for (QWidget *child : form().navigation()->pageArea()->findChildren<QWidget *>(
                 Qt::FindDirectChildrenOnly)) {
            if (child->isVisible())
                return child;
        }
        return nullptr;
    }

    /// The controls of the shown page that scrolling to them leaves partly out of view.
    QStringList unreachableControls()
    {
        QStringList unreachable;
        QWidget *page = shownPage();
        // A missing page is reported as an entry of its own, because an empty list would read as
        // success.
        if (!page)
            return {QStringLiteral("<no page shown>")};
        QScrollArea *area = scroller();
        const QWidget &view = area ? *area->viewport() : *form().navigation()->pageArea();
        for (QWidget *control : controlsOf(*page)) {
            if (area)
                area->ensureWidgetVisible(control, 0, 0);
            const QRect part = visiblePart(*control);
            // A control larger than the view can never be seen whole, so any visible part is
            // enough for it. A control of 200 by 30 in a view of 600 by 400 must show its full
            // size.
            const bool fits = control->width() <= view.width()
                              && control->height() <= view.height();
            if (fits ? part.size() != control->size() : part.isEmpty())
                unreachable << control->objectName() + u':'
                                   + QString::fromLatin1(control->metaObject()->className());
        }
        return unreachable;
    }

    /// Every page of the parameter, diagnosis and tools trees, each shown once; check is
    /// called with its page id and class.
    void forEveryPage(const std::function<void(const QString &page)> &check)
    {
        TqvnTreeStdForm &tree = *form().navigation();
        CCustomTree *const trees[] = {tree.parameterTree(), tree.diagnoseTree(),
                                      tree.toolsTree()};
        for (int tab = 0; tab < 3; ++tab) {
            for (const NPageSetTest::sNode &node : NPageSetTest::visibleNodes(*trees[tab])) {
                // The tab is set again for each node, since choosing a node may not leave the tab
                // as it was.
                tree.pageControl()->setCurrentIndex(tab);
                (void)trees[tab]->setActiveNode(node.module, node.pageId, node.type);
                settle();
                if (const QWidget *page = shownPage()) {        // a group shows none
                    check(QString::number(node.pageId) + u' '
                          + QString::fromLatin1(page->metaObject()->className()));
                }
            }
        }
    }
};

TEST_F(TqvnMainFormPageAreaTest, AtTheSmallestScreenEveryControlOfEveryPageCanBeScrolledTo)
{
    makeShown(SMALL_WINDOW);
    // Qt raises a requested size to the window's minimum, so equality shows that the window really
    // can be this small.
    ASSERT_EQ(form().size(), SMALL_WINDOW);
    const QTemporaryDir run;                // concurrent runs share no file
    const QString shot = (shotDirectory().isEmpty() ? run.path() : shotDirectory()) + u'/'
                         + SCREENSHOT;
    EXPECT_TRUE(form().grab().save(shot)) << shot.toStdString();
    forEveryPage([this](const QString &page) {
        // Expecting a scroll bar on each page makes sure that the check below really depends on
        // scrolling.
        EXPECT_TRUE(scrollBarShown()) << page.toStdString();
        const QStringList unreachable = unreachableControls();
        EXPECT_TRUE(unreachable.isEmpty())
            << page.toStdString() << ": " << unreachable.join(u' ').toStdString();
    });
}

TEST_F(TqvnMainFormPageAreaTest, AtALargeSizeNoPageScrolls)
{
    makeShown(LARGE_WINDOW);
    ASSERT_EQ(form().size(), LARGE_WINDOW);
    forEveryPage([this](const QString &page) {
        EXPECT_FALSE(scrollBarShown()) << page.toStdString();
        EXPECT_TRUE(unreachableControls().isEmpty()) << page.toStdString();
    });
}
} // namespace
