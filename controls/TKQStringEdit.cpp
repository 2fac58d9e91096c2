/*
 * Keeps a committed text apart from the one being typed: a user's commit takes the shown text
 * whole, while SetString and a commit by program cut it to MaxChar first.
 */
#include "TKQStringEdit.h"

TKQStringEdit::TKQStringEdit(QWidget *parent)
    : TKQBaseEdit(parent)
{
}

void TKQStringEdit::SetMaxChar(int maxChar)
{
    if (maxChar >= 0)
        m_maxChar = maxChar;
}

void TKQStringEdit::SetString(const QString &text)
{
    m_string = text.left(m_maxChar);
    setText(m_string);
}

int TKQStringEdit::setTextToValue(bool notify)
{
    const bool wasModified = isModified();
    SetString(text());
    if (wasModified)
        takeShowColors();
    if (notify)
        DoStringChanged(text());
    return 0;
}

void TKQStringEdit::DoStringChanged(const QString &text)
{
    emit OnStringChanged(this, text);
}

void TKQStringEdit::commitText()
{
    m_string = text();                 // in full: pasted text may be longer than MaxChar
    takeShowColors();
    DoStringChanged(m_string);
}

bool TKQStringEdit::acceptsCharacter(QChar key) const
{
    // At the limit Backspace and Enter still pass, so a full edit can be shortened and committed.
    return text().size() < m_maxChar || key == QChar(KEY_BACKSPACE) || key == QChar(KEY_ENTER);
}
