/*
 * Converts text to numbers and numbers to text. Each strToNumeric takes the result of an earlier
 * conversion and hands it back at once unless it is FCT_OK, so a series of calls can be chained
 * and checked once at the end. A failed conversion leaves value as it was. The narrow integer
 * types share storeLowBits, and both f64ToString forms share fixedText.
 */
#include "CConverter.h"

#include "CStringUtil.h"

#include "NDecimalText.h"
#include "NNumberParse.h"

#include <QByteArray>

#include <cmath>
#include <optional>
#include <type_traits>

using namespace NDecimalText;

namespace
{
constexpr int PRECISION = 15;            // significant digits of a fixed-point text
constexpr int MAX_DECIMALS = 18;

QString fixedText(double value, int decimals)
{
    // NaN and the infinities have no decimal digits, so they are answered before decimalOf is
    // asked.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    decimals = qBound(0, decimals, MAX_DECIMALS);
    // The sign travels apart from the digits, which are taken from the magnitude; signbit also
    // reports it for -0.0.
    const bool negative = std::signbit(value);
    const sDecimal number = decimalOf(std::fabs(value));
    // Above an exponent of 15 the general form is used, and decimals has no effect on the text.
    if (number.exponent > PRECISION)
        return generalText(number, negative, PRECISION);
    // The namespace is spelled out to reach the function of the same name there instead of this
    // one.
    return NDecimalText::fixedText(number, negative, decimals, PRECISION);
}

// Parses as a 32-bit integer and keeps the bits that fit T, without a range check: "300" into an
// unsigned char gives 44, "70000" into a short gives 4464.
template<typename T>
FctResult storeLowBits(const QString &text, T &value, FctResult previous)
{
    if (previous != FCT_OK)
        return previous;
    const std::optional<qint32> parsed = NNumberParse::toInt32(text);
    if (!parsed)
        return FCT_FAILED;
    using Unsigned = std::make_unsigned_t<T>;
    // The step through the unsigned type cuts the upper bits off modulo its size before the sign
    // is applied: 200 becomes -56 in a signed char.
    value = static_cast<T>(static_cast<Unsigned>(*parsed));
    return FCT_OK;
}
} // namespace

CConverter::~CConverter() = default;

FctResult CConverter::strToNumeric(const QString &text, double &value, FctResult previous)
{
    if (previous != FCT_OK)
        return previous;
    const std::optional<double> parsed = NNumberParse::toDouble(text);
    if (!parsed)
        return FCT_FAILED;
    value = *parsed;
    return FCT_OK;
}

FctResult CConverter::strToNumeric(const QString &text, int &value, FctResult previous)
{
    if (previous != FCT_OK)
        return previous;
    const std::optional<qint32> parsed = NNumberParse::toInt32(text);
    if (!parsed)
        return FCT_FAILED;
    value = *parsed;
    return FCT_OK;
}

FctResult CConverter::strToNumeric(const QString &text, unsigned &value, FctResult previous)
{
    if (previous != FCT_OK)
        return previous;
    const NNumberParse::sParsed32 parsed = NNumberParse::strtoul32(text, 0);
    // The parser must have used the text to its end, so "12ab" fails instead of giving 12.
    if (parsed.consumed != text.size())
        return FCT_FAILED;
    value = static_cast<unsigned>(parsed.value);
    return FCT_OK;
}

FctResult CConverter::strToNumeric(const QString &text, short &value, FctResult previous)
{
    return storeLowBits(text, value, previous);
}

FctResult CConverter::strToNumeric(const QString &text, unsigned short &value,
                                   FctResult previous)
{
    return storeLowBits(text, value, previous);
}

FctResult CConverter::strToNumeric(const QString &text, char &value, FctResult previous)
{
    return storeLowBits(text, value, previous);
}

FctResult CConverter::strToNumeric(const QString &text, signed char &value, FctResult previous)
{
    return storeLowBits(text, value, previous);
}

FctResult CConverter::strToNumeric(const QString &text, unsigned char &value,
                                   FctResult previous)
{
    return storeLowBits(text, value, previous);
}

FctResult CConverter::strToNumeric(const char *buffer, int length, double &value,
                                   FctResult previous)
{
    if (previous != FCT_OK)
        return previous;
    // The negative length is refused here because fromLatin1 would take it as a request to read up
    // to a terminating zero; with a real length the buffer needs none.
    if (buffer == nullptr || length < 0)
        return FCT_FAILED;
    // previous is already known to be FCT_OK here, so it is not passed on.
    return strToNumeric(CStringUtil::trim(QString::fromLatin1(buffer, length)), value);
}

FctResult CConverter::strToNumeric(const unsigned char *buffer, int length, double &value,
                                   FctResult previous)
{
    return strToNumeric(reinterpret_cast<const char *>(buffer), length, value, previous);
}

FctResult CConverter::f64ToString(double value, int decimals, QString &text)
{
    text = fixedText(value, decimals);
    return FCT_OK;
}

QString CConverter::f64ToString(double value, int decimals)
{
    return fixedText(value, decimals);
}

FctResult CConverter::numericToStr(unsigned value, QString &text)
{
    text = QString::number(value);
    return FCT_OK;
}

// Takes either case, so 'f' and 'F' both give 15. Other characters give -1, which a caller has to
// test before building a number from the digits.
int CConverter::hexDigitValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}
