/*
 * Prints a text report page by page, with rules, page numbers, titles and name/value rows. The
 * entry points differ in how they obtain a printer and end in one overload, which prepares the
 * job, opens the document, runs the passes and takes the job down. Between _beginJob() and
 * _endJob() the members hold the device, the page geometry, the fonts and the current y position,
 * on which the drawing methods rely. The body font is the resting state and is restored after
 * titles and headings.
 */
#include "CPrint.h"

#include "CPrintCopies.h"
#include "CPrinterDevice.h"
#include "CQtPrinterDevice.h"
#include "NReportList.h"
#include "NUserFolder.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <climits>

namespace
{
const QString LINE_HEIGHT_SAMPLE = QStringLiteral("H!");
const QString CHARACTER_WIDTH_SAMPLE = QStringLiteral("h");
constexpr double LINE_SPACING = 1.5;

QFont reportFont(const QString &family, QFont::StyleHint hint, int points, bool bold,
                 bool italic, bool underline)
{
    QFont font(family, points);
    font.setStyleHint(hint);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

/// A title as a file name: characters a file name should not hold become '_'.
QString fileNameOf(const QString &title)
{
    QString name;
    // "Axis 1/2: test" becomes "Axis 1_2_ test".
    for (const QChar character : title)
        name += character.isLetterOrNumber() || QStringLiteral(" -_.()").contains(character)
                    ? character
                    : u'_';
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("report") : name;
}
} // namespace

CPrint::CPrint() = default;

CPrint::~CPrint() = default;

// Gives 2 without a dialog and 1 when the dialog has no printer; otherwise the result is that of
// the device overload.
int CPrint::printReport(QPrintDialog *dialog, const QStringList *report, const QString &title,
                        QString *errorText)
{
    if (errorText)
        errorText->clear();
    if (dialog == nullptr)
        return 2;
    if (dialog->printer() == nullptr)
        return 1;
    CQtPrinterDevice printer(*dialog->printer(), pdfFileName(title));
    return printReport(&printer, report, title, errorText);
}

int CPrint::printReport(const QStringList *report, const QString &title)
{
    QPrinter printer(QPrinter::HighResolution);
    CQtPrinterDevice::offerPdfFile(printer, pdfFileName(title));
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // A dialog that is not accepted gives 2, which callers can tell from 1 for a job that failed.
    if (dialog.exec() != QDialog::Accepted)
        return 2;
    return printReport(&dialog, report, title);
}

int CPrint::printReport(const QStringList *report, const QString &title, const QString &port,
                        QString *errorText)
{
    if (errorText)
        errorText->clear();
    QPrinter printer(QPrinter::HighResolution);
    // The port is read in three ways: a name ending in ".pdf" is an output file, another non-empty
    // text must name a known printer or the result is 2, and an empty one leaves the printer as
    // constructed.
    if (port.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(port);
    } else if (!port.isEmpty()) {
        if (QPrinterInfo::printerInfo(port).isNull())
            return 2;
        printer.setPrinterName(port);
    }
    printer.setCopyCount(1);
    // In Qt a range from 0 to 0 stands for the whole document.
    printer.setFromTo(0, 0);
    CQtPrinterDevice device(printer, pdfFileName(title));
    return printReport(&device, report, title, errorText);
}

int CPrint::printReport(CPrinterDevice *printer, const QStringList *report, const QString &title,
                        QString *errorText)
{
    if (errorText)
        errorText->clear();
    if (printer == nullptr || report == nullptr)
        return 1;
    m_pageNumber = 1;
    // On failure _beginJob() has already undone its own setup, so only the exits after this one
    // call _endJob().
    if (_beginJob(*printer, title) != 0)
        return 1;
    const CPrintCopies copies = CPrintCopies::of(*printer);
    if (!printer->beginDoc()) {
        _endJob();
        return 1;
    }
    setDataToPrinter(report, copies.passes(), copies.repeats(), printer->fromPage(),
                     printer->toPage());
    const bool ended = printer->endDoc();
    // This drops only the members' state; the local pointer stays valid, so documentError() can
    // still be asked below.
    _endJob();
    if (ended)
        return 0;
    if (errorText)
        *errorText = printer->documentError();
    return 1;
}

void CPrint::setValueDistance(int mm)
{
    // Zero or a negative distance is ignored and the earlier column stays.
    if (mm > 0)
        m_valueColumn = mm;
}

void CPrint::setPdfFileName(const QString &fileName)
{
    m_pdfFileName = fileName;
}

QString CPrint::pdfFileName(const QString &title) const
{
    // A name set by the caller is used unchanged and wins over one made from the title.
    if (!m_pdfFileName.isEmpty())
        return m_pdfFileName;
    return NUserFolder::path() + fileNameOf(title) + QStringLiteral(".pdf");
}

int CPrint::setTypeFont()
{
    const QString serif = QStringLiteral("Times New Roman");
    const QString sans = QStringLiteral("Arial");
    // The order must follow EReportFont, whose values index this list, and the count must equal
    // FONT_COUNT, or _useFont() sets nothing.
    m_fonts = {
        reportFont(serif, QFont::Serif, 10, false, false, false),
        reportFont(sans, QFont::SansSerif, 14, true, false, true),
        reportFont(sans, QFont::SansSerif, 12, true, false, false),
        reportFont(sans, QFont::SansSerif, 11, true, true, false),
        reportFont(sans, QFont::SansSerif, 10, true, false, false),
        reportFont(sans, QFont::SansSerif, 10, true, true, false),
        reportFont(sans, QFont::SansSerif, 10, true, false, false),
    };
    return 0;
}

int CPrint::deleteTypeFont()
{
    m_fonts.clear();
    return 0;
}

int CPrint::printHeadLine()
{
    if (m_printer == nullptr || m_pageRect == nullptr)
        return 1;
    if (m_headRuleDrawn)
        return 0;                           // a pass that begins on a fresh page has it
    const int y = m_pageRect->getVPixel(m_ruleDistance);
    m_printer->drawLine(m_pageRect->getLeft(), y, m_pageRect->getRight(), y);
    m_headRuleDrawn = true;
    return 0;
}

int CPrint::printFeetLine()
{
    if (m_printer == nullptr || m_pageRect == nullptr)
        return 1;
    // Positions near the foot are turned into distances from the top edge: 15 mm above the end of
    // a 297 mm sheet is 282 mm.
    const int pageHeight = m_pageRect->getPageHeight();
    const int y = m_pageRect->getVPixel(pageHeight - m_ruleDistance);
    m_printer->drawLine(m_pageRect->getLeft(), y, m_pageRect->getRight(), y);
    // the number begins at the middle of the sheet; it is not centred
    m_printer->drawText(m_pageRect->getHPixel(m_pageRect->getPageWidth() / 2),
                        m_pageRect->getVPixel(pageHeight - m_pageNumberDistance),
                        QString::number(m_pageNumber));
    return 0;
}

int CPrint::makeNewSite()
{
    if (m_printer == nullptr || m_pageRect == nullptr)
        return 1;
    // Breaks unless more than two line heights are free, so that a heading has room for a line
    // below it. With the bottom at 1000 and a line height of 40, y = 920 breaks and 919 does not.
    if (m_y + 2 * m_lineHeight >= m_pageRect->getBottom())
        return printNewSite();
    return 0;
}

int CPrint::printNewSite()
{
    if (m_printer == nullptr || m_pageRect == nullptr)
        return 1;
    // The footer belongs to the page being left, so it comes before newPage() and before the
    // number goes up.
    printFeetLine();
    const bool newPage = m_printer->newPage();
    // Cleared before the call below, which would otherwise return without drawing the rule on the
    // new page.
    m_headRuleDrawn = false;
    printHeadLine();
    ++m_pageNumber;
    m_y = m_pageRect->getTop();
    return newPage ? 0 : 1;
}

int CPrint::printTitle(const QString &text)
{
    if (m_printer == nullptr || m_pageRect == nullptr || m_fonts.size() < FONT_COUNT)
        return 1;
    int x = m_pageRect->getHPixel(m_titleColumn);
    const QLatin1String brand = NReportList::BRAND_WORD;
    // Only the first occurrence of the word is emphasised; the title is then drawn in three runs.
    const qsizetype at = text.indexOf(brand, 0, Qt::CaseSensitive);
    _useFont(FONT_TITLE_0);
    if (at < 0) {
        m_printer->drawText(x, m_y, text);
    } else {
        const QString before = text.left(at);
        m_printer->drawText(x, m_y, before);
        // The width must be measured while the font that drew the run is still set, or the next
        // run would start at the wrong place.
        x += m_printer->textWidth(before);
        QFont emphasis = m_fonts[FONT_TITLE_0];
        emphasis.setBold(true);
        emphasis.setItalic(true);
        emphasis.setUnderline(true);
        m_printer->setFont(emphasis);
        m_printer->drawText(x, m_y, brand);
        x += m_printer->textWidth(brand);
        // The rest of the title stays bold and underlined; only the italics end with the word.
        emphasis.setItalic(false);
        m_printer->setFont(emphasis);
        m_printer->drawText(x, m_y, text.mid(at + brand.size()));
    }
    _useFont(FONT_BODY);
    return 0;
}

int CPrint::printText(const QStringList *line)
{
    if (m_printer == nullptr || m_pageRect == nullptr || line == nullptr || line->isEmpty())
        return 1;
    const QString name = NReportList::shownText(NReportList::lineName(line->first()));
    const int nameX = m_pageRect->getHPixel(m_textColumn);
    const int valueX = m_pageRect->getHPixel(m_valueColumn);
    const QStringList parts
        = _valueLines(NReportList::shownText(NReportList::lineValue(line->first())),
                      m_pageRect->getRight() - valueX);
    // a row keeps all its lines on one page
    const qint64 height = qint64(parts.size()) * m_lineHeight;
    // Single-line rows are left to the check in setDataToPrinterLL(). At the top of a page a break
    // would gain no room, so the row is printed there. Breaking before the name is drawn keeps
    // name and value together.
    if (parts.size() > 1 && m_y + height > m_pageRect->getBottom() && m_y > m_pageRect->getTop())
        printNewSite();
    m_printer->drawText(nameX, m_y, name);
    for (qsizetype index = 0; index < parts.size(); ++index) {
        // m_y stops at the last part, because the caller adds the step after the row: three parts
        // from y = 100 with a line height of 40 leave it at 180.
        if (index > 0)
            m_y += m_lineHeight;
        m_printer->drawText(valueX, m_y, parts[index]);
    }
    return 0;
}

QStringList CPrint::_valueLines(const QString &value, int room) const
{
    if (m_printer->textWidth(value) <= room)
        return {value};
    // The first break: at the blank at or before the estimated position (1-based), or
    // before the whole value when there is none.
    const int characterWidth = m_printer->textWidth(CHARACTER_WIDTH_SAMPLE);
    // An estimate from the width of "h": a room of 300 with "h" 20 wide puts the break after
    // character 15.
    qsizetype breakAt = characterWidth > 0 ? std::max(0, room) / characterWidth : 0;
    breakAt = std::min(breakAt, value.size());
    // The search starts before the character just tested; without a blank, -1 + 1 gives 0. Below 2
    // the start index would be negative, which Qt counts from the end of the string, hence the
    // separate case.
    if (breakAt > 0 && value.at(breakAt - 1) != u' ')
        breakAt = breakAt >= 2 ? value.lastIndexOf(u' ', breakAt - 2) + 1 : 0;
    // With a break at 0 the first part is empty, so the value begins on the line below the name.
    QStringList parts{value.left(breakAt)};
    QString rest = value.mid(breakAt);
    if (m_printer->textWidth(parts.first()) > room) {
        parts = {QString()};            // characters wider than "h": the estimate was too far
        rest = value;
    }
    // What still does not fit goes on as many further lines as it needs, so nothing runs
    // off the sheet: each ends at its last blank that fits, or where the room ends.
    while (characterWidth > 0 && m_printer->textWidth(rest) > room) {
        // At least one character is taken even if it is wider than the room, so rest shrinks on
        // every turn and the loop ends.
        qsizetype fitting = 1;
        while (fitting < rest.size() && m_printer->textWidth(rest.left(fitting + 1)) <= room)
            ++fitting;
        const qsizetype blank = rest.lastIndexOf(u' ', fitting - 1);
        // With 10 characters fitting and a blank at index 6, seven are taken, and the next line
        // starts after the blank. A blank at index 0 is not used, as the line would hold nothing
        // else.
        const qsizetype length = blank > 0 ? blank + 1 : fitting;
        parts << rest.left(length);
        rest = rest.mid(length);
    }
    parts << rest;
    return parts;
}

int CPrint::setDataToPrinter(const QStringList *report, int outerCopies, int innerCopies,
                             int fromPage, int toPage)
{
    if (m_printer == nullptr || report == nullptr)
        return 1;
    // Each pass is given a page number, which is turned into the report line where it begins.
    return _printPasses(outerCopies, innerCopies, fromPage, toPage, [this, report](int page) {
        return setDataToPrinterLL(report, _firstLineOfPage(page));
    });
}

int CPrint::setDataToPrinterLL(const QStringList *report, int firstLine)
{
    if (m_printer == nullptr || m_pageRect == nullptr || report == nullptr)
        return 1;
    printHeadLine();
    m_y = m_pageRect->getTop();
    const qsizetype first = std::max(0, firstLine);
    // The test against first keeps a pass from breaking the page before it has printed anything.
    for (qsizetype index = first; index < report->size(); ++index) {
        // the page ended after the line before: one line height of room or less was left
        if (index > first && m_y + m_lineHeight >= m_pageRect->getBottom())
            printNewSite();
        _printLine(report->at(index));
        // This step is common to all kinds of line; _printLine() adds only the extra space around
        // headings and wrapped rows.
        m_y += m_lineHeight;
    }
    return 0;
}

int CPrint::_beginJob(CPrinterDevice &printer, const QString &title)
{
    m_printer = &printer;
    m_pageRect = CPageRect::fromPrinter(printer);
    // A border that cannot be placed shows up here: a left edge of 400 and a right edge of -1 give
    // a width of -401. Every failure leaves through _endJob(), so no pointer to the caller's
    // printer stays behind.
    if (m_pageRect == nullptr || m_pageRect->getWidth() <= 0 || m_pageRect->getHeight() <= 0
        || setTypeFont() != 0 || m_fonts.size() < FONT_COUNT) {
        _endJob();
        return 1;
    }
    // The body font must be set before the line height is measured, since the device measures with
    // its current font.
    _useFont(FONT_BODY);
    m_lineHeight = printer.textHeight(LINE_HEIGHT_SAMPLE);
    if (m_lineHeight <= 0) {
        _endJob();
        return 1;
    }
    // Counts 1.5 text heights to the line: 6000 pixels with a height of 100 give 40 lines. It only
    // places the start of a pass; page breaks follow m_y.
    m_linesPerPage = static_cast<int>(m_pageRect->getHeight() / (LINE_SPACING * m_lineHeight));
    m_y = m_pageRect->getTop();
    m_headRuleDrawn = false;
    printer.setJobTitle(title);
    return 0;
}

void CPrint::_endJob()
{
    deleteTypeFont();
    m_pageRect.reset();
    // The device belongs to the caller, so the pointer is dropped and not deleted.
    m_printer = nullptr;
}

int CPrint::_printPasses(int outerCopies, int innerCopies, int fromPage, int toPage,
                         const std::function<int(int page)> &pass)
{
    // Stays 1 if no sheet is visited; otherwise the result of the last pass counts.
    int result = 1;
    const CPrintCopies copies(outerCopies, innerCopies);
    (void)copies.forEachSheet(fromPage, toPage, [&](int page, int repeat, bool laterSheet) {
        // Repeat 0 follows a finished group, whose last sheet already got its footer below. With
        // two inner copies, the footer of the first is drawn here and that of the second after its
        // pass.
        if (laterSheet)
            _startNextPass(repeat == 0);
        result = pass(page);
        if (repeat == innerCopies - 1)
            printFeetLine();
    });
    return result;
}

int CPrint::_firstLineOfPage(int page) const
{
    const qint64 line = qint64(m_linesPerPage) * std::max(0, page);
    return static_cast<int>(std::min<qint64>(line, INT_MAX));
}

void CPrint::_useFont(EReportFont font)
{
    if (m_printer != nullptr && m_fonts.size() == FONT_COUNT)
        m_printer->setFont(m_fonts[font]);
}

void CPrint::_printLine(const QString &line)
{
    using namespace NReportList;
    const QString name = shownText(lineName(line));
    // The value part of a line doubles as its marker: if it equals one of the known markers, the
    // name is a heading, otherwise the line is an ordinary row.
    const QString marker = lineValue(line);
    if (marker == TITLE_0) {
        makeNewSite();
        printTitle(name);
        m_y += 2 * m_lineHeight;
    } else if (marker == TITLE_1) {
        // The room check comes before the gap is added, because a page break sets m_y back to the
        // top and would swallow the gap.
        makeNewSite();
        m_y += m_lineHeight;
        _printHeading(FONT_TITLE_1, m_titleColumn, name);
        m_y += m_lineHeight;
    } else if (marker == TITLE_2 || marker == TITLE_3) {
        makeNewSite();
        _printHeading(marker == TITLE_2 ? FONT_TITLE_2 : FONT_TITLE_3, m_textColumn, name);
        m_y += m_lineHeight / 2;
    } else if (marker == TABLE_0 || marker == TABLE_1) {
        makeNewSite();
        _printHeading(marker == TABLE_0 ? FONT_TABLE_0 : FONT_TABLE_1, m_textColumn, name);
    } else {
        // printText() takes a list and reads its first entry, hence a list of one.
        const QStringList row{line};
        printText(&row);
    }
}

void CPrint::_printHeading(EReportFont font, int column, const QString &text)
{
    _useFont(font);
    m_printer->drawText(m_pageRect->getHPixel(column), m_y, text);
    _useFont(FONT_BODY);
}

// Unlike printNewSite(), this leaves the head rule and m_y to the pass that follows, and numbering
// starts again at 1 for each pass.
void CPrint::_startNextPass(bool footerPrinted)
{
    if (!footerPrinted)
        printFeetLine();
    m_printer->newPage();
    m_headRuleDrawn = false;
    m_pageNumber = 1;
}
