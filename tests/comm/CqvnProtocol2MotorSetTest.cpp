/*
 * Checks how motor data sets travel between the data set and a simulated drive, using a second
 * description of the word coding that is kept apart from the protocol class. codingOf() picks
 * factor, sign and type for each word, decodedWord() and encodedValue() apply them in the two
 * directions, and the tests compare the results with what the protocol stored or sent. The device
 * tests first call start(), which fills the drive with known blocks and keeps a copy to compare
 * against. The single-value tests carry hand-worked words instead, and the scripted tests queue
 * answers in the order in which the protocol will ask. Most checks rest on markers or cleared
 * blocks, so that a value nobody wrote can't pass as a correct one.
 */
#include "CProtocolTestFixture.h"

#include "CqvnProtocol2.h"
#include "E2180Command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace NProtocolTest;

namespace
{
// One block is 2 leading bytes, 34 words of 2 bytes and 16 name bytes. The name therefore starts
// at 2 + 68 = 70 and the block ends at 70 + 16 = 86; these constants have to change together.
constexpr int SET_LENGTH = 86;
constexpr int WORDS = 34;
constexpr int NAME = 70;
constexpr int NAME_LENGTH = 16;
constexpr int FAST_BAUD = 115200;

// How a variant codes motor-data id i: the stored value is the word (signed or unsigned)
// times the factor, kept as an integer (truncated toward zero) or a double.
struct sWordCoding
{
    // The sign matters only when a word is decoded: 0xFFFF is -1 if signed and 65535 if not.
    // Encoding keeps the low 16 bits in both cases.
    bool isSigned = true;
    double factor = 1.0;
    bool isDouble = false;
};
using Coding = std::array<sWordCoding, WORDS>;

// Builds the table in layers: the struct's defaults (signed integer, factor 1), then the entries
// shared by the variants, then the overrides of one class. The switch has to stay last, since its
// entries replace shared ones. Ids that no line names, such as 1, 2, 6 and 33, keep the defaults.
Coding codingOf(EProtocolClass protocolClass)
{
    Coding c;
    for (int id = 13; id <= 32; ++id)
        c[id] = {true, 1.0, true};
    c[0] = {false, 10.0, false};
    c[3] = c[4] = c[5] = {true, 0.01, true};
    c[7] = {false, 1.0, false};
    c[8] = {true, 0.1, true};
    c[10] = {true, 10.0, false};
    c[12] = {true, 100.0, false};
    switch (protocolClass) {
    case EProtocolClass::V1_800523:
        // Factor 0.1 kept as an integer drops the tenths: word 125 reads as 12. These two ids are
        // why isLossless() exists.
        c[9] = c[19] = {true, 0.1, false};
        for (int id = 13; id <= 16; ++id)
            c[id] = {true, 0.1, true};
        c[17] = c[18] = {true, 1.0, false};
        break;
    case EProtocolClass::V1_826400:
        c[25] = {true, 0.01, true};
        break;
    case EProtocolClass::V2:
        // Here id 0 has no factor of ten and id 7 is signed, the reverse of the shared sign for id
        // 7. The loop below also removes the factors 10 and 100 that ids 10 and 12 got above.
        c[0] = {false, 1.0, false};
        c[7] = {true, 1.0, false};
        c[8] = {true, 0.01, true};
        for (int id = 9; id <= 12; ++id)
            c[id] = {true, 1.0, true};
        break;
    default:
        break;
    }
    return c;
}

CEditValue decodedWord(quint16 word, const sWordCoding &coding)
{
    // The cast to qint16 has to come before the multiplication, or 0xFFFE with factor 10 would
    // give 655340 instead of -20.
    const double value = (coding.isSigned ? double(qint16(word)) : double(word)) * coding.factor;
    return coding.isDouble ? CEditValue(value) : CEditValue(int(std::trunc(value)));
}

/// The word a value goes out as: the inverse of the factor, truncated toward zero.
quint16 encodedValue(const CEditValue &value, const sWordCoding &coding)
{
    const double number = coding.isDouble ? value.getDouble() : double(value.getInt());
    // A product such as 123 * 0.01 may divide back to slightly less than 123, and truncation would
    // then give 122. The nudge of 1e-6 points away from zero, so it works for negative numbers
    // too. The step through qint64 lets large values wrap to their low 16 bits: 700000 / 10 =
    // 70000 becomes 4464.
    return quint16(qint64(std::trunc(number / coding.factor + (number < 0 ? -1e-6 : 1e-6))));
}

// Tells whether a word survives being read and written back. Factors of 1 or more give whole
// numbers, and a double keeps the fraction; a factor of 0.1 stored as an integer turns word 125
// into 12 and then into 120.
bool isLossless(const sWordCoding &coding)
{
    return coding.factor >= 1.0 || coding.isDouble;
}

// Gives each set its own content, because salt * 10 + set differs for every set below ten, so
// swapped sets are noticed. Set 0 gets a name that fills all 16 bytes and leaves no room for a
// closing zero; the others are padded with zeros.
QByteArray motorSetBlock(int set, int salt)
{
    QByteArray block = pattern(SET_LENGTH, salt * 10 + set);
    block[0] = 0;
    block[1] = char(set);
    const QByteArray name = set == 0 ? QByteArray("ABCDEFGHIJKLMNOP")
                                     : QByteArray("Motor ") + QByteArray::number(set);
    block.replace(NAME, NAME_LENGTH, name.leftJustified(NAME_LENGTH, '\0'));
    return block;
}

// Narrows the shared device list to the entries these tests can run on: not protocol 1, and with
// motor sets.
std::vector<sDeviceCase> motorSetDevices()
{
    std::vector<sDeviceCase> devices;
    for (const sDeviceCase &device : DEVICES) {
        if (!isProtocol1(device) && hasMotorSets(device))
            devices.push_back(device);
    }
    return devices;
}

class CqvnProtocol2MotorSets : public CProtocolTestFixture,
                               public testing::WithParamInterface<sDeviceCase>
{
protected:
    // Has to run first in a test, since it fills m_original as well as the drive. The rate is
    // raised after the start because pacing makes every byte take its wire time, and eight blocks
    // at a lower rate would take longer.
    void start()
    {
        sDevSimState state = stateOf(GetParam());
        for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set)
            state.motorSets[set] = motorSetBlock(set, GetParam().logicCode % 97);
        m_original = state.motorSets;
        sDevSimConfig paced = fastConfig();
        paced.pacing = true;                            // real wire time, at the fastest rate
        startDevice(state, GetParam().protocolClass, GetParam().logicCode, paced);
        int baud = FAST_BAUD;
        ASSERT_EQ(protocol().setBoudRate(baud), 0);
        ASSERT_EQ(baud, FAST_BAUD);
    }
    Coding coding() const { return codingOf(GetParam().protocolClass); }
    // Compares one whole set in the data set with a raw block. Word id lies at 2 + 2 * id, so id
    // 33 ends right before the name at 70. The name goes through data() and so stops at its first
    // zero byte, which leaves out the padding; QByteArray supplies that zero itself when the name
    // fills all 16 bytes.
    void expectSetInDataSet(int set, const QByteArray &block)
    {
        for (int id = 0; id < WORDS; ++id) {
            EXPECT_EQ(motor(id, set), decodedWord(u16At(block, 2 + 2 * id), coding()[id]))
                << "set " << set << " id " << id;
        }
        EXPECT_EQ(motor(34, set),
                  CEditValue(QString::fromLatin1(block.mid(NAME, NAME_LENGTH).data())))
            << "set " << set;
    }

    // The blocks as the drive held them at the start, still available after a test has cleared or
    // rewritten the drive's own.
    std::array<QByteArray, NSDataConst::MOTOR_SETS> m_original;
};

TEST_P(CqvnProtocol2MotorSets, AllEightSetsArriveScaledAndTheActiveSetIsSelectedAgain)
{
    start();
    fillWithMarkers();
    // The set to select at the end is taken from entry 66. It is written after the markers, which
    // would otherwise replace it.
    setWdu(66, CEditValue(4));
    ASSERT_EQ(protocol().getMotorParam(), 0);
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set)
        expectSetInDataSet(set, m_original[set]);
    EXPECT_EQ(motor(34, 0), CEditValue(QStringLiteral("ABCDEFGHIJKLMNOP")));
    EXPECT_EQ(sim().state().activeMotorSet, 4);
}

// Reads all sets, wipes the drive's blocks and writes the sets back, so a block that was never
// sent would stay zero and fail.
TEST_P(CqvnProtocol2MotorSets, WrittenSetHoldsWhatTheDataSetHeld)
{
    start();
    ASSERT_EQ(protocol().getMotorParam(), 0);
    ASSERT_TRUE(sim().modifyState([](sDevSimState &s) {
        for (QByteArray &block : s.motorSets)
            block.fill('\0');
    }));
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set)
        ASSERT_EQ(protocol().writeMotorDataToDevice(set), 0) << set;
    const sDevSimState state = sim().state();
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        SCOPED_TRACE(set);
        const QByteArray &block = state.motorSets[set];
        EXPECT_EQ(quint8(block[1]), set);
        for (int id = 0; id < WORDS; ++id) {
            // The expected word is computed from the data set and not from the old block, because
            // a coding that loses tenths can't give the old word back. Lossless words are compared
            // with the original as well.
            EXPECT_EQ(u16At(block, 2 + 2 * id), encodedValue(motor(id, set), coding()[id]))
                << "id " << id;
            if (isLossless(coding()[id])) {
                EXPECT_EQ(u16At(block, 2 + 2 * id), u16At(m_original[set], 2 + 2 * id))
                    << "id " << id << " must come back unchanged";
            }
        }
        // Compares the name as raw bytes, which includes the zero padding that a comparison as
        // text would skip.
        EXPECT_EQ(block.mid(NAME).toHex(' '), m_original[set].mid(NAME).toHex(' '));
    }
}

// With noise on the line a read may succeed or fail, but each set has to be stored completely or
// not at all. The fault is injected after start(), so the change of baud rate runs undisturbed.
TEST_P(CqvnProtocol2MotorSets, DamagedBytesNeverGiveAWrongMotorValue)
{
    start();
    sDevSimFault noise;
    noise.rate = 0.01;
    sim().injectFault(EDevSimFault::CorruptBytes, noise);
    fillWithMarkers();
    const sSnapshot before = snapshot();
    const int result = protocol().getMotorParam();
    EXPECT_TRUE(result == 0 || result == 144) << result;
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        // The name serves as the sign of whether a set was stored. If it still holds its marker,
        // every value of that set must hold its marker too; otherwise the whole set has to match
        // the drive.
        if (motor(34, set) == before.motor[set][34]) {
            for (int id = 0; id < NSDataConst::MOTOR_DATA_COUNT; ++id)
                EXPECT_EQ(motor(id, set), before.motor[set][id]) << "set " << set;
        } else {
            expectSetInDataSet(set, m_original[set]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, CqvnProtocol2MotorSets, testing::ValuesIn(motorSetDevices()),
                         caseName);

// One value through the wire and back.
struct sWordCase
{
    // The word is what the drive must receive, and readBack is what the data set must hold after
    // the next read; it differs from value wherever truncation or wrapping loses something.
    const char *name;
    EProtocolClass protocolClass;
    int id;
    CEditValue value;
    quint16 word;
    CEditValue readBack;
};

class CqvnProtocol2MotorWord : public CProtocolTestFixture,
                               public testing::WithParamInterface<sWordCase>
{
};

TEST_P(CqvnProtocol2MotorWord, GoesOutTruncatedAndComesBackScaled)
{
    const sWordCase &c = GetParam();
    // This first choice just gives the copy a valid start. The loop runs to its end, so the last
    // device of the wanted class is the one used.
    sDeviceCase device = DEVICES[3];
    for (const sDeviceCase &candidate : DEVICES) {
        if (candidate.protocolClass == c.protocolClass)
            device = candidate;
    }
    startDevice(device);
    setMotor(c.id, 5, c.value);
    ASSERT_EQ(protocol().writeMotorDataToDevice(5), 0);
    const QByteArray block = sim().state().motorSets[5];
    EXPECT_EQ(u16At(block, 0), 0x0005) << "byte 0 zero, byte 1 the set";
    EXPECT_EQ(u16At(block, 2 + 2 * c.id), c.word);
    // Reading again replaces the value set above with the decoded word, so the last check sees the
    // drive's copy: 12345 goes out as 1234 and returns as 12340.
    ASSERT_EQ(protocol().getMotorParam(), 0);
    EXPECT_EQ(motor(c.id, 5), c.readBack);
}

// The cases sit at the edges of the coding: truncation toward zero for both signs (-25 with factor
// 10 gives -2, so 0xFFFE), wrapping at 16 bits, and the same word read as signed or unsigned.
// Expected fractions are written as products such as 123 * 0.01, because the literal 1.23 need not
// be the same double.
INSTANTIATE_TEST_SUITE_P(Edges, CqvnProtocol2MotorWord, testing::Values(
    sWordCase{.name = "v1RatedSpeed", .protocolClass = EProtocolClass::V1, .id = 0,
              .value = CEditValue(12345), .word = 0x04D2, .readBack = CEditValue(12340)},
    sWordCase{.name = "v1RatedSpeedTooLarge", .protocolClass = EProtocolClass::V1, .id = 0,
              .value = CEditValue(700000), .word = 4464, .readBack = CEditValue(44640)},
    sWordCase{.name = "v1Sensor", .protocolClass = EProtocolClass::V1, .id = 12,
              .value = CEditValue(250), .word = 2, .readBack = CEditValue(200)},
    sWordCase{.name = "v1ZeroSpeedNegative", .protocolClass = EProtocolClass::V1, .id = 10,
              .value = CEditValue(-25), .word = 0xFFFE, .readBack = CEditValue(-20)},
    sWordCase{.name = "v1RatedCurrent", .protocolClass = EProtocolClass::V1, .id = 3,
              .value = CEditValue(1.239), .word = 123, .readBack = CEditValue(123 * 0.01)},
    sWordCase{.name = "v1RatedCurrentOfARead", .protocolClass = EProtocolClass::V1, .id = 4,
              .value = CEditValue(123 * 0.01), .word = 123, .readBack = CEditValue(123 * 0.01)},
    sWordCase{.name = "v1EncoderUnsigned", .protocolClass = EProtocolClass::V1, .id = 7,
              .value = CEditValue(65535), .word = 0xFFFF, .readBack = CEditValue(65535)},
    sWordCase{.name = "v1PolesSigned", .protocolClass = EProtocolClass::V1, .id = 6,
              .value = CEditValue(65535), .word = 0xFFFF, .readBack = CEditValue(-1)},
    sWordCase{.name = "v1VariantParameter", .protocolClass = EProtocolClass::V1, .id = 20,
              .value = CEditValue(-7.9), .word = 0xFFF9, .readBack = CEditValue(-7.0)},
    sWordCase{.name = "v1_800523Tolerance", .protocolClass = EProtocolClass::V1_800523, .id = 9,
              .value = CEditValue(12), .word = 120, .readBack = CEditValue(12)},
    sWordCase{.name = "v1_800523VariantTenths", .protocolClass = EProtocolClass::V1_800523,
              .id = 14, .value = CEditValue(2.35), .word = 23, .readBack = CEditValue(23 * 0.1)},
    sWordCase{.name = "v1_826400Hundredths", .protocolClass = EProtocolClass::V1_826400, .id = 25,
              .value = CEditValue(0.57), .word = 57, .readBack = CEditValue(57 * 0.01)},
    sWordCase{.name = "v1_826400OtherVariant", .protocolClass = EProtocolClass::V1_826400,
              .id = 24, .value = CEditValue(0.57), .word = 0, .readBack = CEditValue(0.0)},
    sWordCase{.name = "v2RatedSpeed", .protocolClass = EProtocolClass::V2, .id = 0,
              .value = CEditValue(65535), .word = 0xFFFF, .readBack = CEditValue(65535)},
    sWordCase{.name = "v2Tolerance", .protocolClass = EProtocolClass::V2, .id = 9,
              .value = CEditValue(7.9), .word = 7, .readBack = CEditValue(7.0)},
    sWordCase{.name = "v2Slip", .protocolClass = EProtocolClass::V2, .id = 8,
              .value = CEditValue(0.29), .word = 29, .readBack = CEditValue(29 * 0.01)},
    sWordCase{.name = "v2EncoderSigned", .protocolClass = EProtocolClass::V2, .id = 7,
              .value = CEditValue(-3), .word = 0xFFFD, .readBack = CEditValue(-3)}),
    [](const auto &info) { return std::string(info.param.name); });

using CqvnProtocol2MotorSet = CProtocolTestFixture;

// The text has 20 characters and the field 16 bytes, so the cut name fills the field without a
// closing zero and must still read back without stray characters.
TEST_F(CqvnProtocol2MotorSet, MotorNameIsCutToSixteenCharacters)
{
    startDevice(DEVICES[3]);
    setMotor(34, 2, CEditValue(QStringLiteral("TwentyCharacterName!")));
    ASSERT_EQ(protocol().writeMotorDataToDevice(2), 0);
    EXPECT_EQ(sim().state().motorSets[2].mid(NAME), QByteArray("TwentyCharacterN"));
    ASSERT_EQ(protocol().getMotorParam(), 0);
    EXPECT_EQ(motor(34, 2), CEditValue(QStringLiteral("TwentyCharacterN")));
}

// The values -1 and 8 lie directly beside the valid range. Result 1 together with a telegram count
// of zero shows that the set is checked before anything is sent.
TEST_F(CqvnProtocol2MotorSet, MotorSetOutsideZeroToSevenIsNotSent)
{
    startDevice(DEVICES[3]);
    for (const int set : {-1, 8})
        EXPECT_EQ(protocol().writeMotorDataToDevice(set), 1);
    EXPECT_EQ(sim().counters().telegramsAccepted, 0);
}

// The fake device answers the selections and reads in order; set 3 cannot be selected.
class CqvnProtocol2MotorScript : public CProtocolTestFixture
{
protected:
    void SetUp() override
    {
        CProtocolTestFixture::SetUp();
        startFake(EProtocolClass::V1);
        fillWithMarkers();
        // Differs from the last set that is read, so the final request shows whether this set is
        // selected or set 7 is just left active.
        setWdu(66, CEditValue(6));
    }
    // Queues the answers in the order of the requests: for each set an acknowledgement of the
    // selection, then its block. A refused set gets a single entry because no read follows it.
    // With -1 no set fails. The answer to the closing selection is left to the caller.
    void scriptSets(int failingSet)
    {
        for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
            if (set == failingSet) {
                fakeRefuse();
                continue;
            }
            fakeAcknowledge();
            QByteArray block(SET_LENGTH, '\0');
            put16(block, 2 + 2 * 1, 100 + set);             // acceleration
            fakeAnswer(block);
        }
    }
};

// One refused selection makes the whole call return 144, yet the other sets are still loaded. Set
// 3 keeps its marker -8301 while set 4, for example, holds 104.
TEST_F(CqvnProtocol2MotorScript, FailedSelectionSkipsOnlyThatSet)
{
    scriptSets(3);
    fakeAcknowledge();
    EXPECT_EQ(protocol().getMotorParam(), 144);
    for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
        EXPECT_EQ(motor(1, set), set == 3 ? CEditValue(-8301) : CEditValue(100 + set))
            << "set " << set;
    }
    const QList<QByteArray> requests = fakeRequests();
    ASSERT_FALSE(requests.isEmpty());
    // Byte 5 of a request is the command and byte 6 the first data byte, here the number of the
    // selected set.
    EXPECT_EQ(requests.last().mid(5, 2), QByteArray::fromHex("1B06")) << "the active set again";
}

// By the time the active set is selected again all blocks have been stored, so a refusal there
// leaves the result at 0 and set 7 at 100 + 7.
TEST_F(CqvnProtocol2MotorScript, FailedFinalSelectionIsNotAFailure)
{
    scriptSets(-1);
    fakeRefuse();
    EXPECT_EQ(protocol().getMotorParam(), 0);
    EXPECT_EQ(motor(1, 7), CEditValue(107));
}
} // namespace
