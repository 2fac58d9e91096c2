/*
 * Checks how CHtmlFile turns report lines into an HTML page. A line ends in a marker behind its
 * last equals sign, which selects a heading, a table row or raw HTML; a line without a known
 * marker becomes a name and value row. body() and document() run the writer over a report, and the
 * result is compared line by line with lists put together from the block constants below. Further
 * tests follow supplied text through escaping, check that tags nest, and save to disk with the
 * file opener replaced by a recorder, so nothing is launched.
 */
#include "CHtmlFile.h"

#include "../QvnTestFiles.h"
#include "CSuppliedReportTexts.h"

#include "CMessageBoxRecorder.h"

#include "NReportList.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace
{
// Tests rely on positions in this list: the title is element 4, and a style sheet is inserted at
// 5, just before the closing head tag.
const QStringList HEAD_WITHOUT_STYLE = {
    QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\""),
    QStringLiteral("    \"http://www.w3.org/TR/html4/transitional.dtd\">"),
    QStringLiteral("<html>"),
    QStringLiteral("<head>"),
    QStringLiteral("<title>Report</title>"),
    QStringLiteral("</head>"),
    QStringLiteral("<body text=\"#000000\" bgcolor=\"#FFFFFF\">"),
};
const QStringList FOOT = {QStringLiteral("</body>"), QStringLiteral("</html>")};
// A layout table that shifts its content to the right: an empty cell in a column 30 wide, then a
// cell left open for headings and inner tables. INDENT_CLOSE must follow later to end that cell,
// row and table.
const QStringList INDENT_OPEN = {
    QStringLiteral("<table width=\"100%\">"), QStringLiteral("<colgroup>"),
    QStringLiteral("<col width=\"30\">"),     QStringLiteral("<col width=\"*\">"),
    QStringLiteral("</colgroup>"),            QStringLiteral("<tr>"),
    QStringLiteral("<td></td>"),              QStringLiteral("<td>"),
};
const QStringList INDENT_CLOSE = {QStringLiteral("</td>"), QStringLiteral("</tr>"),
                                  QStringLiteral("</table>")};
// Starts the two-column table for name and value rows; it sits inside the indentation cell and is
// ended by TABLE_CLOSE.
const QStringList TEXT_OPEN = {
    QStringLiteral("<table>"),           QStringLiteral("<colgroup>"),
    QStringLiteral("<col width=\"270\">"), QStringLiteral("<col width=\"*\">"),
    QStringLiteral("</colgroup>"),       QStringLiteral("<tbody>"),
};
// Also ends the 80% wide cell tables, since both kinds of table open a tbody.
const QStringList TABLE_CLOSE = {QStringLiteral("</tbody>"), QStringLiteral("</table>")};

// Puts both texts in as they are, so a caller expecting special characters has to pass them
// escaped.
QStringList row(const QString &name, const QString &value)
{
    return {QStringLiteral("<tr>"), QStringLiteral("<td>") + name + QStringLiteral("</td>"),
            QStringLiteral("<td>") + value + QStringLiteral("</td>"), QStringLiteral("</tr>")};
}

// Uses a new writer per call, so a block left open by one report cannot influence the next.
QStringList body(const QStringList &report)
{
    CHtmlFile writer;
    QStringList html;
    EXPECT_EQ(writer.setHtmlBody(&html, &report), 0);
    return html;
}

QStringList document(const QStringList &report, const QString &title,
                     const QString &styleSheet)
{
    // The three steps append to the same list and have to run in this order to give head, body and
    // foot.
    CHtmlFile writer;
    QStringList html;
    writer.setHtmlHeader(styleSheet, title, &html);
    writer.setHtmlBody(&html, &report);
    writer.setHtmlFoot(&html);
    return html;
}

// Records what would be handed to the desktop, and what the file held at that moment.
class CRecordingOpener
{
public:
    // setFileOpener() returns the opener it replaces, which is kept for the destructor. The
    // callback holds this, so the object must stay where it was created. m_previous is declared
    // last, so both lists already exist when the callback is installed.
    CRecordingOpener()
        : m_previous(CHtmlFile::setFileOpener([this](const QString &fileName) {
            m_opened << fileName;
            m_contents << readFile(fileName);
        }))
    {
    }
    // Without putting the former opener back, a later save would call into a destroyed object.
    ~CRecordingOpener() { CHtmlFile::setFileOpener(m_previous); }

    QStringList m_opened;
    QList<QByteArray> m_contents;

private:
    CHtmlFile::FileOpener m_previous;
};
} // namespace

TEST(CHtmlFile, ReportOfEveryMarkerGivesTheGoldenBody)
{
    // The order of the lines matters as much as the markers: it leads from top level into the
    // indented block, out to a cell table and back in again, so the closing tags between blocks
    // are covered too.
    const QStringList report = {
        QStringLiteral("morvela-36 parameter list:=Title_0"),
        QStringLiteral("<hr>=Pur_Html"),
        QStringLiteral("Device=Title_1"),
        QStringLiteral("Type:=KR52"),
        QStringLiteral("Motor file:=a.qvn"),
        QStringLiteral("="),
        QStringLiteral("Limits=Title_2"),
        QStringLiteral("Speed:=1500 rpm"),
        QStringLiteral("Name<end>Value<end>Unit=Table_Start"),
        QStringLiteral("Speed<end>1500<end>rpm=Table_Body"),
        QStringLiteral("Notes=Title_3"),
        QStringLiteral("Drive=Table_0"),
        QStringLiteral("Brake=Table_1"),
    };
    QStringList expected;
    // The brand name is set in italics inside Title_0. Up to and including the Title_1 heading,
    // lines stay at top level without an indentation table.
    expected << QStringLiteral("<h1><i>morvela-36</i> parameter list:</h1>")
             << QStringLiteral("<hr>") << QStringLiteral("<h2>Device</h2>");
    // The first row after the heading opens both the indentation and the text table. The lone "="
    // is not skipped but gives a row with two empty cells.
    expected << INDENT_OPEN << TEXT_OPEN << row(QStringLiteral("Type:"), QStringLiteral("KR52"))
             << row(QStringLiteral("Motor file:"), QStringLiteral("a.qvn"))
             << row(QString(), QString());
    // Title_2 ends the text table but stays within the indentation cell, so the next row needs a
    // new text table and no new indentation.
    expected << TABLE_CLOSE << QStringLiteral("<h3>Limits</h3>") << TEXT_OPEN
             << row(QStringLiteral("Speed:"), QStringLiteral("1500 rpm"));
    // A cell table stands at top level, so both open blocks are closed first. Its rows begin with
    // an empty cell 30 wide, in line with the indentation column.
    expected << TABLE_CLOSE << INDENT_CLOSE << QStringLiteral("<table width=\"80%\">")
             << QStringLiteral("<tbody>") << QStringLiteral("<tr>")
             << QStringLiteral("<th width=\"30\" ></th>") << QStringLiteral("<th>Name</th>")
             << QStringLiteral("<th>Value</th>") << QStringLiteral("<th>Unit</th>")
             << QStringLiteral("</tr>");
    // Table_Body continues the table begun by Table_Start; the two differ in using td instead of
    // th.
    expected << QStringLiteral("<tr>") << QStringLiteral("<td width=\"30\" ></td>")
             << QStringLiteral("<td>Speed</td>") << QStringLiteral("<td>1500</td>")
             << QStringLiteral("<td>rpm</td>") << QStringLiteral("</tr>");
    // Title_3 ends the cell table and opens the indentation again. Table_0 and Table_1 then share
    // one text table, as a header row and a bold row with a blank second cell.
    expected << TABLE_CLOSE << INDENT_OPEN << QStringLiteral("<h4>Notes</h4>") << TEXT_OPEN
             << QStringLiteral("<tr>") << QStringLiteral("  <th>Drive</th>")
             << QStringLiteral("  <th> </th>") << QStringLiteral("</tr>")
             << QStringLiteral("<tr>") << QStringLiteral("  <td><b>Brake</b></td>")
             << QStringLiteral("  <td> </td>") << QStringLiteral("</tr>");
    // The end of the report closes whatever is still open.
    expected << TABLE_CLOSE << INDENT_CLOSE;
    EXPECT_EQ(body(report), expected);
}

TEST(CHtmlFile, EmptyReportGivesHeadAndFootOnly)
{
    EXPECT_EQ(document({}, QStringLiteral("Report"), QString()), HEAD_WITHOUT_STYLE + FOOT);
}

TEST(CHtmlFile, FirstHeadingOpensNoBlockAndAFollowingHeadingClosesTheRows)
{
    EXPECT_EQ(body({QStringLiteral("Heading=Title_1")}), QStringList{"<h2>Heading</h2>"});
    // The row opened two blocks, so both must be closed before the heading, which belongs at top
    // level.
    QStringList expected = INDENT_OPEN + TEXT_OPEN
                           + row(QStringLiteral("Speed:"), QStringLiteral("1500 rpm"))
                           + TABLE_CLOSE + INDENT_CLOSE;
    expected << QStringLiteral("<h2>Next</h2>");
    EXPECT_EQ(body({QStringLiteral("Speed:=1500 rpm"), QStringLiteral("Next=Title_1")}),
              expected);
}

struct sLineCase
{
    const char *name;
    const char *line;
    QStringList expected;       // the body's lines
};

class CHtmlFileLine : public testing::TestWithParam<sLineCase>
{
};

TEST_P(CHtmlFileLine, LineRendersAsItsMarkerSays)
{
    const sLineCase &c = GetParam();
    // Even a single line has to come back with its blocks closed, which is why the expected lists
    // below contain closing tags.
    EXPECT_EQ(body({QString::fromUtf8(c.line)}), c.expected);
}

// A marker is trimmed and matched in any letter case, while the heading keeps its own trailing
// blank. For "a=b=Title_1" the marker follows the last equals sign but the heading ends at the
// first, giving "a"; raw HTML runs to the last and gives "a=b". In "x=Title_1=y" the last part is
// "y", which is no marker, so the line becomes a row with name x and value "Title_1=y". "a<end>"
// has two cells, the second one empty, and an empty text leaves just the narrow first cell.
INSTANTIATE_TEST_SUITE_P(
    Lines, CHtmlFileLine,
    testing::Values(
        sLineCase{"blanksAndLetterCase", "Heading = title_1 ", {"<h2>Heading </h2>"}},
        sLineCase{"markerAfterLastEquals", "a=b=Title_1", {"<h2>a</h2>"}},
        sLineCase{"markerWithoutEquals", "Title_2", INDENT_OPEN + QStringList{"<h3></h3>"}
                                                        + INDENT_CLOSE},
        sLineCase{"controlCharacters", "Drive=\tTitle_1\r", {"<h2>Drive</h2>"}},
        sLineCase{"markerNotLast", "x=Title_1=y", INDENT_OPEN + TEXT_OPEN
                                                      + row("x", "Title_1=y") + TABLE_CLOSE
                                                      + INDENT_CLOSE},
        sLineCase{"rawHtml", "<hr>=Pur_Html", {"<hr>"}},
        sLineCase{"rawHtmlUpToLastEquals", "a=b=Pur_Html", {"a=b"}},
        sLineCase{"brandInOtherCase", "MORVELA-36 list=Title_0", {"<h1>MORVELA-36 list</h1>"}},
        sLineCase{"noBrand", "Parameters=Title_0", {"<h1>Parameters</h1>"}},
        sLineCase{"emptyLastCell",
                  "a<end>=Table_Body",
                  {"<table width=\"80%\">", "<tbody>", "<tr>", "<td width=\"30\" ></td>",
                   "<td>a</td>", "<td></td>", "</tr>", "</tbody>", "</table>"}},
        sLineCase{"noCells",
                  "=Table_Start",
                  {"<table width=\"80%\">", "<tbody>", "<tr>", "<th width=\"30\" ></th>",
                   "</tr>", "</tbody>", "</table>"}}),
    [](const auto &info) { return std::string(info.param.name); });

// Two rows may carry the same label, so a value must come from its own line and not from a lookup
// by label, which would show "a" twice.
TEST(CHtmlFile, RowsWithEqualLabelsShowTheirOwnValues)
{
    const QStringList html
        = body({QStringLiteral("Motor file:=a"), QStringLiteral("Motor file:=b")});
    EXPECT_EQ(html.count(QStringLiteral("<td>Motor file:</td>")), 2);
    EXPECT_LT(html.indexOf(QStringLiteral("<td>a</td>")),
              html.indexOf(QStringLiteral("<td>b</td>")));
}

struct sEscapeCase
{
    const char *name;
    const char *line;
    const char *expected;      // one line of the body
};

class CHtmlFileEscape : public testing::TestWithParam<sEscapeCase>
{
};

TEST_P(CHtmlFileEscape, TextFromTheReportCannotInjectMarkup)
{
    const sEscapeCase &c = GetParam();
    const QStringList html = body({QString::fromUtf8(c.line)});
    // The list is searched for a whole element, so the expected text has to equal a complete line
    // of the body, not a part of one.
    EXPECT_TRUE(html.contains(QString::fromUtf8(c.expected))) << html.join(u'\n').toStdString();
    // Finding the escaped line does not rule out a second, unescaped copy elsewhere, so the joined
    // body is searched as well.
    if (QString::fromUtf8(c.line).contains(QStringLiteral("script"))) {
        EXPECT_FALSE(html.join(u'\n').contains(QStringLiteral("<script")));
    }
}

// Escaping must leave the writer's own tags intact: in title0 the supplied <x> turns into entities
// while the italics around the brand remain. In headerCell the separator <end> still splits the
// cells although the text around it is escaped. The last case is the exception, since a Pur_Html
// line passes as it stands.
INSTANTIATE_TEST_SUITE_P(
    Texts, CHtmlFileEscape,
    testing::Values(
        sEscapeCase{"rowName", "<script>alert(1)</script>:=x",
                    "<td>&lt;script&gt;alert(1)&lt;/script&gt;:</td>"},
        sEscapeCase{"rowValue", "Motor:=\"A\" & 'B' <1>",
                    "<td>&quot;A&quot; &amp; &#39;B&#39; &lt;1&gt;</td>"},
        sEscapeCase{"title0", "<x> morvela-36 & co=Title_0",
                    "<h1>&lt;x&gt; <i>morvela-36</i> &amp; co</h1>"},
        sEscapeCase{"title1", "<script>=Title_1", "<h2>&lt;script&gt;</h2>"},
        sEscapeCase{"title2", "a<b=Title_2", "<h3>a&lt;b</h3>"},
        sEscapeCase{"title3", "a>b=Title_3", "<h4>a&gt;b</h4>"},
        sEscapeCase{"table0", "a&b=Table_0", "  <th>a&amp;b</th>"},
        sEscapeCase{"table1", "\"q\"=Table_1", "  <td><b>&quot;q&quot;</b></td>"},
        sEscapeCase{"headerCell", "<i>a<end>b&c=Table_Start", "<th>b&amp;c</th>"},
        sEscapeCase{"bodyCell", "<script>x<end>y=Table_Body", "<td>&lt;script&gt;x</td>"},
        sEscapeCase{"rawHtmlStaysRaw", "<b>bold</b>=Pur_Html", "<b>bold</b>"}),
    [](const auto &info) { return std::string(info.param.name); });

// Supplied text as a row's value or label, a heading or a cell: shown whole and escaped, and
// the line keeps the layout its writer gave it.
TEST(CHtmlFile, SuppliedTextIsShownEscapedAndNeverReadAsLayout)
{
    using namespace NReportList;
    const QString label = QStringLiteral("Designation:");
    // The lines are built with rowLine() and markerLine() instead of plain joining, so characters
    // in a text cannot change which block the line lands in. Each text is tried as value, label,
    // heading and cell.
    for (const QString &text : NSuppliedReportTexts::texts()) {
        SCOPED_TRACE(text.toStdString());
        const QString shown = CHtmlFile::escaped(text);
        EXPECT_EQ(body({rowLine(label, text)}),
                  INDENT_OPEN + TEXT_OPEN + row(label, shown) + TABLE_CLOSE + INDENT_CLOSE);
        EXPECT_EQ(body({rowLine(text, QStringLiteral("1500 rpm"))}),
                  INDENT_OPEN + TEXT_OPEN + row(shown, QStringLiteral("1500 rpm")) + TABLE_CLOSE
                      + INDENT_CLOSE);
        EXPECT_EQ(body({markerLine(text, TITLE_1)}),
                  QStringList{QStringLiteral("<h2>") + shown + QStringLiteral("</h2>")});
        // Cells lose the blanks around their text, so the expected cell is trimmed before
        // escaping; row and heading are expected untrimmed.
        EXPECT_EQ(body({markerLine(text, TABLE_BODY)}),
                  (QStringList{"<table width=\"80%\">", "<tbody>", "<tr>",
                               "<td width=\"30\" ></td>",
                               "<td>" + CHtmlFile::escaped(text.trimmed()) + "</td>", "</tr>",
                               "</tbody>", "</table>"}));
    }
}

// Raw HTML is only what the program writes as it stands: a supplied piece in it is escaped.
TEST(CHtmlFile, RawHtmlLineEscapesEverySuppliedPieceInIt)
{
    using namespace NReportList;
    // The paragraph tags are joined on directly and stay markup, while the piece that went through
    // lineText() appears as visible text.
    const QString image = QStringLiteral("<img src=x onerror=alert(2)>");
    EXPECT_EQ(body({QStringLiteral("<p>") + lineText(image) + QStringLiteral("</p>=Pur_Html")}),
              QStringList{"<p>&lt;img src=x onerror=alert(2)&gt;</p>"});
    // markerLine() protects its text even with the raw marker, so markup that should take effect
    // has to be joined to the marker directly, as in the case above.
    EXPECT_EQ(body({markerLine(QStringLiteral("<b>bold</b>"), PUR_HTML)}),
              QStringList{"&lt;b&gt;bold&lt;/b&gt;"});
}

TEST(CHtmlFile, DocumentTitleIsEscaped)
{
    const QStringList html = document({}, QStringLiteral("</title><script>"), QString());
    // Unescaped, this title would end the title element early and put a script tag into the head.
    EXPECT_EQ(html[4], QStringLiteral("<title>&lt;/title&gt;&lt;script&gt;</title>"));
}

namespace
{
// Checks that the tables of a body nest: rows in tables, cells in rows, a table or a heading
// only at the top or inside a cell. Empty when they do, else what is wrong.
QString nestingFault(const QStringList &html)
{
    // Group 1 holds the slash of a closing tag and group 2 the name. The word boundary keeps "col"
    // from matching the start of a longer name, and tags such as html, hr or title are not looked
    // at.
    static const QRegularExpression tag(
        QStringLiteral("<(/?)(table|tbody|colgroup|col|tr|td|th|h[1-4])\\b"));
    // Works as a stack of the elements still open, innermost last; "body" stands for the parent
    // when it is empty.
    QStringList open;
    for (const QString &line : html) {
        for (auto match = tag.globalMatch(line); match.hasNext();) {
            const auto found = match.next();
            const QString name = found.captured(2);
            const QString parent = open.isEmpty() ? QStringLiteral("body") : open.last();
            if (found.captured(1) == u'/') {
                // A closing tag must fit the innermost open element. With nothing open the parent
                // is "body", which equals none of the names, so a surplus closing tag is reported
                // as well.
                if (parent != name)
                    return QStringLiteral("</%1> closes <%2>").arg(name, parent);
                open.removeLast();
                continue;
            }
            // The first branch takes tables and headings; th does not begin with h, so it falls
            // through to the last branch, where cells need a tr. A tr may stand directly in a
            // table because the indentation table has no tbody.
            const bool placed
                = (name == u"table" || name.startsWith(u'h'))
                      ? (parent == u"body" || parent == u"td")
                      : name == u"tbody" || name == u"colgroup" ? parent == u"table"
                      : name == u"col"                         ? parent == u"colgroup"
                      : name == u"tr" ? (parent == u"table" || parent == u"tbody")
                                      : parent == u"tr";
            if (!placed)
                return QStringLiteral("<%1> inside <%2>").arg(name, parent);
            // col has no closing tag, so pushing it would make the next closing tag look wrong.
            if (name != u"col")
                open << name;
        }
    }
    // An element left on the stack means a block was not closed by the end of the page.
    return open.isEmpty() ? QString() : QStringLiteral("left open: ") + open.join(u' ');
}
} // namespace

TEST(CHtmlFile, BlocksNestForEveryOrderOfThreeLines)
{
    // Ten kinds of line in three places give 1000 documents. Three lines are enough to enter a
    // block, change to another and leave that one, with the end of the report closing the rest. A
    // new marker should be added here.
    const QStringList kinds = {
        QStringLiteral("a<end>b=Table_Start"), QStringLiteral("a<end>b=Table_Body"),
        QStringLiteral("T=Title_0"),           QStringLiteral("T=Title_1"),
        QStringLiteral("T=Title_2"),           QStringLiteral("T=Title_3"),
        QStringLiteral("T=Table_0"),           QStringLiteral("T=Table_1"),
        QStringLiteral("Speed:=1500 rpm"),     QStringLiteral("="),
    };
    for (const QString &first : kinds) {
        for (const QString &second : kinds) {
            for (const QString &third : kinds) {
                const QStringList report{first, second, third};
                const QString fault = nestingFault(document(report, QStringLiteral("R"), {}));
                EXPECT_TRUE(fault.isEmpty()) << report.join(" | ").toStdString() << ": "
                                             << fault.toStdString();
            }
        }
    }
}

struct sMarkerCompareCase
{
    const char *line;
    const char *marker;
    FctResult result;
};

TEST(CHtmlFile, MarkerIsTheTrimmedTextAfterTheLastEqualsInAnyLetterCase)
{
    // The whole text behind the last equals sign must match: "Title_10" is not taken for
    // "Title_1", and "x=Title_1=y" compares "y". A line without an equals sign is compared as a
    // whole, so "Title_2" matches itself.
    const sMarkerCompareCase cases[] = {
        {"Speed= title_1 ", "Title_1", FCT_YES}, {"a=b=TITLE_1", "Title_1", FCT_YES},
        {"Title_2", "Title_2", FCT_YES},          {"", "Title_1", FCT_NO},
        {"=", "Title_1", FCT_NO},                 {"x=Title_1=y", "Title_1", FCT_NO},
        {"x=Title_10", "Title_1", FCT_NO},        {"x=Table_Body", "Table_Start", FCT_NO},
    };
    const CHtmlFile writer;
    for (const auto &c : cases) {
        EXPECT_EQ(writer._compareStr(QString::fromUtf8(c.line), QString::fromUtf8(c.marker)),
                  c.result)
            << c.line;
    }
    // The text before the last equals sign is kept, inner ones included. Without an equals sign
    // there is nothing in front of it, so the result is empty.
    EXPECT_EQ(writer._cleanString(QStringLiteral("a=b=Pur_Html")), QStringLiteral("a=b"));
    EXPECT_EQ(writer._cleanString(QStringLiteral("no equals")), QString());
}

// The recorder is a member, so it is in place for the whole of each test and a successful save
// does not start a browser.
class CHtmlFileSave : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_directory.isValid()); }
    QString path(const QString &name) const { return m_directory.filePath(name); }

    QTemporaryDir m_directory;
    CRecordingOpener m_opener;
};

TEST_F(CHtmlFileSave, StyleSheetIsInlinedUnchangedUpToItsFirstZeroByte)
{
    // The length must be given, or QByteArray would stop at the zero byte inside. The 33 bytes of
    // style, the zero, the 8 bytes of "trailing" and the literal's own terminator make 43.
    writeFile(path(QStringLiteral("StyleSheet.css")),
              QByteArray("<style>h1 { color: red; }</style>\0trailing", 43));
    const QStringList html
        = document({}, QStringLiteral("Report"), path(QStringLiteral("StyleSheet.css")));
    QStringList expected = HEAD_WITHOUT_STYLE;
    expected.insert(5, QStringLiteral("<style>h1 { color: red; }</style>"));
    EXPECT_EQ(html, expected + FOOT);

    // An empty style sheet still adds one empty line to the head, whereas a missing one adds none.
    writeFile(path(QStringLiteral("Empty.css")), QByteArray());
    const QStringList empty
        = document({}, QStringLiteral("Report"), path(QStringLiteral("Empty.css")));
    ASSERT_EQ(empty.size(), HEAD_WITHOUT_STYLE.size() + 1 + FOOT.size());
    EXPECT_EQ(empty[5], QString());

    EXPECT_EQ(document({}, QStringLiteral("Report"), path(QStringLiteral("Missing.css"))),
              HEAD_WITHOUT_STYLE + FOOT);
}

TEST_F(CHtmlFileSave, WrittenFileIsUtf8WithByteOrderMarkAndOpenedOnlyWhenWhole)
{
    // Both special letters take two bytes in UTF-8, so a file written in a one-byte encoding would
    // differ.
    const QStringList report{QStringLiteral("Motor:=Zähler µ")};
    const QString file = path(QStringLiteral("report.html"));
    CHtmlFile writer;
    ASSERT_EQ(writer.saveAsHtmlFile(&report, QStringLiteral("Report"), file, QString()), 0);
    // The file starts with the three-byte mark, and each line ends in CR LF, the last one
    // included.
    QByteArray expected("\xEF\xBB\xBF");
    for (const QString &line : document(report, QStringLiteral("Report"), QString()))
        expected += line.toUtf8() + "\r\n";
    EXPECT_EQ(readFile(file), expected);
    ASSERT_EQ(m_opener.m_opened, QStringList{file});
    // The recorder read the file at the moment of the call, so equal bytes show that writing had
    // finished before the file was handed over.
    EXPECT_EQ(m_opener.m_contents.first(), expected);
}

TEST_F(CHtmlFileSave, FailedWriteShowsTheReasonAndOpensNothing)
{
    // A plain file stands where the path needs a directory, so creating the report fails whatever
    // rights the user has.
    writeFile(path(QStringLiteral("plain")), "not a directory");
    const QString file = path(QStringLiteral("plain/report.html"));
    const QStringList report{QStringLiteral("a=b")};
    CMessageBoxRecorder boxes;
    CHtmlFile writer;
    EXPECT_EQ(writer.saveAsHtmlFile(&report, QStringLiteral("Report"), file, QString()), 1);
    // The failure is shown to the user in one box and also returned as 1; the text names the file
    // so the user can tell which path was at fault.
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().caption, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(boxes.last().icon, EMsgIcon::Error);
    EXPECT_EQ(boxes.last().buttons, EMsgButtons::Ok);
    EXPECT_TRUE(boxes.last().text.contains(file));
    EXPECT_TRUE(m_opener.m_opened.isEmpty());
}

TEST(CHtmlFile, ShippedStyleSheetCarriesItsOwnStyleElement)
{
    // The writer inlines the sheet unchanged, so the file itself must bring the style element
    // around its rules. A zero byte would cut it off there and lose the closing tag.
    const QByteArray styleSheet = readFile(QStringLiteral(QVN_RESOURCE_DIR "/Ini/StyleSheet.css"));
    ASSERT_FALSE(styleSheet.isEmpty());
    EXPECT_TRUE(styleSheet.startsWith("<style type=\"text/css\">"));
    EXPECT_TRUE(styleSheet.trimmed().endsWith("</style>"));
    EXPECT_FALSE(styleSheet.contains('\0'));
}
