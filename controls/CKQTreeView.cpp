/*
 * Shows equal modules, built from one text file, as a tree and keeps m_modules beside it: one list
 * of records per module in depth-first order, where the level alone tells which node is the
 * parent. Loading runs from makeTree through loadTreeFromFile, which caches the node and text
 * lines, to convertTreeListToDefaultTreeList once per module, and then to buildDefaultTree, which
 * creates the entries. A hidden node keeps its record with a null entry pointer, so it can be
 * drawn again later. Whatever shifts module indexes must renumber the records before signals go
 * out. m_quiet suspends the selection callbacks, for example during a module move.
 */
#include "CKQTreeView.h"

#include "CKQNode.h"

#include "NCodePage1252.h"
#include "NFileLookup.h"
#include "NMessageBox.h"
#include "NNumberParse.h"
#include "NSafeFile.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLoggingCategory>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTreeWidgetItem>
#include <QTreeWidgetItemIterator>

#include <array>
#include <optional>

Q_LOGGING_CATEGORY(lcKQTreeView, "qvn.controls.tree")

namespace
{
const QString ERROR_CAPTION = QStringLiteral("Error...");
const QString DIALOG_ERROR_CAPTION = QStringLiteral("Error");
// Bounds the per-level parent arrays used for drawing. convertTreeListToDefaultTreeList refuses
// levels from this size upwards, so the drawing code indexes by level without checking again.
constexpr int LEVEL_STACK_SIZE = CBaseTree::BT_NODELIST_SIZE;

/// The name of a "[name]" line, or a null string.
QString sectionName(const QString &trimmed)
{
    if (!trimmed.startsWith(u'['))
        return QString();
    // A missing bracket is tolerated: "[German" and "[German] x" both give "German".
    const qsizetype close = trimmed.indexOf(u']');
    const QString name = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
    return name.isNull() ? QString(u""_qs) : name;
}

/// "2.0" gives 20: the first '.' goes, the rest is read as an integer, 0 when it is none.
int versionNumber(const QString &text)
{
    // Dropping the dot does not align the parts: "1.10" gives 110 while "2" gives 2. Versions
    // therefore compare sensibly only when written with the same number of digits.
    QString digits = text.trimmed();
    const qsizetype dot = digits.indexOf(u'.');
    if (dot >= 0)
        digits.remove(dot, 1);
    return NNumberParse::toInt32(digits).value_or(0);
}
} // namespace

CKQTreeView::CKQTreeView(QWidget *parent)
    : CBaseTree(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
}

CKQTreeView::~CKQTreeView()
{
    // Blocking signals silences the emits, while m_quiet also makes CanChange and Change return
    // before they reach the base class. Both must be in place before deleteTree removes the
    // entries.
    const QSignalBlocker blocker(this);        // the owner hears nothing of the teardown
    m_quiet = true;
    deleteTree();
}

// The name is stored even when nothing is built. The file name and the module count may arrive in
// either order: whichever comes second triggers the build, here or in setModulCount.
void CKQTreeView::openConfigFile(const QString &fileName)
{
    m_configFileName = fileName;
    if (m_modulCount <= 0)
        return;
    // The count travels by value because makeTree calls deleteTree, which resets m_modulCount to
    // -1. Only the invalid-file result is reported here; makeTree shows its own message for
    // missing texts and wrong field counts, and a module that cannot be built is just logged.
    if (makeTree(fileName, m_modulCount) == TV_FILE_INVALID && !fileName.isEmpty()) {
        const QString text =
            QStringLiteral("File ") + fileName + QStringLiteral(" not found or invalid.");
        NMessageBox::show(DIALOG_ERROR_CAPTION, text, EMsgButtons::Ok, EMsgIcon::Error);
    }
    viewport()->update();
}

// May be called before a file is loaded: changeLanguage then finds no texts and returns, and the
// stored language is used when the modules are converted.
void CKQTreeView::setLanguage(ELanguage language)
{
    if (language == m_language)
        return;
    m_language = language;
    changeLanguage();
    viewport()->update();
}

void CKQTreeView::setModulCount(int count)
{
    if (count < 1 || count > MODULE_LIMIT) {
        qCWarning(lcKQTreeView) << "module count out of range:" << count;
        return;
    }
    // After a failed build m_modulCount is -1, so asking for the same count again gets past this
    // test and makes a new attempt.
    if (count == m_modulCount)
        return;
    if (m_configFileName.isEmpty()) {          // nothing to rebuild yet
        m_modulCount = count;
        return;
    }
    makeTree(m_configFileName, count);
    viewport()->update();
}

// Replaces the whole tree. A count out of range leaves the old tree alone; a later failure leaves
// an empty tree with m_modulCount at -1, and openConfigFile then just stores the name until a
// count is set again.
int CKQTreeView::makeTree(const QString &fileName, int modules)
{
    if (modules < 1 || modules > MODULE_LIMIT) {
        qCWarning(lcKQTreeView) << "module count out of range:" << modules;
        return TV_MODULE_LIMIT;
    }
    deleteTree();
    const int loaded = loadTreeFromFile(fileName, &m_nodeLines);
    if (loaded == TV_NO_TEXTS) {
        NMessageBox::show(ERROR_CAPTION, QStringLiteral("Tree texte not found."), EMsgButtons::Ok,
                          EMsgIcon::Error);
        return TV_NO_TEXTS;
    }
    if (loaded == TV_FIELD_COUNT) {
        NMessageBox::show(ERROR_CAPTION, QStringLiteral("Tree file version conflict."),
                          EMsgButtons::Ok, EMsgIcon::Error);
        return TV_FIELD_COUNT;
    }
    // A missing file and an unreadable one become the same result here, which is the one
    // openConfigFile reports to the user.
    if (loaded != TV_DONE)
        return TV_FILE_INVALID;
    for (int module = 0; module < modules; ++module) {
        const int result = convertTreeListToDefaultTreeList(&m_nodeLines, module);
        // One failing module discards those already converted, so the tree holds the requested
        // number of modules or none.
        if (result != TV_DONE) {
            qCWarning(lcKQTreeView) << fileName << "module" << module << "not built:" << result;
            deleteTree();
            return result;
        }
    }
    // Set only now, since deleteTree has put it to -1 and the conversions above could still fail.
    m_modulCount = modules;
    buildDefaultTree();
    return TV_DONE;
}

// Fills the caller's list with the node lines and m_textLines with what follows the text section
// header; m_fileVersion is set on the way. Both lists are left untouched when the file is missing
// or unreadable, and cleared before the section check otherwise.
int CKQTreeView::loadTreeFromFile(const QString &fileName, QStringList *lines)
{
    if (!lines)
        return TV_NO_LINE_LIST;
    const QString path = NFileLookup::resolve(fileName);
    if (!QFileInfo(path).isFile())
        return TV_FILE_MISSING;
    QByteArray bytes;
    if (!NSafeFile::readWhole(path, bytes))
        return TV_FILE_INVALID;
    QString content = NTextDecode::decodeTextFile(bytes);
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList fileLines;
    for (const QString &line : content.split(u'\n')) {
        // the version line may stand anywhere and counts before any node line is read
        if (line.trimmed().startsWith(QLatin1String(VERSION_KEY), Qt::CaseInsensitive))
            m_fileVersion = versionNumber(line.trimmed().mid(qsizetype(qstrlen(VERSION_KEY))));
        else
            fileLines.append(line);
    }
    qsizetype textSection = -1;
    for (qsizetype i = 0; i < fileLines.size() && textSection < 0; ++i) {
        if (fileLines.at(i).trimmed().compare(QLatin1String(TEXT_SECTION), Qt::CaseInsensitive)
            == 0)
            textSection = i;
    }
    lines->clear();
    m_textLines.clear();
    // -1 means there is no text section; 0 means it is the first line, with no room for node lines
    // before it. Version lines are already taken out and do not count.
    if (textSection <= 0)
        return TV_NO_TEXTS;
    m_textLines = fileLines.mid(textSection + 1);
    int result = TV_DONE;
    for (qsizetype i = 0; i < textSection; ++i) {
        const QString line = fileLines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // A bad line does not stop the loop, so one load logs them all; the result still tells the
        // caller to reject the file.
        if (!isCorrectString(line)) {
            qCWarning(lcKQTreeView) << fileName << "node line with wrong field count:" << line;
            result = TV_FIELD_COUNT;
            continue;
        }
        lines->append(line);
    }
    return result;
}

// Counts separators, not fields: a four-field line such as "0;1;2;3" has three. The answer depends
// on m_fileVersion, which is why the version line is looked for before the node lines are checked.
bool CKQTreeView::isCorrectString(const QString &line) const
{
    const qsizetype separators = m_fileVersion >= FIVE_FIELD_VERSION ? 4 : 3;
    return line.count(BT_SEMICOLON) == separators;
}

// Turns the cached node lines into the records of one more module. They are collected in a local
// list and appended only after the last line has passed, so a failure leaves m_modules as it was.
// No entries are created here; drawing is a separate step.
int CKQTreeView::convertTreeListToDefaultTreeList(const QStringList *lines, int module)
{
    if (!lines)
        return TV_NO_LINE_LIST;
    if (lines->size() < 2)
        return TV_TOO_FEW_LINES;
    const QStringList texts = _languageTexts(m_language);
    if (texts.isEmpty())
        return TV_NO_TEXTS;
    QList<sModuleNode> records = createAndInitOneDefaultTree(int(lines->size()), module);
    for (qsizetype i = 0; i < lines->size(); ++i) {
        sModuleNode &record = records[i];
        if (StrToSTreeNode(lines->at(i), record) != 0) {
            qCWarning(lcKQTreeView) << "node line does not parse:" << lines->at(i);
            return TV_NOT_A_NUMBER;
        }
        // every node needs the node above it: the first at level 0, none skips a level
        const int highest = i == 0 ? 0 : records[i - 1].level + 1;
        if (record.level > highest || record.level >= LEVEL_STACK_SIZE) {
            qCWarning(lcKQTreeView) << "node line without a node above it:" << lines->at(i);
            return TV_NOT_A_NUMBER;
        }
        record.text = _textOf(texts, record.textId);
        record.module = module;
        record.visible = true;
    }
    m_modules.append(records);
    return TV_DONE;
}

// Reduces a five-field line to the four fields the base class parser takes. With "1;5;6;12;300"
// the second icon 6 is taken out and "1;5;12;300" is parsed. The record is filled even on failure,
// so the caller must check the result before using it.
int CKQTreeView::StrToSTreeNode(const QString &line, sModuleNode &record) const
{
    QString plain = line.trimmed();
    // Starts as 0 so that a four-field line passes the final test. It becomes empty only when the
    // second icon field is not a number.
    std::optional<qint32> secondIcon = 0;
    if (m_fileVersion >= FIVE_FIELD_VERSION) {
        // level;icon;second icon;text id;page id: without the second icon, a plain node line
        QStringList fields = plain.split(BT_SEMICOLON);
        if (fields.size() != 5)
            return TV_NOT_A_NUMBER;
        secondIcon = NNumberParse::toInt32(fields.takeAt(2));
        plain = fields.join(BT_SEMICOLON);
    }
    sTreeNodeLine parsedLine;
    const bool parsed = strToTreeNode(plain, parsedLine) == 0;
    record.level = parsedLine.level;
    record.icon = parsedLine.icon;
    record.secondIcon = quint16(secondIcon.value_or(0));
    record.textId = parsedLine.textId;
    record.pageId = parsedLine.nodeId;
    return parsed && secondIcon ? TV_DONE : TV_NOT_A_NUMBER;
}

QList<sModuleNode> CKQTreeView::createAndInitOneDefaultTree(int count, int module)
{
    QList<sModuleNode> records(qMax(count, 0));
    for (sModuleNode &record : records)
        record.module = module;
    return records;
}

// Draws the modules one after another from their records. The entry pointers are reset after
// clear(), which deletes the entries they pointed to.
void CKQTreeView::buildDefaultTree()
{
    {
        const QScopedValueRollback quiet(m_quiet, true);
        clear();
    }
    for (QList<sModuleNode> &records : m_modules) {
        for (sModuleNode &record : records)
            record.entry = nullptr;
    }
    for (int module = 0; module < m_modules.size(); ++module)
        _drawModule(module, topLevelItemCount());
}

// Walks the records once, keeping the last entry seen at each level as the parent for the next
// deeper one. A record that is not drawn puts null into its slot, so its descendants find no
// parent and are left out too.
void CKQTreeView::_drawModule(int module, int topPosition)
{
    std::array<QTreeWidgetItem *, LEVEL_STACK_SIZE> levelStack{};
    int position = topPosition;
    for (sModuleNode &record : m_modules[module]) {
        QTreeWidgetItem *parent = record.level == 0 ? nullptr : levelStack[record.level - 1];
        record.entry = nullptr;
        // Only shown top-level records use up a position, so hidden ones leave no gap. The -1
        // appends a child behind those already drawn.
        if (record.visible && (record.level == 0 || parent))
            record.entry = _newEntry(record, parent, record.level == 0 ? position++ : -1);
        levelStack[record.level] = record.entry;
    }
}

// Creates the entry for a record; the caller must store the returned pointer in the record. A
// negative position appends under a parent, but for a top-level entry it is clamped to 0, the
// front, so callers pass a real index there.
QTreeWidgetItem *CKQTreeView::_newEntry(const sModuleNode &record, QTreeWidgetItem *parent,
                                        int position)
{
    auto *entry = new QTreeWidgetItem();
    // Flags and text are set before the entry joins the tree, so the widget does not report them
    // as item changes. The editable flag goes on entries of any level; CanEdit limits editing to
    // the top ones.
    entry->setFlags(entry->flags() | Qt::ItemIsEditable);
    entry->setText(0, record.text);
    if (!parent)
        insertTopLevelItem(qBound(0, position, topLevelItemCount()), entry);
    else if (position < 0)
        parent->addChild(entry);
    else
        parent->insertChild(qBound(0, position, parent->childCount()), entry);
    setEntryIcon(entry, _shownIcon(record));
    return entry;
}

int CKQTreeView::_shownIcon(const sModuleNode &record)
{
    return record.iconChoice == E_IMAGE_SECOND_ICON ? record.secondIcon : record.icon;
}

// Gives the view index at which the module's top entries start, counted from the records. Hidden
// top nodes have no entry and do not count. With module + 1 it gives the index just behind the
// module's own top entries.
int CKQTreeView::_topEntriesBefore(int module) const
{
    int count = 0;
    for (int m = 0; m < module && m < m_modules.size(); ++m) {
        for (const sModuleNode &record : m_modules.at(m)) {
            if (record.level == 0 && record.entry)
                ++count;
        }
    }
    return count;
}

void CKQTreeView::deleteTree()
{
    m_modules.clear();                 // before the entries go, so no record points at them
    clear();
    m_modulCount = -1;
}

QString CKQTreeView::getLanguageStr() const
{
    return m_language == E_GERMAN ? QStringLiteral("German") : QStringLiteral("English");
}

// A text id is a position in the returned list, so the order in the file matters and skipped lines
// use up no id. The lines "Setup=", ";note" and "Axis" give "Setup" as id 0 and "Axis" as id 1. A
// missing section gives an empty list, which callers treat as no texts.
QStringList CKQTreeView::_languageTexts(ELanguage language) const
{
    // keys without '=' count as texts too, which the INI reader skips, so the section is read
    // here: names match without regard to case, the first section of the name wins
    const QString wanted =
        language == E_GERMAN ? QStringLiteral("German") : QStringLiteral("English");
    QStringList texts;
    bool inSection = false;
    bool found = false;
    for (const QString &line : m_textLines) {
        const QString trimmed = line.trimmed();
        const QString name = sectionName(trimmed);
        if (!name.isNull()) {
            if (inSection)
                break;
            inSection = !found && name.compare(wanted, Qt::CaseInsensitive) == 0;
            found = found || inSection;
            continue;
        }
        if (!inSection || trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        const qsizetype equals = trimmed.indexOf(u'=');
        // Only the part before '=' is the text; what follows it is dropped.
        texts.append(equals < 0 ? trimmed : trimmed.left(equals).trimmed());
    }
    return texts;
}

QString CKQTreeView::_textOf(const QStringList &texts, int textId)
{
    if (textId < 0 || textId >= texts.size())
        return QString::fromLatin1(MISSING_TEXT);
    return texts.at(textId);
}

// Looks the texts up again by text id, for hidden records too, so they are right when shown later.
// Module names set by setModulName or by editing are replaced as well. Without texts for the
// language the old ones stay.
void CKQTreeView::changeLanguage()
{
    const QStringList texts = _languageTexts(m_language);
    if (texts.isEmpty())
        return;
    for (QList<sModuleNode> &records : m_modules) {
        for (sModuleNode &record : records) {
            record.text = _textOf(texts, record.textId);
            if (record.entry)
                record.entry->setText(0, record.text);
        }
    }
}

void CKQTreeView::copy_Node(const sModuleNode &from, sModuleNode &to)
{
    to.level = from.level;
    to.icon = from.icon;
    to.pageId = from.pageId;
    to.module = from.module;
    to.textId = from.textId;
    to.text = from.text;
    to.entry = from.entry;
    to.visible = from.visible;
}

// Builds the new module from the node lines cached by the last load, so the file is not read
// again. Its index is the current number of modules, and the signal goes out only once it is drawn
// and counted.
int CKQTreeView::addModule()
{
    if (m_modules.size() >= MODULE_LIMIT) {
        NMessageBox::show(DIALOG_ERROR_CAPTION,
                          QStringLiteral("Module limit ") + QString::number(MODULE_LIMIT)
                              + QStringLiteral(" reached."),
                          EMsgButtons::Ok, EMsgIcon::Error);
        return TV_MODULE_LIMIT;
    }
    const int result = convertTreeListToDefaultTreeList(&m_nodeLines, int(m_modules.size()));
    if (result != TV_DONE)
        return result;
    addOneModuleInTreeView();
    m_modulCount = int(m_modules.size());
    ModuleAdd(m_modulCount);
    return TV_DONE;
}

void CKQTreeView::addOneModuleInTreeView()
{
    if (!m_modules.isEmpty())
        _drawModule(int(m_modules.size()) - 1, topLevelItemCount());
}

// The entries go first, while the index still fits the records; then the records are removed and
// the rest renumbered. Listeners get the old index of the deleted module together with the new
// count.
int CKQTreeView::deleteModule(int module)
{
    if (module < 0 || module >= m_modulCount || module >= m_modules.size())
        return TV_NO_MODULE;
    deleteModuleFromTreeView(module);
    m_modules.removeAt(module);
    countModules();
    m_modulCount = int(m_modules.size());
    ModuleDelete(module, m_modulCount);
    return TV_DONE;
}

void CKQTreeView::deleteModuleFromTreeView(int module)
{
    QList<sModuleNode> &records = m_modules[module];
    // Backwards, because deleting an entry also deletes its children: from the front, later
    // records would point at entries already gone. The pointer is cleared before the delete, so a
    // lookup during it cannot find the dying entry.
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        QTreeWidgetItem *entry = records[i].entry;
        records[i].entry = nullptr;
        delete entry;                  // its descendants came later and are gone already
    }
}

// Each record carries its module index, which the lookups by entry return. It must be rewritten
// after a module is removed or moved, before listeners hear of it.
void CKQTreeView::countModules()
{
    for (int module = 0; module < m_modules.size(); ++module) {
        for (sModuleNode &record : m_modules[module])
            record.module = module;
    }
}

int CKQTreeView::moveModuleInTree(int from, int to)
{
    const int count = int(m_modules.size());
    if (from < 0 || from >= count || to < 0 || to >= count)
        return TV_NO_MODULE;
    if (from != to) {
        move_Module(from, to);
        ModuleEndMove(from, to);
    }
    return TV_DONE;
}

// Moves the existing entries instead of drawing new ones, so the pointers in the records stay
// valid. Taking entries out can change the current one and loses their expansion, hence m_quiet
// and the saved state that is put back at the end. Callers check the indexes and send
// ModuleEndMove themselves.
void CKQTreeView::move_Module(int from, int to)
{
    const QScopedValueRollback quiet(m_quiet, true);
    QTreeWidgetItem *current = currentItem();
    QList<QTreeWidgetItem *> expanded;
    QList<QTreeWidgetItem *> topEntries;
    for (const sModuleNode &record : std::as_const(m_modules[from])) {
        if (record.entry && record.entry->isExpanded())
            expanded.append(record.entry);
        if (record.level == 0 && record.entry)
            topEntries.append(record.entry);
    }
    for (QTreeWidgetItem *entry : std::as_const(topEntries))
        takeTopLevelItem(indexOfTopLevelItem(entry));
    m_modules.move(from, to);
    countModules();
    // Counted after the records have moved, so it covers just the modules that now stand in front.
    // With three modules of one top entry each, moving 0 to 2 leaves two entries in the view and
    // inserts at 2.
    insertTopLevelItems(_topEntriesBefore(to), topEntries);
    for (QTreeWidgetItem *entry : std::as_const(expanded))
        entry->setExpanded(true);
    if (current)
        setCurrentItem(current);
}

// The module name is the text of its first record. While that record is hidden the name is left
// unchanged and the call still reports success; getModulName likewise leaves its argument alone
// then.
int CKQTreeView::setModulName(int module, const QString &text)
{
    if (module < 0 || module >= m_modules.size() || m_modules.at(module).isEmpty())
        return TV_NO_MODULE;
    sModuleNode &first = m_modules[module].first();
    if (!first.entry)
        return TV_DONE;
    QString name = text.left(MODULE_NAME_LENGTH);
    if (name != first.text) {
        first.text = name;
        first.entry->setText(0, name);
        // Calls the base version directly, since the record and the entry already hold the
        // shortened name and the override would store it again.
        CBaseTree::Edited(first.entry, name);
    }
    return TV_DONE;
}

int CKQTreeView::getModulName(int module, QString &text) const
{
    if (module < 0 || module >= m_modules.size() || m_modules.at(module).isEmpty())
        return TV_NO_MODULE;
    const sModuleNode &first = m_modules.at(module).first();
    if (first.entry)
        text = first.text;
    return TV_DONE;
}

// The first match wins when a page id occurs twice in a module. On failure record and index keep
// their old values. The pointer leads into m_modules and must not be kept across a change of those
// lists.
bool CKQTreeView::getNodePtrFromPageID(int pageId, int module, sModuleNode *&record, int &index)
{
    if (module < 0 || module >= m_modules.size())
        return false;
    QList<sModuleNode> &records = m_modules[module];
    for (int i = 0; i < records.size(); ++i) {
        if (records[i].pageId == pageId) {
            record = &records[i];
            index = i;
            return true;
        }
    }
    return false;
}

// Searches through all modules by comparing pointers. Hidden records hold null, so the null test
// at the start is needed to keep a null entry from matching one of them.
bool CKQTreeView::getTreeNodeFromNodePtr(const QTreeWidgetItem *entry, sModuleNode *&record)
{
    if (!entry)
        return false;
    for (QList<sModuleNode> &records : m_modules) {
        for (sModuleNode &candidate : records) {
            if (candidate.entry == entry) {
                record = &candidate;
                return true;
            }
        }
    }
    return false;
}

int CKQTreeView::getModuleNumberFromTreeNode(const QTreeWidgetItem *entry, int &module) const
{
    if (!entry)
        return TV_NO_MODULE;
    for (const QList<sModuleNode> &records : m_modules) {
        for (const sModuleNode &candidate : records) {
            if (candidate.entry == entry) {
                module = candidate.module;
                return TV_DONE;
            }
        }
    }
    return TV_NO_MODULE;
}

int CKQTreeView::getBaseTreeNodeFromModuleNumber(int module, QTreeWidgetItem *&entry) const
{
    if (module < 0 || module >= m_modules.size() || m_modules.at(module).isEmpty()
        || !m_modules.at(module).first().entry)
        return TV_NO_MODULE;
    entry = m_modules.at(module).first().entry;
    return TV_DONE;
}

// Deleting the entry takes its child entries with it, so the pointers of the whole subtree are
// cleared first. The subtree is the run of records behind the index with a deeper level: for
// levels 1, 2, 3, 1 it ends before the last one.
void CKQTreeView::_removeEntry(int index, int module)
{
    QList<sModuleNode> &records = m_modules[module];
    QTreeWidgetItem *entry = records[index].entry;
    records[index].entry = nullptr;
    for (int i = index + 1; i < records.size() && records[i].level > records[index].level; ++i)
        records[i].entry = nullptr;        // they keep their visible mark
    delete entry;
}

// Only this node loses its visible mark. Its descendants keep theirs, so showNode brings back the
// same subtree, without nodes that were hidden separately.
void CKQTreeView::hideNode(int pageId, int module)
{
    sModuleNode *record = nullptr;
    int index = 0;
    if (!getNodePtrFromPageID(pageId, module, record, index) || !record->visible)
        return;
    _removeEntry(index, module);
    m_modules[module][index].visible = false;
}

void CKQTreeView::showNode(int pageId, int module)
{
    sModuleNode *record = nullptr;
    int index = 0;
    if (getNodePtrFromPageID(pageId, module, record, index) && !record->entry)
        updateViewOneModuleNode(index, module);
}

// Draws a node that has no entry, and its visible descendants, at the place its record order
// demands. It first looks for the next shown sibling to insert before; failing that, the node goes
// behind the last child of its parent, or behind the module's last top entry. Under a parent that
// is not shown nothing changes.
void CKQTreeView::updateViewOneModuleNode(int index, int module)
{
    QList<sModuleNode> &records = m_modules[module];
    const int level = records[index].level;

    QTreeWidgetItem *parentEntry = nullptr;
    int position = -1;                                  // -1: after the last child
    // The scan ends at the first record with a smaller level, where the parent's subtree ends.
    // Deeper records are passed over, since they belong to this node or to a sibling.
    for (int i = index + 1; i < records.size() && records[i].level >= level; ++i) {
        QTreeWidgetItem *sibling = records[i].entry;
        if (records[i].level == level && sibling) {
            parentEntry = sibling->parent();
            position = parentEntry ? parentEntry->indexOfChild(sibling)
                                   : indexOfTopLevelItem(sibling);
            break;
        }
    }
    if (position < 0 && level == 0) {
        // after the module's shown top entries, before the next module's
        position = _topEntriesBefore(module + 1);
    } else if (position < 0) {
        int parent = index - 1;
        // Going backwards, the first record with a smaller level is the parent, because no line
        // skips a level.
        while (parent >= 0 && records[parent].level >= level)
            --parent;
        // a shown parent means every ancestor is shown
        if (parent < 0 || !records[parent].entry)
            return;                                     // stays hidden
        parentEntry = records[parent].entry;
    }

    records[index].visible = true;
    records[index].entry = _newEntry(records[index], parentEntry, position);

    std::array<QTreeWidgetItem *, LEVEL_STACK_SIZE> levelStack{};
    levelStack[level] = records[index].entry;
    for (int i = index + 1; i < records.size() && records[i].level > level; ++i) {
        sModuleNode &descendant = records[i];
        QTreeWidgetItem *parent = levelStack[descendant.level - 1];
        if (descendant.visible && parent && !descendant.entry)
            descendant.entry = _newEntry(descendant, parent, -1);
        // A hidden descendant puts null here, which keeps everything below it undrawn as well.
        levelStack[descendant.level] = descendant.visible ? descendant.entry : nullptr;
    }
}

// Has no effect with four-field files, which carry no second icon. The choice is stored even while
// the node is hidden, and _newEntry picks it up through _shownIcon when the node is drawn again.
void CKQTreeView::changeNodeImage(int pageId, int module, EImageIdx choice)
{
    if (m_fileVersion < FIVE_FIELD_VERSION)
        return;
    sModuleNode *record = nullptr;
    int index = 0;
    if (!getNodePtrFromPageID(pageId, module, record, index) || record->iconChoice == choice)
        return;
    record->iconChoice = quint8(choice);
    // the entry changes its image in place, so selection and expansion stay as they are
    if (record->entry)
        setEntryIcon(record->entry, _shownIcon(*record));
}

int CKQTreeView::getFirstPageID() const
{
    if (m_modules.isEmpty())
        return 0;
    const QList<sModuleNode> &records = m_modules.first();
    // Starts at 1 to pass over the module's first record, the one that carries its name. The
    // result is 0 when no other node of the first module is shown.
    for (int i = 1; i < records.size(); ++i) {
        if (records.at(i).entry)
            return records.at(i).pageId;
    }
    return 0;
}

void CKQTreeView::setActivePageID(int pageId, int module)
{
    sModuleNode *record = nullptr;
    int index = 0;
    if (getNodePtrFromPageID(pageId, module, record, index) && record->entry) {
        setCurrentItem(record->entry);
        scrollToItem(record->entry);
    }
}

bool CKQTreeView::getActivePageID(int &pageId, int &module) const
{
    const QTreeWidgetItem *current = currentItem();
    if (!current)
        return false;
    for (const QList<sModuleNode> &records : m_modules) {
        for (const sModuleNode &record : records) {
            if (record.entry == current) {
                pageId = record.pageId;
                module = record.module;
                return true;
            }
        }
    }
    return false;
}

void CKQTreeView::setFocusToTree()
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && focused != this) {
        QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
        // sendEvent delivers before it returns, so the old widget has handled losing the focus by
        // the time the tree asks for it.
        QCoreApplication::sendEvent(focused, &focusOut);
    }
    setFocus(Qt::OtherFocusReason);
}

// Only expands, so deeper entries that are already open stay open. Level 0 opens the top entries
// and thereby shows level 1.
void CKQTreeView::expandToLevel(int level)
{
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        if (CKQNode::entryLevel(*it) <= level)
            (*it)->setExpanded(true);
    }
}

void CKQTreeView::resetTree()
{
    openConfigFile(m_configFileName);
}

void CKQTreeView::Change(QTreeWidgetItem *entry)
{
    if (m_quiet)
        return;
    sModuleNode *record = nullptr;
    if (getTreeNodeFromNodePtr(entry, record))
        TreeNodeChange(record->pageId, record->module);
    CBaseTree::Change(entry);
}

// Listeners can veto through allowChange, which is passed on by reference, so they must be
// connected directly. The base class stands first in the result and is asked even after a veto.
// While m_quiet is set the change is allowed unasked, so internal moves cannot be blocked.
bool CKQTreeView::CanChange(QTreeWidgetItem *entry)
{
    if (m_quiet)
        return true;
    bool allowChange = true;
    sModuleNode *record = nullptr;
    if (getTreeNodeFromNodePtr(entry, record))
        TreeNodeChanging(record->pageId, record->module, allowChange);
    return CBaseTree::CanChange(entry) && allowChange;
}

bool CKQTreeView::CanEdit(QTreeWidgetItem *entry)
{
    return entry && !entry->parent() && CBaseTree::CanEdit(entry);
}

void CKQTreeView::Edited(QTreeWidgetItem *entry, QString &text)
{
    CKQTreeViewEdited(entry, text);
}

void CKQTreeView::CKQTreeViewEdited(QTreeWidgetItem *entry, QString &text)
{
    // Shortens the caller's string itself, so the record and the base class get the same name. The
    // record has to follow, because a later redraw takes its text from there.
    text = text.left(MODULE_NAME_LENGTH);
    sModuleNode *record = nullptr;
    if (getTreeNodeFromNodePtr(entry, record))
        record->text = text;
    CBaseTree::Edited(entry, text);
}

void CKQTreeView::TreeNodeChange(int pageId, int module)
{
    emit OnTreeNodeChange(this, pageId, module);
}

void CKQTreeView::TreeNodeChanging(int pageId, int module, bool &allowChange)
{
    emit OnTreeNodeChanging(this, pageId, module, allowChange);
}

void CKQTreeView::ModuleAdd(int moduleCount)
{
    emit OnModuleAdd(this, moduleCount);
}

void CKQTreeView::ModuleDelete(int module, int moduleCount)
{
    emit OnModuleDelete(this, module, moduleCount);
}

void CKQTreeView::ModuleEndMove(int from, int to)
{
    emit OnModuleEndMove(this, from, to);
}

// Accepts a top-level entry of this tree over another top-level entry. Listeners are asked only if
// that holds, so they can refuse a drag but cannot permit one that was turned down here.
bool CKQTreeView::DragOver(QTreeWidgetItem *dragged, const QPoint &position)
{
    const QTreeWidgetItem *target = itemAt(position);
    bool accept = dragged && dragged->treeWidget() == this && !dragged->parent() && target
        && !target->parent();
    if (accept)
        emit OnDragOver(this, dragged, position.x(), position.y(), accept);
    return accept;
}

void CKQTreeView::DragDrop(QTreeWidgetItem *dragged, const QPoint &position)
{
    int from = 0;
    if (getModuleNumberFromTreeNode(dragged, from) != TV_DONE)
        return;
    const int last = int(m_modules.size()) - 1;
    int target = last;
    if (QTreeWidgetItem *entry = itemAt(position)) {
        if (getModuleNumberFromTreeNode(entry, target) != TV_DONE)
            target = last;
    }
    // before the module under the mouse; on the last module or below all entries, the end
    const int to = target == last ? last : (from < target ? target - 1 : target);
    if (to != from)
        move_Module(from, to);
    // Sent after the move, so listeners see the new order, and also when the drop changed nothing.
    // ModuleEndMove follows only after a real move.
    emit OnDragDrop(this, dragged, position.x(), position.y());
    if (to != from)
        ModuleEndMove(from, to);
}

// Qt sends the move events that DragOver depends on only if the enter event was accepted. Drags
// from other widgets are turned away here.
void CKQTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this)
        event->accept();
    else
        event->ignore();
}

void CKQTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // The drag data is not read: the current entry is taken as the dragged one, here and in
    // dropEvent.
    if (event->source() == this && DragOver(currentItem(), event->position().toPoint())) {
        event->setDropAction(Qt::CopyAction);      // the tree moves the module itself
        event->accept();
    } else {
        event->ignore();
    }
}

void CKQTreeView::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    DragDrop(currentItem(), event->position().toPoint());
    // not a move action: the view would remove the dragged entries itself
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
