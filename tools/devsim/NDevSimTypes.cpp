/*
 * Derives a device type from an article number, builds a plausible starting state for it and
 * validates whole states. identify() cuts series and type out of the article and looks them up in
 * two constant tables; the sDevSimType it fills then steers defaultState(). checkState() repeats
 * the identification and measures blocks by the protocol that telegramProtocol() yields, the same
 * rule that picked the block builders. The builders must therefore keep to the length constants,
 * or a default state would fail its own check.
 */
#include "NDevSimTypes.h"

#include "NDevSimText.h"

#include <algorithm>
#include <array>
#include <limits>

namespace
{
// Positions in an article number: in "047.80.3115A" the dots stand at 3 and 6, the series "80"
// starts at 4 and the type "31" at 7. The minimum length guarantees that all of them exist.
constexpr int MINIMUM_ARTICLE_LENGTH = 10;
constexpr int SERIES_START = 4;
constexpr int TYPE_START = 7;
constexpr int FIELD_LENGTH = 2;
constexpr int FIRST_DOT = 3;
constexpr int SECOND_DOT = 6;
// From this print code on, recordAddressWidth() answers 4 instead of 2.
constexpr int S3_PRINT_CODE = 16;
// Given to articles without a row in PRINT_CODES, such as series 80 type 99. Being above
// S3_PRINT_CODE, it also selects the address width 4.
constexpr int UNKNOWN_PRINT_CODE = 255;
// checkState() limits the software year by its distance from this one.
constexpr int YEAR_BASE = 1900;
constexpr std::array<int, 4> BAUD_RATES = {19200, 38400, 57600, 115200};

// One row per series and type. The article is null where the row offers no example, and
// knownTypes() then leaves it out.
struct sLogicEntry
{
    int series;
    int type;
    quint32 logicCode;
    EDevSimCoding coding;
    const char *article;        ///< example for knownTypes()
};

// Protocol 1 for the codes with Protocol1 coding, protocol type 2 on the wire for the others
// (series 81 too).
constexpr std::array<sLogicEntry, 9> LOGIC_CODES = {{
    {80, 50, 21800431, EDevSimCoding::Protocol1, "047.80.5023Y"},
    {80, 30, 21800432, EDevSimCoding::Protocol1, "047.80.3023Y"},
    {80, 70, 21800447, EDevSimCoding::Protocol1, "047.80.7023Y"},
    {80, 31, 21800518, EDevSimCoding::V1, "047.80.3115A"},
    {80, 71, 21800523, EDevSimCoding::V1_800523, "047.80.7113A"},
    {80, 72, 21800523, EDevSimCoding::V1_800523, nullptr},
    {80, 99, 21817299, EDevSimCoding::V1, "047.80.9915A"},
    {81, 10, 21817300, EDevSimCoding::V2, "047.81.1013"},
    {82, 10, 21826400, EDevSimCoding::V1_826400, "047.82.1013"},
}};

// Kept apart from the logic codes because the two tables do not cover the same types: series 80
// types 10 and 20 have a print code but no logic code, so identify() needs an explicit protocol
// type for them.
struct sPrintEntry
{
    int series;
    int type;
    quint8 printCode;
};

constexpr std::array<sPrintEntry, 10> PRINT_CODES = {{
    {80, 10, 0}, {80, 20, 1}, {80, 30, 2}, {80, 50, 3}, {80, 70, 4},
    {80, 31, 6}, {80, 71, 7}, {80, 72, 7}, {81, 10, 16}, {82, 10, 17},
}};

void setError(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
}

// Returns -1 unless both characters are digits. toInt() alone would take a sign, so "+5" would
// pass as 5. The caller must make sure that start + 1 lies within the text.
int twoDigits(const QString &text, int start)
{
    bool ok = false;
    const int value = text.mid(start, FIELD_LENGTH).toInt(&ok);
    const bool digits = text.at(start).isDigit() && text.at(start + 1).isDigit();
    return ok && digits ? value : -1;
}

// The result points into the constant table and stays valid. A null result is no error in itself,
// as identify() accepts an unlisted article when the protocol type is given.
const sLogicEntry *logicEntry(int series, int type)
{
    for (const sLogicEntry &entry : LOGIC_CODES) {
        if (entry.series == series && entry.type == type)
            return &entry;
    }
    return nullptr;
}

quint8 printCodeOf(int series, int type)
{
    for (const sPrintEntry &entry : PRINT_CODES) {
        if (entry.series == series && entry.type == type)
            return entry.printCode;
    }
    return UNKNOWN_PRINT_CODE;
}

// High byte first: 10000 is 0x2710 and is stored as 27 10. Only the low 16 bits are kept, and both
// bytes must already exist in the block.
void put16(QByteArray &bytes, int offset, int value)
{
    bytes[offset] = char((value >> 8) & 0xFF);
    bytes[offset + 1] = char(value & 0xFF);
}

// Plausible physical values of motor set s, coded below per device type.
struct sMotorDefaults
{
    int speed;              ///< rpm
    int acceleration;
    int deceleration;
    int ratedCurrent;       ///< 0.01 A
    int maximumCurrent;     ///< 0.01 A
    int i2tTime;            ///< 0.01 s
    int poles;
    int encoder;
    int slip;               ///< 0.1
    int speedReached;       ///< rpm
    int zeroSpeed;          ///< rpm
    int modulation;         ///< 100 Hz
    int sensor;
};

// Values grow with the set so that the sets can be told apart: set 0 has 6000 rpm and 2.00 A, set
// 7 has 27000 rpm and 5.50 A. The maximum current is twice the rated one.
sMotorDefaults motorDefaults(int set)
{
    const int ratedCurrent = 200 + 50 * set;
    return {6000 + 3000 * set, 500, 500, ratedCurrent, 2 * ratedCurrent, 1000, 2, 0, 30, 100,
            30, 80, 100};
}

// The same physical values are scaled differently per coding. The 6000 rpm of set 0 are stored as
// 6000 for V2 and as 600 for the others.
QByteArray protocol2MotorSet(int set, EDevSimCoding coding)
{
    const sMotorDefaults m = motorDefaults(set);
    QByteArray block(NDevSimTypes::P2_MOTOR_SET_LENGTH, '\0');
    // The number stored here counts from 0, while the name below counts from 1.
    block[1] = char(set);
    const bool v2 = coding == EDevSimCoding::V2;
    // Words of motor-data ids 0 to 12; the variant parameters 13-32 and the bit field stay 0.
    const std::array<int, 13> words = {
        v2 ? m.speed : m.speed / 10,
        m.acceleration,
        m.deceleration,
        m.ratedCurrent,
        m.maximumCurrent,
        m.i2tTime,
        m.poles,
        m.encoder,
        v2 ? m.slip * 10 : m.slip,
        coding == EDevSimCoding::V1_800523 ? m.speedReached * 10 : m.speedReached,
        v2 ? m.zeroSpeed : m.zeroSpeed / 10,
        m.modulation,
        v2 ? m.sensor : m.sensor / 100,
    };
    // The position in the array is the id, and id n lies at offset 2 + 2n. The 13 words thus fill
    // bytes 2 to 27, and inserting one in the middle would shift all that follow.
    for (int id = 0; id < int(words.size()); ++id)
        put16(block, 2 + 2 * id, words[id]);
    constexpr int NAME_OFFSET = 70;
    constexpr int NAME_LENGTH = 16;
    // field() returns exactly NAME_LENGTH bytes, so replace() does not change the block's length,
    // which checkState() compares.
    block.replace(NAME_OFFSET, NAME_LENGTH,
                  NDevSimText::field(QStringLiteral("MOTOR %1").arg(set + 1), NAME_LENGTH));
    return block;
}

// Single bytes and words are mixed here, so the offsets follow no formula, and words after byte 14
// start at odd positions.
QByteArray protocol1MotorSet(int set)
{
    const sMotorDefaults m = motorDefaults(set);
    QByteArray block(NDevSimTypes::P1_MOTOR_SET_LENGTH, '\0');
    constexpr int VOLTAGE_CODE = 2;
    block[1] = char(VOLTAGE_CODE);
    put16(block, 2, m.speed / 10);
    put16(block, 4, m.acceleration);
    put16(block, 6, m.deceleration);
    put16(block, 8, m.ratedCurrent);
    put16(block, 10, m.maximumCurrent);
    put16(block, 12, m.i2tTime);
    block[14] = char(m.poles);
    put16(block, 15, m.encoder);
    put16(block, 17, m.slip);
    // Stored ten times finer than the speeds around it: 100 rpm becomes 1000, whereas the zero
    // speed of 30 rpm becomes 3.
    put16(block, 19, m.speedReached * 10);
    put16(block, 21, m.zeroSpeed / 10);
    block[23] = char(m.modulation);
    block[24] = char(m.sensor / 100);
    constexpr int NAME_OFFSET = 35;
    constexpr int NAME_LENGTH = 16;
    block.replace(NAME_OFFSET, NAME_LENGTH,
                  NDevSimText::field(QStringLiteral("MOTOR %1").arg(set + 1), NAME_LENGTH));
    return block;
}

QByteArray protocol2ParameterBlock()
{
    QByteArray block(NDevSimTypes::P2_PARAMETER_BLOCK_LENGTH, '\0');
    // Control sources (ids 33-37): converter enable, start and direction from the terminals.
    block[1] = 1;
    block[2] = 1;
    block[3] = 1;
    for (int output = 0; output < 8; ++output)
        block[8 + output] = char(output + 1);       // ids 41-48
    for (int input = 0; input < 8; ++input)
        block[16 + input] = char(input + 1);        // ids 49-56
    put16(block, 24, 10000);                        // analog maximum 10.000 V
    put16(block, 26, 10);                           // filter time
    put16(block, 28, 1000);                         // analog scale
    put16(block, 30, 800);                          // load message 80.0
    // Stored in units of 10 rpm, in bytes 44 to 59.
    for (int speed = 0; speed < 8; ++speed)
        put16(block, 44 + 2 * speed, 300 * (speed + 1));   // 3000 to 24000 rpm
    return block;
}

// Its words start at odd offsets, and the load message is one byte in whole percent, where the
// protocol 2 block holds a word in tenths.
QByteArray protocol1ParameterBlock()
{
    QByteArray block(NDevSimTypes::P1_PARAMETER_BLOCK_LENGTH, '\0');
    put16(block, 1, 10000);                         // analog maximum 10.000 V
    block[4] = 80;                                  // load message at 80 %
    put16(block, 5, 1000);                          // analog scale
    put16(block, 7, 10);                            // filter time
    return block;
}

// Measures the encoded bytes, not the QString, because the limits are lengths on the wire. A text
// may fill its field completely; no room is kept for a closing zero.
bool textFits(const QString &text, int length, const char *name, QString *errorText)
{
    if (NDevSimText::encode(text).size() <= length)
        return true;
    setError(errorText, QStringLiteral("%1 is longer than %2 characters").arg(QLatin1String(name))
                            .arg(length));
    return false;
}
} // namespace

QList<sDevSimType> NDevSimTypes::knownTypes()
{
    QList<sDevSimType> types;
    for (const sLogicEntry &entry : LOGIC_CODES) {
        if (!entry.article)
            continue;
        sDevSimType type;
        // The -1 selects the protocol type that the table gives the article.
        if (identify(QString::fromLatin1(entry.article), -1, &type))
            types.append(type);
    }
    return types;
}

// A negative protocolType means the article's own one; any other value overrides the table. Both
// pointers may be null, and *type is written only on success.
bool NDevSimTypes::identify(const QString &article, int protocolType, sDevSimType *type,
                            QString *errorText)
{
    if (article.size() < MINIMUM_ARTICLE_LENGTH || article.size() > ARTICLE_LENGTH
        || article.at(FIRST_DOT) != u'.' || article.at(SECOND_DOT) != u'.') {
        setError(errorText, QStringLiteral("\"%1\" is no article number (like 047.80.3115A)")
                                .arg(article));
        return false;
    }
    // The length test above makes these positions readable.
    const int series = twoDigits(article, SERIES_START);
    const int articleType = twoDigits(article, TYPE_START);
    if (series < 0 || articleType < 0) {
        setError(errorText, QStringLiteral("\"%1\": series and type must be digits").arg(article));
        return false;
    }
    if (protocolType > std::numeric_limits<quint8>::max()) {
        setError(errorText, QStringLiteral("protocol type %1 is above 255").arg(protocolType));
        return false;
    }
    // An unlisted article is acceptable as long as the protocol type is given, because nothing
    // else could supply it.
    const sLogicEntry *entry = logicEntry(series, articleType);
    if (!entry && protocolType < 0) {
        setError(errorText, QStringLiteral("article %1 has no logic code, so its protocol type "
                                           "must be given").arg(article));
        return false;
    }
    sDevSimType result;
    result.article = article;
    result.logicCode = entry ? entry->logicCode : 0;
    // For an unlisted article this value has no effect, since the given protocol type is used and
    // the coding below falls to V1.
    const int ownType = entry && entry->coding == EDevSimCoding::Protocol1 ? 1 : 2;
    result.protocolType = protocolType >= 0 ? protocolType : ownType;
    // The coding follows the protocol in use, not just the table. "047.80.5023Y" is listed with
    // Protocol1; forced to type 2 it has no matching coding of its own and gets V1.
    if (telegramProtocol(result.protocolType) == 1)
        result.coding = EDevSimCoding::Protocol1;
    else if (entry && ownType == 2)
        result.coding = entry->coding;
    else
        result.coding = EDevSimCoding::V1;
    result.printCode = printCodeOf(series, articleType);
    if (type)
        *type = result;
    return true;
}

// Expects a type filled by identify(). Fields not set here keep the initial values of
// sDevSimState.
sDevSimState NDevSimTypes::defaultState(const sDevSimType &type)
{
    const int protocol = telegramProtocol(type.protocolType);
    sDevSimState state;
    state.article = type.article;
    state.protocolType = type.protocolType;
    state.printCode = type.printCode;
    state.softwareName = QStringLiteral("KR");
    state.softwareType = protocol == 1 ? QStringLiteral("P1") : QStringLiteral("P2");
    state.softwareIdent = QStringLiteral("DSIM01");
    // Eight digits of logic code plus four more give 12 characters, the most checkState() allows:
    // 21800518 becomes "218005180001". An article without logic code gets "000000000001".
    state.serialNumber = QString::number(type.logicCode).rightJustified(8, u'0')
                         + QStringLiteral("0001");
    state.productionDate = QStringLiteral("05.08.2010");
    state.hardwareVersion = QStringLiteral("HW 2.1");
    state.epromId = QStringLiteral("E210");
    state.hardwareConfig = QStringLiteral("KR5x series %1, 400 V, 8 DI, 8 DO")
                               .arg(type.article.mid(SERIES_START, FIELD_LENGTH));
    state.parameterBlock = protocol == 1 ? protocol1ParameterBlock() : protocol2ParameterBlock();
    for (int set = 0; set < sDevSimState::MOTOR_SETS; ++set) {
        state.motorSets[set] = protocol == 1 ? protocol1MotorSet(set)
                                             : protocol2MotorSet(set, type.coding);
    }
    state.errors[0] = {12, 0, 0};
    state.errors[1] = {5, -1, 16};
    state.actual.voltage = 565;
    state.actual.temperature = 35;
    // Only this coding starts with values in the first two places.
    if (type.coding == EDevSimCoding::V1_800523) {
        state.actual.values[0] = 2300;
        state.actual.values[1] = 500;
    }
    state.locked = protocol == 1;
    return state;
}

// Types 0 and 1 speak protocol 1, all higher ones protocol 2. A -1 would count as protocol 1, so
// it must be resolved by identify() first.
int NDevSimTypes::telegramProtocol(int protocolType)
{
    return protocolType <= 1 ? 1 : 2;
}

int NDevSimTypes::recordAddressWidth(quint8 printCode)
{
    return printCode < S3_PRINT_CODE ? 2 : 4;
}

int NDevSimTypes::parameterBlockLength(int protocol)
{
    return protocol == 1 ? P1_PARAMETER_BLOCK_LENGTH : P2_PARAMETER_BLOCK_LENGTH;
}

int NDevSimTypes::motorSetLength(int protocol)
{
    return protocol == 1 ? P1_MOTOR_SET_LENGTH : P2_MOTOR_SET_LENGTH;
}

bool NDevSimTypes::isBaudRate(int baud)
{
    return std::find(BAUD_RATES.begin(), BAUD_RATES.end(), baud) != BAUD_RATES.end();
}

// Stops at the first broken rule and reports that one.
bool NDevSimTypes::checkState(const sDevSimState &state, QString *errorText)
{
    // Only the verdict matters here, so no type is asked for.
    if (!identify(state.article, state.protocolType, nullptr, errorText))
        return false;
    // The limits count encoded bytes.
    if (!textFits(state.softwareName, 2, "softwareName", errorText)
        || !textFits(state.softwareType, 2, "softwareType", errorText)
        || !textFits(state.softwareIdent, 6, "softwareIdent", errorText)
        || !textFits(state.serialNumber, 12, "serialNumber", errorText)
        || !textFits(state.productionDate, 10, "productionDate", errorText)
        || !textFits(state.hardwareVersion, 16, "hardwareVersion", errorText)
        || !textFits(state.epromId, 4, "epromId", errorText)
        || !textFits(state.hardwareConfig, 60, "hardwareConfig", errorText)
        || !textFits(state.password, 8, "password", errorText))
        return false;
    // The block lengths depend on the protocol, so changing the protocol type alone can make
    // blocks invalid that were accepted before.
    const int protocol = telegramProtocol(state.protocolType);
    if (state.parameterBlock.size() != parameterBlockLength(protocol)) {
        setError(errorText, QStringLiteral("parameterBlock must hold %1 bytes for protocol %2")
                                .arg(parameterBlockLength(protocol)).arg(protocol));
        return false;
    }
    for (const QByteArray &set : state.motorSets) {
        if (set.size() != motorSetLength(protocol)) {
            setError(errorText, QStringLiteral("motorSets must hold %1 bytes each for protocol %2")
                                    .arg(motorSetLength(protocol)).arg(protocol));
            return false;
        }
    }
    if (state.activeMotorSet < 0 || state.activeMotorSet >= sDevSimState::MOTOR_SETS) {
        setError(errorText, QStringLiteral("activeMotorSet must be 0 to 7"));
        return false;
    }
    // The distance from 1900 must fit 16 signed bits, so 2010 counts as 110 and 34667 is the last
    // year accepted. Month and day are only held to one byte, not to the calendar.
    const int year = state.softwareYear - YEAR_BASE;
    if (year < std::numeric_limits<qint16>::min() || year > std::numeric_limits<qint16>::max()
        || state.softwareMonth < 0 || state.softwareMonth > 255 || state.softwareDay < 0
        || state.softwareDay > 255) {
        setError(errorText, QStringLiteral("software date out of range"));
        return false;
    }
    // Each of the two may be empty; otherwise it needs the full length.
    for (const QByteArray *exchange : {&state.measurementData, &state.debugData}) {
        if (!exchange->isEmpty() && exchange->size() != EXCHANGE_LENGTH) {
            setError(errorText,
                     QStringLiteral("measurementData and debugData hold 0 or 11 bytes"));
            return false;
        }
    }
    if (!isBaudRate(state.baudRate)) {
        setError(errorText, QStringLiteral("baud rate %1 is none of 19200, 38400, 57600, 115200")
                                .arg(state.baudRate));
        return false;
    }
    return true;
}
