#pragma once

#include "lumicontrols_export.h"

#include <QColor>
#include <QComboBox>
#include <QList>
#include <QString>

class QAbstractItemDelegate;
class QPaintEvent;

// Drop-down list whose items carry an integer value beside their text ("text=value"). An item
// text may end in a comment in round brackets, drawn in CommentTextColor by an owner-drawn box.
// A free text (ExternalText) can stand in the edit part for a value no item carries, and the
// box can look disabled while it still shows its hint.
class LUMICONTROLS_EXPORT TKQComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QColor CommentTextColor READ CommentTextColor WRITE setCommentTextColor)
    Q_PROPERTY(QColor ExternalTextColor READ ExternalTextColor WRITE setExternalTextColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(bool AlwaysShowComment READ AlwaysShowComment WRITE SetAlwaysShowComment)
    Q_PROPERTY(QString ExternalText READ ExternalText WRITE setExternalText)
    Q_PROPERTY(bool DisabledWithHint READ DisabledWithHint WRITE SetDisabledWithHint)
    Q_PROPERTY(int ItemIndex READ currentIndex WRITE setNewItemIndex)
    Q_PROPERTY(bool OwnerDraw READ OwnerDraw WRITE SetOwnerDraw)

public:
    static constexpr int DROP_DOWN_MARGIN = 12;

    explicit TKQComboBox(QWidget *parent = nullptr);

    QColor CommentTextColor() const { return m_commentTextColor; }
    QColor ExternalTextColor() const { return m_externalTextColor; }
    QColor FontColor() const { return m_fontColor; }
    bool AlwaysShowComment() const { return m_alwaysShowComment; }
    QString ExternalText() const { return m_externalText; }
    bool DisabledWithHint() const { return m_disabledWithHint; }
    bool OwnerDraw() const { return m_ownerDraw; }
    /// True while the edit part shows ExternalText in place of the selected item.
    bool showsExternalText() const { return m_showExternalText; }

    void setCommentTextColor(const QColor &color);
    void setExternalTextColor(const QColor &color);
    void SetFontColor(const QColor &color);
    void SetAlwaysShowComment(bool alwaysShowComment);
    /// Looks disabled (CommentTextColor) and takes no clicks, keys or focus; the hint still shows.
    void SetDisabledWithHint(bool disabledWithHint);
    /// Owner-drawn: the list draws the comment half in CommentTextColor and the edit part shows
    /// the plain half only (both halves with AlwaysShowComment).
    void SetOwnerDraw(bool ownerDraw);
    void setNewItemIndex(int index);

    /// "text=value" adds the item text with its value; a text without a value is a plain item.
    void AddValueString(const QString &text);
    /// The value of the selected item; false and -1 for a plain item or no selection.
    [[nodiscard]] bool GetValueOfActualString(int &value) const;
    /// Selects the first item carrying the value and returns its text; an empty text (selection
    /// unchanged) when no item carries it. Raises no OnChange.
    QString SetValue(int value);
    /// Removes all items and all values.
    void Clear();
    /// Selects item 0 and shows the text in its place.
    void setExternalText(const QString &text);

    /// The text before the last "(" (all of it without one).
    static QString getPlainText(const QString &text);
    /// The text from the last "(" on (empty without one).
    static QString getCommentText(const QString &text);
    /// Sets the drop-down list's width to hold the widest item and returns it.
    int calcComboBoxMaxWidth();

    void setCompoId(unsigned id) { m_compoId = int(id); }
    int getCompoId() const { return m_compoId; }

    void showPopup() override;

signals:
    /// The user chose an item.
    void OnChange(TKQComboBox *sender);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct sValueEntry
    {
        int value = 0;
        QString text;
    };

    void Change();
    QColor _textColor(const QColor &enabledColor) const;

    QList<sValueEntry> m_values;
    QAbstractItemDelegate *m_styleDelegate = nullptr;      // child: the style's list look
    QAbstractItemDelegate *m_commentDelegate = nullptr;    // child: the owner-drawn list
    QColor m_commentTextColor = QColor(128, 128, 128);
    QColor m_externalTextColor = Qt::blue;
    QColor m_fontColor = Qt::blue;
    QColor m_savedFontColor;
    Qt::FocusPolicy m_savedFocusPolicy = Qt::StrongFocus;
    QString m_externalText;
    bool m_alwaysShowComment = false;
    bool m_showExternalText = true;
    bool m_selectByValue = false;
    bool m_disabledWithHint = false;
    bool m_ownerDraw = false;
    int m_compoId = -1;
};
