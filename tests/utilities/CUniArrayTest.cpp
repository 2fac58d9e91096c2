/*
 * Checks an array of typed vectors: how large it is really built, how values are read and written
 * by vector and element index, and which vectors it hands out. Each test builds its own array, so
 * no state passes from one test to the next. A size above the limit is cut at construction without
 * an error, so the getters tell what was built. A refusal shows as a false return, and the tests
 * also look at what the refused call did to the caller's variable.
 */
#include "CUniArray.h"

#include "CI32Vector.h"

#include <gtest/gtest.h>

TEST(CUniArrayTest, SizesAboveTheLimitAreCut)
{
    const CUniArray manyVectors(20000, 1, E_DATATYPE_S32);
    EXPECT_EQ(manyVectors.getArraySize(), CIDataArray::MAX_VECTORS);
    EXPECT_EQ(manyVectors.getVectorSize(), 1);
    qint32 value = 7;
    // The limit is 16383 vectors, so 16382 is the last index and 16383 the first one refused. The
    // 7 put into value beforehand shows that the read really writes the element's initial 0.
    EXPECT_TRUE(manyVectors.getValue(16382, 0, &value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(manyVectors.getValue(16383, 0, &value));

    const CUniArray longVectors(1, 20000, E_DATATYPE_STRING);
    EXPECT_EQ(longVectors.getArraySize(), 1);
    EXPECT_EQ(longVectors.getVectorSize(), CIDataVector::MAX_SIZE);
    CIDataVector *vector = nullptr;
    ASSERT_TRUE(longVectors.getVector(0, vector));
    EXPECT_EQ(vector->getSize(), CIDataVector::MAX_SIZE);
}

TEST(CUniArrayTest, ValueLandsInItsOwnVectorAndElement)
{
    CUniArray array(3, 3, E_DATATYPE_S32);
    const qint32 value = -42;
    ASSERT_TRUE(array.setValue(1, 2, &value));
    // All nine elements are read back after the single write, so swapped indexes (2/1 instead of
    // 1/2) show up as well as a write that reaches a neighbour.
    for (quint16 vectorIndex = 0; vectorIndex < 3; ++vectorIndex) {
        for (quint16 index = 0; index < 3; ++index) {
            qint32 read = 1;
            ASSERT_TRUE(array.getValue(vectorIndex, index, &read));
            EXPECT_EQ(read, vectorIndex == 1 && index == 2 ? value : 0)
                << vectorIndex << "/" << index;
        }
    }
    CIDataVector *vector = nullptr;
    ASSERT_TRUE(array.getVector(1, vector));
    qint32 read = 0;
    ASSERT_TRUE(vector->getValue(2, &read));
    EXPECT_EQ(read, value) << "the handed-out vector is the array's own";
}

TEST(CUniArrayTest, IndexesOutOfRangeAreRefusedAndLeaveTheTargetAlone)
{
    CUniArray array(2, 4, E_DATATYPE_STRING);
    const QString text = QStringLiteral("x");
    EXPECT_FALSE(array.setValue(2, 0, &text));
    EXPECT_FALSE(array.setValue(0, 4, &text));
    QString read = QStringLiteral("unchanged");
    EXPECT_FALSE(array.getValue(2, 0, &read));
    EXPECT_FALSE(array.getValue(0, 4, &read));
    EXPECT_FALSE(array.getValue(65535, 65535, &read));
    EXPECT_EQ(read, "unchanged");

    CI32Vector elsewhere(1);
    CIDataVector *vector = &elsewhere;            // must not be left as it was
    // Unlike getValue, which leaves its target alone, a refused getVector sets the pointer to
    // null, so the caller cannot go on with a vector from elsewhere.
    EXPECT_FALSE(array.getVector(2, vector));
    EXPECT_EQ(vector, nullptr);
}

TEST(CUniArrayTest, ValueOfTheOtherKindIsRefused)
{
    CUniArray array(1, 1, E_DATATYPE_STRING);
    const qint32 number = 5;
    EXPECT_FALSE(array.setValue(0, 0, &number));
    qint32 read = 9;
    EXPECT_FALSE(array.getValue(0, 0, &read));
    EXPECT_EQ(read, 9);
}

TEST(CUniArrayTest, TypeWithoutAVectorHoldsOnlyNullVectors)
{
    // The array can be constructed for this type, but access fails for each of the three vectors
    // asked for, with numbers and texts alike.
    CUniArray array(3, 2, E_DATATYPE_DOUBLE);
    CI32Vector elsewhere(1);
    const qint32 number = 1;
    const QString text = QStringLiteral("a");
    for (quint16 vectorIndex = 0; vectorIndex < 3; ++vectorIndex) {
        qint32 readNumber = 0;
        QString readText;
        EXPECT_FALSE(array.getValue(vectorIndex, 0, &readNumber));
        EXPECT_FALSE(array.getValue(vectorIndex, 0, &readText));
        EXPECT_FALSE(array.setValue(vectorIndex, 0, &number));
        EXPECT_FALSE(array.setValue(vectorIndex, 0, &text));
        CIDataVector *vector = &elsewhere;
        EXPECT_FALSE(array.getVector(vectorIndex, vector));
        EXPECT_EQ(vector, nullptr);
    }
}
