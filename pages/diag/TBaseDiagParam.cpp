/*
 * Routes a typed key to _filterKey; the sender plays no part.
 */
#include "TBaseDiagParam.h"

TBaseDiagParam::TBaseDiagParam(QWidget *owner)
    : TBasePageFrame(owner)
{
}

TBaseDiagParam::~TBaseDiagParam() = default;

void TBaseDiagParam::OnKeyPress(QObject *, QChar &key)
{
    _filterKey(key);
}
