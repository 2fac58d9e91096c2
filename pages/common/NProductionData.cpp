/*
 * Builds the fixed-length production-data block from a serial number and a date text, and checks a
 * typed code against the one in the options.
 */
#include "NProductionData.h"

#include "CStringUtil.h"

#include "CqvnOption.h"

#include "NCodePage1252.h"

#include <algorithm>

QByteArray NProductionData::block(const QString &serialNumber, const QString &dateText)
{
    QByteArray bytes(BLOCK_LENGTH, '\0');
    // Cut after encoding, so the limit counts bytes: 13 from offset 6 end at byte 18, and byte 19
    // stays zero.
    const QByteArray serial =
        NCodePage1252::encode(serialNumber.trimmed()).left(SERIAL_MAX_LENGTH);
    std::copy(serial.begin(), serial.end(), bytes.begin() + SERIAL_OFFSET);
    int placed = 0;
    // placed counts the bytes written, not the characters read: "05.08.2010" fills bytes 20 to 27
    // with 05082010.
    for (const QChar character : dateText.left(DATE_EXAMINED)) {
        if (character == u'.')
            continue;
        if (placed == DATE_DIGITS)
            break;
        bytes[DATE_OFFSET + placed] = NCodePage1252::encode(QString(character)).at(0);
        ++placed;
    }
    return bytes;
}

bool NProductionData::sameCode(const QString &typed, const QString &code)
{
    return !code.isEmpty() && CStringUtil::sameSecret(typed, code);
}

bool NProductionData::isSecurityCode(const QString &typed)
{
    return sameCode(typed, CqvnOption().getOptProductionDataCode());
}
