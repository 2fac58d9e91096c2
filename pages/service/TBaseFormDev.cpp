/*
 * Passes keys from the real-number edits to the inherited _filterKey.
 */
#include "TBaseFormDev.h"

TBaseFormDev::TBaseFormDev(QWidget *owner)
    : TBasePageFrame(owner)
{
}

TBaseFormDev::~TBaseFormDev() = default;

void TBaseFormDev::OnEditKeyPress(QObject *, QChar &key)
{
    _filterKey(key);
}
