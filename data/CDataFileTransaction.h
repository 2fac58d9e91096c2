#pragma once

#include "CEditValue.h"
#include "NSDataConst.h"
#include "qvndata_export.h"

#include <array>

class CCustomData;

// A load into the data set as all or nothing (a data or motor file, a read from the device):
// keeps its device parameters and motor sets and puts them back when destroyed without
// commit().
class QVNDATA_EXPORT CDataFileTransaction
{
public:
    explicit CDataFileTransaction(CCustomData &data);
    ~CDataFileTransaction();
    CDataFileTransaction(const CDataFileTransaction &) = delete;
    CDataFileTransaction &operator=(const CDataFileTransaction &) = delete;

    /// Motor sets and parameters 0 to 4 to the defaults of a new data set, so that no
    /// protected value survives the load of a file that lacks it. Undone by a rollback.
    void clearProtectedContent();
    /// The device identity (ids 5 to 19) to the defaults of a new data set, so that a file
    /// carries in only its own. Undone by a rollback.
    void clearDeviceIdentity();
    /// Keeps what the load left in the data set.
    void commit() { m_committed = true; }

    /// Know-how protection is set or its content is hidden (parameter 3 or 4 not 0).
    [[nodiscard]] static bool isKnowHowProtected(const CCustomData &data);

private:
    void _rollback();

    using MotorSet = std::array<CEditValue, NSDataConst::MOTOR_DATA_COUNT>;

    CCustomData &m_data;                // borrowed: the manager's data set
    std::array<CEditValue, NSDataConst::WDU_DATA_COUNT> m_wduData;
    std::array<MotorSet, NSDataConst::MOTOR_SETS> m_motorSets;
    bool m_committed = false;
};
