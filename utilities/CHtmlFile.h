#pragma once

#include "FctResult.h"
#include "torvibase_export.h"

#include <QString>
#include <QStringList>

#include <functional>

// Writes a report list as an HTML 4.01 Transitional file (UTF-8 with a byte-order mark) and
// hands the written file to the desktop, so the user's browser shows it. Keeps no state
// between calls. Names, values, headings and cells are escaped; only "Pur_Html" lines pass
// their text raw, apart from the guarded pieces of supplied text (NReportList), which are
// escaped there too.
class TORVIBASE_EXPORT CHtmlFile
{
public:
    /// Hands a written file to the desktop; the default opens it with QDesktopServices.
    using FileOpener = std::function<void(const QString &fileName)>;

    CHtmlFile();
    ~CHtmlFile();

    /// Builds the document, writes it whole and opens it: 0. When the file cannot be written
    /// whole, an error box with the application's title tells why, nothing is opened and
    /// the result is 1.
    int saveAsHtmlFile(const QStringList *report, const QString &title, const QString &fileName,
                       const QString &styleSheetFile);

    /// The head; the style-sheet file, which carries its own markup, is inlined unchanged.
    int setHtmlHeader(const QString &styleSheetFile, const QString &title, QStringList *html);
    int setHtmlBody(QStringList *html, const QStringList *report);
    int setHtmlFoot(QStringList *html);

    // The fixed opening and closing lines of the blocks.
    int beginTextSection(QStringList *html);
    int endTextSection(QStringList *html);
    int beginH3Section(QStringList *html);
    int endH3Section(QStringList *html);
    int endTableSection(QStringList *html);

    /// The <h1> line of a "Title_0" heading, its first brand word in italics.
    int makeM36Title(const QString &title, QString &line);
    /// FCT_YES when the text after the line's last '=' (the whole line without '='),
    /// trimmed, equals the marker in any letter case; else FCT_NO.
    FctResult _compareStr(const QString &line, const QString &marker) const;
    /// The text before the last '='; empty when the line has none.
    QString _cleanString(const QString &line) const;

    /// Text as HTML character data: '&', '<', '>' and both quotes as references.
    static QString escaped(const QString &text);
    /// Installs an opener (an empty one: the default) and returns the one it replaces.
    static FileOpener setFileOpener(FileOpener opener);

private:
    struct sBlocks;

    void _writeLine(QStringList *html, const QString &line, sBlocks &blocks);
    void _openCells(QStringList *html, sBlocks &blocks);
    void _openIndent(QStringList *html, sBlocks &blocks);
    void _closeIndent(QStringList *html, sBlocks &blocks);
    void _openText(QStringList *html, sBlocks &blocks);
    void _closeText(QStringList *html, sBlocks &blocks);
    void _closeCells(QStringList *html, sBlocks &blocks);
    void _writeCellRow(QStringList *html, const QString &name, bool header);
};
