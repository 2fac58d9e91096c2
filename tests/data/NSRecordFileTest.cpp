/*
 * Checks NSRecordFile from single lines up to files on disk: S-record text goes in, and a list
 * comes out in which each entry is the address bytes followed by the data bytes. Texts are mostly
 * joined by lines() from the constants below, and bytesOf() derives the expected entries without
 * calling the code under test. Files written by objcopy and srec_cat are compared with image(),
 * the bytes they were made from. Refusals matter as much as successes: a file that is damaged, cut
 * short or mixed in its record types must give no records, so the suites of bad lines and bad
 * files also ask for a reason.
 */
#include "NSRecordFile.h"

#include "CAddressSpaceLimit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace
{
// A small program as linkers write it: header, three S1 records, count, termination.
const QByteArray HEADER = "S00F000068656C6C6F202020202000003C";
// The three data records join without a gap. Count 0x1F is 31 bytes: 2 of address, 28 of data, 1
// of checksum. So DATA_1 at 0x0000 ends where DATA_2 starts, at 0x001C, and DATA_2 ends at 0x0038,
// the address of DATA_3.
const QByteArray DATA_1 = "S11F00007C0802A6900100049421FFF07C6C1B787C8C23783C6000003863000026";
const QByteArray DATA_2 = "S11F001C4BFFFFE5398000007D83637880010014382100107C0803A64E800020E9";
const QByteArray DATA_3 = "S111003848656C6C6F20776F726C642E0A0042";
// Fits only texts with exactly three data records. The checksum is 0xFF minus the sum of the bytes
// before it: 03 + 00 + 03 = 06, which gives F9.
const QByteArray COUNT = "S5030003F9";
const QByteArray END = "S9030000FC";
// S2 has three address bytes, so count 5 leaves one data byte, 0x55, at address 0x010000.
const QByteArray S2_LINE = "S20501000055A4";

// The last record gets a line end too, and an empty entry becomes an empty line. Tests that need
// an unfinished last line append it to the result themselves.
QByteArray lines(const QList<QByteArray> &records, const QByteArray &lineEnd = "\n")
{
    QByteArray text;
    for (const QByteArray &record : records)
        text += record + lineEnd;
    return text;
}

// The four characters skipped are 'S', the type digit and the two count digits; the six taken off
// the length are these four and the two checksum digits. DATA_3 has 38 characters, so 32 digits or
// 16 bytes remain: 2 of address and 14 of data.
QByteArray bytesOf(const QByteArray &line)
{
    return QByteArray::fromHex(line.mid(4, line.size() - 6));    // without count and checksum
}

/// A record line of that type with any count field and the checksum that fits it.
QByteArray lineWithCount(int type, int count, const QByteArray &addressAndData)
{
    // The count is taken as given and not compared with the length, which is what lets a test
    // build a line whose only fault is its count. For the 16 bytes of DATA_3 the right count is
    // 0x11; with 0x12 the checksum becomes 41 instead of 42.
    QByteArray bytes = char(count) + addressAndData;
    quint8 sum = 0;
    for (const char byte : std::as_const(bytes))
        sum += quint8(byte);
    // The sum is kept in eight bits, so it wraps at 256 as the checksum rule of the format needs.
    // It covers the count byte as well as address and data.
    bytes.append(char(0xFF - sum));
    return 'S' + QByteArray::number(type) + bytes.toHex().toUpper();
}

// Files written by the usual tools from one image of 1,024 bytes, byte i = (7 i + 3) mod 256:
//   objcopy -I binary -O srec image.bin objcopy.s19                 (S0, S1, S9; CR LF)
//   objcopy -I binary -O srec --srec-forceS3 image.bin objcopy.s3   (S0, S3, S7; CR LF)
//   srec_cat image.bin -binary -o srec_cat.s19                      (S0, S1, S5)
//   srec_cat image.bin -binary -o srec_cat_start.s3 -Motorola -address-length=4
//            -execution-start-address=0                             (S0, S3, S5, S7)
// and of an image of 8 KiB with the same bytes, placed so that it crosses 0x10000:
//   srec_cat image8k.bin -binary -offset 0xF000 -o srec_cat_over_64k.s19 -motorola
//                                                       (S0, 128 S1, 128 S2, S5 of 256)
const QString FIRMWARE_FIXTURES = QStringLiteral(QVN_FIXTURE_DIR "/firmware/");
constexpr int IMAGE_BYTES = 1024;

// The bytes start 3, 10, 17 and so on; byte 36 is 255 and byte 37 wraps to 6. As 7 is odd, each
// run of 256 bytes holds every byte value once, so a lost, doubled or altered byte shows up in a
// comparison.
QByteArray image()
{
    QByteArray bytes;
    for (int i = 0; i < IMAGE_BYTES; ++i)
        bytes.append(char((7 * i + 3) & 0xFF));
    return bytes;
}

QByteArray fixture(const char *name)
{
    QFile file(FIRMWARE_FIXTURES + QString::fromLatin1(name));
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one. If the file can't be opened, the failure is recorded and the caller goes
    // on with an empty text.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

/// The first count lines of the text, each with its line end.
QByteArray firstLines(const QByteArray &text, int count)
{
    // end is the offset just behind the last line end found, or -1 once there are no more. For
    // "a\nb\n" and count 1 the line end is at 1, end becomes 2 and "a\n" is returned. A text with
    // fewer lines than count comes back whole.
    qsizetype end = 0;
    for (int i = 0; i < count && end >= 0; ++i) {
        end = text.indexOf('\n', end);
        if (end >= 0)
            ++end;
    }
    return end < 0 ? text : text.first(end);
}

/// The data of the records one after another, each address where the one before ended.
QByteArray imageOf(const QList<QByteArray> &records, int addressWidth)
{
    QByteArray data;
    for (const QByteArray &record : records) {
        quint32 address = 0;
        // The address stands with its high byte first: 00 38 gives 0x0038. Each record must hold
        // at least addressWidth bytes.
        for (int i = 0; i < addressWidth; ++i)
            address = address << 8 | quint8(record[i]);
        // The first record has to start at address 0 and each later one at the number of bytes
        // gathered so far. A gap, an overlap or a changed order fails here, even if the joined
        // bytes happened to be the same.
        EXPECT_EQ(address, quint32(data.size()));
        data += record.mid(addressWidth);
    }
    return data;
}

TEST(NSRecordFileParse, ReadsAddressAndDataWithoutCountAndChecksum)
{
    NSRecordFile::sRecord record;
    ASSERT_TRUE(NSRecordFile::parseLine(DATA_3, &record));
    EXPECT_EQ(record.type, 1);
    // The last 00 is data and has to stay; only the checksum 42 behind it is dropped.
    EXPECT_EQ(record.addressAndData, QByteArray::fromHex("003848656C6C6F20776F726C642E0A00"));
}

// The count includes the checksum, the result doesn't: 0x13 is 19, made of 2 address bytes, 16
// data bytes and 1 checksum byte, so 18 bytes are left.
TEST(NSRecordFileParse, CountOf19GivesEighteenBytes)
{
    QByteArray line = "S1130000" + QByteArray("AABBCCDDEEFF00112233445566778899");
    quint8 sum = 0;
    // Skipping "S1" leaves count, address and data, the bytes the checksum covers. They add up to
    // 2059, which is 11 in eight bits, so the checksum is 0xFF - 11 = 0xF4.
    for (const char byte : QByteArray::fromHex(line.mid(2)))
        sum += quint8(byte);
    // number() writes no leading zero, so a checksum below 0x10 would have one digit and make the
    // line too short without the padding.
    line += QByteArray::number(quint8(0xFF - sum), 16).rightJustified(2, '0');
    NSRecordFile::sRecord record;
    ASSERT_TRUE(NSRecordFile::parseLine(line, &record));
    EXPECT_EQ(record.addressAndData.size(), 18);
}

TEST(NSRecordFileParse, AcceptsLowerCaseHexDigits)
{
    NSRecordFile::sRecord record;
    // The leading letter is put back to a capital because only the hex digits may be in lower
    // case; a line that starts with 's' is refused.
    ASSERT_TRUE(NSRecordFile::parseLine(DATA_1.toLower().replace('s', 'S'), &record));
    EXPECT_EQ(record.addressAndData, bytesOf(DATA_1));
}

// formatLine() takes the type as a number and the address with the data, and adds the count, the
// checksum and capital hex digits. For the 30 bytes of DATA_1 the count is 31, written 1F; for the
// two zero bytes of END it is 03.
TEST(NSRecordFileParse, FormattedLineIsTheOneALinkerWrites)
{
    EXPECT_EQ(NSRecordFile::formatLine(1, bytesOf(DATA_1)), DATA_1);
    EXPECT_EQ(NSRecordFile::formatLine(9, QByteArray(2, '\0')), END);
}

// The name becomes part of the test's name, so within the suite it must be unique and made of
// letters, digits or underscores.
struct sBadLine
{
    const char *name;
    QByteArray line;
};

class NSRecordFileBadLine : public testing::TestWithParam<sBadLine>
{
};

// Only the refusal and a non-empty reason are asked for, not which check refused. Several of the
// lines break more than one rule, so a case that is meant for one check must be built to pass the
// others.
TEST_P(NSRecordFileBadLine, IsRefusedWithAReason)
{
    QString reason;
    NSRecordFile::sRecord record;
    EXPECT_FALSE(NSRecordFile::parseLine(GetParam().line, &record, &reason));
    EXPECT_FALSE(reason.isEmpty());
}

// The line is taken by value, so the shared constants stay as they are. The checksum isn't
// adjusted, and position must lie inside the line.
QByteArray withChar(QByteArray line, int position, char character)
{
    line[position] = character;
    return line;
}

// Positions in DATA_3: 0 is 'S', 1 the type, 2 and 3 the count, 4 to 7 the address, then data. A
// changed count digit alone also spoils the checksum, so the cases "WithItsChecksum" carry a
// fitting one and leave only the length to refuse them. In S30200FD the checksum fits too (02 +
// 00, so FD), but count 2 leaves one byte where S3 needs four for the address. A trailing carriage
// return is refused because parseLine() expects the line without its line end.
INSTANTIATE_TEST_SUITE_P(
    Lines, NSRecordFileBadLine,
    testing::Values(
        sBadLine{"otherFirstLetter", withChar(DATA_3, 0, 'X')},
        sBadLine{"lowerCaseS", withChar(DATA_3, 0, 's')},
        sBadLine{"reservedTypeS4", withChar(DATA_3, 1, '4')},
        sBadLine{"typeNotADigit", withChar(DATA_3, 1, 'A')},
        sBadLine{"notHexInData", withChar(DATA_3, 10, 'G')},
        // where the digit stands for 0, only the digit check refuses it
        sBadLine{"notHexHighDigitOfZero", withChar(DATA_3, 4, 'G')},
        sBadLine{"notHexLowDigitOfZero", withChar(DATA_3, 5, 'G')},
        sBadLine{"blankLowDigitOfZero", withChar(DATA_3, 5, ' ')},
        sBadLine{"colonLowDigitOfZero", withChar(DATA_3, 5, ':')},
        sBadLine{"blankInData", withChar(DATA_3, 10, ' ')},
        sBadLine{"carriageReturnInside", withChar(DATA_3, 10, '\r')},
        sBadLine{"checksumOff", withChar(DATA_3, DATA_3.size() - 1, '3')},
        sBadLine{"dataByteChanged", withChar(DATA_3, 8, '5')},
        sBadLine{"lineCutShort", DATA_3.chopped(2)},
        sBadLine{"oddDigitCount", DATA_3.chopped(1)},
        sBadLine{"lineLongerThanCount", DATA_3 + "00"},
        sBadLine{"countLargerThanLine", withChar(DATA_3, 3, '2')},
        sBadLine{"countLargerThanLineWithItsChecksum",
                 lineWithCount(1, 0x12, bytesOf(DATA_3))},
        sBadLine{"countSmallerThanLineWithItsChecksum",
                 lineWithCount(1, 0x10, bytesOf(DATA_3))},
        sBadLine{"secondCarriageReturn", DATA_3 + '\r'},
        sBadLine{"countShorterThanAddress", QByteArray("S30200FD")},
        sBadLine{"onlyPrefix", QByteArray("S1")},
        sBadLine{"trailingBlank", DATA_3 + ' '}),
    [](const auto &info) { return std::string(info.param.name); });

// The header, count and termination are read but give no entry. The count of 3 agrees with the
// data records, otherwise the text would be refused.
TEST(NSRecordFileData, KeepsTheDataRecordsInFileOrderAndSkipsTheOthers)
{
    QList<QByteArray> records;
    ASSERT_TRUE(NSRecordFile::dataRecords(lines({HEADER, DATA_1, DATA_2, DATA_3, COUNT, END}),
                                          &records));
    EXPECT_EQ(records, (QList<QByteArray>{bytesOf(DATA_1), bytesOf(DATA_2), bytesOf(DATA_3)}));
}

TEST(NSRecordFileData, LineEndsMayBeLfOrCrLfAndTheLastMayLackOne)
{
    const QList<QByteArray> expected = {bytesOf(DATA_1), bytesOf(DATA_2)};
    // The third text mixes both rules: CR LF after the data records and nothing after the
    // termination.
    for (const QByteArray &text : {lines({DATA_1, DATA_2, END}, "\r\n"),
                                   lines({DATA_1, DATA_2, END}),
                                   lines({DATA_1, DATA_2}, "\r\n") + END}) {
        QList<QByteArray> records;
        EXPECT_TRUE(NSRecordFile::dataRecords(text, &records)) << text.toStdString();
        EXPECT_EQ(records, expected) << text.toStdString();
    }
}

TEST(NSRecordFileData, S3RecordsCarryFourAddressBytes)
{
    // The first four bytes, 00 01 02 03, are the address and stay at the front of the entry; 11 22
    // 33 44 is the data.
    const QByteArray line = NSRecordFile::formatLine(3, QByteArray::fromHex("0001020311223344"));
    QList<QByteArray> records;
    ASSERT_TRUE(NSRecordFile::dataRecords(lines({line, "S70500000000FA"}), &records));
    EXPECT_EQ(records, QList<QByteArray>{QByteArray::fromHex("0001020311223344")});
}

// From the section header on, lines need not be records. Here the termination stands before it,
// which the records need to count as complete.
TEST(NSRecordFileData, InfoSectionAfterTheRecordsEndsThem)
{
    const QByteArray line = NSRecordFile::formatLine(3, QByteArray::fromHex("0001020311223344"));
    QList<QByteArray> records;
    ASSERT_TRUE(NSRecordFile::dataRecords(
        lines({line, "S70500000000FA", "[Info]", "PCBCODE=16;17", "FIRMWARENAME=KR"}), &records));
    EXPECT_EQ(records, QList<QByteArray>{QByteArray::fromHex("0001020311223344")});
}

// Two equal records are both kept, and the count of 2 includes both. In the section, "S1" inside a
// comment or behind a key does no harm, because neither line begins with a record.
TEST(NSRecordFileData, SectionAfterTheLastDataRecordKeepsEveryRecord)
{
    const QByteArray s3 = NSRecordFile::formatLine(3, QByteArray::fromHex("0001020311223344"));
    QList<QByteArray> records;
    ASSERT_TRUE(NSRecordFile::dataRecords(
        lines({HEADER, s3, s3, "S5030002FA", "S70500000000FA", "[INFO]", "PCBCODE=16",
               "; S1 records follow the section only in a broken file", "[More]", "KEY=S1"}),
        &records));
    EXPECT_EQ(records, QList<QByteArray>(2, QByteArray::fromHex("0001020311223344")));
}

TEST(NSRecordFileData, S2RecordsBesideS1RecordsAreRefusedAtTheFirstOfThem)
{
    QList<QByteArray> records;
    QString reason;
    EXPECT_FALSE(
        NSRecordFile::dataRecords(lines({HEADER, DATA_1, S2_LINE, END}), &records, &reason));
    EXPECT_EQ(reason, QStringLiteral("line 3: S1 and S2 records mixed"));
    EXPECT_FALSE(NSRecordFile::dataRecords(lines({S2_LINE, DATA_1, END}), &records, &reason));
    EXPECT_EQ(reason, QStringLiteral("line 2: S2 and S1 records mixed"));
    EXPECT_TRUE(records.isEmpty());
}

// The limit covers address and data together: the first four of the 0x5A bytes serve as the S3
// address. 'Z' is 0x5A as well, so the refused record differs from the accepted one in its length
// only.
TEST(NSRecordFileData, RecordOfOneTelegramIsKeptOneByteMoreIsRefused)
{
    const QByteArray largest(NSRecordFile::MAX_RECORD_BYTES, char(0x5A));
    const QByteArray s3End = "S70500000000FA";
    QList<QByteArray> records;
    ASSERT_TRUE(NSRecordFile::dataRecords(lines({NSRecordFile::formatLine(3, largest), s3End}),
                                          &records));
    EXPECT_EQ(records, QList<QByteArray>{largest});
    QString reason;
    EXPECT_FALSE(NSRecordFile::dataRecords(
        lines({NSRecordFile::formatLine(3, largest + 'Z'), s3End}), &records, &reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("line 1: "))) << reason.toStdString();
}

// A whole text and the name of its test, for which the same rules hold as for the lines above.
struct sBadFile
{
    const char *name;
    QByteArray text;
};

class NSRecordFileBadFile : public testing::TestWithParam<sBadFile>
{
};

TEST_P(NSRecordFileBadFile, GivesNoRecordsAtAll)
{
    // The list starts with an entry so that the test can tell a list left alone from one that was
    // cleared or partly filled. This matters for faults near the end, after good records have been
    // read.
    QList<QByteArray> records = {QByteArray("untouched")};
    QString reason;
    EXPECT_FALSE(NSRecordFile::dataRecords(GetParam().text, &records, &reason));
    EXPECT_EQ(records, QList<QByteArray>{QByteArray("untouched")});
    EXPECT_FALSE(reason.isEmpty());
}

// The count cases depend on their numbers. S5030000FC and S5030001FB are right for the records in
// front of them and are still refused, because data follows. With S5030002FA after one S2 and two
// S1 records, the count matches the S1 records alone. S1030010EC has a fitting checksum (03 + 00 +
// 10 = 13, so EC) but no data. Header and termination are skipped in the result, yet their digits
// and checksums are checked as well. After the section header free text is allowed, but a line
// that starts as a record, indented or broken, is not.
INSTANTIATE_TEST_SUITE_P(
    Files, NSRecordFileBadFile,
    testing::Values(
        sBadFile{"empty", QByteArray()},
        sBadFile{"onlyHeaderAndEnd", lines({HEADER, END})},
        sBadFile{"badChecksumInLastDataRecord",
                 lines({DATA_1, DATA_2, withChar(DATA_3, DATA_3.size() - 1, '3'), END})},
        sBadFile{"badTerminationAfterGoodData", lines({DATA_1, DATA_2, "S9030000FD"})},
        sBadFile{"badHeader", lines({withChar(HEADER, 12, 'X'), DATA_1, END})},
        sBadFile{"lineCutAtTheEnd", lines({DATA_1}) + DATA_2.first(20)},
        sBadFile{"textLine", lines({DATA_1, "; comment", DATA_2, END})},
        sBadFile{"loneCarriageReturnEnds", lines({DATA_1, DATA_2}, "\r")},
        sBadFile{"recordWithoutData", lines({DATA_1, "S1030010EC", END})},
        sBadFile{"s2RecordBesideS1Records", lines({DATA_1, S2_LINE, DATA_2, END})},
        sBadFile{"s1RecordsAfterS2Records", lines({S2_LINE, DATA_1, DATA_2, COUNT})},
        sBadFile{"s2RecordBesideS3Records",
                 lines({NSRecordFile::formatLine(3, QByteArray::fromHex("0000100001")), S2_LINE,
                        "S70500000000FA"})},
        // none of them would be sent; as long as the download keeps S1 and S3 records only
        sBadFile{"onlyS2Records", lines({HEADER, S2_LINE, "S5030001FB", END})},
        sBadFile{"s1AndS3Mixed",
                 lines({DATA_1, NSRecordFile::formatLine(3, QByteArray::fromHex("0000100001")),
                        END})},
        sBadFile{"infoLineBetweenS19Records",
                 lines({HEADER, DATA_1, DATA_2, "[INFO]", DATA_3, DATA_1, END})},
        sBadFile{"s3RecordsAfterTheSection",
                 lines({NSRecordFile::formatLine(3, QByteArray::fromHex("0000100001")),
                        "[Info]", "PCBCODE=16",
                        NSRecordFile::formatLine(3, QByteArray::fromHex("0000100102")),
                        "S70500000000FA"})},
        sBadFile{"s2RecordAfterTheSection",
                 lines({DATA_1, END, "[INFO]",
                        NSRecordFile::formatLine(2, QByteArray::fromHex("01000055"))})},
        sBadFile{"s3RecordAfterAWholeFileAndTheSection",
                 lines({NSRecordFile::formatLine(3, QByteArray::fromHex("0000100001")),
                        "S70500000000FA", "[INFO]", "PCBCODE=16",
                        NSRecordFile::formatLine(3, QByteArray::fromHex("0000100102"))})},
        sBadFile{"indentedRecordAfterTheSection",
                 lines({DATA_1, END, "[INFO]", "  " + DATA_2})},
        sBadFile{"brokenRecordAfterTheSection",
                 lines({DATA_1, END, "[INFO]", withChar(DATA_2, 6, 'X')})},
        // the end of the records
        sBadFile{"cutShortAtALineEnd", lines({HEADER, DATA_1, DATA_2, DATA_3})},
        sBadFile{"cutShortBeforeTheSection",
                 lines({HEADER, DATA_1, DATA_2, "[INFO]", "PCBCODE=16"})},
        sBadFile{"cutShortAfterACountInTheMiddle",
                 lines({HEADER, DATA_1, "S5030001FB", DATA_2})},
        sBadFile{"countOfFewerRecords",
                 lines({HEADER, DATA_1, DATA_2, DATA_3, "S5030002FA", END})},
        sBadFile{"countOfMoreRecords",
                 lines({HEADER, DATA_1, DATA_2, DATA_3, "S5030004F8", END})},
        sBadFile{"countOfTheSentRecordsOnly",
                 lines({DATA_1, NSRecordFile::formatLine(2, QByteArray::fromHex("01000055")),
                        DATA_2, "S5030002FA"})},
        sBadFile{"s6CountOfFewerRecords",
                 lines({DATA_1, DATA_2, DATA_3,
                        NSRecordFile::formatLine(6, QByteArray::fromHex("000002")), END})},
        sBadFile{"dataRecordAfterTheTermination", lines({HEADER, DATA_1, END, DATA_2, END})},
        sBadFile{"countInTheMiddle", lines({HEADER, DATA_1, "S5030001FB", DATA_2, END})},
        sBadFile{"countInTheMiddleThenCount",
                 lines({DATA_1, "S5030001FB", DATA_2, DATA_3, COUNT})},
        sBadFile{"countBeforeTheFirstDataRecord",
                 lines({HEADER, "S5030000FC", DATA_1, DATA_2, DATA_3, COUNT})},
        // lines the download cannot read, wherever they stand before the section
        sBadFile{"emptyLineBetweenTheRecords", lines({DATA_1, "", DATA_2, END}, "\r\n")},
        sBadFile{"emptyLineAfterTheEnd", lines({DATA_1, DATA_2, END, ""})},
        sBadFile{"emptyLineBeforeTheSection", lines({DATA_1, END, "", "[INFO]", "PCBCODE=7"})},
        sBadFile{"twoCarriageReturns", lines({HEADER, DATA_1, DATA_2, END}, "\r\r\n")},
        sBadFile{"infoTextBeforeTheSection",
                 lines({HEADER, DATA_1, END, "INFO: release notes", "[INFO]", "PCBCODE=16"})},
        sBadFile{"countAgainstLengthWithItsChecksum",
                 lines({DATA_1, lineWithCount(1, 0x12, bytesOf(DATA_3)), END})},
        sBadFile{"notHexLowDigitOfZero", lines({DATA_1, withChar(DATA_3, 5, 'G'), END})}),
    [](const auto &info) { return std::string(info.param.name); });

// An accepted text with the entries it must give, the counterpart to sBadFile.
struct sEnding
{
    const char *name;
    QByteArray text;
    QList<QByteArray> records;
};

class NSRecordFileEnding : public testing::TestWithParam<sEnding>
{
};

// The reason is printed if a text is refused, as the plain false would not tell which rule was
// met.
TEST_P(NSRecordFileEnding, EndAsTheFormatEndsItKeepsEveryRecord)
{
    QList<QByteArray> records;
    QString reason;
    EXPECT_TRUE(NSRecordFile::dataRecords(GetParam().text, &records, &reason))
        << reason.toStdString();
    EXPECT_EQ(records, GetParam().records);
}

// Must stay below DATA_1 to DATA_3: objects of one source file are initialised in the order of
// their definitions, and these calls read the constants.
const QList<QByteArray> THREE = {bytesOf(DATA_1), bytesOf(DATA_2), bytesOf(DATA_3)};

// Either a count or a termination is enough to show that the file is complete. S6 carries a
// three-byte count, here 000003. S8 after S1 records is accepted, so the termination's address
// width need not match that of the data. Empty lines pass only behind the section header.
INSTANTIATE_TEST_SUITE_P(
    Files, NSRecordFileEnding,
    testing::Values(
        sEnding{"termination", lines({HEADER, DATA_1, DATA_2, DATA_3, END}), THREE},
        sEnding{"countOnly", lines({HEADER, DATA_1, DATA_2, DATA_3, COUNT}), THREE},
        sEnding{"countThenTermination", lines({DATA_1, DATA_2, DATA_3, COUNT, END}), THREE},
        sEnding{"s6Count",
                lines({DATA_1, DATA_2, DATA_3,
                       NSRecordFile::formatLine(6, QByteArray::fromHex("000003"))}),
                THREE},
        sEnding{"s8Termination",
                lines({DATA_1, DATA_2, DATA_3,
                       NSRecordFile::formatLine(8, QByteArray::fromHex("000000"))}),
                THREE},
        sEnding{"s6CountThenS8Termination",
                lines({DATA_1, DATA_2, DATA_3,
                       NSRecordFile::formatLine(6, QByteArray::fromHex("000003")),
                       NSRecordFile::formatLine(8, QByteArray::fromHex("000000"))}),
                THREE},
        sEnding{"emptyLinesInTheSection",
                lines({DATA_1, DATA_2, DATA_3, END, "[INFO]", "", "PCBCODE=7", ""}), THREE}),
    [](const auto &info) { return std::string(info.param.name); });

// addressWidth is 2 for files with S1 records and 4 for S3. appended is put directly behind the
// fixture's text, so it begins a line of its own only because the fixture ends with a line end.
struct sToolFile
{
    const char *name;
    int addressWidth;
    QByteArray appended;
};

class NSRecordFileOfATool : public testing::TestWithParam<sToolFile>
{
};

TEST_P(NSRecordFileOfATool, GivesTheWholeImage)
{
    const sToolFile &c = GetParam();
    QList<QByteArray> records;
    QString reason;
    ASSERT_TRUE(NSRecordFile::dataRecords(fixture(c.name) + c.appended, &records, &reason))
        << reason.toStdString();
    // The comparison covers the order and the completeness of the records, as imageOf() checks
    // their addresses while it joins the data.
    EXPECT_EQ(imageOf(records, c.addressWidth), image());
}

INSTANTIATE_TEST_SUITE_P(
    Files, NSRecordFileOfATool,
    testing::Values(sToolFile{"objcopy.s19", 2, {}}, sToolFile{"objcopy.s3", 4, {}},
                    sToolFile{"srec_cat.s19", 2, {}}, sToolFile{"srec_cat_start.s3", 4, {}},
                    sToolFile{"objcopy.s3", 4, "[INFO]\r\nPCBCODE=16;17\r\n"},
                    sToolFile{"srec_cat_start.s3", 4, "[Info]\nFIRMWARENAME=KR5X\n"}),
    [](const testing::TestParamInfo<sToolFile> &info) {
        // A test name may not contain a dot, so "objcopy.s19" becomes "objcopy_s19". The ending
        // "_withInfo" keeps names apart where the same fixture is used twice.
        std::string name = info.param.name;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name + (info.param.appended.isEmpty() ? "" : "_withInfo");
    });

TEST(NSRecordFileOfATool, ImageAcrossTheS1AddressRangeIsRefusedNotHalfSent)
{
    const QByteArray text = fixture("srec_cat_over_64k.s19");
    ASSERT_EQ(text.count("\nS1"), 128);
    ASSERT_EQ(text.count("\nS2"), 128);
    QList<QByteArray> records;
    QString reason;
    EXPECT_FALSE(NSRecordFile::dataRecords(text, &records, &reason));
    EXPECT_TRUE(records.isEmpty());
    EXPECT_EQ(reason, QStringLiteral("line 130: S1 and S2 records mixed"));
}

// The first file's count or termination ends the records, so the second file's data comes too
// late. srec_cat.s19 ends with a count only, which is why it is also tried in front, once followed
// by itself.
TEST(NSRecordFileOfATool, ToolFilesPutOneAfterTheOtherAreRefused)
{
    for (const auto &[first, second] :
         {std::pair{"srec_cat.s19", "objcopy.s19"}, std::pair{"srec_cat_start.s3", "objcopy.s3"},
          std::pair{"objcopy.s19", "srec_cat.s19"}, std::pair{"srec_cat.s19", "srec_cat.s19"}}) {
        const QByteArray text = fixture(first) + fixture(second);
        QList<QByteArray> records;
        QString reason;
        EXPECT_FALSE(NSRecordFile::dataRecords(text, &records, &reason)) << first << second;
        EXPECT_TRUE(reason.contains(QStringLiteral("data record after a count or termination")))
            << reason.toStdString();
    }
}

// One header and 59 of the 64 data records are left. Each line is sound by itself, so only the
// missing end record can give the cut away.
TEST(NSRecordFileCut, FirstSixtyLinesOfAnObjcopyFileAreRefused)
{
    const QByteArray cut = firstLines(fixture("objcopy.s19"), 60);
    ASSERT_EQ(cut.count("\nS1"), 59);
    QList<QByteArray> records;
    QString reason;
    EXPECT_FALSE(NSRecordFile::dataRecords(cut, &records, &reason));
    EXPECT_TRUE(records.isEmpty());
    EXPECT_TRUE(reason.contains(QStringLiteral("cut short"))) << reason.toStdString();
}

TEST(NSRecordFileCut, ToolFileCutAtAnyLineEndIsReadOnlyWhereItsEndRecordStands)
{
    for (const char *name : {"objcopy.s19", "objcopy.s3", "srec_cat.s19", "srec_cat_start.s3"}) {
        const QByteArray text = fixture(name);
        const int lineCount = int(text.count('\n'));
        for (int kept = 1; kept <= lineCount; ++kept) {
            const QByteArray cut = firstLines(text, kept);
            // Trimming first removes the final line end, so that split() gives the last record and
            // not an empty piece; the second trim takes off a carriage return.
            const QByteArray last = cut.trimmed().split('\n').constLast().trimmed();
            // Types 5 to 9 are counts and terminations. srec_cat_start.s3 ends with S5 and S7, so
            // it must be accepted whole and also without its last line; the objcopy files only
            // whole.
            const bool endRecord = last.size() > 1 && last[0] == 'S' && last[1] >= '5';
            QList<QByteArray> records;
            EXPECT_EQ(NSRecordFile::dataRecords(cut, &records), endRecord)
                << name << ", first " << kept << " lines";
        }
    }
}

TEST(NSRecordFileRead, MissingFileAndDirectoryAreRefused)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    QList<QByteArray> records;
    QString reason;
    EXPECT_FALSE(NSRecordFile::readDataRecords(directory.filePath(QStringLiteral("none.s19")),
                                               &records, &reason));
    EXPECT_FALSE(reason.isEmpty());
    // Called without a reason, which is an optional argument.
    EXPECT_FALSE(NSRecordFile::readDataRecords(directory.path(), &records));
}

TEST(NSRecordFileRead, ReadsTheRecordsOfAFile)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    QFile file(directory.filePath(QStringLiteral("firmware.s19")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QByteArray text = lines({HEADER, DATA_1, DATA_3, END}, "\r\n");
    ASSERT_EQ(file.write(text), text.size());
    // Closing writes out what QFile still holds in its buffer; without it the reader, which opens
    // the file by name, could find it short or empty.
    file.close();
    QList<QByteArray> records;
    ASSERT_TRUE(NSRecordFile::readDataRecords(file.fileName(), &records));
    EXPECT_EQ(records, (QList<QByteArray>{bytesOf(DATA_1), bytesOf(DATA_3)}));
}

// Reading a small file must not reserve memory for the largest one allowed. The read runs with an
// address space limit set from half of MAX_FILE_SIZE, where a buffer of the full size should not
// fit.
TEST(NSRecordFileRead, SmallFileTakesNoBufferOfTheLargestFilesSize)
{
    if (!CAddressSpaceLimit::isAvailable())
        GTEST_SKIP() << "the address space cannot be limited here";
    // In this style the child process starts the test program anew instead of going on from a
    // fork, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path = FIRMWARE_FIXTURES + QStringLiteral("objcopy.s19");
    // The block runs in a child process, so the limit doesn't reach the other tests. Exit code 0
    // needs an active limit, a successful read and 1024 / 16 = 64 records. std::_Exit ends the
    // child at once, without running destructors or exit handlers under the limit.
    EXPECT_EXIT(
        {
            const CAddressSpaceLimit limit(NSRecordFile::MAX_FILE_SIZE / 2);
            QList<QByteArray> records;
            const bool read = NSRecordFile::readDataRecords(path, &records);
            std::_Exit(limit.isActive() && read && records.size() == IMAGE_BYTES / 16 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
} // namespace
