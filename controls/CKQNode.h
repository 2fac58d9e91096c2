#pragma once

#include "lumicontrols_export.h"

#include <QString>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

// One node of a navigation tree, kept beside the entry that shows it. A node owns its first
// child and its next sibling, so deleting the root deletes the whole tree. It is identified
// by the triple (module, node id, type).
class LUMICONTROLS_EXPORT CKQNode
{
public:
    CKQNode() = default;
    ~CKQNode();
    CKQNode(const CKQNode &) = delete;
    CKQNode &operator=(const CKQNode &) = delete;

    /// A new node appended as the last child of this one, one level deeper.
    CKQNode *addChild();
    /// A new node after the last sibling of this node's chain, with its parent and level.
    CKQNode *add();

    /// Depth first: this node, its first child's subtree, then its following siblings.
    [[nodiscard]] int getNode(CKQNode *&node, int module, int nodeId, int type);
    [[nodiscard]] int getNodeFromTreeNode(CKQNode *&node, const QTreeWidgetItem *entry);

    CKQNode *getNext() const;             ///< first child, else next sibling; never climbs
    CKQNode *getNextVisible() const;      ///< first visible child, else next visible sibling
    CKQNode *getPrev() const;             ///< previous sibling, else parent
    CKQNode *getPrevVisible() const;      ///< previous visible sibling, else visible ancestor
    CKQNode *getNextSibling() const { return m_nextSibling.get(); }
    CKQNode *getPrevSibling() const { return m_prevSibling; }
    CKQNode *getParent() const { return m_parent; }
    CKQNode *getFirstChild() const { return m_firstChild.get(); }

    int level() const { return m_level; }
    int icon() const { return m_icon; }
    int nodeID() const { return m_nodeId; }
    int type() const { return m_type; }
    int module() const { return m_module; }
    int textID() const { return m_textId; }
    int baseTreeIndex() const { return m_baseTreeIndex; }
    QString text() const { return m_text; }
    bool isVisible() const { return m_visible; }
    QTreeWidgetItem *treeNode() const { return m_entry; }

    void setText(const QString &text);    ///< also renames the displayed entry
    void setIcon(int icon);               ///< also the entry's normal and selected image
    void setNodeID(int nodeId) { m_nodeId = nodeId; }
    void setType(int type) { m_type = type; }
    void setModule(int module) { m_module = module; }
    void setTextID(int textId) { m_textId = textId; }
    void setBaseTreeIndex(int index) { m_baseTreeIndex = index; }
    /// With an entry the level becomes the entry's level; without one nothing changes.
    void setLevel(int level);
    /// Attaches the entry (nullptr detaches), gives it text and icon and takes its level.
    void setTreeNode(QTreeWidgetItem *entry);

    /// Removes the entries of this node and its subtree and marks them all hidden.
    void hideNode();
    /// Shows this hidden node at its place among its siblings; its descendants stay hidden.
    void showNode();
    /// 0 when the node has an entry (expanded with its descendants first when asked, then
    /// selected), 1 when it has none.
    [[nodiscard]] int selectNode(bool expand);

    /// The depth of an entry in its tree view, 0 for a top-level entry.
    static int entryLevel(const QTreeWidgetItem *entry);

private:
    CKQNode *lastSibling();
    void detachSubtree();
    int entriesBefore() const;

    int m_level = 0;
    int m_icon = 0;
    int m_nodeId = 0;
    int m_type = 0;
    int m_module = 0;
    int m_textId = -1;
    int m_baseTreeIndex = -1;
    QString m_text;
    bool m_visible = true;
    QTreeWidgetItem *m_entry = nullptr;   // owned by the tree view
    QTreeWidget *m_view = nullptr;        // the view that drew the node last; not owned

    std::unique_ptr<CKQNode> m_nextSibling;
    std::unique_ptr<CKQNode> m_firstChild;
    CKQNode *m_prevSibling = nullptr;
    CKQNode *m_parent = nullptr;
};
