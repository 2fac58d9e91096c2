/*
 * Checks the free-standing helpers for rounding, version data, string conversion, splitting and
 * file access. The table-driven tests feed one row at a time to a shared body, while the file
 * tests work in a temporary directory of their own. Output arguments are mostly preset to a value
 * that success would not give, so a failed call that still writes to them shows up.
 */
#include "TKQTools.h"

#include "NExecutable.h"
#include "NVersion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <sys/file.h>

namespace
{
class TKQToolsFiles : public testing::Test
{
protected:
    // The local QFile closes on return, so the bytes are in the file before a test uses the path.
    QString write(const char *name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The marker text tells a file that cannot be opened from one that is empty.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
};

// Holds an exclusive lock on the file, as another program would.
class CLockHolder
{
public:
    // A flock() lock belongs to the open file description, so another open of the same file
    // conflicts with it even within this process. LOCK_NB makes a lock that is already taken fail
    // at once instead of blocking the test. The lock ends when m_file is closed with the object.
    explicit CLockHolder(const QString &path)
        : m_file(path)
    {
        EXPECT_TRUE(m_file.open(QIODevice::ReadOnly));
        EXPECT_EQ(::flock(m_file.handle(), LOCK_EX | LOCK_NB), 0);
    }

private:
    QFile m_file;
};

// With roundUp false the digits beyond the kept decimals are cut toward zero; with true a half
// goes up, so 1.5 gives 2 and -1.5 gives -1.
struct sRoundCase
{
    // Becomes part of the test name, so it must be unique in the table and made of letters and
    // digits.
    const char *name;
    double value;
    quint16 digits;
    bool roundUp;
    double expected;
};

class TKQToolsRounding : public testing::TestWithParam<sRoundCase>
{
};

TEST_P(TKQToolsRounding, CutsOrRoundsWithoutOverflow)
{
    const sRoundCase &c = GetParam();
    EXPECT_DOUBLE_EQ(TKQTools::Crunch_And_Round_Real(c.value, c.digits, c.roundUp), c.expected);
}

// The large rows guard the scaling step. 12345.5 with 6 digits scales to 12345500000, beyond 32
// bits, and 10 digits need a factor of 10000000000. A factor of 10^400 does not fit a double at
// all, and 1.0e300 times 10^20 would overflow; in both rows the value must come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Values, TKQToolsRounding,
    testing::Values(sRoundCase{.name = "halfRoundsUp", .value = 1.5, .digits = 0, .roundUp = true,
                               .expected = 2.0},
                    sRoundCase{.name = "belowHalfRoundsDown", .value = 1.49, .digits = 0,
                               .roundUp = true, .expected = 1.0},
                    sRoundCase{.name = "withoutRoundingCuts", .value = 2.7, .digits = 0,
                               .roundUp = false, .expected = 2.0},
                    sRoundCase{.name = "negativeHalfGoesTowardZero", .value = -1.5, .digits = 0,
                               .roundUp = true, .expected = -1.0},
                    sRoundCase{.name = "twoDecimals", .value = 3.14159, .digits = 2,
                               .roundUp = false, .expected = 3.14},
                    sRoundCase{.name = "twoDecimalsRounded", .value = 3.14659, .digits = 2,
                               .roundUp = true, .expected = 3.15},
                    sRoundCase{.name = "beyond32Bits", .value = 3.0e9 + 0.75, .digits = 0,
                               .roundUp = false, .expected = 3.0e9},
                    sRoundCase{.name = "beyond32BitsNegative", .value = -5.0e9 - 0.75, .digits = 0,
                               .roundUp = false, .expected = -5.0e9},
                    sRoundCase{.name = "scaledBeyond32Bits", .value = 12345.5, .digits = 6,
                               .roundUp = false, .expected = 12345.5},
                    sRoundCase{.name = "tenDigitsBeyond32BitScale", .value = 1.23456789012,
                               .digits = 10, .roundUp = false, .expected = 1.2345678901},
                    sRoundCase{.name = "scaleBeyondDouble", .value = 1.25, .digits = 400,
                               .roundUp = true, .expected = 1.25},
                    sRoundCase{.name = "hugeValue", .value = 1.0e300, .digits = 20,
                               .roundUp = false, .expected = 1.0e300}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TKQTools, RoundingKeepsNotANumberAndInfinity)
{
    // NaN compares unequal even to itself, so isnan() is needed here instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(
        TKQTools::Crunch_And_Round_Real(std::numeric_limits<double>::quiet_NaN(), 2, true)));
    EXPECT_EQ(TKQTools::Crunch_And_Round_Real(std::numeric_limits<double>::infinity(), 2, true),
              std::numeric_limits<double>::infinity());
}

TEST(TKQTools, VersionFieldsGiveMajorMinorBuildAndTheCodedDate)
{
    int major = 0;
    int minor = 0;
    int build = -1;
    QString date;
    // The third field carries the date and the fourth the build. 6674 is 6 * 1024 + 8 * 64 + 18,
    // for year 6 after 2000, month 8, day 18. Build starts at -1 so that the expected 0 proves it
    // was written.
    TKQTools::fileInfoFromVersion({1, 5, 6674, 0}, major, minor, build, date);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 5);
    EXPECT_EQ(build, 0);
    EXPECT_EQ(date, "18.08.2006");
    EXPECT_EQ(TKQTools::buildDateText(0), "00.00.2000");
    EXPECT_EQ(TKQTools::buildDateField(2006, 8, 18), 6674);
    EXPECT_EQ(TKQTools::buildDateText(TKQTools::buildDateField(2063, 12, 31)), "31.12.2063");
}

TEST_F(TKQToolsFiles, OnlyTheRunningProgramHasAVersion)
{
    const QString program = write("quorivanth", "program");
    const QString other = write("other.so", "library");
    // The override outlives this test unless it is reset below. Up to that point only EXPECT
    // checks are used, because a failing ASSERT would return with the override still in place.
    NExecutable::setFilePathOverride(program);
    int major = -1;
    int minor = -1;
    int build = -1;
    QString date = "kept";
    EXPECT_FALSE(TKQTools::Get_File_Info(other, major, minor, build, date));
    EXPECT_FALSE(TKQTools::Get_File_Info(m_dir.filePath("missing"), major, minor, build, date));
    EXPECT_EQ(major, -1);
    EXPECT_EQ(date, "kept");
    EXPECT_TRUE(TKQTools::Get_File_Info(program, major, minor, build, date));
    NExecutable::setFilePathOverride(QString());
    EXPECT_EQ(major, int(NVersion::MAJOR));
    EXPECT_EQ(minor, int(NVersion::MINOR));
    EXPECT_EQ(build, int(NVersion::BUILD));
    // Day and month are padded to two digits, as in "18.08.2006".
    EXPECT_EQ(date, QStringLiteral("%1.%2.%3")
                        .arg(NVersion::BUILD_DAY, 2, 10, QLatin1Char('0'))
                        .arg(NVersion::BUILD_MONTH, 2, 10, QLatin1Char('0'))
                        .arg(NVersion::BUILD_YEAR));
}

TEST(TKQTools, SystemStringsConvertBothWaysUpToANullCharacter)
{
    // Covers a Latin letter beyond ASCII, two CJK characters and an emoji that takes a surrogate
    // pair in UTF-16.
    const QString text = QStringLiteral("Motor \u00c4 \u65e5\u672c \U0001F600");
    EXPECT_EQ(TKQTools::BSTRToAnsiString(TKQTools::AnsiStringToBSTR(text)), text);
    // The explicit length of 5 keeps the null and "cd" in the source string; the conversion must
    // stop at the null.
    EXPECT_EQ(TKQTools::BSTRToAnsiString(std::u16string(u"ab\0cd", 5)), "ab");
    // A high surrogate without its partner is invalid UTF-16. The whole result is then empty, not
    // the valid "a" before it.
    EXPECT_EQ(TKQTools::BSTRToAnsiString(std::u16string(u"a") + char16_t(0xD800) + u"b"),
              QString());
    EXPECT_EQ(TKQTools::AnsiStringToBSTR(QString()), std::u16string());
}

struct sSplitCase
{
    const char *name;
    const char *text;
    const char *delimiters;
    QStringList pieces;
};

class TKQToolsSplit : public testing::TestWithParam<sSplitCase>
{
};

TEST_P(TKQToolsSplit, GivesTheTrimmedPiecesLeftToRight)
{
    const sSplitCase &c = GetParam();
    // The old entry must be gone afterwards, which proves that the list is replaced and not
    // extended.
    QStringList list = {"old"};
    EXPECT_TRUE(TKQTools::String_To_StringList(QString::fromUtf8(c.text),
                                               QString::fromUtf8(c.delimiters), &list));
    EXPECT_EQ(list, c.pieces);
}

// Empty pieces inside or at the end are kept, but a leading delimiter yields no empty first piece:
// "; a" gives just "a", while "a ;" gives "a" and "". Each character of the delimiter text
// separates on its own. An empty text gives an empty list and still counts as success.
INSTANTIATE_TEST_SUITE_P(
    Texts, TKQToolsSplit,
    testing::Values(sSplitCase{"emptyPieceInside", "a; b;;c", ";", {"a", "b", "", "c"}},
                    sSplitCase{"leadingDelimiter", "; a", ";", {"a"}},
                    sSplitCase{"trailingDelimiter", "a ;", ";", {"a", ""}},
                    sSplitCase{"eitherDelimiter", "x,y; z", ";,", {"x", "y", "z"}},
                    sSplitCase{"noDelimiterFound", " whole text ", ";", {"whole text"}},
                    sSplitCase{"emptyText", "", ";", {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TKQTools, SplittingIntoNoListFails)
{
    EXPECT_FALSE(TKQTools::String_To_StringList("a;b", ";", nullptr));
}

TEST_F(TKQToolsFiles, FileSizeFailsForWhatCannotBeOpenedAndKeepsTheSize)
{
    const QString file = write("data.bin", "12345");
    // No file has a size of -7, so the value shows whether a failed call wrote to it.
    qint64 size = -7;
    EXPECT_TRUE(TKQTools::GetFileSize(file, size));
    EXPECT_EQ(size, 5);
    size = -7;
    EXPECT_FALSE(TKQTools::GetFileSize(m_dir.filePath("missing.bin"), size));
    // A directory exists but cannot be opened as a file, so it fails like a missing one.
    EXPECT_FALSE(TKQTools::GetFileSize(m_dir.path(), size));
    {
        // While the lock is held, asking for the size, loading and saving must all be refused. The
        // block ends the lock before the content is compared, which shows that the refused save
        // left the file alone.
        const CLockHolder otherProgram(file);
        EXPECT_FALSE(TKQTools::GetFileSize(file, size));
        QByteArray bytes;
        EXPECT_FALSE(TKQTools::LoadDataFromFile(file, bytes, 5));
        EXPECT_FALSE(TKQTools::SaveDataToFile(file, "new", 3));
    }
    EXPECT_EQ(size, -7);
    EXPECT_EQ(read(file), "12345");
}

TEST_F(TKQToolsFiles, FilesOfTwoGibibytesAndMoreHaveTheirWholeSize)
{
    const QString path = m_dir.filePath("sparse.bin");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // This is 3221225477 bytes, above the 2147483647 that a signed 32-bit size can hold. The cast
    // comes before the shift because 3 << 30 would overflow an int. Resizing leaves a hole, so a
    // file system with sparse files needs hardly any space.
    constexpr qint64 SPARSE_SIZE = (qint64(3) << 30) + 5;
    if (!file.resize(SPARSE_SIZE))
        GTEST_SKIP() << "no sparse files here";
    file.close();
    qint64 size = 0;
    EXPECT_TRUE(TKQTools::GetFileSize(path, size));
    EXPECT_EQ(size, SPARSE_SIZE);
    QByteArray bytes;
    // The count limits the read to 16 bytes of the huge file, and a hole reads as zeros.
    EXPECT_TRUE(TKQTools::LoadDataFromFile(path, bytes, 16));
    EXPECT_EQ(bytes, QByteArray(16, '\0'));
}

TEST_F(TKQToolsFiles, LoadingReadsUpToTheCountFromTheStart)
{
    const QString file = write("data.bin", "12345");
    QByteArray bytes = "old";
    EXPECT_TRUE(TKQTools::LoadDataFromFile(file, bytes, 3));
    EXPECT_EQ(bytes, "123");
    // The count is an upper limit: asking for 100 bytes of a 5-byte file succeeds with 5. A count
    // of 0 succeeds too and empties the buffer, whereas a negative count fails and leaves it as it
    // was.
    EXPECT_TRUE(TKQTools::LoadDataFromFile(file, bytes, 100));
    EXPECT_EQ(bytes, "12345");
    EXPECT_TRUE(TKQTools::LoadDataFromFile(file, bytes, 0));
    EXPECT_EQ(bytes, "");
    bytes = "kept";
    EXPECT_FALSE(TKQTools::LoadDataFromFile(file, bytes, -1));
    EXPECT_FALSE(TKQTools::LoadDataFromFile(m_dir.filePath("missing.bin"), bytes, 3));
    EXPECT_EQ(bytes, "kept");
}

TEST_F(TKQToolsFiles, SavingReplacesTheWholeFileOrLeavesItAsItWas)
{
    const QString file = write("data.bin", "a longer old content");
    // Three of the nine bytes given are written, and nothing of the 20 old bytes may remain behind
    // them.
    EXPECT_TRUE(TKQTools::SaveDataToFile(file, "new bytes", 3));
    EXPECT_EQ(read(file), "new");
    // A count beyond the three bytes given, or below zero, is refused before the existing file
    // changes.
    EXPECT_FALSE(TKQTools::SaveDataToFile(file, "abc", 4));
    EXPECT_FALSE(TKQTools::SaveDataToFile(file, "abc", -1));
    EXPECT_EQ(read(file), "new");
    const QString created = m_dir.filePath("created.bin");
    // The explicit length is needed because the data begins with a null byte, which would end a
    // plain C string.
    EXPECT_TRUE(TKQTools::SaveDataToFile(created, QByteArray("\0\1\2", 3), 3));
    EXPECT_EQ(read(created), QByteArray("\0\1\2", 3));
    EXPECT_FALSE(TKQTools::SaveDataToFile(m_dir.filePath("no/such/folder.bin"), "abc", 3));
}
} // namespace
