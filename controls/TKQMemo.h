#pragma once

#include "lumicontrols_export.h"

#include <QColor>
#include <QPlainTextEdit>

class QFocusEvent;
class QKeyEvent;

// Multi-line edit with the colours and commit moments of the value edits; a commit raises
// OnMemoChanged without a value.
class LUMICONTROLS_EXPORT TKQMemo : public QPlainTextEdit
{
    Q_OBJECT
    Q_PROPERTY(QColor EditBackColor READ EditBackColor WRITE SetEditBackColor)
    Q_PROPERTY(QColor EditFontColor READ EditFontColor WRITE SetEditFontColor)
    Q_PROPERTY(QColor ShowBackColor READ ShowBackColor WRITE SetShowBackColor)
    Q_PROPERTY(QColor ShowFontColor READ ShowFontColor WRITE SetShowFontColor)
    Q_PROPERTY(bool WantReturns READ WantReturns WRITE SetWantReturns)

public:
    explicit TKQMemo(QWidget *parent = nullptr);

    QColor EditBackColor() const { return m_editBackColor; }
    QColor EditFontColor() const { return m_editFontColor; }
    QColor ShowBackColor() const { return m_showBackColor; }
    QColor ShowFontColor() const { return m_showFontColor; }
    void SetEditBackColor(const QColor &color) { m_editBackColor = color; }
    void SetEditFontColor(const QColor &color) { m_editFontColor = color; }
    void SetShowBackColor(const QColor &color);          ///< applied at once
    void SetShowFontColor(const QColor &color);          ///< applied at once
    /// False: Enter only commits and inserts no line break.
    bool WantReturns() const { return m_wantReturns; }
    void SetWantReturns(bool wantReturns) { m_wantReturns = wantReturns; }

    /// All lines as one text, joined with line breaks.
    QString GetAsOneString() const;
    /// Replaces all lines; "\r\n" and "\r" count as line breaks.
    void SetAsOneString(const QString &text);

    void setCompoId(unsigned id) { m_compoId = int(id); }
    int getCompoId() const { return m_compoId; }

signals:
    void OnMemoChanged(TKQMemo *sender);
    /// A typed character (Enter 13, backspace 8) before the memo takes it; the owner may change
    /// it or drop it by setting it to 0.
    void OnKeyPress(QObject *sender, QChar &key);
    void OnChange(QObject *sender);

protected:
    virtual void DoMemoChanged();
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void Change();
    void _commit();
    bool isModified() const;

    QColor m_editBackColor = Qt::white;
    QColor m_editFontColor = Qt::black;
    QColor m_showBackColor = Qt::white;
    QColor m_showFontColor = Qt::black;
    bool m_wantReturns = true;
    int m_compoId = -1;
};
