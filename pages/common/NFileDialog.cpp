/*
 * Turns a page's file request into a configured QFileDialog and returns the chosen path.
 * chooseFile() either hands the request to the given chooser or sets up a real dialog through
 * prepareFileDialog(), which adds the places, the converted name filters, the mode and the preset
 * name before exec(). The added places are taken out again when the dialog emits finished.
 */
#include "NFileDialog.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QUrl>

namespace
{
QString placePath(const QUrl &url)
{
    return QDir::cleanPath(url.toLocalFile());
}

// Qt keeps a dialog's side bar for every later dialog and saves it in the user's Qt settings,
// which all the user's Qt programs read: the places leave the side bar when the dialog is done.
void offerPlaces(QFileDialog &dialog, const QStringList &places)
{
    QList<QUrl> sidebar = dialog.sidebarUrls();
    QStringList shown;
    for (const QUrl &url : std::as_const(sidebar))
        shown << placePath(url);
    QStringList added;
    for (const QString &place : places) {
        const QString path = QDir::cleanPath(place);
        // Both sides are cleaned paths, so "C:/data/" matches "C:/data". As shown grows with each
        // addition, a place given twice is added once.
        if (shown.contains(path))
            continue;                       // an entry of the user's own stays
        sidebar << QUrl::fromLocalFile(path);
        shown << path;
        added << path;
    }
    if (added.isEmpty())
        return;
    dialog.setSidebarUrls(sidebar);
    // The side bar is read again at the end, so entries changed while the dialog was open are kept
    // and only the paths added here go.
    QObject::connect(&dialog, &QDialog::finished, &dialog, [&dialog, added] {
        QList<QUrl> kept;
        for (const QUrl &url : dialog.sidebarUrls()) {
            if (!added.contains(placePath(url)))
                kept << url;
        }
        dialog.setSidebarUrls(kept);
    });
}
} // namespace

namespace NFileDialog
{
QStringList qtNameFilters(const QString &filter)
{
    static const QRegularExpression PATTERN_SEPARATORS(QStringLiteral("[;,\\s]+"));
    static const QRegularExpression SHOWN_PATTERNS(QStringLiteral("\\s*\\([^()]*\\)$"));
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Walks the parts in twos; a last part without a partner is dropped. "Text
    // (*.txt)|*.txt;*.csv" gives the single entry "Text (*.txt *.csv)".
    for (qsizetype pair = 0; pair + 1 < parts.size(); pair += 2) {
        // Qt takes the patterns, separated by blanks, from the last parentheses of an entry
        QString description = parts[pair].trimmed();
        description.remove(SHOWN_PATTERNS);
        const QStringList patterns =
            parts[pair + 1].split(PATTERN_SEPARATORS, Qt::SkipEmptyParts);
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(u' '));
    }
    return filters;
}

void prepareFileDialog(QFileDialog &dialog, const sFileDialog &request)
{
    dialog.setDirectory(request.directory);
    offerPlaces(dialog, request.places);
    dialog.setNameFilters(qtNameFilters(request.filter));
    const QStringList filters = dialog.nameFilters();
    // An index out of range leaves the dialog's own choice of filter.
    if (request.filterIndex >= 0 && request.filterIndex < filters.size())
        dialog.selectNameFilter(filters[request.filterIndex]);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Drops the dot: ".txt" becomes "txt", and an empty extension stays empty.
    dialog.setDefaultSuffix(request.defaultExtension.mid(1));
    dialog.selectFile(request.fileName);
}

QString chooseFile(QWidget *parent, const sFileDialog &request, const FFileChooser &chooser)
{
    if (chooser)
        return chooser(request);
    QFileDialog dialog(parent);
    prepareFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void showFileName(QLabel *label, const QString &fileName)
{
    label->setToolTip(fileName);
    // Shortened for the width the label has now; after a resize the caller has to call again.
    label->setText(label->fontMetrics().elidedText(fileName, Qt::ElideMiddle,
                                                   label->contentsRect().width()));
}
} // namespace NFileDialog
