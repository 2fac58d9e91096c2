/*
 * Tests how a data set stores motor values, reaches them through protocol-dependent universal ids,
 * checks digital input and output functions, and copies or converts values between data sets. The
 * fixture sets up a temporary installation with a catalogue, and dataSet() builds each data set
 * and gives it the logic code that selects its protocol. Most tests then run a table of cases:
 * they write known markers, perform one operation and compare whole motor sets, so a stray write
 * shows up as clearly as a missing one. The expected id tables and conversion pairs are spelled
 * out here, independent of the class under test.
 */
#include "CCustomData.h"

#include "CInstallationFixture.h"

#include "CMessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

using namespace NSDataConst;

namespace
{
// Marks a universal id without a motor id in the id tables, and a case without a stop input in the
// safety test.
constexpr int NONE = -1;
constexpr int OUTSIDE = 35;         ///< mapped, but outside the store

using MotorSet = std::array<CEditValue, MOTOR_DATA_COUNT>;
using UniversalMap = std::array<int, 16>;   ///< motor id of the universal ids 1 to 16

// The index is the universal id minus 1. Universal id 4 sits at index 3 and so reaches motor id 4
// in protocol 1 but motor id 3 in protocol 2, whose ids run without the gap at 3.
const UniversalMap PROTOCOL_1_IDS = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 19, 20, 22};
const UniversalMap PROTOCOL_2_IDS = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 33, 34, OUTSIDE};
// Only the universal ids 14 to 16 are mapped here, to the same motor ids as in protocol 2.
const UniversalMap PROTOCOL_3_IDS = {NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,
                                     NONE, NONE, NONE, NONE, NONE, 33, 34, OUTSIDE};
const UniversalMap NO_IDS = {NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,
                             NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE};

bool isText(int universalId)
{
    return universalId == NSMD_UNI::NAME || universalId == NSMD_UNI::FILE;
}

// A value that tells set and id apart; the name and file ids of both layouts hold texts.
CEditValue marker(int set, int id, int base = 0)
{
    // Unique per set and id as long as ids stay below 100: set 2, id 13 gives 213, and with base
    // 50000 it gives 50213. A value that lands in the wrong set or id therefore cannot pass for
    // the right one.
    const int number = base + set * 100 + id;
    if (id == 20 || id == 22 || id == 34)
        return CEditValue(QStringLiteral("text %1").arg(number));
    return CEditValue(number);
}

// Data sets in a temporary installation with the fixture catalogue.
class CCustomDataTest : public CInstallationFixture
{
protected:
    void SetUp() override
    {
        // An ASSERT that fails inside a called function only leaves that function, so the wrapper
        // is needed to stop SetUp() as well. The base must be set up before the catalogue is
        // installed into it.
        ASSERT_NO_FATAL_FAILURE(CInstallationFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
    }

    // The logic code is written first because the universal ids and the conversions depend on it.
    // EXPECT is used since googletest's ASSERT macros need a function that returns void.
    std::unique_ptr<CCustomData> dataSet(int logicCode)
    {
        auto data = std::make_unique<CCustomData>(m_level);
        EXPECT_EQ(data->setData(E_WDU_LOGIC_CODE, CEditValue(logicCode)), 0);
        return data;
    }
    // Takes a snapshot by value of every motor id in one set, so states before and after an
    // operation can be compared as a whole.
    static MotorSet motorSet(const CCustomData &data, int set)
    {
        MotorSet values;
        for (int id = 0; id < MOTOR_DATA_COUNT; ++id)
            values[id] = data.getData(CMotorData(id), set);
        return values;
    }
    // Writes a marker to every id of every set. Source and destination use different bases (0 and
    // 50000), which makes copied values distinguishable from those left in place.
    static void fill(CCustomData &data, int base)
    {
        for (int set = 0; set < MOTOR_SETS; ++set) {
            for (int id = 0; id < MOTOR_DATA_COUNT; ++id)
                ASSERT_EQ(data.setData(CMotorData(id), marker(set, id, base), set), 0);
        }
    }
    // Writes all eight functions to consecutive data ids from first on. Zeros are written too, so
    // nothing from the previous case remains when a data set is reused.
    static void setFunctions(CCustomData &data, const std::array<int, 8> &functions, int first)
    {
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(data.setData(CWduData(first + i), CEditValue(functions[i])), 0);
    }

    CMessageBoxRecorder m_boxes;
    EUserLevel m_level = 10;
};

struct sProtocolCase
{
    int code;
    const UniversalMap *ids;
};

// Writes through the universal id and reads through the motor id, then the other way round, so an
// error made equally in both directions cannot cancel itself out.
TEST_F(CCustomDataTest, UniversalIdsReachTheMotorIdsOfTheProtocolInBothDirections)
{
    const sProtocolCase cases[] = {
        {E_DEVICE_80_50, &PROTOCOL_1_IDS}, {E_DEVICE_80_30, &PROTOCOL_1_IDS},
        {E_DEVICE_80_70, &PROTOCOL_1_IDS}, {E_DEVICE_80_31, &PROTOCOL_2_IDS},
        {E_DEVICE_80_71, &PROTOCOL_2_IDS}, {E_DEVICE_80_99, &PROTOCOL_2_IDS},
        {E_DEVICE_82_10, &PROTOCOL_2_IDS}, {E_DEVICE_81_10, &PROTOCOL_3_IDS},
        {E_DEVICE_UNKNOWN, &NO_IDS}, {12345, &NO_IDS},
    };
    for (const sProtocolCase &c : cases) {
        const std::unique_ptr<CCustomData> data = dataSet(c.code);
        for (int universal = 1; universal <= 16; ++universal) {
            const int target = (*c.ids)[universal - 1];
            const auto id = NSMD_UNI::EMotorData(universal);
            // The first, a middle and the last valid set; set 8 is refused in the next test.
            for (const int set : {0, 5, 7}) {
                SCOPED_TRACE(testing::Message() << c.code << ": universal " << universal
                                                << " -> " << target << ", set " << set);
                const MotorSet before = motorSet(*data, set);
                const CEditValue value = isText(universal)
                                             ? CEditValue(QStringLiteral("value %1").arg(set))
                                             : CEditValue(1000 + universal + set);
                // Both kinds refuse the write and leave the set untouched, but they read
                // differently: an unmapped id gives the number 0, while an id mapped beyond the
                // store gives an empty text.
                if (target == NONE || target == OUTSIDE) {
                    EXPECT_EQ(data->setUniData(id, value, set), 1);
                    EXPECT_EQ(motorSet(*data, set), before);
                    EXPECT_EQ(data->getUniData(id, set),
                              target == NONE ? CEditValue(0) : CEditValue(QString()));
                    continue;
                }
                EXPECT_EQ(data->setUniData(id, value, set), 0);
                // Comparing the whole set proves that exactly one motor id changed.
                MotorSet expected = before;
                expected[target] = value;
                EXPECT_EQ(motorSet(*data, set), expected);

                // Differs from the value written above, which is at most 1023 when numeric, so the
                // read cannot succeed on what the first write left behind.
                const CEditValue other(2000 + universal);
                ASSERT_EQ(data->setData(CMotorData(target), other, set), 0);
                EXPECT_EQ(data->getUniData(id, set), other);
            }
        }
    }
}

// An invalid universal id reads as the number 0, whereas an invalid set reads as an empty text.
TEST_F(CCustomDataTest, UniversalIdOutsideOneToSixteenOrSetOutsideTheStoreIsRefused)
{
    const std::unique_ptr<CCustomData> data = dataSet(E_DEVICE_80_31);
    for (const int universal : {0, 17, -1, 100}) {
        SCOPED_TRACE(universal);
        const auto id = NSMD_UNI::EMotorData(universal);
        const MotorSet before = motorSet(*data, 0);
        EXPECT_EQ(data->setUniData(id, CEditValue(5), 0), 1);
        EXPECT_EQ(motorSet(*data, 0), before);
        EXPECT_EQ(data->getUniData(id, 0), CEditValue(0));
    }
    EXPECT_EQ(data->setUniData(NSMD_UNI::NMAX, CEditValue(5), 8), 1);
    EXPECT_EQ(data->setUniData(NSMD_UNI::NMAX, CEditValue(5), -1), 1);
    EXPECT_EQ(data->getUniData(NSMD_UNI::NMAX, 8), CEditValue(QString()));
}

// Used for inputs and outputs alike: position i of functions is the function assigned to input or
// output i, and position i of failing is the check result expected for it.
struct sFunctionCase
{
    const char *name;
    std::array<int, 8> functions;
    std::array<int, 8> failing;
};

// Functions above 0 may be assigned once, and 2, 3 and 4 only together, on whichever inputs. A
// fault in the group marks all its members: with {2, 3, 4, 2} the inputs holding 3 and 4 fail too,
// though each occurs once. Zero and negative values count as unassigned and may repeat.
TEST_F(CCustomDataTest, DigitalInputFunctionsConflictWhenSharedOrGroupIncomplete)
{
    const sFunctionCase cases[] = {
        {.name = "group complete", .functions = {2, 3, 4, 0, 0, 0, 0, 0},
         .failing = {0, 0, 0, 0, 0, 0, 0, 0}},
        {.name = "group incomplete", .functions = {2, 3, 0, 0, 0, 0, 0, 0},
         .failing = {1, 1, 0, 0, 0, 0, 0, 0}},
        {.name = "group spread", .functions = {0, 4, 0, 0, 2, 0, 3, 1},
         .failing = {0, 0, 0, 0, 0, 0, 0, 0}},
        {.name = "shared", .functions = {1, 1, 0, 0, 0, 0, 0, 0},
         .failing = {1, 1, 0, 0, 0, 0, 0, 0}},
        {.name = "group twice", .functions = {2, 3, 4, 2, 0, 0, 0, 0},
         .failing = {1, 1, 1, 1, 0, 0, 0, 0}},
        {.name = "distinct", .functions = {5, 1, 6, 7, 8, 9, 0, 0},
         .failing = {0, 0, 0, 0, 0, 0, 0, 0}},
        {.name = "none", .functions = {0, 0, 0, 0, 0, 0, 0, 0},
         .failing = {0, 0, 0, 0, 0, 0, 0, 0}},
        {.name = "negative", .functions = {-1, -1, 0, 0, 0, 0, 0, 0},
         .failing = {0, 0, 0, 0, 0, 0, 0, 0}},
        {.name = "last shared", .functions = {0, 0, 0, 0, 0, 0, 9, 9},
         .failing = {0, 0, 0, 0, 0, 0, 1, 1}},
    };
    const std::unique_ptr<CCustomData> data = dataSet(E_DEVICE_80_71);
    for (const sFunctionCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Input 0 is stored at data id 49, input 7 at 56.
        setFunctions(*data, c.functions, 49);
        int any = 0;
        for (int input = 0; input < 8; ++input) {
            EXPECT_EQ(data->checkDigInConf(input), c.failing[input]) << "input " << input;
            any |= c.failing[input];
        }
        // Index -1 asks for all inputs together and yields 1 as soon as one of them fails. Index 8
        // is out of range and yields 1 even when no input conflicts.
        EXPECT_EQ(data->checkDigInConf(-1), any);
        EXPECT_EQ(data->checkDigInConf(8), 1);
    }
}

// Besides sharing a function, two different load messages conflict: 5 with 6, or 8 with 5,
// wherever they are. A single 8 next to 1, 2, 3, 4, 9 and 10 is accepted.
TEST_F(CCustomDataTest, DigitalOutputFunctionsConflictWhenSharedOrTwoLoadMessages)
{
    const sFunctionCase cases[] = {
        {.name = "two load messages", .functions = {5, 6, 0, 0, 0, 0, 0, 0},
         .failing = {1, 1, 0, 0, 0, 0, 0, 0}},
        {.name = "distinct", .functions = {1, 2, 3, 4, 0, 0, 0, 0},
         .failing = {0, 0, 0, 0, 0, 0, 0, 0}},
        {.name = "shared", .functions = {1, 1, 0, 0, 0, 0, 0, 0},
         .failing = {1, 1, 0, 0, 0, 0, 0, 0}},
        {.name = "one load message", .functions = {8, 1, 2, 3, 4, 9, 10, 0},
         .failing = {0, 0, 0, 0, 0, 0, 0, 0}},
        {.name = "load messages apart", .functions = {8, 1, 2, 3, 0, 0, 0, 5},
         .failing = {1, 0, 0, 0, 0, 0, 0, 1}},
        {.name = "none", .functions = {0, 0, 0, 0, 0, 0, -3, -3},
         .failing = {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    const std::unique_ptr<CCustomData> data = dataSet(E_DEVICE_80_71);
    for (const sFunctionCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs occupy data ids 41 to 48, directly before the inputs.
        setFunctions(*data, c.functions, 41);
        int any = 0;
        for (int output = 0; output < 8; ++output) {
            EXPECT_EQ(data->checkDigOutConf(output), c.failing[output]) << "output " << output;
            any |= c.failing[output];
        }
        EXPECT_EQ(data->checkDigOutConf(-1), any);
        EXPECT_EQ(data->checkDigOutConf(8), 1);
    }
}

struct sSafetyCase
{
    const char *article;
    int inputWithStop;      ///< -1: none
    int result;
};

// The logic code is the same in every case, so the differing results come from the article number.
// An empty number gets no exemption and still needs function 5 on some input.
TEST_F(CCustomDataTest, EmergencyStopInputIsNeededExceptBySeries80Type72)
{
    const sSafetyCase cases[] = {
        {.article = "047.80.7223A", .inputWithStop = NONE, .result = 0},
        {.article = "047.80.7223A", .inputWithStop = 2, .result = 0},
        {.article = "047.80.7123A", .inputWithStop = NONE, .result = 1},
        {.article = "047.80.7123A", .inputWithStop = 3, .result = 0},
        {.article = "047.80.7123A", .inputWithStop = 7, .result = 0},
        {.article = "047.82.1015", .inputWithStop = NONE, .result = 1},
        {.article = "047.81.7215", .inputWithStop = NONE, .result = 1},
        {.article = "", .inputWithStop = NONE, .result = 1},
    };
    for (const sSafetyCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.article << " / " << c.inputWithStop);
        const std::unique_ptr<CCustomData> data = dataSet(E_DEVICE_80_71);
        ASSERT_EQ(data->initDataBase(), 0);                 // inputs 1 to 8: no function 5
        (void)data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(c.article));
        // Overwrites the functions from initDataBase() with a known one. Eight equal functions
        // would be a conflict for checkDigInConf(), but the safety check looks only for the stop
        // function.
        for (int input = 0; input < 8; ++input)
            ASSERT_EQ(data->setData(CWduData(49 + input), CEditValue(9)), 0);
        if (c.inputWithStop >= 0) {
            ASSERT_EQ(data->setData(CWduData(49 + c.inputWithStop), CEditValue(5)), 0);
        }
        EXPECT_EQ(data->checkDigInSafetyConf(), c.result);
    }
}

// The destination is the first argument and the source the second; a null pointer in either place
// gives 1.
TEST_F(CCustomDataTest, CopyNeedsBothDataSets)
{
    const std::unique_ptr<CCustomData> data = dataSet(E_DEVICE_80_31);
    EXPECT_EQ(CCustomData::copyData(nullptr, data.get()), 1);
    EXPECT_EQ(CCustomData::copyData(data.get(), nullptr), 1);
    EXPECT_EQ(CCustomData::copy1V0To2V1(nullptr, data.get()), 1);
    EXPECT_EQ(CCustomData::copy2V1To1V0(data.get(), nullptr), 1);
}

struct sSameProtocolCase
{
    int source;
    int dest;
};

// Equality is decided by protocol, not by device: different codes of one protocol copy id by id,
// and two codes without any protocol count as equal as well.
TEST_F(CCustomDataTest, CopyBetweenEqualProtocolsTakesEveryValueButNoLimit)
{
    const sSameProtocolCase cases[] = {
        {E_DEVICE_80_31, E_DEVICE_80_71}, {E_DEVICE_80_50, E_DEVICE_80_30},
        {E_DEVICE_81_10, E_DEVICE_81_10}, {E_DEVICE_UNKNOWN, 12345},
    };
    for (const sSameProtocolCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << " -> " << c.dest);
        const std::unique_ptr<CCustomData> source = dataSet(c.source);
        const std::unique_ptr<CCustomData> dest = dataSet(c.dest);
        fill(*source, 0);
        fill(*dest, 50000);
        // Set after fill(), which writes 103 to this id in set 1, above the limit of 99. The
        // destination must keep its own maximum, the largest 32-bit int.
        ASSERT_EQ(source->setDataMaxLL(CMotorData(3), 99, 1), 0);
        EXPECT_EQ(CCustomData::copyData(dest.get(), source.get()), 0);
        for (int set = 0; set < MOTOR_SETS; ++set)
            EXPECT_EQ(motorSet(*dest, set), motorSet(*source, set)) << "set " << set;
        EXPECT_EQ(dest->getMaxData(CMotorData(3), 1), 2147483647);
    }
}

struct sConversionCase
{
    const char *name;
    int source;
    int dest;
    std::vector<std::pair<int, int>> arrives;   ///< source motor id -> dest motor id
};

TEST_F(CCustomDataTest, CopyBetweenProtocolsConvertsTheCommonValues)
{
    // Pairs the motor ids that share a universal id in protocols 1 and 2; universal id 4, for
    // example, gives {4, 3}.
    const std::vector<std::pair<int, int>> common1To2 = {
        {0, 0}, {1, 1}, {2, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8},
        {10, 9}, {11, 10}, {12, 11}, {13, 12}, {20, 34}};
    std::vector<std::pair<int, int>> full1To2 = common1To2;
    // Motor ids 15 to 18 have no universal id, yet the conversion between protocols 1 and 2
    // carries them as well.
    full1To2.insert(full1To2.end(), {{15, 13}, {16, 14}, {17, 15}, {18, 16}, {19, 33}});
    std::vector<std::pair<int, int>> full2To1;
    for (const auto &[from, to] : full1To2)
        full2To1.emplace_back(to, from);

    // With protocol 3 on either side only the name arrives. Motor id 33 stays behind, although
    // universal id 14 reaches it in protocols 2 and 3.
    const sConversionCase cases[] = {
        {"1 to 2", E_DEVICE_80_50, E_DEVICE_80_31, full1To2},
        {"1 to 2 (series 82)", E_DEVICE_80_30, E_DEVICE_82_10, full1To2},
        {"2 to 1", E_DEVICE_80_71, E_DEVICE_80_70, full2To1},
        {"1 to 3", E_DEVICE_80_50, E_DEVICE_81_10, {{20, 34}}},
        {"3 to 2", E_DEVICE_81_10, E_DEVICE_80_31, {{34, 34}}},
        {"2 to 3", E_DEVICE_80_31, E_DEVICE_81_10, {{34, 34}}},
        {"unknown to 2", E_DEVICE_UNKNOWN, E_DEVICE_80_31, {}},
        {"1 to unknown", E_DEVICE_80_50, E_DEVICE_UNKNOWN, {}},
    };
    for (const sConversionCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CCustomData> source = dataSet(c.source);
        const std::unique_ptr<CCustomData> dest = dataSet(c.dest);
        fill(*source, 0);
        fill(*dest, 50000);
        EXPECT_EQ(CCustomData::copyData(dest.get(), source.get()), 0);
        for (int set = 0; set < MOTOR_SETS; ++set) {
            SCOPED_TRACE(set);
            // Starts from the destination's own markers and then overlays the pairs that arrive.
            // For "1 to 2" in set 2, id 3 expects 204 from source id 4, while id 20 keeps "text
            // 50220".
            MotorSet expected;
            for (int id = 0; id < MOTOR_DATA_COUNT; ++id)
                expected[id] = marker(set, id, 50000);          // whatever no id reaches
            for (const auto &[from, to] : c.arrives)
                expected[to] = marker(set, from);
            EXPECT_EQ(motorSet(*dest, set), expected);
        }
    }
}

TEST_F(CCustomDataTest, ChangingTheDeviceTypeKeepsTheMotorDataInTheNewLayout)
{
    const std::unique_ptr<CCustomData> current = dataSet(E_DEVICE_80_50);
    ASSERT_EQ(current->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue("047.80.5022A")), 0);
    fill(*current, 0);

    // The temporary set already has the new type, so the first copy converts. The current set must
    // get its new logic code before the copy back; then both protocols are equal and the values
    // return unchanged instead of being converted again.
    const std::unique_ptr<CCustomData> temporary = dataSet(E_DEVICE_80_31);
    ASSERT_EQ(temporary->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue("047.80.3122A")), 0);
    ASSERT_EQ(CCustomData::copyData(temporary.get(), current.get()), 0);
    ASSERT_EQ(current->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue("047.80.3122A")), 0);
    ASSERT_EQ(current->setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_80_31))), 0);
    ASSERT_EQ(CCustomData::copyData(current.get(), temporary.get()), 0);

    for (int set = 0; set < MOTOR_SETS; ++set) {
        SCOPED_TRACE(set);
        EXPECT_EQ(current->getUniData(NSMD_UNI::NAME, set), marker(set, 20));
        EXPECT_EQ(current->getUniData(NSMD_UNI::INOM, set), marker(set, 4));
        EXPECT_EQ(current->getUniData(NSMD_UNI::NTCPTC, set), marker(set, 13));
        EXPECT_EQ(current->getUniData(NSMD_UNI::BITARRAY, set), marker(set, 19));
        EXPECT_EQ(current->getData(CMotorData(16), set), marker(set, 18));
        // Id 20 held the name in the old layout. The copy back takes every value, so the temporary
        // set's untouched 0 replaces the old text.
        EXPECT_EQ(current->getData(CMotorData(20), set), CEditValue(0));
    }
}
} // namespace
