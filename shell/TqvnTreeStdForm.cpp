/*
 * Builds a window with four tabbed trees on the left and one page area on the right, and keeps the
 * shown page in step with the chosen node. Tab and node signals end in selectPage, which hides the
 * old page, checks the device's logic code and shows the new page. The pages live in m_pageSet,
 * one per slot, and rows of NPageTable decide how each is made, shown and freed. A CSelecting
 * guard marks moves made by code, so the handlers do not answer them. The report reads its
 * sections from the same pages without showing them, then selects the former page again.
 */
#include "TqvnTreeStdForm.h"

#include "CNavPage.h"
#include "NPageTable.h"
#include "NShellPictures.h"
#include "sDataSelect.h"

#include "CCustomTree.h"
#include "CKQNode.h"
#include "CPath.h"
#include "CUserLevel.h"
#include "CqvnCommBaseThread.h"
#include "CTextFile.h"
#include "CqvnOption.h"

#include "CCustomData.h"
#include "NSDataConst.h"

#include "NMessageBox.h"
#include "NReportList.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDate>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace
{
using EPage = CPageFactory::EPage;

// These numbers are tab positions, indexes into the local tree arrays and text numbers in section
// "Tree" at once, so a change of order has to be made in all these places.
constexpr int TAB_PARAM = 0;
constexpr int TAB_DIAGNOSE = 1;
constexpr int TAB_TOOLS = 2;
constexpr int TAB_DEV = 3;

constexpr const char *TREE_SECTION = "Tree";
constexpr const char *MESSAGE_SECTION = "Message";
constexpr unsigned MESSAGE_UNKNOWN_DEVICE = 0;
/// Texts of section "Report": the report's failures.
constexpr const char *REPORT_SECTION = "Report";
constexpr unsigned REPORT_TITLE_BLOCK = 0;
constexpr unsigned REPORT_TEXTS_MISSING = 1;
constexpr unsigned REPORT_PAGE_FAILED = 2;

/// A motor: a grey disc with an "M".
QIcon motorPicture()
{
    constexpr int SIZE = 16;
    QPixmap picture(SIZE, SIZE);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x33, 0x33, 0x66), 1));
    painter.setBrush(QColor(0xC8, 0xD0, 0xE0));
    // The outline runs from 1.5 to 14.5 and the pen is one pixel wide, so the disc covers 1 to 15
    // and stays inside the 16 pixels.
    painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, SIZE, SIZE), Qt::AlignCenter, QStringLiteral("M"));
    return QIcon(picture);
}

/// The pictures of the tree nodes, by the icon numbers of the tree files.
QList<QIcon> nodePictures()
{
    // The position in the list is the icon number, so a new picture belongs at the end; one put in
    // between would shift the numbers after it.
    return {
        NShellPictures::styleIcon(QStyle::SP_DirIcon),                  // group
        NShellPictures::styleIcon(QStyle::SP_FileIcon),                 // page
        NShellPictures::styleIcon(QStyle::SP_ComputerIcon),             // device
        motorPicture(),                                                 // motor
        NShellPictures::styleIcon(QStyle::SP_ArrowRight),               // inputs
        NShellPictures::styleIcon(QStyle::SP_ArrowLeft),                // outputs
        NShellPictures::styleIcon(QStyle::SP_FileDialogDetailedView),   // table
        NShellPictures::styleIcon(QStyle::SP_FileDialogContentsView),   // values
        NShellPictures::styleIcon(QStyle::SP_MessageBoxCritical),       // error list
        NShellPictures::styleIcon(QStyle::SP_MessageBoxInformation),    // information
        NShellPictures::styleIcon(QStyle::SP_BrowserReload),            // control
    };
}

/// The width the widest entry of the tree takes, from the left edge of the viewport: its
/// indentation, picture and text, whether it is shown, collapsed or hidden.
int widestEntry(const QTreeView &tree)
{
    // The delegate is asked for its size hint with an option built by hand, because entries in
    // collapsed branches are not laid out by the view. Font and picture size must therefore match
    // what the view uses.
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    option.widget = &tree;
    option.font = tree.font();
    const int pictureSize = tree.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &tree);
    option.decorationSize = tree.iconSize().isValid() ? tree.iconSize()
                                                      : QSize(pictureSize, pictureSize);
    const QAbstractItemModel *model = tree.model();
    const int rootIndentation = tree.rootIsDecorated() ? 1 : 0;
    int widest = 0;
    // A stack replaces recursion; the order of the visits does not matter for a maximum. The
    // invisible root starts at depth -1, so with root decoration a top entry gets -1 + 1 + 1 = 1
    // indentation step and its children get 2.
    std::vector<std::pair<QModelIndex, int>> pending{{QModelIndex(), -1}};
    while (!pending.empty()) {
        // The pair is copied before it is popped, as the pushes below may also move the stack's
        // memory.
        const auto [parent, depth] = pending.back();
        pending.pop_back();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex entry = model->index(row, 0, parent);
            const int indentation = tree.indentation() * (depth + 1 + rootIndentation);
            widest = std::max(widest,
                              indentation + tree.itemDelegate()->sizeHint(option, entry).width());
            pending.emplace_back(entry, depth + 1);
        }
    }
    return widest;
}

QList<QIcon> tabPictures()
{
    // In the order of the tab numbers; makeTab picks its picture by index.
    return {
        NShellPictures::styleIcon(QStyle::SP_FileDialogListView),
        NShellPictures::styleIcon(QStyle::SP_MessageBoxWarning),
        NShellPictures::styleIcon(QStyle::SP_DriveHDIcon),
        NShellPictures::styleIcon(QStyle::SP_DesktopIcon),
    };
}
} // namespace

// Without a factory from the caller the program's own pages are used. The factory, the data and
// the thread are held as plain pointers and are needed whenever a page is made later on.
TqvnTreeStdForm::TqvnTreeStdForm(QWidget *owner, EUserLevel level, CqvnCommBaseThread *thread,
                                 CCustomData *data, const CPageFactory *pages,
                                 EFixedPages fixedPages)
    : TBaseFormqvn(owner)
    , m_data(data)
    , m_thread(thread)
    , m_level(level)
    , m_pages(pages ? pages : &CPageFactory::programPages())
{
    _buildControls();           // Qt paints double-buffered by itself
    m_userLevel = std::make_unique<CUserLevel>();
    (void)m_userLevel->loadUserLevelFile(CPath().getKQIniPath()
                                         + QString::fromLatin1(USER_LEVEL_FILE));
    m_userLevel->setMasterUserlevel(level);
    // Otherwise the fixed pages wait for the first lookup, in page() or _variantPage().
    if (fixedPages == EFixedPages::AtConstruction)
        createFixedPages();
    else
        m_fixedPagesPending = true;
    {
        const CSelecting selecting(*this);
        PageControlTree->setCurrentIndex(TAB_PARAM);
    }
    m_previousTab = TAB_PARAM;
    (void)loadTreeTexts(LANGUAGE_OF_OPTIONS);
    // Connected last, so that none of the steps above can reach a handler and choose a page. The
    // trees are still empty here; loadTrees fills them.
    _connectEvents();
}

TqvnTreeStdForm::~TqvnTreeStdForm()
{
    // Freed by hand to keep the order of freeRank. Left to the destruction of the members, the
    // pages would go in the order of their container.
    deletePages();
    m_userLevel.reset();
}

void TqvnTreeStdForm::_buildControls()
{
    setObjectName(QStringLiteral("qvnTreeForm"));
    IlPages = tabPictures();
    IlParamIcos = nodePictures();
    IlDiagIcos = nodePictures();

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither side can be dragged shut; each keeps at least its minimum width.
    Splitter1->setChildrenCollapsible(false);

    PageControlTree = new QTabWidget(Splitter1);
    PageControlTree->setObjectName(QStringLiteral("PageControlTree"));
    PageControlTree->setMinimumWidth(TREE_MIN_WIDTH);
    // the tabs run down the side: a tab bar has one row, and four captions do not fit above
    // a tree of this width
    PageControlTree->setTabPosition(QTabWidget::West);
    PageControlTree->setUsesScrollButtons(false);
    PageControlTree->setDocumentMode(true);

    TreeContextMenu = new QMenu(this);
    TreeContextMenu->setObjectName(QStringLiteral("TreeContextMenu"));
    PM_ExpandAll = TreeContextMenu->addAction(tr("Expand"));
    PM_ExpandAll->setObjectName(QStringLiteral("PM_ExpandAll"));
    PM_CollapseAll = TreeContextMenu->addAction(tr("Collapse"));
    PM_CollapseAll->setObjectName(QStringLiteral("PM_CollapseAll"));

    // Makes one tab with its tree. The tree goes out through the reference parameter, which is
    // bound to the member, and index only picks the picture: the tab's position comes from the
    // order of the calls.
    const auto makeTab = [this](const char *tabName, const char *treeName,
                                const QString &caption, const QList<QIcon> &pictures,
                                int index, CCustomTree *&tree) {
        auto *tab = new QWidget(PageControlTree);
        tab->setObjectName(QString::fromLatin1(tabName));
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        tree = new CCustomTree(tab);
        tree->setObjectName(QString::fromLatin1(treeName));
        tree->setReadOnly(true);
        tree->setHeaderHidden(true);
        tree->setIndentation(TREE_INDENT);
        tree->setFrameShape(QFrame::NoFrame);
        tree->setMouseTracking(true);
        tree->setImages(pictures);
        tree->setLanguageList({QStringLiteral("GER"), QStringLiteral("ENG"),
                               QStringLiteral("OTHER"), QStringLiteral("JPN"),
                               QStringLiteral("FRA"), QStringLiteral("ESP"),
                               QStringLiteral("CHS")});
        tree->setContextMenuPolicy(Qt::CustomContextMenu);
        // The pointer is captured by value, so the handler keeps its own tree after makeTab has
        // returned. The position arrives in viewport coordinates, hence the mapping through the
        // viewport.
        connect(tree, &QWidget::customContextMenuRequested, this, [this, tree](QPoint at) {
            TreeContextMenu->popup(tree->viewport()->mapToGlobal(at));
        });
        layout->addWidget(tree);
        PageControlTree->addTab(tab, IlPages.value(index), caption);
        return tab;
    };
    // The four calls must stay in the order of the TAB_ constants, because addTab appends.
    TabParam = makeTab("TabParam", "TvParameter", tr("Parameters"), IlParamIcos, TAB_PARAM,
                       TvParameter);
    TabDiagnose = makeTab("TabDiagnose", "TvDiagnose", tr("Diagnosis"), IlDiagIcos,
                          TAB_DIAGNOSE, TvDiagnose);
    TabTools = makeTab("TabTools", "TvTools", tr("Tools"), IlDiagIcos, TAB_TOOLS, TvTools);
    TabDev = makeTab("TabDev", "TvDev", tr("Service"), IlDiagIcos, TAB_DEV, TvDev);

    // a page larger than the area scrolls; the panel inside stays the pages' parent
    ScrollClient = new QScrollArea(Splitter1);
    ScrollClient->setObjectName(QStringLiteral("ScrollClient"));
    ScrollClient->setFrameShape(QFrame::NoFrame);
    // The panel grows with the area, and scroll bars appear once the area is smaller than the
    // panel's minimum size.
    ScrollClient->setWidgetResizable(true);
    PanelClient = new QFrame(ScrollClient);
    PanelClient->setObjectName(QStringLiteral("PanelClient"));
    PanelClient->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    PanelClient->setMinimumWidth(PAGE_AREA_MIN_WIDTH);
    // All pages sit in this one layout. Hidden widgets take no room in it, so the single visible
    // page gets the whole panel.
    auto *pageLayout = new QVBoxLayout(PanelClient);       // the visible page fills the area
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    ScrollClient->setWidget(PanelClient);

    // This order makes the tree area entry 0 and the page area entry 1, which the stretch factors
    // and sizes below refer to. With factor 0 the tree area keeps its width when the window grows,
    // and the pages take the extra space.
    Splitter1->addWidget(PageControlTree);
    Splitter1->addWidget(ScrollClient);
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({TREE_DESIGN_WIDTH, PAGE_AREA_MIN_WIDTH});

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter1);
}

void TqvnTreeStdForm::_connectEvents()
{
    // QTabWidget offers no signal before a change, so the question is asked after the tab has
    // already moved and a refusal moves it back to m_previousTab. Moves made under a guard are
    // only recorded.
    connect(PageControlTree, &QTabWidget::currentChanged, this, [this](int index) {
        if (isSelecting()) {
            m_previousTab = index;
            return;
        }
        bool allowChange = true;
        PageControlTreeChanging(allowChange);
        if (!allowChange) {
            // Going back emits currentChanged again; under the guard that nested call just stores
            // the same tab and asks nothing.
            const CSelecting selecting(*this);
            PageControlTree->setCurrentIndex(m_previousTab);
            return;
        }
        m_previousTab = index;
        PageControlTreeChange();
    });
    // The menu is shared by the four trees. It acts on the tree of the current tab, the one that
    // was clicked, since the others are not visible.
    connect(PM_ExpandAll, &QAction::triggered, this, [this]() { _currentTree()->expandAll(); });
    connect(PM_CollapseAll, &QAction::triggered, this,
            [this]() { _currentTree()->collapseAll(); });
    connect(TvParameter, &CBaseTree::OnTreeNodeChange, this,
            &TqvnTreeStdForm::TvParameterTreeNodeChange);
    connect(TvDiagnose, &CBaseTree::OnTreeNodeChange, this,
            &TqvnTreeStdForm::TvDiagnoseTreeNodeChange);
    connect(TvTools, &CBaseTree::OnTreeNodeChange, this,
            &TqvnTreeStdForm::TvToolsTreeNodeChange);
    connect(TvDev, &CBaseTree::OnTreeNodeChange, this, &TqvnTreeStdForm::TvDevTreeNodeChange);
    // The answer is written into the sender's own bool, so the slot has to run before the signal
    // returns.
    connect(TvTools, &CBaseTree::OnTreeNodeChanging, this,
            &TqvnTreeStdForm::TvToolsTreeNodeChanging, Qt::DirectConnection);
}

int TqvnTreeStdForm::loadTrees()
{
    // Reads the options on its own and fills the trees from their files. The constructor does not
    // call it, so until then the trees have no nodes.
    const CqvnOption option;
    const QString iniPath = CPath().getKQIniPath();
    const int language = option.getOptLanguageID();
    // a tree reads its node texts while it is built, in the language it has then
    for (CCustomTree *tree : {TvDiagnose, TvTools, TvDev, TvParameter})
        tree->setLanguageIndex(language);

    TvDiagnose->createCustomTree(iniPath + QString::fromLatin1(DIAG_TREE_FILE));
    TvDiagnose->expandToLevel(0, false);
    TvTools->createCustomTree(iniPath + QString::fromLatin1(TOOLS_TREE_FILE));
    TvTools->expandToLevel(0, false);
    TvTools->expandToLevel(1, false);
    TvDev->createCustomTree(iniPath + QString::fromLatin1(DEV_TREE_FILE));
    TvDev->expandToLevel(0, false);
    TvParameter->setImages(IlParamIcos);
    TvParameter->createCustomTree(iniPath + QString::fromLatin1(PARAM_TREE_FILE));
    TvParameter->expandToLevel(1, false);
    (void)TvParameter->hideNode(0, PAGE_SPEED_TABLE, 0);

    // A hidden tab keeps its position, so the TAB_ numbers hold at every user level.
    PageControlTree->setTabVisible(TAB_DEV, m_level > LEVEL_SERVICE);
    // From LEVEL_DEVELOPMENT on, both nodes stay visible. Between that and LEVEL_SERVICE the tab
    // may be shown without them.
    if (m_level < LEVEL_DEVELOPMENT) {
        (void)TvDev->hideNode(0, PAGE_DATA_FILE_VIEW, 0);
        (void)TvDev->hideNode(0, PAGE_CONFIG_FILE_EDIT, 0);
    }

    for (CCustomTree *tree : {TvDiagnose, TvTools, TvDev, TvParameter})
        tree->setLanguageIndex(language);
    // Measured after the language is set, because the width of the node texts depends on it.
    _fitTreeWidth();
    // The trees are built in either case; 1 only tells the caller that there is no option file.
    return QFile::exists(option.fileName()) ? 0 : 1;
}

void TqvnTreeStdForm::_fitTreeWidth()
{
    // One width is found for all four trees, so that changing the tab does not make the splitter
    // jump.
    int widest = 0;
    for (const CCustomTree *tree : {TvParameter, TvDiagnose, TvTools, TvDev})
        widest = std::max(widest, widestEntry(*tree) + 2 * tree->frameWidth());
    // Room for the scroll bar is kept even while none is shown; otherwise expanding a branch could
    // cover the ends of the texts.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, TvParameter);
    const int tabs = PageControlTree->tabBar()->sizeHint().width();    // the tabs run down
    // An entry of 210, a scroll bar of 17 and tabs of 25 give 252 plus TREE_TEXT_MARGIN; a sum
    // below TREE_MIN_WIDTH is raised to it. As a minimum width it also limits how far the splitter
    // can be dragged to the left.
    PageControlTree->setMinimumWidth(
        std::max(TREE_MIN_WIDTH, widest + scrollBar + tabs + TREE_TEXT_MARGIN));
}

int TqvnTreeStdForm::loadTreeTexts(EGLanguage language)
{
    // On failure the function ends before any caption is touched, so the former texts stay on
    // screen.
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    setTreeTexts();
    // The character set follows the language in the run-time data, not the argument.
    setFontCharset(this, EGLanguage(_runTimeInt(E_RNT_LANGUAGE)));
    return 0;
}

void TqvnTreeStdForm::setTreeTexts()
{
    const QString section = QString::fromLatin1(TREE_SECTION);
    // Texts 0 to 3 are the tab captions, numbered like the tabs; 4 and 5 belong to the context
    // menu.
    for (int tab = TAB_PARAM; tab <= TAB_DEV; ++tab)
        PageControlTree->setTabText(tab, getFormText(section, unsigned(tab)));
    PM_ExpandAll->setText(getFormText(section, 4));
    PM_CollapseAll->setText(getFormText(section, 5));
}

void TqvnTreeStdForm::changeTreeLanguage(EGLanguage language)
{
    // The placeholder is replaced by a real language first, because the trees and pages below are
    // given this value as well.
    if (language == LANGUAGE_OF_OPTIONS)
        language = CqvnOption().getOptLanguageID();
    (void)loadTreeTexts(language);
    for (CCustomTree *tree : {TvDiagnose, TvTools, TvDev, TvParameter})
        tree->setLanguageIndex(language);
    // New texts have new widths, so the minimum is worked out again.
    _fitTreeWidth();
    for (const EPage slot : NPageTable::slotsBy(&sPageRow::textRank)) {
        // Only pages that exist are told. A variant page made later gets nothing from this loop.
        if (CNavPage *navPage = page(slot))
            (void)navPage->changeFormTextFile(language);
    }
}

// Runs the whole change from the current page to itself: it is hidden, the device's logic code is
// checked again, and the page is shown. On the measurement page this also asks whether it may be
// left.
void TqvnTreeStdForm::refreshPage()
{
    (void)selectPage(m_currentPage);
}

void TqvnTreeStdForm::PageControlTreeChange()
{
    const int tab = PageControlTree->currentIndex();
    CCustomTree *trees[] = {TvParameter, TvDiagnose, TvTools, TvDev};
    if (tab < TAB_PARAM || tab > TAB_DEV)
        return;
    // The page comes from the node that is active in the new tab's tree; PAGE_NONE stands if the
    // tree fills in no id.
    int module = 0;
    int pageId = PAGE_NONE;
    int type = 0;
    (void)trees[tab]->getActiveNode(module, pageId, type);
    // Done before selectPage, so that the request precedes the showing of the tool page. It is
    // skipped without a thread or when the run-time data does not report 1 for online.
    if (tab == TAB_TOOLS && _runTimeInt(E_RNT_ONLINE) == 1 && m_thread)
        (void)m_thread->getWduCtrlSrc();          // the tool pages show the device's sources
    (void)selectPage(pageId);
}

void TqvnTreeStdForm::PageControlTreeChanging(bool &allowChange)
{
    // Only the measurement page can object to a change of tab. Its active node is read from the
    // tools tree and passed to the handler that also serves node changes, so both ways ask the
    // same question.
    allowChange = true;
    if (m_currentPage != PAGE_MEASURE)
        return;
    int module = 0;
    int pageId = PAGE_MEASURE;
    int type = 0;
    (void)TvTools->getActiveNode(module, pageId, type);
    TvToolsTreeNodeChanging(TvTools, module, pageId, type, allowChange);
}

// This and the other three node handlers leave moves made under a guard alone: the code that made
// the move calls selectPage itself or wants no change of page.
void TqvnTreeStdForm::TvParameterTreeNodeChange(QObject *, int, int pageId, int)
{
    if (!isSelecting())
        (void)selectPage(pageId);
}

void TqvnTreeStdForm::TvDiagnoseTreeNodeChange(QObject *, int, int pageId, int)
{
    if (!isSelecting())
        (void)selectPage(pageId);
}

void TqvnTreeStdForm::TvToolsTreeNodeChange(QObject *, int, int pageId, int)
{
    if (!isSelecting())
        (void)selectPage(pageId);
}

void TqvnTreeStdForm::TvDevTreeNodeChange(QObject *, int, int pageId, int)
{
    if (!isSelecting())
        (void)selectPage(pageId);
}

void TqvnTreeStdForm::TvToolsTreeNodeChanging(QObject *, int module, int, int type,
                                              bool &allowChange)
{
    allowChange = true;
    // The question matters only while the measurement page is the current one and the user moves
    // the selection; all other changes are allowed at once.
    if (isSelecting() || m_currentPage != PAGE_MEASURE)
        return;
    CNavPage *measure = page(EPage::Measure);
    if (!measure)
        return;
    allowChange = measure->hideQuery();
    if (allowChange) {
        // The flag carries the consent over to hidePage, which runs shortly after through
        // selectPage.
        m_leaveAgreed = true;                 // hidePage does not ask a second time
        return;
    }
    // The user refused, so the measurement node is made active again, under the guard to keep this
    // from counting as a new choice.
    const CSelecting selecting(*this);
    (void)TvTools->setActiveNode(module, PAGE_MEASURE, type);
}

// All changes of page come through here. The result is 1 only if the measurement page refuses to
// be left; an error while showing the new page does not alter the 0.
int TqvnTreeStdForm::selectPage(int id)
{
    // On a refusal the tools tab and the measurement node are set back, and m_currentPage keeps
    // its value.
    if (hidePage(m_currentPage) == 1) {
        _selectNode(TvTools, PAGE_MEASURE);
        return 1;
    }
    m_leaveAgreed = false;
    const int logicCode = _logicCode();
    // A code outside 0 to LOGIC_CODE_END - 1 means that the device is not known, and then one page
    // is allowed: version information while the boot loader runs, else the basic device page. A
    // request for PAGE_MEASURE with code -1 and no boot loader therefore shows the message and
    // ends on PAGE_BASIC_DEVICE.
    if (logicCode < 0 || logicCode >= LOGIC_CODE_END) {
        if (_runTimeInt(E_RNT_BOOT_LOADER) != 1) {
            if (id != PAGE_BASIC_DEVICE)
                showStdMessageError(getFormText(QString::fromLatin1(MESSAGE_SECTION),
                                                MESSAGE_UNKNOWN_DEVICE));
            id = PAGE_BASIC_DEVICE;
            _selectNode(TvParameter, PAGE_BASIC_DEVICE);
        } else if (id != PAGE_VERSION_INFO) {
            id = PAGE_VERSION_INFO;
            _selectNode(TvDiagnose, PAGE_VERSION_INFO);
        }
    }
    (void)showPage(id);
    // Stored even if showPage reported an error, so that the next change hides this page. It holds
    // the replaced id, not the one asked for.
    m_currentPage = id;
    return 0;
}

// Returns 1 when the page must stay. That can happen only for the measurement page; other ids are
// hidden without a question, and ids without a row have nothing to hide.
int TqvnTreeStdForm::hidePage(int id)
{
    if (id == PAGE_MEASURE) {
        // The consent is taken and cleared in one step, so it is good for one leaving only.
        // Without it a later change would skip the question.
        const bool agreed = std::exchange(m_leaveAgreed, false);
        CNavPage *measure = page(EPage::Measure);
        if (!measure)
            return 0;
        if (!agreed && !measure->hideQuery())
            return 1;
        measure->hide();
        return 0;
    }
    m_leaveAgreed = false;
    if (const sPageRow *row = NPageTable::rowOf(id))
        _hideSlot(row->slot);
    return 0;
}

int TqvnTreeStdForm::showPage(int id)
{
    // Making or showing a page may throw, and the callers are mostly Qt slots, through which an
    // exception must not pass. It ends here as a message box and a result of 1.
    try {
        const sPageRow *row = NPageTable::rowOf(id);
        // An id without a row, or with nothing to show, is no error: the page area just stays
        // empty.
        if (!row || row->show == EPageShow::Nothing)
            return 0;
        // The variant test comes first, so for variant rows the show mode only decides how the
        // user level is applied. The result is dropped: a variant that cannot be made also leaves
        // the area empty.
        if (row->variant) {
            (void)_showVariantPage(row->slot, id, true);
        } else if (row->show == EPageShow::WhenMade) {
            // Such a page is shown if it exists but never made from here.
            if (CNavPage *made = page(row->slot))
                made->show();
        } else {
            _showFixed(*row, id);
        }
    } catch (const std::exception &error) {
        (void)NMessageBox::show(QString::fromLatin1(PAGE_ERROR_CAPTION),
                                QString::fromLocal8Bit(error.what()), EMsgButtons::Ok,
                                EMsgIcon::Error);
        return 1;
    } catch (...) {
        (void)NMessageBox::show(QString::fromLatin1(PAGE_ERROR_CAPTION),
                                QStringLiteral("Unknown exception"), EMsgButtons::Ok,
                                EMsgIcon::Error);
        return 1;
    }
    return 0;
}

void TqvnTreeStdForm::_selectNode(CCustomTree *tree, int pageId)
{
    // The guard covers both moves. The tab handler then only records the new tab, and the node
    // handler does nothing, so the caller stays in charge of the page.
    const CSelecting selecting(*this);
    PageControlTree->setCurrentIndex(_tabIndexOfTree(tree));
    (void)tree->setActiveNode(0, pageId, 0);
}

int TqvnTreeStdForm::_tabIndexOfTree(const CCustomTree *tree) const
{
    if (tree == TvDiagnose)
        return TAB_DIAGNOSE;
    if (tree == TvTools)
        return TAB_TOOLS;
    if (tree == TvDev)
        return TAB_DEV;
    return TAB_PARAM;
}

CCustomTree *TqvnTreeStdForm::_currentTree() const
{
    switch (PageControlTree->currentIndex()) {
    case TAB_DIAGNOSE:
        return TvDiagnose;
    case TAB_TOOLS:
        return TvTools;
    case TAB_DEV:
        return TvDev;
    // Also covers the index -1 of a tab widget without a current tab, so the caller gets a tree in
    // every case.
    default:
        return TvParameter;
    }
}

CNavPage *TqvnTreeStdForm::page(CPageFactory::EPage slot)
{
    // With delayed creation, the first lookup of any slot makes the fixed pages.
    if (m_fixedPagesPending)
        createFixedPages();
    const auto found = m_pageSet.find(slot);
    // The pointer is borrowed from m_pageSet and dies when its slot is deleted or filled again.
    // Null means that no page is made for the slot.
    return found == m_pageSet.end() ? nullptr : found->second.get();
}

CNavPage *TqvnTreeStdForm::_place(CPageFactory::EPage slot, std::unique_ptr<CNavPage> made,
                                  int logicCode)
{
    // A page without a widget is dropped, and the slot keeps what it held.
    if (!made || !made->widget())
        return nullptr;
    QWidget *widget = made->widget();
    widget->setParent(PanelClient);
    // Hidden before it joins the layout, so a page made for the report or a printout does not
    // appear.
    widget->hide();
    PanelClient->layout()->addWidget(widget);
    // The code tells _variantPage which device the page was made for; fixed pages are stored with
    // 0.
    m_pageCodes[slot] = logicCode;
    auto &held = m_pageSet[slot];
    held = std::move(made);
    return held.get();
}

// Makes the page at the first request and returns the same one afterwards. If the factory throws,
// nothing is stored, so a later call tries again.
CNavPage *TqvnTreeStdForm::_fixedPage(CPageFactory::EPage slot)
{
    if (CNavPage *made = page(slot))
        return made;
    return _place(slot, m_pages->make(slot, PanelClient, m_data, m_thread), 0);
}

void TqvnTreeStdForm::_showFixed(const sPageRow &row, int id)
{
    CNavPage *fixed = _fixedPage(row.slot);
    if (!fixed)
        return;
    // Several ids can share one page, and the position of the id in its row is the motor set: the
    // third id gives set 2.
    if (row.idCount > 1)
        (void)fixed->setMotorNum(NPageTable::indexOf(row, id).value_or(0));
    if (row.show == EPageShow::ControlsFull)
        fixed->showControls();
    fixed->show();
    // The user level is applied after the controls are shown, so it works on their final state.
    // Rows of type Plain are left as they are.
    if (row.show != EPageShow::Plain)
        _applyUserLevel(fixed, row.show == EPageShow::Restrict);
}

void TqvnTreeStdForm::_applyUserLevel(CNavPage *navPage, bool restrictOnly)
{
    // The flag is turned round on the way: restrictOnly true passes false to
    // showComponentByUserlevel.
    if (navPage && navPage->widget())
        (void)m_userLevel->showComponentByUserlevel(navPage->widget(), !restrictOnly);
}

void TqvnTreeStdForm::createFixedPages()
{
    // Cleared before the loop, because _fixedPage calls page(), which would otherwise start this
    // function again without end.
    m_fixedPagesPending = false;
    for (const EPage slot : NPageTable::slotsBy(&sPageRow::makeRank)) {
        // A page above the user's level is not made here; _fixedPage can still make it if its id
        // is selected.
        if (m_level < NPageTable::rowOf(slot)->makeFromLevel)
            continue;
        // The try stands inside the loop, so a page that fails does not keep the others from being
        // made.
        try {
            (void)_fixedPage(slot);
        } catch (const std::exception &error) {
            // the pointer stays null; the page's next choice tries again
            (void)NMessageBox::show(QString::fromLatin1(PAGE_ERROR_CAPTION),
                                    QString::fromLocal8Bit(error.what()), EMsgButtons::Ok,
                                    EMsgIcon::Error);
        }
    }
}

CNavPage *TqvnTreeStdForm::_variantPage(CPageFactory::EPage slot)
{
    if (m_fixedPagesPending)
        createFixedPages();                    // the standard variants among them
    const int logicCode = _logicCode();
    // Another device makes every variant page stale, not just this one, so all are freed at once.
    // Pointers from earlier calls are invalid after that.
    if (logicCode != m_variantLogicCode) {
        deleteVariantPages();
        m_variantLogicCode = logicCode;
    }
    CNavPage *held = page(slot);
    const auto madeFor = m_pageCodes.find(slot);
    // A page is reused only for the code it was made for. The standard variants carry 0, so with
    // code 0 they are kept, while code 5 replaces them.
    if (held && madeFor != m_pageCodes.end() && madeFor->second == logicCode)
        return held;
    _deleteSlot(slot);                         // the old class goes before the new one is made
    return _place(slot, m_pages->make(slot, logicCode, PanelClient, m_data, m_thread),
                  logicCode);
}

int TqvnTreeStdForm::_showVariantPage(CPageFactory::EPage slot, int id, bool show)
{
    // Makes the page of a slot, sets its motor and shows it if wanted. With show false the report
    // and the printout get a page that is ready to export but not visible. The result is 0 only if
    // the page exists and the id fits its row.
    const sPageRow *row = NPageTable::rowOf(slot);
    if (!row)
        return 1;
    CNavPage *variant = nullptr;
    if (const sPageRow *partner = NPageTable::rowOf(row->madeWith)) {
        // a pair is made together, in the order of its rows; the id picks the one shown
        CNavPage *own = nullptr;
        CNavPage *other = nullptr;
        // Rows lie in one table, so comparing their addresses gives their order, and the pair is
        // made in that order whichever slot was asked for.
        if (partner < row) {
            other = _variantPage(partner->slot);
            own = _variantPage(row->slot);
        } else {
            own = _variantPage(row->slot);
            other = _variantPage(partner->slot);
        }
        if (NPageTable::indexOf(*partner, id)) {
            row = partner;
            variant = other;
        } else if (NPageTable::indexOf(*row, id)) {
            variant = own;
        } else {
            // The id belongs to neither page, yet both have been made by now.
            return 1;
        }
    } else {
        variant = _variantPage(row->slot);
    }
    if (!variant)
        return 1;
    if (row->idCount > 1) {
        // An id outside the row ends with 1, but the page made above stays in its slot. A caller
        // that only wants the page to exist can ignore the result.
        const std::optional<int> motorSet = NPageTable::indexOf(*row, id);
        if (!motorSet)
            return 1;
        (void)variant->setMotorNum(*motorSet);
    }
    if (show)
        variant->show();
    // Applied without show as well, as the page may just have been made.
    _applyUserLevel(variant, row->show == EPageShow::Restrict);
    return 0;
}

// This and the next five functions differ only in the slot; the id chooses the motor set and, for
// a pair, the page.
int TqvnTreeStdForm::showMotorPage(int id, bool show)
{
    return _showVariantPage(EPage::MotorParam, id, show);
}

int TqvnTreeStdForm::showMotorOrSpeedPage(int id, bool show)
{
    return _showVariantPage(EPage::MotorOrSpeed, id, show);
}

int TqvnTreeStdForm::showDigitalInPage(int id, bool show)
{
    return _showVariantPage(EPage::DigitalIn, id, show);
}

int TqvnTreeStdForm::showDigitalOutPage(int id, bool show)
{
    return _showVariantPage(EPage::DigitalOut, id, show);
}

int TqvnTreeStdForm::showMeasurePage(int id, bool show)
{
    return _showVariantPage(EPage::Measure, id, show);
}

int TqvnTreeStdForm::showActValuesPage(int id, bool show)
{
    return _showVariantPage(EPage::DiagActValues, id, show);
}

void TqvnTreeStdForm::deleteVariantPages()
{
    // The order comes from the table's variantFreeRank. m_currentPage is not changed, so it may
    // name a page that has to be made again.
    for (const EPage slot : NPageTable::slotsBy(&sPageRow::variantFreeRank))
        _deleteSlot(slot);
}

void TqvnTreeStdForm::deletePages()
{
    for (const EPage slot : NPageTable::slotsBy(&sPageRow::freeRank))
        _deleteSlot(slot);
}

void TqvnTreeStdForm::_hideSlot(CPageFactory::EPage slot)
{
    if (CNavPage *held = page(slot))
        held->hide();
}

void TqvnTreeStdForm::_deleteSlot(CPageFactory::EPage slot)
{
    // Erasing the entry destroys the page, and an empty slot is no error. The code goes with it,
    // so a later page cannot be taken for one of the old device.
    m_pageSet.erase(slot);
    m_pageCodes.erase(slot);
}

int TqvnTreeStdForm::_logicCode() const
{
    // Without a data object the code is 0, which is not negative and so does not count as an
    // unknown device by the lower bound.
    return m_data ? m_data->getData(E_WDU_LOGIC_CODE).getInt() : 0;
}

int TqvnTreeStdForm::_runTimeInt(int id) const
{
    // Without a data object the value is 0, so tests against 1 read as offline and no boot loader.
    return m_data ? m_data->getRntData(ERunTimeData(id)).getInt() : 0;
}

// ---- parameter report

int TqvnTreeStdForm::getExportList(QStringList *list, const NSTypeDef::sDataSelect &selection,
                                   sReportFailure *failure)
{
    using NSTypeDef::sDataSelect;
    if (!list)
        return 1;
    // Holds the outcome of the section written last, because _appendSection clears it at each
    // start. The caller's object is filled only at the end.
    sReportFailure failed;
    const auto section = [this, list, &failed](CNavPage *from, int nodeId) {
        return _appendSection(from, nodeId, list, failed);
    };
    const int shownBefore = m_currentPage;

    // The basic device and drive behaviour sections do not test this result, and each replaces it
    // when written. From the motor sections on, a section is written only while the result is 0.
    int result = _appendReportTitle(list, failed);
    if (CNavPage *basic = page(EPage::BasicDevice);
        basic && selection.isSelected(sDataSelect::BASIC_DEVICE))
        result = section(basic, PAGE_BASIC_DEVICE);
    // the drive-behaviour section is written whatever came before, and its result counts
    if (CNavPage *behaviour = page(EPage::DriveBehaviour);
        behaviour && selection.isSelected(sDataSelect::DRIVE_BEHAVIOUR)
        && _logicCode() == NSDataConst::E_DEVICE_80_71)
        result = section(behaviour, PAGE_DRIVE_BEHAVIOUR);
    if (result == 0)
        result = _appendMotorSections(list, selection, failed);
    if (CNavPage *analog = page(EPage::AnalogInput);
        analog && selection.isSelected(sDataSelect::ANALOG_INPUTS) && result == 0)
        result = section(analog, PAGE_ANALOG_GROUP);
    // The variant page is made here without being shown. If the device has none, the section is
    // skipped and the result stays as it was.
    if (selection.isSelected(sDataSelect::DIGITAL_INPUTS)
        && showDigitalInPage(PAGE_DIGITAL_IN, false) == 0 && result == 0)
        result = section(page(EPage::DigitalIn), PAGE_DIGITAL_IN);
    if (selection.isSelected(sDataSelect::DIGITAL_OUTPUTS)
        && showDigitalOutPage(PAGE_DIGITAL_OUT, false) == 0 && result == 0)
        result = section(page(EPage::DigitalOut), PAGE_DIGITAL_OUT);

    // The export can change the motor set of the shown page, so that page is selected again, which
    // sets it by its id. If it is the measurement page, its leave question comes up here.
    if (shownBefore != PAGE_NONE)
        (void)selectPage(shownBefore);
    // A success clears whatever the caller's object held before.
    if (failure)
        *failure = result == 0 ? sReportFailure() : failed;
    return result;
}

int TqvnTreeStdForm::getHtmlExportList(QStringList *list, sReportFailure *failure)
{
    NSTypeDef::sDataSelect everything;
    everything.flags.fill(NSTypeDef::sDataSelect::SELECTED);
    return getExportList(list, everything, failure);
}

int TqvnTreeStdForm::_appendReportTitle(QStringList *list, sReportFailure &failed)
{
    // read beside the form's own texts, which stay as they are
    std::unique_ptr<CTextFile> texts;
    if (_getFormTextFile(texts, QString::fromLatin1(REPORT_TEXT_FILE)) != 0 || !texts) {
        const QString report = QString::fromLatin1(REPORT_SECTION);
        // The report's own text file is the one that is missing, so the message is taken from the
        // form's texts.
        failed = {getFormText(report, REPORT_TITLE_BLOCK),
                  getFormText(report, REPORT_TEXTS_MISSING)
                      .arg(QString::fromLatin1(REPORT_TEXT_FILE))};
        return 1;
    }
    const QString section = QString::fromLatin1(REPORT_TEXT_SECTION);
    // The date is in the short format of the system's locale, not in the language of the form. In
    // the lines below it stands before the equals sign, and the title marks stand after it.
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    *list << texts->getText(section, 0) + QStringLiteral(":=") + NReportList::TITLE_0;
    *list << QStringLiteral("=");
    *list << texts->getText(section, 1) + today + u'=' + NReportList::TITLE_1;
    *list << QStringLiteral("=");
    return 0;
}

int TqvnTreeStdForm::_appendMotorSections(QStringList *list,
                                          const NSTypeDef::sDataSelect &selection,
                                          sReportFailure &failed)
{
    using NSTypeDef::sDataSelect;
    // No motor page is no failure: the report goes on without motor sections.
    if (showMotorPage(PAGE_MOTOR_PARAM, false) != 0)
        return 0;
    CNavPage *motor = page(EPage::MotorParam);
    const auto motorSection = [this, list, motor, &failed](int motorSet) {
        (void)motor->setMotorNum(motorSet);
        // The node id serves to name the section if it fails. Set 2 gives PAGE_MOTOR_FILE + 2 *
        // PAGE_MOTOR_STEP.
        return _appendSection(motor, PAGE_MOTOR_FILE + PAGE_MOTOR_STEP * motorSet, list, failed);
    };
    int result = 0;
    // A device with one motor and several speeds has no further motor sets to write, so it gets
    // set 0 and the speed table instead of the loop below.
    if (m_data
        && NSDataConst::isOneMotorWithSpeeds(m_data->getData(E_WDU_CONFIG_WORD).getInt())) {
        if (selection.isSelected(sDataSelect::FIRST_MOTOR))
            result = motorSection(0);
        // the second motor's flag stands for the speed table; the page is made when needed
        if (selection.isSelected(sDataSelect::SPEED_TABLE) && result == 0
            && showMotorOrSpeedPage(PAGE_SPEED_TABLE, false) == 0)
            result = _appendSection(page(EPage::SpeedTable), PAGE_SPEED_TABLE, list, failed);
        return result;
    }
    // Stops at the first failure. With the flags of sets 0 and 2 selected, set 1 is passed over
    // and the sections follow in the order 0, 2.
    for (int motorSet = 0; motorSet < sDataSelect::MOTOR_COUNT && result == 0; ++motorSet) {
        if (selection.isSelected(sDataSelect::FIRST_MOTOR + motorSet))
            result = motorSection(motorSet);
    }
    return result;
}

int TqvnTreeStdForm::_appendSection(CNavPage *from, int nodeId, QStringList *list,
                                    sReportFailure &failed)
{
    QString reason;
    const int result = from->getParamExportList(list, &reason);
    // Cleared first, so that a success leaves no failure behind from an earlier section.
    failed = sReportFailure();
    if (result == 0)
        return 0;
    CKQNode *node = nullptr;
    // The section is named by its node's text in the parameter tree, as the user knows it; without
    // such a node the bare id is used.
    failed.section = TvParameter && TvParameter->getNode(node, 0, nodeId, 0) == 0 && node
                         ? node->text()
                         : QString::number(nodeId);
    // A page that gives no reason of its own gets the general text for a failed page.
    failed.reason = reason.isEmpty()
                        ? getFormText(QString::fromLatin1(REPORT_SECTION), REPORT_PAGE_FAILED)
                        : reason;
    return result;
}
