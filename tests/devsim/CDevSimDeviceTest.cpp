/*
 * Starts a simulated device for an article number, sends it telegrams over the port and checks the
 * answers as well as the state it keeps. command() and query() serve exchanges that have to
 * succeed, send() those where ACK or NAK is itself the result. Many tests run for protocol 1 and
 * protocol 2, whose payloads differ in length and offsets, which is why expected sizes and
 * positions are chosen by protocol. The order of commands matters, since the simulator carries its
 * state from one to the next: a converter must be on before it starts, a locked device unlocked
 * before it is written, and flash memory erased before it takes records.
 */
#include "CDevSimFixture.h"

#include "NDevSimText.h"

#include <set>

using namespace NDevSimTest;

namespace
{
struct sTypeCase
{
    const char *name;
    const char *article;
    int protocolTypeOption;     ///< -1: the logic code's
    quint32 logicCode;
    // Not the same as the protocol: a device of type 0 reports 0 and still uses the telegrams of
    // protocol 1.
    int reportedType;
    int printCode;
    int protocol;
};

class CDevSimDeviceType : public CDevSimFixture, public testing::WithParamInterface<sTypeCase>
{
};
} // namespace

TEST_P(CDevSimDeviceType, AnswersWithTheLengthsOfItsProtocol)
{
    const sTypeCase &c = GetParam();
    sDevSimType type;
    // Turns the article number into a type; an option of -1 takes the protocol type from the logic
    // code, any other value here replaces it.
    ASSERT_TRUE(NDevSimTypes::identify(QLatin1String(c.article), c.protocolTypeOption, &type));
    EXPECT_EQ(type.logicCode, c.logicCode);
    startSimulator(NDevSimTypes::defaultState(type));
    const bool p1 = c.protocol == 1;

    const QByteArray information = query(55, 21);
    ASSERT_EQ(information.size(), 21);
    EXPECT_EQ(int(information[2]), c.reportedType);
    // Read as unsigned, because print code 255 would come out as -1 from a signed char.
    EXPECT_EQ(int(quint8(information[3])), c.printCode);
    // Index 63, 41 and 54 change their length with the protocol, while 55, 56 and 62 have the same
    // length in both.
    EXPECT_EQ(query(63, p1 ? 21 : 37).size(), p1 ? 21 : 37);
    EXPECT_EQ(query(41, p1 ? 10 : 61).size(), p1 ? 10 : 61);
    EXPECT_EQ(query(54, p1 ? 21 : 61).size(), p1 ? 21 : 61);
    EXPECT_EQ(query(56, 61).size(), 61);
    const QByteArray number = query(62, 57);
    ASSERT_EQ(number.size(), 57);
    // Byte 0 is skipped; the article number fills the 14 bytes from 1 to 14, and the serial number
    // begins at 15.
    EXPECT_EQ(NDevSimText::decode(number.mid(1, 14)), QLatin1String(c.article));
    for (int set = 0; set < 8; ++set) {
        // Index 39 has no set number in its request and answers for the active set, so index 27
        // has to select it first.
        ASSERT_TRUE(command(27, QByteArray(1, char(set))));
        const QByteArray motor = query(39, p1 ? 51 : 86);
        ASSERT_EQ(motor.size(), p1 ? 51 : 86);
        // The name takes the last 16 bytes, from 35 of 51 or from 70 of 86. Sets count from 0 and
        // names from 1, so set 0 holds "MOTOR 1".
        EXPECT_EQ(NDevSimText::decode(motor.mid(p1 ? 35 : 70, 16)),
                  QStringLiteral("MOTOR %1").arg(set + 1));
    }
    if (p1) {
        // Protocol 1 does not know the password block and refuses to read it.
        EXPECT_EQ(send(request(nextCounter(), 44)), NAK);
    } else {
        EXPECT_EQ(query(44, 15).size(), 15);
    }
}

// The last three rows set the protocol type by option. Article 047.80.5023 is type 1 by its logic
// code; option 2 gives it the lengths of protocol 2, while its print code stays 3. Option 0 moves
// 047.80.3105A from protocol 2 to protocol 1. Article 047.80.1005 has no logic code, so logic code
// and print code are both 0 and the option is what makes it usable.
INSTANTIATE_TEST_SUITE_P(Types, CDevSimDeviceType, testing::Values(
    sTypeCase{.name = "p1_800431", .article = "047.80.5023", .protocolTypeOption = -1,
              .logicCode = 21800431, .reportedType = 1, .printCode = 3, .protocol = 1},
    sTypeCase{.name = "p1_800432", .article = "047.80.3005", .protocolTypeOption = -1,
              .logicCode = 21800432, .reportedType = 1, .printCode = 2, .protocol = 1},
    sTypeCase{.name = "p1_800447", .article = "047.80.7005", .protocolTypeOption = -1,
              .logicCode = 21800447, .reportedType = 1, .printCode = 4, .protocol = 1},
    sTypeCase{.name = "p2_800518", .article = "047.80.3105A", .protocolTypeOption = -1,
              .logicCode = 21800518, .reportedType = 2, .printCode = 6, .protocol = 2},
    sTypeCase{.name = "p2_800523", .article = "047.80.7105A", .protocolTypeOption = -1,
              .logicCode = 21800523, .reportedType = 2, .printCode = 7, .protocol = 2},
    sTypeCase{.name = "p2_800523type72", .article = "047.80.7205A", .protocolTypeOption = -1,
              .logicCode = 21800523, .reportedType = 2, .printCode = 7, .protocol = 2},
    sTypeCase{.name = "p2_817299", .article = "047.80.9905A", .protocolTypeOption = -1,
              .logicCode = 21817299, .reportedType = 2, .printCode = 255, .protocol = 2},
    sTypeCase{.name = "series81ReportsType2", .article = "047.81.1005A", .protocolTypeOption = -1,
              .logicCode = 21817300, .reportedType = 2, .printCode = 16, .protocol = 2},
    sTypeCase{.name = "p2_826400", .article = "047.82.1005A", .protocolTypeOption = -1,
              .logicCode = 21826400, .reportedType = 2, .printCode = 17, .protocol = 2},
    sTypeCase{.name = "plainProtocol2", .article = "047.80.5023", .protocolTypeOption = 2,
              .logicCode = 21800431, .reportedType = 2, .printCode = 3, .protocol = 2},
    sTypeCase{.name = "protocolType0", .article = "047.80.3105A", .protocolTypeOption = 0,
              .logicCode = 21800518, .reportedType = 0, .printCode = 6, .protocol = 1},
    sTypeCase{.name = "noLogicCodeWithType2", .article = "047.80.1005", .protocolTypeOption = 2,
              .logicCode = 0, .reportedType = 2, .printCode = 0, .protocol = 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NDevSimTypes, KnownTypesCoverEveryLogicCode)
{
    // A set drops repeats, so types that share a logic code count once. Comparing whole sets finds
    // a missing code as well as an unexpected one.
    std::set<quint32> codes;
    for (const sDevSimType &type : NDevSimTypes::knownTypes())
        codes.insert(type.logicCode);
    EXPECT_EQ(codes, (std::set<quint32>{21800431, 21800432, 21800447, 21800518, 21800523,
                                         21817299, 21817300, 21826400}));
}

TEST(NDevSimTypes, ArticleWithoutLogicCodeNeedsAProtocolType)
{
    QString error;
    // With -1 the protocol type would have to come from the logic code, which this article lacks.
    // The same article is accepted with option 2 in the type table above.
    EXPECT_FALSE(NDevSimTypes::identify(QStringLiteral("047.80.1005"), -1, nullptr, &error));
    EXPECT_TRUE(error.contains(QLatin1String("protocol type"))) << error.toStdString();
    // A letter among the digits and a number of 20 characters are both refused. These calls also
    // leave out the error text, which is optional.
    EXPECT_FALSE(NDevSimTypes::identify(QStringLiteral("047.8X.3105A"), -1, nullptr));
    EXPECT_FALSE(NDevSimTypes::identify(QStringLiteral("047.80.3105A-TOOLONG"), -1, nullptr));
}

namespace
{
// Brings the status answers of both protocols into one form, so that the drive steps can share one
// table of expected values.
struct sStatus
{
    quint32 word = 0;
    int speed = 0;
    int reference = 0;
    int activeSet = 0;
    int pendingError = 0;
};

// Speed and reference travel in tens of rpm: 0x0BB8 is 3000 and gives 30000. The last field ends
// with the payload, at 19 + 2 = 21 bytes in protocol 1 and 35 + 2 = 37 in protocol 2, so the
// caller has to make sure that the answer arrived before decoding it.
sStatus decodeStatus(const QByteArray &payload, int protocol)
{
    sStatus status;
    status.word = u32At(payload, 1);
    if (protocol == 1) {
        // The cast to qint16 keeps the sign, so 0xFF9C becomes -100 and then -1000. The product is
        // an int and does not overflow at 16 bits.
        status.speed = qint16(u16At(payload, 14)) * 10;
        status.activeSet = quint8(payload[16]);
        status.reference = qint16(u16At(payload, 17)) * 10;
        status.pendingError = qint16(u16At(payload, 19));
    } else {
        status.speed = u16At(payload, 13) * 10;
        status.reference = qint16(u16At(payload, 29)) * 10;
        status.activeSet = quint8(payload[34]);
        status.pendingError = qint16(u16At(payload, 35));
    }
    return status;
}

// Bits of the status word, which begins at payload byte 1 in both protocols.
constexpr quint32 ON = 1u << 2;
constexpr quint32 RUNNING = 1u << 8;
constexpr quint32 ERROR_PENDING = 1u << 15;

struct sDriveStep
{
    const char *what;
    quint8 index;
    QByteArray data;
    // Bits that have to be 1 after the step; those in clear have to be 0. A bit in neither mask is
    // not checked.
    quint32 set;
    quint32 clear;
    int speed;
    int reference;
    int activeSet;
    int pendingError;
};

class CDevSimDriveCommands : public CDevSimFixture,
                             public testing::WithParamInterface<const char *>
{
};
} // namespace

TEST_P(CDevSimDriveCommands, ShowInTheStatusAnswer)
{
    const sDevSimState state = stateOf(QLatin1String(GetParam()));
    const int protocol = NDevSimTypes::telegramProtocol(state.protocolType);
    startSimulator(state);
    // Plants an error that no drive command should remove, so that the steps can show that it
    // lasts until the reset.
    ASSERT_TRUE(sim().modifyState([](sDevSimState &s) {
        s.statusWord |= ERROR_PENDING;
        s.pendingError = 42;
    }));
    // The rows are one continuous run, and each expects what the rows before it left. A start
    // while the converter is off is acknowledged but changes nothing. The speed follows the
    // reference only while the drive runs: stop brings it to 0 but keeps the 30000, so starting
    // again reaches 30000 without a new reference. Switching off also ends the run. The reset
    // clears the error and leaves the reference and set 3 alone.
    const std::vector<sDriveStep> steps = {
        {.what = "start while off", .index = 3, .data = {}, .set = ERROR_PENDING,
         .clear = ON | RUNNING, .speed = 0, .reference = 0, .activeSet = 0, .pendingError = 42},
        {.what = "converter on", .index = 1, .data = {}, .set = ON, .clear = RUNNING, .speed = 0,
         .reference = 0, .activeSet = 0, .pendingError = 42},
        {.what = "reference 30000", .index = 16, .data = hex("0BB8"), .set = ON, .clear = RUNNING,
         .speed = 0, .reference = 30000, .activeSet = 0, .pendingError = 42},
        {.what = "start", .index = 3, .data = {}, .set = ON | RUNNING, .clear = 0, .speed = 30000,
         .reference = 30000, .activeSet = 0, .pendingError = 42},
        {.what = "select set 3", .index = 27, .data = hex("03"), .set = ON | RUNNING, .clear = 0,
         .speed = 30000, .reference = 30000, .activeSet = 3, .pendingError = 42},
        {.what = "stop", .index = 5, .data = {}, .set = ON, .clear = RUNNING, .speed = 0,
         .reference = 30000, .activeSet = 3, .pendingError = 42},
        {.what = "start again", .index = 3, .data = {}, .set = RUNNING, .clear = 0, .speed = 30000,
         .reference = 30000, .activeSet = 3, .pendingError = 42},
        {.what = "converter off", .index = 8, .data = {}, .set = 0, .clear = ON | RUNNING,
         .speed = 0, .reference = 30000, .activeSet = 3, .pendingError = 42},
        {.what = "reset", .index = 0, .data = {}, .set = 0, .clear = ERROR_PENDING, .speed = 0,
         .reference = 30000, .activeSet = 3, .pendingError = 0},
    };
    for (const sDriveStep &step : steps) {
        SCOPED_TRACE(step.what);
        // A failed command ends the test, because the later rows would start from the wrong state.
        ASSERT_TRUE(command(step.index, step.data));
        const QByteArray payload = query(63, protocol == 1 ? 21 : 37);
        ASSERT_FALSE(payload.isEmpty());
        const sStatus status = decodeStatus(payload, protocol);
        EXPECT_EQ(status.word & step.set, step.set);
        EXPECT_EQ(status.word & step.clear, 0u);
        EXPECT_EQ(status.speed, step.speed);
        EXPECT_EQ(status.reference, step.reference);
        EXPECT_EQ(status.activeSet, step.activeSet);
        EXPECT_EQ(status.pendingError, step.pendingError);
    }
}

INSTANTIATE_TEST_SUITE_P(Protocols, CDevSimDriveCommands,
                         testing::Values("047.80.3105A", "047.80.3005"),
                         [](const auto &info) {
                             // The name follows the position in the list of values, so the two
                             // articles must keep their order. The article numbers themselves
                             // contain dots, which test names may not have.
                             return std::string(info.index == 0 ? "protocol2" : "protocol1");
                         });

TEST_F(CDevSimFixture, ActualValuesMoveSlightlyWhileSpeedFollowsTheReference)
{
    sDevSimConfig config = fastConfig();
    config.moveActualValues = true;
    startSimulator(stateOf(QStringLiteral("047.80.3105A")), config);
    // 0x0258 is 600, in tens of rpm. The converter is switched on before the start, since a start
    // while off has no effect.
    ASSERT_TRUE(command(16, hex("0258")));      // 6000 rpm
    ASSERT_TRUE(command(1));
    ASSERT_TRUE(command(3));
    std::set<int> currents;
    // Reads often enough to see the current move: readings have to stay within 275 to 285 and the
    // temperature within 39 to 41, yet at least two currents have to differ. The speed has to
    // match the reference exactly.
    for (int read = 0; read < 20; ++read) {
        const QByteArray payload = query(63, 37);
        ASSERT_EQ(payload.size(), 37);
        const int current = qint16(u16At(payload, 5));
        const int temperature = u16At(payload, 11);
        EXPECT_EQ(u16At(payload, 13) * 10, 6000);
        EXPECT_NEAR(current, 280, 5);
        EXPECT_NEAR(temperature, 40, 1);
        currents.insert(current);
    }
    EXPECT_GT(currents.size(), 1u);
}

namespace
{
struct sUnlockCase
{
    const char *name;
    // The code set in the device; sentCode is what the test sends to it.
    const char *deviceCode;
    const char *sentCode;
    bool unlocks;
};

class CDevSimUnlock : public CDevSimFixture, public testing::WithParamInterface<sUnlockCase>
{
};
} // namespace

TEST_P(CDevSimUnlock, WritesAreRefusedUntilTheRightCode)
{
    const sUnlockCase &c = GetParam();
    sDevSimConfig config = fastConfig();
    config.unlockCode = c.deviceCode;
    const sDevSimState before = stateOf(QStringLiteral("047.80.5023"));
    // The refusals below mean something only if the device starts out locked.
    ASSERT_TRUE(before.locked);
    startSimulator(before, config);
    // Set in the status word as long as the device waits for its code.
    constexpr quint32 UNLOCK_WANTED = 1u << 17;
    EXPECT_NE(u32At(query(63, 21), 1) & UNLOCK_WANTED, 0u);

    const QByteArray parameters = hex("1F271000500064000A");
    EXPECT_EQ(send(request(nextCounter(), 40, parameters)), NAK);
    // In a write, byte 1 names the motor set, here set 2, and byte 2 gets a changed value.
    QByteArray motor = before.motorSets[2];
    motor[1] = char(2);
    motor[2] = char(0x7F);
    EXPECT_EQ(send(request(nextCounter(), 38, motor)), NAK);
    // A NAK alone would not prove that nothing was stored, so the state is compared as well.
    EXPECT_EQ(sim().state().parameterBlock, before.parameterBlock);
    EXPECT_EQ(sim().state().motorSets, before.motorSets);

    // A wrong code is acknowledged like the right one. The difference shows in the status bit and
    // in the answer to the next write.
    ASSERT_TRUE(command(43, c.sentCode));
    EXPECT_EQ((u32At(query(63, 21), 1) & UNLOCK_WANTED) == 0, c.unlocks);
    // Sends the same block that was refused before, so the code is the one thing that changed.
    EXPECT_EQ(send(request(nextCounter(), 40, parameters)), c.unlocks ? ACK : NAK);
    EXPECT_EQ(sim().state().parameterBlock == parameters, c.unlocks);
    EXPECT_EQ(sim().state().locked, !c.unlocks);
}

// "0000" opens a device only where it is the device's own code; a device with "A1B2" stays locked.
INSTANTIATE_TEST_SUITE_P(Codes, CDevSimUnlock, testing::Values(
    sUnlockCase{"defaultCode", "0000", "0000", true},
    sUnlockCase{"wrongCodeKeepsLock", "0000", "1234", false},
    sUnlockCase{"ownCode", "A1B2", "A1B2", true},
    sUnlockCase{"defaultCodeAtOwnCodeDevice", "A1B2", "0000", false}),
    [](const auto &info) { return std::string(info.param.name); });

namespace
{
struct sBootCase
{
    const char *name;
    const char *article;
    // Number of address bytes at the start of each record.
    int addressWidth;
    bool baudChangeInBoot;
};

class CDevSimBootLoader : public CDevSimFixture, public testing::WithParamInterface<sBootCase>
{
};
} // namespace

TEST_P(CDevSimBootLoader, TakesRecordsBetweenPrepareAndStart)
{
    const sBootCase &c = GetParam();
    const sDevSimState state = stateOf(QLatin1String(c.article));
    const int protocol = NDevSimTypes::telegramProtocol(state.protocolType);
    startSimulator(state);

    // Index 74 switches to the boot loader, which answers status and information with 5 bytes
    // instead of the full length.
    ASSERT_TRUE(command(74));
    EXPECT_EQ(query(63, 5).toHex(), QByteArray("0000400000"));
    const QByteArray information = query(55, 5);
    ASSERT_EQ(information.size(), 5);
    EXPECT_EQ(int(information[2]), state.protocolType) << "same protocol type as the firmware";
    EXPECT_EQ(quint8(information[3]), state.printCode);
    // The boot loader refuses these reads of the firmware, and also a second request to prepare.
    for (const quint8 index : {62, 41, 39, 74})
        EXPECT_EQ(send(request(nextCounter(), index)), NAK) << int(index);
    // An address followed by 16 data bytes, so 18 or 20 bytes in all. Index 76 has to erase first,
    // otherwise even a valid record gets a NAK.
    const QByteArray record = QByteArray(c.addressWidth, char(0x10)) + QByteArray(16, char(0xAA));
    EXPECT_EQ(send(request(nextCounter(), 78, record)), NAK) << "record before the erase";

    ASSERT_TRUE(command(76));
    EXPECT_EQ(send(request(nextCounter(), 78, QByteArray(c.addressWidth, '\0'))), NAK)
        << "address without data";
    ASSERT_TRUE(command(78, record));
    // The address bytes are 0x55 as well, so this record belongs to another address than the first
    // and becomes a second entry.
    const QByteArray longest(121, char(0x55));
    ASSERT_TRUE(command(78, longest));
    // 0x0780 is 1920, which stands for 19200 baud in steps of ten. The answer repeats the request;
    // the boot loader of protocol 1 refuses it.
    if (c.baudChangeInBoot)
        EXPECT_EQ(query(80, 3, hex("078000")).toHex(), QByteArray("078000"));
    else
        EXPECT_EQ(send(request(nextCounter(), 80, hex("078000"))), NAK);
    EXPECT_EQ(sim().state().firmwareRecords, (QList<QByteArray>{record, longest}));
    // a record sent again (its ACK was lost) is written where it was written before
    const QByteArray rewritten = QByteArray(c.addressWidth, char(0x10))
                                 + QByteArray(16, char(0xBB));
    // Same address with other data: the first entry is replaced in its place and the list does not
    // grow to three.
    ASSERT_TRUE(command(78, rewritten));
    EXPECT_EQ(sim().state().firmwareRecords, (QList<QByteArray>{rewritten, longest}));

    // Index 79 starts the firmware, so the full answer lengths are back.
    ASSERT_TRUE(command(79));
    EXPECT_FALSE(sim().state().bootLoader);
    EXPECT_EQ(query(63, protocol == 1 ? 21 : 37).size(), protocol == 1 ? 21 : 37);
    EXPECT_EQ(query(55, 21).size(), 21);
}

// The articles of series 80 use addresses of 2 bytes, those of series 81 and 82 addresses of 4.
// The protocol 1 row is the one without a change of rate in the boot loader.
INSTANTIATE_TEST_SUITE_P(Types, CDevSimBootLoader, testing::Values(
    sBootCase{.name = "s1Protocol2", .article = "047.80.3105A", .addressWidth = 2,
              .baudChangeInBoot = true},
    sBootCase{.name = "s3Series82", .article = "047.82.1005A", .addressWidth = 4,
              .baudChangeInBoot = true},
    sBootCase{.name = "s3Series81", .article = "047.81.1005A", .addressWidth = 4,
              .baudChangeInBoot = true},
    sBootCase{.name = "s1Protocol1", .article = "047.80.3005", .addressWidth = 2,
              .baudChangeInBoot = false}),
    [](const auto &info) { return std::string(info.param.name); });

namespace
{
class CDevSimDownload : public CDevSimFixture
{
protected:
    /// Index 80 as the program runs it: the answer, its ACK, then both sides at the new rate.
    void switchRate(const char *wanted, int rate)
    {
        // The first two bytes hold the rate divided by ten, for example 0x2D00 = 11520 for 115200.
        // The third byte of the answer is not compared.
        ASSERT_EQ(query(80, 3, hex(wanted)).left(2), hex(wanted).left(2));
        // The simulator has to reach the new rate before the port follows. If the port changed
        // first, the end of the exchange would run at two different rates.
        ASSERT_TRUE(waitUntil([this, rate] { return sim().baudRate() == rate; }));
        ASSERT_TRUE(port().setBaudRate(rate));
    }
};
} // namespace

TEST_F(CDevSimDownload, ProgramsDownloadSequenceRunsThrough)
{
    startSimulator(stateOf(QStringLiteral("047.82.1005A")), rateHoldingConfig());
    // The rate goes up and back down once in the firmware before index 74. In the boot loader it
    // goes up again for the erase and the records, and returns to 19200 before index 79 starts the
    // firmware.
    switchRate("2D0000", 115200);
    switchRate("078000", 19200);
    ASSERT_TRUE(command(74));
    ASSERT_EQ(query(63, 5).toHex(), QByteArray("0000400000"));
    switchRate("2D0000", 115200);
    ASSERT_TRUE(command(76));
    // Four address bytes come first: 0x1000, 0x1008 and 0x1010, followed by 4, 4 and 2 data bytes.
    // The addresses differ, so three entries remain in the order sent.
    const QList<QByteArray> records = {hex("0000100001020304"), hex("0000100805060708"),
                                       hex("00001010090A")};
    for (const QByteArray &record : records)
        ASSERT_TRUE(command(78, record));
    // Still the short status, so the records alone do not end the boot loader.
    ASSERT_EQ(query(63, 5).toHex(), QByteArray("0000400000"));
    switchRate("078000", 19200);
    ASSERT_TRUE(command(79));
    switchRate("2D0000", 115200);
    EXPECT_EQ(query(63, 37).size(), 37) << "the new firmware answers in full";
    EXPECT_EQ(sim().state().firmwareRecords, records);
    // The log keeps the rate of each request. The first one went out before any switch, at 19200,
    // and the last one after the final switch.
    const QList<sDevSimRequest> log = sim().requestLog();
    EXPECT_EQ(log.front().baudRate, 19200);
    EXPECT_EQ(log.back().baudRate, 115200);
}

TEST_F(CDevSimFixture, BootLoaderCanRefuseTheBaudChange)
{
    sDevSimConfig config = fastConfig();
    // The boot loader of this article accepts the change otherwise, so the NAK comes from this
    // setting.
    config.bootLoaderAcceptsBaudChange = false;
    sDevSimState state = stateOf(QStringLiteral("047.80.3105A"));
    // Starts in the boot loader directly, without index 74 and its exchange.
    state.bootLoader = true;
    startSimulator(state, config);
    EXPECT_EQ(send(request(nextCounter(), 80, hex("2D0000"))), NAK);
}

TEST_F(CDevSimFixture, FullStatusReadInTheBootLoaderGetsTheShortAnswer)
{
    sDevSimState state = stateOf(QStringLiteral("047.80.3105A"));
    state.bootLoader = true;
    startSimulator(state);
    // Uses send() and readTelegram() to see the whole telegram: 5 payload bytes and 7 around them
    // make 12.
    ASSERT_EQ(send(request(nextCounter(), 63)), ACK);
    EXPECT_EQ(readTelegram().size(), 5 + 7);
}

TEST_F(CDevSimFixture, ProductionDataUpdatesTheDeviceNumber)
{
    startSimulator(stateOf(QStringLiteral("047.80.3105A")));
    // Six zero bytes, a serial number field of 14 and a date of 8 digits make 28 bytes. The device
    // number returns the date with points, so "24122023" is read as "24.12.2023".
    const QByteArray data = QByteArray(6, '\0') + NDevSimText::field(QStringLiteral("SN-4711"), 14)
                            + "24122023";
    ASSERT_TRUE(command(72, data));
    const QByteArray number = query(62, 57);
    EXPECT_EQ(NDevSimText::decode(number.mid(15, 12)), QLatin1String("SN-4711"));
    EXPECT_EQ(NDevSimText::decode(number.mid(27, 10)), QLatin1String("24.12.2023"));
    // The device's field holds 12 characters of the 13 the telegram may carry.
    ASSERT_TRUE(command(72, QByteArray(6, '\0') + NDevSimText::field(
                                QStringLiteral("ABCDEFGHIJKLM"), 14) + "01012000"));
    // The 13th letter, M, is cut off, and the write is acknowledged all the same.
    EXPECT_EQ(sim().state().serialNumber, QLatin1String("ABCDEFGHIJKL"));
}

TEST_F(CDevSimFixture, ExchangesEchoTheirData)
{
    startSimulator(stateOf(QStringLiteral("047.82.1005A")));
    // Both exchanges carry 11 bytes each way. Different contents show that the two are kept in
    // separate fields.
    const QByteArray phase = hex("0000B40000000000000000");
    EXPECT_EQ(query(71, 11, phase), phase);
    const QByteArray debug = hex("00123456789ABCDEF00F81");
    EXPECT_EQ(query(73, 11, debug), debug);
    EXPECT_EQ(sim().state().measurementData, phase);
    EXPECT_EQ(sim().state().debugData, debug);
}

namespace
{
struct sPasswordCase
{
    const char *name;
    quint8 flags;
    const char *password;
    const char *answer;
};

class CDevSimPassword : public CDevSimFixture, public testing::WithParamInterface<sPasswordCase>
{
};
} // namespace

TEST_P(CDevSimPassword, ReadsBackWhatWasWritten)
{
    const sPasswordCase &c = GetParam();
    startSimulator(stateOf(QStringLiteral("047.80.3105A")));
    // Flags, a zero byte, 8 password bytes and 4 blanks make 14 bytes. The answer has 15, with the
    // flags at byte 0 and the password from byte 2; the rest is zero, so the blanks do not come
    // back.
    const QByteArray block = QByteArray(1, char(c.flags)) + QByteArray(1, '\0')
                             + NDevSimText::field(QLatin1String(c.password), 8) + "    ";
    ASSERT_TRUE(command(42, block));
    EXPECT_EQ(query(44, 15).toHex(), QByteArray(c.answer));
}

// "abc" is 616263 in the answer, followed by zeros up to the end. The full eight characters leave
// no zero inside the password field.
INSTANTIATE_TEST_SUITE_P(Blocks, CDevSimPassword, testing::Values(
    sPasswordCase{"fullLength", 0x01, "SECRET12", "010053454352455431320000000000"},
    sPasswordCase{"short", 0x03, "abc", "030061626300000000000000000000"},
    sPasswordCase{"none", 0x00, "", "000000000000000000000000000000"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CDevSimFixture, PasswordAnswerHasFifteenBytes)
{
    startSimulator(stateOf(QStringLiteral("047.80.3105A")));
    EXPECT_EQ(query(44, 15), QByteArray(15, '\0')) << "no protection by default";
}

namespace
{
class CDevSimBlocks : public CDevSimFixture, public testing::WithParamInterface<const char *>
{
};
} // namespace

TEST_P(CDevSimBlocks, ParameterBlockAndMotorSetReadBackAsWritten)
{
    const sDevSimState before = stateOf(QLatin1String(GetParam()));
    const int protocol = NDevSimTypes::telegramProtocol(before.protocolType);
    startSimulator(before);
    const bool p1 = protocol == 1;

    QByteArray parameters = before.parameterBlock;
    // Neighbouring bytes differ by 7, so a shifted or swapped byte would show. Values above 255
    // wrap: byte 37 gives 260 and is stored as 4.
    for (int i = 0; i < parameters.size(); ++i)
        parameters[i] = char(i * 7 + 1);
    // The active set is part of the parameter block. The pattern would put 22 or 32 there, outside
    // the sets 0 to 7, so a valid number replaces it.
    const int activeOffset = p1 ? 3 : 41;
    parameters[activeOffset] = char(5);
    // Protocol 1 refuses writes until it gets its code, and "0000" is the default.
    if (p1) {
        ASSERT_TRUE(command(43, "0000"));
    }
    ASSERT_TRUE(command(40, parameters));
    // The answer puts a zero byte in front of the block, hence the extra byte in the length.
    EXPECT_EQ(query(41, parameters.size() + 1), QByteArray(1, '\0') + parameters);
    EXPECT_EQ(sim().state().activeMotorSet, 5) << "the block names the active set";
    const QByteArray status = query(63, p1 ? 21 : 37);
    EXPECT_EQ(int(status[p1 ? 16 : 34]), 5);

    QByteArray motor(p1 ? 51 : 86, '\0');
    // Gives values from 0x30 to 0x57, all printable, so the text fields in the set also hold
    // readable characters.
    for (int i = 2; i < motor.size(); ++i)
        motor[i] = char(0x30 + i % 40);
    // Names set 6 as the target while set 5 is active, so the write must follow the telegram and
    // not the selection.
    motor[1] = char(6);
    ASSERT_TRUE(command(38, motor));
    // Index 39 reads the active set, so set 6 has to be selected before it can be read back.
    ASSERT_TRUE(command(27, QByteArray(1, char(6))));
    const QByteArray read = query(39, motor.size());
    EXPECT_EQ(read.mid(2), motor.mid(2));
    // Protocol 1 answers its motor voltage code in byte 1, protocol 2 the set number.
    EXPECT_EQ(read[1], p1 ? before.motorSets[6][1] : char(6));
    // Set 5 was active during the write, so it is the one that would change if the number in the
    // telegram were ignored.
    EXPECT_EQ(sim().state().motorSets[5], before.motorSets[5]) << "other sets untouched";
}

INSTANTIATE_TEST_SUITE_P(Protocols, CDevSimBlocks,
                         testing::Values("047.80.7105A", "047.80.7005"),
                         [](const auto &info) {
                             return std::string(info.index == 0 ? "protocol2" : "protocol1");
                         });

TEST_F(CDevSimFixture, ErrorListCarriesEntriesPerProtocol)
{
    sDevSimState state = stateOf(QStringLiteral("047.80.3105A"));
    // Empties the default list, so that the two entries set next are the only ones filled.
    state.errors = {};
    state.errors[0] = {5, -1, 16};
    state.errors[9] = {100, 2, -3};
    startSimulator(state);
    const QByteArray list = query(54, 61);
    // Ten entries of three 16-bit numbers follow byte 0, so entry i begins at 1 + 6 * i: entry 0
    // at 1 and entry 9 at 55. The high byte comes first and negative numbers are in two's
    // complement, so -1 is ffff and -3 is fffd.
    EXPECT_EQ(list.mid(1, 6).toHex(), QByteArray("0005ffff0010"));
    EXPECT_EQ(list.mid(55, 6).toHex(), QByteArray("00640002fffd"));
}

TEST_F(CDevSimFixture, Protocol1ErrorListCarriesNumbersOnly)
{
    sDevSimState state = stateOf(QStringLiteral("047.80.5023"));
    state.errors = {};
    // The second and third number have no place in the answer of protocol 1.
    state.errors[0] = {5, -1, 16};
    state.errors[9] = {-2, 0, 0};
    startSimulator(state);
    const QByteArray list = query(54, 21);
    // Two bytes per entry put entry 9 at 1 + 2 * 9 = 19, the end of the 21 bytes. An error number
    // of -2 is sent as fffe.
    EXPECT_EQ(list.mid(1, 2).toHex(), QByteArray("0005"));
    EXPECT_EQ(list.mid(19, 2).toHex(), QByteArray("fffe"));
}

TEST_F(CDevSimFixture, DefaultTextsFitTheirFields)
{
    // Checks the default state of each known type without starting the simulator; the part below
    // reads one of them back over telegrams.
    for (const sDevSimType &type : NDevSimTypes::knownTypes()) {
        QString error;
        EXPECT_TRUE(NDevSimTypes::checkState(NDevSimTypes::defaultState(type), &error))
            << type.article.toStdString() << ": " << error.toStdString();
    }
    startSimulator(stateOf(QStringLiteral("047.80.3105A")));
    const QByteArray number = query(62, 57);
    EXPECT_EQ(NDevSimText::decode(number.mid(27, 10)), QLatin1String("05.08.2010"));
    // For the serial number and the text of index 56 it is enough that they are not empty.
    EXPECT_FALSE(NDevSimText::decode(number.mid(15, 12)).isEmpty());
    EXPECT_FALSE(NDevSimText::decode(query(56, 61)).isEmpty());
}
