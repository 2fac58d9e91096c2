/*
 * Copies the whole data set into arrays on construction and writes it back on destruction unless
 * commit() came first. The clear methods change the live data set, not the copy, so they belong
 * between construction and the load. An early return or an exception during the load thus restores
 * the former state without further code.
 */
#include "CDataFileTransaction.h"

#include "CCustomData.h"
#include "sDeviceIdentity.h"

using namespace NSDataConst;

namespace
{
constexpr int PROTECTED_PARAMETERS = E_WDU_PROTECTION_ACTIVE + 1;     ///< ids 0 to 4
} // namespace

CDataFileTransaction::CDataFileTransaction(CCustomData &data)
    : m_data(data)
{
    // Has to be complete before anything is cleared or loaded, because _rollback knows no other
    // source.
    for (int id = 0; id < WDU_DATA_COUNT; ++id)
        m_wduData[id] = m_data.getDataLL(CWduData(id));
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 0; id < MOTOR_DATA_COUNT; ++id)
            m_motorSets[set][id] = m_data.getDataLL(CMotorData(id), set);
    }
}

CDataFileTransaction::~CDataFileTransaction()
{
    if (!m_committed)
        _rollback();
}

void CDataFileTransaction::clearProtectedContent()
{
    // Declared before defaults, which is built from it, so that it is destroyed after it.
    EUserLevel level = 0;
    const CBaseData defaults(level);
    for (int id = 0; id < PROTECTED_PARAMETERS; ++id)
        (void)m_data.setDataLL(CWduData(id), defaults.getDataLL(CWduData(id)));
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 0; id < MOTOR_DATA_COUNT; ++id)
            (void)m_data.setDataLL(CMotorData(id), defaults.getDataLL(CMotorData(id), set), set);
    }
}

void CDataFileTransaction::clearDeviceIdentity()
{
    // LAST is itself an identity id, hence the inclusive bound.
    for (int id = sDeviceIdentity::FIRST; id <= sDeviceIdentity::LAST; ++id)
        (void)m_data.setDataLL(CWduData(id), CBaseData::getDefaultDataLL(CWduData(id)));
}

bool CDataFileTransaction::isKnowHowProtected(const CCustomData &data)
{
    return data.getData(E_WDU_KNOWHOW_PROTECTION).getInt() != 0
           || data.getData(E_WDU_PROTECTION_ACTIVE).getInt() != 0;
}

void CDataFileTransaction::_rollback()
{
    // Writes back every id, changed or not, since no record of changes is kept.
    for (int id = 0; id < WDU_DATA_COUNT; ++id)
        (void)m_data.setDataLL(CWduData(id), m_wduData[id]);
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 0; id < MOTOR_DATA_COUNT; ++id)
            (void)m_data.setDataLL(CMotorData(id), m_motorSets[set][id], set);
    }
}
