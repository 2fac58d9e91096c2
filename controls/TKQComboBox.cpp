/*
 * Draws a combo box whose item texts may end in a bracketed comment with a colour of its own, and
 * ties integer values to item texts. AddValueString feeds two stores, the Qt items and m_values,
 * which SetValue and GetValueOfActualString join again by text, not by index. paintEvent shows the
 * current item or, while m_showExternalText is set, a text from outside the list; SetValue,
 * setNewItemIndex and a choice by the user end that state. While m_disabledWithHint is set,
 * event() and showPopup hold back input.
 */
#include "TKQComboBox.h"

#include "NNumberParse.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace
{
constexpr int TEXT_INDENT = 1;
constexpr int LIST_ROW_PADDING = 4;

// The owner-drawn list: the plain half of an item in the font colour, its comment in
// CommentTextColor; a selected item in the highlight colours.
class CCommentItemDelegate : public QStyledItemDelegate
{
public:
    explicit CCommentItemDelegate(TKQComboBox *box)
        : QStyledItemDelegate(box)
        , m_box(box)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        const bool selected = option.state & QStyle::State_Selected;
        const QRect textRect = option.rect.adjusted(TEXT_INDENT, 0, 0, 0);
        constexpr int ALIGN = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        painter->save();
        painter->setFont(option.font);
        if (selected) {
            painter->fillRect(option.rect, option.palette.highlight());
            painter->setPen(option.palette.color(QPalette::HighlightedText));
            painter->drawText(textRect, ALIGN, text);
        } else {
            painter->fillRect(option.rect, m_box->palette().base());
            const QString plain = TKQComboBox::getPlainText(text);
            painter->setPen(m_box->FontColor());
            painter->drawText(textRect, ALIGN, plain);
            // The comment starts where the plain text ends; for "Speed (rpm)" the plain half
            // "Speed " keeps its blank and so the gap.
            const int commentLeft = option.rect.left()
                                    + option.fontMetrics.horizontalAdvance(plain) + TEXT_INDENT;
            painter->setPen(m_box->CommentTextColor());
            painter->drawText(QRect(commentLeft, textRect.top(), option.rect.right() - commentLeft,
                                    textRect.height()),
                              ALIGN, TKQComboBox::getCommentText(text));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, LIST_ROW_PADDING);
    }

private:
    TKQComboBox *m_box;          // borrowed: the box owns this delegate
};

bool isDroppedWhileDisabledWithHint(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    // The widget can still hold the focus it had before the mode began, so keys have to be dropped
    // too.
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::FocusIn:
        return true;
    default:
        return false;                        // mouse moves and tool tips: the hint still shows
    }
}
} // namespace

TKQComboBox::TKQComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // made here, not in the initialiser list: a new child sends an event to event(), which
    // reads the members
    m_styleDelegate = itemDelegate();
    m_commentDelegate = new CCommentItemDelegate(this);
    SetFontColor(Qt::blue);
    // activated comes from a choice by the user, even of the current item, and not from
    // setCurrentIndex(), so SetValue and setNewItemIndex raise no OnChange.
    connect(this, &QComboBox::activated, this, &TKQComboBox::Change);
}

void TKQComboBox::setCommentTextColor(const QColor &color)
{
    m_commentTextColor = color;
    update();
}

void TKQComboBox::setExternalTextColor(const QColor &color)
{
    m_externalTextColor = color;
    update();
}

void TKQComboBox::SetFontColor(const QColor &color)
{
    m_fontColor = color;
    QPalette colors = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colors.setColor(group, QPalette::Text, color);
        colors.setColor(group, QPalette::ButtonText, color);
        colors.setColor(group, QPalette::WindowText, color);
    }
    setPalette(colors);
    update();
}

void TKQComboBox::SetAlwaysShowComment(bool alwaysShowComment)
{
    m_alwaysShowComment = alwaysShowComment;
    update();
}

// Imitates a disabled box while Qt still treats it as enabled, so that tool tips keep coming: the
// text takes the comment colour, and the focus policy and event() shut out input.
void TKQComboBox::SetDisabledWithHint(bool disabledWithHint)
{
    // A second call with true would save the comment colour as the font colour and lose the real
    // one.
    if (disabledWithHint == m_disabledWithHint)
        return;
    m_disabledWithHint = disabledWithHint;
    if (disabledWithHint) {
        hidePopup();
        m_savedFontColor = m_fontColor;
        m_savedFocusPolicy = focusPolicy();
        SetFontColor(m_commentTextColor);
        setFocusPolicy(Qt::NoFocus);
    } else {
        SetFontColor(m_savedFontColor);
        setFocusPolicy(m_savedFocusPolicy);
    }
}

void TKQComboBox::SetOwnerDraw(bool ownerDraw)
{
    m_ownerDraw = ownerDraw;
    setItemDelegate(ownerDraw ? m_commentDelegate : m_styleDelegate);
    update();
}

void TKQComboBox::setNewItemIndex(int index)
{
    // While the flag is set paintEvent hides the current item, so a bare setCurrentIndex() would
    // change the selection without showing it.
    m_showExternalText = false;
    setCurrentIndex(index);
    update();
}

// Splits at the last '=': "Red = 5" adds the item "Red" with the value 5, "a=b=7" the item "a=b"
// with 7. Without a number behind the '=' the text is added whole and gets no value, so m_values
// can be shorter than the item list. An empty text adds nothing.
void TKQComboBox::AddValueString(const QString &text)
{
    // Read before adding, because QComboBox selects the first item put into an empty box.
    const int selected = currentIndex();
    const qsizetype separator = text.lastIndexOf(u'=');
    if (separator >= 0) {
        const QString itemText = text.left(separator).trimmed();
        const std::optional<qint32> value
            = NNumberParse::toInt32(text.mid(separator + 1).trimmed());
        if (value) {
            m_values.append(sValueEntry{*value, itemText});
            addItem(itemText);
        } else {
            addItem(text);
        }
    } else if (!text.isEmpty()) {
        addItem(text);
    }
    if (selected < 0)
        setCurrentIndex(-1);                 // adding an item selects nothing
}

bool TKQComboBox::GetValueOfActualString(int &value) const
{
    // -1 can also be a stored value, so the return value tells whether one was found.
    value = -1;
    if (currentIndex() < 0)
        return false;
    const QString selectedText = currentText();
    for (const sValueEntry &entry : m_values) {
        if (entry.text == selectedText) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

// Returns the text of the entry it selected, or an empty string when no entry or no item fits; the
// selection then stays as it was, but an external text is gone in either case.
QString TKQComboBox::SetValue(int value)
{
    m_showExternalText = false;
    update();
    QString found;
    for (const sValueEntry &entry : m_values) {
        if (entry.value == value && !entry.text.isEmpty()) {
            found = entry.text;
            break;
        }
    }
    if (found.isEmpty())
        return found;
    const int index = findText(found, Qt::MatchFixedString);    // exact, any letter case
    if (index < 0)
        return QString();
    m_selectByValue = true;
    setCurrentIndex(index);
    m_selectByValue = false;
    return found;
}

void TKQComboBox::Clear()
{
    clear();
    // Left-over entries would give new items with an old text the old value.
    m_values.clear();
}

void TKQComboBox::setExternalText(const QString &text)
{
    // Has to come first, as it clears the flag set below. Item 0 becomes the selection, so
    // GetValueOfActualString answers for it while the external text is shown.
    setNewItemIndex(0);
    m_showExternalText = true;
    m_externalText = text;
    update();
}

QString TKQComboBox::getPlainText(const QString &text)
{
    // The last bracket counts: "A (x) (y)" gives "A (x) " here and "(y)" in getCommentText.
    const qsizetype bracket = text.lastIndexOf(u'(');
    return bracket < 0 ? text : text.left(bracket);
}

QString TKQComboBox::getCommentText(const QString &text)
{
    const qsizetype bracket = text.lastIndexOf(u'(');
    return bracket < 0 ? QString() : text.mid(bracket);
}

int TKQComboBox::calcComboBoxMaxWidth()
{
    const QFontMetrics metrics(font());
    int result = width();
    for (int i = 0; i < count(); ++i) {
        const int textWidth = metrics.horizontalAdvance(itemText(i));
        if (textWidth > result)
            result = textWidth + DROP_DOWN_MARGIN;
    }
    view()->setMinimumWidth(result);
    return result;
}

void TKQComboBox::showPopup()
{
    if (m_disabledWithHint)
        return;
    // Measured at each opening, since items, font and width can change in between.
    calcComboBoxMaxWidth();
    QComboBox::showPopup();
}

bool TKQComboBox::event(QEvent *event)
{
    if (m_disabledWithHint && isDroppedWhileDisabledWithHint(event->type())) {
        // Accepting stops the event from going on to the parent, so a wheel turn does not scroll a
        // surrounding area.
        event->accept();
        return true;
    }
    return QComboBox::event(event);
}

void TKQComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Taken before the option is blanked; the style then draws the box without text and the code
    // below adds it.
    const QString source = m_showExternalText ? m_externalText : option.currentText;
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);

    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                QStyle::SC_ComboBoxEditField, this);
    const QRect textRect = field.adjusted(TEXT_INDENT, 0, 0, 0);
    constexpr int ALIGN = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    const bool selected = hasFocus() && isEnabled();
    if (selected)
        painter.fillRect(field, palette().highlight());
    // Without owner drawing the whole text has one colour and m_alwaysShowComment has no effect.
    if (!m_ownerDraw) {
        const QColor color = m_showExternalText ? m_externalTextColor
                             : selected         ? palette().color(QPalette::HighlightedText)
                                                : m_fontColor;
        painter.setPen(_textColor(color));
        painter.drawText(textRect, ALIGN, source);
        return;
    }
    const QString plain = getPlainText(source);
    if (selected) {
        // selected implies an enabled box, so _textColor is not needed; an external text keeps its
        // colour even on the highlight.
        painter.setPen(m_showExternalText ? m_externalTextColor
                                          : palette().color(QPalette::HighlightedText));
        painter.drawText(textRect, ALIGN, m_alwaysShowComment ? source : plain);
        return;
    }
    painter.setPen(_textColor(m_showExternalText ? m_externalTextColor : m_fontColor));
    painter.drawText(textRect, ALIGN, plain);
    if (m_alwaysShowComment) {
        const int commentLeft = textRect.left() + painter.fontMetrics().horizontalAdvance(plain);
        painter.setPen(_textColor(m_showExternalText ? m_externalTextColor
                                                     : m_commentTextColor));
        painter.drawText(QRect(commentLeft, textRect.top(), textRect.right() - commentLeft,
                               textRect.height()),
                         ALIGN, getCommentText(source));
    }
}

void TKQComboBox::Change()
{
    m_showExternalText = false;
    update();
    if (!m_selectByValue)
        emit OnChange(this);
}

QColor TKQComboBox::_textColor(const QColor &enabledColor) const
{
    // The disabled colour comes from the palette group that SetFontColor leaves alone.
    return isEnabled() ? enabledColor : palette().color(QPalette::Disabled, QPalette::Text);
}
