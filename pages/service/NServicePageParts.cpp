/*
 * Builds the widgets and actions that the file pages have in common: a tool bar, named actions, a
 * file label that refits its text and a fixed-pitch font. Its actions go through makeAction, which
 * attaches them to the page so that their shortcuts follow the page's focus. The edit actions
 * store no target: when triggered, they look up the focused widget and act on it if it lies inside
 * the page. Whatever is created gets a Qt parent that deletes it, so callers hold plain pointers.
 */
#include "NServicePageParts.h"

#include "NFileDialog.h"

#include <QAction>
#include <QEvent>
#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>

namespace
{
enum class EEditStep
{
    Cut,
    Copy,
    Paste,
};

void editFocused(QWidget *page, EEditStep step)
{
    QWidget *focused = QApplication::focusWidget();
    // The focus may be in another window or page, which must stay untouched.
    if (!focused || !page->isAncestorOf(focused))
        return;
    if (auto *line = qobject_cast<QLineEdit *>(focused)) {
        step == EEditStep::Cut ? line->cut() : step == EEditStep::Copy ? line->copy()
                                                                      : line->paste();
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(focused)) {
        step == EEditStep::Cut ? text->cut() : step == EEditStep::Copy ? text->copy()
                                                                      : text->paste();
    }
}

QAction *editAction(QWidget *page, QToolBar *toolBar, const char *name, const QString &text,
                    QKeySequence::StandardKey key, EEditStep step)
{
    QAction *action = NServicePageParts::makeAction(page, name, text);
    action->setShortcut(key);
    // The page is also the context object, so the connection ends with it and the captured pointer
    // cannot outlive it.
    QObject::connect(action, &QAction::triggered, page, [page, step] { editFocused(page, step); });
    toolBar->addAction(action);
    return action;
}
// Shortens the file name of its label anew whenever the label is resized.
class CFileNameFitter : public QObject
{
public:
    explicit CFileNameFitter(QLabel *label) : QObject(label), m_label(label) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The name comes from the tool tip, because the label's own text may already be shortened.
        if (watched == m_label && event->type() == QEvent::Resize)
            NFileDialog::showFileName(m_label, m_label->toolTip());
        // False passes the event on, so the label still handles its resize.
        return false;
    }

private:
    QLabel *const m_label;
};
} // namespace

namespace NServicePageParts
{
QToolBar *makeToolBar(QWidget *parent)
{
    auto *toolBar = new QToolBar(parent);
    toolBar->setObjectName(QStringLiteral("ToolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return toolBar;
}

QAction *makeAction(QWidget *page, const char *name, const QString &text)
{
    auto *action = new QAction(text, page);
    action->setObjectName(QString::fromLatin1(name));
    // This context works through the addAction below: the key acts while the page or a child has
    // the focus.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    page->addAction(action);
    return action;
}

QAction *makeOpenAction(QWidget *page)
{
    QAction *action = makeAction(page, "ACFileOpen", QStringLiteral(u"\u00d6&ffnen..."));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    return action;
}

sFilePanel makeFilePanel(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("PanelFile"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(panel);
    auto *label = new QLabel(panel);
    label->setObjectName(QStringLiteral("LabelFile"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setMinimumWidth(1);              // the name is shortened to whatever width it gets
    label->installEventFilter(new CFileNameFitter(label));
    layout->addWidget(label);
    return {panel, label};
}

QFont listingFont()
{
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    return courier;
}

sEditActions addEditActions(QWidget *page, QToolBar *toolBar)
{
    // A braced list is evaluated from left to right, which fixes the button order as cut, copy,
    // paste.
    return {editAction(page, toolBar, "EditCut", QStringLiteral("&Ausschneiden"),
                       QKeySequence::Cut, EEditStep::Cut),
            editAction(page, toolBar, "EditCopy", QStringLiteral("&Kopieren"),
                       QKeySequence::Copy, EEditStep::Copy),
            editAction(page, toolBar, "EditPaste", QStringLiteral(u"&Einf\u00fcgen"),
                       QKeySequence::Paste, EEditStep::Paste)};
}

} // namespace NServicePageParts
