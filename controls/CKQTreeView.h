#pragma once

#include "CBaseTree.h"
#include "lumicontrols_export.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QTreeWidgetItem;

/// One node line of the configuration file in one module.
struct sModuleNode
{
    quint16 level = 0;                  ///< 0 for a top entry
    quint16 icon = 0;
    quint16 secondIcon = 0;             ///< shown while the icon choice is 1
    quint8 iconChoice = 0;
    int pageId = 0;
    int module = 0;                     ///< the module array's position
    int textId = 0;
    QString text;
    QTreeWidgetItem *entry = nullptr;   ///< owned by the view; null while not shown
    bool visible = true;                ///< false only while hidden on its own
};

// The page tree of a device with several identical modules: one configuration file lists the
// pages of one module with German and English texts, and the tree shows one copy per module.
// Nodes are addressed by (page id, module). The node events of this tree carry the page id
// first and replace the base tree's events of the same names.
class LUMICONTROLS_EXPORT CKQTreeView : public CBaseTree
{
    Q_OBJECT
    Q_PROPERTY(QString ConfigFileName READ configFileName WRITE openConfigFile)
    Q_PROPERTY(ELanguage Language READ language WRITE setLanguage)
    Q_PROPERTY(int ModulCount READ modulCount WRITE setModulCount)

public:
    enum ELanguage { E_GERMAN = 0, E_ENGLISH = 1 };
    Q_ENUM(ELanguage)
    enum EImageIdx { E_IMAGE_ICON = 0, E_IMAGE_SECOND_ICON = 1 };
    Q_ENUM(EImageIdx)

    static constexpr int TV_DONE = 0;
    static constexpr int TV_NO_LINE_LIST = 3;
    static constexpr int TV_FILE_INVALID = 4;           ///< not found or not valid
    static constexpr int TV_TOO_FEW_LINES = 6;          ///< fewer than two node lines
    static constexpr int TV_NO_TEXTS = 7;
    static constexpr int TV_NO_MODULE = 8;
    static constexpr int TV_NOT_A_NUMBER = 9;           ///< also a level out of order
    static constexpr int TV_FIELD_COUNT = 10;
    static constexpr int TV_FILE_MISSING = 11;
    static constexpr int TV_MODULE_LIMIT = 12;          ///< module count outside 1 to 32

    static constexpr int MODULE_LIMIT = 32;
    static constexpr int MODULE_NAME_LENGTH = 32;
    static constexpr int FIVE_FIELD_VERSION = 20;       ///< "FileVersion=2.0" and later
    static constexpr const char *TEXT_SECTION = "*TextSection*";
    static constexpr const char *VERSION_KEY = "FileVersion=";
    static constexpr const char *MISSING_TEXT = "????";

    explicit CKQTreeView(QWidget *parent = nullptr);
    ~CKQTreeView() override;

    QString configFileName() const { return m_configFileName; }
    ELanguage language() const { return m_language; }
    int modulCount() const { return m_modulCount; }
    int fileVersion() const { return m_fileVersion; }
    QStringList nodeLines() const { return m_nodeLines; }
    /// The records of a module in file order; empty for no such module.
    QList<sModuleNode> moduleNodes(int module) const { return m_modules.value(module); }

    /// Stores the name and, while ModulCount is above 0, builds the tree from it.
    void openConfigFile(const QString &fileName);
    /// Switches the texts when the language is new.
    void setLanguage(ELanguage language);
    /// Taken within 1 to MODULE_LIMIT; a new count rebuilds the tree from ConfigFileName.
    void setModulCount(int count);

    /// The tree of the file with that many modules; on failure the tree is empty and
    /// ModulCount is -1.
    int makeTree(const QString &fileName, int modules);
    /// The node lines of the file into the list, its texts into the control.
    int loadTreeFromFile(const QString &fileName, QStringList *lines);
    /// Builds the records of one module from the node lines and appends them to the modules.
    int convertTreeListToDefaultTreeList(const QStringList *lines, int module);
    /// The fields of a node line in the current file version; 0 or TV_NOT_A_NUMBER.
    [[nodiscard]] int StrToSTreeNode(const QString &line, sModuleNode &record) const;
    static QList<sModuleNode> createAndInitOneDefaultTree(int count, int module);
    void buildDefaultTree();
    void deleteTree();
    void changeLanguage();
    QString getLanguageStr() const;
    /// Whether the line has the number of fields of the current file version.
    bool isCorrectString(const QString &line) const;
    static void copy_Node(const sModuleNode &from, sModuleNode &to);

    int addModule();
    int deleteModule(int module);
    /// Moves the module so that it gets the number to; TV_NO_MODULE when either is missing.
    int moveModuleInTree(int from, int to);
    int setModulName(int module, const QString &text);
    int getModulName(int module, QString &text) const;

    void hideNode(int pageId, int module);
    void showNode(int pageId, int module);
    /// Only for files of FIVE_FIELD_VERSION and later.
    void changeNodeImage(int pageId, int module, EImageIdx choice);

    /// The first record of the module with this page id; false when there is none.
    bool getNodePtrFromPageID(int pageId, int module, sModuleNode *&record, int &index);
    bool getTreeNodeFromNodePtr(const QTreeWidgetItem *entry, sModuleNode *&record);
    int getModuleNumberFromTreeNode(const QTreeWidgetItem *entry, int &module) const;
    /// The module's top entry.
    int getBaseTreeNodeFromModuleNumber(int module, QTreeWidgetItem *&entry) const;
    /// The first shown page after the first one in module 0; 0 when there is none.
    int getFirstPageID() const;
    void setActivePageID(int pageId, int module);
    /// False, outputs untouched, when no entry is selected.
    bool getActivePageID(int &pageId, int &module) const;
    /// Takes the focus, after the control that had it committed its value.
    void setFocusToTree();
    void expandToLevel(int level);
    void resetTree();

    /// Whether a drag of that entry may end at that point: a top entry over a top entry.
    bool DragOver(QTreeWidgetItem *dragged, const QPoint &position);
    /// Moves the dragged module before the module at that point, or to the end.
    void DragDrop(QTreeWidgetItem *dragged, const QPoint &position);

signals:
    void OnTreeNodeChange(QObject *sender, qint32 pageId, qint32 module);
    void OnTreeNodeChanging(QObject *sender, qint32 pageId, qint32 module, bool &allowChange);
    void OnModuleAdd(QObject *sender, qint32 moduleCount);
    void OnModuleDelete(QObject *sender, qint32 module, qint32 moduleCount);
    void OnModuleEndMove(QObject *sender, qint32 from, qint32 to);
    /// The tree view's own drag events, raised after the tree's checks.
    void OnDragOver(QObject *sender, QTreeWidgetItem *dragged, qint32 x, qint32 y, bool &accept);
    void OnDragDrop(QObject *sender, QTreeWidgetItem *dragged, qint32 x, qint32 y);

protected:
    void Change(QTreeWidgetItem *entry) override;
    bool CanChange(QTreeWidgetItem *entry) override;
    void Edited(QTreeWidgetItem *entry, QString &text) override;
    bool CanEdit(QTreeWidgetItem *entry) override;

    virtual void TreeNodeChange(int pageId, int module);
    virtual void TreeNodeChanging(int pageId, int module, bool &allowChange);
    virtual void ModuleAdd(int moduleCount);
    virtual void ModuleDelete(int module, int moduleCount);
    virtual void ModuleEndMove(int from, int to);
    /// A module name typed by the user: cut to MODULE_NAME_LENGTH and kept in its record.
    virtual void CKQTreeViewEdited(QTreeWidgetItem *entry, QString &text);

    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void addOneModuleInTreeView();
    void deleteModuleFromTreeView(int module);
    void countModules();
    void move_Module(int from, int to);
    /// Shows a record that has no entry, and its shown descendants with it.
    void updateViewOneModuleNode(int index, int module);
    /// Draws the module's shown records, its top entries from that top-level position on.
    void _drawModule(int module, int topPosition);
    /// How many top-level entries the modules before this one have.
    int _topEntriesBefore(int module) const;
    static int _shownIcon(const sModuleNode &record);
    QTreeWidgetItem *_newEntry(const sModuleNode &record, QTreeWidgetItem *parent, int position);
    /// Forgets the entries of the record and its descendants, then deletes the record's.
    void _removeEntry(int index, int module);
    /// The key names of the language's section in the text part of the file.
    QStringList _languageTexts(ELanguage language) const;
    static QString _textOf(const QStringList &texts, int textId);

    QList<QList<sModuleNode>> m_modules;
    QStringList m_nodeLines;
    QStringList m_textLines;            // the file's lines after TEXT_SECTION
    QString m_configFileName;
    ELanguage m_language = E_ENGLISH;
    int m_modulCount = 1;
    int m_fileVersion = 0;
    bool m_quiet = false;               // no node events while modules are rearranged
};
