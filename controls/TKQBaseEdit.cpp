/*
 * Filters typed keys, commits the text and switches colours for a single-line edit whose subclass
 * supplies commitText. A typed character goes through acceptsCharacter and OnKeyPress before
 * QLineEdit gets it, while keys that type nothing go straight to QLineEdit. Qt's modified flag
 * drives the rest: focusOutEvent commits when it is set, Change picks the colours by it and
 * takeShowColors clears it.
 */
#include "TKQBaseEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>

QChar typedCharacter(const QKeyEvent &event)
{
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return QChar(TKQBaseEdit::KEY_ENTER);
    if (event.key() == Qt::Key_Backspace)
        return QChar(TKQBaseEdit::KEY_BACKSPACE);
    // Tested after Enter and backspace, so these two are reported even with Ctrl held.
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return QChar();
    const QString text = event.text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return QChar();
    return text.at(0);
}

TKQBaseEdit::TKQBaseEdit(QWidget *parent)
    : QLineEdit(parent)
{
    applyColors(*this, Qt::white, m_showFontColor);
    connect(this, &QLineEdit::textChanged, this, &TKQBaseEdit::Change);
}

void TKQBaseEdit::SetEditBackColor(const QColor &color)
{
    m_editBackColor = color;
}

void TKQBaseEdit::SetEditFontColor(const QColor &color)
{
    m_editFontColor = color;
}

void TKQBaseEdit::SetShowBackColor(const QColor &color)
{
    m_showBackColor = color;
    // The font colour is read back from the palette, so whichever one is on show at the moment
    // stays.
    applyColors(*this, m_showBackColor, palette().color(QPalette::Active, QPalette::Text));
}

void TKQBaseEdit::SetShowFontColor(const QColor &color)
{
    m_showFontColor = color;
    applyColors(*this, palette().color(QPalette::Active, QPalette::Base), m_showFontColor);
}

void TKQBaseEdit::applyColors(QWidget &widget, const QColor &back, const QColor &font)
{
    QPalette colors = widget.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colors.setColor(group, QPalette::Base, back);
        colors.setColor(group, QPalette::Text, font);
    }
    widget.setPalette(colors);
}

bool TKQBaseEdit::acceptsCharacter(QChar) const
{
    return true;
}

void TKQBaseEdit::takeShowColors()
{
    setModified(false);
    applyColors(*this, m_showBackColor, m_showFontColor);
}

void TKQBaseEdit::keyPressEvent(QKeyEvent *event)
{
    const QChar typed = typedCharacter(*event);
    if (typed.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Enter and backspace are checked as well: an override that refuses KEY_ENTER also stops the
    // commit below.
    QChar key = acceptsCharacter(typed) ? typed : QChar();
    if (key == QChar(KEY_ENTER))
        commitText();
    emit OnKeyPress(this, key);
    event->accept();
    if (key.isNull() || key == QChar(KEY_ENTER))
        return;                                   // Enter is never passed on
    if (key == typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The handler put in another character, say '.' for ',': QLineEdit inserts the text of a
    // substitute event, as the original still carries the old one.
    QKeyEvent changed(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(), QString(key));
    QLineEdit::keyPressEvent(&changed);
}

void TKQBaseEdit::focusOutEvent(QFocusEvent *event)
{
    // a context menu takes the focus only for a moment, the user is still typing
    if (event->reason() != Qt::PopupFocusReason && isModified())
        commitText();
    QLineEdit::focusOutEvent(event);
}

void TKQBaseEdit::Change()
{
    if (hasFocus()) {
        applyColors(*this, m_editBackColor, m_editFontColor);
        // setText() from code clears the modified flag, so a value set while the edit has the
        // focus appears in the show colours.
        if (!isModified())
            applyColors(*this, m_showBackColor, m_showFontColor);
    }
    emit OnChange(this);
}
