#pragma once

#include "torvibase_export.h"

#include <QLatin1String>
#include <QString>

#include <functional>

// The report list: "name=value" lines that the pages fill and the HTML writer and the report
// printer render. A line whose value is one of the markers below is a layout line, every
// other line a row of label and value.
//
// A text that a user, a file or a device supplied may hold "=", the cell delimiter or a marker
// word. The line builders keep such a text guarded: between GUARD_OPEN and GUARD_CLOSE, with
// its '=' and '<' replaced, so no renderer reads it as layout; the renderers show it restored
// (and the HTML writer escapes it, also in a "Pur_Html" line). Every other text goes into the
// line as it stands.
namespace NReportList
{
inline constexpr QLatin1String TITLE_0("Title_0");           ///< top heading
inline constexpr QLatin1String TITLE_1("Title_1");
inline constexpr QLatin1String TITLE_2("Title_2");
inline constexpr QLatin1String TITLE_3("Title_3");
inline constexpr QLatin1String TABLE_0("Table_0");           ///< heading row
inline constexpr QLatin1String TABLE_1("Table_1");           ///< emphasised row
inline constexpr QLatin1String TABLE_START("Table_Start");   ///< cell table with header row
inline constexpr QLatin1String TABLE_BODY("Table_Body");     ///< row of that cell table
inline constexpr QLatin1String PUR_HTML("Pur_Html");         ///< raw HTML, written unchanged
/// Splits the name of a "Table_Start" or "Table_Body" line into its cells.
inline constexpr QLatin1String CELL_DELIMITER("<end>");
/// Shown in italics where it first occurs in a "Title_0" heading.
inline constexpr QLatin1String BRAND_WORD("morvela-36");

// Private-use characters of a guarded text; one that a supplied text holds is replaced.
inline constexpr char16_t GUARD_OPEN = 0xE000;
inline constexpr char16_t GUARD_CLOSE = 0xE001;
inline constexpr char16_t GUARDED_EQUALS = 0xE002;
inline constexpr char16_t GUARDED_LESS = 0xE003;

/// The text before the first '='; empty when the line has none.
inline QString lineName(const QString &line)
{
    const qsizetype at = line.indexOf(u'=');
    return at < 0 ? QString() : line.left(at);
}

/// The text after the first '='; empty when the line has none.
inline QString lineValue(const QString &line)
{
    const qsizetype at = line.indexOf(u'=');
    return at < 0 ? QString() : line.mid(at + 1);
}

/// A name or a whole value as it goes into a line: unchanged, unless it holds '=', the cell
/// delimiter or a guard character, or is a marker word (in blanks, any letter case); guarded
/// then. A text goes through once.
TORVIBASE_EXPORT QString lineText(const QString &text);
/// A row: label, '=', value; neither is read as layout.
TORVIBASE_EXPORT QString rowLine(const QString &label, const QString &value);
/// A layout line with the marker: its name is never read as layout itself, and for
/// "Pur_Html" it is always guarded, so raw HTML is only what the program writes as it stands.
TORVIBASE_EXPORT QString markerLine(const QString &name, QLatin1String marker);
/// A name or value of a line as shown: the text as it stands, each guarded piece restored
/// and passed through guardedPiece when one is given.
TORVIBASE_EXPORT QString shownText(
    const QString &text, const std::function<QString(const QString &)> &guardedPiece = {});
} // namespace NReportList
