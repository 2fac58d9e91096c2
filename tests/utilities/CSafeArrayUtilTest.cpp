/*
 * Checks the conversion of byte arrays to one-dimensional safe arrays and back, and then the
 * array's own rules on creation, locking and bounds. Test arrays come from create, whose data can
 * be locked, or from createDescriptor, whose bounds can be read while the lock fails. Output
 * buffers start with a marker text, so a refused conversion can be told from one that wrote
 * something.
 */
#include "CSafeArrayUtil.h"

#include "CSafeArray.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
const QByteArray UNCHANGED = QByteArrayLiteral("unchanged");
} // namespace

TEST(CSafeArrayUtilTest, BytesSurviveTheRoundTripAndNoLockIsLeft)
{
    // Edge cases by length and content: nothing, one zero byte that string handling would lose,
    // bytes above 0x7f, and 70000 bytes, which a 16-bit length would cut to 4464.
    const QByteArray cases[] = {QByteArray(), QByteArray(1, '\0'),
                                QByteArray::fromHex("00ff7f80013a"), QByteArray(70000, 'k')};
    for (const QByteArray &bytes : cases) {
        std::unique_ptr<CSafeArray> array;
        ASSERT_TRUE(CSafeArrayUtil::convertCharArrayToSafeArray(bytes, array)) << bytes.size();
        ASSERT_NE(array, nullptr);
        CSafeArray::sBound bound;
        ASSERT_TRUE(array->bound(1, bound));
        EXPECT_EQ(bound.lowerBound, 0);
        EXPECT_TRUE(CSafeArrayUtil::checkSafeArraySize(array.get(), int(bytes.size())));

        // The marker matters for the empty case: an empty starting buffer would pass even if
        // nothing were written.
        QByteArray buffer = UNCHANGED;
        ASSERT_TRUE(CSafeArrayUtil::convertSafeArrayToCharArray(array.get(), buffer));
        EXPECT_EQ(buffer, bytes);
        EXPECT_EQ(array->lockCount(), 0) << bytes.size();
    }
}

TEST(CSafeArrayUtilTest, LengthComesFromTheBoundsNotFromALowerBoundOfZero)
{
    // A bound is a lower bound and an element count, not an upper bound: {-5, 4} covers indexes -5
    // to -2.
    const std::unique_ptr<CSafeArray> array = CSafeArray::create({{-5, 4}});
    ASSERT_NE(array, nullptr);
    quint8 *data = nullptr;
    ASSERT_TRUE(array->lockData(data));
    // The locked pointer addresses the first element whatever the lower bound is, so the loop
    // counts from 0.
    for (quint8 index = 0; index < 4; ++index)
        data[index] = quint8(0xA0 + index);
    ASSERT_TRUE(array->unlockData());

    QByteArray buffer;
    ASSERT_TRUE(CSafeArrayUtil::convertSafeArrayToCharArray(array.get(), buffer));
    EXPECT_EQ(buffer, QByteArray::fromHex("a0a1a2a3"));
    EXPECT_TRUE(CSafeArrayUtil::checkSafeArraySize(array.get(), 4));
}

TEST(CSafeArrayUtilTest, ArrayThatIsNotOneDimensionalIsRefusedAndTheBufferKept)
{
    const std::unique_ptr<CSafeArray> square = CSafeArray::create({{0, 2}, {0, 2}});
    ASSERT_NE(square, nullptr);
    CSafeArray *const arrays[] = {nullptr, square.get()};
    for (CSafeArray *array : arrays) {
        QByteArray buffer = UNCHANGED;
        EXPECT_FALSE(CSafeArrayUtil::convertSafeArrayToCharArray(array, buffer));
        EXPECT_EQ(buffer, UNCHANGED);
    }
}

// The buffer gets its size before the lock is tried, so a failure here leaves three zero bytes.
// Callers must go by the return value, not by the buffer.
TEST(CSafeArrayUtilTest, DataThatCannotBeLockedFailsButHandsOutTheNewBuffer)
{
    const std::unique_ptr<CSafeArray> array = CSafeArray::createDescriptor({{1, 3}});
    ASSERT_NE(array, nullptr);
    QByteArray buffer = UNCHANGED;
    EXPECT_FALSE(CSafeArrayUtil::convertSafeArrayToCharArray(array.get(), buffer));
    EXPECT_EQ(buffer, QByteArray(3, '\0'));
    EXPECT_EQ(array->lockCount(), 0);
}

TEST(CSafeArrayUtilTest, LengthBeyondThe32BitRangeIsRefusedInsteadOfOverflowing)
{
    // 3000000000 exceeds the int maximum of 2147483647 and would wrap to -1294967296.
    const std::unique_ptr<CSafeArray> array = CSafeArray::createDescriptor({{0, 3000000000u}});
    ASSERT_NE(array, nullptr);
    QByteArray buffer = UNCHANGED;
    EXPECT_FALSE(CSafeArrayUtil::convertSafeArrayToCharArray(array.get(), buffer));
    EXPECT_EQ(buffer, UNCHANGED);
    // The cast yields the same 32 bits as the element count, so a comparison in 32 bits would
    // wrongly match.
    EXPECT_FALSE(CSafeArrayUtil::checkSafeArraySize(array.get(), int(quint32(3000000000u))));
}

struct sSizeCase
{
    const char *name;
    QList<CSafeArray::sBound> bounds;        ///< empty: no array
    int length;
    bool expected;
    friend void PrintTo(const sSizeCase &c, std::ostream *out) { *out << c.name; }
};

class CSafeArrayUtilSize : public testing::TestWithParam<sSizeCase>
{
};

TEST_P(CSafeArrayUtilSize, OnlyOneDimensionOfExactlyTheLengthPasses)
{
    const sSizeCase &c = GetParam();
    const std::unique_ptr<CSafeArray> array =
        c.bounds.isEmpty() ? nullptr : CSafeArray::create(c.bounds);
    // Also proves that create succeeded, as a null array would make the refusal cases pass for the
    // wrong reason.
    ASSERT_EQ(array == nullptr, c.bounds.isEmpty());
    EXPECT_EQ(CSafeArrayUtil::checkSafeArraySize(array.get(), c.length), c.expected);
}

// The two-dimensional case holds 8 * 1 = 8 elements and is still refused, so the total alone does
// not decide.
INSTANTIATE_TEST_SUITE_P(Arrays, CSafeArrayUtilSize, testing::Values(
    sSizeCase{.name = "exact", .bounds = {{0, 8}}, .length = 8, .expected = true},
    sSizeCase{.name = "exactWithLowerBound", .bounds = {{3, 8}}, .length = 8, .expected = true},
    sSizeCase{.name = "emptyArray", .bounds = {{0, 0}}, .length = 0, .expected = true},
    sSizeCase{.name = "oneShort", .bounds = {{0, 8}}, .length = 9, .expected = false},
    sSizeCase{.name = "oneOver", .bounds = {{0, 8}}, .length = 7, .expected = false},
    sSizeCase{.name = "negativeLength", .bounds = {{0, 8}}, .length = -8, .expected = false},
    sSizeCase{.name = "twoDimensions", .bounds = {{0, 8}, {0, 1}}, .length = 8, .expected = false},
    sSizeCase{.name = "nullArray", .bounds = {}, .length = 0, .expected = false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CSafeArrayTest, ArrayLargerThanOneBufferCanHoldIsNotCreated)
{
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would look like an empty array.
    EXPECT_EQ(CSafeArray::create({{0, 65536}, {0, 65536}}), nullptr);
    EXPECT_EQ(CSafeArray::create({}), nullptr);
    EXPECT_EQ(CSafeArray::createDescriptor({}), nullptr);
}

TEST(CSafeArrayTest, UnlockWithoutLockIsRefused)
{
    const std::unique_ptr<CSafeArray> array = CSafeArray::create({{0, 1}});
    ASSERT_NE(array, nullptr);
    EXPECT_FALSE(array->unlockData());
    quint8 *data = nullptr;
    ASSERT_TRUE(array->lockData(data));
    EXPECT_TRUE(array->unlockData());
    EXPECT_FALSE(array->unlockData());
    CSafeArray::sBound bound;
    // Dimensions count from 1, so 0 and 2 both lie outside this array.
    EXPECT_FALSE(array->bound(0, bound));
    EXPECT_FALSE(array->bound(2, bound));
}
