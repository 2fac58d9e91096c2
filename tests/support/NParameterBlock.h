#pragma once

#include <QByteArray>

#include <optional>

// The device parameters in a drive's parameter block (the bytes index 40 writes), decoded as
// the device side describes the block and not with the program's code, in the units of the
// data set. Ids are the program's device-parameter ids.
namespace NParameterBlock
{
/// How the block codes one parameter.
struct sField
{
    int offset = 0;             ///< in the written block
    int bytes = 1;              ///< 1, or 2 big-endian
    bool isSigned = true;
    double scale = 1.0;         ///< data-set units per device unit
};

/// The field of a parameter in a protocol-1 or protocol-2 block; none when it has none.
inline std::optional<sField> fieldOf(int protocol, int id)
{
    if (protocol == 1) {
        switch (id) {
        case 33: return sField{.offset = 0, .isSigned = false};     // control word
        case 39: return sField{.offset = 1, .bytes = 2, .scale = 0.001};
        case 40: return sField{.offset = 3};                        // active motor set
        case 41: return sField{.offset = 4, .isSigned = false};     // load threshold, %
        case 42: return sField{.offset = 5, .bytes = 2};
        case 43: return sField{.offset = 7, .bytes = 2};
        default: return std::nullopt;
        }
    }
    constexpr int FIRST_BYTE_ID = 33;
    constexpr int LAST_BYTE_ID = 56;
    constexpr int FIRST_SPEED_ID = 68;
    constexpr int LAST_SPEED_ID = 75;
    constexpr int FIRST_SPEED_OFFSET = 44;
    if (id >= FIRST_BYTE_ID && id <= LAST_BYTE_ID)
        return sField{.offset = id - FIRST_BYTE_ID};
    if (id >= FIRST_SPEED_ID && id <= LAST_SPEED_ID) {
        return sField{.offset = FIRST_SPEED_OFFSET + 2 * (id - FIRST_SPEED_ID), .bytes = 2,
                      .scale = 10.0};                                // 10 rpm
    }
    switch (id) {
    case 57: return sField{.offset = 24, .bytes = 2, .scale = 0.001};   // V
    case 58: return sField{.offset = 26, .bytes = 2};
    case 59: return sField{.offset = 28, .bytes = 2};
    case 60: return sField{.offset = 30, .bytes = 2, .scale = 0.1};
    case 61: return sField{.offset = 32, .bytes = 2};
    case 62: return sField{.offset = 34, .bytes = 2, .scale = 0.1};
    case 63: return sField{.offset = 36, .bytes = 2};
    case 64: return sField{.offset = 38, .bytes = 2};
    case 65: return sField{.offset = 40};
    case 66: return sField{.offset = 41};                               // active motor set
    case 67: return sField{.offset = 42, .bytes = 2};                   // configuration word
    default: return std::nullopt;
    }
}

/// The parameter's value in the block; none when the block does not hold it.
inline std::optional<double> valueOf(const QByteArray &block, int protocol, int id)
{
    const std::optional<sField> field = fieldOf(protocol, id);
    if (!field || field->offset + field->bytes > block.size())
        return std::nullopt;
    const quint8 high = quint8(block[field->offset]);
    int raw = high;
    if (field->bytes == 2) {
        raw = (high << 8) | quint8(block[field->offset + 1]);
        if (field->isSigned)
            raw = qint16(raw);
    } else if (field->isSigned) {
        raw = qint8(high);
    }
    return raw * field->scale;
}
} // namespace NParameterBlock
