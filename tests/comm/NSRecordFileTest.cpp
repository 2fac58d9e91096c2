/*
 * Checks the reading and writing of S-record firmware files at three levels: one line, a whole
 * text and a file on disk. A line is accepted only when its type, hex digits, count and checksum
 * agree, and a text gives its data records, address bytes included, only when nothing in it is
 * refused. The good cases use a small constant program, and many of the bad ones change a single
 * character or line of it. On failure the list of records stays as it was, and a reason is given
 * to callers that ask for one.
 */
#include "NSRecordFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
// A small program as linkers write it: header, three S1 records, count, termination.
const QByteArray HEADER = "S00F000068656C6C6F202020202000003C";
// Count 1F = 31 covers two address bytes, 28 data bytes and the checksum, so the next record
// starts at 001C = 28 and the one after it at 0038 = 56.
const QByteArray DATA_1 = "S11F00007C0802A6900100049421FFF07C6C1B787C8C23783C6000003863000026";
const QByteArray DATA_2 = "S11F001C4BFFFFE5398000007D83637880010014382100107C0803A64E800020E9";
const QByteArray DATA_3 = "S111003848656C6C6F20776F726C642E0A0042";
// Stands for three data records; the checksum is FF minus the low byte of the sum, here FF - (03 +
// 00 + 03) = F9.
const QByteArray COUNT = "S5030003F9";
const QByteArray END = "S9030000FC";

QByteArray lines(const QList<QByteArray> &records, const QByteArray &lineEnd = "\n")
{
    QByteArray text;
    for (const QByteArray &record : records)
        text += record + lineEnd;
    return text;
}

QByteArray bytesOf(const QByteArray &line)
{
    return QByteArray::fromHex(line.mid(4, line.size() - 6));    // without count and checksum
}

TEST(NSRecordFileParse, ReadsAddressAndDataWithoutCountAndChecksum)
{
    NSRecordFile::sRecord record;
    ASSERT_TRUE(NSRecordFile::parseLine(DATA_3, &record));
    EXPECT_EQ(record.type, 1);
    EXPECT_EQ(record.addressAndData, QByteArray::fromHex("003848656C6C6F20776F726C642E0A00"));
}

TEST(NSRecordFileParse, CountOf19GivesEighteenBytes)
{
    // Count 0x13 = 19 includes the checksum byte: 2 address + 16 data + 1, so 18 remain. The
    // checksum is worked out here without formatLine(), over the bytes behind S1.
    QByteArray line = "S1130000" + QByteArray("AABBCCDDEEFF00112233445566778899");
    quint8 sum = 0;
    for (const char byte : QByteArray::fromHex(line.mid(2)))
        sum += quint8(byte);
    // Padded to two digits, as a checksum below 0x10 would otherwise leave the line one digit
    // short.
    line += QByteArray::number(quint8(0xFF - sum), 16).rightJustified(2, '0');
    NSRecordFile::sRecord record;
    ASSERT_TRUE(NSRecordFile::parseLine(line, &record));
    EXPECT_EQ(record.addressAndData.size(), 18);
}

TEST(NSRecordFileParse, AcceptsLowerCaseHexDigits)
{
    NSRecordFile::sRecord record;
    // toLower() also turns the leading S into s, which is refused, so it is put back; s is no hex
    // digit, so nothing else changes.
    ASSERT_TRUE(NSRecordFile::parseLine(DATA_1.toLower().replace('s', 'S'), &record));
    EXPECT_EQ(record.addressAndData, bytesOf(DATA_1));
}

TEST(NSRecordFileParse, FormattedLineIsTheOneALinkerWrites)
{
    EXPECT_EQ(NSRecordFile::formatLine(1, bytesOf(DATA_1)), DATA_1);
    EXPECT_EQ(NSRecordFile::formatLine(9, QByteArray(2, '\0')), END);
}

struct sBadLine
{
    const char *name;
    QByteArray line;
};

class NSRecordFileBadLine : public testing::TestWithParam<sBadLine>
{
};

TEST_P(NSRecordFileBadLine, IsRefusedWithAReason)
{
    QString reason;
    NSRecordFile::sRecord record;
    EXPECT_FALSE(NSRecordFile::parseLine(GetParam().line, &record, &reason));
    EXPECT_FALSE(reason.isEmpty());
}

// Works on its own copy, so the shared constants stay as they are. Position 0 is the S, 1 the
// type, 2 and 3 the count; in an S1 line the address takes 4 to 7 and the data starts at 8.
QByteArray withChar(QByteArray line, int position, char character)
{
    line[position] = character;
    return line;
}

// The type is not part of the checksum, so a changed type must be refused for itself. S30200FD has
// a matching count and checksum (FF - 02 = FD) and fails only because S3 needs four address bytes.
// chopped(2) takes the checksum away and leaves 16 bytes where the count says 17.
INSTANTIATE_TEST_SUITE_P(
    Lines, NSRecordFileBadLine,
    testing::Values(
        sBadLine{"otherFirstLetter", withChar(DATA_3, 0, 'X')},
        sBadLine{"lowerCaseS", withChar(DATA_3, 0, 's')},
        sBadLine{"reservedTypeS4", withChar(DATA_3, 1, '4')},
        sBadLine{"typeNotADigit", withChar(DATA_3, 1, 'A')},
        sBadLine{"notHexInData", withChar(DATA_3, 10, 'G')},
        sBadLine{"blankInData", withChar(DATA_3, 10, ' ')},
        sBadLine{"carriageReturnInside", withChar(DATA_3, 10, '\r')},
        sBadLine{"checksumOff", withChar(DATA_3, DATA_3.size() - 1, '3')},
        sBadLine{"dataByteChanged", withChar(DATA_3, 8, '5')},
        sBadLine{"lineCutShort", DATA_3.chopped(2)},
        sBadLine{"oddDigitCount", DATA_3.chopped(1)},
        sBadLine{"lineLongerThanCount", DATA_3 + "00"},
        sBadLine{"countLargerThanLine", withChar(DATA_3, 3, '2')},
        sBadLine{"countShorterThanAddress", QByteArray("S30200FD")},
        sBadLine{"onlyPrefix", QByteArray("S1")},
        sBadLine{"trailingBlank", DATA_3 + ' '}),
    [](const auto &info) { return std::string(info.param.name); });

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
    // The fourth text has blank lines between and behind the records, which are skipped.
    for (const QByteArray &text : {lines({DATA_1, DATA_2}, "\r\n"), lines({DATA_1, DATA_2}),
                                   lines({DATA_1}, "\r\n") + DATA_2,
                                   lines({DATA_1, "", DATA_2, ""}, "\r\n")}) {
        QList<QByteArray> records;
        EXPECT_TRUE(NSRecordFile::dataRecords(text, &records)) << text.toStdString();
        EXPECT_EQ(records, expected) << text.toStdString();
    }
}

TEST(NSRecordFileData, S3RecordsCarryFourAddressBytes)
{
    const QByteArray line = NSRecordFile::formatLine(3, QByteArray::fromHex("0001020311223344"));
    QList<QByteArray> records;
    ASSERT_TRUE(NSRecordFile::dataRecords(lines({line, "S70500000000FA"}), &records));
    EXPECT_EQ(records, QList<QByteArray>{QByteArray::fromHex("0001020311223344")});
}

TEST(NSRecordFileData, InfoSectionAfterTheRecordsEndsThem)
{
    const QByteArray line = NSRecordFile::formatLine(3, QByteArray::fromHex("0001020311223344"));
    QList<QByteArray> records;
    ASSERT_TRUE(NSRecordFile::dataRecords(
        lines({line, "S70500000000FA", "[Info]", "PCBCODE=16;17", "FIRMWARENAME=KR"}), &records));
    EXPECT_EQ(records, QList<QByteArray>{QByteArray::fromHex("0001020311223344")});
}

TEST(NSRecordFileData, SectionAfterTheLastDataRecordKeepsEveryRecord)
{
    const QByteArray s3 = NSRecordFile::formatLine(3, QByteArray::fromHex("0001020311223344"));
    QList<QByteArray> records;
    // The two equal records are both kept. Behind the section, S1 inside a comment or as a value
    // does no harm, whereas a comment line among the records refuses the file, as textLine below
    // shows.
    ASSERT_TRUE(NSRecordFile::dataRecords(
        lines({HEADER, s3, s3, "S5030002FA", "S70500000000FA", "[INFO]", "PCBCODE=16",
               "; S1 records follow the section only in a broken file", "[More]", "KEY=S1"}),
        &records));
    EXPECT_EQ(records, QList<QByteArray>(2, QByteArray::fromHex("0001020311223344")));
}

TEST(NSRecordFileData, S2RecordsAreCheckedButNotKept)
{
    const QByteArray s2 = NSRecordFile::formatLine(2, QByteArray::fromHex("01000055"));
    QList<QByteArray> records;
    ASSERT_TRUE(NSRecordFile::dataRecords(lines({DATA_1, s2}), &records));
    EXPECT_EQ(records, QList<QByteArray>{bytesOf(DATA_1)});
    // Position 9 is the last address digit of the S2 line, so 010000 becomes 010006 and the
    // checksum no longer fits. A record that is not kept can still make the file fail.
    EXPECT_FALSE(NSRecordFile::dataRecords(lines({DATA_1, withChar(s2, 9, '6')}), &records));
}

TEST(NSRecordFileData, RecordOfOneTelegramIsKeptOneByteMoreIsRefused)
{
    // The limit counts address and data together: the first four of these bytes serve as the S3
    // address.
    const QByteArray largest(NSRecordFile::MAX_RECORD_BYTES, char(0x5A));
    QList<QByteArray> records;
    ASSERT_TRUE(NSRecordFile::dataRecords(NSRecordFile::formatLine(3, largest), &records));
    EXPECT_EQ(records, QList<QByteArray>{largest});
    QString reason;
    EXPECT_FALSE(NSRecordFile::dataRecords(NSRecordFile::formatLine(3, largest + 'Z'),
                                           &records, &reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("line 1: "))) << reason.toStdString();
}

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
    // The entry shows that the list is replaced only once the whole text is accepted: in
    // badChecksumInLastDataRecord two good records come first, and still neither appears.
    QList<QByteArray> records = {QByteArray("untouched")};
    QString reason;
    EXPECT_FALSE(NSRecordFile::dataRecords(GetParam().text, &records, &reason));
    EXPECT_EQ(records, QList<QByteArray>{QByteArray("untouched")});
    EXPECT_FALSE(reason.isEmpty());
}

// S1030010EC has a correct checksum (FF - 13 = EC), but its count of 3 leaves no data byte. S1 and
// S3 may not be mixed; the kept bytes do not tell how long their address is. With lone carriage
// returns the two records form one line. Behind a section line a record refuses the file even if
// it is of the skipped type S2, indented or broken.
INSTANTIATE_TEST_SUITE_P(
    Files, NSRecordFileBadFile,
    testing::Values(
        sBadFile{"empty", QByteArray()},
        sBadFile{"onlyHeaderAndEnd", lines({HEADER, END})},
        sBadFile{"badChecksumInLastDataRecord",
                 lines({DATA_1, DATA_2, withChar(DATA_3, DATA_3.size() - 1, '3')})},
        sBadFile{"badTerminationAfterGoodData", lines({DATA_1, DATA_2, "S9030000FD"})},
        sBadFile{"badHeader", lines({withChar(HEADER, 12, 'X'), DATA_1})},
        sBadFile{"lineCutAtTheEnd", lines({DATA_1}) + DATA_2.first(20)},
        sBadFile{"textLine", lines({DATA_1, "; comment", DATA_2})},
        sBadFile{"loneCarriageReturnEnds", lines({DATA_1, DATA_2}, "\r")},
        sBadFile{"recordWithoutData", lines({DATA_1, "S1030010EC"})},
        sBadFile{"s1AndS3Mixed",
                 lines({DATA_1, NSRecordFile::formatLine(3, QByteArray::fromHex("0000100001"))})},
        sBadFile{"infoLineBetweenS19Records",
                 lines({HEADER, DATA_1, DATA_2, "[INFO]", DATA_3, DATA_1, END})},
        sBadFile{"s3RecordsAfterTheSection",
                 lines({NSRecordFile::formatLine(3, QByteArray::fromHex("0000100001")),
                        "[Info]", "PCBCODE=16",
                        NSRecordFile::formatLine(3, QByteArray::fromHex("0000100102")),
                        "S70500000000FA"})},
        sBadFile{"s2RecordAfterTheSection",
                 lines({DATA_1, "[INFO]", NSRecordFile::formatLine(2, QByteArray::fromHex(
                                                                       "01000055"))})},
        sBadFile{"indentedRecordAfterTheSection", lines({DATA_1, "[INFO]", "  " + DATA_2})},
        sBadFile{"brokenRecordAfterTheSection",
                 lines({DATA_1, "[INFO]", withChar(DATA_2, 6, 'X')})}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NSRecordFileRead, MissingFileAndDirectoryAreRefused)
{
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    QList<QByteArray> records;
    QString reason;
    EXPECT_FALSE(NSRecordFile::readDataRecords(directory.filePath(QStringLiteral("none.s19")),
                                               &records, &reason));
    EXPECT_FALSE(reason.isEmpty());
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
    // Closing writes out what the file object still buffers; readDataRecords() gets only the path
    // and could otherwise find less than was written.
    file.close();
    QList<QByteArray> records;
    ASSERT_TRUE(NSRecordFile::readDataRecords(file.fileName(), &records));
    EXPECT_EQ(records, (QList<QByteArray>{bytesOf(DATA_1), bytesOf(DATA_3)}));
}
} // namespace
