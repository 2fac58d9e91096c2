#pragma once

#include "qvndevforms_export.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QFont;
class QFrame;
class QLabel;
class QObject;
class QToolBar;
class QWidget;

// What the file pages of the service tree share: the tool bar with its edit actions and the
// file label (the file dialog is NFileDialog's).
namespace NServicePageParts
{
/// The tool bar of a page: captions, no pictures.
QVNDEVFORMS_EXPORT QToolBar *makeToolBar(QWidget *parent);
/// An action of the page by its object name; its shortcut acts while the page has the focus.
QVNDEVFORMS_EXPORT QAction *makeAction(QWidget *page, const char *name, const QString &text);
/// "ACFileOpen" ("Öffnen...", Ctrl+O).
QVNDEVFORMS_EXPORT QAction *makeOpenAction(QWidget *page);

/// The edit actions "EditCut", "EditCopy" and "EditPaste" (Ctrl+X, Ctrl+C, Ctrl+V) on the
/// tool bar; each acts on the focused edit of the page.
struct sEditActions
{
    QAction *cut = nullptr;
    QAction *copy = nullptr;
    QAction *paste = nullptr;
};
QVNDEVFORMS_EXPORT sEditActions addEditActions(QWidget *page, QToolBar *toolBar);

/// "PanelFile" with the bold label "LabelFile", which shortens its name anew when resized
/// (NFileDialog::showFileName with the label's hint).
struct sFilePanel
{
    QFrame *panel = nullptr;
    QLabel *label = nullptr;
};
QVNDEVFORMS_EXPORT sFilePanel makeFilePanel(QWidget *parent);
/// Courier New, or another fixed-pitch font where it is missing.
QVNDEVFORMS_EXPORT QFont listingFont();
} // namespace NServicePageParts
