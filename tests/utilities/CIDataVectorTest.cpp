/*
 * Runs one set of checks against the integer vector and the string vector, so that both have to
 * agree on size limit, initial content and refusals. Each Kind struct supplies the vector class,
 * its element type, a type it must refuse and sample values, and googletest builds each test body
 * once per Kind. The sample differs from the initial value in both kinds, and the checks depend on
 * that to tell a stored element from an untouched one.
 */
#include "CI32Vector.h"
#include "CStrVector.h"

#include <gtest/gtest.h>

#include <limits>

// The same behaviour for both kinds of vector: Vector is the class, Value its element type, Other
// the element type it must refuse.
struct sI32Kind
{
    using Vector = CI32Vector;
    using Value = qint32;
    using Other = QString;
    static Value sample() { return std::numeric_limits<qint32>::min(); }
    static Value initial() { return 0; }
    static Other otherSample() { return QStringLiteral("12"); }
};

struct sStrKind
{
    using Vector = CStrVector;
    using Value = QString;
    using Other = qint32;
    // The umlaut still fits into Latin-1 but the check mark does not, so a vector that narrowed
    // its text to eight bits would fail the comparison.
    static Value sample() { return QStringLiteral("Drehzahl \u00e4\u2713"); }
    // QString treats null and empty strings as equal, so the tests do not settle which of the two
    // a new element holds.
    static Value initial() { return QString(); }
    static Other otherSample() { return 12; }
};

template <typename Kind>
class CIDataVectorTest : public testing::Test
{
};

using VectorKinds = testing::Types<sI32Kind, sStrKind>;
TYPED_TEST_SUITE(CIDataVectorTest, VectorKinds);

TYPED_TEST(CIDataVectorTest, SizeAboveTheLimitIsCutAndTheLastIndexBelowItIsTheLastOneServed)
{
    using Kind = TypeParam;
    struct sSizeCase
    {
        quint16 size;
        quint16 expected;
    };
    // 16383 is the largest size granted: 16384 is the first request to be cut, and 65535 is the
    // most a quint16 can ask for.
    const sSizeCase cases[] = {{.size = 0, .expected = 0},
                               {.size = 1, .expected = 1},
                               {.size = 16383, .expected = 16383},
                               {.size = 16384, .expected = 16383},
                               {.size = 20000, .expected = 16383},
                               {.size = 65535, .expected = 16383}};
    for (const sSizeCase &c : cases) {
        typename Kind::Vector vector(c.size);
        const CIDataVector &base = vector;
        EXPECT_EQ(base.getSize(), c.expected) << c.size;
        typename Kind::Value value = Kind::sample();
        // The granted size is also the first index out of range; for size 0 that is index 0, so an
        // empty vector refuses every access tried here.
        EXPECT_FALSE(vector.getValue(c.expected, &value)) << c.size;
        EXPECT_FALSE(vector.setValue(c.expected, &value)) << c.size;
        EXPECT_EQ(value, Kind::sample()) << "a refused read leaves the target alone";
        // With size 0 there is no last element, and 0 - 1 cast to quint16 would give 65535.
        if (c.expected > 0) {
            const quint16 last = quint16(c.expected - 1);
            ASSERT_TRUE(vector.setValue(last, &value)) << c.size;
            typename Kind::Value read = Kind::initial();
            ASSERT_TRUE(vector.getValue(last, &read)) << c.size;
            EXPECT_EQ(read, Kind::sample()) << c.size;
        }
    }
}

TYPED_TEST(CIDataVectorTest, NewElementsHoldTheEmptyValue)
{
    using Kind = TypeParam;
    typename Kind::Vector vector(3);
    for (quint16 index = 0; index < 3; ++index) {
        // Starting from the sample exposes a getValue that returns true without writing to its
        // target.
        typename Kind::Value value = Kind::sample();
        ASSERT_TRUE(vector.getValue(index, &value));
        EXPECT_EQ(value, Kind::initial()) << index;
    }
}

TYPED_TEST(CIDataVectorTest, SetValueChangesOnlyItsOwnElement)
{
    using Kind = TypeParam;
    typename Kind::Vector vector(3);
    const typename Kind::Value value = Kind::sample();
    // The middle of three elements is written, so a write that spills over to either side shows up
    // in a neighbour.
    ASSERT_TRUE(vector.setValue(1, &value));
    typename Kind::Value read;
    ASSERT_TRUE(vector.getValue(0, &read));
    EXPECT_EQ(read, Kind::initial());
    ASSERT_TRUE(vector.getValue(1, &read));
    EXPECT_EQ(read, Kind::sample());
    ASSERT_TRUE(vector.getValue(2, &read));
    EXPECT_EQ(read, Kind::initial());
}

TYPED_TEST(CIDataVectorTest, NullPointerIsRefusedAndChangesNothing)
{
    using Kind = TypeParam;
    typename Kind::Vector vector(2);
    const typename Kind::Value value = Kind::sample();
    ASSERT_TRUE(vector.setValue(0, &value));
    // The cast gives the null pointer the vector's own element type, so the refusal is due to the
    // null and not to a wrong type.
    EXPECT_FALSE(vector.getValue(0, static_cast<typename Kind::Value *>(nullptr)));
    EXPECT_FALSE(vector.setValue(0, static_cast<const typename Kind::Value *>(nullptr)));
    typename Kind::Value read;
    ASSERT_TRUE(vector.getValue(0, &read));
    EXPECT_EQ(read, Kind::sample());
}

TYPED_TEST(CIDataVectorTest, ValueOfTheOtherKindIsRefusedInBothDirections)
{
    using Kind = TypeParam;
    typename Kind::Vector vector(2);
    // Through the base reference, calls with either value type compile, and the mismatch has to be
    // turned down at run time by the return value.
    CIDataVector &base = vector;
    const typename Kind::Value value = Kind::sample();
    ASSERT_TRUE(base.setValue(0, &value));

    typename Kind::Other other = Kind::otherSample();
    EXPECT_FALSE(base.getValue(0, &other));
    EXPECT_EQ(other, Kind::otherSample()) << "a refused read leaves the target alone";
    EXPECT_FALSE(base.setValue(0, &other));
    typename Kind::Value read;
    ASSERT_TRUE(base.getValue(0, &read));
    EXPECT_EQ(read, Kind::sample()) << "a refused write leaves the element alone";
}
