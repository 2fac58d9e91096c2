#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Framing of the telegrams the device receives and sends:
// L, counter, destination, source, 0x66, index, data, checksum (L = data length + 6).
namespace NDevSimTelegram
{
constexpr quint8 ACK = 0x06;
constexpr quint8 NAK = 0x15;
constexpr quint8 DEVICE_ADDRESS = 0x6B;
constexpr quint8 PROGRAM_ADDRESS = 0x01;
constexpr quint8 IDENT = 0x66;
constexpr int HEADER_LENGTH = 6;            ///< bytes before the data
constexpr int MINIMUM_LENGTH_BYTE = 6;
constexpr int MAXIMUM_LENGTH_BYTE = 127;

enum class ECheck
{
    Ok,
    BadChecksum,
    BadAddress,     ///< destination, source or ident byte wrong
};

/// Makes the bytes and the checksum add up to 0 modulo 256.
quint8 checksum(QByteArrayView bytes);
/// A complete telegram (L + 1 bytes) from the program.
[[nodiscard]] ECheck checkRequest(QByteArrayView telegram);
QByteArray buildAnswer(quint8 counter, quint8 index, const QByteArray &payload);
/// Sets the last byte so that the telegram adds up to 0 again.
void resealChecksum(QByteArray &telegram);
} // namespace NDevSimTelegram
