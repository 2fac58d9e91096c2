/*
 * Adds three things to the tabs, trees and pages of the base form: a remembered width of the tree
 * area, a jump to a page by its id, and the extended printout of the measurement page. The width
 * is read in the constructor, follows the splitter in m_navWidth and is written back in the
 * destructor. For the printout, texts and pictures of the measurement and motor pages are gathered
 * into a list of parts, which CqvnPrint then prints in one call.
 */
#include "TqvnTreeAdvForm.h"

#include "CNavPage.h"
#include "NPageTable.h"

#include "TBaseFormMeasureTool.h"

#include "CCustomTree.h"
#include "CPageRect.h"
#include "CPrintCopies.h"
#include "CPrinterDevice.h"
#include "CqvnOption.h"
#include "CqvnPrint.h"

#include <QImage>
#include <QPicture>
#include <QSplitter>
#include <QTabWidget>

#include <list>

TqvnTreeAdvForm::TqvnTreeAdvForm(QWidget *owner, CCustomData *data, CqvnCommBaseThread *thread,
                                 EUserLevel level, CqvnOption *option,
                                 const CPageFactory *pages, EFixedPages fixedPages)
    : TqvnTreeStdForm(owner, level, thread, data, pages, fixedPages)
    , m_option(option)
{
    m_navWidth = TREE_DESIGN_WIDTH;
    if (m_option) {
        // A stored width below TREE_MIN_WIDTH is raised to it; without an option object the design
        // width stays.
        m_navWidth = qMax(TREE_MIN_WIDTH,
                          m_option->getIniI32(QString::fromLatin1(OPTION_SECTION),
                                              QString::fromLatin1(OPTION_NAV_WIDTH),
                                              m_navWidth));
    }
    PageControlTree->resize(m_navWidth, PageControlTree->height());
    Splitter1->setSizes({m_navWidth, PAGE_AREA_MIN_WIDTH});
    // splitterMoved reports the handle's distance from the left edge, which is the width of the
    // first widget, the tree area.
    connect(Splitter1, &QSplitter::splitterMoved, this,
            [this](int position, int) { m_navWidth = position; });
}

TqvnTreeAdvForm::~TqvnTreeAdvForm()
{
    // The option object is used once more here, so it has to outlive the form.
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
    // The order must match the tabs and the numbers behind row->tree, because one index picks both
    // the tab and the tree.
    CCustomTree *const trees[] = {TvParameter, TvDiagnose, TvTools, TvDev};
    const int tab = int(row->tree);
    {
        // While this guard lives, the tab and node handlers choose no page. Without it they would
        // call selectPage as well, and the page would be hidden and shown more than once.
        const CSelecting selecting(*this);
        PageControlTree->setCurrentIndex(tab);
        (void)trees[tab]->setActiveNode(0, id, 0);
    }
    (void)selectPage(id);
}

TBaseFormMeasureTool *TqvnTreeAdvForm::_measurePage()
{
    CNavPage *held = page(EPageSlot::Measure);
    return held ? qobject_cast<TBaseFormMeasureTool *>(held->widget()) : nullptr;
}

int TqvnTreeAdvForm::printMeasureValues(QString *errorText)
{
    if (errorText)
        errorText->clear();
    TBaseFormMeasureTool *measure = _measurePage();
    return measure ? printMeasureValues(measure->currentPrinter(), errorText) : 1;
}

int TqvnTreeAdvForm::printMeasureValues(CPrinterDevice *printer, QString *errorText)
{
    constexpr int MEASURE_VALUE_COLUMN_MM = 84;
    if (errorText)
        errorText->clear();
    TBaseFormMeasureTool *measure = _measurePage();
    if (!measure || !printer)
        return 1;
    CqvnPrint print;
    print.setValueDistance(MEASURE_VALUE_COLUMN_MM);
    (void)showMotorPage(getCurrentPage(), false);      // made when needed; no motor chosen

    // Part 0 is the header with the section of the curves' motor set, part 1 the parameters,
    // the pictures follow: a part that failed stays in its place as an empty entry.
    QList<sPrintPart> parts(2);
    QString title;
    QStringList header;
    if (measure->getHeaderPrintList(&header) == 0) {
        // The title is the first header line up to its equals sign: "Curve A=12" gives "Curve A".
        if (!header.isEmpty())
            title = header.constFirst().section(u'=', 0, 0);
        // If the motor section fails, the whole header is left out and part 0 stays empty.
        if (_appendMotorSection(measure->recordedMotorSet(), &header) == 0)
            parts[0].report = &header;
    }
    QStringList parameters;
    std::list<QImage> pictures;             // stable addresses for the parts
    // The pictures are fetched only after the parameter list succeeded. Three graphs make five
    // parts: header, parameters and one for each graph.
    if (measure->getParmPrintList(&parameters) == 0) {
        parts[1].report = &parameters;
        QList<QPicture> graphs;
        const std::unique_ptr<CPageRect> sheet = CPageRect::fromPrinter(*printer);
        if (sheet && measure->getGraphPrintList(&graphs) == 0) {
            for (const QPicture &graph : graphs) {
                pictures.push_back(TBaseFormMeasureTool::printImage(graph, *sheet));
                parts.append(sPrintPart{.picture = &pictures.back()});
            }
        }
    }
    const CPrintCopies copies = CPrintCopies::of(*printer);
    // The parts only point to header, parameters and pictures, so these locals must live until
    // this call returns.
    const int printed = print.printMeasureValues(printer, &parts, copies.passes(),
                                                 copies.repeats(), printer->fromPage(),
                                                 printer->toPage(), title);
    if (printed != 0 && errorText)
        *errorText = printer->documentError();
    return printed;
}

int TqvnTreeAdvForm::_appendMotorSection(int motorSet, QStringList *list)
{
    CNavPage *motor = page(EPageSlot::MotorParam);
    if (!motor)
        return 1;
    // Read before the set is changed. With set 0 held and set 2 wanted the page goes 0, 2, 0; a
    // negative number cannot be restored, so the page then stays on motorSet.
    const int held = motor->getMotorNum();
    if (motor->setMotorNum(motorSet) != 0)
        return 1;
    const int result = motor->getParamExportList(list);
    if (held >= 0 && held != motorSet && motor->setMotorNum(held) == 0) {
        // the export filled the page's controls from the other set: an export of its own set
        // fills them back
        QStringList refill;
        (void)motor->getParamExportList(&refill);
    }
    return result;
}
