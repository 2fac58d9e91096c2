#include "TBaseFormParam.h"

#include "CCustomData.h"

TBaseFormParam::TBaseFormParam(QWidget *owner)
    : TBasePageFrame(owner)
{
    setComponentsDoubleBufferd(true);
}

TBaseFormParam::~TBaseFormParam() = default;

void TBaseFormParam::setComponentsDoubleBufferd(bool)
{
}

void TBaseFormParam::OnEditKeyPress(QObject *, QChar &key)
{
    _filterKey(key);
}

int TBaseFormParam::setMotorNum(int)
{
    return 1;
}

int TBaseFormParam::getParamExportList(QStringList *)
{
    return 1;
}

bool TBaseFormParam::hideQuery()
{
    return true;
}

void TBaseFormParam::markModified(CCustomData *data)
{
    if (data != nullptr)
        (void)data->setData(E_WDU_MODIFIED, CEditValue(DATA_MODIFIED));
}
