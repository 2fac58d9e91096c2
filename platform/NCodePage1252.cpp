/*
 * Converts between Windows-1252 bytes and UTF-16 through one table for 0x80..0x9F, and decodes
 * text files as UTF-8 first, with that conversion as the fallback.
 */
#include "NCodePage1252.h"

#include <QStringDecoder>

#include <array>

namespace
{
constexpr char16_t UNDEFINED = 0xFFFD;

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> HIGH_CONTROLS = {
    0x20AC, UNDEFINED, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, UNDEFINED, 0x017D, UNDEFINED,
    UNDEFINED, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, UNDEFINED, 0x017E, 0x0178,
};
} // namespace

namespace NCodePage1252
{
QChar fromByte(quint8 byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return QChar(HIGH_CONTROLS[byte - 0x80]);
    return QChar(byte);
}

QString decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        text.append(fromByte(quint8(byte)));
    return text;
}

QByteArray encode(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // Code points 0x80..0x9F are control characters, not what those bytes mean in the code
        // page, so they go to the search and end as '?'.
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            bytes.append(char(code));
            continue;
        }
        char byte = '?';
        for (int i = 0; i < int(HIGH_CONTROLS.size()); ++i) {
            // The table index gives the byte: U+20AC at 0 becomes 0x80. The second test keeps a
            // U+FFFD in the text from matching a hole and turning into 0x81.
            if (HIGH_CONTROLS[i] == code && code != UNDEFINED) {
                byte = char(0x80 + i);
                break;
            }
        }
        bytes.append(byte);
    }
    return bytes;
}
} // namespace NCodePage1252

namespace NTextDecode
{
QString decodeTextFile(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(view);
    // A single malformed sequence, also one cut off at the end, sends the whole text to
    // Windows-1252.
    if (!utf8.hasError())
        return text;
    return NCodePage1252::decode(view);
}
} // namespace NTextDecode
