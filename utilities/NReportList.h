#pragma once

#include <QLatin1String>
#include <QString>

// The report list: "name=value" lines that the pages fill and the HTML writer and the report
// printer render. A line whose value is one of the markers below is a layout line, every
// other line a row of label and value.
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
} // namespace NReportList
