/*
 * Checks the protocol 1 class in both directions: how the drive's status, parameters, motor sets
 * and errors land in the data set, and which telegrams and bytes a write sends back. The
 * parameterised cases run against a simulated drive: they prepare its state, start it, call the
 * protocol and then compare the data set with the drive's state or its request log. The scripted
 * cases queue the answers first, call once and read the recorded requests, so the queued order
 * must match the order in which the call sends. The last suite goes through the polling thread
 * instead and sends the whole data set to a drive that locks itself again after writes.
 */
#include "CProtocolTestFixture.h"
#include "CqvnCommBaseThreadFixture.h"

#include "CqvnProtocol1.h"
#include "E2180Command.h"

#include "NClock.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace NProtocolTest;

namespace
{
// Bits of the drive's 32-bit status word. In the status case RUNNING decides whether a speed is
// reported at all, and SPEED_NEGATIVE only gives that speed its sign.
constexpr quint32 RUNNING = 1u << 8;
constexpr quint32 CONVERTER_ON = 1u << 2;
constexpr quint32 SPEED_NEGATIVE = 1u << 21;
// The name is the last field of a motor set: 16 characters from byte 35 fill bytes 35 to 50, which
// ends the block of 51 exactly.
constexpr int SET_LENGTH = 51;
constexpr int NAME = 35;

// Picks the protocol-1 entries from the shared device table, so a device added there joins each
// parameterised case below without a change here.
std::vector<sDeviceCase> protocol1Devices()
{
    std::vector<sDeviceCase> devices;
    for (const sDeviceCase &device : DEVICES) {
        if (isProtocol1(device))
            devices.push_back(device);
    }
    return devices;
}

// The 16-bit words of a motor set: offset, motor-data id, factor, stored as a double.
struct sMotorWord
{
    // Byte offset in the motor set's block, not a word index.
    int offset;
    // First argument of motor(), which takes the set as its second.
    int id;
    double factor;
    // Chooses the type of the expected value: the scaled double itself, or an int cut towards
    // zero.
    bool isDouble;
};
// The offsets go from even to odd because single bytes sit between the words, at 14, 23 and 24.
// Those bytes, the one at 1 and the name are not in this table; the motor-set cases check them on
// their own.
constexpr sMotorWord MOTOR_WORDS[] = {
    {.offset = 2, .id = 0, .factor = 10, .isDouble = false},
    {.offset = 4, .id = 1, .factor = 1, .isDouble = false},
    {.offset = 6, .id = 2, .factor = 1, .isDouble = false},
    {.offset = 8, .id = 4, .factor = 0.01, .isDouble = true},
    {.offset = 10, .id = 5, .factor = 0.01, .isDouble = true},
    {.offset = 12, .id = 6, .factor = 0.01, .isDouble = true},
    {.offset = 15, .id = 8, .factor = 1, .isDouble = false},
    {.offset = 17, .id = 9, .factor = 0.1, .isDouble = true},
    {.offset = 19, .id = 10, .factor = 0.1, .isDouble = false},
    {.offset = 21, .id = 11, .factor = 10, .isDouble = false},
    {.offset = 25, .id = 15, .factor = 0.1, .isDouble = true},
    {.offset = 27, .id = 16, .factor = 0.1, .isDouble = true},
    {.offset = 29, .id = 17, .factor = 0.1, .isDouble = true},
    {.offset = 31, .id = 18, .factor = 0.1, .isDouble = true},
    {.offset = 33, .id = 19, .factor = 1, .isDouble = false},
};

// Works out what the data set should hold for one word. A raw 1239 with factor 0.1 is 123.9, kept
// as such for a double and cut to 123 for an integer; -1239 becomes -123, since trunc cuts towards
// zero and does not round.
CEditValue decodedWord(const QByteArray &block, const sMotorWord &word)
{
    const double value = s16At(block, word.offset) * word.factor;
    return word.isDouble ? CEditValue(value) : CEditValue(int(std::trunc(value)));
}

// Builds a block whose pattern depends on the set, so that sets mixed up on the way show as a
// difference. Byte 0 is zero because a write sends zero there and the sent telegram is later
// compared as a whole.
QByteArray motorSetBlock(int set)
{
    QByteArray block = pattern(SET_LENGTH, 40 + set);
    block[0] = 0;
    // Set 0 fills all 16 characters and leaves no room for a terminating zero; the other names are
    // ten characters long and padded with zeros. Both ways of ending a name are covered.
    const QByteArray name = set == 0 ? QByteArray("SIXTEEN-CHARS-AB")
                                     : QByteArray("P1 motor ") + QByteArray::number(set);
    block.replace(NAME, 16, name.leftJustified(16, '\0'));
    return block;
}

class CqvnProtocol1Device : public CProtocolTestFixture,
                            public testing::WithParamInterface<sDeviceCase>
{
protected:
    // Starts the simulated drive as the device of the current parameter. The state and the
    // configuration have to be complete before this call; later changes go through
    // sim().modifyState().
    void start(const sDevSimState &state, const sDevSimConfig &config = fastConfig())
    {
        startDevice(state, GetParam().protocolClass, GetParam().logicCode, config);
    }
    // The device's usual state with the lock open, so that a write goes out without an unlock
    // telegram before it.
    sDevSimState unlockedState() const
    {
        sDevSimState state = stateOf(GetParam());
        state.locked = false;
        return state;
    }
    // Command indexes in the order they were sent since the last clearRecords(). Cases that check
    // a sequence clear the records just before the call, or the requests of the start and earlier
    // reads would count too.
    QList<quint8> requestIndexes() const
    {
        QList<quint8> indexes;
        for (const sDevSimRequest &request : m_drive.requestLog())
            indexes.append(request.index);
        return indexes;
    }
};

TEST_P(CqvnProtocol1Device, StatusLandsInTheRunTimeValues)
{
    // One polled status. The three are read one after the other without a restart, because the
    // mean checked after the loop needs the currents of all of them.
    struct sCase { quint32 word; qint16 current; quint16 voltage; int reference; };
    const sCase cases[] = {
        {.word = RUNNING | CONVERTER_ON | SPEED_NEGATIVE, .current = 500, .voltage = 565,
         .reference = 1000},
        {.word = CONVERTER_ON, .current = -1234, .voltage = 400, .reference = 0},
        {.word = RUNNING | CONVERTER_ON, .current = 2000, .voltage = 40000, .reference = 327670},
    };
    sDevSimState state = unlockedState();
    start(state);
    // Each value gets a marker made from its id: -9000 minus the id for run-time values, -7000
    // minus the id for parameters, -8000 minus 100 per set minus the id for motor data. A value
    // that still holds its marker was not written by the read.
    fillWithMarkers();
    for (const sCase &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        ASSERT_TRUE(sim().modifyState([&c](sDevSimState &s) {
            s.statusWord = c.word;
            s.speedReference = c.reference;
            s.actual.current = c.current;
            s.actual.voltage = c.voltage;
            // As a signed 16-bit word 0xFF38 is -200, which the factor 0.1 turns into -20.0 for
            // both values read from it.
            s.actual.values[0] = 0xFF38;
            s.actual.i2t = 77;
            s.actual.temperature = 0x1C8;           // one byte goes on the wire
            s.activeMotorSet = 2;
            s.pendingError = 100;
        }));
        ASSERT_EQ(protocol().readActStatus(), 0);
        const int sign = (c.word & SPEED_NEGATIVE) ? -1 : 1;
        // The reference counts in tens within a signed 16-bit word. 327670 / 10 = 32767 is the
        // largest that fits and comes back as 327670; a reference of 1000 with the negative bit
        // set gives a speed of -1000. Without RUNNING the speed is 0 whatever the reference says.
        const int speed = (c.word & RUNNING) ? int(qint16(c.reference / 10)) * 10 : 0;
        EXPECT_EQ(rnt(0), CEditValue(c.current * 0.01));
        // The voltage is stored as a signed short, so the 40000 of the third case is expected as
        // -25536, and the power below uses that same signed value.
        EXPECT_EQ(rnt(2), CEditValue(short(c.voltage)));
        EXPECT_EQ(rnt(17), CEditValue(-200 * 0.1));
        EXPECT_EQ(rnt(18), CEditValue(-200 * 0.1));
        // Derived, not transmitted: current times voltage over the root of three, times three. The
        // first case gives 5.00 * (565 / 1.732) * 3, about 4893.
        EXPECT_NEAR(rnt(34).getDouble(),
                    c.current * 0.01 * (qint16(c.voltage) / 1.732050808) * 3, 1e-9);
        EXPECT_EQ(rnt(3), CEditValue(short(77)));
        // Only the low byte of 0x1C8 arrives, and 0xC8 read as a signed byte is -56.
        EXPECT_EQ(rnt(4), CEditValue(qint8(0xC8)));
        EXPECT_EQ(rnt(5), CEditValue(sign * speed));
        EXPECT_EQ(rnt(15), CEditValue(qint8(2)));
        EXPECT_EQ(rnt(13), CEditValue(int(qint16(c.reference / 10)) * 10));
        EXPECT_EQ(rnt(16), CEditValue(short(100)));
        EXPECT_EQ(rnt(21), CEditValue(0)) << "unlocked";
        EXPECT_EQ(rnt(27), CEditValue((c.word & RUNNING) ? 1 : 0));
    }
    // A mean over ten places, even though only three polls were made: (5.00 - 12.34 + 20.00) / 10
    // = 1.266. Another poll added to the cases changes this expected sum.
    EXPECT_NEAR(rnt(1).getDouble(), (500 - 1234 + 2000) * 0.01 / 10, 1e-12);
    EXPECT_EQ(rnt(6), CEditValue(-9006)) << "protocol 1 has no second speed";
}

TEST_P(CqvnProtocol1Device, ParameterBlockArrivesScaledAndGoesBackByteForByte)
{
    sDevSimState state = unlockedState();
    state.parameterBlock = pattern(CqvnProtocol1::PARAMETER_WRITE_LENGTH, 11);
    const QByteArray &block = state.parameterBlock;
    start(state);
    fillWithMarkers();
    ASSERT_EQ(protocol().getWduParam(), 0);
    EXPECT_EQ(wdu(33), CEditValue(int(quint8(block[0]))));
    EXPECT_EQ(wdu(39), CEditValue(s16At(block, 1) * 0.001));
    EXPECT_EQ(wdu(40), CEditValue(int(qint8(block[3]))));
    EXPECT_EQ(wdu(41), CEditValue(int(quint8(block[4]))));
    EXPECT_EQ(wdu(42), CEditValue(short(s16At(block, 5))));
    EXPECT_EQ(wdu(43), CEditValue(short(s16At(block, 7))));
    EXPECT_EQ(wdu(34), CEditValue(-7034)) << "not in the protocol-1 block";

    // Clears the block on the drive so that the comparison below cannot pass on bytes left from
    // the start; they have to come from the write.
    ASSERT_TRUE(sim().modifyState([](sDevSimState &s) { s.parameterBlock.fill('\0'); }));
    ASSERT_EQ(protocol().setWduParam(), 0);
    EXPECT_EQ(sim().state().parameterBlock.toHex(' '), block.toHex(' '));
}

TEST_P(CqvnProtocol1Device, ParameterEdgesOfTheWire)
{
    sDevSimState state = unlockedState();
    // Nine bytes, words with the high byte first: FF is 255 unsigned, 2710 is 10000 and scales to
    // 10.0, the next FF is the active set and reads -1, C8 is 200. The same byte value FF thus
    // gives two results, depending on the field's sign.
    state.parameterBlock = QByteArray::fromHex("FF2710FFC800000000");
    start(state);
    ASSERT_EQ(protocol().getWduParam(), 0);
    EXPECT_EQ(wdu(40), CEditValue(-1)) << "the active set stays signed";
    EXPECT_EQ(wdu(39), CEditValue(10000 * 0.001));
    EXPECT_EQ(wdu(33), CEditValue(255));
    EXPECT_EQ(wdu(41), CEditValue(200)) << "a load threshold of 200 %";
    ASSERT_TRUE(sim().modifyState([](sDevSimState &s) { s.parameterBlock.fill('\0'); }));
    ASSERT_EQ(protocol().setWduParam(), 0);
    EXPECT_EQ(sim().state().parameterBlock.toHex(' '), state.parameterBlock.toHex(' '));
}

TEST_P(CqvnProtocol1Device, MotorBytesReadUnsignedAndGoBackAsTheSameBytes)
{
    sDevSimState state = unlockedState();
    // A reference into state, so the bytes set here are part of what the drive starts with, and
    // they serve as the expected bytes after the write.
    QByteArray &block = state.motorSets[5];
    block[1] = char(0xFF);              // voltage code
    block[14] = char(0xC8);             // poles
    block[23] = char(0x80);             // modulation frequency
    block[24] = char(0xFE);             // temperature sensor: a signed byte
    start(state);
    ASSERT_EQ(protocol().getMotorParam(), 0);
    EXPECT_EQ(motor(3, 5), CEditValue(255));
    EXPECT_EQ(motor(7, 5), CEditValue(200));
    EXPECT_EQ(motor(12, 5), CEditValue(128));
    // 0xFE is -2 as a signed byte, and the factor is 100.
    EXPECT_EQ(motor(13, 5), CEditValue(-200));

    ASSERT_TRUE(sim().modifyState([](sDevSimState &s) { s.motorSets[5].fill('\0'); }));
    ASSERT_EQ(protocol().writeMotorDataToDevice(5), 0);
    const QByteArray stored = sim().state().motorSets[5];
    // Byte 1 is left out: a read delivers the voltage code there, while a write carries the set
    // number in that place.
    for (const int offset : {14, 23, 24})
        EXPECT_EQ(quint8(stored[offset]), quint8(block[offset])) << "byte " << offset;
}

// Before the mend the write carried the active set as the device had it: a set chosen on
// the control-source page never reached the drive.
TEST_P(CqvnProtocol1Device, ControlSourceWriteCarriesTheControlWordAndTheActiveSetOnly)
{
    sDevSimState state = unlockedState();
    state.parameterBlock = pattern(CqvnProtocol1::PARAMETER_WRITE_LENGTH, 12);
    // The drive starts on set 1, so the 6 chosen below is a real change.
    state.parameterBlock[3] = 1;
    start(state);
    fillWithMarkers();
    ASSERT_EQ(protocol().getWduCtrlSrc(), 0);
    EXPECT_EQ(wdu(33), CEditValue(int(quint8(state.parameterBlock[0]))));
    EXPECT_EQ(wdu(40), CEditValue(1));
    EXPECT_EQ(wdu(39), CEditValue(-7039)) << "the sources' read stores no other parameter";
    setWdu(33, CEditValue(qint8(0x15)));
    setWdu(40, CEditValue(6));
    ASSERT_EQ(protocol().setWduCtrlSrc(), 0);
    // All but bytes 0 and 3 must stay the drive's own. The data set still holds the marker -7039
    // for the value in bytes 1 and 2, so a write built from the data set alone would spoil them
    // and fail here.
    QByteArray expected = state.parameterBlock;
    expected[0] = 0x15;
    expected[3] = 6;
    EXPECT_EQ(sim().state().parameterBlock.toHex(' '), expected.toHex(' '));
    EXPECT_EQ(sim().state().activeMotorSet, 6);
    ASSERT_EQ(protocol().readActStatus(), 0);
    EXPECT_EQ(rnt(15), CEditValue(qint8(6))) << "the drive runs the chosen set";
}

TEST_P(CqvnProtocol1Device, MotorSetsArriveScaledAndGoBackAsTheDataSetHeldThem)
{
    sDevSimState state = unlockedState();
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set)
        state.motorSets[set] = motorSetBlock(set);
    // Gives one set a negative sensor byte: -1 * 100 = -100, checked on its own after the loop.
    state.motorSets[6][24] = char(0xFF);
    start(state);
    fillWithMarkers();
    // The data set names set 3 as the active one. Reading all the sets must leave the drive on
    // that set and not on the last one read.
    setWdu(40, CEditValue(3));
    ASSERT_EQ(protocol().getMotorParam(), 0);
    EXPECT_EQ(sim().state().activeMotorSet, 3);
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        SCOPED_TRACE(set);
        const QByteArray &block = state.motorSets[set];
        for (const sMotorWord &word : MOTOR_WORDS)
            EXPECT_EQ(motor(word.id, set), decodedWord(block, word)) << "id " << word.id;
        EXPECT_EQ(motor(3, set), CEditValue(int(quint8(block[1]))));
        EXPECT_EQ(motor(7, set), CEditValue(int(quint8(block[14]))));
        EXPECT_EQ(motor(12, set), CEditValue(int(quint8(block[23]))));
        EXPECT_EQ(motor(13, set), CEditValue(int(qint8(block[24])) * 100));
        // fromLatin1 on a char pointer stops at the first zero byte, so the padding falls away.
        // The 16-character name ends properly as well, since mid() returns a byte array that is
        // terminated itself.
        EXPECT_EQ(motor(20, set), CEditValue(QString::fromLatin1(block.mid(NAME, 16).data())));
        EXPECT_EQ(motor(22, set), CEditValue(QString()));
        // Ids that a protocol-1 motor set does not deliver keep their markers; id 14 of set 2, for
        // instance, stays at -8214.
        for (const int untouched : {14, 21, 23, 30, 34})
            EXPECT_EQ(motor(untouched, set), CEditValue(-8000 - 100 * set - untouched));
    }
    EXPECT_EQ(motor(13, 6), CEditValue(-100));
    EXPECT_EQ(motor(20, 0), CEditValue(QStringLiteral("SIXTEEN-CHARS-AB")));

    sim().clearRecords();
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set)
        ASSERT_EQ(protocol().writeMotorDataToDevice(set), 0) << set;
    QList<sDevSimRequest> requests = sim().requestLog();
    // Each write is preceded by a status read. With those removed one request per set remains, so
    // the index into the list is the set number.
    requests.removeIf([](const sDevSimRequest &r) { return r.index == CMD_STATUS; });
    ASSERT_EQ(requests.size(), NSDataConst::MOTOR_SETS);
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        SCOPED_TRACE(set);
        const QByteArray &sent = requests[set].data;
        QByteArray expected = state.motorSets[set];
        // On the way out byte 1 carries the set number in place of the voltage code.
        expected[1] = char(set);
        // This word is read with factor 0.1 into an integer, so its last digit is lost: a raw 1239
        // is held as 123 and goes back as 1230.
        const int tolerance = s16At(expected, 19);          // x 0.1 into an integer: lossy
        put16(expected, 19, int(std::trunc(tolerance * 0.1)) * 10);
        EXPECT_EQ(requests[set].index, CMD_WRITE_MOTOR_SET);
        EXPECT_EQ(sent.toHex(' '), expected.toHex(' '));
        EXPECT_EQ(sim().state().motorSets[set].mid(2), expected.mid(2));
    }
}

TEST_P(CqvnProtocol1Device, ErrorListHoldsTenNumbersWithoutValues)
{
    sDevSimState state = stateOf(GetParam());
    state.errors = {};
    // The second and third numbers are set on the drive only to show that they do not arrive: the
    // list must give -1 for both. Entries without an error stay in the list as 0, so it always has
    // ten.
    state.errors[3] = {-2, 55, 66};
    start(state);
    QList<NSTypeDef::sErrorNum> list;
    ASSERT_EQ(protocol().getErrorList(&list), 0);
    ASSERT_EQ(list.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(list[i], (NSTypeDef::sErrorNum{i == 3 ? -2 : 0, -1, -1})) << i;
}

TEST_P(CqvnProtocol1Device, UnlockedDeviceGetsNoCodeAndEachWriteFollowsAStatusRead)
{
    start(unlockedState());
    // The data set already knows that the device is open, yet each of the writes below must still
    // ask for the status itself.
    ASSERT_EQ(protocol().readActStatus(), 0);
    sim().clearRecords();
    ASSERT_EQ(protocol().setWduParam(), 0);
    ASSERT_EQ(protocol().writeMotorDataToDevice(1), 0);
    EXPECT_EQ(requestIndexes(), (QList<quint8>{CMD_STATUS, CMD_WRITE_PARAMETERS, CMD_STATUS,
                                               CMD_WRITE_MOTOR_SET}));
}

TEST_P(CqvnProtocol1Device, DeviceThatLockedAgainSinceTheLastPollIsUnlockedBeforeTheWrite)
{
    start(unlockedState());
    ASSERT_EQ(protocol().readActStatus(), 0);
    ASSERT_EQ(rnt(21), CEditValue(0));
    // The drive locks behind the data set's back, which still says unlocked. The write must go by
    // its own status read: it sees the lock, sends the code, reads the status again to confirm,
    // and only then writes.
    ASSERT_TRUE(sim().modifyState([](sDevSimState &s) { s.locked = true; }));
    sim().clearRecords();
    // Scaled by ten on the wire, so 12340 must arrive as the word 1234.
    setMotor(0, 6, CEditValue(12340));
    ASSERT_EQ(protocol().writeMotorDataToDevice(6), 0);
    EXPECT_EQ(requestIndexes(), (QList<quint8>{CMD_STATUS, CMD_UNLOCK, CMD_STATUS,
                                               CMD_WRITE_MOTOR_SET}));
    EXPECT_EQ(u16At(sim().state().motorSets[6], 2), 1234);
}

TEST_P(CqvnProtocol1Device, LockedDeviceIsUnlockedWithTheCodeOfTheOptionFile)
{
    struct sCase { const char *setting; QByteArray device; };
    // Without a setting the code sent is "0000"; with one, the configured text goes out unchanged.
    for (const sCase &c : {sCase{nullptr, "0000"}, sCase{"A7x9", "A7x9"}}) {
        SCOPED_TRACE(c.device.constData());
        // Ends the device of the pass before, since start() is called anew in each pass.
        stopDevice();
        if (c.setting)
            setUnlockCode(QString::fromLatin1(c.setting));
        sDevSimConfig config = fastConfig();
        config.unlockCode = c.device;
        start(stateOf(GetParam()), config);
        ASSERT_EQ(protocol().readActStatus(), 0);
        ASSERT_EQ(rnt(21), CEditValue(1));
        sim().clearRecords();
        setWdu(33, CEditValue(qint8(0x1F)));
        ASSERT_EQ(protocol().setWduParam(), 0);
        const QList<sDevSimRequest> requests = sim().requestLog();
        ASSERT_EQ(requestIndexes(),
                  (QList<quint8>{CMD_STATUS, CMD_UNLOCK, CMD_STATUS, CMD_WRITE_PARAMETERS}));
        EXPECT_EQ(requests[1].data, c.device);
        EXPECT_FALSE(sim().state().locked);
        EXPECT_EQ(quint8(sim().state().parameterBlock[0]), 0x1F);
        EXPECT_EQ(rnt(21), CEditValue(0));
    }
}

TEST_P(CqvnProtocol1Device, WrongUnlockCodeSendsNoWriteAndGivesUpAfterTenSeconds)
{
    setUnlockCode(QStringLiteral("1111"));
    start(stateOf(GetParam()));
    ASSERT_EQ(protocol().readActStatus(), 0);
    const QByteArray before = sim().state().motorSets[2];
    setMotor(0, 2, CEditValue(24000));
    // The unlock's wait runs on this clock, so the test can measure the full timeout without
    // spending it in real time.
    CManualClock clock;
    const std::chrono::milliseconds start = clock.tickCount();
    EXPECT_EQ(protocol().writeMotorDataToDevice(2), 1);
    EXPECT_EQ(protocol().setWduCtrlSrc(), 1);
    const std::chrono::milliseconds spent = clock.tickCount() - start;
    EXPECT_GE(spent, 2 * CqvnProtocol1::UNLOCK_TIMEOUT);
    // Two writes give up one after the other, and each may overrun its timeout by one poll
    // interval at most.
    EXPECT_LE(spent, 2 * (CqvnProtocol1::UNLOCK_TIMEOUT + CqvnProtocol1::UNLOCK_POLL_INTERVAL));
    EXPECT_EQ(sim().counters().telegramsPerIndex[CMD_WRITE_MOTOR_SET], 0);
    EXPECT_EQ(sim().counters().telegramsPerIndex[CMD_WRITE_PARAMETERS], 0);
    EXPECT_EQ(sim().state().motorSets[2], before);
}

TEST_P(CqvnProtocol1Device, UnlockCodeNeverReachesTheLog)
{
    setUnlockCode(QStringLiteral("Zq5!"));
    sDevSimConfig config = fastConfig();
    config.unlockCode = "Zq5!";
    start(stateOf(GetParam()), config);
    const QString logFile = m_directory.filePath(QStringLiteral("comm.log"));
    ASSERT_EQ(link().createLogFile(logFile, QStringLiteral("wt")), 0);
    ASSERT_EQ(link().setDataLog(true), 0);
    ASSERT_EQ(protocol().readActStatus(), 0);
    ASSERT_EQ(protocol().setPassword(), 0);
    // An open lock proves that the real code went over the wire and that the masking touches the
    // log alone.
    EXPECT_FALSE(sim().state().locked);
    (void)link().setDataLog(false);
    QFile file(logFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    EXPECT_TRUE(log.contains("** ** ** **")) << log.constData();
    // The same code as hex bytes. The log is turned to upper case first so that lower-case hex
    // digits would be found too.
    EXPECT_FALSE(log.toUpper().contains("5A 71 35 21"));
    EXPECT_FALSE(log.contains("Zq5!"));
}

TEST_P(CqvnProtocol1Device, FailedReadsLeaveTheDataSetAsItWas)
{
    start(unlockedState());
    fillWithMarkers();
    const sSnapshot before = snapshot();
    QList<NSTypeDef::sErrorNum> errors;
    sDevSimFault always;
    // Enough faults for two calls in a row to use up all their attempts. That is why each
    // injection below is followed by at most two calls, and a further call needs a new one.
    always.count = 2 * CqvnBaseComm::MAXTRAIL;
    sim().injectFault(EDevSimFault::BadChecksum, always);
    EXPECT_EQ(protocol().getWduParam(), 141);
    EXPECT_EQ(protocol().getWduCtrlSrc(), 141);
    sim().injectFault(EDevSimFault::Nak, always);
    EXPECT_EQ(protocol().setWduCtrlSrc(), 1);
    EXPECT_EQ(protocol().getErrorList(&errors), 1);
    sim().injectFault(EDevSimFault::Nak, always);
    EXPECT_EQ(protocol().readActStatus(), 1);
    // A failed read must not leave even part of its values behind; the snapshot is compared as a
    // whole.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(sim().counters().telegramsPerIndex[CMD_WRITE_PARAMETERS], 0);
}

TEST_P(CqvnProtocol1Device, KeepsTheBaseForBaudRateAndPasswordRead)
{
    start(unlockedState());
    int baud = 115200;
    EXPECT_EQ(protocol().getProtocollType(), 1);
    EXPECT_EQ(protocol().setBoudRate(baud), 1);
    EXPECT_EQ(protocol().getPassword(), 0);
    // Neither accepted nor refused telegrams were counted, so the calls above are answered without
    // asking the drive, and the baud rate passed in stays as it was.
    EXPECT_EQ(sim().counters().telegramsAccepted + sim().counters().telegramsRefused, 0);
    EXPECT_EQ(baud, 115200);
}

INSTANTIATE_TEST_SUITE_P(Identity, CqvnProtocol1Device, testing::ValuesIn(protocol1Devices()),
                         caseName);

using CqvnProtocol1Script = CProtocolTestFixture;

TEST_F(CqvnProtocol1Script, BootLoaderTakesTheStatusReadsPlace)
{
    startFake(EProtocolClass::Protocol1, 21800431);
    // The data set already marks the device as being in its boot loader. The two answers queued
    // next meet the status read and the device-information read that the same call sends after it.
    ASSERT_EQ(data().setRntData(E_RNT_BOOT_LOADER, CEditValue(1)), 0);
    fakeAnswer(QByteArray::fromHex("0000400000"));
    fakeAnswer(QByteArray::fromHex("0003000300"));
    ASSERT_EQ(protocol().readActStatus(), 0);
    const QList<QByteArray> requests = fakeRequests();
    ASSERT_EQ(requests.size(), 2);
    // In a recorded request byte 5 is the command index, and the data begin at byte 6.
    EXPECT_EQ(quint8(requests[0][5]), CMD_STATUS);
    EXPECT_EQ(quint8(requests[1][5]), CMD_DEVICE_INFO);
    EXPECT_EQ(rnt(19), CEditValue(1));
}

TEST_F(CqvnProtocol1Script, MotorNameIsCutToSixteenCharacters)
{
    startFake(EProtocolClass::Protocol1, 21800431);
    setMotor(20, 4, CEditValue(QStringLiteral("A twenty char name..")));
    // An all-zero status reads as an open device, so the write follows directly and no unlock
    // needs an answer in the script.
    fakeAnswer(QByteArray(CqvnProtocol1::STATUS_LENGTH, '\0'));
    fakeAcknowledge();
    ASSERT_EQ(protocol().writeMotorDataToDevice(4), 0);
    const QList<QByteArray> requests = fakeRequests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].mid(6 + NAME, 16), QByteArray("A twenty char na"));
    // The data start with a zero byte and the set number, here 4.
    EXPECT_EQ(requests[1].mid(6, 2), QByteArray::fromHex("0004"));
}

// A status payload that is zero throughout except, if wanted, for the lock bit; the cases below
// need the drive to report nothing else.
QByteArray statusAnswer(bool locked)
{
    QByteArray payload(CqvnProtocol1::STATUS_LENGTH, '\0');
    if (locked)
        payload[2] = char(0x02);                        // bit 17: asks for the unlock
    return payload;
}

// A write that an open device refuses: the status read after it decides what follows.
struct sRefusedWriteCase
{
    // Becomes part of the test's name through the lambda at the instantiation, so it must be
    // unique and made of letters, digits or underscores.
    const char *name;
    bool lockedAfterRefusal;
    bool secondWriteAccepted;
    int result;
    // The command indexes of the entire call, from the first status read to the last attempt.
    QList<quint8> requests;
};

constexpr quint8 W = CMD_WRITE_MOTOR_SET;
const QList<quint8> REFUSED = {W, W, W, W};            // every attempt of the link

class CqvnProtocol1RefusedWrite : public CProtocolTestFixture,
                                  public testing::WithParamInterface<sRefusedWriteCase>
{
};

TEST_P(CqvnProtocol1RefusedWrite, IsUnlockedAndSentOnceMoreOnlyWhenTheDeviceLockedAgain)
{
    const sRefusedWriteCase &c = GetParam();
    startFake(EProtocolClass::Protocol1, 21800431);
    fakeAnswer(statusAnswer(false));
    // One queued refusal covers all the link's attempts at the telegram: the expected list holds
    // four writes for it.
    fakeRefuse();
    fakeAnswer(statusAnswer(c.lockedAfterRefusal));
    // If the status after the refusal shows an open device, the lock was not the reason and the
    // call ends there, so nothing more is queued. Otherwise the script goes on with the
    // acknowledged unlock, the status that confirms it and the second write.
    if (c.lockedAfterRefusal) {
        fakeAcknowledge();
        fakeAnswer(statusAnswer(false));
        if (c.secondWriteAccepted)
            fakeAcknowledge();
        else
            fakeRefuse();
    }
    EXPECT_EQ(protocol().writeMotorDataToDevice(2), c.result);
    QList<quint8> indexes;
    for (const QByteArray &request : fakeRequests())
        indexes.append(quint8(request[5]));
    EXPECT_EQ(indexes, c.requests);
}

// The accepted repeat makes 1 + 4 + 3 + 1 = 9 requests. The one refused again makes 12 and stops,
// as there is no third round. A refusal by an open device ends after 6, with no unlock sent.
INSTANTIATE_TEST_SUITE_P(Script, CqvnProtocol1RefusedWrite, testing::Values(
    sRefusedWriteCase{.name = "lockedAgain", .lockedAfterRefusal = true,
                      .secondWriteAccepted = true, .result = 0,
                      .requests = QList<quint8>{CMD_STATUS} + REFUSED
                                  + QList<quint8>{CMD_STATUS, CMD_UNLOCK, CMD_STATUS, W}},
    sRefusedWriteCase{.name = "refusedOnceMore", .lockedAfterRefusal = true,
                      .secondWriteAccepted = false, .result = 1,
                      .requests = QList<quint8>{CMD_STATUS} + REFUSED
                                  + QList<quint8>{CMD_STATUS, CMD_UNLOCK, CMD_STATUS} + REFUSED},
    sRefusedWriteCase{.name = "refusedWhileOpen", .lockedAfterRefusal = false,
                      .secondWriteAccepted = false, .result = 1,
                      .requests = QList<quint8>{CMD_STATUS} + REFUSED
                                  + QList<quint8>{CMD_STATUS}}),
    [](const auto &info) { return std::string(info.param.name); });

// Send-all through the polling thread against a device that locks again after each write.
struct sRelockCase
{
    const char *name;
    bool ignoresLockedWrites;       ///< ACKs them and stores nothing, which hides a lost unlock
    const char *unlockCode;         ///< of the option file; the device's is "0000"
    int result;
};

class CqvnProtocol1SendAll : public CqvnCommBaseThreadFixture,
                             public testing::WithParamInterface<sRelockCase>
{
};

TEST_P(CqvnProtocol1SendAll, StoresEveryMotorSetOfADeviceThatLocksAgainOrFailsAndSaysSo)
{
    const sRelockCase &c = GetParam();
    const sDevSimState original = NDevSimTest::stateOf(QStringLiteral("047.80.5023"));
    // The suite is about unlocking, so a device that starts open would make its cases pass without
    // testing anything.
    ASSERT_TRUE(original.locked);
    startDetected(original);
    // Fills the data set with the original contents, which the send below has to bring back.
    ASSERT_EQ(thread().getAllDataFromDev(), 0);
    // Moves the drive away from the data set: a new name in each motor set and one changed
    // parameter byte. Otherwise a write that never arrived would go unnoticed, as the drive would
    // hold the right bytes anyway.
    ASSERT_TRUE(sim().modifyState([](sDevSimState &s) {
        for (QByteArray &set : s.motorSets)
            set.replace(35, 16, QByteArray("CHANGED").leftJustified(16, '\0'));
        s.parameterBlock[4] = char(0x11);
    }));
    const sDevSimState changed = sim().state();
    // Injected only after the read and the change, so that the relocking concerns the send alone.
    sim().injectFault(EDevSimFault::Relock);
    if (c.ignoresLockedWrites)
        sim().injectFault(EDevSimFault::IgnoreLocked);
    ASSERT_EQ(CqvnOption().setOptUnlockCode(QString::fromLatin1(c.unlockCode)), 0);
    // Drops the messages of the detection and the read; the last line then belongs to the send.
    m_mainWindow.clear();
    const CManualClock clock;                   // the unlock's 10 s pass at once

    EXPECT_EQ(thread().setAllDataToDev(), c.result);

    const sDevSimState sent = sim().state();
    ASSERT_FALSE(m_mainWindow.lines().isEmpty());
    if (c.result != 0) {
        EXPECT_EQ(m_mainWindow.lines().last(), QStringLiteral("status 9 2 1")) << "failed";
        // A failed send must leave the drive exactly as it was changed above, with no set or
        // parameter half restored.
        EXPECT_EQ(sent.motorSets, changed.motorSets);
        EXPECT_EQ(sent.parameterBlock, changed.parameterBlock);
        return;
    }
    EXPECT_EQ(m_mainWindow.lines().last(), QStringLiteral("status 6 0 1")) << "succeeded";
    EXPECT_EQ(sent.parameterBlock.toHex(' '), original.parameterBlock.toHex(' '));
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        SCOPED_TRACE(set);
        EXPECT_EQ(sent.motorSets[set].toHex(' '), original.motorSets[set].toHex(' '));
    }
}

// Both kinds of device meet the right and the wrong code. The expected result follows the code
// alone: a device that acknowledges and drops locked writes must not turn a failed unlock into a
// success.
INSTANTIATE_TEST_SUITE_P(Relocking, CqvnProtocol1SendAll, testing::Values(
    sRelockCase{.name = "refusesLockedWrites", .ignoresLockedWrites = false, .unlockCode = "0000",
                .result = 0},
    sRelockCase{.name = "ignoresLockedWrites", .ignoresLockedWrites = true, .unlockCode = "0000",
                .result = 0},
    sRelockCase{.name = "wrongUnlockCode", .ignoresLockedWrites = false, .unlockCode = "1111",
                .result = 1},
    sRelockCase{.name = "wrongUnlockCodeAtAnIgnoringDevice", .ignoresLockedWrites = true,
                .unlockCode = "1111", .result = 1}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace
