#include "TBaseFormTool.h"

TBaseFormTool::TBaseFormTool(QWidget *owner)
    : TBasePageFrame(owner)
{
}

TBaseFormTool::~TBaseFormTool() = default;

void TBaseFormTool::OnKeyPress(QObject *, QChar &key)
{
    _filterKey(key);
}
