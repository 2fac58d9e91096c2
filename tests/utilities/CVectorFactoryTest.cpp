/*
 * Checks which data types the factory turns into a vector and which it answers with null. One
 * parameterized test creates a vector for each type in the table and compares its dynamic type
 * with the expected kind. The size asked for, 20000, is above the limit, so the same run shows
 * that it is cut to MAX_SIZE.
 */
#include "CVectorFactory.h"

#include "CI32Vector.h"
#include "CStrVector.h"

#include <gtest/gtest.h>

#include <ostream>

enum class EVectorKind { None, I32, Str };

struct sFactoryCase
{
    const char *name;
    // An int, so that the table can also hold bare numbers such as 13 and -1; they become an
    // EDataType only at the call.
    int type;
    EVectorKind kind;
    friend void PrintTo(const sFactoryCase &c, std::ostream *out) { *out << c.name; }
};

class CVectorFactoryTest : public testing::TestWithParam<sFactoryCase>
{
};

TEST_P(CVectorFactoryTest, OnlyIntegerAndStringTypesHaveAVector)
{
    const sFactoryCase &c = GetParam();
    const std::unique_ptr<CIDataVector> vector =
        CVectorFactory::createVector(20000, EDataType(c.type));
    switch (c.kind) {
    case EVectorKind::None:
        EXPECT_EQ(vector, nullptr);
        break;
    case EVectorKind::I32:
        // ASSERT ends the test here for a null or wrong vector, before the next line reads through
        // the pointer.
        ASSERT_NE(dynamic_cast<CI32Vector *>(vector.get()), nullptr);
        EXPECT_EQ(vector->getSize(), CIDataVector::MAX_SIZE);
        break;
    case EVectorKind::Str:
        ASSERT_NE(dynamic_cast<CStrVector *>(vector.get()), nullptr);
        EXPECT_EQ(vector->getSize(), CIDataVector::MAX_SIZE);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Types, CVectorFactoryTest, testing::Values(
    sFactoryCase{"int32", E_DATATYPE_S32, EVectorKind::I32},
    sFactoryCase{"string", E_DATATYPE_STRING, EVectorKind::Str},
    sFactoryCase{"double", E_DATATYPE_DOUBLE, EVectorKind::None},
    sFactoryCase{"unsigned32", E_DATATYPE_U32, EVectorKind::None},
    sFactoryCase{"thirteen", 13, EVectorKind::None},
    sFactoryCase{"zero", 0, EVectorKind::None},
    sFactoryCase{"negative", -1, EVectorKind::None}),
    [](const auto &info) { return std::string(info.param.name); });
