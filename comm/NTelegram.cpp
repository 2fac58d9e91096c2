/*
 * Builds request telegrams and takes answers apart. An answer goes through checkAnswer, with the
 * counter its request was built with, before payload cuts out the data; both directions use the
 * same checksum.
 */
#include "NTelegram.h"

namespace NTelegram
{
quint8 checksum(QByteArrayView bytes)
{
    quint8 sum = 0;
    for (const char byte : bytes)
        sum += quint8(byte);
    return quint8(-sum);
}

QByteArray build(quint8 counter, quint8 command, QByteArrayView data)
{
    QByteArray telegram;
    telegram.reserve(data.size() + DATAHEADER_LENGTH);
    // Two data bytes give L = 8 and a telegram of 9 bytes, since L does not count itself.
    telegram.append(char(data.size() + DATAOFFSET));
    telegram.append(char(counter));
    telegram.append(char(DEST));
    telegram.append(char(SRC));
    telegram.append(char(IDNT));
    telegram.append(char(command));
    telegram.append(data.data(), data.size());
    telegram.append(char(checksum(telegram)));
    return telegram;
}

ETelegramCheck checkAnswer(QByteArrayView answer, quint8 counter, int expectedLength)
{
    if (answer.isEmpty() || quint8(answer[0]) != expectedLength + DATAOFFSET)
        return ETelegramCheck::WrongLength;
    // The length has to hold first, because the later steps slice and index expectedLength + 7
    // bytes; bytes beyond those are ignored.
    if (answer.size() < expectedLength + DATAHEADER_LENGTH)
        return ETelegramCheck::Incomplete;
    const QByteArrayView telegram = answer.first(expectedLength + DATAHEADER_LENGTH);
    const quint8 source = quint8(telegram[2]);
    // The addresses stand the other way round than in build: SRC in byte 2, DEST in byte 3.
    if ((source != SRC && source != 0x00) || quint8(telegram[3]) != DEST)
        return ETelegramCheck::WrongAddress;
    if (quint8(telegram[1]) != counter)
        return ETelegramCheck::WrongCounter;
    if (checksum(telegram.first(telegram.size() - 1)) != quint8(telegram.back()))
        return ETelegramCheck::WrongChecksum;
    return ETelegramCheck::Ok;
}

QByteArray payload(QByteArrayView answer)
{
    if (answer.size() < DATAHEADER_LENGTH)
        return QByteArray();
    const int length = quint8(answer[0]);
    if (answer.size() < length + 1)
        return QByteArray();
    return answer.sliced(DATAOFFSET, length - DATAOFFSET).toByteArray();
}
} // namespace NTelegram
