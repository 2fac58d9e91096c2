#pragma once

#include <QtGlobal>

// The page ids of the navigation trees; they are the node ids of the tree files. The motor
// file and motor-parameter pages of motor set k lie PAGE_MOTOR_STEP * k above the first.
// What each id shows is its row of the page table (NPageTable.h).
enum EPageIDs : qint32
{
    PAGE_NONE = 0,
    PAGE_DIAG_GROUP = 20000,
    PAGE_DIAG_ACT_VALUES = 20001,
    PAGE_ERROR_LIST = 20002,
    PAGE_VERSION_INFO = 20003,
    PAGE_DIGITAL_IO_STATUS = 20005,
    PAGE_TOOLS_GROUP = 21000,
    PAGE_TOOL_CONTROL = 21001,
    PAGE_SPEED = 21002,
    PAGE_MEASURE = 21003,
    PAGE_TOOL_ACT_VALUES = 21005,
    PAGE_COMMISSIONING_GROUP = 21010,
    PAGE_MONITORING_GROUP = 21020,
    PAGE_BASIC_DEVICE = 22001,
    PAGE_MOTOR_OR_SPEED = 22100,
    PAGE_MOTOR_FILE = 22110,            ///< motor set 0; up to 22180
    PAGE_MOTOR_PARAM = 22111,           ///< motor set 0; up to 22181
    PAGE_SPEED_TABLE = 22112,
    PAGE_ANALOG_GROUP = 22200,          ///< no page: hidden and shown with PAGE_ANALOG_INPUT
    PAGE_ANALOG_INPUT = 22201,
    PAGE_DIGITAL_IO_GROUP = 22300,
    PAGE_DIGITAL_OUT = 22301,
    PAGE_DIGITAL_IN = 22302,
    PAGE_DRIVE_BEHAVIOUR = 22303,
    PAGE_SERVICE_GROUP = 50000,
    PAGE_DATA_FILE_VIEW = 50001,
    PAGE_CONFIG_FILE_EDIT = 50002,
    PAGE_SERIAL = 50003,
    PAGE_DEBUG = 50004,
};

constexpr int PAGE_MOTOR_STEP = 10;
constexpr int PAGE_MOTOR_SETS = 8;
