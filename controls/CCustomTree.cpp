/*
 * Builds the tree from one configuration file and keeps two structures in step: the nodes owned
 * through m_root and the view's entries those nodes point to. makeTree checks the file, loads the
 * base trees it lists, discards the old nodes and then reads the node lines, drawing each node
 * before anything is grafted beneath it. Owner calls find a node by its triple; notifications from
 * the view go the other way, from entry to node, and then to the base class. Nodes hold copies of
 * their texts, so a language change reloads the lists and then walks the nodes.
 */
#include "CCustomTree.h"

#include "CKQNode.h"

#include "CIniFile.h"
#include "NFileLookup.h"
#include "NMessageBox.h"
#include "NNumberParse.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QTreeWidgetItem>

#include <array>

Q_LOGGING_CATEGORY(lcCustomTree, "qvn.controls.tree")

namespace
{
/// The node after this one in display order: first child, else next sibling, else the next
/// sibling of the nearest ancestor that has one.
CKQNode *nextInDisplayOrder(const CKQNode *node)
{
    if (node->getFirstChild())
        return node->getFirstChild();
    // Starts at the node itself, so its own sibling comes first. With top nodes A and C, and B the
    // only child of A, the step from B climbs to A and returns C.
    for (const CKQNode *up = node; up; up = up->getParent()) {
        if (up->getNextSibling())
            return up->getNextSibling();
    }
    return nullptr;
}

void expandWithDescendants(QTreeWidgetItem *entry)
{
    entry->setExpanded(true);
    for (int i = 0; i < entry->childCount(); ++i)
        expandWithDescendants(entry->child(i));
}
} // namespace

CCustomTree::CCustomTree(QWidget *parent)
    : CBaseTree(parent)
{
}

CCustomTree::~CCustomTree()
{
    const QSignalBlocker blocker(this);        // the owner hears nothing of the teardown
    deleteTree();
}

void CCustomTree::createCustomTree(const QString &fileName)
{
    m_configFileName = fileName;
    makeTree(fileName);
}

int CCustomTree::makeTree(const QString &fileName)
{
    const QString path = NFileLookup::resolve(fileName);
    if (!QFileInfo(path).isFile()) {
        qCWarning(lcCustomTree) << "custom tree file missing:" << fileName;
        return 1;
    }
    const CIniFile ini(path);
    const QString type =
        ini.readString(QStringLiteral("TreeVersion"), QStringLiteral("Type"), QString());
    if (type.compare(QLatin1String(TREE_CUSTOM_FILE_IDSTR), Qt::CaseInsensitive) != 0) {
        NMessageBox::show(QCoreApplication::applicationName(),
                          QString::fromLatin1(TYPE_ERROR_TEXT), EMsgButtons::Ok, EMsgIcon::Error);
        return 1;
    }
    QStringList baseTreeFiles;
    if (getBaseTreeList(ini, baseTreeFiles) == 0)
        setBaseTrees(baseTreeFiles);
    // Reached only after the file and its type were accepted, so a rejected file leaves the old
    // nodes and entries in place.
    _deleteNodes();
    const QString textFile =
        ini.readString(QStringLiteral("CustomTreeID"), QStringLiteral("CTTxtFile"), QString());
    if (!textFile.isEmpty() && m_languageFile.isEmpty())
        m_languageFile = expandFileName(path, textFile);
    if (getCustomTreeBranches(ini) != 0)
        qCWarning(lcCustomTree) << path << "built only in part";
    return 0;
}

int CCustomTree::getBaseTreeList(const CIniFile &ini, QStringList &fileNames) const
{
    fileNames.clear();
    const QString folder = QFileInfo(ini.fileName()).path() + u'/';
    for (const QString &line : ini.readSectionValues(QStringLiteral("BaseTrees"))) {
        // For "1=Part.txt" indexOf gives 1 and mid(2) leaves "Part.txt"; without an equals sign,
        // -1 + 1 = 0 keeps the whole line.
        const QString name = line.mid(line.indexOf(u'=') + 1);
        fileNames.append(folder + NFileLookup::normalizeSeparators(name));
    }
    return fileNames.isEmpty() ? 1 : 0;
}

int CCustomTree::getCustomTreeBranches(const CIniFile &ini)
{
    int result = _getTreeTexte(ini.fileName(), m_customTexts);
    // levelStack[n] holds the latest node built at level n, the parent for a following line at
    // level n + 1. Lines of levels 0, 1, 1 thus give one top node with two children.
    std::array<CKQNode *, BT_NODELIST_SIZE> levelStack{};
    for (const QString &entry : ini.readSectionValues(QStringLiteral("Tree"))) {
        const QString line = entry.mid(entry.indexOf(u'=') + 1);
        sTreeNodeLine record;
        if (strToCustomTreeNode(line, record) != 0) {
            qCWarning(lcCustomTree) << ini.fileName() << "node line does not parse:" << line;
            return 1;
        }
        const int level = record.level;
        CKQNode *node = nullptr;
        if (level == 0) {
            if (!m_root) {
                m_root = std::make_unique<CKQNode>();
                node = m_root.get();
            } else {
                node = m_root->add();
            }
        } else if (level < BT_NODELIST_SIZE && levelStack[level - 1]) {
            // Level is at least 1 here and below the array's size, so both the parent's slot and
            // the slot written after the graft are in range.
            node = levelStack[level - 1]->addChild();
        } else {
            qCWarning(lcCustomTree) << ini.fileName() << "no node above level" << level
                                    << "for line" << line;
            return 1;
        }
        node->setIcon(record.icon);
        node->setNodeID(record.nodeId);
        node->setType(0);
        node->setTextID(record.textId);
        node->setText(getText(record.textId));
        // Drawn before the graft because entries are created under their parent's entry, which the
        // grafted nodes need to find here.
        drawNode(node);
        if (isBaseTree(record.baseTreeId) && getBaseTree(node, record.baseTreeId) != 0) {
            qCWarning(lcCustomTree) << ini.fileName() << "base tree" << record.baseTreeId
                                    << "could not be grafted";
            return 1;
        }
        levelStack[level] = node;
    }
    return result;
}

int CCustomTree::strToCustomTreeNode(const QString &line, sTreeNodeLine &record)
{
    // The position counts from 1, so it is also the zero-based index just after the semicolon. In
    // "1;4;20;300;7" it is 11: mid(11) gives "7" and left(10) gives "1;4;20;300", the four fields
    // strToTreeNode reads.
    const int position = findLastCharInStr(line, QString(BT_SEMICOLON));
    const QString field = position == 0 ? line : line.mid(position);
    const QString rest = position == 0 ? line : line.left(position - 1);
    const std::optional<qint32> baseTreeId = NNumberParse::toInt32(field);
    if (!baseTreeId || strToTreeNode(rest, record) != 0)
        return 1;
    record.baseTreeId = *baseTreeId;
    return 0;
}

int CCustomTree::_getTreeTexte(const QString &fileName, QStringList &texts) const
{
    if (m_languageFile.isEmpty() && fileName.isEmpty()) {     // no tree file yet
        texts.clear();
        return 1;
    }
    if (m_languageFile.isEmpty())
        return getTreeTexte(CIniFile(NFileLookup::resolve(fileName)), texts);
    return getTreeTexteExt(m_languageFile, texts);
}

QString CCustomTree::getText(int textId) const
{
    // Text ids are zero-based positions in the list: with three texts 0 to 2 are valid, and -1 or
    // 3 gives the error text.
    if (textId < 0 || textId >= m_customTexts.size())
        return QString::fromLatin1(ERROR_TEXT);
    return m_customTexts.at(textId);
}

int CCustomTree::changeLanguage()
{
    // The base texts go first: when they fail, neither the custom texts nor any node has been
    // touched yet.
    if (changeBaseTreeLanguage() != 0)
        return 1;
    _getTreeTexte(m_configFileName, m_customTexts);
    if (!m_root)
        return 1;
    for (CKQNode *node = m_root.get(); node; node = nextInDisplayOrder(node)) {
        // An index of -1 marks a node outside the base trees; for the others the text id counts
        // within their own base tree's list.
        if (node->baseTreeIndex() != -1)
            node->setText(getBaseText(node->baseTreeIndex(), node->textID()));
        else if (node->textID() != -1)       // a node named by the owner keeps its text
            node->setText(getText(node->textID()));
    }
    return 0;
}

void CCustomTree::setLanguageIndex(int index)
{
    if (index < 0 || index >= m_languageList.size() || index == m_languageIndex)
        return;
    m_languageIndex = index;
    changeLanguage();
}

void CCustomTree::setLanguageFile(const QString &fileName)
{
    m_languageFile = fileName;
    // Only the text list is refreshed; existing nodes keep their texts until changeLanguage or a
    // new build.
    _getTreeTexte(m_configFileName, m_customTexts);
}

int CCustomTree::getNode(CKQNode *&node, int module, int pageId, int type) const
{
    if (!m_root)
        return 1;
    return m_root->getNode(node, module, pageId, type);
}

int CCustomTree::hideNode(int module, int pageId, int type)
{
    CKQNode *node = nullptr;
    if (getNode(node, module, pageId, type) != 0)
        return 1;
    node->hideNode();
    return 0;
}

int CCustomTree::showNode(int module, int pageId, int type)
{
    CKQNode *node = nullptr;
    if (getNode(node, module, pageId, type) != 0)
        return 1;
    // The 0 below only says that the node was found: under a hidden parent it stays hidden.
    node->showNode();
    return 0;
}

int CCustomTree::setActiveNode(int module, int pageId, int type)
{
    CKQNode *node = nullptr;
    if (getNode(node, module, pageId, type) != 0)
        return 1;
    if (node->selectNode(false) != 0) {
        qCWarning(lcCustomTree) << "hidden node cannot be selected:" << module << pageId << type;
        return 1;
    }
    return 0;
}

int CCustomTree::getActiveNode(int &module, int &pageId, int &type) const
{
    const CKQNode *node = _nodeOfEntry(currentItem());
    if (!node)
        return 1;
    module = node->module();
    pageId = node->nodeID();
    type = node->type();
    return 0;
}

void CCustomTree::expandToLevel(int level, bool all)
{
    for (CKQNode *node = m_root.get(); node; node = nextInDisplayOrder(node)) {
        if (node->level() != level || !node->treeNode())
            continue;
        if (all)
            expandWithDescendants(node->treeNode());
        else
            node->treeNode()->setExpanded(true);
    }
}

int CCustomTree::setNodeText(int module, int pageId, int type, const QString &text)
{
    CKQNode *node = nullptr;
    if (getNode(node, module, pageId, type) != 0)
        return 1;
    // The text id is left alone, so a node that has one gets its file text back at the next
    // changeLanguage.
    node->setText(text);
    QString edited = node->text();
    TreeNodeEdited(node->module(), node->nodeID(), node->type(), edited);
    node->setText(edited);
    return 0;
}

CKQNode *CCustomTree::_addNode(CKQNode *node, bool asChild, int pageId, const QString &text,
                               std::optional<int> baseTreeId)
{
    CKQNode *added = nullptr;
    if (node) {
        added = asChild ? node->addChild() : node->add();
    } else {
        if (m_root)
            return nullptr;
        m_root = std::make_unique<CKQNode>();
        added = m_root.get();
    }
    drawNode(added);
    added->setText(text);
    added->setNodeID(pageId);
    if (baseTreeId && isBaseTree(*baseTreeId) && getBaseTree(added, *baseTreeId) != 0)
        qCWarning(lcCustomTree) << "base tree" << *baseTreeId << "could not be grafted";
    return added;
}

CKQNode *CCustomTree::add(CKQNode *node)
{
    return _addNode(node, false, 0, QString(), std::nullopt);
}

CKQNode *CCustomTree::add(CKQNode *node, int pageId, const QString &text)
{
    return _addNode(node, false, pageId, text, std::nullopt);
}

CKQNode *CCustomTree::add(CKQNode *node, int pageId, const QString &text, int baseTreeId)
{
    return _addNode(node, false, pageId, text, baseTreeId);
}

CKQNode *CCustomTree::addChild(CKQNode *node)
{
    return _addNode(node, true, 0, QString(), std::nullopt);
}

CKQNode *CCustomTree::addChild(CKQNode *node, int pageId, const QString &text)
{
    return _addNode(node, true, pageId, text, std::nullopt);
}

CKQNode *CCustomTree::addChild(CKQNode *node, int pageId, const QString &text, int baseTreeId)
{
    return _addNode(node, true, pageId, text, baseTreeId);
}

CKQNode *CCustomTree::_nodeOfEntry(const QTreeWidgetItem *entry) const
{
    // Searches the nodes for this entry pointer; a null entry, or one that no node refers to any
    // more, gives null.
    CKQNode *node = nullptr;
    if (!m_root || m_root->getNodeFromTreeNode(node, entry) != 0)
        return nullptr;
    return node;
}

void CCustomTree::_deleteNodes()
{
    // the nodes forget their entries before the view deletes them
    for (CKQNode *node = m_root.get(); node; node = nextInDisplayOrder(node))
        node->setTreeNode(nullptr);
    // Notifications raised while the view empties itself still search the nodes through m_root, so
    // it is released only afterwards; having no entries, the nodes match nothing.
    clear();
    m_root.reset();
    // The loaded base trees keep unowned pointers to the nodes they were grafted beneath, which
    // are gone now.
    resetGrafts();
}

void CCustomTree::deleteTree()
{
    _deleteNodes();
    // Cleared here and not in _deleteNodes, so that a rebuild through makeTree keeps a name set
    // beforehand.
    m_languageFile.clear();
}

void CCustomTree::Change(QTreeWidgetItem *entry)
{
    if (const CKQNode *node = _nodeOfEntry(entry))
        TreeNodeChange(node->module(), node->nodeID(), node->type());
    CBaseTree::Change(entry);
}

bool CCustomTree::CanChange(QTreeWidgetItem *entry)
{
    bool allowChange = true;
    if (const CKQNode *node = _nodeOfEntry(entry))
        TreeNodeChanging(node->module(), node->nodeID(), node->type(), allowChange);
    // A refusal by a node handler ends the matter here: the base class is then not asked and
    // raises no OnChanging.
    return allowChange && CBaseTree::CanChange(entry);
}

void CCustomTree::Edited(QTreeWidgetItem *entry, QString &text)
{
    CKQNode *node = _nodeOfEntry(entry);
    if (node)
        TreeNodeEdited(node->module(), node->nodeID(), node->type(), text);
    // The same string passes through the node handlers and then the view's, so the later ones see
    // and may change the earlier result.
    CBaseTree::Edited(entry, text);
    node = _nodeOfEntry(entry);              // a handler may have changed the tree
    if (node)
        node->setText(text);
}

bool CCustomTree::CanEdit(QTreeWidgetItem *entry)
{
    bool allowEdit = true;
    if (const CKQNode *node = _nodeOfEntry(entry))
        TreeNodeEditing(node->module(), node->nodeID(), node->type(), allowEdit);
    return allowEdit && CBaseTree::CanEdit(entry);
}

void CCustomTree::TreeNodeChange(int module, int pageId, int type)
{
    emit OnTreeNodeChange(this, module, pageId, type);
}

void CCustomTree::TreeNodeChanging(int module, int pageId, int type, bool &allowChange)
{
    emit OnTreeNodeChanging(this, module, pageId, type, allowChange);
}

void CCustomTree::TreeNodeEdited(int module, int pageId, int type, QString &text)
{
    // Handlers answer by writing to text, which is read as soon as emit returns, so they must be
    // connected directly, not queued.
    emit OnTreeNodeEdited(this, module, pageId, type, text);
}

void CCustomTree::TreeNodeEditing(int module, int pageId, int type, bool &allowEdit)
{
    emit OnTreeNodeEditing(this, module, pageId, type, allowEdit);
}
