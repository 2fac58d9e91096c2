#pragma once

#include <QString>

// The English range boxes of the parameter pages and dialogs, naming the bound the value
// passed as its edit shows it.
namespace NRangeBoxTexts
{
inline QString below(const char *bound)
{
    return QStringLiteral("The value is below the lower limit of %1.").arg(QLatin1String(bound));
}

inline QString above(const char *bound)
{
    return QStringLiteral("The value is above the upper limit of %1.").arg(QLatin1String(bound));
}
} // namespace NRangeBoxTexts
