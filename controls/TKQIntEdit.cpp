/*
 * Keeps a held integer beside the text shown in the edit. Every read parses the text again through
 * _convertText, while a commit also takes a good text as the held number or puts the held number
 * back. The range is checked when the text is parsed and not in SetValue, so with limits 0 to 100
 * a SetValue(150) is shown but reads back as AboveMaximum.
 */
#include "TKQIntEdit.h"

#include "NNumberParse.h"

namespace
{
constexpr int DECIMAL = 10;
} // namespace

TKQIntEdit::TKQIntEdit(QWidget *parent)
    : TKQBaseEdit(parent)
{
    setText(QStringLiteral("0"));
}

// The two setters keep minimum <= maximum, which qBound needs. To move from 0..100 to 200..300,
// set the maximum first, as a minimum of 200 is ignored while the maximum is still 100.
void TKQIntEdit::SetMinRange(int minimum)
{
    if (minimum <= m_maxRange)
        m_minRange = minimum;
}

void TKQIntEdit::SetMaxRange(int maximum)
{
    if (maximum >= m_minRange)
        m_maxRange = maximum;
}

void TKQIntEdit::SetValue(int value)
{
    m_value = value;
    setText(QString::number(value));
}

void TKQIntEdit::SetValueWithRangeLimits(int value)
{
    if (m_checkRange)
        value = qBound(m_minRange, value, m_maxRange);
    SetValue(value);
}

IE_Error TKQIntEdit::GetValue(int &value) const
{
    int parsed = 0;
    const IE_Error error = _convertText(parsed);
    if (error == IE_Error::NoError)
        value = parsed;
    return error;
}

int TKQIntEdit::GetValue() const
{
    int value = 0;
    return GetValue(value) == IE_Error::NoError ? value : 0;
}

IE_Error TKQIntEdit::getInputError() const
{
    int parsed = 0;
    return _convertText(parsed);
}

int TKQIntEdit::setTextToValue(bool notify)
{
    // Taken before SetValue rewrites the text, so the colours depend on the state before the call.
    const bool wasModified = isModified();
    int parsed = 0;
    const IE_Error error = _convertText(parsed);
    SetValue(error == IE_Error::NoError ? parsed : m_value);
    if (wasModified)
        takeShowColors();
    if (notify)
        DoValueChanged(error == IE_Error::NoError ? m_value : 0, error);
    return error == IE_Error::NoError ? 0 : 1;
}

void TKQIntEdit::IntEditSetFocus()
{
    selectAll();
    setFocus();
}

void TKQIntEdit::DoValueChanged(int value, IE_Error error)
{
    emit OnValueChanged(this, value, error);
}

void TKQIntEdit::commitText()
{
    int parsed = 0;
    const IE_Error error = _convertText(parsed);
    SetValue(error == IE_Error::NoError ? parsed : m_value);
    takeShowColors();
    // A refused text is reported with the held number here, where setTextToValue reports 0.
    DoValueChanged(m_value, error);
}

IE_Error TKQIntEdit::_convertText(int &value) const
{
    const QString shown = text();
    // Must come before the parse: with 0 of 0 characters consumed, an empty text would pass as a
    // number.
    if (shown.isEmpty())
        return IE_Error::Empty;
    const NNumberParse::sParsed32 parsed = NNumberParse::strtol32(shown, DECIMAL);
    if (parsed.consumed != shown.size())
        return IE_Error::NotAnInteger;          // also a text without any digits
    if (m_checkRange && parsed.value < m_minRange)
        return IE_Error::BelowMinimum;
    if (m_checkRange && parsed.value > m_maxRange)
        return IE_Error::AboveMaximum;
    value = int(parsed.value);
    return IE_Error::NoError;
}
