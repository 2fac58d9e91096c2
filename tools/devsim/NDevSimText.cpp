/*
 * Converts between QString and single-byte device texts; encode() searches the table that decode()
 * indexes, so both directions agree.
 */
#include "NDevSimText.h"

#include <array>

namespace
{
// Bytes 0x80 to 0x9F; the five that Windows-1252 leaves free keep their C1 code points.
constexpr std::array<char16_t, 32> HIGH_CONTROL_AREA = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
constexpr int AREA_START = 0x80;
constexpr int AREA_END = 0xA0;

char encodeCharacter(char16_t character)
{
    // Outside 0x80 to 0x9F, byte and code point are equal. Other characters are searched in the
    // table: 0x20AC stands at index 0 and becomes 0x80.
    if (character < AREA_START || (character >= AREA_END && character <= 0xFF))
        return char(character);
    for (int i = 0; i < int(HIGH_CONTROL_AREA.size()); ++i) {
        if (HIGH_CONTROL_AREA[i] == character)
            return char(AREA_START + i);
    }
    return '?';
}
} // namespace

QByteArray NDevSimText::encode(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Works on UTF-16 units, so a character stored as a surrogate pair becomes two question marks.
    for (const QChar character : text)
        bytes.append(encodeCharacter(character.unicode()));
    return bytes;
}

QString NDevSimText::decode(QByteArrayView bytes)
{
    QString text;
    for (const char byte : bytes) {
        const int value = quint8(byte);
        if (value == 0)
            break;
        const bool inArea = value >= AREA_START && value < AREA_END;
        text.append(QChar(inArea ? HIGH_CONTROL_AREA[value - AREA_START] : char16_t(value)));
    }
    return text;
}

QByteArray NDevSimText::field(const QString &text, int length)
{
    QByteArray bytes = encode(text).left(length);
    // left() has already cut the text, so the padding count cannot fall below 0.
    bytes.append(QByteArray(length - bytes.size(), '\0'));
    return bytes;
}
