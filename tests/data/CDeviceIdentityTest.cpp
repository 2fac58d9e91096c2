/*
 * Checks how a device is identified: an article number, or a type and series given as text, leads
 * to a logic code, and the logic code then decides series, protocol, encoder list and voltage
 * list. The plain tests call static functions of CBaseData and CAdvData with tables of inputs and
 * expected results. The fixture tests store a logic code in a data set and then query that set, so
 * setLogicCode has to come before the query, except in the test of a new set.
 */
#include "CAdvData.h"
#include "CArticleNum.h"

#include "CMessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace NSDataConst;

namespace
{
// The order matters: the logic code values and the expected series and protocols are matched to
// this list by index, so a code added here needs an entry at the same place in all three arrays.
constexpr EDeviceType ALL_CODES[] = {
    E_DEVICE_80_50, E_DEVICE_80_30, E_DEVICE_80_70, E_DEVICE_80_31, E_DEVICE_80_71,
    E_DEVICE_80_99, E_DEVICE_81_10, E_DEVICE_82_10,
};

TEST(CDeviceIdentity, LogicCodesKeepTheirValues)
{
    const int values[] = {21800431, 21800432, 21800447, 21800518,
                          21800523, 21817299, 21817300, 21826400};
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(int(ALL_CODES[i]), values[i]);
}

struct sArticleCase
{
    const char *article;
    EDeviceType code;
};

// The second field gives the series and the first two digits of the third give the type:
// 047.80.3012 is series 80, type 30. Types 71 and 72 share one code.
TEST(CDeviceIdentity, DeviceTypeOfAnArticleNumberFollowsSeriesAndType)
{
    const sArticleCase cases[] = {
        {"047.80.3012", E_DEVICE_80_30}, {"047.80.3112", E_DEVICE_80_31},
        {"047.80.5012", E_DEVICE_80_50}, {"047.80.7012", E_DEVICE_80_70},
        {"047.80.7112", E_DEVICE_80_71}, {"047.80.7212", E_DEVICE_80_71},
        {"047.80.9912", E_DEVICE_80_99}, {"047.81.1012", E_DEVICE_81_10},
        {"047.82.1012A", E_DEVICE_82_10},
        {"047.81.9912", E_DEVICE_UNKNOWN},     // type 99 only in series 80
        {"047.80.1012", E_DEVICE_UNKNOWN},     // print code, but no logic code
        {"047.80.2012", E_DEVICE_UNKNOWN},
        {"047.82.5012", E_DEVICE_UNKNOWN},
        {"047.83.1012", E_DEVICE_UNKNOWN},
        {"047.8x.5012", E_DEVICE_UNKNOWN},
        {"047.80.0x12", E_DEVICE_UNKNOWN},
        {"047.80.$512", E_DEVICE_UNKNOWN},
        {"047.80-5012", E_DEVICE_UNKNOWN},     // fields left at "0"
    };
    for (const sArticleCase &c : cases) {
        SCOPED_TRACE(c.article);
        EXPECT_EQ(CBaseData::getDeviceType(CArticleNum(QString::fromLatin1(c.article))), c.code);
    }
}

struct sLogicCodeCase
{
    const char *type;
    const char *series;
    int code;
};

// Types are compared as decimal numbers, so 010 counts as 10, while 0xA and 0x51, hexadecimal for
// 10 and 81, give no code. Type 31 with series 82 still gives E_DEVICE_80_31.
TEST(CDeviceIdentity, LogicCodeIdLooksAtTheSeriesOnlyForType10)
{
    const sLogicCodeCase cases[] = {
        {"10", "81", E_DEVICE_81_10}, {"10", "82", E_DEVICE_82_10},
        {"10", "80", E_DEVICE_UNKNOWN}, {"010", "81", E_DEVICE_81_10},
        {"30", "80", E_DEVICE_80_30}, {"31", "82", E_DEVICE_80_31},
        {"50", "", E_DEVICE_80_50}, {"70", "x", E_DEVICE_80_70},
        {"71", "80", E_DEVICE_80_71}, {"72", "81", E_DEVICE_80_71},
        {"99", "81", E_DEVICE_80_99},
        {"20", "80", E_DEVICE_UNKNOWN}, {"", "81", E_DEVICE_UNKNOWN},
        {"$A", "81", E_DEVICE_UNKNOWN}, {"0xA", "82", E_DEVICE_UNKNOWN},
        {"10", "0x51", E_DEVICE_UNKNOWN}, {"1O", "81", E_DEVICE_UNKNOWN},
        {" 10", "81", E_DEVICE_UNKNOWN},
        {"4294967306", "81", E_DEVICE_UNKNOWN},    // 2^32 + 10 must not wrap to 10
    };
    for (const sLogicCodeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " / " << c.series);
        EXPECT_EQ(CBaseData::getLogicCodeID(QString::fromLatin1(c.type),
                                            QString::fromLatin1(c.series)),
                  c.code);
    }
}

TEST(CDeviceIdentity, SeriesCodeOfEveryLogicCode)
{
    const char *expected[] = {"80", "80", "80", "80", "80", "80", "81", "82"};
    for (std::size_t i = 0; i < std::size(ALL_CODES); ++i) {
        SCOPED_TRACE(int(ALL_CODES[i]));
        EXPECT_EQ(CBaseData::getSeriesCode(ALL_CODES[i]), QString::fromLatin1(expected[i]));
    }
    EXPECT_EQ(CBaseData::getSeriesCode(E_DEVICE_UNKNOWN), QStringLiteral("00"));
    EXPECT_EQ(CBaseData::getSeriesCode(EDeviceType(12345)), QStringLiteral("00"));
    // One above E_DEVICE_81_10 (21817300): codes are matched exactly, not by range.
    EXPECT_EQ(CBaseData::getSeriesCode(EDeviceType(21817301)), QStringLiteral("00"));
}

// Series comes first here and type second, the reverse of sLogicCodeCase; both are plain strings,
// so a swapped row would still compile.
struct sPrintCodeCase
{
    const char *series;
    const char *type;
    int printCode;
};

// 255 means no print code. Print and logic codes do not cover the same devices: series 80 with
// type 10 has print code 0 but no logic code, and type 99 has a logic code but gets 255.
TEST(CDeviceIdentity, PrintCodeBySeriesAndType)
{
    const sPrintCodeCase cases[] = {
        {"80", "10", 0}, {"80", "20", 1}, {"80", "30", 2}, {"80", "50", 3},
        {"80", "70", 4}, {"80", "31", 6}, {"80", "71", 7}, {"80", "72", 7},
        {"81", "10", 16}, {"82", "10", 17},
        {"80", "99", 255}, {"81", "99", 255}, {"81", "30", 255}, {"82", "50", 255},
        {"83", "10", 255}, {"8O", "10", 255}, {"0x50", "10", 255}, {"", "", 255},
    };
    for (const sPrintCodeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.series << " / " << c.type);
        EXPECT_EQ(int(CBaseData::getPrintCodeFromLCode(QString::fromLatin1(c.series),
                                                       QString::fromLatin1(c.type))),
                  c.printCode);
    }
}

class CDeviceIdentityData : public testing::Test
{
protected:
    // A failed ASSERT leaves only this helper, so the calling test would go on with the former
    // code.
    void setLogicCode(int code)
    {
        ASSERT_EQ(m_data.setDataLL(E_WDU_LOGIC_CODE, CEditValue(code)), 0);
    }

    CMessageBoxRecorder m_boxes;        // the data set reports its missing catalogue
    // Must stay above m_data: members are initialised in order of declaration, and the initialiser
    // of m_data reads m_level.
    EUserLevel m_level = 0;
    CAdvData m_data{m_level};
};

TEST_F(CDeviceIdentityData, ProtocolTypeOfEveryLogicCode)
{
    const int expected[] = {1, 1, 1, 2, 2, 2, 3, 2};
    for (std::size_t i = 0; i < std::size(ALL_CODES); ++i) {
        SCOPED_TRACE(int(ALL_CODES[i]));
        setLogicCode(ALL_CODES[i]);
        EXPECT_EQ(int(m_data.getProtocolFromCode()), expected[i]);
    }
    // The set still holds E_DEVICE_82_10 from the loop above, with protocol 2, so the 0 also shows
    // that nothing of the former code remains.
    for (const int unknown : {0, 12345, 21817301}) {
        SCOPED_TRACE(unknown);
        setLogicCode(unknown);
        EXPECT_EQ(int(m_data.getProtocolFromCode()), 0);
    }
}

TEST_F(CDeviceIdentityData, NewDataSetHasNoProtocol)
{
    EXPECT_EQ(int(m_data.getProtocolFromCode()), 0);
}

// The position in a list is the encoder index, the entry is the value. A value can have another
// index in another list: 106 is at 5 here and at 2 in SHORT_LIST.
const std::vector<int> GENERAL_LIST = {0, 101, 1, 102, 2, 106, 6, 112, 12, 124, 24};
const std::vector<int> EXTENDED_LIST = {0, 101, 1, 102, 2, 106, 6, 112, 12, 124, 24, 103, 3};
const std::vector<int> SHORT_LIST = {0, 6, 106};

struct sEncoderCase
{
    int code;
    std::vector<int> list;
};

TEST_F(CDeviceIdentityData, EncoderIndexAndValueConvertByTheListOfTheLogicCode)
{
    const sEncoderCase cases[] = {
        {E_DEVICE_80_50, GENERAL_LIST}, {E_DEVICE_80_70, GENERAL_LIST},
        {E_DEVICE_80_99, GENERAL_LIST}, {E_DEVICE_80_71, EXTENDED_LIST},
        {E_DEVICE_82_10, EXTENDED_LIST}, {E_DEVICE_80_30, SHORT_LIST},
        {E_DEVICE_80_31, SHORT_LIST}, {E_DEVICE_81_10, {}}, {E_DEVICE_UNKNOWN, {}},
        {12345, {}},
    };
    for (const sEncoderCase &c : cases) {
        SCOPED_TRACE(c.code);
        setLogicCode(c.code);
        // An int, because the braced list with -1, 13 and 100 below needs elements of one type.
        const int size = int(c.list.size());
        for (int index = 0; index < size; ++index) {
            EXPECT_EQ(m_data.getMotorEncValue(index), c.list[index]) << "index " << index;
            EXPECT_EQ(m_data.getMotorEncIndex(c.list[index]), index) << "index " << index;
        }
        for (const int index : {-1, size, 13, 100})
            EXPECT_EQ(m_data.getMotorEncValue(index), 0) << "index " << index;
        // Only values absent from the current list are checked: 101 with SHORT_LIST and the empty
        // lists, 103 with all but EXTENDED_LIST. The 0 for "not found" is also the index of the
        // value 0.
        for (const int value : {-1, 7, 101, 103, 106, 999}) {
            if (std::find(c.list.begin(), c.list.end(), value) == c.list.end()) {
                EXPECT_EQ(m_data.getMotorEncIndex(value), 0) << "value " << value;
            }
        }
    }
}

TEST_F(CDeviceIdentityData, EncoderEdgeCasesOfTheShortAndExtendedLists)
{
    setLogicCode(E_DEVICE_80_31);
    EXPECT_EQ(m_data.getMotorEncIndex(106), 2);
    EXPECT_EQ(m_data.getMotorEncIndex(101), 0);
    setLogicCode(E_DEVICE_80_71);
    EXPECT_EQ(m_data.getMotorEncIndex(3), 12);
    setLogicCode(E_DEVICE_81_10);
    EXPECT_EQ(m_data.getMotorEncIndex(106), 0);
    EXPECT_EQ(m_data.getMotorEncValue(1), 0);
}

struct sVoltageCase
{
    int code;
    QStringList voltages;
};

// The voltages go behind what the list already holds. An unknown code adds nothing and still
// returns 0, so the return value does not tell whether the code was known.
TEST(CDeviceIdentityVoltages, VoltageListOfEveryLogicCodeIsAppended)
{
    const QStringList p1 = {"100", "230", "400"};
    const sVoltageCase cases[] = {
        {E_DEVICE_80_50, p1}, {E_DEVICE_80_30, p1}, {E_DEVICE_80_70, p1},
        {E_DEVICE_80_31, p1}, {E_DEVICE_80_99, p1},
        {E_DEVICE_80_71, {"50", "230", "400"}},
        {E_DEVICE_81_10, {"400"}}, {E_DEVICE_82_10, {"400"}},
        {E_DEVICE_UNKNOWN, {}}, {12345, {}},
    };
    for (const sVoltageCase &c : cases) {
        SCOPED_TRACE(c.code);
        QStringList list = {"kept"};
        EXPECT_EQ(CAdvData::getVoltageList(EDeviceType(c.code), &list), 0);
        EXPECT_EQ(list, QStringList{"kept"} + c.voltages);
    }
}

TEST(CDeviceIdentityVoltages, VoltageListWithoutCodeHoldsAllVoltages)
{
    QStringList list = {"kept"};
    EXPECT_EQ(CAdvData::getVoltageList(&list), 0);
    EXPECT_EQ(list, (QStringList{"kept", "50", "100", "230", "400"}));
}

TEST(CDeviceIdentityVoltages, NullListIsRefused)
{
    EXPECT_EQ(CAdvData::getVoltageList(nullptr), 1);
    EXPECT_EQ(CAdvData::getVoltageList(E_DEVICE_82_10, nullptr), 1);
}
} // namespace
