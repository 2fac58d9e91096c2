#pragma once

#include "NFileDialog.h"
#include "NServicePageParts.h"
#include "NXmlDocument.h"
#include "TBaseFormDev.h"
#include "qvndevforms_export.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class CDeviceFile;
class QAction;
class QEvent;
class QFile;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QToolBar;
class QToolButton;
class TKQIntEdit;
class TKQRealEdit;
class TKQStringEdit;

// The device-catalogue editor: opens a catalogue file, lists its devices, shows an entry's
// four values as the program reads them, adds or overwrites entries and saves the catalogue
// as UTF-16LE text.
class QVNDEVFORMS_EXPORT TConfigFileEditForm : public TBaseFormDev
{
    Q_OBJECT

public:
    static constexpr const char *TITLE = "qvn - device file editor";
    static constexpr const char *FILE_FILTER = "quorivanth device file (*.xml) |*.xml";
    static constexpr const char *DEFAULT_EXTENSION = ".xml";
    static constexpr const char *NEW_FILE_LABEL = "New device file";
    static constexpr const char *TEXT_FILE = "ConfigFileEdit";
    static constexpr const char *TEXT_SECTION = "Messages";
    /// Texts of TEXT_SECTION: why a file is no catalogue, why Save as or Add wrote nothing.
    static constexpr unsigned TEXT_NO_TEXT = 0;
    static constexpr unsigned TEXT_NOT_WELL_FORMED = 1;
    static constexpr unsigned TEXT_TOO_DEEP = 2;          ///< %1 the nesting bound
    static constexpr unsigned TEXT_OTHER_ROOT = 3;        ///< %1 the catalogue's root
    static constexpr unsigned TEXT_NO_XML_NAME = 4;       ///< %1 the name
    static constexpr unsigned TEXT_NOT_WRITTEN = 5;       ///< %1 one of the texts above
    static constexpr unsigned TEXT_READ_ERROR = 6;
    static constexpr unsigned TEXT_WRITE_ERROR = 7;
    /// Why Add wrote nothing.
    static constexpr unsigned TEXT_NO_CATALOGUE = 8;
    static constexpr unsigned TEXT_NO_ARTICLE = 9;
    static constexpr unsigned TEXT_BAD_CHARACTER = 10;
    static constexpr unsigned TEXT_BAD_DCLINK = 11;
    static constexpr unsigned TEXT_BAD_POWER = 12;
    static constexpr unsigned TEXT_BAD_CURR_S1 = 13;
    static constexpr unsigned TEXT_BAD_CURR_PK = 14;
    /// Why a file is no catalogue: %1 the line, %2 the encoding, whose bytes it does not have.
    static constexpr unsigned TEXT_BAD_BYTES = 15;
    /// Why a file cannot be read: %1 the encoding it is declared in, which is not supported.
    static constexpr unsigned TEXT_UNKNOWN_ENCODING = 16;
    /// Why a file is no catalogue: %1 the line where its text stops being well formed.
    static constexpr unsigned TEXT_NOT_WELL_FORMED_AT = 17;
    /// The captions: the texts of section "Main".
    static constexpr const char *CAPTION_SECTION = "Main";

    static constexpr int DCLINK_MAX = 1000;
    static constexpr const char *VALUE_MAX = "100.0";
    static constexpr int VALUE_DIGITS = 1;             ///< at least; a value shows all of its own

    explicit TConfigFileEditForm(QWidget *owner);
    ~TConfigFileEditForm() override;

    /// Loads the captions and messages in that language: 0, or 1 when it fails (texts kept).
    int changeFormTextFile(EGLanguage language) override;
    /// Runs the page's file dialogs in place of the real one; an empty chooser restores it.
    void setFileChooser(NFileDialog::FFileChooser chooser);

    /// Empties the text buffer: 1 when there is none, else 0.
    int _emptyXMLBuffer();
    /// The file's length in bytes, its position kept; 0 for no file.
    static unsigned _getFileSize(QFile *file);
    /// Fills the list with the entry identifiers of the three series groups; true only when
    /// no list is given.
    bool _getDevList(QStringList *list) const;
    /// The text buffer: the catalogue's XML text as last read or written.
    QString xmlBuffer() const;

    void ACFileNewExecute();
    /// Prepares the file dialog of Open: the catalogue filter in the INI folder.
    void ACFileOpenBeforeExecute();
    /// Reads the file as a catalogue, or says why it is none.
    void ACFileOpenAccept(const QString &fileName);
    void ACFileSaveAsBeforeExecute();
    /// Writes the catalogue whole, as UTF-16LE without byte-order mark, or says why it does
    /// not: nothing loaded, or a text that would not open again.
    void ACFileSaveAsAccept(const QString &fileName);
    /// Shows the selected entry as the program's catalogue reader reads it, each real value
    /// with all of its decimals.
    void ListBoxDevClick();
    /// Writes the entry of the edits into the catalogue in memory, or says why it does not.
    void BtnAddClick();
    /// Toggles sorting: alphabetical while checked, file order otherwise.
    void ACSortAZExecute();

private:
    /// A real value the page put into an edit, and the text the edit showed it as.
    struct sShownValue
    {
        double value = 0.0;
        QString text;
    };

    void _buildControls();
    void _buildToolBar();
    void _buildDetails();
    void _initTexte();
    void _openDialog(void (TConfigFileEditForm::*accept)(const QString &));
    /// The file's text into the text buffer, as the program's catalogue reader reads the file;
    /// false, and why in a box, when nothing was read or when the reader refuses the file
    /// (then with an empty store).
    bool _readText(QFile &file);
    /// The text buffer into the store when it is a catalogue; otherwise an empty store and
    /// the reason in a box.
    void _loadCatalogue();
    /// No catalogue: an empty store, and why in a box.
    void _refuseCatalogue(const QString &why);
    /// Why the text is no catalogue that Open takes; empty when it is one.
    QString _catalogueFault(const QString &text) const;
    /// Why a text or bytes that parsed to that result are no catalogue.
    QString _parseFault(NXmlDocument::EParseResult parsed,
                        const NXmlDocument::sBadBytes &badBytes = {}) const;
    QString _otherRootText() const;
    QString _messageText(unsigned index) const;
    void _fillList();
    void _showFileName(const QString &fileName);
    /// The text of why the edits cannot be added; empty when they can.
    QString _refusalOfEntry() const;
    /// The entry path of the reader's layout, device\<series group>\dev_<identifier>; empty
    /// for an identifier outside series 80 to 82.
    static QString _entryPath(const QString &identifier);
    static QByteArray _encodeUtf16Le(const QString &text);

    std::unique_ptr<QString> m_xmlBuffer;           // owned
    std::unique_ptr<CDeviceFile> m_store;           // owned, without file: reads as the program
    bool m_catalogueLoaded = false;                 // New, or Open of a catalogue
    QString m_newFileLabel = QString::fromLatin1(NEW_FILE_LABEL);   // the label after New
    QHash<const TKQRealEdit *, sShownValue> m_shown;    // by ListBoxDevClick
    NFileDialog::sFileDialog m_fileDialog;
    NFileDialog::FFileChooser m_chooseFile;  // empty: the real dialog

    QToolBar *ToolBar = nullptr;
    QAction *ACFileNew = nullptr;
    QAction *ACFileOpen = nullptr;
    QAction *ACFileSaveAs = nullptr;
    QAction *ACFileClose = nullptr;
    QAction *EditCut = nullptr;
    QAction *EditCopy = nullptr;
    QAction *EditPaste = nullptr;
    QAction *ACSortAZ = nullptr;
    QFrame *PanelFile = nullptr;
    QLabel *LabelFile = nullptr;
    QListWidget *ListBoxDev = nullptr;
    QToolButton *BtnSortAZ = nullptr;
    QGroupBox *GroupDetails = nullptr;
    std::array<QLabel *, 5> LabelDetails{};     ///< of the identifier and the four values
    TKQStringEdit *EditSAPNum = nullptr;
    TKQIntEdit *EditDCLink = nullptr;
    TKQRealEdit *EditPower = nullptr;
    TKQRealEdit *EditCurrS1 = nullptr;
    TKQRealEdit *EditCurrPK = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnReplace = nullptr;
    QPushButton *BtnDel = nullptr;
};
