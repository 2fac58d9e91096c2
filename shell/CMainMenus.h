#pragma once

#include "sMainActions.h"

#include "EGLanguage.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

// The main window's actions, its menu bar, and the top panel with the two tool bars and the
// logo. The window connects the actions to its handlers; the other parts of the window set
// what the menus show through the few members below.
class CMainMenus : private sMainActions
{
public:
    /// A text of the window's text file.
    using FText = std::function<QString(const char *section, unsigned index)>;

    /// window: the parent of the actions, the menu bar and the top panel.
    explicit CMainMenus(QWidget *window);

    const sMainActions &actions() const { return *this; }
    QMenuBar *menuBar() const { return MainMenu; }
    QFrame *topPanel() const { return BackPanelMenu; }

    /// The menus' and actions' texts and hints in the window's language.
    void setTexts(const FText &text);
    void setLogoWidth(int width);
    void checkLanguage(EGLanguage language);
    /// The recent files of the file menu, the latest first: each by its name, cut in the
    /// middle where it is long, with its path as tool and status tip.
    void showRecentFiles(const QStringList &files);
    void setUnprotectEnabled(bool enabled);
    bool startScreenChecked() const;
    void setStartScreenChecked(bool checked);
    bool infoChecked() const;
    void setInfoChecked(bool checked);

private:
    void _buildActions();
    void _buildMenus();
    void _buildTopPanel();
    void _buildToolBars();
    void _connectEditActions();
    QAction *_action(const char *name, const QString &designText);

    QWidget *m_window = nullptr;                        // the owner of everything below
    QMenuBar *MainMenu = nullptr;
    QMenu *MM_File = nullptr;
    QMenu *MM_Exportieren = nullptr;
    QMenu *MM_Edit = nullptr;
    QMenu *MM_Loader = nullptr;
    QMenu *MM_Extra = nullptr;
    QMenu *MM_ExtraPrivacy = nullptr;
    QMenu *MM_Setup = nullptr;
    QMenu *MM_Language = nullptr;
    QMenu *MM_Surface = nullptr;
    QMenu *MM_Help = nullptr;
    QAction *MM_N4 = nullptr;
    QFrame *BackPanelMenu = nullptr;
    QFrame *PanelLogo = nullptr;
    QLabel *ImageLogo = nullptr;
    QLabel *LabelLogo = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolBar *ToolBar2 = nullptr;
};
