/*
 * Checks the decoding of bytes in a named encoding, which stops at the first sequence that the
 * encoding does not have. Each case gives the text read up to that point and the place of the
 * stop, and knows must give the same answer about the name as decode does.
 */
#include "NIconvDecoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
struct sDecodeCase
{
    const char *name;
    const char *encoding;
    QByteArray bytes;
    bool known;
    QString text;
    // An offset in bytes, or -1 if there was no bad sequence or the name is unknown. With the
    // cut-off lead byte, x is byte 0 and the pair bytes 1 and 2, so the stop is at 3 although the
    // text has two characters.
    qsizetype badAt;
};

void PrintTo(const sDecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

class NIconvDecoderTest : public testing::TestWithParam<sDecodeCase>
{
};

TEST_P(NIconvDecoderTest, ReadsUpToTheFirstSequenceTheEncodingDoesNotHave)
{
    const sDecodeCase &c = GetParam();
    const NIconvDecoder::sDecoded decoded = NIconvDecoder::decode(c.encoding, c.bytes);
    EXPECT_EQ(decoded.known, c.known);
    EXPECT_EQ(NIconvDecoder::knows(c.encoding), c.known);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(decoded.badAt, c.badAt);
}

// In the TSCII case 40 bytes become 160 characters, so room for one character per byte would not
// be enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, NIconvDecoderTest,
    testing::Values(
        sDecodeCase{"pairs", "CP949", "x\x81\x41", true, QString::fromUtf8("x\uac02"), -1},
        sDecodeCase{"empty", "CP949", "", true, QString(), -1},
        sDecodeCase{"pairTheEncodingDoesNotHave", "CP949", "x\xA2\xE9y", true,
                    QStringLiteral("x"), 1},
        sDecodeCase{"leadCutOffByTheEnd", "CP949", "x\x81\x41\x81", true,
                    QString::fromUtf8("x\uac02"), 3},
        // the table holds a letter back until it knows that no tone mark follows
        sDecodeCase{"lastLetterHeldBack", "windows-1258", "a", true, QStringLiteral("a"), -1},
        // one byte, four characters: more text than bytes
        sDecodeCase{"moreCharactersThanBytes", "TSCII", QByteArray(40, '\x82'), true,
                    QString::fromUtf8("\u0bb8\u0bcd\u0bb0\u0bc0").repeated(40), -1},
        sDecodeCase{"unknownName", "windows-949", "x", false, QString(), -1}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace
