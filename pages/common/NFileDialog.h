#pragma once

#include "qvnpageparts_export.h"

#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QLabel;
class QWidget;

// The file dialog of the pages, with a hook through which tests answer it, and the label
// that shows the chosen file.
namespace NFileDialog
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
    QStringList places;             ///< folders offered in the side bar of this dialog only
};
/// The chosen path; empty when the dialog was cancelled.
using FFileChooser = std::function<QString(const sFileDialog &request)>;

/// The Qt name filters of a filter of pairs: each description, without the patterns it
/// shows, then its patterns (separated by ';' or ',' in the pair) in parentheses.
[[nodiscard]] QVNPAGEPARTS_EXPORT QStringList qtNameFilters(const QString &filter);
/// The dialog set up as asked, not yet shown. The places leave its side bar when it is done
/// (accepted or rejected), so the side bar Qt saves for later dialogs stays as it was.
QVNPAGEPARTS_EXPORT void prepareFileDialog(QFileDialog &dialog, const sFileDialog &request);
/// The chooser's answer, or the real dialog's when there is no chooser.
[[nodiscard]] QVNPAGEPARTS_EXPORT QString chooseFile(QWidget *parent,
                                                    const sFileDialog &request,
                                                    const FFileChooser &chooser);
/// The file name shortened in the middle to the label's width; the whole name as its hint.
QVNPAGEPARTS_EXPORT void showFileName(QLabel *label, const QString &fileName);
} // namespace NFileDialog
