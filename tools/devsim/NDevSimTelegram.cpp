/*
 * Builds and checks telegrams whose last byte makes the sum of all bytes 0 modulo 256, so checking
 * one means summing it whole.
 */
#include "NDevSimTelegram.h"

namespace
{
constexpr int DESTINATION_OFFSET = 2;
constexpr int SOURCE_OFFSET = 3;
constexpr int IDENT_OFFSET = 4;
} // namespace

quint8 NDevSimTelegram::checksum(QByteArrayView bytes)
{
    quint8 sum = 0;
    for (const char byte : bytes)
        sum += quint8(byte);
    // A sum of 0xFA gives 0x06, and together they make 0x100, which is 0 in one byte.
    return quint8(-sum);
}

NDevSimTelegram::ECheck NDevSimTelegram::checkRequest(QByteArrayView telegram)
{
    // The length test comes first because the offsets below must exist; a short telegram also
    // counts as BadChecksum.
    if (telegram.size() < HEADER_LENGTH + 1 || checksum(telegram) != 0)
        return ECheck::BadChecksum;
    if (quint8(telegram[DESTINATION_OFFSET]) != DEVICE_ADDRESS
        || quint8(telegram[SOURCE_OFFSET]) != PROGRAM_ADDRESS
        || quint8(telegram[IDENT_OFFSET]) != IDENT)
        return ECheck::BadAddress;
    return ECheck::Ok;
}

QByteArray NDevSimTelegram::buildAnswer(quint8 counter, quint8 index, const QByteArray &payload)
{
    QByteArray telegram;
    telegram.reserve(payload.size() + HEADER_LENGTH + 1);
    telegram.append(char(payload.size() + HEADER_LENGTH));
    telegram.append(char(counter));
    telegram.append(char(PROGRAM_ADDRESS));
    telegram.append(char(DEVICE_ADDRESS));
    telegram.append(char(IDENT));
    telegram.append(char(index));
    telegram.append(payload);
    // Reserves the checksum's place, since resealChecksum() overwrites the last byte.
    telegram.append('\0');
    resealChecksum(telegram);
    return telegram;
}

void NDevSimTelegram::resealChecksum(QByteArray &telegram)
{
    if (telegram.isEmpty())
        return;
    telegram[telegram.size() - 1] = char(checksum(QByteArrayView(telegram).chopped(1)));
}
