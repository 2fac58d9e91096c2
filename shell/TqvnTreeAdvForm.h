#pragma once

#include "TqvnTreeStdForm.h"

class CPrinterDevice;
class TBaseFormMeasureTool;
class CqvnOption;

// The navigation of the main window: remembers the width of the tree area in the option file
// and goes to a page on request.
class TqvnTreeAdvForm : public TqvnTreeStdForm
{
    Q_OBJECT

public:
    static constexpr const char *OPTION_SECTION = "Options";
    static constexpr const char *OPTION_NAV_WIDTH = "NavWidth";

    /// option is borrowed and may be null (no width is kept then).
    TqvnTreeAdvForm(QWidget *owner, CCustomData *data, CqvnCommBaseThread *thread,
                    EUserLevel level, CqvnOption *option, const CPageFactory *pages = nullptr,
                    EFixedPages fixedPages = EFixedPages::AtConstruction);
    ~TqvnTreeAdvForm() override;

    /// Makes the tab and node of a page id (EPageIDs) current and chooses it; ids whose row
    /// of the page table is not reachable are ignored.
    void changeToPage(int id);
    /// The extended printout of the measurement page on the printer of its print job: the
    /// header with the section of the motor set the curves were recorded with, the parameter
    /// list and the curve pictures. 1 when there is no measurement page or print job, else the
    /// printer object's result.
    int printMeasureValues();
    /// The same on a printer the caller chose.
    int printMeasureValues(CPrinterDevice *printer);

    /// The width of the tree area, as it is stored.
    int navWidth() const;

private:
    /// The measurement page; null while none is made.
    TBaseFormMeasureTool *_measurePage();

    CqvnOption *m_option = nullptr;             // borrowed: the main window owns it
    int m_navWidth = TREE_DESIGN_WIDTH;            // follows the splitter
};
