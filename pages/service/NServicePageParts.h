#pragma once

#include "qvndevforms_export.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QFileDialog;
class QFont;
class QFrame;
class QLabel;
class QObject;
class QToolBar;
class QWidget;

// What the file pages of the service tree share: the file dialog, with a hook through which
// tests answer it, the edit actions of the tool bar and the file label.
namespace NServicePageParts
{
/// What a page asks of its file dialog.
struct sFileDialog
{
    bool save = false;
    QString directory;
    QString fileName;               ///< preset name, empty for none
    QString filter;                 ///< pairs "description |patterns" joined by '|'
    int filterIndex = 0;            ///< the entry preselected, from 0
    QString defaultExtension;       ///< with the dot; empty for none
};
/// The chosen path; empty when the dialog was cancelled.
using FFileChooser = std::function<QString(const sFileDialog &request)>;

/// The Qt name filters of a filter of pairs: each description, without the patterns it
/// shows, then its patterns (separated by ';' or ',' in the pair) in parentheses.
[[nodiscard]] QVNDEVFORMS_EXPORT QStringList qtNameFilters(const QString &filter);
/// The dialog set up as asked, not yet shown.
QVNDEVFORMS_EXPORT void prepareFileDialog(QFileDialog &dialog, const sFileDialog &request);
/// The chooser's answer, or the real dialog's when there is no chooser.
[[nodiscard]] QVNDEVFORMS_EXPORT QString chooseFile(QWidget *parent,
                                                   const sFileDialog &request,
                                                   const FFileChooser &chooser);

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
/// (showFileName with the label's hint).
struct sFilePanel
{
    QFrame *panel = nullptr;
    QLabel *label = nullptr;
};
QVNDEVFORMS_EXPORT sFilePanel makeFilePanel(QWidget *parent);
/// Courier New, or another fixed-pitch font where it is missing.
QVNDEVFORMS_EXPORT QFont listingFont();

/// The file name shortened in the middle to the label's width; the whole name as its hint.
QVNDEVFORMS_EXPORT void showFileName(QLabel *label, const QString &fileName);
} // namespace NServicePageParts
