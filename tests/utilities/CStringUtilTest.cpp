/*
 * Pins down the text helpers: number, serial and revision formatting with their readers, splitting
 * and replacing, list conversion, file version, character conversion and port names. Many tests
 * run a local table of cases through one helper and print the input on failure. Two return styles
 * occur: the serial, revision and version readers give 0 for success and 1 or another nonzero
 * value for failure, while splitting gives a bool. Outputs are preset with values the call should
 * not produce, which shows whether a failure leaves them alone.
 */
#include "CStringUtil.h"

#include "NVersion.h"

#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

// The width is a minimum: 123 with width 2 keeps its three digits. 4294967295 does not fit an int,
// which is why the unsigned variant is tested with it.
TEST(CStringUtil, LeadingZerosFillOnlyShorterTexts)
{
    EXPECT_EQ(CStringUtil::convertIntToStrWithLeadingZero(42, 6), QStringLiteral("000042"));
    EXPECT_EQ(CStringUtil::convertIntToStrWithLeadingZero(123, 2), QStringLiteral("123"));
    EXPECT_EQ(CStringUtil::convertUIntToStrWithLeadingZero(4294967295u, 12),
              QStringLiteral("004294967295"));
}

// The number is filled to ten digits before grouping, so 42 becomes 0000000042 and then 0 000 000
// 042.
TEST(CStringUtil, SerialNumberReadsInGroupsOfOneAndThreeDigits)
{
    EXPECT_EQ(CStringUtil::SerialNumberToFormatedString(0), QStringLiteral("0 000 000 000"));
    EXPECT_EQ(CStringUtil::SerialNumberToFormatedString(42), QStringLiteral("0 000 000 042"));
    EXPECT_EQ(CStringUtil::SerialNumberToFormatedString(4294967295u),
              QStringLiteral("4 294 967 295"));
}

struct sSerialCase
{
    const char *text;
    bool ok;
    unsigned serial;
};

TEST(CStringUtil, SerialNumberOutsideItsRangeIsRefusedAndOutputKept)
{
    // Accepted values run from 1000000000 to 3999999999. The first two cases are the limits, and
    // 999 999 999 and 4 000 000 000 lie one step outside, the latter although it still fits 32
    // bits.
    const sSerialCase cases[] = {
        {.text = "1 000 000 000", .ok = true, .serial = 1000000000u},
        {.text = "3 999 999 999", .ok = true, .serial = 3999999999u},
        {.text = " \t1 234 567 890 \r\n", .ok = true, .serial = 1234567890u},
        {.text = "999 999 999", .ok = false, .serial = 0},
        {.text = "4 000 000 000", .ok = false, .serial = 0},
        {.text = "99 999 999 999", .ok = false, .serial = 0},  // beyond 32 bits
        {.text = "1 234 567 89x", .ok = false, .serial = 0},
        {.text = "", .ok = false, .serial = 0},
    };
    for (const sSerialCase &c : cases) {
        // 7 lies below the accepted range, so it cannot come from a successful read.
        unsigned serial = 7;
        EXPECT_EQ(CStringUtil::FormatedStringToSerialNumber(QString::fromLatin1(c.text), serial)
                      == 0,
                  c.ok)
            << c.text;
        EXPECT_EQ(serial, c.ok ? c.serial : 7u) << c.text;
    }
}

struct sDelimiterCase
{
    const char *delimiter;
    const char *text;
    // One-based start of the last occurrence; 0 means there is none.
    int position;
};

TEST(CStringUtil, LastDelimiterEndsForEveryDelimiter)
{
    // In the first case the last delimiter starts at index 7, which gives 8. For "aa" in "aaaaa"
    // the scan finds indexes 0 and 2, hence 3; a search from the right would find index 3 and give
    // 4.
    const sDelimiterCase cases[] = {
        {"<end>", "a<end>b<end>", 8},
        {"<end>", "abc", 0},
        {"", "abc", 0},
        {"a", "banana", 6},
        {"aa", "aaaaa", 3},                    // occurrences from the left, no overlap
        {"ab", "aabb", 2},
    };
    for (const sDelimiterCase &c : cases) {
        EXPECT_EQ(CStringUtil::_LastDelimiter(QString::fromLatin1(c.delimiter),
                                              QString::fromLatin1(c.text)),
                  c.position)
            << c.delimiter << " in " << c.text;
    }
}

struct sSplitCase
{
    const char *text;
    const char *delimiter;
    QStringList pieces;
};

TEST(CStringUtil, SplittingKeepsTextOrderAndTrailingEmptyPiece)
{
    // A delimiter at the end yields a last empty piece, but one at the start yields no first empty
    // piece. So "aaaa" split by "aa" gives two empty pieces, not three. Pieces lose blanks and
    // control characters at their ends, and an empty delimiter returns the whole text trimmed as
    // one piece.
    const sSplitCase cases[] = {
        {"a<end>b<end>", "<end>", {"a", "b", ""}},
        {"<end>a", "<end>", {"a"}},
        {"", "<end>", {}},
        {" x ;\ty\x01;", ";", {"x", "y", ""}},
        {" whole text ", "", {"whole text"}},
        {"aaaa", "aa", {"", ""}},
    };
    for (const sSplitCase &c : cases) {
        // The old entry must vanish even for the empty text, whose result is an empty list.
        QStringList list{QStringLiteral("old")};
        EXPECT_TRUE(CStringUtil::convertStringToStringList(QString::fromLatin1(c.text),
                                                           QString::fromLatin1(c.delimiter),
                                                           &list));
        EXPECT_EQ(list, c.pieces) << c.text;
    }
    EXPECT_FALSE(CStringUtil::convertStringToStringList(QStringLiteral("a"), QStringLiteral(";"),
                                                        nullptr));
}

struct sReplaceCase
{
    const char *text;
    const char *oldPart;
    const char *newPart;
    const char *result;
    int count;
};

TEST(CStringUtil, ReplacingEndsWhenTheNewPartHoldsTheOldOne)
{
    // The scan goes on behind the inserted text. Otherwise replacing X by XX would find its own
    // output again and never end. "aaa" holds one "aa" when read from the left, so the result is
    // "ba" with count 1.
    const sReplaceCase cases[] = {
        {"a\\b\\c\\", "\\", "/", "a/b/c/", 3},
        {"aXb", "X", "XX", "aXXb", 1},
        {"XX", "X", "aXa", "aXaaXa", 2},
        {"abc", "x", "y", "abc", 0},
        {"abc", "", "y", "abc", 0},
        {"aaa", "aa", "b", "ba", 1},
    };
    for (const sReplaceCase &c : cases) {
        QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(CStringUtil::replaceParts(text, QString::fromLatin1(c.oldPart),
                                            QString::fromLatin1(c.newPart)),
                  c.count)
            << c.text;
        EXPECT_EQ(text, QString::fromLatin1(c.result)) << c.text;
    }
}

// The first equals sign splits, so "Key=a=b" gives "Key". At index 0 it would leave an empty name,
// and the whole text comes back instead.
TEST(CStringUtil, IdentStringNeedsTheEqualsSignAfterTheFirstCharacter)
{
    EXPECT_EQ(CStringUtil::getIdentString(QStringLiteral("Key=a=b")), QStringLiteral("Key"));
    EXPECT_EQ(CStringUtil::getIdentString(QStringLiteral("=Value")), QStringLiteral("=Value"));
    EXPECT_EQ(CStringUtil::getIdentString(QStringLiteral("plain")), QStringLiteral("plain"));
}

struct sRevisionCase
{
    // Holds both formats: 16 bits with major and minor in one byte each, or 32 bits with 16 bits
    // each.
    quint32 revision;
    bool pad;
    const char *text;
};

TEST(CStringUtil, RevisionTextPadsMinorWithZerosAndMajorWithBlanks)
{
    // 0x0A14 splits into 0x0A = 10 and 0x14 = 20. The minor part takes two digits, and padding
    // brings the major part to two characters.
    const sRevisionCase shortCases[] = {
        {.revision = 0x0103, .pad = false, .text = "1.03"},
        {.revision = 0x0105, .pad = true, .text = " 1.05"},
        {.revision = 0x0A14, .pad = false, .text = "10.20"},
        {.revision = 0x0A14, .pad = true, .text = "10.20"},
    };
    for (const sRevisionCase &c : shortCases) {
        // The cast selects the 16-bit overload; without it the value would be read as a 32-bit
        // revision.
        EXPECT_EQ(CStringUtil::revisionToString(quint16(c.revision), c.pad),
                  QString::fromLatin1(c.text));
    }
    // Here both widths are three, and they are minimums: 0xFFFF prints as 65535 and is not cut.
    const sRevisionCase longCases[] = {
        {.revision = 0x00010005, .pad = false, .text = "1.005"},
        {.revision = 0x00010005, .pad = true, .text = "  1.005"},
        {.revision = 0x000C0063, .pad = true, .text = " 12.099"},
        {.revision = 0x00640007, .pad = true, .text = "100.007"},
        {.revision = 0x0002FFFF, .pad = false, .text = "2.65535"},
    };
    for (const sRevisionCase &c : longCases)
        EXPECT_EQ(CStringUtil::revisionToString(c.revision, c.pad), QString::fromLatin1(c.text));
}

// The type of the output variable selects the format. Leading blanks are accepted, so padded text
// can be read back.
TEST(CStringUtil, RevisionTextReadsBack)
{
    quint16 shortRevision = 0;
    EXPECT_EQ(CStringUtil::stringToRevision(QStringLiteral("1.03"), shortRevision), 0);
    EXPECT_EQ(shortRevision, 0x0103);
    EXPECT_EQ(CStringUtil::stringToRevision(QStringLiteral(" 2.07"), shortRevision), 0);
    EXPECT_EQ(shortRevision, 0x0207);
    quint32 longRevision = 0;
    EXPECT_EQ(CStringUtil::stringToRevision(QStringLiteral("  1.005"), longRevision), 0);
    EXPECT_EQ(longRevision, 0x00010005u);
}

// Both parts must be whole numbers with exactly one point between them. Otherwise the output keeps
// its earlier value, here 9.
TEST(CStringUtil, RevisionTextWithoutTwoIntegersIsRefused)
{
    for (const char *text : {"103", "1.x", "1.2.3", ".5", "1."}) {
        quint16 revision = 9;
        EXPECT_EQ(CStringUtil::stringToRevision(QString::fromLatin1(text), revision), 1) << text;
        EXPECT_EQ(revision, 9) << text;
    }
}

// Unlike malformed text, a value above a limit is still stored: 3.10 gives major 3 and minor 10,
// so 0x0003000A, together with return value 1. Callers must check the result before using the
// number. The limits themselves are allowed, as 2.99 shows.
TEST(CStringUtil, RevisionAboveItsMaximumIsRefusedButWritten)
{
    quint32 revision = 0;
    EXPECT_EQ(CStringUtil::stringToRevision(QStringLiteral("3.10"), 2, 99, revision), 1);
    EXPECT_EQ(revision, 0x0003000Au);
    EXPECT_EQ(CStringUtil::stringToRevision(QStringLiteral("2.100"), 2, 99, revision), 1);
    EXPECT_EQ(CStringUtil::stringToRevision(QStringLiteral("2.99"), 2, 99, revision), 0);
    EXPECT_EQ(revision, 0x00020063u);
}

TEST(CStringUtil, IntegerListReadsBackAndSkipsWhatIsNoNumber)
{
    const std::vector<int> values{10, 20, -5};
    EXPECT_EQ(CStringUtil::intVectorToString(values), QStringLiteral("10;20;-5"));
    EXPECT_EQ(CStringUtil::stringToIntVector(QStringLiteral("10;20;-5")), values);
    EXPECT_EQ(CStringUtil::intVectorToString({}), QString());
    // With a semicolon at the end, the number in front of it is left out as well. The writer puts
    // semicolons only between numbers, so its own output reads back in full.
    EXPECT_EQ(CStringUtil::stringToIntVector(QStringLiteral("1;2;")), std::vector<int>{1});
    EXPECT_EQ(CStringUtil::stringToIntVector(QStringLiteral("1;;x;3")),
              (std::vector<int>{1, 3}));
    EXPECT_EQ(CStringUtil::stringToIntVector(QStringLiteral("7")), std::vector<int>{7});
    EXPECT_TRUE(CStringUtil::stringToIntVector(QString()).empty());
}

TEST(CStringUtil, RealListUsesPointAndFixedDecimals)
{
    // 0.125 is exact in binary and thus a true tie: it goes up to 0.13, not to the even digit
    // 0.12.
    EXPECT_EQ(CStringUtil::realVectorToString({1.5, -2.25, 0.125}, 2),
              QStringLiteral("1.50;-2.25;0.13"));
    EXPECT_EQ(CStringUtil::stringToRealVector(QStringLiteral("1.5;-2.25;x")),
              (std::vector<double>{1.5, -2.25}));
    // The same rule as for integers: the only number stands before the closing semicolon, so
    // nothing remains.
    EXPECT_TRUE(CStringUtil::stringToRealVector(QStringLiteral("1.5;")).empty());
}

struct sDecimalCase
{
    const char *number;
    quint8 decimals;
    const char *text;
};

TEST(CStringUtil, DecimalPositionPadsOrCutsAfterTheLastPoint)
{
    // Digits are counted from the last point, so "1.2.34" with one decimal becomes "1.2.3". With
    // zero decimals the point itself stays, and a missing digit before a leading point is filled
    // with 0.
    const sDecimalCase cases[] = {
        {".5", 2, "0.50"}, {"3.14159", 2, "3.14"}, {"7", 1, "7.0"},
        {"7", 0, "7."},    {"2.5", 0, "2."},       {"1.2.34", 1, "1.2.3"},
    };
    for (const sDecimalCase &c : cases) {
        EXPECT_EQ(CStringUtil::formatDecimalPosition(QString::fromLatin1(c.number), c.decimals),
                  QString::fromLatin1(c.text))
            << c.number;
    }
}

TEST(CStringUtil, VersionOfAReadableFileIsTheBuildsVersion)
{
    QTemporaryFile module;
    // The temporary file gets its name only when opened. It is empty, so the expected numbers can
    // only come from the build constants, not from its content.
    ASSERT_TRUE(module.open());
    CStringUtil::sVersionNum version;
    SDate date;
    ASSERT_EQ(CStringUtil::getVersion(module.fileName(), version, date), 0);
    EXPECT_EQ(version.major, NVersion::MAJOR);
    EXPECT_EQ(version.minor, NVersion::MINOR);
    EXPECT_EQ(version.build, NVersion::BUILD);
    EXPECT_EQ(date.day, NVersion::BUILD_DAY);
    EXPECT_EQ(date.month, NVersion::BUILD_MONTH);
    EXPECT_EQ(date.year, NVersion::BUILD_YEAR);
}

TEST(CStringUtil, VersionOfMissingFileOrDirectoryLeavesRecordsUnchanged)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // A directory exists but is no readable file, so it must fail just like the missing path.
    for (const QString &file : {directory.filePath(QStringLiteral("missing")), directory.path()}) {
        CStringUtil::sVersionNum version{7, 8, 9};
        SDate date{1, 2, 2003};
        EXPECT_EQ(CStringUtil::getVersion(file, version, date), 1);
        EXPECT_EQ(version.major, 7u);
        EXPECT_EQ(version.build, 9u);
        EXPECT_EQ(date.year, 2003);
    }
}

TEST(CStringUtil, SystemStringKeepsEveryCharacter)
{
    // The last character is not in Windows-1252 and would be lost if the conversion went through
    // that code page.
    const QString text = QStringLiteral("Grüße € \u4e2d");
    const std::u16string system = CStringUtil::convertStringToBstr(text);
    EXPECT_EQ(system, u"Grüße € \u4e2d");
    EXPECT_EQ(CStringUtil::convertBstrToString(system), text);
}

TEST(CStringUtil, WordBufferHoldsTwoCharactersLowByteFirst)
{
    // 0x4241 holds 0x41 (A) in the low byte and 0x42 (B) in the high one; 0x80 is the euro sign in
    // Windows-1252. The length counts bytes, so 3 ends in the middle of the second word.
    const quint16 words[] = {0x4241, 0x8043};
    EXPECT_EQ(CStringUtil::U16StrToAnsiStr(words, 3), QStringLiteral("ABC"));
    EXPECT_EQ(CStringUtil::U16StrToAnsiStr(words, 4), QStringLiteral("ABC€"));
    EXPECT_EQ(CStringUtil::U16StrToAnsiStr(nullptr, 4), QString());
}

TEST(CStringUtil, TextIntoWordBufferZeroFillsAndTouchesNoByteBeyondLength)
{
    // Bytes 0x41 and 0x80 form 0x8041, and bytes three to five become zero. The preset 0xFF
    // exposes a write to the sixth.
    quint16 words[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    CStringUtil::AnsiStrToU16Str(QStringLiteral("A€"), words, 5);
    EXPECT_EQ(words[0], 0x8041);
    EXPECT_EQ(words[1], 0x0000);
    EXPECT_EQ(words[2], 0xFF00);               // the sixth byte lies beyond the length

    // Text that fills the buffer is cut to four bytes and gets no terminator, so a reader has to
    // pass the length.
    quint16 full[2] = {0, 0};
    CStringUtil::AnsiStrToU16Str(QStringLiteral("ABCDE"), full, 4);
    EXPECT_EQ(full[0], 0x4241);
    EXPECT_EQ(full[1], 0x4443);                // no terminating zero
    EXPECT_EQ(CStringUtil::U16StrToAnsiStr(full, 4), QStringLiteral("ABCD"));
}

struct sPortCase
{
    const char *name;
    int port;
};

TEST(CStringUtil, ComPortNumberComesFromTheLastParentheses)
{
    // Only digits after COM inside the last pair of parentheses count, with blanks around them
    // allowed. In the reversed case no closing parenthesis follows the opening one, which gives -1
    // like the other failures.
    const sPortCase cases[] = {
        {"Communications Port (COM12)", 12},
        {"USB Serial (COM3 )", 3},
        {"Dongle (x) (COM7)", 7},
        {"No parentheses", -1},
        {"Empty ()", -1},
        {"Printer (LPT1)", -1},
        {"Odd (COMx)", -1},
        {"Reversed )(COM2", -1},
    };
    for (const sPortCase &c : cases)
        EXPECT_EQ(CStringUtil::getComPortNo(QString::fromLatin1(c.name)), c.port) << c.name;
}

TEST(CStringUtil, ComPortIndexIsTheFirstLineOfThatPort)
{
    const QStringList ports{QStringLiteral("A (COM1)"), QStringLiteral("B"),
                            QStringLiteral("C (COM3)"), QStringLiteral("D (COM3)")};
    EXPECT_EQ(CStringUtil::findComPortListIndex(&ports, 3), 2);
    EXPECT_EQ(CStringUtil::findComPortListIndex(&ports, 5), -1);
    // "B" has no port and so yields -1 itself. Without an early refusal, a search for -1 would
    // match it at index 1.
    EXPECT_EQ(CStringUtil::findComPortListIndex(&ports, -1), -1);
    EXPECT_EQ(CStringUtil::findComPortListIndex(nullptr, 1), -1);
}
