/*
 * Builds the window's actions, menus, tool bars and logo panel, and keeps their texts, check marks
 * and visibility up to date. Each command is one QAction that the menus and tool bars share, so a
 * text, icon or enabled state set once shows in both places. The constructor makes the actions
 * first, because the menus and tool bars are filled with them. Design texts stand until setTexts
 * puts in those of the chosen language. Only the edit commands are connected here; they act on
 * whichever widget has the focus.
 */
#include "CMainMenus.h"

#include "NShellPictures.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace
{
// A recent file's entry shows its name cut in the middle to about this many characters.
constexpr int RECENT_ENTRY_CHARACTERS = 48;

// A single & in a menu text marks the next letter as its shortcut and is not shown, so "R&D.qvn"
// becomes "R&&D.qvn" and reads as R&D.qvn. The text is taken by value, so the caller's string
// stays as it was.
QString escapedMenuText(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}
} // namespace

CMainMenus::CMainMenus(QWidget *window)
    : m_window(window)
{
    // The order matters: the menus and tool bars add the action pointers, and the edit connections
    // use them as senders, so all of them must exist first.
    _buildActions();
    _buildMenus();
    _buildTopPanel();
    _connectEditActions();
}

// Lays out the strip with the two tool bars on the left and the logo at the other end.
void CMainMenus::_buildTopPanel()
{
    BackPanelMenu = new QFrame(m_window);
    BackPanelMenu->setObjectName(QStringLiteral("BackPanelMenu"));
    auto *top = new QHBoxLayout(BackPanelMenu);
    top->setContentsMargins(2, 0, 2, 0);
    top->setSpacing(0);
    // Called once BackPanelMenu exists, since the tool bars take it as their parent.
    _buildToolBars();
    top->addWidget(ToolBar1);
    top->addWidget(ToolBar2);
    // The stretch takes up the free width and so pushes the logo panel to the far end.
    top->addStretch(1);
    PanelLogo = new QFrame(BackPanelMenu);
    PanelLogo->setObjectName(QStringLiteral("PanelLogo"));
    auto *logo = new QHBoxLayout(PanelLogo);
    logo->setContentsMargins(4, 0, 4, 0);
    ImageLogo = new QLabel(PanelLogo);
    ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
    LabelLogo = new QLabel(QStringLiteral("Vandrelux"), PanelLogo);
    LabelLogo->setObjectName(QStringLiteral("LabelLogo"));
    QFont logoFont(QStringLiteral("Arial"));
    logoFont.setBold(true);
    logoFont.setPointSize(12);
    LabelLogo->setFont(logoFont);
    LabelLogo->setStyleSheet(QStringLiteral("color: grey;"));
    logo->addWidget(ImageLogo);
    logo->addWidget(LabelLogo);
    top->addWidget(PanelLogo);
}

// The window is the parent and deletes the action with itself; menus and tool bars only refer to
// it. The object name lets the action be found by name whatever language its text is in.
QAction *CMainMenus::_action(const char *name, const QString &designText)
{
    auto *action = new QAction(designText, m_window);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

void CMainMenus::_buildActions()
{
    acFileNew = _action("acFileNew", QStringLiteral("&New"));
    acFileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    acFileNew->setIcon(NShellPictures::actionIcon("document-new", QStyle::SP_FileIcon));
    acFileOpen = _action("acFileOpen", QStringLiteral("&Open..."));
    acFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    acFileOpen->setIcon(NShellPictures::actionIcon("document-open", QStyle::SP_DialogOpenButton));
    acFileSave = _action("acFileSave", QStringLiteral("&Save"));
    acFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    acFileSave->setIcon(NShellPictures::actionIcon("document-save", QStyle::SP_DialogSaveButton));
    acFileSaveAs = _action("acFileSaveAs", QStringLiteral("Save &as..."));
    ACFilePrint = _action("ACFilePrint", QStringLiteral("&Print..."));
    acPrintSetup = _action("acPrintSetup", QStringLiteral("Printer set&up..."));
    acFileExpHtml = _action("acFileExpHtml", QStringLiteral("&HTML..."));
    // The two recent-file entries stay hidden until showRecentFiles has a name for them; the
    // digits are only placeholders.
    acDateiLastFile1 = _action("acDateiLastFile1", QStringLiteral("1"));
    acDateiLastFile1->setVisible(false);
    acDateiLastFile2 = _action("acDateiLastFile2", QStringLiteral("2"));
    acDateiLastFile2->setVisible(false);
    acFileExit = _action("acFileExit", QStringLiteral("E&xit"));

    acEditCut = _action("acEditCut", QStringLiteral("Cu&t"));
    acEditCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    acEditCut->setIcon(NShellPictures::editIcon(NShellPictures::EEditPicture::Cut));
    acEditCopy = _action("acEditCopy", QStringLiteral("&Copy"));
    acEditCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    acEditCopy->setIcon(NShellPictures::editIcon(NShellPictures::EEditPicture::Copy));
    acEditPaste = _action("acEditPaste", QStringLiteral("&Paste"));
    acEditPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    acEditPaste->setIcon(NShellPictures::editIcon(NShellPictures::EEditPicture::Paste));
    acEditDelete = _action("acEditDelete", QStringLiteral("&Delete"));
    acEditDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    acEditDelete->setIcon(NShellPictures::actionIcon("edit-delete", QStyle::SP_TrashIcon));

    ACLoaderGetPar = _action("ACLoaderGetPar", QStringLiteral("&Read parameters"));
    // The flag picks the picture: true for reading from the device, false for sending to it.
    ACLoaderGetPar->setIcon(NShellPictures::deviceTransferIcon(true));
    ACLoaderSetPar = _action("ACLoaderSetPar", QStringLiteral("&Send parameters"));
    ACLoaderSetPar->setIcon(NShellPictures::deviceTransferIcon(false));

    ACExtraProtectet = _action("ACExtraProtectet", QStringLiteral("&Protect..."));
    ACExtraUnProtectet = _action("ACExtraUnProtectet", QStringLiteral("&Remove protection..."));

    // A QActionGroup is exclusive by default, so checking one language unchecks the one before,
    // and checkLanguage only has to set the new one.
    auto *languages = new QActionGroup(m_window);
    ACSettingGerman = _action("ACSettingGerman", QStringLiteral("German"));
    ACSettingEnglish = _action("ACSettingEnglish", QStringLiteral("English"));
    ACSettingJapanese = _action("ACSettingJapanese", QStringLiteral("Japanese"));
    ACSettingChinese = _action("ACSettingChinese", QStringLiteral("Chinese"));
    for (QAction *action : {ACSettingGerman, ACSettingEnglish, ACSettingJapanese,
                            ACSettingChinese}) {
        action->setCheckable(true);
        languages->addAction(action);
    }
    acEinstSetStartMenu = _action("acEinstSetStartMenu", QStringLiteral("Start screen"));
    acEinstSetStartMenu->setCheckable(true);
    actionSettingInfo = _action("actionSettingInfo", QStringLiteral("Information at start"));
    actionSettingInfo->setCheckable(true);
    ACSEttingComPort = _action("ACSEttingComPort", QStringLiteral("COM port..."));
    acEinstSetAnimation = _action("acEinstSetAnimation", QStringLiteral("Animation"));
    acEinstSetHint = _action("acEinstSetHint", QStringLiteral("Hints"));
    ACSettingOptions = _action("ACSettingOptions", QStringLiteral("Options..."));
    // These three are created and get their texts in setTexts like the others, but are not shown.
    for (QAction *action : {acEinstSetAnimation, acEinstSetHint, ACSettingOptions})
        action->setVisible(false);

    acHelpContent = _action("acHelpContent", QStringLiteral("&Help"));
    acHelpIndex = _action("acHelpIndex", QStringLiteral("Help &index"));
    acHelpSearch = _action("acHelpSearch", QStringLiteral("Help &search"));
    for (QAction *action : {acHelpContent, acHelpIndex, acHelpSearch})
        action->setEnabled(false);          // no handler: shown disabled
    acHelpManual = _action("acHelpManual", QStringLiteral("Software &manual"));
    acHelpManual->setToolTip(QStringLiteral("Software manual (pdf format)"));
    acHelpManual->setStatusTip(acHelpManual->toolTip());
    ACHelpInfo = _action("ACHelpInfo", QStringLiteral("&Info..."));
    acInformations = _action("acInformations", QStringLiteral("Informations"));
    m_window->addAction(acInformations);    // no menu item; reachable as an action only

    for (QAction *action : {acFileNew, acFileOpen, acFileSave, acEditCut, acEditCopy,
                            acEditPaste, acEditDelete})
        m_window->addAction(action);        // their shortcuts work anywhere in the window
}

// Fills the menu bar in the order the user sees. Each submenu has the menu above it as its parent,
// which decides who deletes it, but it appears only where addMenu puts it.
void CMainMenus::_buildMenus()
{
    MainMenu = new QMenuBar(m_window);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    // Makes a titled menu with an object name; the parent owns it, so the bare new needs no
    // delete.
    auto menu = [this](const char *name, const QString &title, QWidget *parent) {
        auto *created = new QMenu(title, parent);
        created->setObjectName(QString::fromLatin1(name));
        return created;
    };

    MM_File = menu("MM_File", QStringLiteral("&File"), MainMenu);
    MM_File->addActions({acFileNew, acFileOpen, acFileSave, acFileSaveAs});
    MM_File->addSeparator();
    MM_File->addActions({ACFilePrint, acPrintSetup});
    MM_File->addSeparator();
    MM_File->addActions({acDateiLastFile1, acDateiLastFile2});
    // This separator closes the recent-file block. It is hidden along with the two entries, and
    // showRecentFiles shows it once there is a file to list, so an empty block does not leave a
    // second line.
    MM_N4 = MM_File->addSeparator();
    MM_N4->setObjectName(QStringLiteral("MM_N4"));
    MM_N4->setVisible(false);
    MM_Exportieren = menu("MM_Exportieren", QStringLiteral("&Export"), MM_File);
    MM_Exportieren->addAction(acFileExpHtml);
    MM_File->addMenu(MM_Exportieren);
    MM_File->addSeparator();
    MM_File->addAction(acFileExit);
    MainMenu->addMenu(MM_File);

    MM_Edit = menu("MM_Edit", QStringLiteral("&Edit"), MainMenu);
    MM_Edit->addActions({acEditCut, acEditCopy, acEditPaste, acEditDelete});
    MainMenu->addMenu(MM_Edit);

    MM_Loader = menu("MM_Loader", QStringLiteral("&Loader"), MainMenu);
    MM_Loader->addActions({ACLoaderGetPar, ACLoaderSetPar});
    MainMenu->addMenu(MM_Loader);

    MM_Extra = menu("MM_Extra", QStringLiteral("E&xtras"), MainMenu);
    MM_ExtraPrivacy = menu("MM_ExtraPrivacy", QStringLiteral("&Know-how protection"),
                           MM_Extra);
    MM_ExtraPrivacy->addActions({ACExtraProtectet, ACExtraUnProtectet});
    MM_Extra->addMenu(MM_ExtraPrivacy);
    MainMenu->addMenu(MM_Extra);

    MM_Setup = menu("MM_Setup", QStringLiteral("&Setup"), MainMenu);
    MM_Language = menu("MM_Language", QStringLiteral("&Language"), MM_Setup);
    MM_Language->addActions({ACSettingGerman, ACSettingEnglish, ACSettingJapanese,
                             ACSettingChinese});
    MM_Setup->addMenu(MM_Language);
    MM_Setup->addActions({acEinstSetStartMenu, actionSettingInfo});
    MM_Surface = menu("MM_Surface", QStringLiteral("Surface"), MM_Setup);
    MM_Surface->addActions({acEinstSetAnimation, acEinstSetHint});
    // addMenu returns the action that stands for the submenu in its parent; hiding that action
    // hides the whole entry, while MM_Surface still exists for setTexts to title.
    MM_Setup->addMenu(MM_Surface)->setVisible(false);
    MM_Setup->addActions({ACSEttingComPort, ACSettingOptions});
    MainMenu->addMenu(MM_Setup);

    MM_Help = menu("MM_Help", QStringLiteral("&Help"), MainMenu);
    MM_Help->addActions({acHelpContent, acHelpIndex, acHelpSearch});
    MM_Help->addSeparator();
    MM_Help->addAction(acHelpManual);
    MM_Help->addSeparator();
    MM_Help->addAction(ACHelpInfo);
    MainMenu->addMenu(MM_Help);
}

// The buttons are the same actions as the menu entries, so they trigger the same handlers and take
// their tool tips from the hints given in setTexts.
void CMainMenus::_buildToolBars()
{
    ToolBar1 = new QToolBar(BackPanelMenu);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->addActions({acFileNew, acFileOpen, acFileSave});
    ToolBar1->addSeparator();
    ToolBar1->addActions({acEditCopy, acEditCut, acEditPaste, acEditDelete});
    ToolBar2 = new QToolBar(BackPanelMenu);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->addActions({ACLoaderGetPar, ACLoaderSetPar});
    for (QToolBar *bar : {ToolBar1, ToolBar2})
        bar->setIconSize(QSize(24, 24));
}

// One helper serves all four commands and looks up the focused widget at the moment of the click,
// so no edit has to register itself. The window is the context object of each connection, which
// ends it when the window is destroyed.
void CMainMenus::_connectEditActions()
{
    // The standard edit actions work on the focused edit.
    const auto onFocusedEdit = [](const char *slot) {
        QWidget *focus = QApplication::focusWidget();
        // A line edit is handled apart from other widgets because its del is a plain method and
        // not a slot; invokeMethod could not find it by name, so it is called directly.
        if (auto *edit = qobject_cast<QLineEdit *>(focus)) {
            if (qstrcmp(slot, "del") == 0)
                edit->del();
            else
                QMetaObject::invokeMethod(edit, slot);
        } else if (focus && qstrcmp(slot, "del") != 0) {
            // Other widgets, such as a QTextEdit, are reached through slots of the same name. One
            // without such a slot is left unchanged, as invokeMethod then just returns false.
            // Delete is not passed on to them.
            QMetaObject::invokeMethod(focus, slot);
        }
    };
    // The helper is captured by value, because it is a local of this method and the connection
    // outlives it.
    QObject::connect(acEditCut, &QAction::triggered, m_window,
                     [onFocusedEdit]() { onFocusedEdit("cut"); });
    QObject::connect(acEditCopy, &QAction::triggered, m_window,
                     [onFocusedEdit]() { onFocusedEdit("copy"); });
    QObject::connect(acEditPaste, &QAction::triggered, m_window,
                     [onFocusedEdit]() { onFocusedEdit("paste"); });
    QObject::connect(acEditDelete, &QAction::triggered, m_window,
                     [onFocusedEdit]() { onFocusedEdit("del"); });
}

// Replaces the design texts through the lookup the caller supplies, which gets a section name and
// an index. It can run again at each change of language, as it only sets texts and creates
// nothing. The indexes are places in the text file's sections, so moving a number here means
// moving the text there too.
void CMainMenus::setTexts(const FText &text)
{
    // The tool tip appears on the tool bar buttons, the status tip in the window's status bar
    // while the pointer is on the entry.
    const auto hint = [](QAction *action, const QString &hintText) {
        action->setToolTip(hintText);
        action->setStatusTip(hintText);
    };
    // Entry i of the list takes text i of the section and of its hint section; 0 is the title.
    const auto entries = [&text, &hint](const char *section, const char *hintSection,
                                        const QList<QAction *> &actions) {
        // Starts at 1, so the nullptr that fills place 0 is never touched. For the File menu
        // acFileNew takes text 1 and acFileExit, the last of the list, text 7.
        for (unsigned index = 1; index < unsigned(actions.size()); ++index) {
            actions[index]->setText(text(section, index));
            hint(actions[index], text(hintSection, index));
        }
    };

    MM_File->setTitle(text("MainMenue_File", 0));
    // The order of this list is the order of the section's texts, not of the menu: the recent
    // files are left out because they show file names, and the export texts follow separately as 8
    // and 9.
    entries("MainMenue_File", "MainMenue_File_Hint",
            {nullptr, acFileNew, acFileOpen, acFileSave, acFileSaveAs, ACFilePrint, acPrintSetup,
             acFileExit});
    MM_Exportieren->setTitle(text("MainMenue_File", 8));
    acFileExpHtml->setText(text("MainMenue_File", 9));

    MM_Edit->setTitle(text("MainMenue_Edit", 0));
    entries("MainMenue_Edit", "MainMenue_Edit_Hint",
            {nullptr, acEditCut, acEditCopy, acEditPaste, acEditDelete});

    MM_Extra->setTitle(text("MainMenue_Extra", 0));
    MM_ExtraPrivacy->setTitle(text("MainMenue_Extra", 1));
    ACExtraProtectet->setText(text("MainMenue_Extra", 2));
    ACExtraUnProtectet->setText(text("MainMenue_Extra", 3));

    MM_Loader->setTitle(text("MainMenue_Loader", 0));
    // The loader texts sit at 6 and 7, so the counting helper, which begins at 1, does not fit and
    // both are set one by one.
    ACLoaderGetPar->setText(text("MainMenue_Loader", 6));
    ACLoaderSetPar->setText(text("MainMenue_Loader", 7));
    hint(ACLoaderGetPar, text("MainMenue_Loader_Hint", 6));
    hint(ACLoaderSetPar, text("MainMenue_Loader_Hint", 7));

    // The Setup numbers do not follow the menu's order, for example Japanese is 19 and the start
    // screen 4, so each entry names its own index. No hints are set for this menu.
    MM_Setup->setTitle(text("MainMenue_Setup", 0));
    MM_Language->setTitle(text("MainMenue_Setup", 1));
    ACSettingGerman->setText(text("MainMenue_Setup", 2));
    ACSettingEnglish->setText(text("MainMenue_Setup", 3));
    ACSettingJapanese->setText(text("MainMenue_Setup", 19));
    acEinstSetStartMenu->setText(text("MainMenue_Setup", 4));
    actionSettingInfo->setText(text("MainMenue_Setup", 20));
    MM_Surface->setTitle(text("MainMenue_Setup", 5));
    acEinstSetAnimation->setText(text("MainMenue_Setup", 6));
    acEinstSetHint->setText(text("MainMenue_Setup", 7));
    ACSettingOptions->setText(text("MainMenue_Setup", 17));
    ACSEttingComPort->setText(text("MainMenue_Setup", 18));

    MM_Help->setTitle(text("MainMenue_Help", 0));
    ACHelpInfo->setText(text("MainMenue_Help", 1));
    acHelpContent->setText(text("MainMenue_Help", 2));
    acHelpIndex->setText(text("MainMenue_Help", 3));
    acHelpSearch->setText(text("MainMenue_Help", 4));
    acHelpManual->setText(text("MainMenue_Help", 5));
    acInformations->setText(text("MainMenue_Help", 6));
}

// Fixes the smallest and largest width at once, so the layout can neither shrink nor widen the
// logo panel.
void CMainMenus::setLogoWidth(int width)
{
    PanelLogo->setFixedWidth(width);
}

// Moves the check mark without a click: setChecked emits toggled but not triggered. A language
// without a case of its own is shown as English. CMainLanguage also calls this to take back a
// choice refused during a device operation.
void CMainMenus::checkLanguage(EGLanguage language)
{
    switch (language) {
    case LANGUAGE_GERMAN:
        ACSettingGerman->setChecked(true);
        break;
    case LANGUAGE_JAPANESE:
        ACSettingJapanese->setChecked(true);
        break;
    case LANGUAGE_CHINESE:
        ACSettingChinese->setChecked(true);
        break;
    default:
        ACSettingEnglish->setChecked(true);
        break;
    }
}

// Fills at most two entries, one for each action: with three files the third is not shown, with
// one only the first entry is set. An empty list changes nothing.
void CMainMenus::showRecentFiles(const QStringList &files)
{
    const QList<QAction *> actions = {acDateiLastFile1, acDateiLastFile2};
    // The menu's own font is measured, so the cut fits the width the entry is drawn with.
    const QFontMetrics metrics(MM_File->font());
    for (int index = 0; index < std::min(actions.size(), files.size()); ++index) {
        QAction *action = actions[index];
        // The limit is a width in pixels, not a count of letters: at an average of 7 pixels it is
        // 48 * 7 = 336. Cutting in the middle keeps the start of the name and its extension
        // readable.
        const QString name = metrics.elidedText(QFileInfo(files[index]).fileName(),
                                                Qt::ElideMiddle,
                                                RECENT_ENTRY_CHARACTERS
                                                    * metrics.averageCharWidth());
        // Escaping comes after the cut, so the doubled signs do not count towards the width and a
        // pair cannot be split.
        action->setText(escapedMenuText(name));
        // The full path goes into the tips, which tells apart two files of the same name in
        // different folders.
        action->setToolTip(files[index]);
        action->setStatusTip(files[index]);
        action->setVisible(true);
    }
    if (!files.isEmpty())
        MM_N4->setVisible(true);
}

// Called from updateProtectAction with the state of the data set's protection flag.
void CMainMenus::setUnprotectEnabled(bool enabled)
{
    ACExtraUnProtectet->setEnabled(enabled);
}

// The action's check mark itself holds the setting here; no separate copy is kept that could
// differ from what the menu shows.
bool CMainMenus::startScreenChecked() const
{
    return acEinstSetStartMenu->isChecked();
}

// Sets the mark from code; toggled is emitted only when the value really changes, and triggered is
// not emitted.
void CMainMenus::setStartScreenChecked(bool checked)
{
    acEinstSetStartMenu->setChecked(checked);
}

bool CMainMenus::infoChecked() const
{
    return actionSettingInfo->isChecked();
}

// Works like setStartScreenChecked, for the entry about information at start.
void CMainMenus::setInfoChecked(bool checked)
{
    actionSettingInfo->setChecked(checked);
}
