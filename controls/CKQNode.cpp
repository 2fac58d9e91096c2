/*
 * Holds the nodes of a tree as first child and next sibling links, beside the view's entries.
 * Ownership runs along these two links; parent, previous sibling and entry are plain pointers that
 * the destructor leaves alone. Setters change the node first and its entry only if there is one,
 * so a node without an entry collects changes until setTreeNode copies them over. hideNode deletes
 * the entries but keeps the nodes, and showNode puts a new entry where the node belongs among its
 * drawn siblings.
 */
#include "CKQNode.h"

#include "CBaseTree.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace
{
void expandWithDescendants(QTreeWidgetItem *entry)
{
    entry->setExpanded(true);
    for (int i = 0; i < entry->childCount(); ++i)
        expandWithDescendants(entry->child(i));
}
} // namespace

CKQNode::~CKQNode()
{
    // a long sibling chain is freed in a loop, not by recursion
    std::unique_ptr<CKQNode> next = std::move(m_nextSibling);
    // The assignment takes the successor out of a node before deleting it, so that node's
    // destructor finds no chain left to follow.
    while (next)
        next = std::move(next->m_nextSibling);
}

CKQNode *CKQNode::lastSibling()
{
    CKQNode *last = this;
    while (last->m_nextSibling)
        last = last->m_nextSibling.get();
    return last;
}

CKQNode *CKQNode::addChild()
{
    auto child = std::make_unique<CKQNode>();
    child->m_parent = this;
    child->m_level = m_level + 1;
    if (!m_firstChild) {
        m_firstChild = std::move(child);
        return m_firstChild.get();
    }
    CKQNode *last = m_firstChild->lastSibling();
    child->m_prevSibling = last;
    last->m_nextSibling = std::move(child);
    return last->m_nextSibling.get();
}

CKQNode *CKQNode::add()
{
    // Appends to the end of the chain, not right behind this node: add() on A in A, B, C puts the
    // new node after C.
    CKQNode *last = lastSibling();
    auto sibling = std::make_unique<CKQNode>();
    sibling->m_parent = last->m_parent;
    sibling->m_level = m_level;
    sibling->m_prevSibling = last;
    last->m_nextSibling = std::move(sibling);
    return last->m_nextSibling.get();
}

int CKQNode::getNode(CKQNode *&node, int module, int nodeId, int type)
{
    // Covers this node, its later siblings and everything below them, but nothing before or above;
    // the first match in display order wins.
    for (CKQNode *candidate = this; candidate; candidate = candidate->m_nextSibling.get()) {
        if (candidate->m_module == module && candidate->m_nodeId == nodeId
            && candidate->m_type == type) {
            node = candidate;
            return 0;
        }
        if (candidate->m_firstChild
            && candidate->m_firstChild->getNode(node, module, nodeId, type) == 0)
            return 0;
    }
    return 1;
}

int CKQNode::getNodeFromTreeNode(CKQNode *&node, const QTreeWidgetItem *entry)
{
    // Hidden nodes have a null entry, so a null argument would otherwise match the first of them.
    if (!entry)
        return 1;
    for (CKQNode *candidate = this; candidate; candidate = candidate->m_nextSibling.get()) {
        if (candidate->m_entry == entry) {
            node = candidate;
            return 0;
        }
        if (candidate->m_firstChild
            && candidate->m_firstChild->getNodeFromTreeNode(node, entry) == 0)
            return 0;
    }
    return 1;
}

CKQNode *CKQNode::getNext() const
{
    // Does not climb: the last leaf of a branch gives null even when an ancestor has a further
    // sibling.
    return m_firstChild ? m_firstChild.get() : m_nextSibling.get();
}

CKQNode *CKQNode::getNextVisible() const
{
    for (CKQNode *child = m_firstChild.get(); child; child = child->m_nextSibling.get()) {
        if (child->m_visible)
            return child;
    }
    for (CKQNode *sibling = m_nextSibling.get(); sibling; sibling = sibling->m_nextSibling.get()) {
        if (sibling->m_visible)
            return sibling;
    }
    return nullptr;
}

CKQNode *CKQNode::getPrev() const
{
    return m_prevSibling ? m_prevSibling : m_parent;
}

CKQNode *CKQNode::getPrevVisible() const
{
    for (CKQNode *sibling = m_prevSibling; sibling; sibling = sibling->m_prevSibling) {
        if (sibling->m_visible)
            return sibling;
    }
    for (CKQNode *ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (ancestor->m_visible)
            return ancestor;
    }
    return nullptr;
}

void CKQNode::setText(const QString &text)
{
    m_text = text;
    if (m_entry)
        m_entry->setText(0, text);
}

void CKQNode::setIcon(int icon)
{
    m_icon = icon;
    if (m_entry)
        CBaseTree::setEntryIcon(m_entry, icon);
}

void CKQNode::setLevel([[maybe_unused]] int level)
{
    // the level is the entry's depth; a node without an entry keeps the level it was made with
    if (m_entry)
        m_level = entryLevel(m_entry);
}

void CKQNode::setTreeNode(QTreeWidgetItem *entry)
{
    m_entry = entry;
    if (!entry)
        return;
    // Remembered beyond the entry's life, since showNode needs the view to put back a hidden top
    // node.
    if (entry->treeWidget())
        m_view = entry->treeWidget();
    entry->setFlags(entry->flags() | Qt::ItemIsEditable);
    entry->setText(0, m_text);
    CBaseTree::setEntryIcon(entry, m_icon);
    m_level = entryLevel(entry);
}

void CKQNode::detachSubtree()
{
    // Only forgets the entries; Qt deletes child entries together with the parent entry that
    // hideNode deletes.
    for (CKQNode *child = m_firstChild.get(); child; child = child->m_nextSibling.get()) {
        child->m_visible = false;
        child->m_entry = nullptr;
        child->detachSubtree();
    }
}

void CKQNode::hideNode()
{
    QTreeWidgetItem *entry = m_entry;
    m_visible = false;
    m_entry = nullptr;
    detachSubtree();
    // the nodes no longer refer to the entries before the view reports the removal
    delete entry;
}

int CKQNode::entriesBefore() const
{
    int count = 0;
    // Hidden siblings take no row: with A drawn and B hidden before it, C gets position 1.
    for (const CKQNode *sibling = m_prevSibling; sibling; sibling = sibling->m_prevSibling) {
        if (sibling->m_entry)
            ++count;
    }
    return count;
}

// Only this node comes back; its descendants stay hidden and need their own showNode call, parents
// first.
void CKQNode::showNode()
{
    if (m_visible)
        return;
    auto *entry = new QTreeWidgetItem();
    if (m_parent) {
        if (!m_parent->m_visible || !m_parent->m_entry) {
            delete entry;
            return;
        }
        QTreeWidgetItem *parentEntry = m_parent->m_entry;
        parentEntry->insertChild(qMin(entriesBefore(), parentEntry->childCount()), entry);
    } else {
        if (!m_view) {                       // a top node that was never drawn
            delete entry;
            return;
        }
        m_view->insertTopLevelItem(qMin(entriesBefore(), m_view->topLevelItemCount()), entry);
    }
    m_visible = true;
    // Called after the insertion, because the entry's view and depth are known only then.
    setTreeNode(entry);
}

int CKQNode::selectNode(bool expand)
{
    if (!m_entry)
        return 1;
    if (expand)
        expandWithDescendants(m_entry);
    if (QTreeWidget *view = m_entry->treeWidget()) {
        view->setCurrentItem(m_entry);
        view->scrollToItem(m_entry);
    }
    return 0;
}

int CKQNode::entryLevel(const QTreeWidgetItem *entry)
{
    // Counts the ancestors: a top entry has level 0, its grandchild 2.
    int level = 0;
    for (const QTreeWidgetItem *parent = entry->parent(); parent; parent = parent->parent())
        ++level;
    return level;
}
