/*
 * Builds a page that picks a file, has one of two readers turn it into text lines, and puts them
 * into a text editor with the file name above. The open action first fills m_fileDialog, then runs
 * the chooser, and a non-empty name goes on to ACFileOpenAccept. There the extension selects the
 * reader, and the view is replaced only once reading has succeeded. Captions come from a text file
 * and can be reloaded in another language at run time. File and font choosers can be injected and
 * are kept as members for later clicks.
 */
#include "TDataFileViewForm.h"

#include "CDeviceFile.h"
#include "CManageDataFile.h"

#include "CUserFileFolder.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// Compares the extension without regard to case, so "A.QVN" and "a.qvn" are treated alike.
// Whatever fails this test, a name without an extension included, goes to the catalogue reader in
// ACFileOpenAccept.
bool isDataFile(const QString &fileName)
{
    const QString extension = CManageDataFile::extensionOf(fileName);
    return extension.compare(QLatin1String(CManageDataFile::FILE_EXT_QVN), Qt::CaseInsensitive)
               == 0
           || extension.compare(QLatin1String(CManageDataFile::FILE_EXT_QVNM),
                                Qt::CaseInsensitive)
                  == 0;
}

// Texts of section "Main".
constexpr unsigned TEXT_TITLE = 0;
constexpr unsigned TEXT_OPEN = 1;
constexpr unsigned TEXT_CLOSE = 2;
constexpr unsigned TEXT_SAVE_AS = 3;
constexpr unsigned TEXT_CUT = 4;
constexpr unsigned TEXT_COPY = 5;
constexpr unsigned TEXT_PASTE = 6;
constexpr unsigned TEXT_FONT = 7;
} // namespace

TDataFileViewForm::TDataFileViewForm(QWidget *owner, CCustomData *data)
    : TBaseFormDev(owner)
    , m_data(data)
{
    setObjectName(QStringLiteral("DataFileViewForm"));
    // The controls must exist before changeFormTextFile runs, because _initTexte writes to their
    // pointers without a null check. The fixed title set in between stays visible if the text file
    // cannot be loaded.
    _buildControls();
    setWindowTitle(QString::fromLatin1(TITLE));
    PanelFormTitle->setText(QString::fromLatin1(TITLE));
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
}

TDataFileViewForm::~TDataFileViewForm() = default;

int TDataFileViewForm::changeFormTextFile(EGLanguage language)
{
    // Returning before _initTexte keeps the captions already shown, so a failed language change
    // leaves no half-translated page.
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    _initTexte();
    return 0;
}

void TDataFileViewForm::_initTexte()
{
    const auto text = [this](unsigned index) {
        return getFormText(QString::fromLatin1(TEXT_SECTION), index);
    };
    setWindowTitle(text(TEXT_TITLE));
    PanelFormTitle->setText(text(TEXT_TITLE));
    ACFileOpen->setText(text(TEXT_OPEN));
    ACFileClose->setText(text(TEXT_CLOSE));
    ACFileSaveAs->setText(text(TEXT_SAVE_AS));
    EditCut->setText(text(TEXT_CUT));
    EditCopy->setText(text(TEXT_COPY));
    EditPaste->setText(text(TEXT_PASTE));
    ACFont->setText(text(TEXT_FONT));
}

void TDataFileViewForm::setFileChooser(NFileDialog::FFileChooser chooser)
{
    m_chooseFile = std::move(chooser);
}

void TDataFileViewForm::setFontChooser(FFontChooser chooser)
{
    m_chooseFont = std::move(chooser);
}

void TDataFileViewForm::_buildControls()
{
    auto *page = new QVBoxLayout(PanelBackGround);
    _buildToolBar();
    page->addWidget(ToolBar);

    const NServicePageParts::sFilePanel file =
        NServicePageParts::makeFilePanel(PanelBackGround);
    PanelFile = file.panel;
    LabelFile = file.label;
    page->addWidget(PanelFile);

    Edit = new QPlainTextEdit(PanelBackGround);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setFont(NServicePageParts::listingFont());
    // Without wrapping, one line of the file stays one row, and long lines are reached through the
    // horizontal scroll bar.
    Edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    Edit->setTabChangesFocus(false);
    Edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The stretch factor gives the editor the spare height; the tool bar and file panel keep their
    // own.
    page->addWidget(Edit, 1);
}

void TDataFileViewForm::_buildToolBar()
{
    ToolBar = NServicePageParts::makeToolBar(PanelBackGround);
    ACFileOpen = NServicePageParts::makeOpenAction(this);
    connect(ACFileOpen, &QAction::triggered, this, [this] {
        // Has to run before chooseFile, which is handed the m_fileDialog filled here.
        ACFileOpenBeforeExecute();
        const QString fileName = NFileDialog::chooseFile(this, m_fileDialog, m_chooseFile);
        if (!fileName.isEmpty())
            ACFileOpenAccept(fileName);
    });
    ACFileClose = NServicePageParts::makeAction(this, "ACFileClose",
                                                QStringLiteral(u"Schlie\u00dfen"));
    connect(ACFileClose, &QAction::triggered, this, &TDataFileViewForm::ACFileCloseExecute);
    ToolBar->addAction(ACFileOpen);
    ToolBar->addAction(ACFileClose);
    // the viewer never saves: the action has no handler and no button
    ACFileSaveAs = NServicePageParts::makeAction(this, "ACFileSaveAs",
                                                 QStringLiteral("Speichern &unter..."));
    // The action is still created because _initTexte sets its text along with the others.
    ACFileSaveAs->setEnabled(false);

    ToolBar->addSeparator();
    const NServicePageParts::sEditActions edit =
        NServicePageParts::addEditActions(this, ToolBar);
    EditCut = edit.cut;
    EditCopy = edit.copy;
    EditPaste = edit.paste;

    ToolBar->addSeparator();
    ACFont = NServicePageParts::makeAction(this, "ACFont", QStringLiteral("Schriftart..."));
    connect(ACFont, &QAction::triggered, this, &TDataFileViewForm::ACFontExecute);
    ToolBar->addAction(ACFont);
}

void TDataFileViewForm::ACFileOpenBeforeExecute()
{
    // The whole structure is assigned anew, so nothing from an earlier dialog carries over into
    // the next one.
    m_fileDialog = {false, CUserFileFolder(EUserFile::DataFile).startFolder(), QString(),
                    QString::fromLatin1(FILE_FILTER), 0, QString(), QStringList()};
}

void TDataFileViewForm::ACFileOpenAccept(const QString &fileName)
{
    // isFile is also false for a folder, so a folder name ends here like a missing file.
    if (!QFileInfo(fileName).isFile())
        return;
    QStringList lines;
    if (isDataFile(fileName)) {
        CManageDataFile manager(m_data);
        // the password comes masked
        const int result = manager.getqvnDataFileStr(fileName, &lines);
        if (result != 0) {
            // an empty view would pass for an empty file: the file shown before stays
            manager._showMessage(result, false);        // the box File > Open shows
            return;
        }
    } else {
        CDeviceFile catalogue;
        if (catalogue.openFile(fileName) != 0)
            return;                                         // refused in its own box
        (void)catalogue.getXML(&lines);
    }
    // Reached only after a reader accepted the file. The lines are joined without a final line
    // break, and setPlainText also drops the undo history of the previous text.
    Edit->setPlainText(lines.join(u'\n'));
    NFileDialog::showFileName(LabelFile, fileName);
}

void TDataFileViewForm::ACFontExecute()
{
    // Starts as the current font, so an injected chooser that leaves it untouched but accepts
    // changes nothing.
    QFont chosen = Edit->font();
    bool accepted = false;
    if (m_chooseFont)
        accepted = m_chooseFont(Edit->font(), chosen);
    else
        chosen = QFontDialog::getFont(&accepted, Edit->font(), this);
    // The accepted flag decides, not the returned font: QFontDialog::getFont returns a font even
    // when the dialog is cancelled.
    if (accepted)
        Edit->setFont(chosen);
}

void TDataFileViewForm::ACFileCloseExecute()
{
    Edit->clear();
    LabelFile->clear();
    // QLabel::clear empties only the label's content, so the tool tip has to be removed
    // separately.
    LabelFile->setToolTip(QString());
}
