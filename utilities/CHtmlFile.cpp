/*
 * Turns report lines into HTML lines, joins them into one block of bytes, writes that and passes
 * the file name to an opener. The kind of a report line stands after its last '='; the body writer
 * compares it with the known markers in turn and treats a line that matches none as a name and
 * value row. A record of the open blocks, made afresh for each body, goes through the helpers so
 * that tables are opened once and closed from the inside out. The opener is shared by all objects
 * and guarded by a mutex.
 */
#include "CHtmlFile.h"

#include "CMessages.h"
#include "CStringUtil.h"
#include "NReportList.h"

#include "NCodePage1252.h"
#include "NSafeFile.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QUrl>

#include <mutex>

namespace
{
const QByteArray BYTE_ORDER_MARK("\xEF\xBB\xBF");
const QByteArray LINE_END("\r\n");

std::mutex s_openerLock;
CHtmlFile::FileOpener s_opener;

void openWithDesktop(const QString &fileName)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

// Returns a copy, so the opener runs after the lock is released and may itself call setFileOpener
// without a deadlock.
CHtmlFile::FileOpener currentOpener()
{
    const std::scoped_lock lock(s_openerLock);
    return s_opener ? s_opener : CHtmlFile::FileOpener(openWithDesktop);
}

QString applicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}
} // namespace

// Which blocks are open while one body is written. Only one of the cell table and the indent
// block is ever open, and the text table only inside the indent block.
struct CHtmlFile::sBlocks
{
    bool indent = false;
    bool text = false;
    bool cells = false;
};

CHtmlFile::CHtmlFile() = default;

CHtmlFile::~CHtmlFile() = default;

int CHtmlFile::saveAsHtmlFile(const QStringList *report, const QString &title,
                              const QString &fileName, const QString &styleSheetFile)
{
    // Head, body and foot append to the same list, so the order of these calls is the order of the
    // document.
    QStringList html;
    setHtmlHeader(styleSheetFile, title, &html);
    setHtmlBody(&html, report);
    setHtmlFoot(&html);

    QByteArray bytes = BYTE_ORDER_MARK;
    for (const QString &line : std::as_const(html))
        bytes += line.toUtf8() + LINE_END;
    QString reason;
    if (!NSafeFile::writeWhole(fileName, bytes, &reason)) {
        // Both texts go in with one arg call, so a "%2" within the file name is not taken for a
        // placeholder.
        CMessages::showStdError(applicationTitle(), QStringLiteral("Cannot create file \"%1\". %2")
                                                        .arg(fileName, reason));
        return 1;
    }
    // The opener reports nothing back: 0 means that the file was written, not that a browser shows
    // it.
    currentOpener()(fileName);
    return 0;
}

int CHtmlFile::setHtmlHeader(const QString &styleSheetFile, const QString &title,
                             QStringList *html)
{
    if (html == nullptr)
        return 1;
    *html << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"")
          << QStringLiteral("    \"http://www.w3.org/TR/html4/transitional.dtd\">")
          << QStringLiteral("<html>") << QStringLiteral("<head>")
          << QStringLiteral("<title>") + escaped(title) + QStringLiteral("</title>");
    QByteArray styleSheet;
    // A style sheet that is missing or cannot be read is left out; the head is still completed and
    // the result stays 0.
    if (!styleSheetFile.isEmpty() && QFile::exists(styleSheetFile)
        && NSafeFile::readWhole(styleSheetFile, styleSheet)) {
        // The style sheet ends at its first zero byte; whatever follows that byte is dropped
        // before decoding.
        const qsizetype zero = styleSheet.indexOf('\0');
        if (zero >= 0)
            styleSheet.truncate(zero);
        *html << NTextDecode::decodeTextFile(styleSheet);
    }
    *html << QStringLiteral("</head>")
          << QStringLiteral("<body text=\"#000000\" bgcolor=\"#FFFFFF\">");
    return 0;
}

int CHtmlFile::setHtmlBody(QStringList *html, const QStringList *report)
{
    if (html == nullptr || report == nullptr)
        return 1;
    // Lives across the whole loop, so that successive rows find their table still open and share
    // it.
    sBlocks blocks;
    for (const QString &line : *report)
        _writeLine(html, line, blocks);
    // Closes what the last line left open. The text table lies inside the indent block and must
    // end first, or the tags would cross.
    _closeText(html, blocks);
    _closeIndent(html, blocks);
    _closeCells(html, blocks);
    return 0;
}

int CHtmlFile::setHtmlFoot(QStringList *html)
{
    if (html == nullptr)
        return 1;
    *html << QStringLiteral("</body>") << QStringLiteral("</html>");
    return 0;
}

int CHtmlFile::beginTextSection(QStringList *html)
{
    if (html == nullptr)
        return 1;
    *html << QStringLiteral("<table>") << QStringLiteral("<colgroup>")
          << QStringLiteral("<col width=\"270\">") << QStringLiteral("<col width=\"*\">")
          << QStringLiteral("</colgroup>") << QStringLiteral("<tbody>");
    return 0;
}

int CHtmlFile::endTextSection(QStringList *html)
{
    if (html == nullptr)
        return 1;
    *html << QStringLiteral("</tbody>") << QStringLiteral("</table>");
    return 0;
}

// The indent is a table with an empty first cell, 30 wide. The second cell stays open and takes
// all content until endH3Section closes it.
int CHtmlFile::beginH3Section(QStringList *html)
{
    if (html == nullptr)
        return 1;
    *html << QStringLiteral("<table width=\"100%\">") << QStringLiteral("<colgroup>")
          << QStringLiteral("<col width=\"30\">") << QStringLiteral("<col width=\"*\">")
          << QStringLiteral("</colgroup>") << QStringLiteral("<tr>") << QStringLiteral("<td></td>")
          << QStringLiteral("<td>");
    return 0;
}

int CHtmlFile::endH3Section(QStringList *html)
{
    if (html == nullptr)
        return 1;
    *html << QStringLiteral("</td>") << QStringLiteral("</tr>") << QStringLiteral("</table>");
    return 0;
}

// Ends the table that _openCells begins.
int CHtmlFile::endTableSection(QStringList *html)
{
    if (html == nullptr)
        return 1;
    *html << QStringLiteral("</tbody>") << QStringLiteral("</table>");
    return 0;
}

int CHtmlFile::makeM36Title(const QString &title, QString &line)
{
    line = QStringLiteral("<h1>");
    // The search runs on the raw title, so the position fits the later cuts. Each piece is then
    // escaped by itself, which keeps the italic tags as markup.
    const qsizetype at = title.indexOf(NReportList::BRAND_WORD, 0, Qt::CaseSensitive);
    if (at >= 0) {
        line += escaped(title.left(at)) + QStringLiteral("<i>") + escaped(NReportList::BRAND_WORD)
                + QStringLiteral("</i>") + escaped(title.mid(at + NReportList::BRAND_WORD.size()));
    } else {
        line += escaped(title);
    }
    line += QStringLiteral("</h1>");
    return 0;
}

// With the marker "Title_0", the line "a=b= title_0 " matches, since only the trimmed text after
// the last '=' counts. An empty line matches no marker and so ends in the last branch of
// _writeLine.
FctResult CHtmlFile::_compareStr(const QString &line, const QString &marker) const
{
    if (line.isEmpty())
        return FCT_NO;
    const qsizetype at = line.lastIndexOf(u'=');
    const QString tail = CStringUtil::trim(at < 0 ? line : line.mid(at + 1));
    return tail.compare(marker, Qt::CaseInsensitive) == 0 ? FCT_YES : FCT_NO;
}

// Earlier '=' characters survive, as raw HTML attributes need: "a=b=Pur_Html" gives "a=b".
QString CHtmlFile::_cleanString(const QString &line) const
{
    const qsizetype at = line.lastIndexOf(u'=');
    return at < 0 ? QString() : line.left(at);
}

// Goes once over the source characters, so an '&' that it adds is not escaped again. Apply it once
// per text: "a&b" becomes "a&amp;b", and a second call would make that "a&amp;amp;b".
QString CHtmlFile::escaped(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar character : text) {
        switch (character.unicode()) {
        case u'&':
            result += QStringLiteral("&amp;");
            break;
        case u'<':
            result += QStringLiteral("&lt;");
            break;
        case u'>':
            result += QStringLiteral("&gt;");
            break;
        case u'"':
            result += QStringLiteral("&quot;");
            break;
        case u'\'':
            result += QStringLiteral("&#39;");
            break;
        default:
            result += character;
        }
    }
    return result;
}

// Takes the same lock as currentOpener. Passing the returned opener back in restores the former
// state, also when it is empty and stands for the default.
CHtmlFile::FileOpener CHtmlFile::setFileOpener(FileOpener opener)
{
    const std::scoped_lock lock(s_openerLock);
    FileOpener previous = std::move(s_opener);
    s_opener = std::move(opener);
    return previous;
}

// The first matching marker decides. Each branch but the raw HTML one first brings the blocks into
// the state its output needs; raw HTML is added wherever the document stands, inside an open table
// too.
void CHtmlFile::_writeLine(QStringList *html, const QString &line, sBlocks &blocks)
{
    using namespace NReportList;
    // Escaped here for the branches that write the name directly. The main heading and the cell
    // rows start again from the raw name, because their helpers escape it themselves.
    const QString name = escaped(shownText(lineName(line)));
    if (_compareStr(line, TABLE_START) == FCT_YES) {
        _closeText(html, blocks);
        // Closing and reopening gives each header row a table of its own, even directly after
        // another table.
        _closeCells(html, blocks);
        _closeIndent(html, blocks);
        _openCells(html, blocks);
        _writeCellRow(html, lineName(line), true);
    } else if (_compareStr(line, TABLE_BODY) == FCT_YES) {
        if (!blocks.cells) {                // a body row without a start has a table too
            _closeText(html, blocks);
            _closeIndent(html, blocks);
            _openCells(html, blocks);
        }
        _writeCellRow(html, lineName(line), false);
    } else if (_compareStr(line, TITLE_0) == FCT_YES) {
        _closeText(html, blocks);
        _closeIndent(html, blocks);
        _closeCells(html, blocks);
        QString heading;
        makeM36Title(shownText(lineName(line)), heading);
        *html << heading;
    } else if (_compareStr(line, TITLE_1) == FCT_YES) {
        _closeText(html, blocks);
        _closeIndent(html, blocks);
        _closeCells(html, blocks);
        *html << QStringLiteral("<h2>") + name + QStringLiteral("</h2>");
    } else if (_compareStr(line, TITLE_2) == FCT_YES) {
        // The indent block stays open from one such heading to the next; only the text table ends,
        // so that the heading stands outside it.
        _closeText(html, blocks);
        _closeCells(html, blocks);
        _openIndent(html, blocks);
        *html << QStringLiteral("<h3>") + name + QStringLiteral("</h3>");
    } else if (_compareStr(line, TITLE_3) == FCT_YES) {
        _closeText(html, blocks);
        _closeCells(html, blocks);          // before the indent block opens, never inside it
        _openIndent(html, blocks);
        *html << QStringLiteral("<h4>") + name + QStringLiteral("</h4>");
    } else if (_compareStr(line, TABLE_0) == FCT_YES) {
        // An open text table is kept, so this heading row continues it instead of starting
        // another.
        _closeCells(html, blocks);
        _openIndent(html, blocks);
        _openText(html, blocks);
        *html << QStringLiteral("<tr>")
              << QStringLiteral("  <th>") + name + QStringLiteral("</th>")
              << QStringLiteral("  <th> </th>") << QStringLiteral("</tr>");
    } else if (_compareStr(line, TABLE_1) == FCT_YES) {
        _closeCells(html, blocks);
        _openIndent(html, blocks);
        _openText(html, blocks);
        *html << QStringLiteral("<tr>")
              << QStringLiteral("  <td><b>") + name + QStringLiteral("</b></td>")
              << QStringLiteral("  <td> </td>") << QStringLiteral("</tr>");
    } else if (_compareStr(line, PUR_HTML) == FCT_YES) {
        *html << shownText(_cleanString(line), &CHtmlFile::escaped);
    } else {
        // After a "Title_1" line, the first plain line opens the indent block and the text table,
        // the second adds just its row, and the next "Title_1" closes both.
        _closeCells(html, blocks);
        _openIndent(html, blocks);
        _openText(html, blocks);
        *html << QStringLiteral("<tr>") << QStringLiteral("<td>") + name + QStringLiteral("</td>")
              << QStringLiteral("<td>") + escaped(shownText(lineValue(line)))
                     + QStringLiteral("</td>")
              << QStringLiteral("</tr>");
    }
}

// Tags and flag change together, here and in the other open and close helpers, so a repeated call
// adds nothing and callers need not test first.
void CHtmlFile::_openCells(QStringList *html, sBlocks &blocks)
{
    if (!blocks.cells) {
        *html << QStringLiteral("<table width=\"80%\">") << QStringLiteral("<tbody>");
        blocks.cells = true;
    }
}

void CHtmlFile::_openIndent(QStringList *html, sBlocks &blocks)
{
    if (!blocks.indent) {
        beginH3Section(html);
        blocks.indent = true;
    }
}

// Callers close the text table before this, as it lies within the block.
void CHtmlFile::_closeIndent(QStringList *html, sBlocks &blocks)
{
    if (blocks.indent) {
        endH3Section(html);
        blocks.indent = false;
    }
}

// Callers open the indent block before this, so that the table lands in its content cell.
void CHtmlFile::_openText(QStringList *html, sBlocks &blocks)
{
    if (!blocks.text) {
        beginTextSection(html);
        blocks.text = true;
    }
}

void CHtmlFile::_closeText(QStringList *html, sBlocks &blocks)
{
    if (blocks.text) {
        endTextSection(html);
        blocks.text = false;
    }
}

void CHtmlFile::_closeCells(QStringList *html, sBlocks &blocks)
{
    if (blocks.cells) {
        endTableSection(html);
        blocks.cells = false;
    }
}

// Splits the raw name first and escapes cell by cell, so characters added by escaping cannot be
// mistaken for delimiters. Header and body rows both begin with an empty cell, 30 wide, which
// keeps their columns aligned: three cells give four columns.
void CHtmlFile::_writeCellRow(QStringList *html, const QString &name, bool header)
{
    QStringList cells;
    CStringUtil::convertStringToStringList(name, NReportList::CELL_DELIMITER, &cells);
    const QString open = header ? QStringLiteral("<th>") : QStringLiteral("<td>");
    const QString close = header ? QStringLiteral("</th>") : QStringLiteral("</td>");
    *html << QStringLiteral("<tr>")
          << (header ? QStringLiteral("<th width=\"30\" ></th>")
                     : QStringLiteral("<td width=\"30\" ></td>"));
    for (const QString &cell : std::as_const(cells))
        *html << open + escaped(CStringUtil::trim(NReportList::shownText(cell))) + close;
    *html << QStringLiteral("</tr>");
}
