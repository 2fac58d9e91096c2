/*
 * Holds a double and shows it with a set number of decimals or in exponent form. Text comes in
 * through NNumberParse and roundValue and goes out through NDecimalText, so entered values and
 * limits are rounded to the same steps of 1 / m_scale. While m_loading is set, the limit setters
 * only store their texts; Loaded then turns these and the shown text into numbers. Reads and
 * commits parse the text shown at that moment, and a commit replaces a refused text with the held
 * value.
 */
#include "TKQRealEdit.h"

#include "NDecimalText.h"
#include "NNumberParse.h"

#include <QByteArray>

#include <cfloat>
#include <cmath>

using NDecimalText::sDecimal;

namespace
{
constexpr int DISPLAY_PRECISION = 15;        // significant digits of the fixed format
constexpr int MAX_EXPONENT_DIGITS = 4;
// Beyond 2^52 a double has no fraction left to round.
constexpr double NO_FRACTION_BOUND = 4503599627370496.0;
// A scaled number this close (relative) to a half step is taken as that half step, so the few
// units in the last place that the binary representation adds never move a decimal result.
constexpr double SNAP_TOLERANCE = 64 * DBL_EPSILON;

// Rounded to count significant digits, without trailing zeros.
void roundAndTrim(sDecimal &number, int count)
{
    NDecimalText::roundTo(number, count);
    NDecimalText::trimZeros(number);
}

QString exponentText(int exponent, int minimumDigits)
{
    QString digits = QString::number(std::abs(exponent));
    // Pads but does not cut: with a minimum of 2 digits, 3 becomes E+03 and 120 becomes E+120.
    digits = digits.rightJustified(minimumDigits, u'0');
    return (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + digits;
}

QString scientificText(sDecimal number, bool negative, int significant, int decimals,
                       int minimumExponentDigits)
{
    roundAndTrim(number, significant);
    QString text = negative && !number.digits.isEmpty() ? QStringLiteral("-") : QString();
    text += QChar::fromLatin1(NDecimalText::digitAt(number, 0));
    if (decimals > 0)
        text += u'.';
    for (int i = 1; i <= decimals; ++i)
        text += QChar::fromLatin1(NDecimalText::digitAt(number, i));
    const int exponent = number.digits.isEmpty() ? 0 : number.exponent - 1;
    return text + exponentText(exponent, minimumExponentDigits);
}

QString fixedText(const sDecimal &number, bool negative, int decimals)
{
    // From 10^15 on, a number has more integer digits than DISPLAY_PRECISION and takes the general
    // form.
    if (number.exponent > DISPLAY_PRECISION)
        return NDecimalText::generalText(number, negative, DISPLAY_PRECISION);
    return NDecimalText::fixedText(number, negative, decimals, DISPLAY_PRECISION);
}

double snapToHalfStep(double scaled)
{
    const double half = std::round(scaled * 2.0) / 2.0;
    return std::fabs(scaled - half) <= SNAP_TOLERANCE * qMax(1.0, std::fabs(scaled)) ? half
                                                                                      : scaled;
}
} // namespace

TKQRealEdit::TKQRealEdit(QWidget *parent)
    : TKQBaseEdit(parent)
{
    setText(QStringLiteral("0"));
}

void TKQRealEdit::SetDigits(int digits)
{
    if (digits < 0 || digits > MAX_DIGITS)
        return;
    m_digits = digits;
    // Set even while loading, because Loaded rounds with it.
    m_scale = std::pow(10.0, digits);
    if (m_loading)
        return;
    setText(convertValueToString(m_value));        // the held number itself stays as it is
    // Both limits move inwards, so that rounding never widens the range: with 2 decimals, 0.125 to
    // 0.879 becomes 0.13 to 0.87. Raising the digits later does not bring the lost decimals back.
    m_lowerLimit = roundValue(m_lowerLimit, ERoundType::Up);
    m_upperLimit = roundValue(m_upperLimit, ERoundType::Down);
    _showLimits();
}

void TKQRealEdit::SetMinRange(const QString &text)
{
    // Kept as text, since rounding the limit needs the final number of digits, which may still be
    // set after it.
    if (m_loading) {
        m_rawMinRange = text;
        return;
    }
    double limit = 0.0;
    if (convertStringToValue(text, limit, ERoundType::Up) != RE_Error::NoError)
        return;
    m_lowerLimit = limit;
    m_minRangeText = convertValueToString(limit);
}

void TKQRealEdit::SetMaxRange(const QString &text)
{
    if (m_loading) {
        m_rawMaxRange = text;
        return;
    }
    double limit = 0.0;
    if (convertStringToValue(text, limit, ERoundType::Down) != RE_Error::NoError)
        return;
    m_upperLimit = limit;
    m_maxRangeText = convertValueToString(limit);
}

void TKQRealEdit::SetExponential(bool exponential)
{
    if (exponential == m_exponential)
        return;
    m_exponential = exponential;
    if (!m_loading)
        setText(convertValueToString(m_value));
}

void TKQRealEdit::SetValue(double value)
{
    m_value = roundValue(value, ERoundType::Nearest);
    setText(convertValueToString(m_value));
}

// Clamping before rounding is enough: limits that came through the setters already lie on a
// rounding step, so rounding to the nearest step cannot carry a value past them.
void TKQRealEdit::SetValueWithRangeLimits(double value)
{
    if (m_checkRange && value < m_lowerLimit)
        value = m_lowerLimit;
    else if (m_checkRange && value > m_upperLimit)
        value = m_upperLimit;
    SetValue(value);
}

RE_Error TKQRealEdit::GetValue(double &value) const
{
    double parsed = 0.0;
    const RE_Error error = convertInputStringWithRangeCheck(parsed);
    if (error == RE_Error::NoError)
        value = parsed;
    return error;
}

double TKQRealEdit::GetValue() const
{
    double value = 0.0;
    return GetValue(value) == RE_Error::NoError ? value : 0.0;
}

RE_Error TKQRealEdit::getInputError() const
{
    double parsed = 0.0;
    return convertInputStringWithRangeCheck(parsed);
}

int TKQRealEdit::setTextToValue(bool notify)
{
    // Taken before SetValue rewrites the text, so the colours follow the state before the call.
    const bool wasModified = isModified();
    double parsed = 0.0;
    const RE_Error error = convertInputStringWithRangeCheck(parsed);
    SetValue(error == RE_Error::NoError ? parsed : m_value);
    if (wasModified)
        takeShowColors();
    if (notify)
        DoValueChanged(error == RE_Error::NoError ? m_value : 0.0, error);
    return error == RE_Error::NoError ? 0 : 1;
}

// Ends the loading phase and needs the final digits to be set by then. A text that does not parse
// leaves the earlier limit or value in place. The shown text becomes the held value without a
// range check.
void TKQRealEdit::Loaded()
{
    m_loading = false;
    double number = 0.0;
    if (convertStringToValue(m_rawMinRange, number, ERoundType::Up) == RE_Error::NoError)
        m_lowerLimit = number;
    if (convertStringToValue(m_rawMaxRange, number, ERoundType::Down) == RE_Error::NoError)
        m_upperLimit = number;
    _showLimits();
    if (convertStringToValue(text(), number, ERoundType::Nearest) == RE_Error::NoError)
        m_value = number;
    setText(convertValueToString(m_value));
}

QString TKQRealEdit::convertValueToString(double value) const
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    const sDecimal number = NDecimalText::decimalOf(std::fabs(value));
    const bool negative = value < 0;
    if (m_exponential) {
        // One digit stands before the point and m_digits after it; the exponent is padded to
        // m_digits places, but to no more than 4.
        return scientificText(number, negative, m_digits + 1, m_digits,
                              qMin(m_digits, MAX_EXPONENT_DIGITS));
    }
    return fixedText(number, negative, m_digits);
}

RE_Error TKQRealEdit::convertStringToValue(const QString &text, double &value,
                                          ERoundType roundType) const
{
    const std::optional<double> parsed = NNumberParse::toDouble(text);
    if (!parsed)
        return RE_Error::NotANumber;
    value = roundValue(*parsed, roundType);
    return RE_Error::NoError;
}

// Scales the value so that one step of the last decimal becomes 1, rounds to a whole step and
// scales back. The snap has to come before the rounding, or binary noise could push Up and Down a
// full step too far.
double TKQRealEdit::roundValue(double value, ERoundType roundType) const
{
    const double scaled = value * m_scale;
    // The negated comparison also catches NaN, for which "<" is false; infinities and numbers too
    // large to have a fraction return unchanged as well.
    if (!(std::fabs(scaled) < NO_FRACTION_BOUND))
        return value;
    const double snapped = snapToHalfStep(scaled);
    double steps = 0.0;
    switch (roundType) {
    case ERoundType::Nearest:
        steps = std::trunc(value > 0 ? snapped + 0.5 : snapped - 0.5);   // halves away from 0
        break;
    case ERoundType::Down:
        steps = std::floor(snapped);
        break;
    case ERoundType::Up:
        steps = std::ceil(snapped);
        break;
    }
    return steps / m_scale + 0.0;                 // + 0.0: no negative zero
}

void TKQRealEdit::RealEditSetFocus()
{
    selectAll();
    setFocus();
}

void TKQRealEdit::DoValueChanged(double value, RE_Error error)
{
    emit OnValueChanged(this, value, error);
}

void TKQRealEdit::commitText()
{
    double parsed = 0.0;
    const RE_Error error = convertInputStringWithRangeCheck(parsed);
    SetValue(error == RE_Error::NoError ? parsed : m_value);
    takeShowColors();
    // Passes the held number even for a refused text, where setTextToValue passes 0.
    DoValueChanged(m_value, error);
}

RE_Error TKQRealEdit::convertInputStringWithRangeCheck(double &value) const
{
    const QString shown = text();
    if (shown.isEmpty())
        return RE_Error::Empty;
    double parsed = 0.0;
    if (convertStringToValue(shown, parsed, ERoundType::Nearest) != RE_Error::NoError)
        return RE_Error::NotANumber;
    // The rounded number is compared: with 2 decimals and an upper limit of 10, the text 10.004 is
    // accepted as 10, while 10.006 becomes 10.01 and is refused.
    if (m_checkRange && parsed < m_lowerLimit)
        return RE_Error::BelowMinimum;
    if (m_checkRange && parsed > m_upperLimit)
        return RE_Error::AboveMaximum;
    value = parsed;
    return RE_Error::NoError;
}

void TKQRealEdit::_showLimits()
{
    m_minRangeText = convertValueToString(m_lowerLimit);
    m_maxRangeText = convertValueToString(m_upperLimit);
}
