#pragma once

#include <QtGlobal>

// Ids of the data set and the codes that identify a device. Ids are signed bytes: a byte of
// 128 or more reads as negative and is invalid everywhere.

/// Device-parameter id; 0 to 81 are stored.
enum CWduData : qint8
{
    E_WDU_PASSWORD = 0,                 ///< know-how password, text in lower case
    E_WDU_WRITE_PROTECTION = 1,         ///< 127 on, 0 off
    E_WDU_READ_PROTECTION = 2,          ///< 127 on, 0 off
    E_WDU_KNOWHOW_PROTECTION = 3,       ///< 127 on, 0 off
    E_WDU_PROTECTION_ACTIVE = 4,        ///< 127 hides protected content for this run
    E_WDU_DEVICE_TYPE = 5,              ///< article number the device reports, text
    E_WDU_DEVICE_NUM = 6,
    E_WDU_DEVICE_DATE = 7,
    E_WDU_DEVICE_HWV = 8,
    E_WDU_DEVICE_EPROM = 9,
    E_WDU_DEVICE_HWCONF = 10,
    E_WDU_CPU_VERSION = 11,
    E_WDU_PROTOCOLL = 12,
    E_WDU_PRINTCODE = 13,
    E_WDU_POWERCODE = 14,
    E_WDU_SW_VERSION = 15,
    E_WDU_SW_DATE = 16,
    E_WDU_SW_NAME = 17,
    E_WDU_SW_TYPE = 18,
    E_WDU_SW_IDENT = 19,
    E_WDU_MODIFIED = 20,                ///< 127 after an edit, 0 after load, save or reset
    E_WDU_LOGIC_CODE = 21,              ///< NSDataConst::EDeviceType of the data set
    E_WDUGL_CODE_ART_NUMBER = 22,       ///< article number of the data set, text
    E_WDU_ART_GROUP = 23,
    E_WDU_ART_SERIES = 24,
    E_WDU_ART_TYPE = 25,
    E_WDU_ART_VARIANT = 26,             ///< power class, or the text "DC"
    E_WDU_DCLINK_VOLTAGE = 27,
    E_WDU_VOLTAGE_BASE = 28,
    E_WDU_PARAM_BLOCK_FIRST = 33,       ///< first id of the device's parameter block
    E_WDU_CONFIG_WORD = 67,
    E_WDU_SPEED_1 = 68,                 ///< speeds 1 to 8 are ids 68 to 75
    E_WDU_PARAM_BLOCK_LAST = 81,
};

/// Motor-data id within one motor set, 0 to 34; the meaning depends on the protocol type.
enum CMotorData : qint8
{
    E_MOTOR_RATED_SPEED = 0,
    E_MOTOR_ACCELERATION = 1,
    E_MOTOR_DECELERATION = 2,
    E_MOTOR_LAST = 34,
};

/// Run-time value id, 0 to 38.
enum ERunTimeData : qint8
{
    E_RNT_CURRENT = 0,                  ///< A, latest sample
    E_RNT_CURRENT_MEAN = 1,             ///< A, running mean
    E_RNT_VOLTAGE = 2,
    E_RNT_I2T = 3,
    E_RNT_TEMPERATURE = 4,
    E_RNT_SPEED = 5,                    ///< rpm, signed
    E_RNT_SPEED_2 = 6,
    E_RNT_DIGITAL_IO = 9,
    E_RNT_SPEED_REFERENCE = 13,
    E_RNT_MOTOR_SET = 15,               ///< active motor set 0 to 7
    E_RNT_ERROR_NUMBER = 16,            ///< 0 = none
    E_RNT_P1_STATUS = 17,
    E_RNT_CURVE_VALUE = 18,
    E_RNT_BOOT_LOADER = 19,
    E_RNT_SPEED_NEGATIVE = 20,
    E_RNT_UNLOCK_REQUEST = 21,
    E_RNT_ERROR_PENDING = 23,
    E_RNT_DRIVE_RUNNING = 27,
    E_RNT_CONVERTER_ENABLED = 30,
    E_RNT_DIRECTION = 32,
    E_RNT_LOAD_LAMP = 33,
    E_RNT_APPARENT_POWER = 34,
    E_RNT_ONLINE = 36,
    E_RNT_DEVICE_TYPE_OFFER = 37,       ///< 3 also offers the development device type
    E_RNT_LANGUAGE = 38,
};

namespace NSDataConst
{
constexpr int WDU_DATA_COUNT = 82;
constexpr int MOTOR_SETS = 8;
constexpr int MOTOR_DATA_COUNT = 35;
constexpr int RUNTIME_DATA_COUNT = 39;
/// Far beyond any data or motor file of either format (a full data file holds some 50 kB);
/// keeps a wrong file from filling the memory.
constexpr qint64 MAX_DATA_FILE_BYTES = 64 * 1024 * 1024;

/// Bit of the configuration word (device parameter 67): one motor with a table of eight
/// speeds in place of eight motor sets.
constexpr quint8 CONFIG_BIT_ONE_MOTOR_SPEEDS = 0;
/// Whether the configuration word sets that bit.
constexpr bool isOneMotorWithSpeeds(int configWord)
{
    return ((quint32(configWord) >> CONFIG_BIT_ONE_MOTOR_SPEEDS) & 1U) != 0;
}

/// Logic code of a device type, kept in device parameter 21; named by series and type.
enum EDeviceType : int
{
    E_DEVICE_UNKNOWN = 0,
    E_DEVICE_80_50 = 21800431,
    E_DEVICE_80_30 = 21800432,
    E_DEVICE_80_70 = 21800447,
    E_DEVICE_80_31 = 21800518,
    E_DEVICE_80_71 = 21800523,          ///< types 71 and 72
    E_DEVICE_80_99 = 21817299,          ///< development device
    E_DEVICE_81_10 = 21817300,
    E_DEVICE_82_10 = 21826400,
};

enum EDataFileType : int
{
    E_DATA_FILE = 0,
    E_MOTOR_FILE = 1,
};

/// Function of a digital output (device parameters 41 to 48); 1 and 5 to 8 are load messages.
enum EDigOutFunc : int
{
    E_DIG_OUT_FUNCTION_0 = 0,
    E_DIG_OUT_LOAD_THRESHOLD = 1,
    E_DIG_OUT_FUNCTION_2 = 2,
    E_DIG_OUT_FUNCTION_3 = 3,
    E_DIG_OUT_FUNCTION_4 = 4,
    E_DIG_OUT_LOAD_HYSTERESIS = 5,      ///< threshold with hysteresis
    E_DIG_OUT_LOAD_SENSITIVITY = 6,
    E_DIG_OUT_LOAD_LEVEL = 7,           ///< sensitivity level
    E_DIG_OUT_LOAD_THRESHOLD_2 = 8,
};
} // namespace NSDataConst
