/*
 * Checks the round trip of texts through the report's line format: what lineText puts into a line,
 * shownText has to give back, while '=' and the cell delimiter stay reserved for the layout. Text
 * that could pass for layout goes in guarded.
 */
#include "NReportList.h"

#include "CSuppliedReportTexts.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace NReportList;

TEST(NReportList, OrdinaryTextsGoIntoTheLineAsTheyStand)
{
    // The null QString compares equal to an empty one, so for it only an empty result is asked.
    for (const QString &text : {QStringLiteral("Pump 8"), QStringLiteral("047.80.7113A"),
                                QStringLiteral("M<1 & 2"), QString(), QStringLiteral("1500 rpm"),
                                QStringLiteral("Title_0 rpm"), QStringLiteral("Table"),
                                QStringLiteral("<end")}) {
        EXPECT_EQ(lineText(text), text) << text.toStdString();
    }
    EXPECT_EQ(rowLine(QStringLiteral("Designation:"), QStringLiteral("Pump 8")),
              QStringLiteral("Designation:=Pump 8"));
    EXPECT_EQ(markerLine(QStringLiteral("Motor 1"), TITLE_1), QStringLiteral("Motor 1=Title_1"));
}

TEST(NReportList, SuppliedTextThatCouldBeLayoutIsGuardedAndShownAsItWas)
{
    for (const QString &text : NSuppliedReportTexts::texts()) {
        SCOPED_TRACE(text.toStdString());
        const QString guarded = lineText(text);
        EXPECT_FALSE(guarded.contains(u'='));
        EXPECT_FALSE(guarded.contains(CELL_DELIMITER));
        EXPECT_EQ(lineName(rowLine(text, text)), guarded);
        EXPECT_EQ(shownText(guarded), text);
        // The callback gets the guarded text already restored and in one piece; the neighbours a
        // and b stay outside the brackets.
        EXPECT_EQ(shownText(QStringLiteral("a") + guarded + QStringLiteral("b"),
                            [](const QString &piece) { return u'[' + piece + u']'; }),
                  QStringLiteral("a[") + text + QStringLiteral("]b"));
    }
}

TEST(NReportList, GuardCharactersOfASuppliedTextAreReplaced)
{
    // Two guard characters stand in the forged text, and each has to become one U+FFFD of its own.
    const QString forged = QStringLiteral("a") + QChar(GUARD_CLOSE) + QChar(GUARDED_LESS)
                           + QStringLiteral("script>");
    const QString replaced = QStringLiteral("a") + QChar(QChar::ReplacementCharacter)
                             + QChar(QChar::ReplacementCharacter) + QStringLiteral("script>");
    EXPECT_EQ(shownText(lineText(forged)), replaced);
    EXPECT_EQ(shownText(forged), replaced) << "outside a guarded piece too";
}
