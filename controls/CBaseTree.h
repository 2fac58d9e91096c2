#pragma once

#include "lumicontrols_export.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

class CIniFile;
class CKQNode;

/// One loaded base tree.
struct sBaseTree
{
    QString version = QStringLiteral("1.0");
    int id = 0;
    QString name;
    QString fileName;
    QString textFileName;              ///< resolved; empty when the texts stand in the tree file
    int index = -1;                    ///< position in the list of loaded base trees
    QList<CKQNode *> graftNodes;       ///< custom nodes this tree was grafted beneath; not owned
};

/// The fields of one node line of a tree file.
struct sTreeNodeLine
{
    quint16 level = 0;
    quint16 icon = 0;
    int textId = 0;
    int nodeId = 0;
    int baseTreeId = -1;               ///< custom lines only
};

// The tree view of the navigation trees: loads base tree files with their texts and grafts
// their branches beneath given nodes. The nodes themselves belong to the derived tree.
class LUMICONTROLS_EXPORT CBaseTree : public QTreeWidget
{
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ isReadOnly WRITE setReadOnly)

public:
    static constexpr const char *BT_FILE_IDSTR = "Basis";
    static constexpr char16_t BT_SEMICOLON = u';';
    static constexpr int BT_NODELIST_SIZE = 255;       ///< levels 0 to 254 in one file
    static constexpr const char *ERROR_TEXT = "<error>";
    static constexpr const char *TYPE_ERROR_TEXT = "Tree file type error!";
    static constexpr const char *FALLBACK_LANGUAGE = "ENG";
    /// The item data role that keeps an entry's image index.
    static constexpr int ICON_INDEX_ROLE = Qt::UserRole + 1;

    explicit CBaseTree(QWidget *parent = nullptr);
    ~CBaseTree() override;

    /// Replaces all loaded base trees; 1 after a missing or wrong file (the trees before it
    /// stay), else whether the last tree's texts were read (0) or not (1).
    int setBaseTrees(const QStringList &fileNames);
    int setBaseTreeFiles(const QStringList &fileNames) { return setBaseTrees(fileNames); }
    [[nodiscard]] int getBaseTreeHeader(const QString &fileName, sBaseTree &tree);
    /// Grafts the base tree with this id beneath the node; 0 grafted, 1 not.
    [[nodiscard]] int getBaseTree(CKQNode *graftNode, int id);
    bool isBaseTree(int id) const;
    [[nodiscard]] int getBaseTreeRootNode(CKQNode *&graftNode, const CKQNode *node) const;
    QString getBaseText(int baseTreeIndex, int textId) const;
    int changeBaseTreeLanguage();
    int baseTreeCount() const { return int(m_baseTrees.size()); }
    const sBaseTree &baseTree(int index) const { return m_baseTrees.at(index); }

    QStringList languageList() const { return m_languageList; }
    int languageIndex() const { return m_languageIndex; }
    /// The code of the current language; empty while the index is outside the list.
    QString languageCode() const;

    /// The image list of the entries; an index outside it shows no image.
    void setImages(const QList<QIcon> &images);
    QList<QIcon> images() const { return m_images; }
    QIcon imageAt(int index) const { return m_images.value(index); }
    /// Keeps the image index in the entry and shows that image of the entry's tree.
    static void setEntryIcon(QTreeWidgetItem *entry, int icon);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    /// The fields of a node line "level;icon;text id;node id", taken from the right.
    [[nodiscard]] static int strToTreeNode(const QString &line, sTreeNodeLine &record);
    /// Position of the last occurrence, counted from 1; 0 when none or either text is empty.
    static int findLastCharInStr(const QString &text, const QString &character);
    /// A name relative to the tree file's folder; each leading "..\" climbs one level.
    static QString expandFileName(const QString &treeFile, const QString &relativeName);

signals:
    void OnTreeNodeChange(QObject *sender, qint32 module, qint32 pageId, qint32 type);
    void OnTreeNodeChanging(QObject *sender, qint32 module, qint32 pageId, qint32 type,
                            bool &allowChange);
    void OnTreeNodeEdited(QObject *sender, qint32 module, qint32 pageId, qint32 type,
                          QString &text);
    void OnTreeNodeEditing(QObject *sender, qint32 module, qint32 pageId, qint32 type,
                           bool &allowEdit);
    /// The tree view's own events, raised after the node events.
    void OnChange(QObject *sender, QTreeWidgetItem *entry);
    void OnChanging(QObject *sender, QTreeWidgetItem *entry, bool &allowChange);
    void OnEdited(QObject *sender, QTreeWidgetItem *entry, QString &text);
    void OnEditing(QObject *sender, QTreeWidgetItem *entry, bool &allowEdit);

protected:
    [[nodiscard]] int getBaseTreeBranches(const CIniFile &ini, CKQNode *graftNode,
                                          int baseTreeIndex);
    int getTreeNodeTexte(const sBaseTree &tree, QStringList &texts) const;
    /// The texts from the language sections of a tree file.
    int getTreeTexte(const CIniFile &ini, QStringList &texts) const;
    /// The texts from a text file, its extension taken from the language.
    int getTreeTexteExt(const QString &fileName, QStringList &texts) const;
    /// Creates the node's entry: at the end of the top level, or under its parent's entry.
    void drawNode(CKQNode *node);
    void deleteBaseTrees();
    void deleteNodeTexte();
    /// Forgets every graft, for a tree whose nodes are deleted.
    void resetGrafts();

    /// The tree view's notifications; the base raises the view's own events.
    virtual void Change(QTreeWidgetItem *entry);
    virtual bool CanChange(QTreeWidgetItem *entry);
    virtual void Edited(QTreeWidgetItem *entry, QString &text);
    virtual bool CanEdit(QTreeWidgetItem *entry);

    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

    QStringList m_languageList;
    int m_languageIndex = -1;

private:
    friend class CBaseTreeSelectionModel;
    friend class CBaseTreeEditDelegate;

    QList<sBaseTree> m_baseTrees;
    QList<QStringList> m_nodeTexts;    // one text list per base tree, at the same position
    int m_graftCounter = 0;
    QList<QIcon> m_images;
    bool m_readOnly = false;
};
