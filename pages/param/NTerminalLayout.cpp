/*
 * Reads the article number out of the data set anew on each call and compares series and type
 * without regard to case; both must match, so series 80 with type 71 gives false.
 */
#include "NTerminalLayout.h"

#include "CArticleNum.h"
#include "CCustomData.h"

#include <QString>

namespace
{
const QString SERIES_80 = QStringLiteral("80");
const QString TYPE_72 = QStringLiteral("72");
} // namespace

bool NTerminalLayout::hasType72Terminals(const CCustomData *data)
{
    if (data == nullptr)
        return false;
    const CArticleNum article(data->getData(E_WDUGL_CODE_ART_NUMBER).getText());
    return article.getSeries().compare(SERIES_80, Qt::CaseInsensitive) == 0
           && article.getType().compare(TYPE_72, Qt::CaseInsensitive) == 0;
}
