/*
 * Shows by its colours whether a multi-line text holds uncommitted typing. Typed characters pass
 * through keyPressEvent, where the owner can change or drop them. Enter, or losing the focus after
 * a change, leads to _commit, which clears the document's modified flag, brings back the show
 * colours and raises OnMemoChanged. Change and focusOutEvent rely on that same flag.
 */
#include "TKQMemo.h"

#include "TKQBaseEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QTextDocument>

TKQMemo::TKQMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    TKQBaseEdit::applyColors(*this, Qt::white, m_showFontColor);
    connect(this, &QPlainTextEdit::textChanged, this, &TKQMemo::Change);
}

void TKQMemo::SetShowBackColor(const QColor &color)
{
    m_showBackColor = color;
    // The current text colour is passed back in, so that setting the background leaves it as it
    // is.
    TKQBaseEdit::applyColors(*this, color, palette().color(QPalette::Active, QPalette::Text));
}

void TKQMemo::SetShowFontColor(const QColor &color)
{
    m_showFontColor = color;
    TKQBaseEdit::applyColors(*this, palette().color(QPalette::Active, QPalette::Base), color);
}

QString TKQMemo::GetAsOneString() const
{
    return toPlainText();
}

void TKQMemo::SetAsOneString(const QString &text)
{
    QString lines = text;
    // The pair goes first; replacing a lone "\r" first would turn one "\r\n" into two line breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    setPlainText(lines);
}

void TKQMemo::DoMemoChanged()
{
    emit OnMemoChanged(this);
}

void TKQMemo::keyPressEvent(QKeyEvent *event)
{
    const QChar typed = typedCharacter(*event);
    if (typed.isNull()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QChar key = typed;
    if (key == QChar(TKQBaseEdit::KEY_ENTER)) {
        _commit();
        if (!m_wantReturns)
            key = QChar();
    }
    // The key goes out by reference and what the slots leave in it decides: 0 drops it, the same
    // character passes the original event on, another character travels in a new event.
    emit OnKeyPress(this, key);
    event->accept();
    if (key.isNull())
        return;
    if (key == typed) {
        QPlainTextEdit::keyPressEvent(event);     // a line break comes after the commit
        return;
    }
    QKeyEvent changed(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(), QString(key));
    QPlainTextEdit::keyPressEvent(&changed);
}

void TKQMemo::focusOutEvent(QFocusEvent *event)
{
    // A popup such as the context menu borrows the focus, so it causes no commit.
    if (event->reason() != Qt::PopupFocusReason && isModified())
        _commit();
    QPlainTextEdit::focusOutEvent(event);
}

void TKQMemo::Change()
{
    if (hasFocus()) {
        TKQBaseEdit::applyColors(*this, m_editBackColor, m_editFontColor);
        if (!isModified())
            TKQBaseEdit::applyColors(*this, m_showBackColor, m_showFontColor);
    }
    emit OnChange(this);
}

void TKQMemo::_commit()
{
    document()->setModified(false);
    TKQBaseEdit::applyColors(*this, m_showBackColor, m_showFontColor);
    DoMemoChanged();
}

bool TKQMemo::isModified() const
{
    return document()->isModified();
}
