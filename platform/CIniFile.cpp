/*
 * Treats an INI file as a list of lines and edits only the lines concerned, so comments, blank
 * lines and unknown text survive a write. A call takes the lock of its path, loads the file with
 * readLines, and locates its place with findSection and findKey; a change is made in the list and
 * saved by writeLines. The path lock is not recursive: a method holding it must use the helpers of
 * this namespace, never a public method that locks. The integer and bool methods therefore take no
 * lock themselves and go through the string ones.
 */
#include "CIniFile.h"

#include "NCodePage1252.h"
#include "NNumberParse.h"
#include "NSafeFile.h"
#include "NSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <memory>
#include <mutex>

namespace
{
// One lock per file, shared by every CIniFile object on it.
std::mutex &pathLock(const QString &fileName)
{
    // Guards only the table. It is released on return, so slow work on one file does not hold up
    // callers of another.
    static std::mutex tableLock;
    static QHash<QString, std::shared_ptr<std::mutex>> locks;
    // A relative name and its absolute form must end up at the same lock.
    const QString key = QFileInfo(fileName).absoluteFilePath();
    const std::scoped_lock lock(tableLock);
    // The table may move its entries when it grows; the mutex stays put on the heap, and since no
    // entry is removed, references handed out earlier remain valid.
    std::shared_ptr<std::mutex> &entry = locks[key];
    if (!entry)
        entry = std::make_shared<std::mutex>();
    return *entry;
}

// The lines without their ends, and the end that writeLines puts behind each of them.
struct sIniLines
{
    QStringList lines;
    QString lineEnd = QStringLiteral("\n");
};

// A file that cannot be read gives no lines, so readers fall back to their defaults.
sIniLines readLines(const QString &fileName)
{
    sIniLines result;
    QByteArray bytes;
    if (!NSafeFile::readWhole(fileName, bytes))
        return result;
    // One "\r\n" anywhere decides for the whole file: a file with mixed line ends is written back
    // with "\r\n" throughout.
    if (bytes.contains("\r\n"))
        result.lineEnd = QStringLiteral("\r\n");
    QString text = NTextDecode::decodeTextFile(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.lines = text.split(u'\n');
    // "a\nb\n" splits into "a", "b" and an empty string. Were that last one kept, each write would
    // add a blank line to the file. An empty text becomes no lines at all.
    if (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast();       // the line end of the last line
    return result;
}

// The output is UTF-8 whatever encoding was read, and the last line gets a line end even if it had
// none.
bool writeLines(const QString &fileName, const sIniLines &ini, QString *errorText)
{
    QString text;
    for (const QString &line : ini.lines)
        text += line + ini.lineEnd;
    return bool(NSafeFile::writeWhole(fileName, text.toUtf8(), errorText));
}

// Expects text already trimmed, so an indented ';' counts too. A line starting with '#' is no
// comment: "#a=1" has the key "#a".
bool isComment(const QString &trimmed)
{
    return trimmed.startsWith(u';');
}

/// The section name of a "[name]" line, or a null string.
QString sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return QString();
    const qsizetype close = trimmed.indexOf(u']');
    // For "[ab] x" the bracket closes at 3, giving mid(1, 2) = "ab"; text behind it is ignored.
    // Without a closing bracket the rest of the line is the name.
    const QString name = (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
    // Null means "not a header". An empty name must not be null, or "[]" would fail to end the
    // section before it.
    return name.isNull() ? QString(u""_qs) : name;
}

/// The key of a "key=value" line, or a null string for any other line.
QString keyName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || isComment(trimmed) || trimmed.startsWith(u'['))
        return QString();
    // The first '=' separates, so a value may contain '=' but a key cannot.
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return QString();
    const QString key = line.left(equals).trimmed();
    // A line such as "=5" has an empty key, which must stay distinct from null, the mark of a line
    // without a key.
    return key.isNull() ? QString(u""_qs) : key;
}

// Meant for lines that keyName accepted, which contain a '='.
QString valueOf(const QString &line)
{
    QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
    // The size check keeps a lone quote from matching itself. Only one pair goes: ""a"" becomes
    // "a" with its inner quotes kept.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The keys lie in the half-open range from header + 1 up to, but not including, end.
struct sSectionRange
{
    qsizetype header = -1;     ///< line of the "[name]" header; -1 when the section is absent
    qsizetype end = -1;        ///< first line after the section
};

// Finds the first section of that name. For the lines "[a]", "x=1", "[b]", section "a" gives
// header 0 and end 2.
sSectionRange findSection(const QStringList &lines, const QString &section)
{
    sSectionRange range;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines[i]);
        if (name.isNull())
            continue;
        // Tested before the name is compared: any next header ends the section, even one repeating
        // its name.
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (sameName(name, section))
            range.header = i;
    }
    if (range.header >= 0)
        range.end = lines.size();
    return range;
}

// An absent section has the range -1, -1, for which the loop does not run and the result is -1.
qsizetype findKey(const QStringList &lines, const sSectionRange &range, const QString &key)
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const QString name = keyName(lines[i]);
        if (!name.isNull() && sameName(name, key))
            return i;
    }
    return -1;
}

/// Replaces the first matching key in place, or appends it at the end of its section (a new
/// section at the end of the file).
void setValue(QStringList &lines, const QString &section, const QString &key,
              const QString &value)
{
    const sSectionRange range = findSection(lines, section);
    if (range.header < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(key + u'=' + value);
        return;
    }
    const qsizetype line = findKey(lines, range, key);
    if (line >= 0) {
        // The key keeps the file's spelling but loses the blanks around it: setting "port" to 2
        // turns "Port = 1" into "Port=2".
        lines[line] = keyName(lines[line]) + u'=' + value;
        return;
    }
    // behind the last non-blank line of the section, so a blank separator line stays
    qsizetype insertAt = range.end;
    while (insertAt > range.header + 1 && lines[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    lines.insert(insertAt, key + u'=' + value);
}

/// Removes every section of that name, so that none of their keys is read afterwards; false
/// when there is none.
bool removeSection(QStringList &lines, const QString &section)
{
    bool removed = false;
    // A removal shifts the lines behind it, so the search starts anew each time. Each pass removes
    // at least the header, which guarantees an end.
    for (sSectionRange range = findSection(lines, section); range.header >= 0;
         range = findSection(lines, section)) {
        lines.remove(range.header, range.end - range.header);
        removed = true;
    }
    return removed;
}

// A line end would end the line early: the rest would be read as lines of their own.
bool hasLineEnd(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

bool refuseLineEnd(QString *errorText)
{
    if (errorText)
        *errorText = NSystem::errorText(EINVAL);
    return false;
}
} // namespace

CIniFile::CIniFile(const QString &fileName)
    : m_fileName(fileName)
{
}

// The default stands for an absent section or key only; a key with nothing behind its '=' gives an
// empty string.
QString CIniFile::readString(const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    const std::scoped_lock lock(pathLock(m_fileName));
    const sIniLines ini = readLines(m_fileName);
    const sSectionRange range = findSection(ini.lines, section);
    if (range.header < 0)
        return defaultValue;
    const qsizetype line = findKey(ini.lines, range, key);
    return line < 0 ? defaultValue : valueOf(ini.lines[line]);
}

qint32 CIniFile::readInteger(const QString &section, const QString &key,
                             qint32 defaultValue) const
{
    const QString text = readString(section, key, QString());
    return NNumberParse::readInteger(text, defaultValue);
}

// Any number but 0 is true. A word such as "true" is no number and gives the default.
bool CIniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool CIniFile::writeString(const QString &section, const QString &key, const QString &value,
                           QString *errorText)
{
    if (hasLineEnd(section) || hasLineEnd(key) || hasLineEnd(value))
        return refuseLineEnd(errorText);
    // Held from the read to the write, so that two threads changing different keys do not lose one
    // of the changes.
    const std::scoped_lock lock(pathLock(m_fileName));
    sIniLines ini = readLines(m_fileName);
    setValue(ini.lines, section, key, value);
    return writeLines(m_fileName, ini, errorText);
}

bool CIniFile::replaceSection(const QString &section, const QList<sIniEntry> &entries,
                              QString *errorText)
{
    if (hasLineEnd(section))
        return refuseLineEnd(errorText);
    // All entries are checked before the file is touched, so a refusal leaves it unchanged.
    for (const sIniEntry &entry : entries) {
        if (hasLineEnd(entry.key) || hasLineEnd(entry.value))
            return refuseLineEnd(errorText);
    }
    const std::scoped_lock lock(pathLock(m_fileName));
    sIniLines ini = readLines(m_fileName);
    // The first setValue below finds no section and appends a new one, so a replaced section moves
    // to the end of the file. With no entries, its header disappears too.
    const bool erased = removeSection(ini.lines, section);
    if (!erased && entries.isEmpty())
        return true;
    // If two entries have the same key, regardless of case, the later value replaces the earlier
    // one in its place.
    for (const sIniEntry &entry : entries)
        setValue(ini.lines, section, entry.key, entry.value);
    return writeLines(m_fileName, ini, errorText);
}

bool CIniFile::writeInteger(const QString &section, const QString &key, qint32 value,
                            QString *errorText)
{
    return writeString(section, key, QString::number(value), errorText);
}

bool CIniFile::writeBool(const QString &section, const QString &key, bool value,
                         QString *errorText)
{
    return writeInteger(section, key, value ? 1 : 0, errorText);
}

bool CIniFile::sectionExists(const QString &section) const
{
    const std::scoped_lock lock(pathLock(m_fileName));
    return findSection(readLines(m_fileName).lines, section).header >= 0;
}

bool CIniFile::valueExists(const QString &section, const QString &key) const
{
    const std::scoped_lock lock(pathLock(m_fileName));
    const sIniLines ini = readLines(m_fileName);
    const sSectionRange range = findSection(ini.lines, section);
    return range.header >= 0 && findKey(ini.lines, range, key) >= 0;
}

// Names come as the file spells them, and a repeated section is listed each time.
QStringList CIniFile::readSections() const
{
    const std::scoped_lock lock(pathLock(m_fileName));
    QStringList sections;
    for (const QString &line : readLines(m_fileName).lines) {
        const QString name = sectionName(line);
        if (!name.isNull())
            sections.append(name);
    }
    return sections;
}

QStringList CIniFile::readSection(const QString &section) const
{
    QStringList keys;
    // A key holds no '=', so the first one marks its end even if the value has more.
    for (const QString &line : readSectionValues(section))
        keys.append(line.left(line.indexOf(u'=')));
    return keys;
}

QStringList CIniFile::readSectionValues(const QString &section) const
{
    const std::scoped_lock lock(pathLock(m_fileName));
    const sIniLines ini = readLines(m_fileName);
    const sSectionRange range = findSection(ini.lines, section);
    QStringList result;
    // A repeated key is listed each time, although readString sees only its first line.
    for (qsizetype i = range.header + 1; range.header >= 0 && i < range.end; ++i) {
        const QString name = keyName(ini.lines[i]);
        if (!name.isNull())
            result.append(name + u'=' + valueOf(ini.lines[i]));
    }
    return result;
}

bool CIniFile::eraseSection(const QString &section, QString *errorText)
{
    const std::scoped_lock lock(pathLock(m_fileName));
    sIniLines ini = readLines(m_fileName);
    // Nothing to erase counts as success and leaves the file unwritten.
    if (!removeSection(ini.lines, section))
        return true;
    return writeLines(m_fileName, ini, errorText);
}

bool CIniFile::deleteKey(const QString &section, const QString &key, QString *errorText)
{
    const std::scoped_lock lock(pathLock(m_fileName));
    sIniLines ini = readLines(m_fileName);
    const sSectionRange range = findSection(ini.lines, section);
    // An absent section or key likewise succeeds without a write.
    const qsizetype line = range.header < 0 ? -1 : findKey(ini.lines, range, key);
    if (line < 0)
        return true;
    ini.lines.removeAt(line);
    return writeLines(m_fileName, ini, errorText);
}
