/*
 * Turns a text file of bracketed section headers and quoted lines into in-memory lists and answers
 * look-ups by section name and number. Loading goes from path to bytes to decoded lines; a header
 * opens a section, and a quoted line is appended to the section opened last. Look-ups share
 * getSectionIndex, which ignores case and takes the first match. Entry 0 of a section is its name,
 * so text number n sits at entry n + 1, and counts and copies leave that entry out.
 */
#include "CTextFile.h"

#include "CRegistry.h"
#include "CStringUtil.h"

#include "NCodePage1252.h"
#include "NFileLookup.h"
#include "NNumberParse.h"
#include "NSafeFile.h"

#include <QFileInfo>

namespace
{
const QString REG_GLOBAL = QStringLiteral("Global");
const QString REG_TEXT_DEFAULT_PATH = QStringLiteral("TextDefaultPath");
const QString REG_LANGUAGE_EXT = QStringLiteral("LanguageExt");

constexpr QChar QUOTE = u'"';
constexpr QChar BACKSLASH = u'\\';
constexpr int FIRST_NAME_END = 3;     // 1-based position of the earliest closing bracket
constexpr int HEX_BASE = 16;
constexpr int BYTE_VALUES = 256;

// A section header gives its trimmed name.
bool sectionName(const QString &line, QString &name)
{
    if (!line.startsWith(u'['))
        return false;
    const qsizetype close = line.indexOf(u']');
    // "[]" closes at position 2 and is refused, "[A]" closes at 3 and passes. "[ ]" passes too and
    // gives an empty name.
    if (close < 0 || close + 1 < FIRST_NAME_END)
        return false;
    name = CStringUtil::trim(line.mid(1, close - 1));
    return true;
}

// CR, LF and the pair CR LF each end one line, even when mixed. Empty lines are kept, but a break
// at the very end adds none: "a\r\n\nb\n" gives "a", "" and "b".
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

// An escaped apostrophe yields a double quote. The caller must test known, because an unlisted
// letter returns a null character.
QChar singleEscape(QChar letter, bool &known)
{
    known = true;
    switch (letter.unicode()) {
    case u'\'': return QUOTE;
    case u'\\': return BACKSLASH;
    case u'a': return QChar(7);
    case u'b': return QChar(8);
    case u'f': return QChar(12);
    case u'n': return QChar(10);
    case u'r': return QChar(13);
    case u't': return QChar(9);
    case u'v': return QChar(11);
    default: known = false; return {};
    }
}
} // namespace

CTextFile::CTextFile(const QString &applicationKey) : m_applicationKey(applicationKey) {}

CTextFile::~CTextFile() = default;

int CTextFile::loadFile(const QString &path)
{
    // YES_KEEP_BACKSLASH_N is true, and true makes _loadTextFile decode the escapes; with false
    // the backslashes stay in the text.
    return _loadTextFile(path, YES_KEEP_BACKSLASH_N);
}

bool CTextFile::loadTextFile(const QString &shortName)
{
    return loadTextFile(shortName, NO_KEEP_BACKSLASH_N);
}

bool CTextFile::loadTextFile(const QString &shortName, bool escapeFlag)
{
    // Stored before loading, so getFullFileName gives the path tried even when the load fails. An
    // empty path ends as LOAD_MISSING.
    m_fullFileName = getCompleteTextFilename(shortName);
    return _loadTextFile(m_fullFileName, escapeFlag) == LOAD_OK;
}

QString CTextFile::getText(const QString &section, int index) const
{
    bool found = false;
    return getText(section, index, found);
}

QString CTextFile::getText(const QString &section, int index, bool &found) const
{
    found = false;
    unsigned sectionIndex = 0;
    switch (getSectionIndex(section, sectionIndex)) {
    case 0: {
        const QStringList &texts = m_sections[sectionIndex];
        // The name takes one entry: with three texts the size is 4 and indexes 0 to 2 are valid.
        if (index < 0 || index >= texts.size() - 1)
            return QString::fromLatin1(TEXT_INDEX_EXCEEDED);
        found = true;
        return texts[index + 1];
    }
    case 1:
        return QString::fromLatin1(TEXT_NO_FILE);
    case 2:
        return QString::fromLatin1(TEXT_NO_SECTION);
    default:
        return QString::fromLatin1(TEXT_UNKNOWN_ERROR);
    }
}

QString CTextFile::getTextToDelimiter(const QString &section, int index,
                                      const QString &delimiters) const
{
    const QString text = getText(section, index);
    // Searching from the end, "a;b;c" with ";" gives "a;b". A failure text from getText is cut in
    // the same way if it contains a delimiter.
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (delimiters.contains(text[i]))
            return text.left(i);
    }
    return text;
}

QString CTextFile::getIdentStringByValue(const QString &section, int value) const
{
    QStringList texts;
    if (getSectionStrings(section, &texts)) {
        for (const QString &text : texts) {
            // The last '=' separates the number, so a name may contain one itself: "a=b=5" matches
            // 5 and gives "a=b".
            const qsizetype equals = text.lastIndexOf(u'=');
            if (equals < 0)
                continue;
            const std::optional<qint32> number =
                NNumberParse::toInt32(CStringUtil::trim(text.mid(equals + 1)));
            if (number && *number == value)
                return text.left(equals);
        }
    }
    return QString::fromLatin1(TEXT_INDEX_EXCEEDED);
}

int CTextFile::getTextCount(const QString &section) const
{
    const QStringList *texts = _findSection(section);
    return texts ? int(texts->size() - 1) : 0;
}

bool CTextFile::getSectionStrings(const QString &section, QStringList *list) const
{
    if (section.isEmpty() || !list)
        return false;
    const QStringList *texts = _findSection(section);
    if (!texts)
        return false;
    *list = texts->mid(1);
    return true;
}

int CTextFile::_loadTextFile(const QString &path, bool escapeFlag)
{
    if (path.isEmpty())
        return LOAD_MISSING;
    const QString resolved = NFileLookup::resolve(path);
    if (!QFileInfo(resolved).isFile())
        return LOAD_MISSING;
    // Clearing stands between the existence check and the read; this order is what makes
    // LOAD_MISSING and LOAD_READ_ERROR treat the earlier sections differently.
    clearSectionList();

    QByteArray bytes;
    if (!NSafeFile::readWhole(resolved, bytes))
        return LOAD_READ_ERROR;
    // Whatever follows the first zero byte is ignored, so the cut must come before decoding.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);

    // Points into m_sections, whose entries may move on append, so it is taken anew after each
    // header.
    QStringList *current = nullptr;
    for (const QString &rawLine : splitLines(NTextDecode::decodeTextFile(bytes))) {
        const QString line = CStringUtil::trim(rawLine);
        QString name;
        if (sectionName(line, name)) {
            // A repeated header opens a second entry instead of extending the first, and look-ups
            // by name stop at the first.
            m_sections.append(QStringList{name});
            current = &m_sections.last();
            continue;
        }
        QString text;
        // Lines without two quotes, and quoted lines before the first header, are skipped and use
        // up no text number.
        if (getMarkedText(line, text) != 0 || !current)
            continue;
        // Decoding follows the removal of the outer quotes, so a quote made by an escape cannot be
        // taken for the end of the text.
        if (escapeFlag)
            doInterpretControlChars(text);
        current->append(text);
    }
    return LOAD_OK;
}

QString CTextFile::getCompleteTextFilename(const QString &shortName) const
{
    QString directory;
    if (!CRegistry(CRegistry::LOCAL_MACHINE)
             .getPath(m_applicationKey, REG_GLOBAL, REG_TEXT_DEFAULT_PATH, directory, false))
        return {};
    QString extension;
    // The current user's extension wins; the machine-wide one is read only when that fails, and
    // English is the last resort.
    if (!CRegistry(CRegistry::CURRENT_USER)
             .getString(m_applicationKey, REG_GLOBAL, REG_LANGUAGE_EXT, extension, false)
        && !CRegistry(CRegistry::LOCAL_MACHINE)
                .getString(m_applicationKey, REG_GLOBAL, REG_LANGUAGE_EXT, extension, false))
        extension = QString::fromLatin1(LANG_EXT_ENGLISH);
    return directory + shortName + extension;
}

int CTextFile::getMarkedText(const QString &line, QString &text)
{
    const qsizetype first = line.indexOf(QUOTE);
    const qsizetype last = line.lastIndexOf(QUOTE);
    // A single quote mark is found from both ends at the same place and is refused. Two adjacent
    // ones give an empty text, which still counts as an entry.
    if (first < 0 || last == first)
        return 1;
    text = line.mid(first + 1, last - first - 1);
    return 0;
}

void CTextFile::doInterpretControlChars(QString &text)
{
    // p is both the 1-based position of the backslash and the 0-based index of the letter after
    // it. Each replacement leaves one character and the loop steps past it, so two backslashes and
    // an n become one backslash and an n, not a line feed.
    for (int p = 1; p < text.size(); ++p) {
        if (text[p - 1] != BACKSLASH)
            continue;
        const QChar letter = text[p];
        bool known = false;
        const QChar single = singleEscape(letter, known);
        if (known) {
            replace(text, single, p, 2);
        } else if (letter == u'x' && text.size() >= p + 3) {
            // "\x41" gives 16 * 4 + 1 = 65, the letter A. A character that is no hex digit counts
            // as 0; with fewer than two characters after the x the escape stays as it is.
            const int byte = (HEX_BASE * ToHex(text[p + 1]) + ToHex(text[p + 2])) % BYTE_VALUES;
            replace(text, NCodePage1252::fromByte(quint8(byte)), p, 4);
        }
    }
}

void CTextFile::replace(QString &text, QChar character, int position, int count)
{
    if (position < 1 || count < 0 || text.size() - (position - 1) < count)
        return;
    text.replace(position - 1, count, character);
}

char CTextFile::ToHex(QChar digit)
{
    const char16_t c = digit.unicode();
    if (c >= u'0' && c <= u'9')
        return char(c - u'0');
    if (c >= u'a' && c <= u'f')
        return char(c - u'a' + 10);
    if (c >= u'A' && c <= u'F')
        return char(c - u'A' + 10);
    return 0;
}

unsigned char CTextFile::getSectionIndex(const QString &section, unsigned &index) const
{
    // A file without any header also ends here, with the same result as no load at all.
    if (m_sections.isEmpty())
        return 1;
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i].front().compare(section, Qt::CaseInsensitive) == 0) {
            index = unsigned(i);
            return 0;
        }
    }
    return 2;
}

void CTextFile::clearSectionList()
{
    m_sections.clear();
}

// The pointer leads into m_sections and is valid only until the next load or clear.
const QStringList *CTextFile::_findSection(const QString &section) const
{
    unsigned index = 0;
    return getSectionIndex(section, index) == 0 ? &m_sections[index] : nullptr;
}
