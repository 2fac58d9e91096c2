#include "TqvnTreeAdvForm.h"

#include "NPageTable.h"

#include "CCustomTree.h"
#include "CqvnOption.h"

#include <QSplitter>
#include <QTabWidget>

TqvnTreeAdvForm::TqvnTreeAdvForm(QWidget *owner, CCustomData *data, CqvnCommBaseThread *thread,
                                 EUserLevel level, CqvnOption *option,
                                 const CPageFactory *pages)
    : TqvnTreeStdForm(owner, level, thread, data, pages)
    , m_option(option)
{
    m_navWidth = TREE_DESIGN_WIDTH;
    if (m_option) {
        m_navWidth = qMax(TREE_MIN_WIDTH,
                          m_option->getIniI32(QString::fromLatin1(OPTION_SECTION),
                                              QString::fromLatin1(OPTION_NAV_WIDTH),
                                              m_navWidth));
    }
    PageControlTree->resize(m_navWidth, PageControlTree->height());
    Splitter1->setSizes({m_navWidth, PAGE_AREA_MIN_WIDTH});
    connect(Splitter1, &QSplitter::splitterMoved, this,
            [this](int position, int) { m_navWidth = position; });
}

TqvnTreeAdvForm::~TqvnTreeAdvForm()
{
    if (m_option) {
        (void)m_option->setIniI32(QString::fromLatin1(OPTION_SECTION),
                                  QString::fromLatin1(OPTION_NAV_WIDTH), navWidth());
    }
}

int TqvnTreeAdvForm::navWidth() const
{
    return m_navWidth;
}

void TqvnTreeAdvForm::changeToPage(int id)
{
    const sPageRow *row = NPageTable::rowOf(id);
    if (!row || !row->reachable)
        return;
    CCustomTree *const trees[] = {TvParameter, TvDiagnose, TvTools, TvDev};
    const int tab = int(row->tree);
    {
        const CSelecting selecting(*this);
        PageControlTree->setCurrentIndex(tab);
        (void)trees[tab]->setActiveNode(0, id, 0);
    }
    (void)selectPage(id);
}
