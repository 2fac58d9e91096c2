#include "NNumberParse.h"

#include <QByteArray>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
constexpr qint64 INT32_MINIMUM = std::numeric_limits<qint32>::min();
constexpr qint64 INT32_MAXIMUM = std::numeric_limits<qint32>::max();
constexpr qint64 UINT32_MAXIMUM = std::numeric_limits<quint32>::max();

bool isSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

int digitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'z')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c.unicode() - u'A' + 10;
    // Above the largest base, 36, so the comparisons with the base stop at such a character.
    return 99;
}

struct sRawNumber
{
    bool negative = false;
    quint64 magnitude = 0;     // saturated at 2^33, beyond every 32-bit limit
    qsizetype consumed = 0;
};

// The common part of strtol and strtoul: blanks, sign, base prefix, digits.
sRawNumber scanInteger(QStringView text, int base)
{
    constexpr quint64 SATURATION = quint64(1) << 33;
    sRawNumber raw;
    if (base != 0 && (base < 2 || base > 36))
        return raw;
    qsizetype pos = 0;
    while (pos < text.size() && isSpace(text[pos]))
        ++pos;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        raw.negative = text[pos] == u'-';
        ++pos;
    }
    // The prefix counts only with a hexadecimal digit behind it. "0xg" is therefore read as the
    // number 0 with one character consumed.
    const bool hasHexPrefix = pos + 1 < text.size() && text[pos] == u'0'
                              && (text[pos + 1] == u'x' || text[pos + 1] == u'X')
                              && pos + 2 < text.size() && digitValue(text[pos + 2]) < 16;
    if ((base == 0 || base == 16) && hasHexPrefix) {
        base = 16;
        pos += 2;
    } else if (base == 0) {
        // The leading 0 is not skipped but read as an octal digit, so a lone "0" still counts as a
        // number; "017" gives 15.
        base = (pos < text.size() && text[pos] == u'0') ? 8 : 10;
    }
    const qsizetype digitsStart = pos;
    while (pos < text.size() && digitValue(text[pos]) < base) {
        // Capping after each digit keeps the next product far below 2^64, so a digit string of
        // whatever length cannot wrap round to a small value.
        raw.magnitude = std::min(SATURATION, raw.magnitude * quint64(base)
                                                 + quint64(digitValue(text[pos])));
        ++pos;
    }
    if (pos == digitsStart) {
        raw = sRawNumber();    // no digits: nothing consumed, like C
        return raw;
    }
    // Blanks, sign and prefix count too: "  -0x1F" in base 16 consumes 7 characters.
    raw.consumed = pos;
    return raw;
}
} // namespace

namespace NNumberParse
{
sParsed32 strtol32(QStringView text, int base)
{
    const sRawNumber raw = scanInteger(text, base);
    sParsed32 result;
    result.consumed = raw.consumed;
    // The sign is applied in 64 bits, so -2147483648 passes while -2147483649 is clamped and
    // marked as overflow.
    qint64 value = raw.negative ? -qint64(raw.magnitude) : qint64(raw.magnitude);
    if (value < INT32_MINIMUM) {
        value = INT32_MINIMUM;
        result.overflow = true;
    } else if (value > INT32_MAXIMUM) {
        value = INT32_MAXIMUM;
        result.overflow = true;
    }
    result.value = value;
    return result;
}

sParsed32 strtoul32(QStringView text, int base)
{
    const sRawNumber raw = scanInteger(text, base);
    sParsed32 result;
    result.consumed = raw.consumed;
    if (raw.magnitude > quint64(UINT32_MAXIMUM)) {
        result.value = UINT32_MAXIMUM;
        result.overflow = true;
    } else {
        const quint32 magnitude = quint32(raw.magnitude);
        // As in C, a minus sign negates modulo 2^32: "-1" gives 4294967295 without overflow. Only
        // the magnitude decides about overflow.
        result.value = raw.negative ? qint64(quint32(0u - magnitude)) : qint64(magnitude);
    }
    return result;
}

sParsedDouble strtodC(QStringView text)
{
    sParsedDouble result;
    // strtod works on bytes: anything outside ASCII ends the number anyway.
    QByteArray bytes;
    bytes.reserve(text.size());
    // Exactly one byte per UTF-16 unit, so that the byte offset strtod reports is also the offset
    // in the text.
    for (const QChar c : text)
        bytes.append(c.unicode() < 0x80 ? char(c.unicode()) : '\x01');
    // An explicit "C" locale keeps '.' as the decimal point whatever locale the process has set.
    locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    if (cLocale == locale_t(nullptr))
        return result;
    char *end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    freelocale(cLocale);
    result.consumed = end - bytes.constData();
    if (result.consumed > 0)
        result.value = value;
    return result;
}

std::optional<qint32> toInt32(QStringView text)
{
    qsizetype pos = 0;
    // Only spaces are skipped, and only in front; a tab or a trailing space makes the text
    // invalid.
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    int base = 10;
    if (pos < text.size() && text[pos] == u'$') {
        base = 16;
        ++pos;
    } else if (pos + 1 < text.size() && text[pos] == u'0'
               && (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
        base = 16;
        pos += 2;
    }
    // Refuses empty text as well as a sign or prefix without digits.
    if (pos >= text.size())
        return std::nullopt;
    qint64 magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = digitValue(text[pos]);
        if (digit >= base)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checked after each digit, so the 64-bit magnitude cannot overflow in the next round.
        if (magnitude > UINT32_MAXIMUM)
            return std::nullopt;
    }
    // "$FFFFFFFF" gives -1. With a minus sign the range check below applies instead: "-$80000000"
    // is the minimum, "-$FFFFFFFF" is refused.
    if (base == 16 && !negative) {
        // hexadecimal may give the 32-bit pattern of a negative number, as the class library does
        return qint32(quint32(magnitude));
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value < INT32_MINIMUM || value > INT32_MAXIMUM)
        return std::nullopt;
    return qint32(value);
}

std::optional<double> toDouble(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.contains(u'x') || trimmed.contains(u'X'))
        return std::nullopt;                     // no hexadecimal floating point
    const sParsedDouble parsed = strtodC(trimmed);
    // Refuses trailing text such as "1.5abc", and also "inf", "nan" and "1e999", which strtod
    // accepts in full but which give no finite value.
    if (parsed.consumed != trimmed.size() || !std::isfinite(parsed.value))
        return std::nullopt;
    return parsed.value;
}

qint32 readInteger(QStringView text, qint32 defaultValue)
{
    // The default stands in for empty, malformed and out-of-range text alike.
    return toInt32(text).value_or(defaultValue);
}
} // namespace NNumberParse
