/*
 * Turns a device state into JSON text and back, and stores that text on disk. save() writes what
 * toJson() builds, and load() hands a file's bytes to fromJson(). Reading starts from a base state
 * picked by identityBase(), lays the fields present in the text over it with CFieldReader and the
 * read helpers, and ends with NDevSimTypes::checkState(). The work is done on a local copy that
 * replaces the caller's state as the last step, so a failure anywhere leaves that state as it was.
 * Writer, key lists and reader calls must name the same fields.
 */
#include "NDevSimStateFile.h"

#include "NDevSimTypes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

#include <cmath>
#include <limits>

namespace
{
const QString FORMAT = QStringLiteral("devsim state");
// fromJson() accepts exactly this number, so raising it makes files written with the former one
// unreadable unless the check there changes too.
constexpr int FORMAT_VERSION = 1;
// Serves both directions: toJson() pads to this many digits, and readStatusWord() accepts at most
// this many, which is what 32 bits need.
constexpr int STATUS_WORD_DIGITS = 8;

// Gives pairs of upper-case digits with a space between them, such as "00 1A FF".
// CFieldReader::fromHex() drops the spaces again, so the text reads back to the same bytes.
QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Each block becomes one text, so blocks of different lengths keep their borders. An empty block
// becomes an empty text and reads back as an empty block.
QJsonArray hexList(const auto &blocks)
{
    QJsonArray list;
    for (const QByteArray &block : blocks)
        list.append(hex(block));
    return list;
}

// The values must fit an int, as the 16-bit actual values do.
QJsonArray numbers(const auto &values)
{
    QJsonArray list;
    for (const auto value : values)
        list.append(int(value));
    return list;
}

// Reads typed, range-checked fields of one JSON object; an absent field leaves the target.
class CFieldReader
{
public:
    // Keeps its own copy of the object, so a temporary may be passed in. The second argument is
    // put in front of the quoted key in error texts: "actualValues: " gives messages that begin
    // with actualValues: "speed".
    CFieldReader(const QJsonObject &object, QString where)
        : m_object(object)
        , m_where(std::move(where))
    {
    }

    // The range test comes before the cast to T, so the limits passed in must lie within T. For a
    // one-byte target with maximum 255, 70000 is refused here; the bare cast would store 112.
    template<typename T>
    bool integer(const char *key, qint64 minimum, qint64 maximum, T *target)
    {
        // value() yields an undefined value for a missing key. A JSON null is not undefined, so it
        // fails the type test instead of counting as left out.
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return true;
        qint64 number = 0;
        if (!toInteger(value, &number) || number < minimum || number > maximum)
            return fail(key, QStringLiteral("must be a whole number from %1 to %2")
                                 .arg(minimum).arg(maximum));
        *target = T(number);
        return true;
    }

    bool text(const char *key, QString *target)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return true;
        if (!value.isString())
            return fail(key, QStringLiteral("must be a text"));
        *target = value.toString();
        return true;
    }

    bool flag(const char *key, bool *target)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return true;
        if (!value.isBool())
            return fail(key, QStringLiteral("must be true or false"));
        *target = value.toBool();
        return true;
    }

    // The length is not checked here, because the right one depends on the protocol; checkState()
    // tests it once the state is filled.
    bool bytes(const char *key, QByteArray *target)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return true;
        if (!value.isString() || !fromHex(value.toString(), target))
            return fail(key, QStringLiteral("must be hexadecimal bytes, like \"00 1A FF\""));
        return true;
    }

    // A count below 0 accepts a list of any length, which the firmware records use; otherwise the
    // number of entries must match exactly. The target can be any container with clear() and
    // append().
    bool byteList(const char *key, int count, auto *target)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return true;
        // toArray() returns an empty list for a value that is no list, so isArray() is needed as
        // well. Without it, a number given where any length is allowed would read as an empty list
        // and erase the target.
        const QJsonArray list = value.toArray();
        if (!value.isArray() || (count >= 0 && list.size() != count))
            return fail(key, count >= 0 ? QStringLiteral("must be a list of %1 entries").arg(count)
                                        : QStringLiteral("must be a list"));
        // The entries are decoded into a separate list first, so a bad entry further down leaves
        // the target untouched.
        QList<QByteArray> blocks;
        for (const QJsonValue &entry : list) {
            QByteArray block;
            if (!entry.isString() || !fromHex(entry.toString(), &block))
                return fail(key, QStringLiteral("entries must be hexadecimal bytes"));
            blocks.append(block);
        }
        target->clear();
        for (const QByteArray &block : blocks)
            target->append(block);
        return true;
    }

    // Success means that the target holds exactly count numbers within the limits, or what it held
    // before if the key is absent. Callers index and narrow the numbers on that ground.
    bool integerList(const char *key, int count, qint64 minimum, qint64 maximum,
                     QList<qint64> *target)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return true;
        const QJsonArray list = value.toArray();
        if (!value.isArray() || list.size() != count)
            return fail(key, QStringLiteral("must be a list of %1 numbers").arg(count));
        QList<qint64> result;
        for (const QJsonValue &entry : list) {
            qint64 number = 0;
            if (!toInteger(entry, &number) || number < minimum || number > maximum)
                return fail(key, QStringLiteral("entries must be whole numbers from %1 to %2")
                                     .arg(minimum).arg(maximum));
            result.append(number);
        }
        *target = result;
        return true;
    }

    // Absent fields are accepted silently, so a misspelled key would otherwise leave the old value
    // in place without notice. This check turns it into an error.
    bool knownKeys(const QSet<QString> &keys)
    {
        for (const QString &key : m_object.keys()) {
            if (!keys.contains(key))
                return fail(qPrintable(key), QStringLiteral("is no known field"));
        }
        return true;
    }

    // Returns false in every case, so that a caller can record the problem and leave in one
    // statement. A further call replaces the message, but callers join their reads with &&, which
    // stops at the first failure.
    bool fail(const char *key, const QString &problem)
    {
        m_error = QStringLiteral("%1\"%2\" %3").arg(m_where, QLatin1String(key), problem);
        return false;
    }

    // Has meaning only after one of the reading methods returned false.
    QString error() const { return m_error; }

private:
    // JSON has one number type, so whole numbers are recognised by value: 3.0 passes and 3.5 does
    // not.
    static bool toInteger(const QJsonValue &value, qint64 *number)
    {
        if (!value.isDouble())
            return false;
        const double real = value.toDouble();
        // The size limit also keeps the conversion to qint64 below well defined. It is symmetric,
        // so -2147483647 is the lowest number accepted.
        if (std::floor(real) != real || std::abs(real) > double(std::numeric_limits<int>::max()))
            return false;
        *number = qint64(real);
        return true;
    }

    // Spaces may stand anywhere, since they are removed before the digits are counted: "0 01A"
    // reads as the bytes 00 1A. An odd number of digits is refused, because the last byte would be
    // incomplete.
    static bool fromHex(const QString &text, QByteArray *target)
    {
        QString digits = text;
        digits.remove(u' ');
        if (digits.size() % 2 != 0)
            return false;
        // QByteArray::fromHex() skips characters it does not know instead of reporting them, so a
        // text such as "0G" has to be refused before the conversion.
        for (const QChar c : std::as_const(digits)) {
            if (!c.isDigit() && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
                return false;
        }
        *target = QByteArray::fromHex(digits.toLatin1());
        return true;
    }

    QJsonObject m_object;
    // Prefix of the error texts, empty for the root object.
    QString m_where;
    QString m_error;
};

// Keys of the root object, in the order toJson writes them.
const QStringList ROOT_KEYS = {
    QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("article"),
    QStringLiteral("protocolType"), QStringLiteral("printCode"), QStringLiteral("cpuVersion"),
    QStringLiteral("softwareVersion"), QStringLiteral("softwareYear"),
    QStringLiteral("softwareMonth"), QStringLiteral("softwareDay"),
    QStringLiteral("softwareName"), QStringLiteral("softwareType"),
    QStringLiteral("softwareIdent"), QStringLiteral("serialNumber"),
    QStringLiteral("productionDate"), QStringLiteral("hardwareVersion"),
    QStringLiteral("epromId"), QStringLiteral("hardwareConfig"),
    QStringLiteral("parameterBlock"), QStringLiteral("motorSets"),
    QStringLiteral("activeMotorSet"), QStringLiteral("passwordFlags"),
    QStringLiteral("password"), QStringLiteral("errors"), QStringLiteral("statusWord"),
    QStringLiteral("speedReference"), QStringLiteral("pendingError"),
    QStringLiteral("actualValues"), QStringLiteral("locked"), QStringLiteral("bootLoader"),
    QStringLiteral("firmwarePrepared"), QStringLiteral("firmwareRecords"),
    QStringLiteral("measurementData"), QStringLiteral("debugData")};

// Keys accepted inside "actualValues". A field that toJson() adds to that object must be added
// here too, or fromJson() refuses the files that save() writes.
const QStringList ACTUAL_KEYS = {
    QStringLiteral("current"), QStringLiteral("voltage"), QStringLiteral("i2t"),
    QStringLiteral("temperature"), QStringLiteral("speed"), QStringLiteral("values"),
    QStringLiteral("value14")};

// The limits are qint64 to match the parameters of integer() and integerList().
constexpr qint64 S16_MIN = std::numeric_limits<qint16>::min();
constexpr qint64 S16_MAX = std::numeric_limits<qint16>::max();
constexpr qint64 U16_MAX = std::numeric_limits<quint16>::max();
constexpr qint64 U8_MAX = std::numeric_limits<quint8>::max();
constexpr qint64 INT_MAX_VALUE = std::numeric_limits<int>::max();

// The state the file's identity starts from: the caller's, or the defaults of another type.
bool identityBase(const QJsonObject &root, const sDevSimState &current, sDevSimState *base,
                  QString *errorText)
{
    const bool hasArticle = root.contains(QStringLiteral("article"));
    const bool hasType = root.contains(QStringLiteral("protocolType"));
    // A text that names neither field says nothing about the device type, so all its fields are
    // laid over the current state.
    if (!hasArticle && !hasType) {
        *base = current;
        return true;
    }
    // The two fields are preset with the current identity, so giving just one of them combines it
    // with the other one in use, except for the case handled below.
    CFieldReader reader(root, QString());
    QString article = current.article;
    int protocolType = current.protocolType;
    if (!reader.text("article", &article)
        || !reader.integer("protocolType", 0, U8_MAX, &protocolType)) {
        *errorText = reader.error();
        return false;
    }
    // Another article without a protocol type gets the one of its logic code.
    if (!hasType && article != current.article)
        protocolType = -1;
    // The -1 asks identify() for the article's own protocol type. With "047.80.3115A" and type 2
    // in use, a text that gives only "047.80.5023Y" resolves to type 1 and so starts from that
    // type's defaults.
    sDevSimType type;
    if (!NDevSimTypes::identify(article, protocolType, &type, errorText))
        return false;
    // The resolved type is compared, not the mere presence of the keys. A saved file names both
    // fields, and loading it into a device of the same type still keeps current values for
    // whatever else it omits.
    if (type.article == current.article && type.protocolType == current.protocolType)
        *base = current;
    else
        *base = NDevSimTypes::defaultState(type);
    return true;
}

// Writes into *actual field by field, so after a failure some fields may already be changed. That
// does no harm as long as the caller passes part of a working copy, as fromJson() does.
bool readActualValues(const QJsonValue &value, sDevSimActualValues *actual, QString *errorText)
{
    if (value.isUndefined())
        return true;
    if (!value.isObject()) {
        *errorText = QStringLiteral("\"actualValues\" must be an object");
        return false;
    }
    CFieldReader reader(value.toObject(), QStringLiteral("actualValues: "));
    // Preset with the present values, so that a missing "values" key copies them back unchanged
    // below.
    QList<qint64> values(actual->values.begin(), actual->values.end());
    const bool ok = reader.knownKeys(QSet<QString>(ACTUAL_KEYS.begin(), ACTUAL_KEYS.end()))
                    && reader.integer("current", S16_MIN, S16_MAX, &actual->current)
                    && reader.integer("voltage", 0, U16_MAX, &actual->voltage)
                    && reader.integer("i2t", 0, U16_MAX, &actual->i2t)
                    && reader.integer("temperature", 0, U16_MAX, &actual->temperature)
                    && reader.integer("speed", 0, INT_MAX_VALUE, &actual->speed)
                    && reader.integerList("values", int(actual->values.size()), 0, U16_MAX,
                                          &values)
                    && reader.integer("value14", 0, U16_MAX, &actual->value14);
    if (!ok) {
        *errorText = reader.error();
        return false;
    }
    // integerList() has accepted only a list of this very length with entries from 0 to 65535, or
    // left the preset alone, so neither the index nor the cast can go wrong.
    for (int i = 0; i < int(actual->values.size()); ++i)
        actual->values[i] = quint16(values[i]);
    return true;
}

// The list is taken as a whole or not at all: it must have exactly ERROR_ENTRIES entries, and
// *errors is assigned after the last one has been read.
bool readErrors(const QJsonValue &value,
                std::array<sDevSimError, sDevSimState::ERROR_ENTRIES> *errors, QString *errorText)
{
    if (value.isUndefined())
        return true;
    const QJsonArray list = value.toArray();
    if (!value.isArray() || list.size() != sDevSimState::ERROR_ENTRIES) {
        *errorText = QStringLiteral("\"errors\" must be a list of %1 entries")
                         .arg(sDevSimState::ERROR_ENTRIES);
        return false;
    }
    std::array<sDevSimError, sDevSimState::ERROR_ENTRIES> result{};
    for (int i = 0; i < int(list.size()); ++i) {
        // CFieldReader looks values up by key, so each list element is wrapped in an object with
        // the single key "entry" to make integerList() usable for it.
        QJsonObject holder;
        holder.insert(QStringLiteral("entry"), list.at(i));
        CFieldReader reader(holder, QStringLiteral("errors[%1]: ").arg(i));
        QList<qint64> entry;
        // The key is known to be present here, so success means three numbers, and entry[0] to
        // entry[2] exist.
        if (!reader.integerList("entry", 3, S16_MIN, S16_MAX, &entry)) {
            *errorText = QStringLiteral("\"errors\" entry %1 must be [number, value 1, value 2], "
                                        "each from %2 to %3").arg(i).arg(S16_MIN).arg(S16_MAX);
            return false;
        }
        result[i] = {qint16(entry[0]), qint16(entry[1]), qint16(entry[2])};
    }
    *errors = result;
    return true;
}

// Expects a lower-case "0x" followed by one to eight digits; leading zeros are optional, so
// "0x104" and "0x00000104" give the same word, 260.
bool readStatusWord(const QJsonValue &value, quint32 *word, QString *errorText)
{
    if (value.isUndefined())
        return true;
    const QString text = value.toString();
    // With at most eight hexadecimal digits the number cannot exceed 32 bits.
    bool ok = value.isString() && text.startsWith(QStringLiteral("0x"))
              && text.size() > 2 && text.size() <= 2 + STATUS_WORD_DIGITS;
    // toUInt() clears ok when the rest is no hexadecimal number, so the one test below covers both
    // a wrong form and wrong digits.
    const quint32 parsed = ok ? text.mid(2).toUInt(&ok, 16) : 0;
    if (!ok) {
        *errorText = QStringLiteral("\"statusWord\" must be a text like \"0x00000104\"");
        return false;
    }
    *word = parsed;
    return true;
}
} // namespace

QByteArray NDevSimStateFile::toJson(const sDevSimState &state)
{
    QJsonObject actual;
    actual.insert(QStringLiteral("current"), state.actual.current);
    actual.insert(QStringLiteral("voltage"), state.actual.voltage);
    actual.insert(QStringLiteral("i2t"), state.actual.i2t);
    actual.insert(QStringLiteral("temperature"), state.actual.temperature);
    actual.insert(QStringLiteral("speed"), state.actual.speed);
    actual.insert(QStringLiteral("values"), numbers(state.actual.values));
    actual.insert(QStringLiteral("value14"), state.actual.value14);

    // The order of the three numbers is the one readErrors() relies on, as they carry no keys.
    QJsonArray errors;
    for (const sDevSimError &error : state.errors)
        errors.append(QJsonArray{error.number, error.value1, error.value2});

    // QJsonObject sorts its keys, so the order of these calls does not shape the text. A field
    // added here also needs its key in ROOT_KEYS and a read in fromJson().
    QJsonObject root;
    root.insert(QStringLiteral("format"), FORMAT);
    root.insert(QStringLiteral("version"), FORMAT_VERSION);
    root.insert(QStringLiteral("article"), state.article);
    root.insert(QStringLiteral("protocolType"), state.protocolType);
    root.insert(QStringLiteral("printCode"), state.printCode);
    root.insert(QStringLiteral("cpuVersion"), state.cpuVersion);
    root.insert(QStringLiteral("softwareVersion"), state.softwareVersion);
    root.insert(QStringLiteral("softwareYear"), state.softwareYear);
    root.insert(QStringLiteral("softwareMonth"), state.softwareMonth);
    root.insert(QStringLiteral("softwareDay"), state.softwareDay);
    root.insert(QStringLiteral("softwareName"), state.softwareName);
    root.insert(QStringLiteral("softwareType"), state.softwareType);
    root.insert(QStringLiteral("softwareIdent"), state.softwareIdent);
    root.insert(QStringLiteral("serialNumber"), state.serialNumber);
    root.insert(QStringLiteral("productionDate"), state.productionDate);
    root.insert(QStringLiteral("hardwareVersion"), state.hardwareVersion);
    root.insert(QStringLiteral("epromId"), state.epromId);
    root.insert(QStringLiteral("hardwareConfig"), state.hardwareConfig);
    root.insert(QStringLiteral("parameterBlock"), hex(state.parameterBlock));
    root.insert(QStringLiteral("motorSets"), hexList(state.motorSets));
    root.insert(QStringLiteral("activeMotorSet"), state.activeMotorSet);
    root.insert(QStringLiteral("passwordFlags"), state.passwordFlags);
    root.insert(QStringLiteral("password"), state.password);
    root.insert(QStringLiteral("errors"), errors);
    // Written as text because JSON has no hexadecimal numbers; 260 becomes "0x00000104".
    root.insert(QStringLiteral("statusWord"),
                QStringLiteral("0x%1").arg(state.statusWord, STATUS_WORD_DIGITS, 16, QChar(u'0')));
    root.insert(QStringLiteral("speedReference"), state.speedReference);
    root.insert(QStringLiteral("pendingError"), state.pendingError);
    root.insert(QStringLiteral("actualValues"), actual);
    root.insert(QStringLiteral("locked"), state.locked);
    root.insert(QStringLiteral("bootLoader"), state.bootLoader);
    root.insert(QStringLiteral("firmwarePrepared"), state.firmwarePrepared);
    root.insert(QStringLiteral("firmwareRecords"), hexList(state.firmwareRecords));
    root.insert(QStringLiteral("measurementData"), hex(state.measurementData));
    root.insert(QStringLiteral("debugData"), hex(state.debugData));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Checks run from the outside in: JSON syntax, format and version, unknown keys, identity, single
// fields, and last the rules that span several fields.
bool NDevSimStateFile::fromJson(const QByteArray &json, sDevSimState *state, QString *errorText)
{
    // The helpers write their message without testing the pointer, so they get this local text;
    // the lambda copies it out if the caller wants it.
    QString error;
    auto fail = [errorText, &error]() {
        if (errorText)
            *errorText = error;
        return false;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (document.isNull()) {
        error = QStringLiteral("no JSON text: %1 at offset %2")
                    .arg(parseError.errorString()).arg(parseError.offset);
        return fail();
    }
    if (!document.isObject()) {
        error = QStringLiteral("the JSON text is no object");
        return fail();
    }
    const QJsonObject root = document.object();
    // Unlike the other fields, "format" and "version" must be present. A missing or mistyped one
    // falls back to an empty text or to -1, and neither matches.
    if (root.value(QStringLiteral("format")).toString() != FORMAT) {
        error = QStringLiteral("\"format\" must be \"%1\"").arg(FORMAT);
        return fail();
    }
    if (root.value(QStringLiteral("version")).toInt(-1) != FORMAT_VERSION) {
        error = QStringLiteral("\"version\" must be %1").arg(FORMAT_VERSION);
        return fail();
    }
    CFieldReader reader(root, QString());
    if (!reader.knownKeys(QSet<QString>(ROOT_KEYS.begin(), ROOT_KEYS.end()))) {
        error = reader.error();
        return fail();
    }
    // Everything below changes only s; *state is merely read as a possible base until the final
    // assignment.
    sDevSimState s;
    if (!identityBase(root, *state, &s, &error))
        return fail();
    // byteList() needs a container it can clear and append to, so the motor sets take a detour
    // through a QList. Starting with the base's sets keeps them when the key is missing.
    QList<QByteArray> motorSets(s.motorSets.begin(), s.motorSets.end());
    // The chain stops at the first failure, so the message names the first bad field in this
    // order. The limits mostly mirror the width of each target; text and block lengths are left to
    // checkState().
    const bool ok = reader.integer("printCode", 0, U8_MAX, &s.printCode)
                    && reader.integer("cpuVersion", 0, U8_MAX, &s.cpuVersion)
                    && reader.integer("softwareVersion", S16_MIN, S16_MAX, &s.softwareVersion)
                    && reader.integer("softwareYear", 0, INT_MAX_VALUE, &s.softwareYear)
                    && reader.integer("softwareMonth", 0, U8_MAX, &s.softwareMonth)
                    && reader.integer("softwareDay", 0, U8_MAX, &s.softwareDay)
                    && reader.text("softwareName", &s.softwareName)
                    && reader.text("softwareType", &s.softwareType)
                    && reader.text("softwareIdent", &s.softwareIdent)
                    && reader.text("serialNumber", &s.serialNumber)
                    && reader.text("productionDate", &s.productionDate)
                    && reader.text("hardwareVersion", &s.hardwareVersion)
                    && reader.text("epromId", &s.epromId)
                    && reader.text("hardwareConfig", &s.hardwareConfig)
                    && reader.bytes("parameterBlock", &s.parameterBlock)
                    && reader.byteList("motorSets", sDevSimState::MOTOR_SETS, &motorSets)
                    && reader.integer("activeMotorSet", 0, sDevSimState::MOTOR_SETS - 1,
                                      &s.activeMotorSet)
                    && reader.integer("passwordFlags", 0, U8_MAX, &s.passwordFlags)
                    && reader.text("password", &s.password)
                    && reader.integer("speedReference", 0, INT_MAX_VALUE, &s.speedReference)
                    && reader.integer("pendingError", S16_MIN, S16_MAX, &s.pendingError)
                    && reader.flag("locked", &s.locked)
                    && reader.flag("bootLoader", &s.bootLoader)
                    && reader.flag("firmwarePrepared", &s.firmwarePrepared)
                    && reader.byteList("firmwareRecords", -1, &s.firmwareRecords)
                    && reader.bytes("measurementData", &s.measurementData)
                    && reader.bytes("debugData", &s.debugData);
    if (!ok) {
        error = reader.error();
        return fail();
    }
    // byteList() let through exactly MOTOR_SETS entries or kept the preset, so each index exists.
    for (int set = 0; set < sDevSimState::MOTOR_SETS; ++set)
        s.motorSets[set] = motorSets[set];
    // These fields have their own layout and readers. For a missing key value() passes an
    // undefined value, which the readers take as "keep what is there".
    if (!readErrors(root.value(QStringLiteral("errors")), &s.errors, &error)
        || !readStatusWord(root.value(QStringLiteral("statusWord")), &s.statusWord, &error)
        || !readActualValues(root.value(QStringLiteral("actualValues")), &s.actual, &error))
        return fail();
    // Set explicitly, since a base copied from *state would bring along the rate in use there. It
    // has to come before checkState(), which tests the rate as well.
    s.baudRate = NDevSimTypes::DEFAULT_BAUD_RATE;
    // Catches what single fields cannot show, for instance a parameter block whose length does not
    // suit the protocol type.
    if (!NDevSimTypes::checkState(s, &error))
        return fail();
    *state = s;
    return true;
}

// Any failing step ends the chain. Leaving without a commit() makes QSaveFile drop its temporary
// file, so a file already at the path keeps its content.
bool NDevSimStateFile::save(const QString &path, const sDevSimState &state, QString *errorText)
{
    QSaveFile file(path);
    // commit() renames even when its own flush fails, so the flush is checked first
    if (!file.open(QIODevice::WriteOnly) || file.write(toJson(state)) < 0 || !file.flush()
        || !file.commit()) {
        if (errorText)
            *errorText = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool NDevSimStateFile::load(const QString &path, sDevSimState *state, QString *errorText)
{
    // An empty file opens without error and is then refused by fromJson() as no JSON text.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // Collected separately so that the path can be put in front of the reason.
    QString error;
    if (!fromJson(file.readAll(), state, &error)) {
        if (errorText)
            *errorText = QStringLiteral("state file %1: %2").arg(path, error);
        return false;
    }
    return true;
}
