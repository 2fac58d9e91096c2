#include "CAdvData.h"

using namespace NSDataConst;

namespace
{
constexpr quint8 PROTOCOL_UNKNOWN = 0;
constexpr quint8 PROTOCOL_1 = 1;
constexpr quint8 PROTOCOL_2 = 2;
constexpr quint8 PROTOCOL_3 = 3;
} // namespace

CAdvData::CAdvData(EUserLevel &level)
    : CBaseData(level)
{
}

CAdvData::~CAdvData() = default;

quint8 CAdvData::getProtocolFromCode() const
{
    switch (getDataLL(E_WDU_LOGIC_CODE).getInt()) {
    case E_DEVICE_80_50:
    case E_DEVICE_80_30:
    case E_DEVICE_80_70:
        return PROTOCOL_1;
    case E_DEVICE_80_31:
    case E_DEVICE_80_71:
    case E_DEVICE_80_99:
    case E_DEVICE_82_10:
        return PROTOCOL_2;
    case E_DEVICE_81_10:
        return PROTOCOL_3;
    default:
        return PROTOCOL_UNKNOWN;
    }
}

int CAdvData::getVoltageList(QStringList *list)
{
    if (list == nullptr)
        return 1;
    *list << QStringLiteral("50") << QStringLiteral("100") << QStringLiteral("230")
          << QStringLiteral("400");
    return 0;
}

int CAdvData::getVoltageList(EDeviceType code, QStringList *list)
{
    if (list == nullptr)
        return 1;
    switch (code) {
    case E_DEVICE_80_50:
    case E_DEVICE_80_30:
    case E_DEVICE_80_70:
    case E_DEVICE_80_31:
    case E_DEVICE_80_99:
        *list << QStringLiteral("100") << QStringLiteral("230") << QStringLiteral("400");
        break;
    case E_DEVICE_80_71:
        *list << QStringLiteral("50") << QStringLiteral("230") << QStringLiteral("400");
        break;
    case E_DEVICE_81_10:
    case E_DEVICE_82_10:
        *list << QStringLiteral("400");
        break;
    default:
        break;
    }
    return 0;
}
