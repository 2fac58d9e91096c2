/*
 * Shows the name and file of one motor set of the data set and moves that set to and from motor
 * files. The constructor builds the controls first, because the captions and the list of recent
 * files are written into them. The open button and the recent-files menu both end in
 * loadAllDataFromFile, and both save buttons end in saveAllDataToFile. On success these two record
 * the file name in the data set, the menu and the history, then refresh the page. m_motorNum
 * selects the set for all of these steps, and m_data may be null while the page is only built and
 * shown.
 */
#include "TFormMotorOpenSave.h"

#include "CBusyCursor.h"

#include "CAdvData.h"
#include "CBaseDataFile.h"
#include "CCustomData.h"
#include "CManageDataFile.h"
#include "NSMD_UNI.h"

#include "CMainFormMessages.h"
#include "CUserFileFolder.h"
#include "CqvnOption.h"

#include "CEditValue.h"
#include "CPath.h"
#include "CUserLevel.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Keeps only the low byte of the language parameter for the cast to EGLanguage: a value of 0x0102
// counts as 2.
constexpr int LANGUAGE_BYTE = 0xFF;
// The one value of E_WDU_PROTECTION_ACTIVE that hides the file group; every other value, 0
// included, leaves it visible.
constexpr int LOCKED = 127;

// Tags given to the widgets through CUserLevel: 2110 to 2114 for the designation group and its
// labels, 2120 to 2123 for the file group and its buttons.
constexpr int GLOBAL_GROUP_TAG = 2110;
constexpr int DESIGNATION_CAPTION_TAG = 2111;
constexpr int DESIGNATION_TAG = 2112;
constexpr int FILE_CAPTION_TAG = 2113;
constexpr int FILE_TAG = 2114;
constexpr int FILE_GROUP_TAG = 2120;
constexpr int OPEN_TAG = 2121;
constexpr int SAVE_TAG = 2122;
constexpr int SAVE_AS_TAG = 2123;

// Texts of "ParamMotor".
constexpr const char *SECTION_MAIN = "Main";
constexpr const char *SECTION_FILE = "Motorfile";
constexpr const char *SECTION_GLOBAL = "GloMotorfile";
constexpr const char *SECTION_HINT = "Hint";
constexpr const char *SECTION_MESSAGE = "Message";
constexpr unsigned TEXT_TITLE = 1;
// Text numbers count from 0 within their section, so a number means nothing without it: 0 is the
// title of the file group in "Motorfile" and that of the designation group in "GloMotorfile".
constexpr unsigned TEXT_FILE_GROUP = 0;
constexpr unsigned TEXT_OPEN = 1;
constexpr unsigned TEXT_SAVE = 2;
constexpr unsigned TEXT_SAVE_AS = 3;
constexpr unsigned TEXT_GLOBAL_GROUP = 0;
constexpr unsigned TEXT_DESIGNATION = 2;
constexpr unsigned TEXT_MOTOR_FILE = 4;
constexpr unsigned HINT_OPEN = 0;
constexpr unsigned HINT_SAVE = 1;
constexpr unsigned HINT_SAVE_AS = 2;
constexpr unsigned MESSAGE_FILE_MISSING = 10;

constexpr int SECTION_TITLE_HEIGHT = 18;
constexpr int TITLE_INDENT = 4;
constexpr int PANEL_MARGIN = 12;
constexpr int PANEL_SPACING = 12;
constexpr int GROUP_FRAME = 1;
constexpr int GROUP_MARGIN = 10;
constexpr int ROW_SPACING = 8;
constexpr int COLUMN_SPACING = 10;
constexpr int FILE_INSET = 3;

// A file counts as read-only only when all three bits are off: mode 0444 does, 0644 does not, even
// for a user who may not write to it.
constexpr QFileDevice::Permissions WRITE_BITS =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// Tag 0 stands for no tag and skips CUserLevel, as the section titles need it.
QLabel *makeLabel(QWidget *parent, const char *name, int tag)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    if (tag != 0)
        CUserLevel::setTag(label, tag);
    return label;
}

QLabel *makeSectionTitle(QWidget *parent, const char *name)
{
    QLabel *title = makeLabel(parent, name, 0);
    title->setFixedHeight(SECTION_TITLE_HEIGHT);
    title->setIndent(TITLE_INDENT);
    return title;
}

QFrame *makeGroup(QWidget *parent, const char *name, int tag)
{
    auto *group = new QFrame(parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    CUserLevel::setTag(group, tag);
    return group;
}

QToolButton *makeButton(QWidget *parent, const char *name, int tag)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    CUserLevel::setTag(button, tag);
    return button;
}

void setBold(QLabel *label)
{
    // font() gives read-only access, so a copy is changed and set back; family and size stay as
    // they were.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
}

// The class library's read-only attribute: no write bit at all, whoever runs the program.
bool isReadOnlyFile(const QString &fileName)
{
    // A missing file is not read-only, so saving under a new name passes this test.
    const QFileInfo file(fileName);
    return file.exists() && (file.permissions() & WRITE_BITS) == 0;
}

// A file name as a menu shows it: '&' is no mnemonic.
QString menuText(const QString &fileName)
{
    // Works on a copy, as the caller still needs the real name: "R&D" becomes "R&&D", which the
    // menu draws as "R&D" again.
    QString text = fileName;
    return text.replace(u'&', QStringLiteral("&&"));
}
} // namespace

TFormMotorOpenSave::TFormMotorOpenSave(QWidget *owner, CCustomData *data)
    : TBaseFormParam(owner)
    , m_data(data)
{
    setObjectName(QStringLiteral("FormMotorOpenSave"));
    CUserLevel::setTag(this, FORM_TAG);
    _buildControls();
    // The result is not used: when the text file cannot be read, the page still comes up, with
    // empty captions.
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
    loadMotorFileList();
    setBackPanel(PanelGlobalMotorGroup);
    setBackPanel(PanelMotorFileGroup);
}

TFormMotorOpenSave::~TFormMotorOpenSave() = default;

void TFormMotorOpenSave::_buildControls()
{
    auto *background = new QVBoxLayout(PanelBackGround);
    background->setContentsMargins(PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN);
    background->setSpacing(PANEL_SPACING);
    _buildDesignationGroup();
    _buildFileGroup();
    background->addWidget(PanelGlobalMotorGroup);
    background->addWidget(PanelMotorFileGroup);
    // Takes the spare height, so that the two groups, whose height is fixed, stay together at the
    // top.
    background->addStretch(1);
}

void TFormMotorOpenSave::_buildDesignationGroup()
{
    PanelGlobalMotorGroup = makeGroup(PanelBackGround, "PanelGlobalMotorGroup", GLOBAL_GROUP_TAG);
    auto *group = new QVBoxLayout(PanelGlobalMotorGroup);
    // The outer layout leaves only the frame free, so the title bar spans the group's whole width;
    // the wider GROUP_MARGIN applies to the rows below it.
    group->setContentsMargins(GROUP_FRAME, GROUP_FRAME, GROUP_FRAME, GROUP_FRAME);
    group->setSpacing(0);
    PanelGloMotorData = makeSectionTitle(PanelGlobalMotorGroup, "PanelGloMotorData");
    setSectionTitle(PanelGloMotorData);
    group->addWidget(PanelGloMotorData);

    auto *rows = new QGridLayout;
    rows->setContentsMargins(GROUP_MARGIN, GROUP_MARGIN, GROUP_MARGIN, GROUP_MARGIN);
    rows->setHorizontalSpacing(COLUMN_SPACING);
    rows->setVerticalSpacing(ROW_SPACING);
    // All spare width goes to the values; the captions in column 0 keep the width they need.
    rows->setColumnStretch(1, 1);
    group->addLayout(rows);
    LabelMotorBez = makeLabel(PanelGlobalMotorGroup, "LabelMotorBez", DESIGNATION_CAPTION_TAG);
    LabelDesigna = makeLabel(PanelGlobalMotorGroup, "LabelDesigna", DESIGNATION_TAG);
    // The name comes from the data set. Without this, QLabel would guess the format and could take
    // a name containing markup for rich text. The same holds for LabelFile.
    LabelDesigna->setTextFormat(Qt::PlainText);
    setBold(LabelDesigna);
    rows->addWidget(LabelMotorBez, 0, 0);
    rows->addWidget(LabelDesigna, 0, 1);

    LabelAktDataSet = makeLabel(PanelGlobalMotorGroup, "LabelAktDataSet", FILE_CAPTION_TAG);
    LabelFileBack = new QFrame(PanelGlobalMotorGroup);
    LabelFileBack->setObjectName(QStringLiteral("LabelFileBack"));
    LabelFileBack->setFrameShape(QFrame::StyledPanel);
    LabelFileBack->setFrameShadow(QFrame::Sunken);
    auto *back = new QHBoxLayout(LabelFileBack);
    back->setContentsMargins(FILE_INSET, FILE_INSET, FILE_INSET, FILE_INSET);
    LabelFile = makeLabel(LabelFileBack, "LabelFile", FILE_TAG);
    LabelFile->setTextFormat(Qt::PlainText);
    setBold(LabelFile);
    // the name is shortened to the width the label gets, never the other way round
    LabelFile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Keeps the row one text line high while no file name is shown; measured after setBold, so the
    // height is that of the bold font.
    LabelFile->setMinimumHeight(LabelFile->fontMetrics().height());
    // The shortened name depends on the label's width, so eventFilter has to see each resize and
    // shorten it afresh.
    LabelFile->installEventFilter(this);
    back->addWidget(LabelFile);
    rows->addWidget(LabelAktDataSet, 1, 0);
    rows->addWidget(LabelFileBack, 1, 1);
}

void TFormMotorOpenSave::_buildFileGroup()
{
    PanelMotorFileGroup = makeGroup(PanelBackGround, "PanelMotorFileGroup", FILE_GROUP_TAG);
    auto *group = new QVBoxLayout(PanelMotorFileGroup);
    group->setContentsMargins(GROUP_FRAME, GROUP_FRAME, GROUP_FRAME, GROUP_FRAME);
    group->setSpacing(0);
    PanelMotorData = makeSectionTitle(PanelMotorFileGroup, "PanelMotorData");
    setSectionTitle(PanelMotorData);
    group->addWidget(PanelMotorData);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(GROUP_MARGIN, GROUP_MARGIN, GROUP_MARGIN, GROUP_MARGIN);
    buttons->setSpacing(COLUMN_SPACING);
    group->addLayout(buttons);
    BtnOpen = makeButton(PanelMotorFileGroup, "BtnOpen", OPEN_TAG);
    PopupMenuOpen = new QMenu(BtnOpen);
    PopupMenuOpen->setObjectName(QStringLiteral("PopupMenuOpen"));
    BtnOpen->setMenu(PopupMenuOpen);
    // Splits the button: its body emits clicked and opens the file dialog, its arrow opens the
    // menu of recent files.
    BtnOpen->setPopupMode(QToolButton::MenuButtonPopup);
    BtnSave = makeButton(PanelMotorFileGroup, "BtnSave", SAVE_TAG);
    BtnSaveAs = makeButton(PanelMotorFileGroup, "BtnSaveAs", SAVE_AS_TAG);
    buttons->addWidget(BtnOpen);
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnSaveAs);
    buttons->addStretch(1);

    connect(BtnOpen, &QToolButton::clicked, this, &TFormMotorOpenSave::BtnOpenClick);
    connect(BtnSave, &QToolButton::clicked, this, &TFormMotorOpenSave::BtnSaveClick);
    connect(BtnSaveAs, &QToolButton::clicked, this, &TFormMotorOpenSave::BtnSaveAsClick);
    // Connected once at the menu instead of at each action, so items added later by
    // loadMotorFileList or _recordFile work without a connection of their own.
    connect(PopupMenuOpen, &QMenu::triggered, this, &TFormMotorOpenSave::PopupMenuItemsClick);
}

void TFormMotorOpenSave::setFileChooser(FFileChooser chooser)
{
    m_chooseFile = std::move(chooser);
}

int TFormMotorOpenSave::changeFormTextFile(EGLanguage language)
{
    // Left before any caption is touched, so after a failure the page keeps its former texts as a
    // whole.
    if (getFormTextFile(QString::fromLatin1(TEXT_FILE), language) != 0)
        return 1;
    const QString file = QString::fromLatin1(SECTION_FILE);
    const QString global = QString::fromLatin1(SECTION_GLOBAL);
    const QString hint = QString::fromLatin1(SECTION_HINT);
    PanelFormTitle->setText(getFormText(QString::fromLatin1(SECTION_MAIN), TEXT_TITLE));
    PanelMotorData->setText(getFormText(file, TEXT_FILE_GROUP));
    BtnOpen->setText(getFormText(file, TEXT_OPEN));
    BtnSave->setText(getFormText(file, TEXT_SAVE));
    BtnSaveAs->setText(getFormText(file, TEXT_SAVE_AS));
    PanelGloMotorData->setText(getFormText(global, TEXT_GLOBAL_GROUP));
    LabelMotorBez->setText(getFormText(global, TEXT_DESIGNATION));
    LabelAktDataSet->setText(getFormText(global, TEXT_MOTOR_FILE));
    BtnOpen->setToolTip(getFormText(hint, HINT_OPEN));
    BtnSave->setToolTip(getFormText(hint, HINT_SAVE));
    BtnSaveAs->setToolTip(getFormText(hint, HINT_SAVE_AS));
    setHelpContext(BtnOpen, HELP_OPEN);
    setHelpContext(BtnSave, HELP_SAVE);
    setHelpContext(BtnSaveAs, HELP_SAVE_AS);
    // The character set follows the language stored in the data set, not the argument; the
    // language of the options serves only when there is no data set.
    const EGLanguage shown = m_data
        ? EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt() & LANGUAGE_BYTE)
        : LANGUAGE_OF_OPTIONS;
    setFontCharset(this, shown);
    return 0;
}

int TFormMotorOpenSave::setMotorNum(int motorNum)
{
    // Valid numbers run from 0 to MOTOR_SETS - 1; any other returns 1 and leaves the current set
    // selected.
    if (motorNum < 0 || motorNum >= MOTOR_SETS)
        return 1;
    m_motorNum = motorNum;
    // A hidden page only notes the number, as showEvent fills the labels when it appears.
    if (isVisible())
        FormShow();
    return 0;
}

void TFormMotorOpenSave::loadMotorFileList()
{
    // Deletes the old actions too, since the menu is their parent. Being done before the history
    // is read, it leaves the menu empty when that fails.
    PopupMenuOpen->clear();
    QStringList files;
    if (CqvnOption().getHistoryList(NOptionIni::E_MOTOR_FILE, &files) != 0)
        return;
    for (const QString &file : files.mid(0, MAX_RECENT_FILES))
        PopupMenuOpen->addAction(_makeMenuItem(file));
}

QAction *TFormMotorOpenSave::_makeMenuItem(const QString &fileName)
{
    // The text is only for display; the unchanged file name travels in the action's data, which
    // PopupMenuItemsClick and _recordFile read.
    auto *item = new QAction(menuText(fileName), PopupMenuOpen);
    item->setData(fileName);
    return item;
}

void TFormMotorOpenSave::showEvent(QShowEvent *event)
{
    FormShow();
    TBaseFormParam::showEvent(event);
}

bool TFormMotorOpenSave::eventFilter(QObject *watched, QEvent *event)
{
    // Only observes the resize: the event still goes on to the base class and to the label.
    if (watched == LabelFile && event->type() == QEvent::Resize)
        _showFileName();
    return TBaseFormParam::eventFilter(watched, event);
}

void TFormMotorOpenSave::FormShow()
{
    // Without a data set the labels and the visibility of the file group stay as they are.
    if (m_data == nullptr)
        return;
    LabelDesigna->setText(m_data->getUniData(NSMD_UNI::NAME, m_motorNum).getText());
    _showFileName();
    PanelMotorFileGroup->setVisible(m_data->getData(E_WDU_PROTECTION_ACTIVE).getInt() != LOCKED);
}

void TFormMotorOpenSave::_showFileName()
{
    // Starts from the full name in the data set, never from the label's text, which may already be
    // shortened and could not grow back when the page gets wider.
    const QString fileName =
        m_data ? m_data->getUniData(NSMD_UNI::FILE, m_motorNum).getText() : QString();
    NFileDialog::showFileName(LabelFile, fileName);
}

void TFormMotorOpenSave::BtnOpenClick()
{
    const QString fileName = _chooseMotorFile(false, OPEN_FILTER);
    // An empty name means the dialog was cancelled. A folder or a file that does not exist is
    // passed over without a message.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    (void)loadAllDataFromFile(fileName);
    // loadAllDataFromFile refreshes the page only on success; this call covers a failed load as
    // well.
    FormShow();
}

void TFormMotorOpenSave::PopupMenuItemsClick(QAction *item)
{
    if (item == nullptr)
        return;
    const QString fileName = item->data().toString();
    // A remembered file may have been moved or deleted since, so here the user is told. The entry
    // stays in the menu.
    if (!QFileInfo(fileName).isFile()) {
        showStdMessageError(getFormText(QString::fromLatin1(SECTION_MESSAGE),
                                        MESSAGE_FILE_MISSING));
        return;
    }
    (void)loadAllDataFromFile(fileName);
    FormShow();
}

void TFormMotorOpenSave::BtnSaveClick()
{
    const QString fileName =
        m_data ? m_data->getUniData(NSMD_UNI::FILE, m_motorNum).getText() : QString();
    // A set without a recorded file has no target yet, so saving turns into "save as" and asks for
    // a name.
    if (fileName.isEmpty())
        (void)saveFileAs();
    else
        (void)saveAllDataToFile(fileName);
}

void TFormMotorOpenSave::BtnSaveAsClick()
{
    (void)saveFileAs();
}

// Returns SAVE_CANCELLED when no name was chosen, otherwise the result of saveAllDataToFile, so a
// caller can tell a cancelled save from a failed one.
int TFormMotorOpenSave::saveFileAs()
{
    const QString fileName = _chooseMotorFile(true, SAVE_FILTER);
    if (fileName.isEmpty())
        return SAVE_CANCELLED;
    return saveAllDataToFile(fileName);
}

// Serves both directions: opening passes false with OPEN_FILTER, saving true with SAVE_FILTER.
// Callers take an empty result as cancelled. Both start in the folder kept for motor files.
QString TFormMotorOpenSave::_chooseMotorFile(bool save, const char *filter)
{
    const CUserFileFolder folder(EUserFile::MotorFile);
    // the shipped motor files stay where they are, one click away
    const QString fileName =
        NFileDialog::chooseFile(this,
                                {.save = save,
                                 .directory = folder.startFolder(),
                                 .fileName = QString(),
                                 .filter = QString::fromLatin1(filter),
                                 .filterIndex = 0,
                                 .defaultExtension = QString::fromLatin1(DEFAULT_EXTENSION),
                                 .places = {CPath().getKQMotPath()}},
                                m_chooseFile);
    folder.remember(fileName);
    return fileName;
}

int TFormMotorOpenSave::loadAllDataFromFile(const QString &fileName)
{
    const CBusyCursor busy;
    // the service marks the data set when it loaded the set, 138 included
    const int result = CManageDataFile(m_data).openqvnMotorFile(fileName, m_motorNum);
    // A failed load passes on the service's code and records nothing, so the data set's file name
    // and the recent files stay as they were.
    if (result != 0)
        return result;
    _recordFile(fileName);
    FormShow();
    return 0;
}

int TFormMotorOpenSave::saveAllDataToFile(const QString &fileName)
{
    const CBusyCursor busy;
    CManageDataFile manager(m_data);
    // Tested before the service is called, so a write-protected file is never handed to it; the
    // manager is created first because it also shows the message.
    if (isReadOnlyFile(fileName)) {
        // a silent refusal would pass for a save
        manager._showMessage(E_FILE_WRITE_ERROR, true);
        return SAVE_FAILED;
    }
    // the service leaves the modified marker as it was
    const int result = manager.saveqvnMotorFile(fileName, m_motorNum);
    if (result != 0)
        return result;
    _recordFile(fileName);
    FormShow();
    // Sent only after a successful save; loading a file reports nothing here.
    sendMessage(CMainFormMessages::WM_STATUS_TEXT, STATUS_MOTOR_FILE_SAVED,
                CMainFormMessages::statusLParam(E_STATE_SUCCESS, true));
    return 0;
}

void TFormMotorOpenSave::_recordFile(const QString &fileName)
{
    // no place for the name under protocols 2 and 3: the data set refuses it
    (void)m_data->setUniData(NSMD_UNI::FILE, CEditValue(fileName), m_motorNum);
    // A name already listed ends the method: the entry keeps its place instead of moving to the
    // top, and the history is not written. The data set has received the name by then.
    const QList<QAction *> items = PopupMenuOpen->actions();
    for (const QAction *item : items) {
        if (item->data().toString() == fileName)    // names differing in case: two files
            return;
    }
    QAction *newest = _makeMenuItem(fileName);
    // The newest file goes on top. With an empty menu there is no action to insert before, and a
    // null one makes insertAction append.
    PopupMenuOpen->insertAction(items.isEmpty() ? nullptr : items.constFirst(), newest);
    (void)CqvnOption().setFileToHistory(NOptionIni::E_MOTOR_FILE, fileName);
    // Read again because the earlier list lacks the new action. If the menu already held
    // MAX_RECENT_FILES entries, it now has one more, and the loop drops the last, oldest position.
    const QList<QAction *> shown = PopupMenuOpen->actions();
    for (qsizetype index = MAX_RECENT_FILES; index < shown.size(); ++index) {
        PopupMenuOpen->removeAction(shown[index]);
        // removeAction only takes the action off the menu, which would remain its parent and keep
        // it in memory; deleteLater frees it once control is back in the event loop.
        shown[index]->deleteLater();
    }
}
