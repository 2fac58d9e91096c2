#pragma once

#include "CEditValue.h"
#include "EUserLevel.h"
#include "NSDataConst.h"
#include "qvndata_export.h"

#include <QString>

#include <array>
#include <mutex>

class CArticleNum;

/// One motor-data entry; the limits are kept but no accessor applies them.
struct sData
{
    qint32 minimum = 0;
    qint32 maximum = 2147483647;
    CEditValue value = CEditValue(0);
};

// The parameter set of one device: 82 device parameters, eight motor sets of 35 values and
// 39 run-time values. Each store has its own lock, since the communication threads read and
// write it beside the GUI thread; getters hand out copies.
class QVNDATA_EXPORT CBaseData
{
public:
    /// The level is not kept here; derived classes use it.
    explicit CBaseData(EUserLevel &level);
    CBaseData(const CBaseData &) = delete;
    CBaseData &operator=(const CBaseData &) = delete;
    virtual ~CBaseData();

    /// Resets every store to its base defaults, each in place under its lock.
    virtual int initDataBase();
    /// Marks every store absent: from then on each access is refused.
    void deleteDataBase();

    int setDataLL(CMotorData id, const CEditValue &value, int set);
    /// A copy; the empty text for an invalid id or set.
    [[nodiscard]] CEditValue getDataLL(CMotorData id, int set) const;
    int setDataLL(CWduData id, const CEditValue &value);
    /// A copy; the integer 0 for an invalid id.
    [[nodiscard]] CEditValue getDataLL(CWduData id) const;
    /// Counts the writes of the logic code (device parameter 21), resets included: a new, an
    /// opened or a read data set writes it, so whoever wrote it last can tell it still holds
    /// what was written then.
    [[nodiscard]] quint64 logicCodeWrites() const;
    /// The base default of a device parameter; the integer 0 for an invalid id.
    [[nodiscard]] static CEditValue getDefaultDataLL(CWduData id);
    int setRntDataLL(const ERunTimeData &id, const CEditValue &value);
    /// A copy; the integer 0 for an invalid id.
    [[nodiscard]] CEditValue getRntDataLL(const ERunTimeData &id) const;

    int setDataMaxLL(CMotorData id, int value, int set);
    int setDataMinLL(CMotorData id, int value, int set);
    /// The limit; 1 for an invalid id or set.
    [[nodiscard]] int getDataMaxLL(CMotorData id, int set) const;
    [[nodiscard]] int getDataMinLL(CMotorData id, int set) const;

    [[nodiscard]] static NSDataConst::EDeviceType getDeviceType(const CArticleNum &number);
    /// The series is looked at only for type 10.
    [[nodiscard]] static int getLogicCodeID(const QString &type, const QString &series);
    [[nodiscard]] static QString getSeriesCode(NSDataConst::EDeviceType code);
    /// 255 for a series and type without a print code.
    [[nodiscard]] static quint8 getPrintCodeFromLCode(const QString &series, const QString &type);
    /// Encoder list index of an encoder value for the logic code in device parameter 21.
    [[nodiscard]] int getMotorEncIndex(int value) const;
    /// Encoder value at a list index for the logic code in device parameter 21.
    [[nodiscard]] int getMotorEncValue(int index) const;

protected:
    int _createMotorData();
    int _createWduData();
    int _createRunTimeData();

private:
    using MotorSet = std::array<sData, NSDataConst::MOTOR_DATA_COUNT>;

    static bool _isValid(CMotorData id, int set);

    mutable std::mutex m_motorLock;
    std::array<MotorSet, NSDataConst::MOTOR_SETS> m_motorSets;
    bool m_motorPresent = false;

    mutable std::mutex m_wduLock;
    std::array<CEditValue, NSDataConst::WDU_DATA_COUNT> m_wduData;
    bool m_wduPresent = false;
    quint64 m_logicCodeWrites = 0;

    mutable std::mutex m_rntLock;
    std::array<CEditValue, NSDataConst::RUNTIME_DATA_COUNT> m_rntData;
    bool m_rntPresent = false;
};
