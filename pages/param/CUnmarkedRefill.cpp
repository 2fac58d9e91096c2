/*
 * Saves the modified marker at construction and puts it back at destruction, then marks the data
 * set if a watched value has changed.
 */
#include "CUnmarkedRefill.h"

#include "TBaseFormParam.h"

#include "CCustomData.h"

CUnmarkedRefill::CUnmarkedRefill(CCustomData *data)
    : m_data(data)
{
    if (m_data)
        m_marker = m_data->getData(E_WDU_MODIFIED);
}

CUnmarkedRefill::~CUnmarkedRefill()
{
    if (!m_data)
        return;
    (void)m_data->setData(E_WDU_MODIFIED, m_marker);
    // Runs after the marker is restored; the other way round, the restore would wipe out the new
    // mark. One difference is enough.
    for (const auto &[id, before] : m_watched) {
        if (!(m_data->getData(id) == before)) {
            TBaseFormParam::markModified(m_data);
            return;
        }
    }
}

void CUnmarkedRefill::watch(CWduData id)
{
    if (m_data)
        m_watched.emplace_back(id, m_data->getData(id));
}
