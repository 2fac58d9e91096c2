/*
 * Checks how serial number and date are laid out in the production data block and how a typed
 * security code is judged. The block tests compare fixed byte ranges. The code tests go from the
 * bare comparison, over the code set in the option file, to the prompt, whose result depends on
 * both the text and the button. No prompt waits for a person: a runner handed to check() types
 * into the dialog and returns the answer.
 */
#include "NProductionData.h"
#include "TSecurityCodeDialog.h"

#include "CInstallationFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace
{
/// The block's bytes from..to, inclusive.
QByteArray bytesOf(const QByteArray &block, int from, int to)
{
    // Both ends count, so bytes 6 to 19 are 19 - 6 + 1 = 14 bytes.
    return block.mid(from, to - from + 1);
}

// The expected bytes are compared as whole arrays, so each case must give its range in full, 14
// and 8 bytes, with the zeros that follow the text.
struct sBlockCase
{
    const char *name;
    const char *serial;
    const char *date;
    QByteArray serialBytes;     ///< bytes 6 to 19
    QByteArray dateBytes;       ///< bytes 20 to 27
};

class NProductionDataBlock : public testing::TestWithParam<sBlockCase>
{
};

TEST_P(NProductionDataBlock, PlacesSerialNumberAndDateDigits)
{
    const sBlockCase &c = GetParam();
    const QByteArray block = NProductionData::block(QString::fromUtf8(c.serial),
                                                    QString::fromUtf8(c.date));
    ASSERT_EQ(block.size(), NProductionData::BLOCK_LENGTH);
    EXPECT_EQ(bytesOf(block, 0, 5), QByteArray(6, '\0'));
    EXPECT_EQ(bytesOf(block, 6, 19), c.serialBytes);
    EXPECT_EQ(bytesOf(block, 20, 27), c.dateBytes);
}

// Takes a count because a QByteArray made from a plain literal ends at the first zero byte.
const QByteArray zeros(int count)
{
    return QByteArray(count, '\0');
}

// At most 13 of the 14 serial bytes are filled: sixteen characters keep "ABCDEFGHIJKLM" and byte
// 19 stays zero. Of the date, the first ten characters are looked at and their digits placed:
// "1.2.10....99" counts as "1.2.10....", giving 1210 and four zeros. The euro sign becomes byte
// 0x80, a character the code page lacks a question mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, NProductionDataBlock,
    testing::Values(
        sBlockCase{"twelveCharacterSerial", "218005230001", "05.08.2010",
                   QByteArray("218005230001") + zeros(2), "05082010"},
        sBlockCase{"blanksAroundSerial", "  AB12  ", "05.08.2010",
                   QByteArray("AB12") + zeros(10), "05082010"},
        sBlockCase{"thirteenCharactersEndWithZero", "ABCDEFGHIJKLM", "",
                   QByteArray("ABCDEFGHIJKLM") + zeros(1), zeros(8)},
        sBlockCase{"longerSerialIsCut", "ABCDEFGHIJKLMNOP", "",
                   QByteArray("ABCDEFGHIJKLM") + zeros(1), zeros(8)},
        sBlockCase{"onlyTenDateCharactersLookedAt", "", "1.2.10....99",
                   zeros(14), QByteArray("1210") + zeros(4)},
        sBlockCase{"atMostEightDatePlaced", "", "0508201099",
                   zeros(14), "05082010"},
        sBlockCase{"characterOutsideTheCodePage", "S\u20ACN\u4E00", "",
                   QByteArray("S\x80N?") + zeros(10), zeros(8)}),
    [](const auto &info) { return std::string(info.param.name); });

struct sCodeCase
{
    const char *name;
    const char *typed;
    const char *code;
    bool same;
};

class NProductionDataCode : public testing::TestWithParam<sCodeCase>
{
};

TEST_P(NProductionDataCode, ComparesWithoutRegardToCase)
{
    const sCodeCase &c = GetParam();
    EXPECT_EQ(NProductionData::sameCode(QString::fromUtf8(c.typed), QString::fromUtf8(c.code)),
              c.same);
}

// An empty code matches nothing, not even an equally empty text; otherwise a blank answer would
// pass wherever no code is set.
INSTANTIATE_TEST_SUITE_P(
    Cases, NProductionDataCode,
    testing::Values(sCodeCase{"equal", "5826", "5826", true},
                    sCodeCase{"otherCase", "aBc9", "AbC9", true},
                    sCodeCase{"differs", "5827", "5826", false},
                    sCodeCase{"prefix", "582", "5826", false},
                    sCodeCase{"longer", "58260", "5826", false},
                    sCodeCase{"emptyTyped", "", "5826", false},
                    sCodeCase{"emptyCodeAcceptsNothing", "", "", false},
                    sCodeCase{"emptyCodeRefusesText", "5826", "", false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- the code of the option file and the prompt ---------------------------------------------

class NProductionDataOption : public CInstallationFixture
{
protected:
    /// Answers the prompt with the text typed into its edit.
    static TSecurityCodeDialog::FDialogRunner typing(const QString &text, int answer)
    {
        // Text and answer are captured by value, since the runner is called after typing() has
        // returned. The answer is returned as given, without pressing a button of the dialog.
        return [text, answer](QDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("EditCode"));
            EXPECT_NE(edit, nullptr);
            if (edit)
                QTest::keyClicks(edit, text);
            return answer;
        };
    }
};

TEST_F(NProductionDataOption, ShippedOptionFileAcceptsItsCodeInAnyCase)
{
    ASSERT_NO_FATAL_FAILURE(installShippedOptionFile());
    EXPECT_TRUE(NProductionData::isSecurityCode(QStringLiteral("5826")));
    EXPECT_FALSE(NProductionData::isSecurityCode(QStringLiteral("0000")));
    // A code with letters is needed here, as the digits of the shipped one have no case.
    ASSERT_NO_FATAL_FAILURE(writeOptionFile("[Options]\nProductionDataCode=Key7\n"));
    EXPECT_TRUE(NProductionData::isSecurityCode(QStringLiteral("kEY7")));
}

TEST_F(NProductionDataOption, WithoutTheSettingNoCodeIsAccepted)
{
    // The setting is once missing and once present but empty; both must refuse the empty text as
    // well as the code the shipped file accepts.
    for (const QByteArray &file : {QByteArray("[Options]\nLangExt=.eng\n"),
                                   QByteArray("[Options]\nProductionDataCode=\n")}) {
        ASSERT_NO_FATAL_FAILURE(writeOptionFile(file));
        for (const char *typed : {"", "5826", "0000"})
            EXPECT_FALSE(NProductionData::isSecurityCode(QString::fromLatin1(typed)))
                << file.toStdString() << " / " << typed;
    }
}

TEST_F(NProductionDataOption, PromptAsksForAtMostSixteenHiddenCharacters)
{
    TSecurityCodeDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Security check");
    EXPECT_EQ(dialog.LabelPrompt->text(), "Enter security code:");
    EXPECT_EQ(dialog.EditCode->echoMode(), QLineEdit::Password);
    // 35 is the character code of '#', which displayText() must then show sixteen times, while
    // text() keeps the first sixteen of the twenty characters typed.
    EXPECT_TRUE(dialog.EditCode->styleSheet().contains("lineedit-password-character: 35"));
    QTest::keyClicks(dialog.EditCode, QStringLiteral("12345678901234567890"));
    EXPECT_EQ(dialog.EditCode->text(), "1234567890123456");
    EXPECT_EQ(dialog.EditCode->displayText(), QString(16, u'#'));
}

TEST_F(NProductionDataOption, PromptGrantsOnlyTheCodeAndCancelIsNoAnswer)
{
    ASSERT_NO_FATAL_FAILURE(installShippedOptionFile());
    using EResult = TSecurityCodeDialog::EResult;
    EXPECT_EQ(TSecurityCodeDialog::check(nullptr, typing("5826", QDialog::Accepted)),
              EResult::Granted);
    EXPECT_EQ(TSecurityCodeDialog::check(nullptr, typing("5825", QDialog::Accepted)),
              EResult::Denied);
    EXPECT_EQ(TSecurityCodeDialog::check(nullptr, typing("", QDialog::Accepted)),
              EResult::Denied);
    // The right code is typed here, so the button decides before the text is looked at. An empty
    // text that is accepted, as above, counts as a wrong code and not as a cancel.
    EXPECT_EQ(TSecurityCodeDialog::check(nullptr, typing("5826", QDialog::Rejected)),
              EResult::Cancelled);
}
} // namespace
