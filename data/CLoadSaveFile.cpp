/*
 * Converts between the data set and the legacy text files: configuration files, motor files and an
 * INI-style motor file. Loading reads the file whole, checks its identification, then walks the
 * sections forward and collects pending values, which are copied into the data set after the last
 * section was read, so a failed load leaves the data set as it was. Saving builds the complete
 * bytes in memory from the same key tables and hands them to disk in one call. The INI-style
 * reader is the exception: it sets its values directly.
 */
#include "CLoadSaveFile.h"

#include "CAdvData.h"
#include "CArticleNum.h"
#include "CLegacyLineReader.h"

#include "CMessages.h"
#include "CRegistryKiller.h"
#include "CTextFile.h"
#include "FctResult.h"

#include "CIniFile.h"
#include "NCodePage1252.h"
#include "NLimitedRead.h"
#include "NNumberParse.h"
#include "NSafeFile.h"

#include <QList>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

using namespace NSDataConst;

namespace
{
Q_LOGGING_CATEGORY(lcLegacyFile, "qvn.data.legacy")

const QString MSG_SECTION = QStringLiteral("MsgBox");
constexpr int MSG_CAPTION = 0;
constexpr quint8 BYTE_MASK = 0xFF;
constexpr qint32 PROTECTION_OFF = 0;

const QString SECTION_WDU_INFO = QStringLiteral("WDUINFODATA");
const QString SECTION_DEVICE = QStringLiteral("DEVICEDATA");
const QString SECTION_MOTOR = QStringLiteral("MOTORDATA");
const QString SECTION_ANALOG = QStringLiteral("ANALOGDATA");
const QString SECTION_DIGITAL = QStringLiteral("DIGITALDATA");
const QString SECTION_REMAINING = QStringLiteral("REMAININGDATA");

// NMAX is looked up as E_MOT_NMAX first and as E_P1V1_MOT_NMAX second; saving writes the second
// form.
const QString READ_MOTOR_PREFIX = QStringLiteral("E_MOT_");
const QString WRITE_MOTOR_PREFIX = QStringLiteral("E_P1V1_MOT_");   ///< also read

const QString KEY_ART_NUMBER = QStringLiteral("E_WDU_MY_ART_NUMBER");
const QString KEY_PRINTCODE = QStringLiteral("E_WDU_MY_PRINTCODE");
const QString KEY_POWERCLASS = QStringLiteral("E_WDU_MY_POWERCLASS");
const QString KEY_VOLTAGE = QStringLiteral("E_WDU_MY_VOLTAGE");
// Cutting a text to this many characters keeps positions 0 to 11 and drops the suffix with
// anything behind it.
constexpr int ART_NUMBER_SUFFIX_POSITION = 12;      ///< 0-based position of the suffix
// The index is the code written to the file, so the order must stay: 230 gives code 1.
constexpr int LEGACY_VOLTAGES[] = {70, 230, 400};    ///< by voltage code
constexpr int NO_VOLTAGE_CODE = -1;

// Decides how valueText turns a value into text and how its text is parsed on loading.
enum class EKind
{
    Byte,           ///< written as the unsigned low 8 bits, read as an integer
    Integer,
    Real,
    Text,           ///< written, not read (device parameters) or read (motor name)
};

// Ties a key of the file to a device parameter. The order of a table is the order in which its
// lines are written; loading finds keys by name, so their order within a section does not matter
// there.
struct sDeviceKey
{
    const char *key;
    CWduData id;
    EKind kind;
};

// Text entries are skipped by appendIntegers, so of this section the three bytes and
// E_WDU_SW_VERSION come back on loading.
const QList<sDeviceKey> WDU_INFO_KEYS = {
    {"E_WDU_CPU_VERSION", E_WDU_CPU_VERSION, EKind::Byte},
    {"E_WDU_PRINTCODE", E_WDU_PRINTCODE, EKind::Byte},
    {"E_WDU_POWERCODE", E_WDU_POWERCODE, EKind::Byte},
    {"E_WDU_SW_VERSION", E_WDU_SW_VERSION, EKind::Integer},
    {"E_WDU_SW_DATE", E_WDU_SW_DATE, EKind::Text},
    {"E_WDU_SW_NAME", E_WDU_SW_NAME, EKind::Text},
    {"E_WDU_SW_TYPE", E_WDU_SW_TYPE, EKind::Text},
    {"E_WDU_SW_IDENT", E_WDU_SW_IDENT, EKind::Text},
};
// No loader asks for this section: readSection passes over its lines while it searches for the
// first motor section.
const QList<sDeviceKey> DEVICE_KEYS = {
    {"E_WDU_DEVICE_TYPE", E_WDU_DEVICE_TYPE, EKind::Text},
    {"E_WDU_DEVICE_NUM", E_WDU_DEVICE_NUM, EKind::Text},
    {"E_WDU_DEVICE_DATE", E_WDU_DEVICE_DATE, EKind::Text},
    {"E_WDU_DEVICE_HWV", E_WDU_DEVICE_HWV, EKind::Text},
    {"E_WDU_DEVICE_EPROM", E_WDU_DEVICE_EPROM, EKind::Text},
};
const QList<sDeviceKey> ANALOG_KEYS = {
    {"E_WDU_INPUTTIME", CWduData(43), EKind::Integer},
    {"E_WDU_INPUTALTERATION", CWduData(42), EKind::Integer},
    {"E_WDU_INPUTVMAX", CWduData(39), EKind::Integer},
};
const QList<sDeviceKey> DIGITAL_KEYS = {
    {"E_WDU_LOADMSG", CWduData(41), EKind::Integer},
};
const QList<sDeviceKey> REMAINING_KEYS = {
    {"E_WDU_CONTROL", E_WDU_PARAM_BLOCK_FIRST, EKind::Integer},
};

// Lies outside the ids 0 to 20 of the motor table, so it cannot be mistaken for one of them.
constexpr int MOTOR_VOLT = -1;          ///< written from device parameter 28, not read
// The one id from 0 to 20 that MOTOR_KEYS leaves out, because its value comes from the set being
// loaded and not from a line of the section.
constexpr CMotorData MOTOR_SET_NUMBER = CMotorData(3);

struct sMotorKey
{
    const char *name;
    // A plain int and not CMotorData, as it must also hold MOTOR_VOLT.
    int id;
    EKind kind;
};

// In file order.
const QList<sMotorKey> MOTOR_KEYS = {
    {"NAME", 20, EKind::Text},
    {"NMAX", 0, EKind::Integer},
    {"ACCL", 1, EKind::Integer},
    {"DECL", 2, EKind::Integer},
    {"VOLT", MOTOR_VOLT, EKind::Integer},
    {"INOM", 4, EKind::Real},
    {"IMAX", 5, EKind::Real},
    {"I2TT", 6, EKind::Real},
    {"POLP", 7, EKind::Integer},
    {"SENSOR", 8, EKind::Integer},
    {"SLIP", 9, EKind::Real},
    {"NOK", 10, EKind::Integer},
    {"NNULL", 11, EKind::Integer},
    {"MODFRQ", 12, EKind::Integer},
    {"NTCPTC", 13, EKind::Integer},
    {"COMP", 14, EKind::Integer},
    {"PARAMETER_1", 15, EKind::Real},
    {"PARAMETER_2", 16, EKind::Real},
    {"PARAMETER_3", 17, EKind::Real},
    {"PARAMETER_4", 18, EKind::Real},
    {"BITARRAY", 19, EKind::Integer},
};

// The INI-style motor file: key, motor id, real or integer.
struct sIniKey
{
    const char *key;
    CMotorData id;
    bool real;
};
// The spelling is part of the lookup: with an altered key the line in the file is no longer found
// and the value falls back to 0.
const QList<sIniKey> INI_MOTOR_KEYS = {
    {"Rated_speed_(RPM)", CMotorData(0), false},
    {"Acceleration_(Rev/s^2)", CMotorData(1), false},
    {"Decelleration_(Rev/s^2)", CMotorData(2), false},
    {"Rated_current_(A)", CMotorData(4), true},
    {"Max_current_(A)", CMotorData(5), true},
    {"I^2t-Time_(ms)", CMotorData(6), true},
    {"Number_of_Poles", CMotorData(7), false},
    {"Encoder", CMotorData(8), false},
    {"Rated_slip_(Hz)", CMotorData(9), true},
    {"RPM_OK_tolerance_(%)", CMotorData(10), false},
    {"RPM_0_tolerance_(RPM)", CMotorData(11), false},
    {"Indictivity", CMotorData(12), false},
    {"NTC_PTC", CMotorData(13), false},
    {"Slip_compensation", CMotorData(14), false},
};
const QString INI_MOTOR_SECTION = QStringLiteral("Motor_%1");
const QString INI_MOTOR_TYPE = QStringLiteral("Motor_type");

// The message-box text of each result code.
struct sResultText
{
    int code;
    int textIndex;
};
// Codes may share a text: 3 serves both a file that cannot be opened and a missing section. A code
// without an entry here shows no message.
constexpr sResultText RESULT_TEXTS[] = {
    {CLoadSaveFile::RESULT_NO_VERSION_LINE, 4}, {CLoadSaveFile::RESULT_WRONG_FILE_TYPE, 7},
    {CLoadSaveFile::RESULT_CANNOT_OPEN, 3},     {CLoadSaveFile::RESULT_CANNOT_CREATE, 5},
    {CLoadSaveFile::RESULT_SECTION_MISSING, 3}, {CLoadSaveFile::RESULT_FORMAT_ERROR, 2},
    {CLoadSaveFile::RESULT_WRITE_ERROR, 6},
};

// A value read from the file; the values reach the data set once the whole file was read.
struct sPendingValue
{
    // Tells whether id is a CMotorData or a CWduData number; set counts for motor values only.
    bool motor = false;
    int id = 0;
    int set = 0;
    CEditValue value;
};
using PendingValues = QList<sPendingValue>;

sPendingValue deviceValue(CWduData id, const CEditValue &value)
{
    return {false, id, 0, value};
}

sPendingValue motorValue(int id, int set, const CEditValue &value)
{
    return {true, id, set, value};
}

// Keeps the order of the list, so what was appended last is set last. The results of setData are
// dropped: a value that it refuses does not stop those behind it.
void apply(const PendingValues &values, CAdvData &data)
{
    for (const sPendingValue &pending : values) {
        if (pending.motor)
            (void)data.setData(CMotorData(pending.id), pending.value, pending.set);
        else
            (void)data.setData(CWduData(pending.id), pending.value);
    }
}

QString beginLine(const QString &section)
{
    return QStringLiteral("[BEGIN_") + section + u']';
}

QString endLine(const QString &section)
{
    return QStringLiteral("[END_") + section + u']';
}

// A configuration file has one numbered section per set, a motor file a single one without a
// number. Set 1 gives MOTORDATA_1 in the first and MOTORDATA in the second, so a motor file saved
// from one set can be loaded into another.
QString motorSection(int set, EDataFileType kind)
{
    return kind == E_DATA_FILE ? SECTION_MOTOR + u'_' + QString::number(set) : SECTION_MOTOR;
}

/// A decimal integer; 0 for a missing, malformed or out-of-range text.
qint32 integerOf(const QString &text)
{
    const NNumberParse::sParsed32 parsed = NNumberParse::strtol32(text, 10);
    // Blanks may follow the number, but nothing else: "12 " gives 12, while "12.5" leaves ".5"
    // over and gives 0.
    if (parsed.consumed == 0 || parsed.overflow
        || !QStringView(text).mid(parsed.consumed).trimmed().isEmpty())
        return 0;
    return qint32(parsed.value);
}

/// The first line whose key (the text before its first "=") is key, without regard to case.
bool findKey(const QStringList &lines, const QString &key, QString &value)
{
    for (const QString &line : lines) {
        // Splitting at the first equals sign lets a value contain more of them: "A=b=c" has the
        // key A and the value "b=c". Blanks are not trimmed, so "A =b" does not match the key A.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0 || QStringView(line).left(equals).compare(key, Qt::CaseInsensitive) != 0)
            continue;
        value = line.mid(equals + 1);
        return true;
    }
    // value is left untouched here, so callers pass an empty string to read a missing key as empty
    // text.
    return false;
}

// Reads on from the current position, so sections must be asked for in file order; one that lies
// behind the reader counts as missing.
int loadSection(CLegacyLineReader &file, QStringList &lines, const QString &section)
{
    return CLoadSaveFile::readSection(file, lines, beginLine(section)) == 0
               ? 0
               : CLoadSaveFile::RESULT_SECTION_MISSING;
}

// A missing key yields empty text and thus 0, which replaces the parameter's former value on
// apply.
void appendIntegers(const QStringList &lines, PendingValues &values,
                    const QList<sDeviceKey> &keys)
{
    for (const sDeviceKey &key : keys) {
        if (key.kind != EKind::Text) {
            const QString text = CLoadSaveFile::keyValue(lines, QLatin1String(key.key));
            values.append(deviceValue(key.id, CEditValue(integerOf(text))));
        }
    }
}

int loadIntegers(CLegacyLineReader &file, PendingValues &values, const QString &section,
                 const QList<sDeviceKey> &keys)
{
    QStringList lines;
    if (const int result = loadSection(file, lines, section); result != 0)
        return result;
    appendIntegers(lines, values, keys);
    return 0;
}

// malformedReal is set but not reset here, so one flag gathers the state of several sets when the
// caller loops over them.
int loadMotorData(CLegacyLineReader &file, PendingValues &values, const QString &section,
                  int set, bool &malformedReal)
{
    QStringList lines;
    if (const int result = loadSection(file, lines, section); result != 0)
        return result;
    // The set number is taken from the caller, so it fits the target set whatever the file says.
    values.append(motorValue(MOTOR_SET_NUMBER, set, CEditValue(set)));
    for (const sMotorKey &key : MOTOR_KEYS) {
        if (key.id == MOTOR_VOLT)
            continue;
        // The predecessor's key, else the one this program writes.
        const QString name = QLatin1String(key.name);
        QString text;
        if (!findKey(lines, READ_MOTOR_PREFIX + name, text))
            (void)findKey(lines, WRITE_MOTOR_PREFIX + name, text);
        switch (key.kind) {
        case EKind::Text:
            values.append(motorValue(key.id, set, CEditValue(text)));
            break;
        case EKind::Real: {
            // Empty or missing text gives the default 0.0 and is no error; text that is not a
            // number gives no result, raises the flag and is loaded as 0.0.
            const std::optional<double> number = CLoadSaveFile::realOf(text, 0.0);
            malformedReal = malformedReal || !number;
            values.append(motorValue(key.id, set, CEditValue(number.value_or(0.0))));
            break;
        }
        default:
            values.append(motorValue(key.id, set, CEditValue(integerOf(text))));
            break;
        }
    }
    return 0;
}

int loadRemainingData(CLegacyLineReader &file, PendingValues &values)
{
    QStringList lines;
    if (const int result = loadSection(file, lines, SECTION_REMAINING); result != 0)
        return result;
    appendIntegers(lines, values, REMAINING_KEYS);
    const QString text = CLoadSaveFile::keyValue(lines, KEY_ART_NUMBER);
    CArticleNum number(text);
    // With the suffix "x" in either case, the article number is rebuilt from its first twelve
    // characters, so the stored number carries no such suffix.
    if (number.getSuffix().compare(u"x", Qt::CaseInsensitive) == 0)
        number = CArticleNum(text.left(ART_NUMBER_SUFFIX_POSITION));
    values.append(deviceValue(E_WDUGL_CODE_ART_NUMBER, CEditValue(number.getDotArticle())));
    // The logic code is derived from the article number. The print code, power class and voltage
    // lines that saveRemainingData writes are not read back.
    const int logicCode = CBaseData::getDeviceType(number);
    values.append(deviceValue(E_WDU_LOGIC_CODE, CEditValue(logicCode)));
    return 0;
}

// Writing: every value by the kind of its key, converted where the slot holds the other
// number type.
qint32 integerValue(const CEditValue &value)
{
    // Text has no integer form here and becomes 0; other types that are not double are taken as
    // they are.
    if (value.type() != CEditValue::TYPE_DOUBLE)
        return value.type() == CEditValue::TYPE_TEXT ? 0 : value.getInt();
    // Cuts towards zero: 2.9 becomes 2 and -2.9 becomes -2.
    const double number = std::trunc(value.getDouble());
    // NaN fails both range checks below and would reach the cast, which is undefined for it.
    if (std::isnan(number))
        return 0;
    // Converting a double outside the range of qint32 is undefined, so both ends are clamped
    // first: 3000000000.0 becomes 2147483647.
    if (number <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (number >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return qint32(number);
}

// A text as the reader gives it back in the line of key; a changed one is noted.
QString readableText(const QString &text, const QString &key, int motorSet,
                     ChangedTexts *changed)
{
    // Saving goes on with the altered text; the note in changed holds both forms, so the caller
    // can tell the user. A null changed means that nobody wants the notes.
    const QString written = CLoadSaveFile::legacyText(text, key);
    if (written != text && changed != nullptr)
        changed->append({motorSet, text, written});
    return written;
}

// key matters for text alone, since the length of the key limits how much text fits into its line.
QString valueText(const CEditValue &value, EKind kind, const QString &key, int motorSet,
                  ChangedTexts *changed)
{
    switch (kind) {
    case EKind::Byte:
        // Keeps the low 8 bits without a sign: 300 is written as 44 and -1 as 255.
        return QString::number(quint32(integerValue(value)) & BYTE_MASK);
    case EKind::Integer:
        return QString::number(integerValue(value));
    case EKind::Real:
        return CRegistryKiller::doubleToString(value.getNumber());
    case EKind::Text:
    default:
        return readableText(value.getText(), key, motorSet, changed);
    }
}

void writeLine(QByteArray &file, const QString &line)
{
    file += NCodePage1252::encode(line);
    file += '\n';
}

void writeKey(QByteArray &file, const QString &key, const QString &value)
{
    writeLine(file, key + u'=' + value);
}

void writeKeys(QByteArray &file, const CAdvData &data, const QList<sDeviceKey> &keys,
               ChangedTexts *changed)
{
    for (const sDeviceKey &key : keys) {
        const QString name = QLatin1String(key.key);
        writeKey(file, name,
                 valueText(data.getData(key.id), key.kind, name, sChangedText::DEVICE_PARAMETER,
                           changed));
    }
}

// The bracket in the end line is what makes readSection stop; without it the keys would run on to
// the next heading. The empty line behind it is skipped by the line reader.
void endSection(QByteArray &file, const QString &section)
{
    writeLine(file, endLine(section));
    writeLine(file, QString());
}

void saveDeviceSection(QByteArray &file, const CAdvData &data, const QString &section,
                       const QList<sDeviceKey> &keys, ChangedTexts *changed)
{
    writeLine(file, beginLine(section));
    writeKeys(file, data, keys, changed);
    endSection(file, section);
}

void saveMotorData(QByteArray &file, const CAdvData &data, int set, EDataFileType kind,
                   ChangedTexts *changed)
{
    const QString section = motorSection(set, kind);
    writeLine(file, beginLine(section));
    for (const sMotorKey &key : MOTOR_KEYS) {
        // VOLT is a device parameter and no motor value, so the sections of all sets carry the
        // same voltage.
        const CEditValue value = key.id == MOTOR_VOLT ? data.getData(E_WDU_VOLTAGE_BASE)
                                                      : data.getData(CMotorData(key.id), set);
        const QString name = WRITE_MOTOR_PREFIX + QLatin1String(key.name);
        writeKey(file, name, valueText(value, key.kind, name, set, changed));
    }
    endSection(file, section);
}

/// The legacy voltage code: the index of the voltage in LEGACY_VOLTAGES, or -1.
int voltageCode(int voltage)
{
    // Exact matches only: 400 gives 2, 401 gives -1.
    for (int code = 0; code < int(std::size(LEGACY_VOLTAGES)); ++code) {
        if (LEGACY_VOLTAGES[code] == voltage)
            return code;
    }
    return NO_VOLTAGE_CODE;
}

void saveRemainingData(QByteArray &file, const CAdvData &data, ChangedTexts *changed)
{
    writeLine(file, beginLine(SECTION_REMAINING));
    // No list of changed texts is needed, as REMAINING_KEYS holds a single integer key.
    writeKeys(file, data, REMAINING_KEYS, nullptr);
    const CArticleNum number(data.getData(E_WDUGL_CODE_ART_NUMBER).getText());
    bool found = false;
    // The voltage is looked up by the letter in the article number; it counts only if found is
    // set, otherwise the voltage code is written as -1.
    const int voltage = data.getDCLinkValue(number.getLetter(), &found);
    writeKey(file, KEY_ART_NUMBER,
             readableText(number.getArtStr(), KEY_ART_NUMBER, sChangedText::DEVICE_PARAMETER,
                          changed));
    writeKey(file, KEY_PRINTCODE,
             QString::number(CBaseData::getPrintCodeFromLCode(number.getSeries(),
                                                              number.getType())));
    writeKey(file, KEY_POWERCLASS,
             readableText(number.getVariant(), KEY_POWERCLASS, sChangedText::DEVICE_PARAMETER,
                          changed));
    writeKey(file, KEY_VOLTAGE, QString::number(found ? voltageCode(voltage) : NO_VOLTAGE_CODE));
    endSection(file, SECTION_REMAINING);
}

// kind serves as the index into the type and version tables, so their order must follow
// EDataFileType.
void saveFileVersion(QByteArray &file, EDataFileType kind)
{
    writeLine(file, u'[' + QLatin1String(CLoadSaveFile::FILE_IDENTIFICATION_HEADER) + u']');
    writeKey(file, QLatin1String(CLoadSaveFile::FILE_IDENTIFICATION_TYP),
             QLatin1String(CLoadSaveFile::FILE_TYPE_ID[kind]));
    writeKey(file, QLatin1String(CLoadSaveFile::FILE_IDENTIFICATION_VERSION),
             QLatin1String(CLoadSaveFile::FILE_VERSION[kind]));
    writeLine(file, QString());
}

// This line must stand alone and unaltered, because checkOldFileVersion compares whole lines.
void saveOldFileVersion(QByteArray &file, EDataFileType kind)
{
    writeLine(file, QLatin1String(kind == E_DATA_FILE ? CLoadSaveFile::OLD_CONFIG_DATA_VERSION
                                                      : CLoadSaveFile::OLD_MOTOR_DATA_VERSION));
    writeLine(file, QString());
}

// Any failure maps to the same code; the system's words are kept in reason. It is cleared first,
// so that no reason of an earlier save outlives a successful one.
int writeFile(const QString &path, const QByteArray &bytes, QString &reason)
{
    reason.clear();
    if (NSafeFile::writeWhole(path, bytes, &reason))
        return 0;
    qCWarning(lcLegacyFile) << "cannot write" << path << ":" << reason;
    return CLoadSaveFile::RESULT_CANNOT_CREATE;
}

// Guards the set index of the motor file calls: 0 up to MOTOR_SETS - 1.
bool isMotorSet(int set)
{
    return set >= 0 && set < MOTOR_SETS;
}

// The whole file, unless it is larger than any data file can be.
int readFile(const QString &path, QByteArray &bytes)
{
    QString reason;
    // The size bound keeps a huge file from being taken into memory. Such a file is reported as a
    // format error, not as one that cannot be opened.
    switch (NLimitedRead::readWhole(path, MAX_DATA_FILE_BYTES, bytes, &reason)) {
    case NLimitedRead::EResult::Read:
        return 0;
    case NLimitedRead::EResult::TooLarge:
        qCInfo(lcLegacyFile) << "too large for a data file:" << path << reason;
        return CLoadSaveFile::RESULT_FORMAT_ERROR;
    case NLimitedRead::EResult::CannotOpen:
        qCInfo(lcLegacyFile) << "cannot open" << path << ":" << reason;
        return CLoadSaveFile::RESULT_CANNOT_OPEN;
    // Leaves the switch for the shared ending below, which gives a read error the same code as a
    // failed open.
    case NLimitedRead::EResult::CannotRead:
        break;
    }
    qCInfo(lcLegacyFile) << "cannot read" << path << ":" << reason;
    return CLoadSaveFile::RESULT_CANNOT_OPEN;
}
} // namespace

CLoadSaveFile::CLoadSaveFile(CTextFile *texts)
    : m_texts(texts)
{
}

CLoadSaveFile::~CLoadSaveFile() = default;

// The first step that fails decides the result, as each later one runs only while result is 0. The
// order of the steps is the order in which saveConfigurationFile writes the sections and must stay
// in line with it.
int CLoadSaveFile::openConfigurationFile(const QString &path, CAdvData *data)
{
    if (data == nullptr)
        return FCT_FAILED;
    QByteArray bytes;
    if (const int read = readFile(path, bytes); read != 0)
        return read;
    CLegacyLineReader file(bytes);
    // Also places the reader: behind the header section, or behind the old version line if there
    // is no such section. The section search goes on from there.
    int result = checkFileVersion(file, E_DATA_FILE);
    // A legacy file never carries know-how protection.
    PendingValues values = {
        deviceValue(E_WDU_PASSWORD, CEditValue(QString())),
        deviceValue(E_WDU_KNOWHOW_PROTECTION, CEditValue(PROTECTION_OFF)),
        deviceValue(E_WDU_PROTECTION_ACTIVE, CEditValue(PROTECTION_OFF)),
    };
    if (result == 0)
        result = loadIntegers(file, values, SECTION_WDU_INFO, WDU_INFO_KEYS);
    bool malformedReal = false;
    for (int set = 0; set < MOTOR_SETS && result == 0; ++set)
        result = loadMotorData(file, values, motorSection(set, E_DATA_FILE), set, malformedReal);
    if (result == 0)
        result = loadIntegers(file, values, SECTION_ANALOG, ANALOG_KEYS);
    if (result == 0)
        result = loadIntegers(file, values, SECTION_DIGITAL, DIGITAL_KEYS);
    if (result == 0)
        result = loadRemainingData(file, values);
    // Leaving before apply is what keeps a half-read file out of the data set.
    if (result != 0)
        return result;
    // Appended last, so the modified mark is cleared after the loaded values were set.
    values.append(deviceValue(E_WDU_MODIFIED, CEditValue(0)));
    apply(values, *data);
    // The load still counts as successful; the unreadable numbers are in the data set as 0.0 and
    // the user is told once.
    if (malformedReal)
        _reportUnreadableValues();
    return 0;
}

// Knows the old version line only, which is the one identification that saveMotorDataFile writes.
// The section carries no number, so its values go to whichever set the caller names.
int CLoadSaveFile::openMotorDataFile(const QString &path, CAdvData *data, int set)
{
    if (data == nullptr || !isMotorSet(set))
        return FCT_FAILED;
    QByteArray bytes;
    if (const int read = readFile(path, bytes); read != 0)
        return read;
    CLegacyLineReader file(bytes);
    int result = checkOldFileVersion(file, QLatin1String(OLD_MOTOR_DATA_VERSION));
    PendingValues values;
    bool malformedReal = false;
    if (result == 0)
        result = loadMotorData(file, values, motorSection(set, E_MOTOR_FILE), set, malformedReal);
    if (result != 0)
        return result;
    apply(values, *data);
    if (malformedReal)
        _reportUnreadableValues();
    return 0;
}

// changed is filled while the bytes are built, so it may hold entries even when the write then
// fails.
int CLoadSaveFile::saveConfigurationFile(const QString &path, CAdvData *data,
                                         ChangedTexts *changed)
{
    if (data == nullptr)
        return FCT_FAILED;
    if (!isLegacyWritable(*data))
        return RESULT_WRONG_FILE_TYPE;
    QByteArray file;
    // Both forms of identification are written; checkFileVersion tries the header section first
    // and needs the old line only when that section cannot be read.
    saveFileVersion(file, E_DATA_FILE);
    saveOldFileVersion(file, E_DATA_FILE);
    saveDeviceSection(file, *data, SECTION_WDU_INFO, WDU_INFO_KEYS, changed);
    saveDeviceSection(file, *data, SECTION_DEVICE, DEVICE_KEYS, changed);
    for (int set = 0; set < MOTOR_SETS; ++set)
        saveMotorData(file, *data, set, E_DATA_FILE, changed);
    saveDeviceSection(file, *data, SECTION_ANALOG, ANALOG_KEYS, changed);
    saveDeviceSection(file, *data, SECTION_DIGITAL, DIGITAL_KEYS, changed);
    saveRemainingData(file, *data, changed);
    // The modified mark is cleared only behind this check, so after a failed write the data set
    // still counts as unsaved.
    if (const int result = writeFile(path, file, m_writeError); result != 0)
        return result;
    (void)data->setData(E_WDU_MODIFIED, CEditValue(0));
    return 0;
}

// Leaves the modified mark alone, as the file holds one motor set and not the whole data set.
int CLoadSaveFile::saveMotorDataFile(const QString &path, CAdvData *data, int set,
                                     ChangedTexts *changed)
{
    if (data == nullptr || !isMotorSet(set))
        return FCT_FAILED;
    if (!isLegacyWritable(*data))
        return RESULT_WRONG_FILE_TYPE;
    QByteArray file;
    saveOldFileVersion(file, E_MOTOR_FILE);
    saveMotorData(file, *data, set, E_MOTOR_FILE, changed);
    return writeFile(path, file, m_writeError);
}

// Once data is given the result is 0: a missing key is no error but takes its default, and there
// is no version check.
int CLoadSaveFile::openOldMotorDataFile(const QString &path, CAdvData *data)
{
    if (data == nullptr)
        return FCT_FAILED;
    const CIniFile ini(path);
    for (int set = 0; set < MOTOR_SETS; ++set) {
        const QString section = INI_MOTOR_SECTION.arg(set);
        // Without a motor type in the section, the set gets its own index as the number.
        const qint32 motorType = ini.readInteger(section, INI_MOTOR_TYPE, set);
        (void)data->setData(MOTOR_SET_NUMBER, CEditValue(motorType), set);
        for (const sIniKey &key : INI_MOTOR_KEYS) {
            const QString name = QLatin1String(key.key);
            // Reals are read as text and parsed here; an empty or unreadable one becomes 0.0
            // without a message.
            const CEditValue value =
                key.real ? CEditValue(NNumberParse::toDouble(ini.readString(section, name, {}))
                                          .value_or(0.0))
                         : CEditValue(ini.readInteger(section, name, 0));
            (void)data->setData(key.id, value, set);
        }
    }
    return 0;
}

// The legacy format has no place for know-how protection, so a data set with either protection
// value set is refused, as is a device of another protocol. Both save calls ask this before they
// build anything.
bool CLoadSaveFile::isLegacyWritable(const CAdvData &data)
{
    return data.getProtocolFromCode() == CAdvData::PROTOCOL_1
           && data.getData(E_WDU_KNOWHOW_PROTECTION).getInt() == PROTECTION_OFF
           && data.getData(E_WDU_PROTECTION_ACTIVE).getInt() == PROTECTION_OFF;
}

// Appends to list without clearing it. The search runs forward from the reader's position and
// passes over whatever lies before the heading, other sections included.
int CLoadSaveFile::readSection(CLegacyLineReader &file, QStringList &list, const QString &name)
{
    QString line;
    bool opened = false;
    while (file.readLine(line)) {
        if (!opened) {
            // The heading may have other text around it in its line; the line itself is not put in
            // the list.
            opened = line.contains(name);
            continue;
        }
        // A bracket anywhere in a line ends the section, be it an end line or the heading of the
        // next section. In the latter case the line must be read again, or that section would not
        // be found.
        if (line.contains(u'[')) {
            file.setPosition(file.lineStart());     // the next search reads it again
            return 0;
        }
        list.append(line);
    }
    // The file ended before the heading or before a closing bracket. The list may already hold
    // lines then, and the reader stands at the end.
    return RESULT_FORMAT_ERROR;
}

// Searches the whole file from its start for a line equal to the given one, case included. On
// success the reader stands behind that line, ready for the section search.
int CLoadSaveFile::checkOldFileVersion(CLegacyLineReader &file, const QString &line)
{
    file.rewind();
    QString read;
    while (file.readLine(read, CLegacyLineReader::MAX_VERSION_LINE_LENGTH)) {
        if (read == line)
            return 0;
    }
    return RESULT_NO_VERSION_LINE;
}

int CLoadSaveFile::checkFileVersion(CLegacyLineReader &file, EDataFileType kind)
{
    const bool motor = kind == E_MOTOR_FILE;
    file.rewind();
    QStringList lines;
    const QString header = u'[' + QLatin1String(FILE_IDENTIFICATION_HEADER) + u']';
    // The failed search has used up the file; the fallback works because checkOldFileVersion
    // rewinds first.
    if (readSection(file, lines, header) != 0) {
        return checkOldFileVersion(
            file, QLatin1String(motor ? OLD_MOTOR_DATA_VERSION : OLD_CONFIG_DATA_VERSION));
    }
    const QString type = keyValue(lines, QLatin1String(FILE_IDENTIFICATION_TYP));
    // The type alone decides, without regard to case; the version in the header is not compared.
    return type.compare(QLatin1String(FILE_TYPE_ID[motor ? 1 : 0]), Qt::CaseInsensitive) == 0
               ? 0
               : RESULT_WRONG_FILE_TYPE;
}

// Returns empty text both for a missing key and for a key without a value; callers cannot tell the
// two apart.
QString CLoadSaveFile::keyValue(const QStringList &lines, const QString &key)
{
    QString value;
    (void)findKey(lines, key, value);
    return value;
}

// Cuts in place at the first line end or zero byte: "ab\r\n" becomes "ab". A line that starts with
// one becomes empty, which the line reader takes as a line to skip.
void CLoadSaveFile::clearString(QByteArray &line)
{
    for (qsizetype index = 0; index < line.size(); ++index) {
        const char character = line.at(index);
        if (character == '\n' || character == '\r' || character == '\0') {
            line.truncate(index);
            return;
        }
    }
}

QString CLoadSaveFile::legacyText(const QString &text, const QString &key)
{
    QString written = text;
    // Characters are replaced one for one, so this step does not change the length of the text.
    for (QChar &character : written) {
        if (character == u'\n' || character == u'\r' || character == QChar(0))
            character = u' ';                       // would end the line early
        else if (character == u'[')
            character = QChar(SECTION_MARK_REPLACEMENT);    // would end the section
    }
    // Encoding and decoding shows here already what the code page does to characters it lacks, so
    // the caller compares with the text a reader will really get.
    written = NCodePage1252::decode(NCodePage1252::encode(written));
    // the reader takes a longer line as two
    const qsizetype room = CLegacyLineReader::MAX_LINE_LENGTH - key.size() - 1;
    // One character is kept for the equals sign: the 15 characters of E_P1V1_MOT_NAME leave 254 -
    // 15 - 1 = 238 for the name. The lower bound matters for very long keys, because left returns
    // the whole text for a negative count.
    return written.left(std::max<qsizetype>(room, 0));
}

// Three outcomes: blank text gives the default, a number gives its value, and anything else gives
// no value, so that callers can tell an absent number from an unreadable one.
std::optional<double> CLoadSaveFile::realOf(const QString &text, double defaultValue)
{
    if (text.trimmed().isEmpty())
        return defaultValue;
    return NNumberParse::toDouble(text);
}

// Falls back to the default for unreadable text too, but then reports it, which blank text does
// not cause.
double CLoadSaveFile::strTof64(const QString &text, double defaultValue)
{
    const std::optional<double> number = realOf(text, defaultValue);
    if (!number)
        _reportUnreadableValues();
    return number.value_or(defaultValue);
}

void CLoadSaveFile::_reportUnreadableValues()
{
    if (m_realErrorShown)
        return;
    // Set before the message is shown, so further calls, even while it is open, return at once.
    // The flag is not reset here, so a file with many bad numbers gives one message.
    m_realErrorShown = true;
    const QString noFile = QLatin1String(CTextFile::TEXT_NO_FILE);
    const QString caption = m_texts ? m_texts->getText(MSG_SECTION, MSG_CAPTION) : noFile;
    const QString text = m_texts ? m_texts->getText(MSG_SECTION, MSG_UNREADABLE_VALUES) : noFile;
    CMessages::showStdError(caption, text);
}

// The first matching entry is shown. Without a text file, both caption and text fall back to the
// same fixed words.
void CLoadSaveFile::_showMessage(int code) const
{
    for (const sResultText &entry : RESULT_TEXTS) {
        if (entry.code != code)
            continue;
        const QString noFile = QLatin1String(CTextFile::TEXT_NO_FILE);
        const QString caption = m_texts ? m_texts->getText(MSG_SECTION, MSG_CAPTION) : noFile;
        const QString text = m_texts ? m_texts->getText(MSG_SECTION, entry.textIndex) : noFile;
        CMessages::showStdError(caption, text);
        return;
    }
}
