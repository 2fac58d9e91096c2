#pragma once

#include "lumicontrols_export.h"

#include <QColor>
#include <QLineEdit>

class QFocusEvent;
class QKeyEvent;

// The commit moments and colours shared by the single-line value edits: Enter always commits,
// losing the focus commits only a changed text; edit colours while the user types, show colours
// once committed. The owner's key handler (OnKeyPress) sees every typed character and may change
// or drop it; on Enter it runs after the commit.
class LUMICONTROLS_EXPORT TKQBaseEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QColor EditBackColor READ EditBackColor WRITE SetEditBackColor)
    Q_PROPERTY(QColor EditFontColor READ EditFontColor WRITE SetEditFontColor)
    Q_PROPERTY(QColor ShowBackColor READ ShowBackColor WRITE SetShowBackColor)
    Q_PROPERTY(QColor ShowFontColor READ ShowFontColor WRITE SetShowFontColor)

public:
    static constexpr char16_t KEY_BACKSPACE = 8;
    static constexpr char16_t KEY_ENTER = 13;

    explicit TKQBaseEdit(QWidget *parent = nullptr);

    QColor EditBackColor() const { return m_editBackColor; }
    QColor EditFontColor() const { return m_editFontColor; }
    QColor ShowBackColor() const { return m_showBackColor; }
    QColor ShowFontColor() const { return m_showFontColor; }
    void SetEditBackColor(const QColor &color);          ///< used while modified
    void SetEditFontColor(const QColor &color);          ///< used while modified
    void SetShowBackColor(const QColor &color);          ///< applied at once
    void SetShowFontColor(const QColor &color);          ///< applied at once

    void setCompoId(unsigned id) { m_compoId = int(id); }
    int getCompoId() const { return m_compoId; }

    /// Background and text colour of an edit; the disabled look stays the style's.
    static void applyColors(QWidget &widget, const QColor &back, const QColor &font);

signals:
    /// A typed character (Enter 13, backspace 8) before the edit takes it; the owner may change
    /// it or drop it by setting it to 0.
    void OnKeyPress(QObject *sender, QChar &key);
    /// After every change of the text, once the edit has chosen its colours.
    void OnChange(QObject *sender);

protected:
    /// Takes the shown text as the committed value and raises the control's event.
    virtual void commitText() = 0;
    /// False: the typed character is dropped before the owner sees it.
    virtual bool acceptsCharacter(QChar key) const;
    /// Clears the modified flag and shows the show colours.
    void takeShowColors();

    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void Change();

    QColor m_editBackColor = Qt::white;
    QColor m_editFontColor = Qt::black;
    QColor m_showBackColor = Qt::white;
    QColor m_showFontColor = Qt::black;
    int m_compoId = -1;
};

/// The character a key press types in the class library's sense: Enter, backspace or one
/// printable character; a null character for keys that type nothing (arrows, shortcuts).
LUMICONTROLS_EXPORT QChar typedCharacter(const QKeyEvent &event);
