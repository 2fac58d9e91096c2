/*
 * Loads base trees, node structures kept in ini files, and grafts copies of them below nodes of
 * the owner's tree. setBaseTrees comes first: it reads each header and text list into m_baseTrees
 * and m_nodeTexts, two lists that share one index. getBaseTree then parses the node lines of one
 * tree, creates the nodes with their texts, draws them and stamps them with a graft number, by
 * which getBaseTreeRootNode finds the graft again. Separately, a selection model, a delegate and
 * edit() pass moves of the current entry, edited texts and edit starts through the owner's signals
 * first.
 */
#include "CBaseTree.h"

#include "CKQNode.h"

#include "CIniFile.h"
#include "NCodePage1252.h"
#include "NFileLookup.h"
#include "NMessageBox.h"
#include "NNumberParse.h"
#include "NSafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

#include <array>
#include <optional>

Q_LOGGING_CATEGORY(lcBaseTree, "qvn.controls.tree")

namespace
{
const QString SECTION_TREE_VERSION = QStringLiteral("TreeVersion");
const QString SECTION_BASE_TREE_ID = QStringLiteral("BaseTreeID");
const QString SECTION_TREE = QStringLiteral("Tree");

/// The value of a "key=value" line as CIniFile::readSectionValues gives it.
QString valueOfLine(const QString &line)
{
    // Splits at the first '=', so "3=a=b" gives "a=b"; without one indexOf returns -1 and the
    // whole line remains.
    return line.mid(line.indexOf(u'=') + 1);
}

/// The name with the language code as extension; only the file name part counts, so a dot in
/// a folder name is no extension.
QString withLanguageExtension(const QString &fileName, const QString &code)
{
    const QString name = NFileLookup::normalizeSeparators(fileName);
    const qsizetype nameStart = name.lastIndexOf(u'/') + 1;
    const qsizetype dot = name.lastIndexOf(u'.');
    // With the code DE, "v1.2/Tree.txt" becomes "v1.2/Tree.DE"; in "v1.2/Tree" the dot at 2 lies
    // before the name start at 5, so nothing is cut.
    const QString stem = dot >= nameStart ? name.left(dot) : name;
    return stem + u'.' + code;
}

/// The text between the last two double quotes of a line; null when there are not two.
QString quotedText(const QString &line)
{
    const qsizetype last = line.lastIndexOf(u'"');
    if (last <= 0)
        return QString();
    const qsizetype previous = line.lastIndexOf(u'"', last - 1);
    if (previous < 0)
        return QString();
    const QString text = line.mid(previous + 1, last - previous - 1);
    // An empty text between the quotes must not be null, as null tells the caller that the line is
    // malformed.
    return text.isNull() ? QString(u""_qs) : text;
}
} // namespace

// Asks the tree before the current entry moves, so the owner can keep the selection where it
// is. A refused entry is also kept out of the selection that the view sets after the move.
class CBaseTreeSelectionModel : public QItemSelectionModel
{
public:
    CBaseTreeSelectionModel(QAbstractItemModel *model, CBaseTree *tree)
        : QItemSelectionModel(model, tree)
        , m_tree(tree)
    {
    }

    // Clearing the current entry or setting it to itself passes without a question. A refused
    // index is remembered until a later move replaces or clears it.
    void setCurrentIndex(const QModelIndex &index, SelectionFlags command) override
    {
        if (index.isValid() && index != currentIndex()
            && !m_tree->CanChange(m_tree->itemFromIndex(index))) {
            m_refused = index;
            return;
        }
        m_refused = QPersistentModelIndex();
        QItemSelectionModel::setCurrentIndex(index, command);
    }

    using QItemSelectionModel::select;
    void select(const QItemSelection &selection, SelectionFlags command) override
    {
        // The whole command is dropped, including the clearing part of ClearAndSelect, so the old
        // selection stays. Commands without the Select flag still go through.
        if (m_refused.isValid() && (command & Select) && selection.contains(m_refused))
            return;
        QItemSelectionModel::select(selection, command);
    }

private:
    CBaseTree *m_tree;                 // the view that owns this model
    QPersistentModelIndex m_refused;
};

// Passes an edited text through the tree's notification before the entry takes it.
class CBaseTreeEditDelegate : public QStyledItemDelegate
{
public:
    explicit CBaseTreeEditDelegate(CBaseTree *tree)
        : QStyledItemDelegate(tree)
        , m_tree(tree)
    {
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        auto *lineEdit = qobject_cast<QLineEdit *>(editor);
        QTreeWidgetItem *entry = m_tree->itemFromIndex(index);
        if (!lineEdit || !entry) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // Handlers of the notification may remove or move entries, so the index is kept as a
        // persistent one and checked again before the text is written.
        const QPersistentModelIndex kept(index);
        QString text = lineEdit->text();
        m_tree->Edited(entry, text);
        if (kept.isValid())
            model->setData(kept, text, Qt::EditRole);
    }

private:
    CBaseTree *m_tree;                 // the view that owns this delegate
};

CBaseTree::CBaseTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt leaves the replaced selection model to the caller, so it is fetched before the switch and
    // deleted after it.
    QItemSelectionModel *previous = selectionModel();
    setSelectionModel(new CBaseTreeSelectionModel(model(), this));
    delete previous;
    setItemDelegate(new CBaseTreeEditDelegate(this));
    setReadOnly(false);
}

CBaseTree::~CBaseTree() = default;

int CBaseTree::setBaseTrees(const QStringList &fileNames)
{
    m_graftCounter = 0;
    deleteBaseTrees();
    deleteNodeTexte();
    int result = 0;
    for (const QString &fileName : fileNames) {
        sBaseTree tree;
        if (getBaseTreeHeader(fileName, tree) != 0)
            return 1;
        tree.index = int(m_baseTrees.size());
        QStringList texts;
        result = getTreeNodeTexte(tree, texts);
        m_baseTrees.append(tree);
        // Appended even when the texts could not be read, otherwise the indexes of the two lists
        // would drift apart; getBaseText answers ERROR_TEXT for the gaps.
        m_nodeTexts.append(texts);
    }
    return result;
}

// Returns 0 with the tree filled, or 1 with it untouched. A missing file is only logged, while a
// wrong type is shown in a message box.
int CBaseTree::getBaseTreeHeader(const QString &fileName, sBaseTree &tree)
{
    const QString path = NFileLookup::resolve(fileName);
    if (!QFileInfo(path).isFile()) {
        qCWarning(lcBaseTree) << "base tree file missing:" << fileName;
        return 1;
    }
    const CIniFile ini(path);
    const QString type = ini.readString(SECTION_TREE_VERSION, QStringLiteral("Type"), QString());
    if (type.compare(QLatin1String(BT_FILE_IDSTR), Qt::CaseInsensitive) != 0) {
        NMessageBox::show(QCoreApplication::applicationName(),
                          QString::fromLatin1(TYPE_ERROR_TEXT), EMsgButtons::Ok, EMsgIcon::Error);
        return 1;
    }
    tree.version = ini.readString(SECTION_TREE_VERSION, QStringLiteral("Version"),
                                  QStringLiteral("1.0"));
    tree.id = ini.readInteger(SECTION_BASE_TREE_ID, QStringLiteral("BTID"), 0);
    tree.name = ini.readString(SECTION_BASE_TREE_ID, QStringLiteral("BTName"), QString());
    tree.fileName = path;
    const QString textFile =
        ini.readString(SECTION_BASE_TREE_ID, QStringLiteral("BTTxtFile"), QString());
    tree.textFileName = textFile.isEmpty() ? QString() : expandFileName(path, textFile);
    return 0;
}

int CBaseTree::getBaseTree(CKQNode *graftNode, int id)
{
    if (!graftNode)
        return 1;
    for (sBaseTree &tree : m_baseTrees) {
        if (tree.id != id)
            continue;
        if (!QFileInfo(tree.fileName).isFile())
            return 1;
        if (getBaseTreeBranches(CIniFile(tree.fileName), graftNode, tree.index) != 0)
            return 1;
        // The new branches were stamped with the same counter value, so the graft node and the
        // nodes below it share one number: 0 for the first graft, 1 for the next. The counter
        // rises only after success.
        graftNode->setModule(m_graftCounter);
        tree.graftNodes.append(graftNode);
        ++m_graftCounter;
        return 0;
    }
    return 1;
}

bool CBaseTree::isBaseTree(int id) const
{
    for (const sBaseTree &tree : m_baseTrees) {
        if (tree.id == id)
            return true;
    }
    return false;
}

int CBaseTree::getBaseTreeBranches(const CIniFile &ini, CKQNode *graftNode, int baseTreeIndex)
{
    // The entry at each level is the latest node placed there, so a line at level n finds its
    // parent at n - 1. The graft node is the starting parent.
    std::array<CKQNode *, BT_NODELIST_SIZE> levelStack{};
    if (graftNode->level() >= 0 && graftNode->level() < BT_NODELIST_SIZE)
        levelStack[graftNode->level()] = graftNode;

    QStringList lines = ini.readSectionValues(SECTION_TREE);
    for (QString &line : lines)
        line = valueOfLine(line);
    int levelOffset = 0;
    sTreeNodeLine first;
    // Shifts the file's levels so that the first line lands directly below the graft node: a graft
    // at level 2 and a first line at level 0 give 2 - 0 + 1 = 3. A first line that does not parse
    // leaves the offset at 0, and the loop then fails on it.
    if (!lines.isEmpty() && strToTreeNode(lines.first(), first) == 0)
        levelOffset = graftNode->level() - first.level + 1;

    for (const QString &line : lines) {
        sTreeNodeLine record;
        if (strToTreeNode(line, record) != 0) {
            qCWarning(lcBaseTree) << ini.fileName() << "node line does not parse:" << line;
            return 1;
        }
        // A sum below zero wraps to a large number, -2 to 65534, so level is never negative as an
        // index.
        const int level = quint16(record.level + levelOffset);   // the file's 16-bit level
        CKQNode *anchor = nullptr;
        if (level < BT_NODELIST_SIZE)
            anchor = level == 0 ? levelStack[0] : levelStack[level - 1];
        if (!anchor) {
            qCWarning(lcBaseTree) << ini.fileName() << "no node above level" << level
                                  << "for line" << line;
            return 1;
        }
        CKQNode *node = level == 0 ? anchor->add() : anchor->addChild();
        node->setIcon(record.icon);
        node->setNodeID(record.nodeId);
        node->setType(0);
        node->setModule(m_graftCounter);
        node->setTextID(record.textId);
        node->setText(getBaseText(baseTreeIndex, record.textId));
        node->setBaseTreeIndex(baseTreeIndex);
        drawNode(node);
        levelStack[level] = node;
    }
    return 0;
}

// Reads level;icon;textId;nodeId from the end: for "2;5;17;301" the last ';' gives position 7,
// mid(7) is "301" and left(6) leaves "2;5;17" for the next field. The record is written only when
// all four numbers parse.
int CBaseTree::strToTreeNode(const QString &line, sTreeNodeLine &record)
{
    QString rest = line;
    // the last field is split off at the last ';'; a line without one gives its whole text
    const auto takeField = [&rest](int &value) {
        const int position = findLastCharInStr(rest, QString(BT_SEMICOLON));
        const QString field = position == 0 ? rest : rest.mid(position);
        if (position > 0)
            rest = rest.left(position - 1);
        const std::optional<qint32> number = NNumberParse::toInt32(field);
        if (!number)
            return false;
        value = *number;
        return true;
    };
    int nodeId = 0;
    int textId = 0;
    int icon = 0;
    int level = 0;
    if (!takeField(nodeId) || !takeField(textId) || !takeField(icon) || !takeField(level))
        return 1;
    record.level = quint16(level);
    record.icon = quint16(icon);
    record.textId = textId;
    record.nodeId = nodeId;
    return 0;
}

int CBaseTree::getTreeNodeTexte(const sBaseTree &tree, QStringList &texts) const
{
    if (tree.textFileName.isEmpty())
        return getTreeTexte(CIniFile(tree.fileName), texts);
    return getTreeTexteExt(tree.textFileName, texts);
}

int CBaseTree::getTreeTexte(const CIniFile &ini, QStringList &texts) const
{
    texts.clear();
    // A negative index means that no language is chosen, which fails; an index past the list gives
    // an empty code and tries FALLBACK_LANGUAGE.
    if (m_languageIndex < 0)
        return 1;
    QString section = languageCode();
    if (section.isEmpty() || !ini.sectionExists(section))
        section = QString::fromLatin1(FALLBACK_LANGUAGE);
    if (!ini.sectionExists(section))
        return 1;
    // A text id is the position of its line in the section; the key before the '=' is not used.
    for (const QString &line : ini.readSectionValues(section))
        texts.append(valueOfLine(line));
    return 0;
}

int CBaseTree::getTreeTexteExt(const QString &fileName, QStringList &texts) const
{
    texts.clear();
    if (m_languageIndex < 0)
        return 1;
    const QString code = languageCode();
    const QString name = code.isEmpty() ? fileName : withLanguageExtension(fileName, code);
    QByteArray bytes;
    if (!NSafeFile::readWhole(NFileLookup::resolve(name), bytes)) {
        qCWarning(lcBaseTree) << "tree text file missing:" << name;
        return 1;
    }
    QString content = NTextDecode::decodeTextFile(bytes);
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = content.split(u'\n');
    // Only the one empty string after the final line end is dropped; a blank line elsewhere has no
    // quotes and fails the file.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();                 // the line end of the last line
    // Collected apart, so a bad line leaves texts empty instead of half filled.
    QStringList read;
    for (const QString &line : lines) {
        const QString text = quotedText(line);
        if (text.isNull()) {
            qCWarning(lcBaseTree) << name << "text line without two quotes:" << line;
            return 1;
        }
        read.append(text);
    }
    texts = read;
    return 0;
}

QString CBaseTree::getBaseText(int baseTreeIndex, int textId) const
{
    if (baseTreeIndex < 0 || baseTreeIndex >= m_nodeTexts.size())
        return QString::fromLatin1(ERROR_TEXT);
    const QStringList &texts = m_nodeTexts.at(baseTreeIndex);
    if (textId < 0 || textId >= texts.size())
        return QString::fromLatin1(ERROR_TEXT);
    return texts.at(textId);
}

// Returns a position counted from 1, with 0 for not found or empty input: the last ';' of "a;b" is
// at 2.
int CBaseTree::findLastCharInStr(const QString &text, const QString &character)
{
    if (text.isEmpty() || character.isEmpty())
        return 0;
    return int(text.lastIndexOf(character)) + 1;
}

void CBaseTree::drawNode(CKQNode *node)
{
    // Parents must be drawn before their children, as an entry is hung below the parent's entry. A
    // second call for a drawn node does nothing.
    if (!node || !node->isVisible() || node->treeNode())
        return;
    CKQNode *parent = node->getParent();
    if (!parent) {
        auto *entry = new QTreeWidgetItem();
        addTopLevelItem(entry);
        node->setTreeNode(entry);
    } else if (parent->isVisible() && parent->treeNode()) {
        auto *entry = new QTreeWidgetItem();
        parent->treeNode()->addChild(entry);
        node->setTreeNode(entry);
    } else {
        node->hideNode();        // under a hidden parent: hidden, so showing it later works
    }
}

// Replaces the stored texts only; nodes keep the text they were given until it is set again.
int CBaseTree::changeBaseTreeLanguage()
{
    if (m_baseTrees.isEmpty())
        return 0;
    QList<QStringList> nodeTexts;
    for (const sBaseTree &tree : std::as_const(m_baseTrees)) {
        QStringList texts;
        if (getTreeNodeTexte(tree, texts) != 0)
            return 1;                    // every tree keeps the texts it had
        nodeTexts.append(texts);
    }
    m_nodeTexts = nodeTexts;
    return 0;
}

QString CBaseTree::expandFileName(const QString &treeFile, const QString &relativeName)
{
    QString name = NFileLookup::normalizeSeparators(relativeName);
    if (QDir::isAbsolutePath(name))
        return name;
    QString folder = QFileInfo(NFileLookup::normalizeSeparators(treeFile)).path();
    // Each "../" takes one folder off: "../txt/a.txt" named in "D:/trees/de/a.ini" goes from
    // "D:/trees/de" to "D:/trees" and gives "D:/trees/txt/a.txt".
    while (name.startsWith(QLatin1String("../"))) {
        name.remove(0, 3);
        const qsizetype cut = folder.lastIndexOf(u'/');
        folder = cut >= 0 ? folder.left(cut) : QString();
    }
    return folder + u'/' + name;
}

// Compares the graft numbers set by getBaseTree. graftNode is written only on success, so the
// caller's pointer survives a failure.
int CBaseTree::getBaseTreeRootNode(CKQNode *&graftNode, const CKQNode *node) const
{
    if (!node)
        return 1;
    CKQNode *found = nullptr;
    for (const sBaseTree &tree : m_baseTrees) {
        for (CKQNode *graft : tree.graftNodes) {
            if (graft->module() == node->module())
                found = graft;
        }
    }
    if (!found)
        return 1;
    graftNode = found;
    return 0;
}

QString CBaseTree::languageCode() const
{
    if (m_languageIndex < 0 || m_languageIndex >= m_languageList.size())
        return QString();
    return m_languageList.at(m_languageIndex);
}

void CBaseTree::setImages(const QList<QIcon> &images)
{
    m_images = images;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        setEntryIcon(*it, (*it)->data(0, ICON_INDEX_ROLE).toInt());
}

void CBaseTree::setEntryIcon(QTreeWidgetItem *entry, int icon)
{
    // The index is stored even for an entry outside a tree, which gets an empty icon; setImages
    // can still find the right one once the entry is in the tree.
    entry->setData(0, ICON_INDEX_ROLE, icon);
    const auto *tree = qobject_cast<const CBaseTree *>(entry->treeWidget());
    entry->setIcon(0, tree ? tree->imageAt(icon) : QIcon());
}

void CBaseTree::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::SelectedClicked);
}

void CBaseTree::deleteBaseTrees()
{
    m_baseTrees.clear();
}

void CBaseTree::deleteNodeTexte()
{
    m_nodeTexts.clear();
}

// Forgets the grafts while the base trees stay loaded. The nodes are not deleted here, but once
// they are gone their pointers must be cleared before getBaseTreeRootNode, which dereferences
// them, runs again.
void CBaseTree::resetGrafts()
{
    m_graftCounter = 0;
    for (sBaseTree &tree : m_baseTrees)
        tree.graftNodes.clear();
}

void CBaseTree::Change(QTreeWidgetItem *entry)
{
    emit OnChange(this, entry);
}

// Without a handler the change is allowed. The answer comes back through the reference, so
// handlers need a direct connection, and the last one to write decides.
bool CBaseTree::CanChange(QTreeWidgetItem *entry)
{
    bool allowChange = true;
    emit OnChanging(this, entry, allowChange);
    return allowChange;
}

void CBaseTree::Edited(QTreeWidgetItem *entry, QString &text)
{
    emit OnEdited(this, entry, text);
}

bool CBaseTree::CanEdit(QTreeWidgetItem *entry)
{
    bool allowEdit = true;
    emit OnEditing(this, entry, allowEdit);
    return allowEdit;
}

void CBaseTree::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeWidget::currentChanged(current, previous);
    // the tree widget's own signals are tied to the selection model it made itself
    emit currentItemChanged(itemFromIndex(current), itemFromIndex(previous));
    Change(itemFromIndex(current));
}

void CBaseTree::selectionChanged(const QItemSelection &selected,
                                 const QItemSelection &deselected)
{
    QTreeWidget::selectionChanged(selected, deselected);
    emit itemSelectionChanged();
}

bool CBaseTree::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Repeats the view's own start condition, so the owner is asked only when an editor would open
    // and not on every click or key. AllEditTriggers passes whatever the trigger setting is, hence
    // the separate m_readOnly test.
    const bool startsEditing = index.isValid() && state() != QAbstractItemView::EditingState
        && (trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger));
    if (startsEditing && (m_readOnly || !CanEdit(itemFromIndex(index))))
        return false;
    return QTreeWidget::edit(index, trigger, event);
}
