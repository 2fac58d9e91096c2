#pragma once

#include <QtGlobal>

#include <array>

namespace NSTypeDef
{
// The print selection: one byte per section of the parameter report, 1 when it is to be
// printed, in the order the report writes them.
struct sDataSelect
{
    static constexpr int FLAG_COUNT = 13;
    static constexpr int BASIC_DEVICE = 0;
    static constexpr int DRIVE_BEHAVIOUR = 1;
    static constexpr int FIRST_MOTOR = 2;       ///< motor set n at FIRST_MOTOR + n
    static constexpr int MOTOR_COUNT = 8;
    static constexpr int SPEED_TABLE = 3;       ///< in single-set mode, in motor set 1's place
    static constexpr int ANALOG_INPUTS = 10;
    static constexpr int DIGITAL_INPUTS = 11;
    static constexpr int DIGITAL_OUTPUTS = 12;

    static constexpr quint8 NOT_SELECTED = 0;
    static constexpr quint8 SELECTED = 1;

    void clear() { flags.fill(NOT_SELECTED); }
    bool isSelected(int flag) const { return flags.at(flag) != NOT_SELECTED; }

    std::array<quint8, FLAG_COUNT> flags{};     // all cleared
};
} // namespace NSTypeDef
