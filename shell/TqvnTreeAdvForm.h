#pragma once

#include "TqvnTreeStdForm.h"

#include <QString>
#include <QStringList>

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
    /// printer object's result; errorText: the printer's documentError when it failed, empty
    /// for any other failure. The motor page is left on its set, showing it.
    int printMeasureValues(QString *errorText = nullptr);
    /// The same on a printer the caller chose.
    int printMeasureValues(CPrinterDevice *printer, QString *errorText = nullptr);

    /// The width of the tree area, as it is stored.
    int navWidth() const;

private:
    /// The measurement page; null while none is made.
    TBaseFormMeasureTool *_measurePage();
    /// The motor page's section of the motor set appended to the list; the page goes back to
    /// the set it held (when it can tell it). 0 when written, 1 without the page, when it
    /// refuses the set or its section fails.
    int _appendMotorSection(int motorSet, QStringList *list);

    CqvnOption *m_option = nullptr;             // borrowed: the main window owns it
    int m_navWidth = TREE_DESIGN_WIDTH;            // follows the splitter
};
