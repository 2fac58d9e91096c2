#pragma once

#include "CBaseData.h"
#include "NSTypeDef.h"
#include "qvndata_export.h"

#include <QString>
#include <QStringList>

#include <memory>

class CDeviceFile;

/// Advanced device-parameter ids: never stored, mapped onto stored ids by the protocol type.
constexpr CWduData E_WDU_ADV_MOTOR_SET = CWduData(83);
constexpr CWduData E_WDU_ADV_ANALOG_MAX_VOLTAGE = CWduData(84);
constexpr CWduData E_WDU_ADV_ANALOG_SCALE = CWduData(85);
constexpr CWduData E_WDU_ADV_ANALOG_FILTER = CWduData(86);
constexpr CWduData E_WDU_ADV_SOURCE_MOTOR_SELECT = CWduData(87);   ///< control sources 0 or 1
constexpr CWduData E_WDU_ADV_SOURCE_ENABLE = CWduData(88);
constexpr CWduData E_WDU_ADV_SOURCE_START = CWduData(89);
constexpr CWduData E_WDU_ADV_SOURCE_DIRECTION = CWduData(90);
constexpr CWduData E_WDU_ADV_SOURCE_SPEED_REFERENCE = CWduData(91);

// The data set as the rest of the program uses it: device-type dependent access on top of the
// plain store, dependent parameters kept consistent, and the device catalogue.
class QVNDATA_EXPORT CAdvData : public CBaseData
{
public:
    /// Protocol types of the logic codes.
    static constexpr quint8 PROTOCOL_UNKNOWN = 0;
    static constexpr quint8 PROTOCOL_1 = 1;
    static constexpr quint8 PROTOCOL_2 = 2;
    static constexpr quint8 PROTOCOL_3 = 3;

    /// Base defaults only; opens the catalogue of the INI directory (a box when it cannot).
    explicit CAdvData(EUserLevel &level);
    ~CAdvData() override;

    /// The default data of a new parameter set on top of the base defaults.
    int initDataBase() override;
    /// Protocol type (0 unknown, 1, 2 or 3) of the logic code in device parameter 21.
    [[nodiscard]] virtual quint8 getProtocolFromCode() const;

    /// Advanced ids through the protocol's mapping; ids 3, 21 and 22 set their dependants.
    /// Protocol 1 stores its single bytes of 0 to 255 (ids 33 and 41; motor ids 3, 7 and 12)
    /// unsigned: an integer of -128 to -1 counts as 128 to 255.
    int setData(CWduData id, const CEditValue &value);
    [[nodiscard]] CEditValue getData(CWduData id) const;
    int setData(CMotorData id, const CEditValue &value, int set);
    [[nodiscard]] CEditValue getData(CMotorData id, int set) const;
    [[nodiscard]] int getMaxData(CMotorData id, int set) const;
    [[nodiscard]] int getMinData(CMotorData id, int set) const;
    /// Refuses an active motor set (id 15) outside 0 to 7. Any thread.
    int setRntData(ERunTimeData id, const CEditValue &value);
    [[nodiscard]] CEditValue getRntData(ERunTimeData id) const;

    /// Device parameters 23 to 28 from an article number. 1 for the empty text (they go back
    /// to the base defaults) and for a text that is no article or has a group, series or
    /// type that is no number (such a field stores -1; the others are still derived).
    int setArcticleData(const QString &text);
    /// The voltage of a volt-class letter; -1 when the catalogue has no such class.
    [[nodiscard]] int getDCLinkValue(const QString &letter, bool *found = nullptr) const;
    int getDeviceList(QStringList *list) const;
    /// Whether the device catalogue was loaded; the queries of one that was not find nothing.
    [[nodiscard]] bool isDeviceCatalogueLoaded() const;
    int getDeviceData(const QString &article, NSTypeDef::sDevData &data) const;
    int getDeviceStr(NSDataConst::EDeviceType code, int voltage, double power,
                     QString &name) const;
    /// Clears the list, then the powers of all devices of the type.
    int getPowerList(NSDataConst::EDeviceType code, QStringList *list) const;
    /// Appends the powers of the devices of the type and voltage.
    int getPowerList(NSDataConst::EDeviceType code, int voltage, QStringList *list) const;

    /// Appends the voltages of all device types; 1 for a null list.
    static int getVoltageList(QStringList *list);
    /// Appends the voltages of one device type (none for an unknown code); 1 for a null list.
    static int getVoltageList(NSDataConst::EDeviceType code, QStringList *list);

private:
    int _setAdvancedData(CWduData id, const CEditValue &value);
    void _storeProtocol1BytesUnsigned();
    CEditValue _getAdvancedData(CWduData id) const;

    std::unique_ptr<CDeviceFile> m_deviceFile;          // owned, opened in the constructor
};
