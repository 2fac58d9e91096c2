#pragma once

#include "CBaseTree.h"
#include "lumicontrols_export.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CIniFile;
class CKQNode;

// The navigation tree of the main window: built from one custom tree file, with the base
// trees it lists grafted beneath the nodes that name them, its texts in the chosen language.
// The owner addresses nodes by (module, page id, type), never by display position.
class LUMICONTROLS_EXPORT CCustomTree : public CBaseTree
{
    Q_OBJECT
    Q_PROPERTY(QString ConfigFileName READ configFileName WRITE createCustomTree)
    Q_PROPERTY(QString LanguageFile READ languageFile WRITE setLanguageFile)
    Q_PROPERTY(QStringList LanguageList READ languageList WRITE setLanguageList)
    Q_PROPERTY(int LanguageIndex READ languageIndex WRITE setLanguageIndex)

public:
    static constexpr const char *TREE_CUSTOM_FILE_IDSTR = "Custom";

    explicit CCustomTree(QWidget *parent = nullptr);
    ~CCustomTree() override;

    /// Builds the tree from the file, which becomes ConfigFileName.
    void createCustomTree(const QString &fileName);
    QString configFileName() const { return m_configFileName; }
    /// Switches the texts when 0 <= index < the language list's length and it is new.
    void setLanguageIndex(int index);
    void setLanguageList(const QStringList &languages) { m_languageList = languages; }
    /// The custom texts' file (extension from the language); empty: the tree file's sections.
    void setLanguageFile(const QString &fileName);
    QString languageFile() const { return m_languageFile; }

    /// 1 when no node has this triple, else 0.
    int hideNode(int module, int pageId, int type);
    int showNode(int module, int pageId, int type);
    /// Selects the node's entry; 1 when no node has this triple or the node is hidden.
    int setActiveNode(int module, int pageId, int type);
    /// The triple of the selected node; 1, outputs untouched, when none is selected.
    [[nodiscard]] int getActiveNode(int &module, int &pageId, int &type) const;
    /// Expands the drawn nodes of that level, with all their descendants when all is true.
    void expandToLevel(int level, bool all);
    int setNodeText(int module, int pageId, int type, const QString &text);
    [[nodiscard]] int getNode(CKQNode *&node, int module, int pageId, int type) const;
    CKQNode *rootNode() const { return m_root.get(); }

    /// A sibling after the last one of the node's chain, drawn and named; beneath it the base
    /// tree of that id when one is loaded. Without a node: the root, when there is no tree.
    CKQNode *add(CKQNode *node);
    CKQNode *add(CKQNode *node, int pageId, const QString &text);
    CKQNode *add(CKQNode *node, int pageId, const QString &text, int baseTreeId);
    /// The same as a last child of the node.
    CKQNode *addChild(CKQNode *node);
    CKQNode *addChild(CKQNode *node, int pageId, const QString &text);
    CKQNode *addChild(CKQNode *node, int pageId, const QString &text, int baseTreeId);

    /// Reloads all texts in the current language; 1 when the base trees' texts cannot be read
    /// (every node keeps its text) or there is no tree.
    int changeLanguage();
    /// The custom text of that id, "<error>" outside the list.
    QString getText(int textId) const;

    /// 1 when the file is missing or of the wrong type; else 0, whatever the build met.
    int makeTree(const QString &fileName);
    /// The base tree files of the BaseTrees section; 0 when it has lines, else 1.
    int getBaseTreeList(const CIniFile &ini, QStringList &fileNames) const;
    /// Builds the nodes of the Tree section; 0 when the texts were read and every line built.
    int getCustomTreeBranches(const CIniFile &ini);
    /// A custom node line: a node line with the base tree id as fifth field.
    [[nodiscard]] static int strToCustomTreeNode(const QString &line, sTreeNodeLine &record);
    /// The custom texts: from LanguageFile when set, else from the tree file's sections.
    int _getTreeTexte(const QString &fileName, QStringList &texts) const;
    /// Removes every entry and node and empties LanguageFile.
    void deleteTree();

protected:
    void Change(QTreeWidgetItem *entry) override;
    bool CanChange(QTreeWidgetItem *entry) override;
    void Edited(QTreeWidgetItem *entry, QString &text) override;
    bool CanEdit(QTreeWidgetItem *entry) override;

    virtual void TreeNodeChange(int module, int pageId, int type);
    virtual void TreeNodeChanging(int module, int pageId, int type, bool &allowChange);
    virtual void TreeNodeEdited(int module, int pageId, int type, QString &text);
    virtual void TreeNodeEditing(int module, int pageId, int type, bool &allowEdit);

private:
    CKQNode *_addNode(CKQNode *node, bool asChild, int pageId, const QString &text,
                      std::optional<int> baseTreeId);
    CKQNode *_nodeOfEntry(const QTreeWidgetItem *entry) const;
    /// Entries and nodes of the built tree go; the loaded base trees stay, without grafts.
    void _deleteNodes();

    QStringList m_customTexts;
    std::unique_ptr<CKQNode> m_root;   // the first top node; the others are its siblings
    QString m_configFileName;
    QString m_languageFile;
};
