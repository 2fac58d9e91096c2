#pragma once

#include "CPageFactory.h"
#include "EPageIDs.h"
#include "EUserLevel.h"
#include "TBaseFormqvn.h"
#include "sReportFailure.h"

#include <QIcon>
#include <QList>
#include <QStringList>

#include <map>
#include <memory>

class CCustomData;
class CCustomTree;
class CNavPage;
class CUserLevel;
class CqvnCommBaseThread;
class QAction;
class QFrame;
class QMenu;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QWidget;

namespace NSTypeDef
{
struct sDataSelect;
}

// The navigation: four trees in tabs (parameters, diagnosis, tools and, for the service
// levels, developer pages) beside the page area that shows the page of the chosen node. It
// owns every page, makes the pages of the device-type variants when they are first chosen,
// refuses pages for an unrecognised device type, applies the user level to each page it shows
// and passes a language change on to the pages.
class TqvnTreeStdForm : public TBaseFormqvn
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "qvnTreeForm";
    static constexpr const char *PARAM_TREE_FILE = "ParamTreeConf.ini";
    static constexpr const char *DIAG_TREE_FILE = "DiagTreeConf.ini";
    static constexpr const char *TOOLS_TREE_FILE = "ToolsTreeConf.ini";
    static constexpr const char *DEV_TREE_FILE = "DevTreeConf.Ini";
    static constexpr const char *USER_LEVEL_FILE = "Configurationul.uli";
    static constexpr const char *PAGE_ERROR_CAPTION = "Error occured while switching pages!";
    /// The texts of the report's title block.
    static constexpr const char *REPORT_TEXT_FILE = "ParamBasic";
    static constexpr const char *REPORT_TEXT_SECTION = "Print";

    static constexpr int TREE_MIN_WIDTH = 220;
    static constexpr int TREE_DESIGN_WIDTH = 260;
    static constexpr int PAGE_AREA_MIN_WIDTH = 561;
    static constexpr int TREE_INDENT = 19;
    /// Beside the widest node text, which the tree is kept wide enough for.
    static constexpr int TREE_TEXT_MARGIN = 4;
    /// Logic codes from here on name no device type, nor do negative ones.
    static constexpr int LOGIC_CODE_END = 21826401;
    /// Above this level the developer tab shows; at it and below the tree is left alone.
    static constexpr EUserLevel LEVEL_SERVICE = 9;
    static constexpr EUserLevel LEVEL_DEVELOPMENT = NPageTable::LEVEL_DEVELOPMENT;

    /// When the fixed pages are made: while the form is made, or by the owner's
    /// createFixedPages; until then the first look-up of a page makes them.
    enum class EFixedPages
    {
        AtConstruction,
        ByOwner,
    };

    /// thread may be null (no device pages talk to a device then); data is borrowed; pages:
    /// the page classes, borrowed, null for the program's own.
    TqvnTreeStdForm(QWidget *owner, EUserLevel level, CqvnCommBaseThread *thread,
                    CCustomData *data, const CPageFactory *pages = nullptr,
                    EFixedPages fixedPages = EFixedPages::AtConstruction);
    ~TqvnTreeStdForm() override;

    /// Builds the four trees from their files: 0 loaded, 1 without option file.
    int loadTrees();
    /// The form's texts, the trees' languages and every page's texts.
    void changeTreeLanguage(EGLanguage language);
    /// Hides and shows the current page again, with the checks of a choice.
    void refreshPage();
    /// The page id shown; PAGE_NONE before the first choice.
    int getCurrentPage() const { return m_currentPage; }

    void PageControlTreeChange();
    void PageControlTreeChanging(bool &allowChange);
    void TvParameterTreeNodeChange(QObject *sender, int module, int pageId, int type);
    void TvDiagnoseTreeNodeChange(QObject *sender, int module, int pageId, int type);
    void TvToolsTreeNodeChange(QObject *sender, int module, int pageId, int type);
    void TvDevTreeNodeChange(QObject *sender, int module, int pageId, int type);
    void TvToolsTreeNodeChanging(QObject *sender, int module, int pageId, int type,
                                 bool &allowChange);

    /// The pages every device has, and the service pages of the level, each one not made yet.
    void createFixedPages();
    /// Whether the fixed pages wait for createFixedPages or a page's look-up.
    bool fixedPagesPending() const { return m_fixedPagesPending; }
    /// The variant pages: made when needed for the logic code in the data set, shown when
    /// show is true, restricted by the user level: 0, or 1 without a page for id or type.
    int showMotorPage(int id, bool show);
    int showMotorOrSpeedPage(int id, bool show);
    int showDigitalInPage(int id, bool show);
    int showDigitalOutPage(int id, bool show);
    int showMeasurePage(int id, bool show);
    int showActValuesPage(int id, bool show);
    void deleteVariantPages();
    void deletePages();

    /// The parameter report: the title block, then the sections of the selected pages in
    /// their order, each page made when needed. 0 when every selected section was written;
    /// 1 for a null list, or when the title texts or a section failed (the sections after a
    /// failure are left out). The page shown before is shown again. failure: on 1, the
    /// section that failed and why.
    int getExportList(QStringList *list, const NSTypeDef::sDataSelect &selection,
                      sReportFailure *failure = nullptr);
    /// The report with every section selected.
    int getHtmlExportList(QStringList *list, sReportFailure *failure = nullptr);

    /// The page held for a slot; null while not made. The fixed pages are made first while
    /// they are pending.
    CNavPage *page(CPageFactory::EPage slot);

    CCustomTree *parameterTree() const { return TvParameter; }
    CCustomTree *diagnoseTree() const { return TvDiagnose; }
    CCustomTree *toolsTree() const { return TvTools; }
    CCustomTree *devTree() const { return TvDev; }
    QTabWidget *pageControl() const { return PageControlTree; }
    /// Where the pages are shown; their owner and parent.
    QFrame *pageArea() const { return PanelClient; }

protected:
    /// Leaves the current page for id: 0 shown, 1 refused (the measurement page stays).
    int selectPage(int id);
    /// 1 when the page refuses to be left.
    int hidePage(int id);
    /// 0 shown, 1 after an exception.
    int showPage(int id);
    int loadTreeTexts(EGLanguage language);
    void setTreeTexts();

    /// Tab and node events are ignored while the form itself selects.
    bool isSelecting() const { return m_selecting > 0; }

    QTabWidget *PageControlTree = nullptr;
    QWidget *TabParam = nullptr;
    QWidget *TabDiagnose = nullptr;
    QWidget *TabTools = nullptr;
    QWidget *TabDev = nullptr;
    CCustomTree *TvParameter = nullptr;
    CCustomTree *TvDiagnose = nullptr;
    CCustomTree *TvTools = nullptr;
    CCustomTree *TvDev = nullptr;
    QSplitter *Splitter1 = nullptr;
    QScrollArea *ScrollClient = nullptr;
    QFrame *PanelClient = nullptr;
    QMenu *TreeContextMenu = nullptr;
    QAction *PM_ExpandAll = nullptr;
    QAction *PM_CollapseAll = nullptr;
    QList<QIcon> IlPages;
    QList<QIcon> IlParamIcos;
    QList<QIcon> IlDiagIcos;

    CCustomData *m_data = nullptr;              // borrowed: the main window owns it
    CqvnCommBaseThread *m_thread = nullptr;     // borrowed: the manager owns it; may be null
    EUserLevel m_level = 0;

    // Counts the form's own selections, so the events they raise are not taken as choices.
    class CSelecting
    {
    public:
        explicit CSelecting(TqvnTreeStdForm &form) : m_form(form) { ++m_form.m_selecting; }
        ~CSelecting() { --m_form.m_selecting; }
        CSelecting(const CSelecting &) = delete;
        CSelecting &operator=(const CSelecting &) = delete;

    private:
        TqvnTreeStdForm &m_form;
    };

private:

    void _buildControls();
    void _connectEvents();
    /// No node text of the trees, in their language, is cut.
    void _fitTreeWidth();
    /// Selects the node in its tree and makes its tab current, without a choice.
    void _selectNode(CCustomTree *tree, int pageId);
    /// Takes a made page into the page area, hidden; null when nothing was made.
    CNavPage *_place(CPageFactory::EPage slot, std::unique_ptr<CNavPage> made, int logicCode);
    int _showVariantPage(CPageFactory::EPage slot, int id, bool show);
    /// The page of the slot made for the current device type when needed; null without one.
    CNavPage *_variantPage(CPageFactory::EPage slot);
    /// The fixed page of the slot, made when missing.
    CNavPage *_fixedPage(CPageFactory::EPage slot);
    /// Shows the page of a fixed row as the row says, for one of its ids.
    void _showFixed(const sPageRow &row, int id);
    void _applyUserLevel(CNavPage *page, bool restrictOnly);
    void _hideSlot(CPageFactory::EPage slot);
    void _deleteSlot(CPageFactory::EPage slot);
    /// The title lines of the report: 0, or 1 when its texts do not load.
    int _appendReportTitle(QStringList *list, sReportFailure &failed);
    /// The motor sections of the selection: 0, or the first failure.
    int _appendMotorSections(QStringList *list, const NSTypeDef::sDataSelect &selection,
                             sReportFailure &failed);
    /// One page's section. failed: when it fails, the caption of the parameter tree's node
    /// nodeId and the reason; emptied when it does not.
    int _appendSection(CNavPage *from, int nodeId, QStringList *list, sReportFailure &failed);
    int _logicCode() const;
    int _runTimeInt(int id) const;
    int _tabIndexOfTree(const CCustomTree *tree) const;
    /// The tree of the current tab.
    CCustomTree *_currentTree() const;

    const CPageFactory *m_pages = nullptr;      // borrowed
    std::map<CPageFactory::EPage, std::unique_ptr<CNavPage>> m_pageSet;
    std::map<CPageFactory::EPage, int> m_pageCodes;     // the logic code each page was made for
    int m_variantLogicCode = 0;                 // the code the variant pages were made for
    std::unique_ptr<CUserLevel> m_userLevel;    // owned
    int m_currentPage = PAGE_NONE;
    int m_previousTab = 0;
    int m_selecting = 0;
    bool m_leaveAgreed = false;                 // the measurement page agreed to be left
    bool m_fixedPagesPending = false;           // made by the owner or the first look-up
};
