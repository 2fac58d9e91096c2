#include "TqvnTreeAdvForm.h"

#include "CCustomTree.h"
#include "CqvnOption.h"

#include <QSplitter>
#include <QTabWidget>

namespace
{
constexpr int TAB_PARAM = 0;
constexpr int TAB_DIAGNOSE = 1;
constexpr int TAB_TOOLS = 2;

/// The tab of the tree whose node a page id of changeToPage is; -1 for the ids it ignores.
int tabOfPage(int id)
{
    switch (id) {
    case PAGE_DIAG_ACT_VALUES:
    case PAGE_ERROR_LIST:
    case PAGE_VERSION_INFO:
        return TAB_DIAGNOSE;
    case PAGE_TOOL_CONTROL:
    case PAGE_SPEED:
    case PAGE_MEASURE:
    case PAGE_TOOL_ACT_VALUES:
        return TAB_TOOLS;
    case PAGE_BASIC_DEVICE:
    case PAGE_ANALOG_INPUT:
    case PAGE_DIGITAL_OUT:
    case PAGE_DIGITAL_IN:
        return TAB_PARAM;
    default:
        break;
    }
    const int motorOffset = id - PAGE_MOTOR_FILE;
    if (motorOffset >= 0 && motorOffset < PAGE_MOTOR_STEP * PAGE_MOTOR_SETS
        && motorOffset % PAGE_MOTOR_STEP <= PAGE_MOTOR_PARAM - PAGE_MOTOR_FILE)
        return TAB_PARAM;
    return -1;
}
} // namespace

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
    const int tab = tabOfPage(id);
    if (tab < 0)
        return;
    CCustomTree *tree = tab == TAB_DIAGNOSE ? TvDiagnose : tab == TAB_TOOLS ? TvTools
                                                                            : TvParameter;
    {
        const CSelecting selecting(*this);
        PageControlTree->setCurrentIndex(tab);
        (void)tree->setActiveNode(0, id, 0);
    }
    (void)selectPage(id);
}
