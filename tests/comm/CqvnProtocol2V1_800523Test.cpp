/*
 * Checks how one protocol class turns two 16-bit words of a status answer into tenths, and that
 * these values survive a failed read. The tests queue fake answers first and then call
 * readActStatus(), which uses them up in order; run-time values 7, 8 and 18 show the outcome.
 */
#include "CProtocolTestFixture.h"

#include "CqvnProtocol2V1_800523.h"

#include <gtest/gtest.h>

using namespace NProtocolTest;

namespace
{
class CqvnProtocol2V1_800523Status : public CProtocolTestFixture
{
protected:
    void SetUp() override
    {
        CProtocolTestFixture::SetUp();
        startFake(EProtocolClass::V1_800523, 21800523);
    }
    void answerStatus(quint16 value7, quint16 value8)
    {
        QByteArray answer(CqvnProtocol2::STATUS_LENGTH, '\0');
        put16(answer, 17, value7);
        put16(answer, 19, value8);
        fakeAnswer(answer);
    }
};

TEST_F(CqvnProtocol2V1_800523Status, TwoValuesAreRescaledToTenths)
{
    answerStatus(1234, 200);
    ASSERT_EQ(protocol().readActStatus(), 0);
    EXPECT_EQ(rnt(7), CEditValue(1234 * 0.1));
    EXPECT_EQ(rnt(18), CEditValue(200 * 0.1));
    EXPECT_EQ(rnt(8), CEditValue(short(200)));
    // Read as signed words these would give -0.1 and -3276.8; unsigned they give 6553.5 and
    // 3276.8.
    answerStatus(0xFFFF, 0x8000);
    ASSERT_EQ(protocol().readActStatus(), 0);
    EXPECT_EQ(rnt(7), CEditValue(65535 * 0.1)) << "taken as unsigned";
    EXPECT_EQ(rnt(18), CEditValue(32768 * 0.1));
}

TEST_F(CqvnProtocol2V1_800523Status, FailedOrBootLoaderReadKeepsTheRescaledValues)
{
    answerStatus(1234, 200);
    ASSERT_EQ(protocol().readActStatus(), 0);
    fakeRefuse();                                       // the full status read
    fakeRefuse();                                       // the boot-loader probe
    EXPECT_EQ(protocol().readActStatus(), 1);
    EXPECT_EQ(rnt(7), CEditValue(1234 * 0.1));
    // The refusal meets the status read and the next two answers serve the boot-loader path, so
    // the order of these three calls matters.
    fakeRefuse();
    fakeAnswer(QByteArray::fromHex("0000400000"));      // a boot loader answers the probe
    fakeAnswer(QByteArray::fromHex("0003020700"));
    EXPECT_EQ(protocol().readActStatus(), 0);
    EXPECT_EQ(rnt(19), CEditValue(1));
    EXPECT_EQ(rnt(7), CEditValue(1234 * 0.1));
    EXPECT_EQ(rnt(18), CEditValue(200 * 0.1));
}
} // namespace
