/*
 * Checks building, summing and unpacking of telegrams against hex strings in which the first byte
 * counts the bytes after it and the last one brings the sum to a multiple of 256.
 */
#include "NTelegram.h"

#include <gtest/gtest.h>

namespace
{
TEST(NTelegram, BuildsTheWorkedTelegrams)
{
    struct sCase { quint8 counter; quint8 command; const char *data; const char *telegram; };
    const sCase cases[] = {
        {.counter = 1, .command = 55, .data = "", .telegram = "06016B016637F0"},
        {.counter = 7, .command = 63, .data = "", .telegram = "06076B01663FE2"},
        {.counter = 9, .command = 8, .data = "", .telegram = "06096B01660817"},
        {.counter = 5, .command = 27, .data = "03", .telegram = "07056B01661B0304"},
        {.counter = 6, .command = 16, .data = "0BB8", .telegram = "08066B0166100BB84D"},
        {.counter = 2, .command = 80, .data = "2D0000", .telegram = "09026B0166502D0000A6"},
    };
    for (const sCase &c : cases) {
        // Command 16 with data 0BB8 gives nine bytes: length 08, counter 06, the fixed bytes 6B 01
        // 66, command 10, two data bytes and checksum 4D.
        const QByteArray telegram = NTelegram::build(c.counter, c.command,
                                                     QByteArray::fromHex(c.data));
        EXPECT_EQ(telegram.toHex().toUpper(), QByteArray(c.telegram)) << int(c.command);
        EXPECT_EQ(NTelegram::checksum(telegram), 0);       // all bytes add up to zero
    }
}

TEST(NTelegram, ChecksAnswersByEveryRule)
{
    using NTelegram::ETelegramCheck;
    // Five data bytes, 0000400000, sit between command 3F and checksum 9D. Bytes 2 and 3 are 01
    // 6B, the reverse of the 6B 01 in the built telegrams.
    const QByteArray answer = QByteArray::fromHex("0B07016B663F00004000009D");
    EXPECT_EQ(NTelegram::checkAnswer(answer, 7, 5), ETelegramCheck::Ok);
    EXPECT_EQ(NTelegram::checkAnswer(answer, 8, 5), ETelegramCheck::WrongCounter);
    EXPECT_EQ(NTelegram::checkAnswer(answer, 7, 6), ETelegramCheck::WrongLength);
    EXPECT_EQ(NTelegram::checkAnswer(answer.left(9), 7, 5), ETelegramCheck::Incomplete);
    QByteArray changed = answer;
    changed[11] = char(changed[11] ^ 1);
    EXPECT_EQ(NTelegram::checkAnswer(changed, 7, 5), ETelegramCheck::WrongChecksum);
    changed = answer;
    // This spoils the sum as well, so expecting WrongAddress also fixes the order: the address is
    // tested before the checksum.
    changed[3] = 0x01;
    EXPECT_EQ(NTelegram::checkAnswer(changed, 7, 5), ETelegramCheck::WrongAddress);
    EXPECT_EQ(NTelegram::payload(answer), QByteArray::fromHex("0000400000"));
}
} // namespace
