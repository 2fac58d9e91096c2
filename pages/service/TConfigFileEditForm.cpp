/*
 * Edits a device catalogue that lives in m_store, with m_xmlBuffer as its text form on the way in
 * and out. Open has the store parse the file's bytes, takes the text back from it, checks that
 * text and loads it into the store again; Save as takes the text from the store, applies the same
 * check and writes it. The list is refilled from the store after New, Open, Add and a change of
 * sorting, and selecting a row fills the edits. Add validates the edits before it writes anything,
 * and m_catalogueLoaded, set by New or a successful Open, has to be true for it. The controls must
 * exist before the captions are loaded, since _initTexte writes straight into them.
 */
#include "TConfigFileEditForm.h"

#include "CArticleNum.h"
#include "CDeviceFile.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"
#include "TKQStringEdit.h"

#include "CPath.h"
#include "CRegistryKiller.h"

#include "NSafeFile.h"

#include <QAction>
#include <QDomDocument>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// Forms an entry's element name together with the identifier; _getDevList cuts it off again by its
// length.
const QString ENTRY_PREFIX = QStringLiteral("dev_");
const QString COMMENT_START = QStringLiteral("<!--");
constexpr QChar NODE_NAME_MARK = u'#';            ///< comments and texts, never an element
// Size of one UTF-16 code unit, which is also the least a file must hold to be read.
constexpr int UNIT_BYTES = 2;
constexpr int LIST_WIDTH = 200;
constexpr int EDIT_WIDTH = 130;

// Texts of section "Main".
constexpr unsigned TEXT_TITLE = 0;
constexpr unsigned TEXT_NEW = 1;
constexpr unsigned TEXT_OPEN = 2;
constexpr unsigned TEXT_SAVE_AS = 3;
constexpr unsigned TEXT_CLOSE = 4;
constexpr unsigned TEXT_CUT = 5;
constexpr unsigned TEXT_COPY = 6;
constexpr unsigned TEXT_PASTE = 7;
constexpr unsigned TEXT_DETAILS = 8;
constexpr unsigned TEXT_FIRST_DETAIL = 9;       // 9 to 13: identifier and the four values
constexpr unsigned TEXT_ADD = 14;
constexpr unsigned TEXT_REPLACE = 15;
constexpr unsigned TEXT_DELETE = 16;
constexpr unsigned TEXT_NEW_FILE = 17;

QString keyPath(const QStringList &parts)
{
    return parts.join(CRegistryKiller::PATH_SEPARATOR);
}

// The series group of an identifier's series; null for one outside 80 to 82.
const char *seriesGroup(const QString &identifier)
{
    CArticleNum article;
    // An identifier that CArticleNum refuses is treated like one of a foreign series.
    if (article.setArtStr(identifier) != 0)
        return nullptr;
    const QString series = article.getSeries();
    if (series == u"80")
        return CDeviceFile::FILE_DEVICE_80;
    if (series == u"81")
        return CDeviceFile::FILE_DEVICE_81;
    if (series == u"82")
        return CDeviceFile::FILE_DEVICE_82;
    return nullptr;
}

// The decimals of the store's own text of a value ("0.37", "1E-5"), at least VALUE_DIGITS.
int shownDigits(double value)
{
    const QString text = CRegistryKiller::doubleToString(value);
    const qsizetype exponentAt = text.indexOf(u'E');
    const QString mantissa = exponentAt < 0 ? text : text.left(exponentAt);
    const int exponent = exponentAt < 0 ? 0 : text.mid(exponentAt + 1).toInt();
    const qsizetype point = mantissa.indexOf(u'.');
    // Counts the decimals of the mantissa and shifts them by the exponent: "0.37" gives 2, "1E-5"
    // gives 0 + 5 = 5, and "1.5E-3" gives 1 + 3 = 4. A whole number such as "100" gives 0, which
    // the clamp raises to VALUE_DIGITS, that is 1; a large positive exponent gives a negative
    // count and ends there too.
    const int decimals = (point < 0 ? 0 : int(mantissa.size() - point - 1)) - exponent;
    return std::clamp(decimals, int(TConfigFileEditForm::VALUE_DIGITS), TKQRealEdit::MAX_DIGITS);
}

// The first element or attribute name below and including element that no store can name.
QString firstNonXmlName(const QDomElement &element)
{
    // Searches depth first: the element's own name, then its attributes, then its children. The
    // recursion goes as deep as the elements nest, so the caller runs it only on a document that
    // parseDocument has accepted, which has a result of its own for one nested too deep.
    if (!CRegistryKiller::isXmlName(element.tagName()))
        return element.tagName();
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QString name = attributes.item(i).nodeName();
        if (!CRegistryKiller::isXmlName(name))
            return name;
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = firstNonXmlName(child);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QLabel *captionFor(QWidget *edit, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // The buddy takes the focus when a mnemonic in the caption is pressed.
    label->setBuddy(edit);
    return label;
}
} // namespace

TConfigFileEditForm::TConfigFileEditForm(QWidget *owner)
    : TBaseFormDev(owner)
    , m_xmlBuffer(std::make_unique<QString>())
    , m_store(std::make_unique<CDeviceFile>())
{
    setObjectName(QStringLiteral("ConfigFileEditForm"));
    // Must come first, because the title, the captions and every slot use the pointers set here.
    _buildControls();
    setWindowTitle(QString::fromLatin1(TITLE));
    PanelFormTitle->setText(QString::fromLatin1(TITLE));
    // Inside the constructor this call resolves to this class's own version. If the text file
    // cannot be loaded, the built-in captions given to the controls so far remain, and so does
    // NEW_FILE_LABEL.
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
}

// Defined here and not in the header, because the unique_ptr needs the complete CDeviceFile to
// delete it.
TConfigFileEditForm::~TConfigFileEditForm() = default;

int TConfigFileEditForm::changeFormTextFile(EGLanguage language)
{
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    _initTexte();
    return 0;
}

void TConfigFileEditForm::_initTexte()
{
    const auto text = [this](unsigned index) {
        return getFormText(QString::fromLatin1(CAPTION_SECTION), index);
    };
    setWindowTitle(text(TEXT_TITLE));
    PanelFormTitle->setText(text(TEXT_TITLE));
    const std::pair<QAction *, unsigned> actions[] = {
        {ACFileNew, TEXT_NEW}, {ACFileOpen, TEXT_OPEN}, {ACFileSaveAs, TEXT_SAVE_AS},
        {ACFileClose, TEXT_CLOSE}, {EditCut, TEXT_CUT}, {EditCopy, TEXT_COPY},
        {EditPaste, TEXT_PASTE}};
    for (const auto &[action, index] : actions)
        action->setText(text(index));
    GroupDetails->setTitle(text(TEXT_DETAILS));
    // The texts follow the rows of _buildDetails: row 0, the identifier, takes text 9, and row 4,
    // the peak current, takes text 13.
    for (unsigned row = 0; row < LabelDetails.size(); ++row)
        LabelDetails[row]->setText(text(TEXT_FIRST_DETAIL + row));
    BtnAdd->setText(text(TEXT_ADD));
    BtnReplace->setText(text(TEXT_REPLACE));
    BtnDel->setText(text(TEXT_DELETE));
    // Kept for the next New. A label already on display does not change with the language, as it
    // may be showing a file name.
    m_newFileLabel = text(TEXT_NEW_FILE);
}

void TConfigFileEditForm::setFileChooser(NFileDialog::FFileChooser chooser)
{
    m_chooseFile = std::move(chooser);
}

void TConfigFileEditForm::_buildControls()
{
    auto *page = new QVBoxLayout(PanelBackGround);
    // Has to run before the list column is built, since BtnSortAZ takes over ACSortAZ, which is
    // created in there.
    _buildToolBar();
    page->addWidget(ToolBar);

    const NServicePageParts::sFilePanel file =
        NServicePageParts::makeFilePanel(PanelBackGround);
    PanelFile = file.panel;
    LabelFile = file.label;
    page->addWidget(PanelFile);

    auto *body = new QHBoxLayout;
    auto *listColumn = new QVBoxLayout;
    ListBoxDev = new QListWidget(PanelBackGround);
    ListBoxDev->setObjectName(QStringLiteral("ListBoxDev"));
    ListBoxDev->setFont(NServicePageParts::listingFont());
    ListBoxDev->setMinimumWidth(LIST_WIDTH);
    // Both signals are needed: currentRowChanged covers the keyboard, while itemClicked covers a
    // click on the row that is already current, which brings the stored values back into the
    // edits. A click on another row runs the slot twice with the same result.
    connect(ListBoxDev, &QListWidget::itemClicked, this, &TConfigFileEditForm::ListBoxDevClick);
    connect(ListBoxDev, &QListWidget::currentRowChanged, this,
            &TConfigFileEditForm::ListBoxDevClick);
    listColumn->addWidget(ListBoxDev, 1);
    BtnSortAZ = new QToolButton(PanelBackGround);
    BtnSortAZ->setObjectName(QStringLiteral("BtnSortAZ"));
    BtnSortAZ->setDefaultAction(ACSortAZ);
    listColumn->addWidget(BtnSortAZ);
    body->addLayout(listColumn);

    _buildDetails();
    body->addWidget(GroupDetails, 1, Qt::AlignTop);
    page->addLayout(body, 1);
}

void TConfigFileEditForm::_buildToolBar()
{
    ToolBar = NServicePageParts::makeToolBar(PanelBackGround);
    ACFileNew = NServicePageParts::makeAction(this, "ACFileNew", QStringLiteral("New..."));
    connect(ACFileNew, &QAction::triggered, this, &TConfigFileEditForm::ACFileNewExecute);
    ACFileOpen = NServicePageParts::makeOpenAction(this);
    // Open and Save as share m_fileDialog, so each fills it afresh right before _openDialog reads
    // it.
    connect(ACFileOpen, &QAction::triggered, this, [this] {
        ACFileOpenBeforeExecute();
        _openDialog(&TConfigFileEditForm::ACFileOpenAccept);
    });
    ACFileSaveAs = NServicePageParts::makeAction(this, "ACFileSaveAs",
                                                 QStringLiteral("Speichern &unter..."));
    connect(ACFileSaveAs, &QAction::triggered, this, [this] {
        ACFileSaveAsBeforeExecute();
        _openDialog(&TConfigFileEditForm::ACFileSaveAsAccept);
    });
    ACFileClose = NServicePageParts::makeAction(this, "ACFileClose",
                                                QStringLiteral(u"Schlie\u00dfen"));
    ACFileClose->setEnabled(false);             // it has no handler
    for (QAction *action : {ACFileNew, ACFileOpen, ACFileSaveAs, ACFileClose})
        ToolBar->addAction(action);
    ToolBar->addSeparator();
    const NServicePageParts::sEditActions edit =
        NServicePageParts::addEditActions(this, ToolBar);
    EditCut = edit.cut;
    EditCopy = edit.copy;
    EditPaste = edit.paste;

    ACSortAZ = NServicePageParts::makeAction(this, "ACSortAZ", QStringLiteral("A-Z"));
    ACSortAZ->setCheckable(true);           // a press toggles it
    // The signal toggled fires for a press of the button and for ACSortAZExecute alike, so both
    // refill the list by this one connection.
    connect(ACSortAZ, &QAction::toggled, this, &TConfigFileEditForm::_fillList);
}

void TConfigFileEditForm::_buildDetails()
{
    GroupDetails = new QGroupBox(QStringLiteral("Details..."), PanelBackGround);
    GroupDetails->setObjectName(QStringLiteral("GroupDetails"));
    auto *grid = new QGridLayout(GroupDetails);

    EditSAPNum = new TKQStringEdit(GroupDetails);
    EditSAPNum->setObjectName(QStringLiteral("EditSAPNum"));
    EditDCLink = new TKQIntEdit(GroupDetails);
    EditDCLink->setObjectName(QStringLiteral("EditDCLink"));
    EditDCLink->SetMinRange(0);
    EditDCLink->SetMaxRange(DCLINK_MAX);
    EditDCLink->SetValue(0);
    EditPower = new TKQRealEdit(GroupDetails);
    EditPower->setObjectName(QStringLiteral("EditPower"));
    EditCurrS1 = new TKQRealEdit(GroupDetails);
    EditCurrS1->setObjectName(QStringLiteral("EditCurrS1"));
    EditCurrPK = new TKQRealEdit(GroupDetails);
    EditCurrPK->setObjectName(QStringLiteral("EditCurrPK"));
    // The three real values share one range, 0.0 to 100.0, and start with one decimal;
    // ListBoxDevClick widens the decimals to suit the value it shows.
    for (TKQRealEdit *edit : {EditPower, EditCurrS1, EditCurrPK}) {
        edit->SetDigits(VALUE_DIGITS);
        edit->SetMinRange(QStringLiteral("0.0"));
        edit->SetMaxRange(QString::fromLatin1(VALUE_MAX));
        edit->SetValue(0.0);
        connect(edit, &TKQBaseEdit::OnKeyPress, this, &TBaseFormDev::OnEditKeyPress);
    }

    // The order here must match texts 9 to 13, which _initTexte assigns by row. LabelDetails has
    // room for exactly these five rows, so a further one needs a larger array as well as a new
    // text.
    const std::pair<QWidget *, const char *> rows[] = {
        {EditSAPNum, "Ident string"},   {EditDCLink, "DC link voltage"},
        {EditPower, "Power"},           {EditCurrS1, "Rated current"},
        {EditCurrPK, "Peak current"},
    };
    int row = 0;
    for (const auto &[edit, caption] : rows) {
        edit->setMinimumWidth(EDIT_WIDTH);
        LabelDetails[row] = captionFor(edit, QString::fromLatin1(caption), GroupDetails);
        grid->addWidget(LabelDetails[row], row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }

    auto *buttons = new QHBoxLayout;
    BtnAdd = new QPushButton(QStringLiteral("Add"), GroupDetails);
    BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
    connect(BtnAdd, &QPushButton::clicked, this, &TConfigFileEditForm::BtnAddClick);
    BtnReplace = new QPushButton(QStringLiteral("Replace"), GroupDetails);
    BtnReplace->setObjectName(QStringLiteral("BtnReplace"));
    BtnDel = new QPushButton(QStringLiteral("Delete"), GroupDetails);
    BtnDel->setObjectName(QStringLiteral("BtnDel"));
    for (QPushButton *button : {BtnAdd, BtnReplace, BtnDel})
        buttons->addWidget(button);
    // After the loop row is 5, so the buttons lie beneath the last field and span both columns.
    grid->addLayout(buttons, row, 0, 1, 2);
}

int TConfigFileEditForm::_emptyXMLBuffer()
{
    if (!m_xmlBuffer)
        return 1;
    m_xmlBuffer->clear();
    return 0;
}

unsigned TConfigFileEditForm::_getFileSize(QFile *file)
{
    if (!file)
        return 0;
    const qint64 position = file->pos();
    const qint64 size = file->size();
    (void)file->seek(position);
    return size > 0 ? unsigned(size) : 0;
}

bool TConfigFileEditForm::_getDevList(QStringList *list) const
{
    if (!list)
        return true;
    list->clear();
    for (const char *series : {CDeviceFile::FILE_DEVICE_80, CDeviceFile::FILE_DEVICE_81,
                               CDeviceFile::FILE_DEVICE_82}) {
        // Declared inside the loop so that each group starts with an empty list, and a group that
        // yields no names adds none.
        QStringList names;
        (void)m_store->getEntryList(
            keyPath({QLatin1String(CDeviceFile::FILE_DEVICE), QLatin1String(series)}), &names);
        for (const QString &name : std::as_const(names)) {
            // QDom names a comment node "#comment" and a text node "#text", and neither is a
            // device. What remains is expected to begin with the prefix, whose four characters are
            // dropped: "dev_X" is listed as "X".
            if (!name.contains(COMMENT_START) && !name.startsWith(NODE_NAME_MARK))
                list->append(name.mid(ENTRY_PREFIX.size()));
        }
    }
    return false;
}

QString TConfigFileEditForm::xmlBuffer() const
{
    return m_xmlBuffer ? *m_xmlBuffer : QString();
}

void TConfigFileEditForm::ACFileNewExecute()
{
    (void)_emptyXMLBuffer();
    // When this fails, the list, the file label and m_catalogueLoaded stay as they were.
    if (m_store->createNewDocument(m_xmlBuffer.get(),
                                   QLatin1String(CDeviceFile::FILE_ROOT_NODE))
        != 0)
        return;
    m_catalogueLoaded = true;
    (void)m_store->setString(QLatin1String(CDeviceFile::FILE_HEADER), QStringLiteral("version"),
                             QStringLiteral("1.0"), false);
    _showFileName(m_newFileLabel);
    _fillList();
}

void TConfigFileEditForm::ACFileOpenBeforeExecute()
{
    m_fileDialog = {false, CPath().getKQIniPath(), QString(), QString::fromLatin1(FILE_FILTER),
                    0, QString::fromLatin1(DEFAULT_EXTENSION), QStringList()};
}

void TConfigFileEditForm::ACFileOpenAccept(const QString &fileName)
{
    if (QFileInfo(fileName).isFile()) {
        (void)_emptyXMLBuffer();
        QFile file(fileName);
        // The order matters: _loadCatalogue works on the buffer, which holds a text only after
        // _readText has returned true.
        if (file.open(QIODevice::ReadOnly) && _readText(file))
            _loadCatalogue();
    }
    _showFileName(fileName);
    // Refilled after a refusal as well: a refused catalogue has emptied the store, and the list
    // must not go on offering its former entries.
    _fillList();
}

bool TConfigFileEditForm::_readText(QFile &file)
{
    const qint64 size = _getFileSize(&file);
    // A file of 0 or 1 byte ends here, before the store is touched, so the catalogue loaded
    // earlier stays in place.
    if (size < UNIT_BYTES) {
        showStdMessageError(_messageText(TEXT_NO_TEXT));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // QFile::readAll has no error result of its own; fewer bytes than the size measured before
    // show that reading broke off.
    if (bytes.size() < size) {
        showStdMessageError(_messageText(TEXT_READ_ERROR));
        return false;
    }
    // The program's catalogue reader reads the bytes, in whatever encoding the file names: the
    // text holds the characters the program reads, and a file it refuses does not open here.
    CDeviceFile::EParseResult parsed = CDeviceFile::EParseResult::Malformed;
    CDeviceFile::sBadBytes badBytes;
    if (m_store->loadFileBytes(bytes, &parsed, &badBytes) != 0) {
        // A failed load whose parse result is Parsed means that the XML itself was readable but
        // its root is not the catalogue's; the other results are worded by _parseFault.
        _refuseCatalogue(parsed == CDeviceFile::EParseResult::Parsed
                             ? _otherRootText()
                             : _parseFault(parsed, badBytes));
        return false;
    }
    // The buffer receives the text as the store writes it, not the file's own bytes, so later
    // steps no longer depend on the file's encoding.
    return m_store->saveDocumentToXML(m_xmlBuffer.get()) == 0;
}

void TConfigFileEditForm::_loadCatalogue()
{
    const QString root = QLatin1String(CDeviceFile::FILE_ROOT_NODE);
    const QString fault = _catalogueFault(*m_xmlBuffer);
    // The store is given the text only if the check found no fault in it.
    m_catalogueLoaded =
        fault.isEmpty() && m_store->loadDocumentFromXML(m_xmlBuffer.get(), root) == 0;
    // An empty fault at this point means that the check passed and the store alone refused the
    // text. There is no precise reason to show then, so the general message has to do.
    if (!m_catalogueLoaded)
        _refuseCatalogue(fault.isEmpty() ? _messageText(TEXT_NOT_WELL_FORMED) : fault);
}

void TConfigFileEditForm::_refuseCatalogue(const QString &why)
{
    m_catalogueLoaded = false;
    // Loading an empty text is what empties the store. The flag and the store are both settled
    // before the box appears, so the page is already in its final state while the user reads it.
    QString none;
    (void)m_store->loadDocumentFromXML(&none, QLatin1String(CDeviceFile::FILE_ROOT_NODE));
    showStdMessageError(why);
}

QString TConfigFileEditForm::_catalogueFault(const QString &text) const
{
    // Open and Save as share this check, so that Save as does not write a text which Open would
    // turn down. The tests build on each other: the root and the names can be looked at only once
    // the text has parsed, and the first fault found is the one reported.
    if (text.isEmpty())
        return _messageText(TEXT_NO_TEXT);
    QDomDocument document;
    // Only the line can be filled in here, because the text is already decoded and no encoding is
    // involved any more.
    NXmlDocument::sBadBytes fault;
    const CRegistryKiller::EParseResult parsed =
        CRegistryKiller::parseDocument(text, document, &fault.line);
    if (parsed != CRegistryKiller::EParseResult::Parsed)
        return _parseFault(parsed, fault);
    if (document.documentElement().tagName() != QLatin1String(CDeviceFile::FILE_ROOT_NODE))
        return _otherRootText();
    // the reader's parser lets some such names through; the saved file would not open again
    const QString name = firstNonXmlName(document.documentElement());
    if (!name.isEmpty())
        return _messageText(TEXT_NO_XML_NAME).arg(CRegistryKiller::xmlHoldableText(name));
    return {};
}

QString TConfigFileEditForm::_parseFault(NXmlDocument::EParseResult parsed,
                                         const NXmlDocument::sBadBytes &badBytes) const
{
    if (parsed == NXmlDocument::EParseResult::TooDeep)
        return _messageText(TEXT_TOO_DEEP).arg(CRegistryKiller::MAX_DOCUMENT_DEPTH);
    // With two strings, arg fills %1 and %2 in one pass, so a percent sign inside the encoding's
    // name is not taken for a placeholder. That is why the line is turned into a string first.
    if (parsed == NXmlDocument::EParseResult::BadBytes)
        return _messageText(TEXT_BAD_BYTES).arg(QString::number(badBytes.line), badBytes.encoding);
    if (parsed == NXmlDocument::EParseResult::UnknownEncoding)
        return _messageText(TEXT_UNKNOWN_ENCODING).arg(badBytes.encoding);
    // A line above 0 is a known position; without one the message names no line.
    if (badBytes.line > 0)
        return _messageText(TEXT_NOT_WELL_FORMED_AT).arg(badBytes.line);
    return _messageText(TEXT_NOT_WELL_FORMED);
}

QString TConfigFileEditForm::_otherRootText() const
{
    return _messageText(TEXT_OTHER_ROOT).arg(QLatin1String(CDeviceFile::FILE_ROOT_NODE));
}

QString TConfigFileEditForm::_messageText(unsigned index) const
{
    return getFormText(QString::fromLatin1(TEXT_SECTION), index);
}

void TConfigFileEditForm::ACFileSaveAsBeforeExecute()
{
    // Save as takes its folder, filter and extension from Open, so a change to those settings
    // reaches both dialogs.
    ACFileOpenBeforeExecute();
    m_fileDialog.save = true;
}

void TConfigFileEditForm::ACFileSaveAsAccept(const QString &fileName)
{
    // A store without a root element holds no catalogue to write.
    QStringList topLevel;
    if (!m_store->getEntryList(QString(), &topLevel)) {
        showStdMessageError(_messageText(TEXT_NO_CATALOGUE));
        return;
    }
    // Rewrites the buffer from the store, so that entries added since Open are in it. The check
    // below then judges exactly the text that gets written.
    if (m_store->saveDocumentToXML(m_xmlBuffer.get()) != 0)
        return;
    if (const QString fault = _catalogueFault(*m_xmlBuffer); !fault.isEmpty()) {
        showStdMessageError(_messageText(TEXT_NOT_WRITTEN).arg(fault));
        return;
    }
    QString reason;
    if (!NSafeFile::writeWhole(fileName, _encodeUtf16Le(*m_xmlBuffer), &reason)) {
        showStdMessageError(_messageText(TEXT_WRITE_ERROR) + QStringLiteral("\n\n") + reason);
        return;
    }
    // Reached only after a successful write, so a failed Save as leaves the former name in the
    // label.
    _showFileName(fileName);
}

void TConfigFileEditForm::ListBoxDevClick()
{
    const QListWidgetItem *item = ListBoxDev->currentItem();
    // No row is current after the list has been refilled; the edits then keep what they show.
    if (!item)
        return;
    const QString identifier = item->text();
    EditSAPNum->SetString(identifier);

    NSTypeDef::sDevData read;                   // a value the reader finds none of reads 0
    (void)m_store->getDeviceData(identifier, read);
    EditDCLink->SetValue(read.dcLinkVoltage);
    const std::pair<TKQRealEdit *, double> values[] = {
        {EditPower, read.power}, {EditCurrS1, read.currentS1}, {EditCurrPK, read.currentPeak}};
    for (const auto &[edit, value] : values) {
        // The decimals must be set before the value, or the edit would format it with those of the
        // entry shown before.
        edit->SetDigits(shownDigits(value));
        edit->SetValue(value);
        // Read back after SetValue, because BtnAddClick later compares against the text exactly as
        // the edit formatted it.
        m_shown.insert(edit, {value, edit->text()});
    }
}

void TConfigFileEditForm::BtnAddClick()
{
    // All fields are checked before the first write, so a refused entry leaves the store
    // unchanged.
    const QString refusal = _refusalOfEntry();
    if (!refusal.isEmpty()) {
        showStdMessageError(refusal);
        return;
    }
    // Cannot be empty here, as _refusalOfEntry has already found the series group. It has read the
    // same edits without error too, which is why the results of GetValue below are dropped.
    const QString entry = _entryPath(EditSAPNum->text());
    int dcLink = 0;
    (void)EditDCLink->GetValue(dcLink);
    (void)m_store->setInt(entry, QLatin1String(CDeviceFile::FILE_DEV_DCLINK), dcLink, false);
    const std::pair<const TKQRealEdit *, const char *> values[] = {
        {EditPower, CDeviceFile::FILE_DEV_POWER},
        {EditCurrS1, CDeviceFile::FILE_DEV_CURR_S1},
        {EditCurrPK, CDeviceFile::FILE_DEV_CURR_PK},
    };
    for (const auto &[edit, name] : values) {
        // an untouched field writes back the value it was given, all its digits
        const auto shown = m_shown.constFind(edit);
        double value = 0.0;
        // The edit may show fewer decimals than the value has, and reading the text back would
        // then round the stored number. As long as the text is the one ListBoxDevClick saw, the
        // remembered value is written instead. This also holds when only the identifier was
        // changed, so a copy of an entry keeps the exact values of its source.
        if (shown != m_shown.cend() && edit->text() == shown->text)
            value = shown->value;
        else
            (void)edit->GetValue(value);
        (void)m_store->setDouble(entry, QLatin1String(name), value, false);
    }
    _fillList();
}

void TConfigFileEditForm::ACSortAZExecute()
{
    ACSortAZ->toggle();                     // refills the list
}

void TConfigFileEditForm::_openDialog(void (TConfigFileEditForm::*accept)(const QString &))
{
    const QString fileName = NFileDialog::chooseFile(this, m_fileDialog, m_chooseFile);
    // An empty name means that no file was chosen: the handler does not run and the catalogue
    // stays as it is.
    if (!fileName.isEmpty())
        (this->*accept)(fileName);
}

void TConfigFileEditForm::_fillList()
{
    QStringList identifiers;
    (void)_getDevList(&identifiers);
    // Sorts only this copy of the names. Unchecking reads the store again and so restores its
    // order, with the groups for series 80, 81 and 82 one after another.
    if (ACSortAZ->isChecked())
        identifiers.sort(Qt::CaseInsensitive);
    ListBoxDev->clear();
    ListBoxDev->addItems(identifiers);
}

void TConfigFileEditForm::_showFileName(const QString &fileName)
{
    NFileDialog::showFileName(LabelFile, fileName);
}

QString TConfigFileEditForm::_refusalOfEntry() const
{
    const QString identifier = EditSAPNum->text();
    // Tested first, because without a catalogue no correction of the fields would help. After that
    // the fields are tested from top to bottom, and the first bad one gives the message.
    if (!m_catalogueLoaded)
        return _messageText(TEXT_NO_CATALOGUE);
    if (!seriesGroup(identifier))
        return _messageText(TEXT_NO_ARTICLE);
    // Checks the whole element name with its prefix, since that is what goes into the XML. An
    // identifier can belong to a valid series and still contain a character that no XML name may
    // have.
    if (!CRegistryKiller::isXmlName(ENTRY_PREFIX + identifier))
        return _messageText(TEXT_BAD_CHARACTER);
    int dcLink = 0;
    if (EditDCLink->GetValue(dcLink) != IE_Error::NoError)
        return _messageText(TEXT_BAD_DCLINK);
    const std::pair<const TKQRealEdit *, unsigned> values[] = {{EditPower, TEXT_BAD_POWER},
                                                               {EditCurrS1, TEXT_BAD_CURR_S1},
                                                               {EditCurrPK, TEXT_BAD_CURR_PK}};
    for (const auto &[edit, text] : values) {
        double value = 0.0;
        if (edit->GetValue(value) != RE_Error::NoError)
            return _messageText(text);
    }
    return {};
}

QString TConfigFileEditForm::_entryPath(const QString &identifier)
{
    const char *series = seriesGroup(identifier);
    // The path would lack its group without a series, so nothing is built.
    if (!series)
        return {};
    return keyPath({QLatin1String(CDeviceFile::FILE_DEVICE), QLatin1String(series),
                    ENTRY_PREFIX + identifier});
}

QByteArray TConfigFileEditForm::_encodeUtf16Le(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * UNIT_BYTES);
    // Writes the low byte first by arithmetic, whatever the byte order of the machine: U+00D6
    // becomes D6 00 and U+20AC becomes AC 20. A character outside the basic plane is two QChars in
    // the string and comes out as its surrogate pair, four bytes.
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}
