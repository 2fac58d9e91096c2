#pragma once

#include "NFileDialog.h"
#include "NServicePageParts.h"
#include "TBaseFormDev.h"
#include "qvndevforms_export.h"

#include <QFont>
#include <QString>

#include <functional>

class CCustomData;
class QAction;
class QEvent;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QToolBar;

// The data-file viewer: shows a data or motor file as the plain XML text the data-file
// manager makes of it (know-how password masked), or a device catalogue as the catalogue
// reader reads it. It never saves.
class QVNDEVFORMS_EXPORT TDataFileViewForm : public TBaseFormDev
{
    Q_OBJECT

public:
    static constexpr const char *TITLE = "qvn - data file viewer";
    static constexpr const char *FILE_FILTER =
        "quorivanth files (*.qvn, *.mqv) |*.qvn;*.mqv"
        "|quorivanth configuration file (*.qvn) |*.qvn"
        "|quorivanth motor file (*.mqv) | *.mqv"
        "|xml file (*.xml) | *.xml";
    static constexpr const char *TEXT_FILE = "DataFileView";
    static constexpr const char *TEXT_SECTION = "Main";

    /// The font chosen, starting from initial; false when the dialog was cancelled.
    using FFontChooser = std::function<bool(const QFont &initial, QFont &chosen)>;

    /// The data set is borrowed: the file manager reads data files against it.
    TDataFileViewForm(QWidget *owner, CCustomData *data);
    ~TDataFileViewForm() override;

    /// Loads "DataFileView" in the language: 0, or 1 when it fails (texts kept).
    int changeFormTextFile(EGLanguage language) override;
    /// Run in place of the real dialogs; an empty chooser restores them.
    void setFileChooser(NFileDialog::FFileChooser chooser);
    void setFontChooser(FFontChooser chooser);

    /// Prepares the open dialog: four filter entries, the first preselected, in the data
    /// folder.
    void ACFileOpenBeforeExecute();
    /// Shows the file; a missing file changes nothing, and a file that cannot be read is
    /// reported with its reader's message and leaves the view as it was.
    void ACFileOpenAccept(const QString &fileName);
    void ACFontExecute();
    /// Empties the text and the file label; the font stays.
    void ACFileCloseExecute();

private:
    void _buildControls();
    void _buildToolBar();
    void _initTexte();

    CCustomData *m_data = nullptr;                  // borrowed: the main window owns it
    NFileDialog::sFileDialog m_fileDialog;
    NFileDialog::FFileChooser m_chooseFile;   // empty: the real dialog
    FFontChooser m_chooseFont;                      // empty: the real dialog

    QToolBar *ToolBar = nullptr;
    QAction *ACFileOpen = nullptr;
    QAction *ACFileClose = nullptr;
    QAction *ACFileSaveAs = nullptr;                // no handler and no button
    QAction *EditCut = nullptr;
    QAction *EditCopy = nullptr;
    QAction *EditPaste = nullptr;
    QAction *ACFont = nullptr;
    QFrame *PanelFile = nullptr;
    QLabel *LabelFile = nullptr;
    QPlainTextEdit *Edit = nullptr;
};
