#include "CConverter.h"

#include "CStringUtil.h"

#include "NNumberParse.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

namespace
{
constexpr int PRECISION = 15;            // significant digits of a fixed-point text
constexpr int MAX_DECIMALS = 18;
constexpr int DIGITS_READ = 18;          // digits taken from the binary value before rounding

// A positive number as 0.d1d2d3... * 10^exponent.
struct sDecimal
{
    QByteArray digits;
    int exponent = 0;
};

sDecimal decimalOf(double magnitude)
{
    char buffer[48];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                                   std::chars_format::scientific,
                                                   DIGITS_READ - 1);
    const QByteArray text(buffer, end.ptr - buffer);   // "d.ddd...e+XX", whatever the locale
    const qsizetype exponentAt = text.indexOf('e');
    sDecimal result;
    result.digits = text.left(1) + text.mid(2, exponentAt - 2);
    result.exponent = text.mid(exponentAt + 1).toInt() + 1;
    return result;
}

// Keeps count digits (none when count <= 0), rounding half away from zero.
void roundTo(sDecimal &number, int count)
{
    if (count < 0) {
        number.digits.clear();
        return;
    }
    if (count >= number.digits.size())
        return;
    const bool up = number.digits.at(count) >= '5';
    number.digits.truncate(count);
    if (!up)
        return;
    qsizetype i = count - 1;
    while (i >= 0 && number.digits.at(i) == '9')
        number.digits[i--] = '0';
    if (i >= 0) {
        ++number.digits[i];
    } else {
        number.digits.prepend('1');
        ++number.exponent;
    }
}

bool isZero(const sDecimal &number)
{
    for (const char digit : number.digits) {
        if (digit != '0')
            return false;
    }
    return true;
}

char digitAt(const sDecimal &number, qsizetype index)
{
    return index >= 0 && index < number.digits.size() ? number.digits.at(index) : '0';
}

// Too many digits before the point for the fixed form: d.ddd followed by E and the exponent.
QString scientificText(sDecimal number, bool negative)
{
    roundTo(number, PRECISION);
    while (number.digits.size() > 1 && number.digits.endsWith('0'))
        number.digits.chop(1);
    QString text = negative ? QStringLiteral("-") : QString();
    text += QChar::fromLatin1(number.digits.at(0));
    if (number.digits.size() > 1)
        text += u'.' + QString::fromLatin1(number.digits.mid(1));
    return text + u'E' + QString::number(number.exponent - 1);
}

QString fixedText(double value, int decimals)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    decimals = qBound(0, decimals, MAX_DECIMALS);
    const bool negative = std::signbit(value);
    sDecimal number;
    if (value != 0.0)
        number = decimalOf(std::fabs(value));
    if (number.exponent > PRECISION)
        return scientificText(number, negative);
    roundTo(number, qMin(PRECISION, number.exponent + decimals));

    QString text;
    if (negative && !isZero(number))
        text += u'-';
    if (number.exponent <= 0)
        text += u'0';
    for (int i = 0; i < number.exponent; ++i)
        text += QChar::fromLatin1(digitAt(number, i));
    if (decimals > 0)
        text += u'.';
    for (int i = 0; i < decimals; ++i)
        text += QChar::fromLatin1(digitAt(number, number.exponent + i));
    return text;
}

template<typename T>
FctResult storeLowBits(const QString &text, T &value, FctResult previous)
{
    if (previous != FCT_OK)
        return previous;
    const std::optional<qint32> parsed = NNumberParse::toInt32(text);
    if (!parsed)
        return FCT_FAILED;
    using Unsigned = std::make_unsigned_t<T>;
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
    if (buffer == nullptr || length < 0)
        return FCT_FAILED;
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
