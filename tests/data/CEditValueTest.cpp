/*
 * Pins down how CEditValue keeps a type code, a number and a text. The number is eight bytes that
 * getInt and getDouble read without conversion, whatever type was stored, while getNumber converts
 * by the type. Construction, copying and assignment are checked through these getters.
 */
#include "CEditValue.h"

#include <gtest/gtest.h>

#include <bit>

namespace
{
// Lets a test compare all eight bytes; as doubles, 0.0 and -0.0 would count as equal.
quint64 bitsOf(const CEditValue &value)
{
    return std::bit_cast<quint64>(value.getDouble());
}

TEST(CEditValue, ConstructorsGiveTheirTypeCode)
{
    struct sCase { const char *name; CEditValue value; CEditValue::EType type; };
    const sCase cases[] = {
        {"default", CEditValue(), CEditValue::TYPE_DOUBLE},
        {"char", CEditValue(char(7)), CEditValue::TYPE_INT8},
        {"short", CEditValue(short(7)), CEditValue::TYPE_INT16},
        {"int", CEditValue(7), CEditValue::TYPE_INT32},
        {"double", CEditValue(7.0), CEditValue::TYPE_DOUBLE},
        {"text", CEditValue(QStringLiteral("7")), CEditValue::TYPE_TEXT},
    };
    for (const sCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.type(), c.type);
        EXPECT_EQ(c.value.hasText(), c.type == CEditValue::TYPE_TEXT);
    }
}

// Texts of 253 and 254 characters stay whole, while those of 255 and 300 lose their end.
TEST(CEditValue, TextIsCutTo254Characters)
{
    for (const int length : {0, 1, 253, 254, 255, 300}) {
        SCOPED_TRACE(length);
        const QString text(length, u'x');
        const CEditValue value(text);
        EXPECT_EQ(value.getText(), text.left(CEditValue::MAX_TEXT_LENGTH));
        EXPECT_EQ(value.getInt(), 0);
        EXPECT_EQ(bitsOf(value), 0u);

        CEditValue assigned(1);
        assigned = value;
        EXPECT_EQ(assigned.getText().size(), qMin(length, CEditValue::MAX_TEXT_LENGTH));
    }
}

TEST(CEditValue, IntegerLeavesTheHighFourBytesZero)
{
    struct sCase { const char *name; CEditValue value; qint32 number; };
    const sCase cases[] = {
        {"negativeChar", CEditValue(char(-5)), -5},
        {"negativeShort", CEditValue(short(-300)), -300},
        {"negativeInt", CEditValue(-1), -1},
        {"intMinimum", CEditValue(qint32(-2147483647 - 1)), -2147483647 - 1},
    };
    for (const sCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.getInt(), c.number);
        // The cast to quint32 comes first so that the sign is not extended: -1 must give
        // 0x00000000FFFFFFFF, not sixteen F digits.
        EXPECT_EQ(bitsOf(c.value), quint64(quint32(c.number)));
    }
}

// 1.1 has the bytes 0x3FF199999999999A, so getInt gives 0x9999999A, which is -1717986918. A number
// such as 1.0 would show less, since its low four bytes are zero.
TEST(CEditValue, DoubleReadAsIntegerGivesItsLowFourBytesNotAConversion)
{
    const double number = 1.1;
    const CEditValue value(number);
    EXPECT_EQ(value.getDouble(), number);
    EXPECT_EQ(value.getInt(), qint32(quint32(std::bit_cast<quint64>(number) & 0xFFFFFFFFu)));
    EXPECT_NE(value.getInt(), 1);
}

TEST(CEditValue, IntegerAssignedOverTextDropsTheText)
{
    CEditValue value(QStringLiteral("motor"));
    value = CEditValue(5);
    EXPECT_EQ(value.type(), CEditValue::TYPE_INT32);
    EXPECT_FALSE(value.hasText());
    EXPECT_TRUE(value.getText().isEmpty());
    EXPECT_EQ(value.getInt(), 5);
}

TEST(CEditValue, TextAssignedOverNumberTakesTypeTextAndNumberOfTheSource)
{
    CEditValue value(2.5);
    value = CEditValue(QStringLiteral("motor"));
    EXPECT_EQ(value.type(), CEditValue::TYPE_TEXT);
    EXPECT_EQ(value.getText(), QStringLiteral("motor"));
    // The bytes of 2.5 must be gone as well, or getDouble would still give the former number
    // behind the text.
    EXPECT_EQ(bitsOf(value), 0u);
}

TEST(CEditValue, CopyStaysIndependentOfItsSource)
{
    CEditValue source(QStringLiteral("first"));
    const CEditValue copy(source);
    source = CEditValue(QStringLiteral("second"));
    EXPECT_EQ(copy.getText(), QStringLiteral("first"));
    // The second change drops the text of the source instead of replacing it, and the copy has to
    // survive that too.
    source = CEditValue(3);
    EXPECT_EQ(copy.getText(), QStringLiteral("first"));
}
} // namespace

TEST(CEditValue, NumberConvertsByTypeWhereGetDoubleGivesTheRawBytes)
{
    EXPECT_EQ(CEditValue(-7).getNumber(), -7.0);            // getDouble: a denormal
    EXPECT_EQ(CEditValue(short(300)).getNumber(), 300.0);
    EXPECT_EQ(CEditValue(qint8(-2)).getNumber(), -2.0);
    EXPECT_EQ(CEditValue(2.75).getNumber(), 2.75);
    // The text is not parsed: a text value has a number of zero.
    EXPECT_EQ(CEditValue("12.5").getNumber(), 0.0);
}
