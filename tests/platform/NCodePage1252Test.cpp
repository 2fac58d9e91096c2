/*
 * Checks the conversion between text and code page 1252 in both directions, and the file decoder
 * that tries UTF-8 before falling back to that page.
 */
#include "NCodePage1252.h"

#include <gtest/gtest.h>

namespace
{
TEST(NCodePage1252, EncodesOneBytePerCharacterAndQuestionMarksTheRest)
{
    const QString text = QString::fromUtf8("A\xE2\x82\xAC\xC3\xBC\xE5\x90\x8D\xC5\x93");  // A€ü名œ
    EXPECT_EQ(NCodePage1252::encode(text), QByteArray("A\x80\xFC?\x9C"));
}

TEST(NCodePage1252, DecodesEveryByteAndRoundTrips)
{
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte)
        all.append(char(byte));
    const QString text = NCodePage1252::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    // Byte 0x81 has no character here and becomes U+FFFD, so it is not among the bytes sent back
    // below.
    EXPECT_EQ(text[0x81], QChar(0xFFFD));
    EXPECT_EQ(text[0xE9], QChar(0xE9));
    for (int byte : {0x41, 0x80, 0x8A, 0x9F, 0xA0, 0xFF})
        EXPECT_EQ(NCodePage1252::encode(text.mid(byte, 1)), all.mid(byte, 1)) << byte;
}

TEST(NTextDecode, PrefersUtf8AndFallsBackTo1252)
{
    EXPECT_EQ(NTextDecode::decodeTextFile("\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"),
              QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"));
    // FC can't start a UTF-8 sequence, so the same word is read as 1252.
    EXPECT_EQ(NTextDecode::decodeTextFile("Gr\xFC\xDF"), QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"));
}
} // namespace
