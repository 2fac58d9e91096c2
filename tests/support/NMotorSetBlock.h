#pragma once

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
} // namespace NMotorSetBlock
