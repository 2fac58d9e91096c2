#pragma once

#include "NReportList.h"

#include <QStringList>

// Texts as a user, a file or a device may supply them for a report line: every layout marker
// after an "=" (behind a script tag, a motor name, a device text and a comment), alone, and in
// blanks and other letter case, and texts with the cell delimiter or an "=".
namespace NSuppliedReportTexts
{
inline const QStringList &markers()
{
    using namespace NReportList;
    static const QStringList all{TITLE_0, TITLE_1,     TITLE_2,    TITLE_3, TABLE_0,
                                 TABLE_1, TABLE_START, TABLE_BODY, PUR_HTML};
    return all;
}

/// The prefixes that stand for a motor name, a device text and a comment.
inline const QStringList &prefixes()
{
    static const QStringList all{QStringLiteral("<img src=x onerror=alert(2)>="),
                                 QStringLiteral("Pump 8="), QStringLiteral("047.80.7113A="),
                                 QStringLiteral("checked by <b>me</b> & co=")};
    return all;
}

inline QStringList texts()
{
    QStringList all;
    for (const QString &marker : markers()) {
        for (const QString &prefix : prefixes())
            all << prefix + marker;
        all << marker << u' ' + marker.toLower() + u'\t';
    }
    all << QStringLiteral("a<end>b") << QStringLiteral("x=y");
    return all;
}
} // namespace NSuppliedReportTexts
