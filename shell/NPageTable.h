#pragma once

#include "EPageIDs.h"
#include "EUserLevel.h"

#include <QList>

#include <optional>

/// The page slots: one page object of the navigation each, made by the page factory.
enum class EPageSlot
{
    None,
    AnalogInput,
    BasicDevice,
    DigitalIn,
    DigitalOut,
    MotorFile,
    MotorOrSpeed,
    SpeedTable,
    Speed,
    ToolControl,
    ToolActValues,
    DiagActValues,
    ErrorList,
    VersionInfo,
    DigitalIOStatus,
    DriveBehaviour,
    Debug,
    DataFileView,
    ConfigFileEdit,
    Serial,
    MotorParam,
    Measure,
};

/// The tree of a page id; the values are the tab indexes of the navigation.
enum class EPageTree
{
    Parameters = 0,
    Diagnosis = 1,
    Tools = 2,
    Developer = 3,
};

/// How the navigation shows the page of an id. Full applies the user level to the whole page,
/// Restrict only disables what the level forbids.
enum class EPageShow
{
    Nothing,            ///< a group node: no page
    Full,               ///< made when missing, shown, full
    Restrict,           ///< made when missing, shown, restrict
    Plain,              ///< made when missing, shown
    WhenMade,           ///< shown when it was made at the start
    ControlsFull,       ///< made when missing, its controls shown, shown, full
};

/// One row per page id, or per id range of the motor sets. A rank orders the slots in one
/// of the navigation's sequences; 0 leaves the slot out of it.
struct sPageRow
{
    qint32 id = PAGE_NONE;
    int idCount = 1;                        ///< ids id + PAGE_MOTOR_STEP * k, k < idCount
    EPageTree tree = EPageTree::Parameters;
    EPageSlot slot = EPageSlot::None;
    EPageShow show = EPageShow::Nothing;
    bool variant = false;                   ///< made for the device type when first shown
    EPageSlot madeWith = EPageSlot::None;   ///< a variant made together with this one
    bool reachable = false;                 ///< changeToPage goes there
    int makeRank = 0;                       ///< made when the navigation is made
    EUserLevel makeFromLevel = 0;           ///< ... at this user level and above
    int textRank = 0;                       ///< told of a language change
    int freeRank = 0;                       ///< freed with the navigation
    int variantFreeRank = 0;                ///< freed when the device type changes
};

namespace NPageTable
{
inline constexpr EUserLevel LEVEL_ABOVE_SERVICE = 10;
inline constexpr EUserLevel LEVEL_DEVELOPMENT = 11;

using enum EPageSlot;
using enum EPageShow;
using enum EPageTree;

inline constexpr sPageRow ROWS[] = {
    {.id = PAGE_DIAG_GROUP, .tree = Diagnosis},
    {.id = PAGE_DIAG_ACT_VALUES, .tree = Diagnosis, .slot = DiagActValues, .show = Restrict,
     .variant = true, .reachable = true, .textRank = 13, .freeRank = 10},
    {.id = PAGE_ERROR_LIST, .tree = Diagnosis, .slot = ErrorList, .show = Full,
     .reachable = true, .makeRank = 8, .textRank = 14, .freeRank = 12},
    {.id = PAGE_VERSION_INFO, .tree = Diagnosis, .slot = VersionInfo, .show = Full,
     .reachable = true, .makeRank = 7, .textRank = 15, .freeRank = 11},
    {.id = PAGE_DIGITAL_IO_STATUS, .tree = Diagnosis, .slot = DigitalIOStatus, .show = Plain,
     .makeRank = 9, .textRank = 16, .freeRank = 13},
    {.id = PAGE_TOOLS_GROUP, .tree = Tools},
    {.id = PAGE_TOOL_CONTROL, .tree = Tools, .slot = ToolControl, .show = Restrict,
     .reachable = true, .makeRank = 11, .textRank = 11, .freeRank = 15},
    {.id = PAGE_SPEED, .tree = Tools, .slot = Speed, .show = Full, .reachable = true,
     .makeRank = 12, .textRank = 10, .freeRank = 16},
    {.id = PAGE_MEASURE, .tree = Tools, .slot = Measure, .show = Restrict, .variant = true,
     .reachable = true, .textRank = 9, .freeRank = 17, .variantFreeRank = 4},
    {.id = PAGE_TOOL_ACT_VALUES, .tree = Tools, .slot = ToolActValues, .show = ControlsFull,
     .reachable = true, .makeRank = 10, .textRank = 12, .freeRank = 18},
    {.id = PAGE_COMMISSIONING_GROUP, .tree = Tools},
    {.id = PAGE_MONITORING_GROUP, .tree = Tools},
    {.id = PAGE_BASIC_DEVICE, .slot = BasicDevice, .show = Full, .reachable = true,
     .makeRank = 1, .textRank = 2, .freeRank = 1},
    {.id = PAGE_MOTOR_OR_SPEED, .slot = MotorOrSpeed, .show = Restrict, .variant = true,
     .madeWith = SpeedTable, .textRank = 7, .freeRank = 8, .variantFreeRank = 5},
    {.id = PAGE_MOTOR_FILE, .idCount = PAGE_MOTOR_SETS, .slot = MotorFile, .show = Full,
     .reachable = true, .makeRank = 2, .textRank = 5, .freeRank = 2},
    {.id = PAGE_MOTOR_PARAM, .idCount = PAGE_MOTOR_SETS, .slot = MotorParam, .show = Restrict,
     .variant = true, .reachable = true, .textRank = 6, .freeRank = 3, .variantFreeRank = 1},
    {.id = PAGE_SPEED_TABLE, .slot = SpeedTable, .show = Restrict, .variant = true,
     .madeWith = MotorOrSpeed, .freeRank = 9, .variantFreeRank = 6},
    {.id = PAGE_ANALOG_GROUP},
    {.id = PAGE_ANALOG_INPUT, .slot = AnalogInput, .show = Full, .reachable = true,
     .makeRank = 3, .textRank = 1, .freeRank = 4},
    {.id = PAGE_DIGITAL_IO_GROUP},
    {.id = PAGE_DIGITAL_OUT, .slot = DigitalOut, .show = Restrict, .variant = true,
     .reachable = true, .makeRank = 5, .textRank = 4, .freeRank = 6, .variantFreeRank = 3},
    {.id = PAGE_DIGITAL_IN, .slot = DigitalIn, .show = Restrict, .variant = true,
     .reachable = true, .makeRank = 4, .textRank = 3, .freeRank = 5, .variantFreeRank = 2},
    {.id = PAGE_DRIVE_BEHAVIOUR, .slot = DriveBehaviour, .show = Full, .makeRank = 6,
     .textRank = 8, .freeRank = 7},
    {.id = PAGE_SERVICE_GROUP, .tree = Developer},
    {.id = PAGE_DATA_FILE_VIEW, .tree = Developer, .slot = DataFileView, .show = WhenMade,
     .makeRank = 13, .makeFromLevel = LEVEL_DEVELOPMENT, .textRank = 17, .freeRank = 19},
    {.id = PAGE_CONFIG_FILE_EDIT, .tree = Developer, .slot = ConfigFileEdit, .show = WhenMade,
     .makeRank = 14, .makeFromLevel = LEVEL_DEVELOPMENT, .textRank = 18, .freeRank = 20},
    {.id = PAGE_SERIAL, .tree = Developer, .slot = Serial, .show = WhenMade, .makeRank = 15,
     .makeFromLevel = LEVEL_ABOVE_SERVICE, .textRank = 19, .freeRank = 21},
    {.id = PAGE_DEBUG, .tree = Developer, .slot = Debug, .show = Plain, .textRank = 20,
     .freeRank = 14},
};

/// The row of a page id; null for an id without one.
const sPageRow *rowOf(int id);
/// The row of a slot; null for EPageSlot::None.
const sPageRow *rowOf(EPageSlot slot);
/// The position k of the id in the ids of the row; none for an id outside them.
std::optional<int> indexOf(const sPageRow &row, int id);
/// The slots with a rank in that column, by rank.
QList<EPageSlot> slotsBy(int sPageRow::*rank);
} // namespace NPageTable
