/*
 * Loads the device catalogue from XML and answers questions about it: which devices exist, their
 * electrical values, and the power ratings and voltage classes on offer. Lookups build a key path
 * from node names and read the loaded document through getEntryList, getString, getInt and
 * getDouble. A lookup by device type narrows in steps, from the type to a series node and an entry
 * prefix, from the voltage to a class letter, and then to the power of each entry. Lists hand out
 * entry names without "dev_", which is put back when a path is built. A failed load leaves an
 * empty document.
 */
#include "CDeviceFile.h"

#include "CArticleNum.h"

#include "CFormText.h"
#include "CMessages.h"
#include "CStringUtil.h"
#include "CTextFile.h"

#include "NNumberParse.h"
#include "NSafeFile.h"
#include "NSystem.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFileInfo>

#include <cerrno>
#include <memory>
#include <optional>

using namespace NSDataConst;

namespace
{
const QString ENTRY_PREFIX = QStringLiteral("dev_");
const QString COMMENT_START = QStringLiteral("<!--");
const QString DEFAULT_VOLT_CLASS = QStringLiteral("y");
const QString OPEN_FAILED_TEXT = QStringLiteral("Unable to open Device list.");
constexpr char TEXT_FILE[] = "Main";
const QString MSGBOX_SECTION = QStringLiteral("MsgBox");
const QString TAB = QStringLiteral("\t");
const QString TAB_AS_BLANKS = QStringLiteral("  ");
constexpr QChar NODE_NAME_MARK = u'#';            ///< comments and texts, never an element
constexpr int SERIES_80 = 80;
constexpr int SERIES_81 = 81;
constexpr int SERIES_82 = 82;
constexpr int POWER_DECIMALS = 2;

// The parts go from the outermost node to the innermost.
QString keyPath(std::initializer_list<QString> parts)
{
    QStringList list(parts);
    return list.join(CRegistryKiller::PATH_SEPARATOR);
}

QString seriesPath(const char *series)
{
    return keyPath({QLatin1String(CDeviceFile::FILE_DEVICE), QLatin1String(series)});
}

QString voltClassPath(const QString &letter)
{
    return keyPath({QLatin1String(CDeviceFile::FILE_VOLTAGE), letter});
}

// Accepts a text only if all of it is a number that fits: "80" gives 80, while "80a", an empty
// text or an overflow gives no value. Callers trim first where blanks may occur.
std::optional<int> decimal(const QString &text)
{
    const NNumberParse::sParsed32 parsed = NNumberParse::strtol32(text, 10);
    if (parsed.consumed == 0 || parsed.consumed != text.size() || parsed.overflow)
        return std::nullopt;
    return int(parsed.value);
}

// "0.0#": one or two decimals.
QString powerText(double power)
{
    // Cuts one zero at most, so one decimal always stays: 4 becomes "4.00" and then "4.0", 5.5
    // becomes "5.5", and 0.75 keeps both decimals.
    QString text = QString::number(power, 'f', POWER_DECIMALS);
    if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

// Holds the same six types that have a series 80 prefix in _getDevSubStr. A type added only there
// would still be refused by getVoltIDStr.
bool isSeries80(EDeviceType code)
{
    switch (code) {
    case E_DEVICE_80_50:
    case E_DEVICE_80_30:
    case E_DEVICE_80_70:
    case E_DEVICE_80_31:
    case E_DEVICE_80_71:
    case E_DEVICE_80_99:
        return true;
    default:
        return false;
    }
}
} // namespace

CDeviceFile::CDeviceFile() = default;

CDeviceFile::~CDeviceFile() = default;

int CDeviceFile::openFile(const QString &path)
{
    const QString root = QLatin1String(FILE_ROOT_NODE);
    const QFileInfo file(path);
    // Preset for a path that is no regular file, which skips the read below: a directory gets its
    // own reason, anything else counts as not found.
    QString systemReason = NSystem::errorText(file.isDir() ? EISDIR : ENOENT);
    EParseResult parsed = EParseResult::Malformed;
    sBadBytes badBytes;
    if (file.isFile()) {
        // Set before the read, so the name stays even if reading or parsing then fails; a path
        // that is no file leaves the former name.
        m_fileName = path;
        QByteArray bytes;
        if (NSafeFile::readWhole(path, bytes, &systemReason)) {
            // An empty reason tells _refusalText to explain the parse result. Without this the
            // preset "not found" text would be shown for a file that was read but refused.
            systemReason.clear();
            if (loadFileBytes(bytes, &parsed, &badBytes) == 0)
                return 0;
        }
    }
    QString none;
    (void)loadDocumentFromXML(&none, root);            // leaves the empty document
    CMessages::showStdError(QCoreApplication::applicationName(),
                            OPEN_FAILED_TEXT + QStringLiteral("\n\n") + path + u'\n'
                                + _refusalText(systemReason, parsed, badBytes));
    return 1;
}

QString CDeviceFile::_refusalText(const QString &systemReason, EParseResult parsed,
                                  const sBadBytes &badBytes)
{
    if (!systemReason.isEmpty())
        return systemReason;
    // May stay null when the text file cannot be had; the lambda then gives a fixed text, so the
    // user still gets a message.
    std::unique_ptr<CTextFile> texts;
    (void)CFormText().getFormTextFile(texts, TEXT_FILE);
    const auto text = [&texts](int index) {
        return texts ? texts->getText(MSGBOX_SECTION, index)
                     : QString::fromLatin1(CTextFile::TEXT_NO_FILE);
    };
    switch (parsed) {
    // Reached when the XML itself was well formed but takeDocument did not accept it, so the
    // message names the root node that is expected.
    case EParseResult::Parsed:
        return text(MSGBOX_OTHER_ROOT).arg(QLatin1String(FILE_ROOT_NODE));
    case EParseResult::TooDeep:
        return text(MSGBOX_TOO_DEEP).arg(MAX_DOCUMENT_DEPTH);
    case EParseResult::BadBytes:
        // Both values go into one arg() call, which fills the places in a single pass; a "%1"
        // inside the encoding name is not replaced again. The line becomes a string because this
        // form takes strings only.
        return text(MSGBOX_BAD_BYTES).arg(QString::number(badBytes.line), badBytes.encoding);
    case EParseResult::UnknownEncoding:
        return text(MSGBOX_UNKNOWN_ENCODING).arg(badBytes.encoding);
    case EParseResult::Malformed:
        // A line of 0 means that the place is not known; the general text after the switch is used
        // then.
        if (badBytes.line > 0)
            return text(MSGBOX_NOT_WELL_FORMED_AT).arg(badBytes.line);
        break;
    }
    return text(MSGBOX_NOT_WELL_FORMED);
}

bool CDeviceFile::isLoaded() const
{
    // Goes by whether the top level can be listed; the names themselves are not used.
    QStringList topLevel;
    return getEntryList(QString(), &topLevel);
}

int CDeviceFile::loadFileBytes(const QByteArray &bytes, EParseResult *parsed,
                               sBadBytes *badBytes)
{
    const QString root = QLatin1String(FILE_ROOT_NODE);
    // Parsed from the bytes, so the file's own encoding counts, and taken as it is parsed.
    QDomDocument document;
    const EParseResult result = parseDocument(bytes, document, badBytes);
    // Written before the document is taken, so a return of 1 together with Parsed tells the caller
    // that the content was refused, not the syntax.
    if (parsed)
        *parsed = result;
    if (result == EParseResult::Parsed && takeDocument(document, root) == 0)
        return 0;
    // Also drops a catalogue loaded earlier, so lookups after a failed load do not answer from old
    // data.
    QString none;
    (void)loadDocumentFromXML(&none, root);
    return 1;
}

int CDeviceFile::getDevList(QStringList *list) const
{
    if (list == nullptr)
        return 1;
    list->clear();
    for (const char *series : {FILE_DEVICE_80, FILE_DEVICE_81, FILE_DEVICE_82}) {
        // Fresh for each series, so a series node that cannot be listed adds nothing and does not
        // repeat the entries of the one before.
        QStringList entries;
        (void)getEntryList(seriesPath(series), &entries);
        for (const QString &entry : std::as_const(entries)) {
            if (entry.startsWith(ENTRY_PREFIX))
                list->append(entry.mid(ENTRY_PREFIX.size()));
        }
    }
    return 0;
}

int CDeviceFile::getDevList(QStringList *list, EDeviceType code) const
{
    if (list == nullptr)
        return 1;
    QStringList entries;
    (void)getEntryList(_getDevMainStr(code), &entries);
    list->clear();
    const QString prefix = _getDevSubStr(code);
    // A type without a prefix has to stop here: every text starts with an empty prefix, and
    // _getDevMainStr sends unknown types to series 80, so all devices of that series would be
    // listed.
    if (prefix.isEmpty())
        return 0;
    for (const QString &entry : std::as_const(entries)) {
        if (!entry.contains(COMMENT_START) && entry.startsWith(prefix))
            list->append(entry.mid(ENTRY_PREFIX.size()));
    }
    return 0;
}

int CDeviceFile::getDeviceData(const QString &article, NSTypeDef::sDevData &data) const
{
    const CArticleNum number(article);
    const char *series = nullptr;
    // A series that is no number becomes 0 and ends in the default case, which returns before data
    // is touched.
    switch (decimal(number.getSeries()).value_or(0)) {
    case SERIES_80:
        series = FILE_DEVICE_80;
        break;
    case SERIES_81:
        series = FILE_DEVICE_81;
        break;
    case SERIES_82:
        series = FILE_DEVICE_82;
        break;
    default:
        return 1;
    }
    const QString entry =
        keyPath({seriesPath(series), ENTRY_PREFIX + CStringUtil::trim(article)});

    // The DC-link voltage is a decimal text; a catalogue written as INT32 is read as well.
    const QString dcLinkName = QLatin1String(FILE_DEV_DCLINK);
    QString dcLinkText;
    int dcLinkVoltage = 0;
    bool hasDcLink = true;
    // The integer form is tried only if no text is found. A text that is no whole number gives 0
    // volts but still counts as present.
    if (getString(entry, dcLinkName, dcLinkText))
        dcLinkVoltage = decimal(CStringUtil::trim(dcLinkText)).value_or(0);
    else
        hasDcLink = getInt(entry, dcLinkName, dcLinkVoltage);
    data.dcLinkVoltage = hasDcLink ? dcLinkVoltage : 0;

    (void)getDouble(entry, QLatin1String(FILE_DEV_POWER), data.power);
    (void)getDouble(entry, QLatin1String(FILE_DEV_CURR_S1), data.currentS1);
    (void)getDouble(entry, QLatin1String(FILE_DEV_CURR_PK), data.currentPeak);
    // Reports only whether the DC-link entry was found; the results of the three reads above do
    // not count.
    return hasDcLink ? 0 : 1;
}

int CDeviceFile::getDeviceStr(EDeviceType code, int voltage, double power, QString &name) const
{
    QString letter;
    if (getVoltIDStr(code, voltage, letter) != 0)
        return 1;
    for (const QString &entry : _entriesWithLetter(code, letter)) {
        double entryPower = 0.0;
        // Compares without a tolerance, so power has to be exactly the value the catalogue entry
        // yields. The first match wins, and name keeps its old content if there is none.
        if (_getEntryPower(code, entry, entryPower) && entryPower == power) {
            name = entry;
            return 0;
        }
    }
    return 1;
}

int CDeviceFile::getPowerList(EDeviceType code, QStringList *list) const
{
    if (list == nullptr)
        return 1;
    // The empty letter means no filter by voltage class. Results are appended to what list already
    // holds, and equal powers of several devices each get an entry.
    for (const QString &entry : _entriesWithLetter(code, QString())) {
        double power = 0.0;
        if (_getEntryPower(code, entry, power))
            list->append(powerText(power));
    }
    return 0;
}

int CDeviceFile::getPowerList(EDeviceType code, int voltage, QStringList *list) const
{
    QString letter;
    if (list == nullptr || getVoltIDStr(code, voltage, letter) != 0)
        return 1;
    // For E_DEVICE_81_10 and E_DEVICE_82_10 the letter is empty, so the voltage has no effect and
    // all entries of the type count.
    for (const QString &entry : _entriesWithLetter(code, letter)) {
        double power = 0.0;
        if (_getEntryPower(code, entry, power))
            list->append(powerText(power));
    }
    return 0;
}

int CDeviceFile::getVoltIDList(QStringList *list) const
{
    if (list == nullptr || !getEntryList(QLatin1String(FILE_VOLTAGE), list))
        return 1;
    // Comments and texts between the class nodes are listed as entries too and would otherwise
    // pass for voltage classes.
    list->removeIf([](const QString &name) { return name.startsWith(NODE_NAME_MARK); });
    return 0;
}

int CDeviceFile::getVoltValueList(QStringList *list) const
{
    if (getVoltIDList(list) != 0)
        return 1;
    // Runs backwards, because removeAt moves the later items down; the positions still to be
    // visited stay as they are. Each class name is replaced in place by its voltage, and a class
    // without one is dropped.
    for (qsizetype i = list->size() - 1; i >= 0; --i) {
        int voltage = 0;
        if (getInt(voltClassPath((*list)[i]), QLatin1String(FILE_VOLT_QVN), voltage))
            (*list)[i] = QString::number(voltage);
        else
            list->removeAt(i);
    }
    return 0;
}

int CDeviceFile::getVoltIDStr(EDeviceType code, int voltage, QString &letter) const
{
    // These two types have no voltage class: the voltage is ignored, and the empty letter makes
    // _entriesWithLetter keep every entry.
    if (code == E_DEVICE_81_10 || code == E_DEVICE_82_10) {
        letter.clear();
        return 0;
    }
    if (!isSeries80(code))
        return 1;
    QStringList letters;
    if (getVoltIDList(&letters) != 0)
        return 1;
    for (const QString &name : std::as_const(letters)) {
        int classVoltage = 0;
        if (getInt(voltClassPath(name), QLatin1String(FILE_VOLT_QVN), classVoltage)
            && classVoltage == voltage) {
            // In upper case, because _entriesWithLetter compares it with the entry names
            // case-sensitively: class "y" gives "Y". getVoltValue turns it back to lower case for
            // the path.
            letter = name.toUpper();
            return 0;
        }
    }
    return 1;
}

int CDeviceFile::getVoltValue(const QString &letter, int &value) const
{
    // An empty letter, as getVoltIDStr gives for types without a class, falls back to class "y".
    const QString name = letter.isEmpty() ? DEFAULT_VOLT_CLASS : letter.toLower();
    return getInt(voltClassPath(name), QLatin1String(FILE_VOLT_QVN), value) ? 0 : 1;
}

int CDeviceFile::getXML(QStringList *list)
{
    QString xmlText;
    if (list == nullptr || saveDocumentToXML(&xmlText) != 0)
        return 1;
    // Applies to the whole text, so tabs inside values turn into two blanks as well, not just the
    // indentation.
    xmlText.replace(TAB, TAB_AS_BLANKS);
    *list = xmlText.split(u'\n');
    if (!list->isEmpty() && list->back().isEmpty())
        list->removeLast();                             // the text ends with a line break
    return 0;
}

QString CDeviceFile::_getDevMainStr(EDeviceType code)
{
    switch (code) {
    case E_DEVICE_81_10:
        return seriesPath(FILE_DEVICE_81);
    case E_DEVICE_82_10:
        return seriesPath(FILE_DEVICE_82);
    // Unknown types land here as well; the empty result of _getDevSubStr is what keeps them from
    // matching entries.
    default:
        return seriesPath(FILE_DEVICE_80);
    }
}

QString CDeviceFile::_getDevSubStr(EDeviceType code)
{
    switch (code) {
    case E_DEVICE_80_50:
        return QStringLiteral("dev_047.80.50");
    case E_DEVICE_80_30:
        return QStringLiteral("dev_047.80.30");
    case E_DEVICE_80_70:
        return QStringLiteral("dev_047.80.70");
    case E_DEVICE_80_31:
        return QStringLiteral("dev_047.80.31");
    case E_DEVICE_80_71:
        return QStringLiteral("dev_047.80.71");        // type 72 is never listed by code
    case E_DEVICE_80_99:
        return QStringLiteral("dev_047.80.99");
    case E_DEVICE_81_10:
        // Shorter than the other prefixes, so it takes in every entry whose type part begins with
        // 1, not just 10.
        return QStringLiteral("dev_047.81.1");
    case E_DEVICE_82_10:
        return QStringLiteral("dev_047.82.10");
    default:
        return QString();
    }
}

QStringList CDeviceFile::_entriesWithLetter(EDeviceType code, const QString &letter) const
{
    QStringList entries;
    (void)getDevList(&entries, code);
    // The letter may stand anywhere in the entry name, not only at a fixed place.
    if (!letter.isEmpty())
        entries.removeIf([&letter](const QString &entry) { return !entry.contains(letter); });
    return entries;
}

bool CDeviceFile::_getEntryPower(EDeviceType code, const QString &entry, double &power) const
{
    // Puts back the prefix that getDevList cut off, as the node bears the full name. The callers
    // skip an entry for which this returns false.
    return getDouble(keyPath({_getDevMainStr(code), ENTRY_PREFIX + entry}),
                     QLatin1String(FILE_DEV_POWER), power);
}
