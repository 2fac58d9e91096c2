/*
 * Checks a data store with three areas: device parameters, run-time values and motor sets whose
 * entries also carry a lower and an upper limit. Three expect helpers read a whole area through
 * its getters and compare it with the defaults. Tests call them after construction, after a reset
 * and after refused writes, so a value that lands in a wrong slot is noticed as well. Setters are
 * expected to return 0 when they store and 1 when they refuse, while a refused read yields a
 * fallback value. The last test does without the fixture and runs a writer, a reader and a
 * resetter on one store at the same time.
 */
#include "CBaseData.h"

#include <gtest/gtest.h>

#include <thread>

using namespace NSDataConst;

namespace
{
class CBaseDataFixture : public testing::Test
{
protected:
    // Has to stay above m_data: members are initialised in declaration order, and the constructor
    // of m_data is handed this one.
    EUserLevel m_level = 0;
    CBaseData m_data{m_level};
};

// The device-parameter defaults, row by row as documented: ids first to last hold value.
struct sWduDefault
{
    // Both ends belong to the range, so a single id is a row with first equal to last, such as 12
    // to 12.
    int first;
    int last;
    CEditValue value;
};

// Rows must ascend without gap or overlap, because expectWduDefaults checks that each one starts
// right after the end of the row before. A new id needs a row or a wider range here.
const sWduDefault WDU_DEFAULTS[] = {
    // password (an integer, read as text it is empty) to CPU
    {.first = 0, .last = 11, .value = CEditValue(0)},
    // protocol type reported by the device
    {.first = 12, .last = 12, .value = CEditValue(-1)},
    {.first = 13, .last = 21, .value = CEditValue(0)},
    // article number, text
    {.first = 22, .last = 22, .value = CEditValue(QString())},
    {.first = 23, .last = 23, .value = CEditValue(47)},
    {.first = 24, .last = 24, .value = CEditValue(80)},
    {.first = 25, .last = 27, .value = CEditValue(-1)},
    {.first = 28, .last = 32, .value = CEditValue(0)},
    // control word / motor-selection source
    {.first = 33, .last = 33, .value = CEditValue(-1)},
    {.first = 34, .last = 81, .value = CEditValue(0)},
};

// Type and hasText are compared besides the number, so a default with the right number but the
// wrong type is still reported. A failing ASSERT leaves just this helper; the calling test goes
// on.
void expectWduDefaults(const CBaseData &data)
{
    // The id the coming row has to start with: 0 at first, 12 after the row 0 to 11, 22 after the
    // row 13 to 21.
    int next = 0;
    for (const sWduDefault &row : WDU_DEFAULTS) {
        ASSERT_EQ(row.first, next) << "the default table must cover every id once";
        for (int id = row.first; id <= row.last; ++id) {
            SCOPED_TRACE(id);
            const CEditValue value = data.getDataLL(CWduData(id));
            EXPECT_EQ(value.type(), row.value.type());
            EXPECT_EQ(value.hasText(), row.value.hasText());
            EXPECT_EQ(value.getInt(), row.value.getInt());
            EXPECT_EQ(value.getText(), row.value.getText());
        }
        next = row.last + 1;
    }
    // The last row ends at 81, which leaves next at 82. A table that stops too early passes the
    // check in the loop and is caught here.
    EXPECT_EQ(next, WDU_DATA_COUNT);
}

void expectRunTimeDefaults(const CBaseData &data)
{
    for (int id = 0; id < RUNTIME_DATA_COUNT; ++id) {
        SCOPED_TRACE(id);
        const CEditValue value = data.getRntDataLL(ERunTimeData(id));
        EXPECT_EQ(value.type(), CEditValue::TYPE_DOUBLE);
        EXPECT_EQ(value.getDouble(), 0.0);
    }
}

// Untouched limits are 0 and 2147483647, the largest signed 32-bit integer, in each entry of each
// set.
void expectMotorDefaults(const CBaseData &data)
{
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 0; id < MOTOR_DATA_COUNT; ++id) {
            SCOPED_TRACE(testing::Message() << "set " << set << " id " << id);
            const CEditValue value = data.getDataLL(CMotorData(id), set);
            EXPECT_EQ(value.type(), CEditValue::TYPE_INT32);
            EXPECT_EQ(value.getInt(), 0);
            EXPECT_EQ(data.getDataMinLL(CMotorData(id), set), 0);
            EXPECT_EQ(data.getDataMaxLL(CMotorData(id), set), 2147483647);
        }
    }
}

// Puts into each slot something that differs from its default: text over the numbers and over the
// empty article number, an integer over the run-time doubles, and -5 and 5 over the limits. A
// reset that skips a slot can then be seen.
void overwriteEverything(CBaseData &data)
{
    const CEditValue text(QStringLiteral("changed"));
    for (int id = 0; id < WDU_DATA_COUNT; ++id)
        ASSERT_EQ(data.setDataLL(CWduData(id), text), 0);
    for (int id = 0; id < RUNTIME_DATA_COUNT; ++id)
        ASSERT_EQ(data.setRntDataLL(ERunTimeData(id), CEditValue(1)), 0);
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 0; id < MOTOR_DATA_COUNT; ++id) {
            ASSERT_EQ(data.setDataLL(CMotorData(id), text, set), 0);
            ASSERT_EQ(data.setDataMinLL(CMotorData(id), -5, set), 0);
            ASSERT_EQ(data.setDataMaxLL(CMotorData(id), 5, set), 0);
        }
    }
}

TEST_F(CBaseDataFixture, NewDataSetHoldsTheBaseDefaults)
{
    expectWduDefaults(m_data);
    expectRunTimeDefaults(m_data);
    expectMotorDefaults(m_data);
}

TEST_F(CBaseDataFixture, InitDataBaseResetsEveryValueToItsDefault)
{
    // A new data set already holds the defaults, so without this step a reset that did nothing
    // would pass.
    overwriteEverything(m_data);
    EXPECT_EQ(m_data.initDataBase(), 0);
    expectWduDefaults(m_data);
    expectRunTimeDefaults(m_data);
    expectMotorDefaults(m_data);
}

TEST_F(CBaseDataFixture, HighestValidIdsAreStored)
{
    const CEditValue value(QStringLiteral("last"));
    EXPECT_EQ(m_data.setDataLL(E_WDU_PARAM_BLOCK_LAST, value), 0);
    EXPECT_EQ(m_data.getDataLL(E_WDU_PARAM_BLOCK_LAST), value);
    EXPECT_EQ(m_data.setRntDataLL(E_RNT_LANGUAGE, value), 0);
    EXPECT_EQ(m_data.getRntDataLL(E_RNT_LANGUAGE), value);
    EXPECT_EQ(m_data.setDataLL(E_MOTOR_LAST, value, MOTOR_SETS - 1), 0);
    EXPECT_EQ(m_data.getDataLL(E_MOTOR_LAST, MOTOR_SETS - 1), value);
    // The same id one set lower must still hold its default, which shows that the write went to
    // the last set and not to its neighbour.
    EXPECT_EQ(m_data.getDataLL(E_MOTOR_LAST, MOTOR_SETS - 2).getInt(), 0);
}

struct sMotorAddress
{
    const char *name;
    // A plain int, so that the table can hold numbers outside the valid ids; the test casts it to
    // CMotorData.
    int id;
    int set;
};

class CBaseDataMotorOutOfRange : public CBaseDataFixture,
                                 public testing::WithParamInterface<sMotorAddress>
{};

// The fallbacks differ from the defaults: a refused value reads as text where a valid slot starts
// as an integer, and both refused limits read as 1. The closing check over all sets proves that no
// 9 was stored at another address.
TEST_P(CBaseDataMotorOutOfRange, IsRefusedAndReadsAsTheEmptyText)
{
    const CMotorData id = CMotorData(GetParam().id);
    const int set = GetParam().set;
    EXPECT_EQ(m_data.setDataLL(id, CEditValue(9), set), 1);
    EXPECT_EQ(m_data.setDataMinLL(id, 9, set), 1);
    EXPECT_EQ(m_data.setDataMaxLL(id, 9, set), 1);
    const CEditValue value = m_data.getDataLL(id, set);
    EXPECT_EQ(value.type(), CEditValue::TYPE_TEXT);
    EXPECT_TRUE(value.getText().isEmpty());
    EXPECT_EQ(m_data.getDataMinLL(id, set), 1);
    EXPECT_EQ(m_data.getDataMaxLL(id, set), 1);
    expectMotorDefaults(m_data);
}

// If a slot were found as set * MOTOR_DATA_COUNT + id alone, id 35 of set 0 would be id 0 of set
// 1, so the id needs a check of its own. In a signed 8-bit integer 200 becomes 200 - 256 = -56,
// which tests the lower bound too.
INSTANTIATE_TEST_SUITE_P(Addresses, CBaseDataMotorOutOfRange, testing::Values(
    sMotorAddress{.name = "id35", .id = 35, .set = 0},
    sMotorAddress{.name = "idMinus1", .id = -1, .set = 0},
    sMotorAddress{.name = "id200ReadAsNegative", .id = 200, .set = 0},
    sMotorAddress{.name = "set8", .id = 0, .set = 8},
    sMotorAddress{.name = "setMinus1", .id = 0, .set = -1},
    sMotorAddress{.name = "id35Set8", .id = 35, .set = 8}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CBaseDataFixture, DeviceIdOutOfRangeIsRefusedAndReadsAsZero)
{
    // 82 is the first id after the table's last row, 127 the largest signed 8-bit number, and 200
    // would wrap to -56 in that width.
    for (const int id : {82, 127, 200, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(m_data.setDataLL(CWduData(id), CEditValue(9)), 1);
        const CEditValue value = m_data.getDataLL(CWduData(id));
        EXPECT_EQ(value.type(), CEditValue::TYPE_INT32);
        EXPECT_EQ(value.getInt(), 0);
    }
    expectWduDefaults(m_data);
}

TEST_F(CBaseDataFixture, RunTimeIdOutOfRangeIsRefusedAndReadsAsZero)
{
    for (const int id : {39, 127, 200, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(m_data.setRntDataLL(ERunTimeData(id), CEditValue(9)), 1);
        const CEditValue value = m_data.getRntDataLL(ERunTimeData(id));
        // The type tells the refused read from a valid slot, whose default is the double 0.0 and
        // not the integer 0.
        EXPECT_EQ(value.type(), CEditValue::TYPE_INT32);
        EXPECT_EQ(value.getInt(), 0);
    }
    expectRunTimeDefaults(m_data);
}

// Deleted stores answer like ids out of range, with the same return codes and fallbacks. Deleting
// is not final: initDataBase must bring the stores back with their defaults.
TEST_F(CBaseDataFixture, DeletedStoresRefuseEveryAccess)
{
    m_data.deleteDataBase();
    EXPECT_EQ(m_data.setDataLL(E_WDU_DEVICE_TYPE, CEditValue(1)), 1);
    EXPECT_EQ(m_data.getDataLL(E_WDU_ART_GROUP).getInt(), 0);
    EXPECT_EQ(m_data.setRntDataLL(E_RNT_ONLINE, CEditValue(1)), 1);
    EXPECT_EQ(m_data.getRntDataLL(E_RNT_ONLINE).type(), CEditValue::TYPE_INT32);
    EXPECT_EQ(m_data.setDataLL(E_MOTOR_RATED_SPEED, CEditValue(1), 0), 1);
    EXPECT_EQ(m_data.getDataLL(E_MOTOR_RATED_SPEED, 0).type(), CEditValue::TYPE_TEXT);
    EXPECT_EQ(m_data.setDataMaxLL(E_MOTOR_RATED_SPEED, 1, 0), 1);
    EXPECT_EQ(m_data.getDataMaxLL(E_MOTOR_RATED_SPEED, 0), 1);

    EXPECT_EQ(m_data.initDataBase(), 0);
    expectWduDefaults(m_data);
    expectMotorDefaults(m_data);
}

// Too long a text is cut and not refused: the setter still returns 0 and the last 46 of the 300
// characters are dropped. The letters run from a to z in turn, so a shifted copy would not match.
TEST_F(CBaseDataFixture, LongTextIsStoredAsItsFirst254Characters)
{
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QChar(u'a' + i % 26);
    ASSERT_EQ(m_data.setDataLL(E_WDU_DEVICE_TYPE, CEditValue(text)), 0);
    EXPECT_EQ(m_data.getDataLL(E_WDU_DEVICE_TYPE).getText(), text.left(254));
    ASSERT_EQ(m_data.setDataLL(CMotorData(20), CEditValue(text), 3), 0);
    EXPECT_EQ(m_data.getDataLL(CMotorData(20), 3).getText(), text.left(254));
}

// The text of the earlier value must not show through once an integer has taken its place.
TEST_F(CBaseDataFixture, IntegerStoredOverTextReadsAsEmptyText)
{
    ASSERT_EQ(m_data.setDataLL(E_WDU_DEVICE_NUM, CEditValue(QStringLiteral("SN 42"))), 0);
    ASSERT_EQ(m_data.setDataLL(E_WDU_DEVICE_NUM, CEditValue(5)), 0);
    const CEditValue value = m_data.getDataLL(E_WDU_DEVICE_NUM);
    EXPECT_EQ(value.type(), CEditValue::TYPE_INT32);
    EXPECT_TRUE(value.getText().isEmpty());
    EXPECT_EQ(value.getInt(), 5);
}

TEST_F(CBaseDataFixture, StoreKeepsTheTypeItWasGiven)
{
    ASSERT_EQ(m_data.setDataLL(E_WDU_SW_VERSION, CEditValue(2.5)), 0);
    const CEditValue value = m_data.getDataLL(E_WDU_SW_VERSION);
    EXPECT_EQ(value.type(), CEditValue::TYPE_DOUBLE);
    EXPECT_EQ(value.getDouble(), 2.5);
}

// Changes the limits of id 4 in set 2, then reads the same id in set 1 and the next id in set 2,
// which must keep their defaults.
TEST_F(CBaseDataFixture, LimitsAreKeptPerEntry)
{
    ASSERT_EQ(m_data.setDataMinLL(CMotorData(4), -10, 2), 0);
    ASSERT_EQ(m_data.setDataMaxLL(CMotorData(4), 10, 2), 0);
    EXPECT_EQ(m_data.getDataMinLL(CMotorData(4), 2), -10);
    EXPECT_EQ(m_data.getDataMaxLL(CMotorData(4), 2), 10);
    EXPECT_EQ(m_data.getDataMaxLL(CMotorData(4), 1), 2147483647);
    EXPECT_EQ(m_data.getDataMaxLL(CMotorData(5), 2), 2147483647);
    ASSERT_EQ(m_data.setDataLL(CMotorData(4), CEditValue(50), 2), 0);   // limits not applied
    EXPECT_EQ(m_data.getDataLL(CMotorData(4), 2).getInt(), 50);
}

// A supervising thread writes the device information while the GUI thread reads it and the
// data set is reset to defaults; a reader must always get a whole value.
TEST(CBaseDataThreads, WritesReadsAndResetsFromThreeThreadsStayCoherent)
{
    constexpr int ITERATIONS = 3000;
    EUserLevel level = 0;
    CBaseData data(level);
    const QString prefix = QStringLiteral("device text ");

    std::thread writer([&data, &prefix] {
        for (int i = 0; i < ITERATIONS; ++i) {
            // Odd rounds write text, even rounds integers. As 15 is odd, an id gets both kinds in
            // turn: the first id takes the integer 0 in round 0 and text in round 15.
            const CWduData id = CWduData(E_WDU_DEVICE_TYPE + i % 15);
            const CEditValue value = i % 2 ? CEditValue(prefix + QString::number(i))
                                           : CEditValue(i);
            EXPECT_EQ(data.setDataLL(id, value), 0);
            EXPECT_EQ(data.setRntDataLL(E_RNT_ONLINE, CEditValue(i % 2)), 0);
            EXPECT_EQ(data.setDataLL(CMotorData(20), value, i % MOTOR_SETS), 0);
        }
    });
    std::thread reader([&data, &prefix] {
        for (int i = 0; i < ITERATIONS; ++i) {
            const CEditValue value = data.getDataLL(CWduData(E_WDU_DEVICE_TYPE + i % 15));
            // Text without the prefix, or an integer that still has text, would be a mixture of
            // two writes.
            EXPECT_TRUE(value.type() == CEditValue::TYPE_TEXT
                            ? value.getText().startsWith(prefix)
                            : value.type() == CEditValue::TYPE_INT32 && !value.hasText());
            const CEditValue online = data.getRntDataLL(E_RNT_ONLINE);
            // A double is the reset default and an integer is what the writer stores; both are
            // whole values.
            EXPECT_TRUE(online.type() == CEditValue::TYPE_DOUBLE
                        || online.type() == CEditValue::TYPE_INT32);
            const CEditValue name = data.getDataLL(CMotorData(20), i % MOTOR_SETS);
            EXPECT_TRUE(name.type() != CEditValue::TYPE_TEXT
                        || name.getText().startsWith(prefix));
        }
    });
    std::thread resetter([&data] {
        for (int i = 0; i < ITERATIONS / 10; ++i)
            EXPECT_EQ(data.initDataBase(), 0);
    });
    // The threads hold references to data and prefix, so they must end before these locals do.
    // Destroying a std::thread that is still joinable would also terminate the program.
    writer.join();
    reader.join();
    resetter.join();
}
} // namespace
