#pragma once

#include "EDevSimCoding.h"

#include <QByteArray>
#include <QString>

// A drive's motor set (the block that index 38 writes and 39 answers), decoded as the device
// side describes it and not with the program's code, in the units of the data set.
namespace NMotorSetBlock
{
struct sMotorSet
{
    QString name;
    int ratedSpeed = 0;             ///< rpm
    int acceleration = 0;           ///< rev/s²
    int deceleration = 0;
    double ratedCurrent = 0.0;      ///< A
    double maximumCurrent = 0.0;
};

inline int signed16(const QByteArray &block, int offset)
{
    return qint16((quint8(block[offset]) << 8) | quint8(block[offset + 1]));
}

inline int unsigned16(const QByteArray &block, int offset)
{
    return (quint8(block[offset]) << 8) | quint8(block[offset + 1]);
}

inline QString text(const QByteArray &block, int offset, int length)
{
    const QByteArray field = block.mid(offset, length);
    const qsizetype end = field.indexOf('\0');
    return QString::fromLatin1(end < 0 ? field : field.left(end));
}

/// speedInUnits: the rated speed word counts single rpm (the series-81 motor table), not 10.
inline sMotorSet decode(const QByteArray &block, int protocol, bool speedInUnits = false)
{
    sMotorSet set;
    if (protocol == 1) {
        if (block.size() < 51)
            return set;
        set.ratedSpeed = signed16(block, 2) * 10;
        set.acceleration = signed16(block, 4);
        set.deceleration = signed16(block, 6);
        set.ratedCurrent = signed16(block, 8) * 0.01;
        set.maximumCurrent = signed16(block, 10) * 0.01;
        set.name = text(block, 35, 16);
        return set;
    }
    if (block.size() < 86)
        return set;
    const auto word = [&block](int id) { return signed16(block, 2 + 2 * id); };
    set.ratedSpeed = unsigned16(block, 2) * (speedInUnits ? 1 : 10);
    set.acceleration = word(1);
    set.deceleration = word(2);
    set.ratedCurrent = word(3) * 0.01;
    set.maximumCurrent = word(4) * 0.01;
    set.name = text(block, 70, 16);
    return set;
}
/// Motor datum id of a protocol-1 set (the program's protocol-1 ids: 0 rated speed to 13
/// temperature sensor, 15 to 18 the variant parameters, 19 the bit field) in the data set's
/// units; 0 for an id the block does not hold.
inline double p1Value(const QByteArray &block, int id)
{
    if (block.size() < 51)
        return 0.0;
    switch (id) {
    case 0: return signed16(block, 2) * 10;
    case 1: return signed16(block, 4);
    case 2: return signed16(block, 6);
    case 3: return quint8(block[1]);                        // motor voltage code
    case 4: return signed16(block, 8) * 0.01;
    case 5: return signed16(block, 10) * 0.01;
    case 6: return signed16(block, 12) * 0.01;
    case 7: return quint8(block[14]);
    case 8: return signed16(block, 15);
    case 9: return signed16(block, 17) * 0.1;
    case 10: return signed16(block, 19) * 0.1;
    case 11: return signed16(block, 21) * 10;
    case 12: return quint8(block[23]);
    case 13: return qint8(block[24]) * 100;
    case 15:
    case 16:
    case 17:
    case 18: return signed16(block, 25 + 2 * (id - 15)) * 0.1;
    case 19: return signed16(block, 33);
    default: return 0.0;
    }
}

/// Motor-data word i (0 to 33) of a protocol-2 set in the data set's units, by the coding of
/// the device type.
inline double p2Value(const QByteArray &block, int id, EDevSimCoding coding)
{
    if (id < 0 || id > 33 || block.size() < 86)
        return 0.0;
    const int offset = 2 + 2 * id;
    const bool v2 = coding == EDevSimCoding::V2;
    if (id == 0)
        return unsigned16(block, offset) * (v2 ? 1 : 10);
    if (id == 7)
        return v2 ? signed16(block, offset) : unsigned16(block, offset);
    double factor = 1.0;
    switch (id) {
    case 3:
    case 4:
    case 5: factor = 0.01; break;
    case 8: factor = v2 ? 0.01 : 0.1; break;
    case 10: factor = v2 ? 1 : 10; break;
    case 12: factor = v2 ? 1 : 100; break;
    default: break;
    }
    if (coding == EDevSimCoding::V1_800523
        && (id == 9 || (id >= 13 && id <= 16) || id == 19))
        factor = 0.1;
    if (coding == EDevSimCoding::V1_826400 && id == 25)
        factor = 0.01;
    return signed16(block, offset) * factor;
}
} // namespace NMotorSetBlock
