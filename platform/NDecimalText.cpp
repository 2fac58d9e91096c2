/*
 * Splits a double into decimal digits and an exponent, then rounds and lays out the text on the
 * digits alone, without further floating-point arithmetic. decimalOf() delivers the digits;
 * fixedText() and generalText() round their own copy and take the sign separately.
 */
#include "NDecimalText.h"

#include <QtGlobal>

#include <charconv>

namespace NDecimalText
{
namespace
{
constexpr int DIGITS_READ = 18;          // digits taken from the binary value before rounding
}

sDecimal decimalOf(double magnitude)
{
    if (magnitude == 0.0)
        return {};
    char buffer[48];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                                   std::chars_format::scientific,
                                                   DIGITS_READ - 1);
    const QByteArray text(buffer, end.ptr - buffer);   // "d.ddd...e+XX", whatever the locale
    const qsizetype exponentAt = text.indexOf('e');
    sDecimal result;
    result.digits = text.left(1) + text.mid(2, exponentAt - 2);
    // The point stands before the first digit here, hence one more than the scientific exponent:
    // 12.5 prints as 1.25...e+01 and becomes 125... with exponent 2.
    result.exponent = text.mid(exponentAt + 1).toInt() + 1;
    return result;
}

void roundTo(sDecimal &number, int count)
{
    if (count < 0) {
        number.digits.clear();
        return;
    }
    if (count >= number.digits.size())
        return;
    // With count 0 the first digit alone decides: 0.7 loses its only digit, then the carry below
    // makes it 1 with exponent 1.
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
        number.digits.prepend('1');              // 9.99 became 10.0
        ++number.exponent;
    }
}

void trimZeros(sDecimal &number)
{
    while (!number.digits.isEmpty() && number.digits.endsWith('0'))
        number.digits.chop(1);
    if (number.digits.isEmpty())
        number.exponent = 0;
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

QString fixedText(sDecimal number, bool negative, int decimals, int precision)
{
    // The exponent is the number of digits before the point, so 12.5 with two decimals keeps up to
    // four. For 0.0004 the sum is -1, which clears the digits.
    roundTo(number, qMin(precision, number.exponent + decimals));
    QString text;
    if (negative && !isZero(number))
        text += u'-';
    if (number.exponent <= 0)
        text += u'0';
    for (int i = 0; i < number.exponent; ++i)
        text += QChar::fromLatin1(digitAt(number, i));
    if (decimals > 0)
        text += u'.';
    // Indexes outside the digits read as '0': 0.05 has exponent -1, so the first decimal asks for
    // index -1 and the second finds the 5.
    for (int i = 0; i < decimals; ++i)
        text += QChar::fromLatin1(digitAt(number, number.exponent + i));
    return text;
}
QString generalText(sDecimal number, bool negative, int precision)
{
    roundTo(number, precision);
    trimZeros(number);
    QString text = negative ? QStringLiteral("-") : QString();
    text += QChar::fromLatin1(digitAt(number, 0));
    if (number.digits.size() > 1)
        text += u'.' + QString::fromLatin1(number.digits.mid(1));
    // Back to one digit before the point: 123456 at precision 3 is 123 with exponent 6, written
    // 1.23E5.
    return text + u'E' + QString::number(number.exponent - 1);
}
} // namespace NDecimalText
