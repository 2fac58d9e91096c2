#pragma once

#include "TKQBaseEdit.h"
#include "lumicontrols_export.h"

#include <QString>

// Edit for one text parameter. The committed text changes only by a commit (Enter, or leaving
// after a change), SetString and setTextToValue; typing stops at MaxChar characters.
class LUMICONTROLS_EXPORT TKQStringEdit : public TKQBaseEdit
{
    Q_OBJECT
    Q_PROPERTY(int MaxChar READ MaxChar WRITE SetMaxChar)

public:
    static constexpr int DEFAULT_MAX_CHAR = 255;

    explicit TKQStringEdit(QWidget *parent = nullptr);

    int MaxChar() const { return m_maxChar; }
    void SetMaxChar(int maxChar);               ///< ignored below 0

    /// The committed text, not what is being typed.
    QString GetString() const { return m_string; }
    /// Cut to MaxChar, committed and shown. No event.
    void SetString(const QString &text);
    /// Commits the shown text by program, cut to MaxChar; the event only when notify.
    /// Always 0.
    int setTextToValue(bool notify);

signals:
    void OnStringChanged(TKQStringEdit *sender, const QString &newString);

protected:
    virtual void DoStringChanged(const QString &text);
    void commitText() override;
    bool acceptsCharacter(QChar key) const override;

private:
    QString m_string;
    int m_maxChar = DEFAULT_MAX_CHAR;
};
