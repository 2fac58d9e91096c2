/*
 * Checks status, parameters, passwords, errors and baud rates of the second protocol against a
 * simulated drive and against a fake that replays prepared answers. The device tests put known
 * state into the simulator, call the protocol and compare both the data set and what the drive now
 * holds. The fake is used where an exact answer or request byte matters. The fault tests fill the
 * data set with markers, disturb the line and require that a failed read leaves those markers
 * untouched. parameterFields() and decoded() describe the parameter block apart from the protocol
 * class, and the device and robustness tests share them.
 */
#include "CProtocolTestFixture.h"

#include "CqvnProtocol2.h"
#include "E2180Command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

using namespace NProtocolTest;
using namespace std::chrono_literals;

namespace
{
// Masks for the 32-bit status word. Bit 21 lies in the upper half, which travels in a separate
// 16-bit word ahead of the lower one.
constexpr quint32 RUNNING = 1u << 8;
constexpr quint32 CONVERTER_ON = 1u << 2;
constexpr quint32 SPEED_NEGATIVE = 1u << 21;
constexpr quint32 ERROR_PENDING = 1u << 15;

// Includes devices without motor sets, since the tests below need nothing but the second protocol.
std::vector<sDeviceCase> protocol2Devices()
{
    std::vector<sDeviceCase> devices;
    for (const sDeviceCase &device : DEVICES) {
        if (!isProtocol1(device))
            devices.push_back(device);
    }
    return devices;
}

// How the parameter block codes each device parameter, at its offset in the write block.
enum class EField { Byte, Word, Milli, Tenth, Tens };
// Ties an entry of the parameter values to its byte offset in the block and to its coding.
struct sField
{
    int id;
    int offset;
    EField kind;
};

// Ids 33 to 56 take one byte each at offsets 0 to 23. The table covers the mixed part, where ids
// 65 and 66 are single bytes at 40 and 41, so the words go on at 42. Ids 68 to 75 are words in
// steps of two from 44, which puts id 75 at 58.
std::vector<sField> parameterFields()
{
    std::vector<sField> fields;
    for (int id = 33; id <= 56; ++id)
        fields.push_back({id, id - 33, EField::Byte});
    const sField words[] = {
        {.id = 57, .offset = 24, .kind = EField::Milli},
        {.id = 58, .offset = 26, .kind = EField::Word},
        {.id = 59, .offset = 28, .kind = EField::Word},
        {.id = 60, .offset = 30, .kind = EField::Tenth},
        {.id = 61, .offset = 32, .kind = EField::Word},
        {.id = 62, .offset = 34, .kind = EField::Tenth},
        {.id = 63, .offset = 36, .kind = EField::Word},
        {.id = 64, .offset = 38, .kind = EField::Word},
        {.id = 65, .offset = 40, .kind = EField::Byte},
        {.id = 66, .offset = 41, .kind = EField::Byte},
        {.id = 67, .offset = 42, .kind = EField::Word},
    };
    fields.insert(fields.end(), std::begin(words), std::end(words));
    for (int id = 68; id <= 75; ++id)
        fields.push_back({id, 44 + 2 * (id - 68), EField::Tens});
    return fields;
}

// Every kind is signed, the single bytes too: 0xC8 reads as -56. Factors below 1 give doubles and
// the others integers.
CEditValue decoded(const QByteArray &block, const sField &field)
{
    switch (field.kind) {
    case EField::Byte:
        return CEditValue(int(qint8(block[field.offset])));
    case EField::Word:
        return CEditValue(int(s16At(block, field.offset)));
    case EField::Milli:
        return CEditValue(s16At(block, field.offset) * 0.001);
    case EField::Tenth:
        return CEditValue(s16At(block, field.offset) * 0.1);
    case EField::Tens:
        return CEditValue(s16At(block, field.offset) * 10);
    }
    // The switch handles every kind and returns from each; this line just gives the function a
    // result on the remaining path.
    return {};
}

class CqvnProtocol2Device : public CProtocolTestFixture,
                            public testing::WithParamInterface<sDeviceCase>
{
protected:
    void start(const sDevSimState &state)
    {
        startDevice(state, GetParam().protocolClass, GetParam().logicCode);
    }
    void start() { start(stateOf(GetParam())); }
    // Devices with logic code 0 are tested without the active set in the control sources; for them
    // that byte is expected to be written as 0.
    bool hasActiveSetParameter() const { return GetParam().logicCode != 0; }
};

// Changes the drive's state three times and checks after each read where every status value lands.
// The cases run in sequence on one connection, which the mean current at the end depends on.
TEST_P(CqvnProtocol2Device, StatusLandsInTheRunTimeValues)
{
    const bool rescaled = GetParam().protocolClass == EProtocolClass::V1_800523;
    struct sCase { quint32 word; qint16 current; quint16 voltage; int reference; };
    // The values are chosen to cross type limits: voltage 40000 doesn't fit a signed 16-bit value,
    // 32767 is the largest current word, and reference 65530 has to stay positive.
    const sCase cases[] = {
        {.word = RUNNING | CONVERTER_ON | SPEED_NEGATIVE | ERROR_PENDING, .current = -250,
         .voltage = 565, .reference = 4560},
        {.word = CONVERTER_ON, .current = 1234, .voltage = 40000, .reference = 0},
        {.word = RUNNING | CONVERTER_ON, .current = 32767, .voltage = 1, .reference = 65530},
    };
    start();
    fillWithMarkers();
    for (const sCase &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        ASSERT_TRUE(sim().modifyState([&c](sDevSimState &s) {
            s.statusWord = c.word;
            s.speedReference = c.reference;
            s.actual.current = c.current;
            s.actual.voltage = c.voltage;
            s.actual.i2t = 61000;
            s.actual.temperature = 42;
            s.actual.values = {1234, 200, 0x00A5, 40000, 7, 65535};
            s.actual.value14 = 0x8001;
            s.activeMotorSet = 6;
            s.pendingError = 258;
        }));
        ASSERT_EQ(protocol().readActStatus(), 0);
        const bool negative = (c.word & SPEED_NEGATIVE) != 0;
        // The speed travels in tens, so the last digit is lost, and it is expected to be 0 while
        // the running bit is clear.
        const int speed = (c.word & RUNNING) ? c.reference / 10 * 10 : 0;
        EXPECT_EQ(rnt(0), CEditValue(c.current * 0.01));
        // The stored voltage is a signed 16-bit value, so 40000 appears as -25536. The power
        // checked in the next line is still computed from the unsigned 40000.
        EXPECT_EQ(rnt(2), CEditValue(short(c.voltage)));
        // Apparent power is three times the current times the phase voltage, which is the voltage
        // divided by the square root of 3.
        EXPECT_NEAR(rnt(34).getDouble(), c.current * 0.01 * (c.voltage / 1.732050808) * 3, 1e-9);
        EXPECT_EQ(rnt(3), CEditValue(short(61000)));
        EXPECT_EQ(rnt(4), CEditValue(short(42)));
        EXPECT_EQ(rnt(5), CEditValue(negative ? -speed : speed));
        EXPECT_EQ(rnt(6), CEditValue(negative ? -speed : speed));
        if (rescaled) {
            EXPECT_EQ(rnt(7), CEditValue(1234 * 0.1));
            EXPECT_EQ(rnt(18), CEditValue(200 * 0.1));
        } else {
            // Without the rescaling the raw word is stored as it is, and entry 18 must keep the
            // marker it got before the first read.
            EXPECT_EQ(rnt(7), CEditValue(short(1234)));
            EXPECT_EQ(rnt(18), CEditValue(-9018)) << "only the 71/72 class sets it";
        }
        EXPECT_EQ(rnt(8), CEditValue(short(200)));
        EXPECT_EQ(rnt(9), CEditValue(short(0x00A5)));
        EXPECT_EQ(rnt(10), CEditValue(short(40000)));
        EXPECT_EQ(rnt(11), CEditValue(short(7)));
        EXPECT_EQ(rnt(12), CEditValue(short(-1)));
        // The reference goes through a signed word after the division by ten: 65530 becomes 6553,
        // which still fits, and returns as 65530.
        EXPECT_EQ(rnt(13), CEditValue(int(qint16(c.reference / 10)) * 10));
        EXPECT_EQ(rnt(14), CEditValue(short(0x8001)));
        EXPECT_EQ(rnt(15), CEditValue(qint8(6)));
        EXPECT_EQ(rnt(16), CEditValue(short(258)));
        EXPECT_EQ(rnt(20), CEditValue(negative ? 1 : 0));
        EXPECT_EQ(rnt(23), CEditValue((c.word & ERROR_PENDING) ? 1 : 0));
        EXPECT_EQ(rnt(27), CEditValue((c.word & RUNNING) ? 1 : 0));
        EXPECT_EQ(rnt(30), CEditValue(1));
    }
    // The mean divides by ten even after three reads, so the samples not yet taken count as zero:
    // (-250 + 1234 + 32767) * 0.01 / 10 = 33.751.
    EXPECT_NEAR(rnt(1).getDouble(), (-250 + 1234 + 32767) * 0.01 / 10, 1e-12);
}

// Decodes a patterned block into the data set and encodes it again. Equal bytes at the end mean
// that no scaled value lost a step on the way, for example a word n read as n * 0.001 and written
// as n - 1.
TEST_P(CqvnProtocol2Device, ParameterBlockArrivesScaledAndGoesBackByteForByte)
{
    sDevSimState state = stateOf(GetParam());
    state.parameterBlock = pattern(CqvnProtocol2::PARAMETER_WRITE_LENGTH, GetParam().logicCode);
    start(state);
    fillWithMarkers();
    ASSERT_EQ(protocol().getWduParam(), 0);
    for (const sField &field : parameterFields())
        EXPECT_EQ(wdu(field.id), decoded(state.parameterBlock, field)) << "id " << field.id;
    // These ids follow directly after the last field of the block, so a read that ran too far
    // would overwrite their markers.
    for (int id = 76; id <= 81; ++id)
        EXPECT_EQ(wdu(id), CEditValue(-7000 - id)) << "not part of the block: " << id;

    // Clears the drive's block first, so the comparison can't be met by bytes that were there
    // before the write.
    ASSERT_TRUE(sim().modifyState([](sDevSimState &s) { s.parameterBlock.fill('\0'); }));
    ASSERT_EQ(protocol().setWduParam(), 0);
    EXPECT_EQ(sim().state().parameterBlock.toHex(' '), state.parameterBlock.toHex(' '));
}

// Follows values that don't fit their coding: 1.2345 goes out as 1234 thousandths (0x04D2), 12345
// as 1234 tens, and -0.19 as -1 tenth and not -2. 200 fits the byte as 0xC8 but reads back as -56,
// and 70000 keeps its low 16 bits, 4464.
TEST_P(CqvnProtocol2Device, ParameterValuesAreTruncatedOnTheWire)
{
    start();
    setWdu(57, CEditValue(1.2345));
    setWdu(68, CEditValue(12345));
    setWdu(33, CEditValue(200));
    setWdu(60, CEditValue(-0.19));
    setWdu(58, CEditValue(70000));
    ASSERT_EQ(protocol().setWduParam(), 0);
    const QByteArray block = sim().state().parameterBlock;
    EXPECT_EQ(u16At(block, 24), 0x04D2);
    EXPECT_EQ(u16At(block, 44), 1234);
    EXPECT_EQ(quint8(block[0]), 0xC8);
    EXPECT_EQ(s16At(block, 30), -1);
    EXPECT_EQ(u16At(block, 26), 70000 & 0xFFFF);
    ASSERT_EQ(protocol().getWduParam(), 0);
    EXPECT_EQ(wdu(57), CEditValue(1234 * 0.001));
    EXPECT_EQ(wdu(68), CEditValue(12340));
    EXPECT_EQ(wdu(33), CEditValue(-56));
    EXPECT_EQ(wdu(60), CEditValue(-1 * 0.1));
    EXPECT_EQ(wdu(58), CEditValue(4464));
}

// The control sources are ids 33 to 40, the first eight bytes of the parameter block, and they
// share that block with all other parameters. Reading must leave id 41 at its marker, and writing
// must leave the other bytes of the drive as they were.
TEST_P(CqvnProtocol2Device, ControlSourceTouchesOnlyTheSourcesAndTheActiveSet)
{
    sDevSimState state = stateOf(GetParam());
    state.parameterBlock = pattern(CqvnProtocol2::PARAMETER_WRITE_LENGTH, 77);
    start(state);
    fillWithMarkers();
    ASSERT_EQ(protocol().getWduCtrlSrc(), 0);
    for (int id = 33; id <= 40; ++id)
        EXPECT_EQ(wdu(id), CEditValue(int(qint8(state.parameterBlock[id - 33])))) << id;
    EXPECT_EQ(wdu(41), CEditValue(-7041));
    if (hasActiveSetParameter()) {
        EXPECT_EQ(wdu(66), CEditValue(int(qint8(state.parameterBlock[41]))));
        // The write takes the active set from entry 83, although the read stores it in entry 66.
        setWdu(83, CEditValue(5));
    }
    for (int id = 33; id <= 40; ++id)
        setWdu(id, CEditValue(id % 2));
    ASSERT_EQ(protocol().setWduCtrlSrc(), 0);
    // Starts from the block as the drive held it and changes just the bytes the write may touch:
    // the eight sources, where odd ids become 1 and even ids 0, and byte 41 for the active set.
    QByteArray expected = state.parameterBlock;
    for (int i = 0; i < 8; ++i)
        expected[i] = char((33 + i) % 2);
    expected[41] = hasActiveSetParameter() ? 5 : 0;     // without logic code it reads as 0
    EXPECT_EQ(sim().state().parameterBlock.toHex(' '), expected.toHex(' '));
}

// A protection flag is set for the value 127 and nothing else: bit 0 for writing, bit 1 for
// reading. That is why 1 and 126 give flags 0x00 and come back as 0.
TEST_P(CqvnProtocol2Device, PasswordBlockTravelsBothWays)
{
    struct sCase { const char *password; int write; int read; quint8 flags; };
    const sCase cases[] = {
        {.password = "abc", .write = 127, .read = 0, .flags = 0x01},
        {.password = "12345678", .write = 127, .read = 127, .flags = 0x03},
        {.password = "", .write = 0, .read = 127, .flags = 0x02},
        {.password = "toolongpassword", .write = 1, .read = 126, .flags = 0x00},
    };
    start();
    for (const sCase &c : cases) {
        SCOPED_TRACE(c.password);
        setWdu(0, CEditValue(QString::fromLatin1(c.password)));
        setWdu(1, CEditValue(c.write));
        setWdu(2, CEditValue(c.read));
        // Empties the log so that it holds the one request of this case.
        sim().clearRecords();
        ASSERT_EQ(protocol().setPassword(), 0);
        const QString sent = QString::fromLatin1(c.password).left(8);
        EXPECT_EQ(sim().state().passwordFlags, c.flags);
        EXPECT_EQ(sim().state().password, sent);
        const QList<sDevSimRequest> requests = sim().requestLog();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].index, CMD_WRITE_PASSWORD);
        // The request data is the flag byte, a zero byte, the password cut to 8 characters and
        // padded with zeros, and 4 spaces, 14 bytes in all.
        EXPECT_EQ(requests[0].data.toHex(' '),
                  (QByteArray(1, char(c.flags)) + QByteArray(1, '\0')
                   + sent.toLatin1().leftJustified(8, '\0') + QByteArray(4, ' '))
                      .toHex(' '));

        // Replaces the values just sent, so the checks below can only be met by what the read
        // brings back.
        setWdu(0, CEditValue(QStringLiteral("x")));
        setWdu(3, CEditValue(55));
        ASSERT_EQ(protocol().getPassword(), 0);
        EXPECT_EQ(wdu(0), CEditValue(sent));
        // Entries 1 and 3 both follow the write flag, while entry 2 follows the read flag.
        EXPECT_EQ(wdu(3), CEditValue((c.flags & 1) ? 127 : 0));
        EXPECT_EQ(wdu(1), CEditValue((c.flags & 1) ? 127 : 0));
        EXPECT_EQ(wdu(2), CEditValue((c.flags & 2) ? 127 : 0));
    }
}

// Results are appended, so an entry the caller already had stays first and the list grows from 1
// to 11.
TEST_P(CqvnProtocol2Device, ErrorListAppendsTenEntriesBehindTheCallersOwn)
{
    sDevSimState state = stateOf(GetParam());
    state.errors = {};
    // Filling the first and the last entry with different values shows the order, and the extremes
    // -32768 and 32767 show that the numbers keep their sign.
    state.errors[0] = {5, -1, 16};
    state.errors[9] = {-32768, 32767, 258};
    start(state);
    QList<NSTypeDef::sErrorNum> list = {NSTypeDef::sErrorNum{1, 2, 3}};
    ASSERT_EQ(protocol().getErrorList(&list), 0);
    ASSERT_EQ(list.size(), 11);
    EXPECT_EQ(list[0], (NSTypeDef::sErrorNum{1, 2, 3}));
    EXPECT_EQ(list[1], (NSTypeDef::sErrorNum{5, -1, 16}));
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(list[i], (NSTypeDef::sErrorNum{0, 0, 0}));
    EXPECT_EQ(list[10], (NSTypeDef::sErrorNum{-32768, 32767, 258}));
    // A null list is answered with result 1.
    EXPECT_EQ(protocol().getErrorList(nullptr), 1);
}

// The argument carries the wanted rate in and the agreed rate out: 48000 is not granted and comes
// back as 19200. The cases run on one connection, so each change starts from the rate the one
// before has left.
TEST_P(CqvnProtocol2Device, AgreedBaudRateSwitchesDeviceAndLink)
{
    start();
    struct sCase { int wanted; int agreed; };
    for (const sCase c : {sCase{.wanted = 115200, .agreed = 115200},
                          sCase{.wanted = 48000, .agreed = 19200},
                          sCase{.wanted = 38400, .agreed = 38400}}) {
        SCOPED_TRACE(c.wanted);
        int baud = c.wanted;
        ASSERT_EQ(protocol().setBoudRate(baud), 0);
        EXPECT_EQ(baud, c.agreed);
        int linkBaud = 0;
        ASSERT_EQ(link().getBoudRate(linkBaud), 0);
        EXPECT_EQ(linkBaud, c.agreed);
        EXPECT_EQ(sim().baudRate(), c.agreed);
        // An exchange after the change is the real proof, since drive and link could each report a
        // rate and still not understand each other.
        EXPECT_EQ(protocol().readActStatus(), 0) << "both ends speak the same rate";
    }
}

// The full status read fails on a boot loader, after which the protocol asks in a shorter way and
// reports success. The markers show that just the boot loader flag and the version were stored,
// while the link stays offline.
TEST_P(CqvnProtocol2Device, BootLoaderAnswersTheFailedStatusRead)
{
    sDevSimState state = stateOf(GetParam());
    state.bootLoader = true;
    start(state);
    fillWithMarkers();
    EXPECT_EQ(protocol().readActStatus(), 0);
    EXPECT_EQ(rnt(19), CEditValue(1));
    EXPECT_EQ(device(16), CEditValue(QStringLiteral("0.0.1900")));
    EXPECT_EQ(rnt(0), CEditValue(-9000)) << "no full status was stored";
    EXPECT_FALSE(link().getOnlineState());
    // The second read shows that the protocol remembers what it is talking to: one status telegram
    // and no refusal, so the full status isn't tried again.
    sim().clearRecords();
    EXPECT_EQ(protocol().readActStatus(), 0);
    EXPECT_EQ(sim().counters().telegramsRefused, 0) << "the boot loader is asked the short way";
    EXPECT_EQ(sim().counters().telegramsPerIndex[CMD_STATUS], 1);
}

INSTANTIATE_TEST_SUITE_P(Identity, CqvnProtocol2Device, testing::ValuesIn(protocol2Devices()),
                         caseName);

// Works with prepared answers instead of a simulated drive, which allows answers that a drive in a
// valid state might not give.
class CqvnProtocol2Fake : public CProtocolTestFixture
{
protected:
    void SetUp() override
    {
        CProtocolTestFixture::SetUp();
        startFake(EProtocolClass::Protocol2);
    }
    // Builds a status answer of full length with zeros everywhere except the status word, whose
    // upper half lies at offset 1 and lower half at 3. Tests then put in just the words they look
    // at.
    static QByteArray status(quint32 word)
    {
        QByteArray answer(CqvnProtocol2::STATUS_LENGTH, '\0');
        put16(answer, 1, int(word >> 16));
        put16(answer, 3, int(word & 0xFFFF));
        return answer;
    }
};

// The speed words hold magnitudes without a sign: 0x012C is 300 tens, so 3000. 0xFFFF has to
// become 655350 and not -10, and the status bit then sets the sign of both values.
TEST_F(CqvnProtocol2Fake, SpeedTakesItsSignFromStatusBit21)
{
    for (const bool negative : {true, false}) {
        QByteArray answer = status(negative ? SPEED_NEGATIVE : 0);
        put16(answer, 13, 0x012C);
        put16(answer, 15, 0xFFFF);
        fakeAnswer(answer);
        ASSERT_EQ(protocol().readActStatus(), 0);
        EXPECT_EQ(rnt(5), CEditValue(negative ? -3000 : 3000));
        EXPECT_EQ(rnt(6), CEditValue(negative ? -655350 : 655350)) << "an unsigned magnitude";
    }
}

// 0xFF9C is -100 hundredths, so the current word is signed. The second answer gives 2.0 * 400 /
// 1.732 * 3 = 1385.64 for the power.
TEST_F(CqvnProtocol2Fake, CurrentAndApparentPower)
{
    QByteArray answer = status(0);
    put16(answer, 5, 0xFF9C);
    fakeAnswer(answer);
    ASSERT_EQ(protocol().readActStatus(), 0);
    EXPECT_EQ(rnt(0), CEditValue(-1.0));
    answer = status(0);
    put16(answer, 5, 200);
    put16(answer, 7, 400);
    fakeAnswer(answer);
    ASSERT_EQ(protocol().readActStatus(), 0);
    EXPECT_EQ(rnt(0), CEditValue(2.0));
    EXPECT_NEAR(rnt(34).getDouble(), 1385.64, 0.005);
}

// A set number of 9 doesn't make the read fail; the value is ignored and the 3 from the answer
// before stays.
TEST_F(CqvnProtocol2Fake, ActiveMotorSetOutsideZeroToSevenIsRefused)
{
    QByteArray answer = status(0);
    answer[34] = 3;
    fakeAnswer(answer);
    ASSERT_EQ(protocol().readActStatus(), 0);
    answer[34] = 9;
    fakeAnswer(answer);
    ASSERT_EQ(protocol().readActStatus(), 0);
    EXPECT_EQ(rnt(15), CEditValue(qint8(3)));
}

// The rate travels divided by ten, so 0x2D00 = 11520 stands for 115200. An answer other than those
// for 115200, 57600 and 38400 leads to 19200, as 0x12C0 (4800) and 0xFFFF show.
TEST_F(CqvnProtocol2Fake, BaudRateAnswerChoosesTheRate)
{
    struct sCase { int answer; int baud; };
    for (const sCase c : {sCase{.answer = 0x2D00, .baud = 115200},
                          sCase{.answer = 0x1680, .baud = 57600},
                          sCase{.answer = 0x0F00, .baud = 38400},
                          sCase{.answer = 0x12C0, .baud = 19200},
                          sCase{.answer = 0x0780, .baud = 19200},
                          sCase{.answer = 0xFFFF, .baud = 19200}}) {
        SCOPED_TRACE(c.answer);
        QByteArray answer(3, '\0');
        put16(answer, 0, c.answer);
        fakeAnswer(answer);
        // Set anew in each round because the call overwrites it with the agreed rate.
        int baud = 115200;
        ASSERT_EQ(protocol().setBoudRate(baud), 0);
        EXPECT_EQ(baud, c.baud);
        int linkBaud = 0;
        ASSERT_EQ(link().getBoudRate(linkBaud), 0);
        EXPECT_EQ(linkBaud, c.baud);
    }
    // The first request carries the wish in the same form, as the bytes 2D 00 after the command
    // 50.
    EXPECT_EQ(fakeRequests().value(0), QByteArray::fromHex("09016B0166502D0000A7"));
}

// The link is first moved to 57600, so that ending at 19200 proves a change. Unlike an agreed
// rate, the fall-back doesn't reach the argument, which keeps 115200.
TEST_F(CqvnProtocol2Fake, UnansweredBaudRateFallsBackTo19200AndKeepsTheWish)
{
    ASSERT_EQ(link().setBoudRate(57600), 0);
    fakeRefuse();
    int baud = 115200;
    EXPECT_EQ(protocol().setBoudRate(baud), 0) << "the link's result of the fall-back";
    EXPECT_EQ(baud, 115200);
    int linkBaud = 0;
    ASSERT_EQ(link().getBoudRate(linkBaud), 0);
    EXPECT_EQ(linkBaud, 19200);
}

// Reading reports 1 and writing reports 0, but both return without sending a byte.
TEST_F(CqvnProtocol2Fake, PlainProtocol2HasNoMotorSets)
{
    EXPECT_EQ(protocol().getProtocollType(), 2);
    EXPECT_EQ(protocol().getMotorParam(), 1);
    EXPECT_EQ(protocol().writeMotorDataToDevice(0), 0);
    EXPECT_TRUE(m_fake->written().isEmpty());
}

// Writing the sources needs the current block first, because the other parameters in it have to be
// sent back unchanged. When that read fails after all its tries, every request on the line is a
// read and the drive's parameters stay as they are.
TEST_F(CqvnProtocol2Fake, ControlSourceWriteSendsNothingWhenItsReadFails)
{
    fakeRefuse();
    EXPECT_EQ(protocol().setWduCtrlSrc(), 141);
    EXPECT_EQ(fakeRequests().size(), CqvnBaseComm::MAXTRAIL);
    for (const QByteArray &request : fakeRequests())
        EXPECT_EQ(quint8(request[5]), CMD_READ_PARAMETERS);
}

// What a failed exchange leaves in the data set: nothing.
struct sFaultCase
{
    const char *name;
    EDevSimFault fault;
    // How often the fault strikes. It has to cover all tries of one exchange, or a retry would get
    // through and the read would succeed.
    int count;
};

class CqvnProtocol2Faults : public CProtocolTestFixture,
                            public testing::WithParamInterface<sFaultCase>
{
protected:
    // Gives the drive recognisable contents and the data set markers, so a value that slips
    // through from a disturbed answer shows up as a difference.
    void SetUp() override
    {
        CProtocolTestFixture::SetUp();
        sDevSimState state = stateOf(DEVICES[3]);
        state.parameterBlock = pattern(CqvnProtocol2::PARAMETER_WRITE_LENGTH, 5);
        state.passwordFlags = 3;
        state.password = QStringLiteral("secret");
        state.statusWord = RUNNING | CONVERTER_ON;
        state.speedReference = 3000;
        state.actual.current = 321;
        startDevice(state, DEVICES[3].protocolClass, DEVICES[3].logicCode);
        fillWithMarkers();
    }
    // Called by the test itself and not by SetUp(), so that the data set can be recorded before
    // the first fault.
    void inject()
    {
        sDevSimFault fault;
        fault.count = GetParam().count;
        sim().injectFault(GetParam().fault, fault);
    }
};

TEST_P(CqvnProtocol2Faults, FailedReadsLeaveTheDataSetAsItWas)
{
    const sSnapshot before = snapshot();
    QList<NSTypeDef::sErrorNum> errors;
    const auto reads = std::vector<std::function<int()>>{
        [this]() { return protocol().getWduParam(); },
        [this]() { return protocol().getWduCtrlSrc(); },
        [this]() { return protocol().getPassword(); },
        [this, &errors]() { return protocol().getErrorList(&errors); },
    };
    // Expected results in the order of the calls above: the two parameter reads report 141, the
    // password and error list reads report 1.
    const int failures[] = {141, 141, 1, 1};
    for (size_t i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE(i);
        inject();
        EXPECT_EQ(reads[i](), failures[i]);
        // Removes what is left of the fault count, so that each read starts with the same number
        // of faults.
        sim().clearFaults();
    }
    EXPECT_TRUE(errors.isEmpty());
    // One comparison after all four reads is enough, since a change made by any of them would
    // still be there.
    EXPECT_EQ(snapshot(), before);
}

// A failed status read also marks the link as offline, apart from leaving the values alone.
TEST_P(CqvnProtocol2Faults, FailedStatusReadStoresNoActualValue)
{
    const sSnapshot before = snapshot();
    inject();
    EXPECT_EQ(protocol().readActStatus(), 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(link().getOnlineState());
}

INSTANTIATE_TEST_SUITE_P(Devsim, CqvnProtocol2Faults, testing::Values(
    sFaultCase{"badChecksum", EDevSimFault::BadChecksum, 8},
    sFaultCase{"wrongCounter", EDevSimFault::WrongCounter, 8},
    sFaultCase{"longAnswer", EDevSimFault::LongAnswer, 8},
    sFaultCase{"refused", EDevSimFault::Nak, 8}),
    [](const auto &info) { return std::string(info.param.name); });

class CqvnProtocol2Robust : public CProtocolTestFixture
{
protected:
    void SetUp() override
    {
        CProtocolTestFixture::SetUp();
        m_state = stateOf(DEVICES[3]);
        m_state.parameterBlock = pattern(CqvnProtocol2::PARAMETER_WRITE_LENGTH, 9);
        startDevice(m_state, DEVICES[3].protocolClass, DEVICES[3].logicCode);
    }
    // Checks every field of the block against the state the drive was started with, which these
    // tests don't change.
    void expectBlockInDataSet()
    {
        for (const sField &field : parameterFields())
            EXPECT_EQ(wdu(field.id), decoded(m_state.parameterBlock, field)) << field.id;
    }

    sDevSimState m_state;
};

// One silent answer is fewer than the tries of an exchange, so the call still returns 0 and the
// caller sees nothing of the loss.
TEST_F(CqvnProtocol2Robust, LostAnswerIsRecoveredByTheRetry)
{
    fillWithMarkers();
    sDevSimFault once;
    once.count = 1;
    sim().injectFault(EDevSimFault::Silent, once);
    ASSERT_EQ(protocol().getWduParam(), 0);
    expectBlockInDataSet();
}

// Repeats the read under noise and accepts two outcomes: the complete and correct block, or result
// 141 with the data set untouched.
TEST_F(CqvnProtocol2Robust, CorruptedBytesNeverLandInTheDataSet)
{
    sDevSimFault noise;
    noise.rate = 0.01;
    sim().injectFault(EDevSimFault::CorruptBytes, noise);
    int accepted = 0;
    for (int read = 0; read < 12; ++read) {
        // The markers are renewed in each round, or a block stored earlier would pass as the
        // result of this read.
        fillWithMarkers();
        const sSnapshot before = snapshot();
        const int result = protocol().getWduParam();
        if (result == 0) {
            ++accepted;
            expectBlockInDataSet();
        } else {
            EXPECT_EQ(result, 141);
            EXPECT_EQ(snapshot(), before);
        }
    }
    // Without at least one successful read the check of accepted blocks would never have run.
    EXPECT_GT(accepted, 0);
}

// Back to 19200 Bd while the drive is still at the link's rate: a lost request is sent again
// at that rate, so both ends change together.
TEST_F(CqvnProtocol2Robust, RateChangeToTheFallBackRateIsSentAgainWhenItIsLost)
{
    int baud = 115200;
    ASSERT_EQ(protocol().setBoudRate(baud), 0);
    ASSERT_EQ(sim().baudRate(), 115200);
    // The fault is tied to the baud rate command and strikes once, so the request is lost and its
    // repetition gets through.
    sDevSimFault once;
    once.count = 1;
    once.index = CMD_BAUD_RATE;
    sim().injectFault(EDevSimFault::LoseRequest, once);
    sim().clearRecords();
    baud = 19200;
    ASSERT_EQ(protocol().setBoudRate(baud), 0);
    EXPECT_EQ(sim().counters().requestsLost, 1);
    EXPECT_EQ(sim().requestLog().size(), 1) << "the request sent again is taken";
    EXPECT_EQ(sim().baudRate(), 19200);
    EXPECT_EQ(protocol().readActStatus(), 0);
    EXPECT_EQ(sim().counters().bytesDropped, 0);
}

TEST_F(CqvnProtocol2Robust, SlowSilentDeviceLeavesTheDataSetAsItWas)
{
    fillWithMarkers();
    const sSnapshot before = snapshot();
    // A fault without a count is used here, so that no retry gets an answer and both calls have to
    // give up.
    sim().injectFault(EDevSimFault::Silent);
    EXPECT_EQ(protocol().getWduParam(), 141);
    EXPECT_EQ(protocol().readActStatus(), 1);
    EXPECT_EQ(snapshot(), before);
}
} // namespace
