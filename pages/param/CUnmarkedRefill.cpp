#include "CUnmarkedRefill.h"

#include "CCustomData.h"

CUnmarkedRefill::CUnmarkedRefill(CCustomData *data)
    : m_data(data)
{
    if (m_data)
        m_marker = m_data->getData(E_WDU_MODIFIED);
}

CUnmarkedRefill::~CUnmarkedRefill()
{
    if (m_data)
        (void)m_data->setData(E_WDU_MODIFIED, m_marker);
}
