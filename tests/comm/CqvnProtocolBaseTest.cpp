/*
 * Exercises the shared protocol base: conversion of raw words, a running mean, the status bits,
 * the device information and the online and boot-loader probes. The conversions are called
 * directly on a probe object that writes into the fixture's data, where the tests read the result
 * back. Link reads go either through queued fake answers, which fix the exact bytes, or through a
 * simulated device whose state is set before it starts. Tests that expect no change put in markers
 * or take a snapshot first and compare afterwards.
 */
#include "CProtocolTestFixture.h"

#include "CqvnProtocolBase.h"
#include "E2180Command.h"

#include <gtest/gtest.h>

using namespace NProtocolTest;

namespace
{
// The protected conversions, reachable for tests.
class CProtocolBaseProbe : public CqvnProtocolBase
{
public:
    using CqvnProtocolBase::CqvnProtocolBase;
    using CqvnProtocolBase::getCurrentAvgValue;
    using CqvnProtocolBase::setSoftwareStatus;
};

class CqvnProtocolBaseConversion : public CProtocolTestFixture
{
protected:
    // Built on first use and then kept for the test, so samples given to the mean in one call
    // still count in the next. It shares m_data with the fixture, which is how rnt() and motor()
    // see what it stores.
    CProtocolBaseProbe &probe()
    {
        if (!m_probe)
            m_probe = std::make_unique<CProtocolBaseProbe>(nullptr, m_data.get());
        return *m_probe;
    }

    std::unique_ptr<CProtocolBaseProbe> m_probe;
};

// One conversion: type is a plain int that is cast to EDataType, and stored is compared only when
// result is 0.
struct sU16Case
{
    const char *name;
    quint16 raw;
    double factor;
    int type;
    int result;
    CEditValue stored;
};

class CqvnProtocolBaseU16 : public CqvnProtocolBaseConversion,
                            public testing::WithParamInterface<sU16Case>
{
};

TEST_P(CqvnProtocolBaseU16, StoresTheWireWordInTheWidthOfItsType)
{
    const sU16Case &c = GetParam();
    // A string that no numeric conversion can produce, so a refused type that still wrote
    // something would be noticed.
    const CEditValue before(QStringLiteral("untouched"));
    setMotor(5, 3, before);
    EXPECT_EQ(probe().setU16ToData(CMotorData(5), c.raw, c.factor, EDataType(c.type), 3),
              c.result);
    EXPECT_EQ(motor(5, 3), c.result == 0 ? c.stored : before);
}

// The type decides how the word is read before scaling: 0xFFFF is 65535 for type 10 but -1 for
// types 11 and 12. The scaled value is cut, not rounded: 65535 * 0.5 = 32767.5 gives 32767, and
// -0.5 gives 0. Narrow types keep the low bits: 300 is 0x012C, which leaves 0x2C = 44, and 0x8000
// * 4 = 0x20000 leaves 0 in 16 bits. Type 8 is held in a signed short, so 65535 shows as -1.
INSTANTIATE_TEST_SUITE_P(Types, CqvnProtocolBaseU16, testing::Values(
    sU16Case{.name = "u16AllOnes", .raw = 0xFFFF, .factor = 1.0, .type = 8, .result = 0,
             .stored = CEditValue(short(-1))},
    sU16Case{.name = "s16AllOnes", .raw = 0xFFFF, .factor = 1.0, .type = 9, .result = 0,
             .stored = CEditValue(short(-1))},
    sU16Case{.name = "u32AllOnes", .raw = 0xFFFF, .factor = 1.0, .type = 10, .result = 0,
             .stored = CEditValue(65535)},
    sU16Case{.name = "s32AllOnes", .raw = 0xFFFF, .factor = 1.0, .type = 11, .result = 0,
             .stored = CEditValue(-1)},
    sU16Case{.name = "doubleAllOnes", .raw = 0xFFFF, .factor = 1.0, .type = 12, .result = 0,
             .stored = CEditValue(-1.0)},
    sU16Case{.name = "s32HalfTruncatesTowardZero", .raw = 0xFFFF, .factor = 0.5, .type = 11,
             .result = 0, .stored = CEditValue(0)},
    sU16Case{.name = "u32Half", .raw = 0xFFFF, .factor = 0.5, .type = 10, .result = 0,
             .stored = CEditValue(32767)},
    sU16Case{.name = "u8KeepsTheLowByte", .raw = 300, .factor = 1.0, .type = 6, .result = 0,
             .stored = CEditValue(qint8(44))},
    sU16Case{.name = "s8OfANegativeWord", .raw = 0xFF9C, .factor = 1.0, .type = 7, .result = 0,
             .stored = CEditValue(qint8(-100))},
    sU16Case{.name = "u16ScaledKeepsTheLowBits", .raw = 0x8000, .factor = 4.0, .type = 8,
             .result = 0, .stored = CEditValue(short(0))},
    sU16Case{.name = "s32TimesTen", .raw = 0xFFFE, .factor = 10.0, .type = 11, .result = 0,
             .stored = CEditValue(-20)},
    sU16Case{.name = "doubleHundredths", .raw = 123, .factor = 0.01, .type = 12, .result = 0,
             .stored = CEditValue(123 * 0.01)},
    sU16Case{.name = "typeFiveStoresNothing", .raw = 0x1234, .factor = 1.0, .type = 5, .result = 1,
             .stored = CEditValue(0)},
    sU16Case{.name = "stringTypeStoresNothing", .raw = 0x1234, .factor = 1.0, .type = 14,
             .result = 1, .stored = CEditValue(0)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CqvnProtocolBaseConversion, StatusWordSetsItsThirteenRunTimeBits)
{
    // Entry i of bits belongs to run-time value 19 + i. Entry 7, run-time 26, works the other way
    // round: it is 1 for a zero word and drops to 0 in the row 0x00018200, which also sets 22 and
    // 23.
    struct sCase { quint32 word; std::array<int, 13> bits; };     // run-time 19 to 31
    const sCase cases[] = {
        {.word = 0x00400000, .bits = {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {.word = 0x00000000, .bits = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {.word = 0xFFFFFFFF, .bits = {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
        {.word = 0x00200000, .bits = {0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {.word = 0x00020000, .bits = {0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {.word = 0x00018200, .bits = {0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {.word = 0x00003100, .bits = {0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0}},
        {.word = 0x00000036, .bits = {0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1, 1}},
        // bits that carry no run-time value
        {.word = 0xFF8C4CC9, .bits = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
    };
    for (const sCase &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word);
        // All rows write to the same data, so a row must also clear what the one before it set:
        // after the all-ones word, 0x00200000 has to leave only 20 and 26 at 1.
        probe().setSoftwareStatus(c.word);
        for (int i = 0; i < 13; ++i)
            EXPECT_EQ(rnt(19 + i), CEditValue(c.bits[i])) << "run-time " << 19 + i;
    }
}

// The sum is divided by ten from the first sample on: 500 * 0.01 / 10 = 0.5, and only ten samples
// of 500 reach 5.0. The eleventh overwrites the oldest slot, which leaves nine samples of 500 and
// gives 4.5; the twelfth, -1000, gives (4000 - 1000) * 0.01 / 10 = 3.0.
TEST_F(CqvnProtocolBaseConversion, CurrentMeanCountsUnfilledSlotsAsZeroAndWrapsAfterTen)
{
    probe().getCurrentAvgValue(500);
    EXPECT_EQ(rnt(1), CEditValue(500 * 0.01 / 10));
    for (int sample = 2; sample <= 10; ++sample)
        probe().getCurrentAvgValue(500);
    EXPECT_DOUBLE_EQ(rnt(1).getDouble(), 5.0);
    probe().getCurrentAvgValue(0);                      // replaces the first sample
    EXPECT_DOUBLE_EQ(rnt(1).getDouble(), 4.5);
    probe().getCurrentAvgValue(-1000);
    EXPECT_DOUBLE_EQ(rnt(1).getDouble(), (8 * 500 + 0 - 1000) * 0.01 / 10);
    EXPECT_EQ(rnt(1).type(), CEditValue::TYPE_DOUBLE);
}

TEST_F(CqvnProtocolBaseConversion, NewObjectStartsANewMean)
{
    for (int sample = 0; sample < 10; ++sample)
        probe().getCurrentAvgValue(300);
    // Shares the data with the first object but not its samples: carried-over samples would give
    // 3.0 here instead of 0.3.
    CProtocolBaseProbe other(nullptr, m_data.get());
    other.getCurrentAvgValue(300);
    EXPECT_DOUBLE_EQ(rnt(1).getDouble(), 0.3);
}

// The worked example of the device information, byte for byte.
TEST_F(CqvnProtocolBaseConversion, DeviceInformationOfTheWorkedExample)
{
    startFake(EProtocolClass::Base);
    // The version is sent high byte first, 012C = 300. The year counts from 1900, so 6F = 111
    // gives 2011, with month 03 and day 0C = 12 behind it. The last six bytes are a blank, X1 and
    // zero bytes, of which only X1 stays.
    fakeAnswer(QByteArray::fromHex("000302" "0A00012C006F030C" "41424344" "205831000000"));
    ASSERT_EQ(protocol().getWduInfos(), 0);
    EXPECT_EQ(device(11), CEditValue(qint8(3)));
    EXPECT_EQ(device(12), CEditValue(qint8(2)));
    EXPECT_EQ(device(13), CEditValue(qint8(10)));
    EXPECT_EQ(device(15), CEditValue(short(300)));
    EXPECT_EQ(device(16), CEditValue(QStringLiteral("12.3.2011")));
    EXPECT_EQ(device(17), CEditValue(QStringLiteral("AB")));
    EXPECT_EQ(device(18), CEditValue(QStringLiteral("CD")));
    EXPECT_EQ(device(19), CEditValue(QStringLiteral("X1")));
    EXPECT_EQ(fakeRequests().value(0), QByteArray::fromHex("06016B016637F0"));
}

TEST_F(CqvnProtocolBaseConversion, ShortNameEndsAtItsZeroByte)
{
    startFake(EProtocolClass::Base);
    fakeAnswer(QByteArray::fromHex("000302" "0A00012C006F030C" "41004344" "000000000000"));
    ASSERT_EQ(protocol().getWduInfos(), 0);
    EXPECT_EQ(device(17), CEditValue(QStringLiteral("A")));
    EXPECT_EQ(device(19), CEditValue(QString()));
}

// A plain protocol object stands for an unknown device: only the shared reads talk.
TEST_F(CqvnProtocolBaseConversion, PlainObjectSendsNothingForItsFixedResults)
{
    startFake(EProtocolClass::Base);
    int baud = 115200;
    QList<NSTypeDef::sErrorNum> errors;
    EXPECT_EQ(protocol().getProtocollType(), -1);
    EXPECT_EQ(protocol().readActStatus(), 1);
    EXPECT_EQ(protocol().setBoudRate(baud), 1);
    EXPECT_EQ(protocol().getMotorParam(), 1);
    EXPECT_EQ(protocol().getWduParam(), 0);
    EXPECT_EQ(protocol().setWduParam(), 0);
    EXPECT_EQ(protocol().getWduCtrlSrc(), 0);
    EXPECT_EQ(protocol().setWduCtrlSrc(), 0);
    EXPECT_EQ(protocol().writeMotorDataToDevice(2), 0);
    EXPECT_EQ(protocol().setPassword(), 0);
    EXPECT_EQ(protocol().getPassword(), 0);
    EXPECT_EQ(protocol().getErrorList(&errors), 0);
    EXPECT_EQ(baud, 115200);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(m_fake->written().isEmpty());
}

class CqvnProtocolBaseDevice : public CProtocolTestFixture,
                               public testing::WithParamInterface<sDeviceCase>
{
};

TEST_P(CqvnProtocolBaseDevice, DeviceInformationIsTheDevicesIdentity)
{
    sDevSimState state = stateOf(GetParam());
    // The values differ from one another, so that swapped fields would be seen; the blanks around
    // ID7 are there to be trimmed, as value 19 shows.
    state.cpuVersion = 7;
    state.softwareVersion = 0x0231;
    state.softwareYear = 2019;
    state.softwareMonth = 11;
    state.softwareDay = 5;
    state.softwareIdent = QStringLiteral(" ID7 ");
    startDevice(state, EProtocolClass::Base, GetParam().logicCode);
    const auto dataSetBefore = snapshot().wdu;
    ASSERT_EQ(protocol().getWduInfos(), 0);
    EXPECT_EQ(snapshot().wdu, dataSetBefore) << "the identity is the link's, not the data set's";
    EXPECT_EQ(device(11), CEditValue(qint8(7)));
    EXPECT_EQ(device(12), CEditValue(qint8(state.protocolType)));
    EXPECT_EQ(device(13), CEditValue(qint8(state.printCode)));
    EXPECT_EQ(device(15), CEditValue(short(0x0231)));
    EXPECT_EQ(device(16), CEditValue(QStringLiteral("5.11.2019")));
    EXPECT_EQ(device(17), CEditValue(state.softwareName));
    EXPECT_EQ(device(18), CEditValue(state.softwareType));
    EXPECT_EQ(device(19), CEditValue(QStringLiteral("ID7")));
    EXPECT_TRUE(protocol().isDeviceOnline());
}

TEST_P(CqvnProtocolBaseDevice, BootLoaderStatusReadsTheShortDeviceInformation)
{
    sDevSimState state = stateOf(GetParam());
    state.bootLoader = true;
    startDevice(state, EProtocolClass::Base, GetParam().logicCode);
    // The markers go in before the read, so a value seen afterwards was either written by it or,
    // like 14 with its -7014, left alone.
    fillWithMarkers();
    ASSERT_EQ(protocol().readActBootloaderStatus(), 0);
    EXPECT_EQ(rnt(19), CEditValue(1));
    EXPECT_EQ(device(12), CEditValue(qint8(state.protocolType)));
    EXPECT_EQ(device(13), CEditValue(qint8(state.printCode)));
    // From here to 19 the markers are replaced by empty values, not kept: version 0, and a date of
    // day 0, month 0 and year 0 + 1900.
    EXPECT_EQ(device(15), CEditValue(short(0)));
    EXPECT_EQ(device(16), CEditValue(QStringLiteral("0.0.1900")));
    EXPECT_EQ(device(17), CEditValue(QString()));
    EXPECT_EQ(device(18), CEditValue(QString()));
    EXPECT_EQ(device(19), CEditValue(QString()));
    EXPECT_EQ(device(14), CEditValue(-7014)) << "a successful read leaves the power code";
    EXPECT_FALSE(link().getOnlineState());
    EXPECT_TRUE(protocol().isDeviceOnline()) << "the probe asks for the short form";
}

INSTANTIATE_TEST_SUITE_P(Identity, CqvnProtocolBaseDevice, testing::ValuesIn(DEVICES), caseName);

TEST_F(CqvnProtocolBaseConversion, BootLoaderStatusOfARunningFirmwareFailsAndStaysOffline)
{
    startDevice(DEVICES[3]);
    fillWithMarkers();
    const sSnapshot before = snapshot();
    EXPECT_EQ(protocol().readActBootloaderStatus(), 1);
    EXPECT_FALSE(link().getOnlineState());
    EXPECT_EQ(snapshot(), before);
}

struct sInfoFault
{
    const char *name;
    EDevSimFault fault;
};

class CqvnProtocolBaseInfoFault : public CProtocolTestFixture,
                                  public testing::WithParamInterface<sInfoFault>
{
};

// Only in the connected device's record: the data set stays as it was.
TEST_P(CqvnProtocolBaseInfoFault, FailedDeviceInformationMarksOnlyItsThreeIds)
{
    startDevice(DEVICES[3]);
    fillWithMarkers();
    // The fault is set for MAXTRAIL tries, so that repeating the request does not rescue the read.
    sDevSimFault always;
    always.count = CqvnBaseComm::MAXTRAIL;
    sim().injectFault(GetParam().fault, always);
    // Starts from the markers and gets -1 in three entries, so comparing whole snapshots also
    // shows that no other value in them was touched. The device record begins at FIRST, hence the
    // subtraction.
    sSnapshot expected = snapshot();
    for (const CWduData id : {E_WDU_CPU_VERSION, E_WDU_PRINTCODE, E_WDU_POWERCODE})
        expected.device[id - sDeviceIdentity::FIRST] = CEditValue(-1);
    EXPECT_EQ(protocol().getWduInfos(), 140);
    EXPECT_EQ(snapshot(), expected);
    // The failed read must not leave the link unusable: once the fault is gone, the next probe
    // succeeds.
    sim().clearFaults();
    EXPECT_TRUE(protocol().isDeviceOnline());
}

INSTANTIATE_TEST_SUITE_P(Faults, CqvnProtocolBaseInfoFault, testing::Values(
    sInfoFault{"badChecksum", EDevSimFault::BadChecksum},
    sInfoFault{"wrongCounter", EDevSimFault::WrongCounter},
    sInfoFault{"shortAnswer", EDevSimFault::ShortAnswer},
    sInfoFault{"refused", EDevSimFault::Nak}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CqvnProtocolBaseConversion, OnlineProbeStoresNothingAndFailsOnARefusingDevice)
{
    startDevice(DEVICES[0]);
    fillWithMarkers();
    const sSnapshot before = snapshot();
    EXPECT_TRUE(protocol().isDeviceOnline());
    sim().injectFault(EDevSimFault::Nak);
    EXPECT_FALSE(protocol().isDeviceOnline());
    // Covers both probes: neither the answered nor the refused one may store anything.
    EXPECT_EQ(snapshot(), before);
}
} // namespace
