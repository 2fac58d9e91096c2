/*
 * Tests the version information page and its firmware download in two stages. One fixture builds
 * the page with no device or a fake one and calls its file checks directly; the other runs it
 * against a simulated drive and clicks Download. Helpers build firmware text record by record and
 * then damage single spots, so that a case can show which fault is refused. Both fixtures hand the
 * page's dialogs to CDialogAnswers, which records and answers them without showing them, and
 * message boxes go to a recorder. Answers must be set before the call that opens the dialog or
 * box.
 */
#include "TFormVersionInfo.h"

#include "TDlgFirmwareForm.h"
#include "sFWInfo.h"

#include "../common/CPageFormFixture.h"
#include "CTemporaryHome.h"
#include "CFakeDeviceOperations.h"
#include "CSimulatedDriveFixture.h"

#include "NSRecordFile.h"

#include "CAdvData.h"
#include "CCustomData.h"
#include "NSDataConst.h"

#include "CqvnOption.h"
#include "CUserLevel.h"

#include "CMessageBoxRecorder.h"
#include "NClock.h"

#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace
{
using namespace std::chrono_literals;

// The shipped English texts the tests look for.
const QString WRONG_DEVICE = QStringLiteral("This firmware file is not meant for this device.");
// In the S19 box this question follows a line with the software name, so the tests compare the two
// joined by a line feed.
const QString QUESTION = QStringLiteral("Load the new firmware into the device now?");
// The one text for each file that fails the line check after Download, whether a checksum, a
// digit, a count or the end of the file is wrong.
const QString WRONG_FILE = QStringLiteral(
    "The firmware file cannot be read or has a line with a wrong checksum.");
const QString DOWNLOAD_FAILED = QStringLiteral("The firmware download failed.");
const QString CONVERTER_ON = QStringLiteral(
    "The converter is switched on. Switch it off before loading firmware.");
// Stands in the value labels for which the page has no data, which includes most of them while the
// drive is in its boot loader.
const QString OFFLINE = QStringLiteral("offline");

// Firmware files as the drives' tools write them.
struct sFirmware
{
    // The whole file as written to disk, with header, termination record and info section, while
    // the records below leave these out.
    QByteArray text;
    QList<QByteArray> records;          ///< what the device holds after the download
};

/// A header record with the software name in its first 16 data bytes and the print-code
/// characters after them.
QByteArray s0Line(const QByteArray &name, const QByteArray &codes)
{
    // The two zero bytes are the address field of the record, so the name starts after them and
    // not at the first byte.
    QByteArray data(2, '\0');
    // Cutting the name to 16 bytes first keeps the padding length below from going negative.
    // KR5X-FW has 7 bytes and gets 9 zero bytes, which puts the print-code characters at a fixed
    // place for a name of any length.
    QByteArray field = name.left(16);
    field.append(QByteArray(16 - field.size(), '\0'));
    return NSRecordFile::formatLine(0, data + field + codes);
}

/// Three data records of the address width, a termination record and the info section.
sFirmware firmware(int addressWidth, const QByteArray &header, const QByteArray &info = {},
                   const QByteArray &lineEnd = "\n")
{
    // The records are collected next to the text, as address and data without count and checksum,
    // because a download test compares them with what the simulated drive stored.
    sFirmware file;
    file.text = header + lineEnd;
    for (int i = 0; i < 3; ++i) {
        // The address is written high byte first and its last byte alone is set, giving 0x00, 0x10
        // and 0x20 for the three records. They follow each other without a gap, as each holds 16
        // data bytes.
        QByteArray record(addressWidth, '\0');
        record[addressWidth - 1] = char(i * 16);
        for (int b = 0; b < 16; ++b)
            record.append(char(i * 31 + b));
        // The data bytes run from i * 31 upwards, so the second record holds 31 to 46 and the
        // third 62 to 77. No two records are alike, and a record lost, doubled or out of order
        // shows in the comparison.
        file.records.append(record);
        // The address width decides the record type: 2 bytes give S1 records ended by S9, 4 bytes
        // give S3 records ended by S7.
        file.text += NSRecordFile::formatLine(addressWidth == 2 ? 1 : 3, record) + lineEnd;
    }
    // The termination record carries a zero address and no data. Its count is the address width
    // plus one for the checksum, which gives S9030000FC or S70500000000FA; a cut-short case
    // replaces the latter by its exact text.
    file.text += NSRecordFile::formatLine(addressWidth == 2 ? 9 : 7,
                                          QByteArray(addressWidth, '\0')) + lineEnd;
    file.text += info;
    return file;
}

// The default codes name the print codes 1, 2 and 7, one character each, so the file suits a
// device of print code 7 unless a test passes other codes.
sFirmware s19File(const QByteArray &name = "KR5X-FW", const QByteArray &codes = "127")
{
    return firmware(2, s0Line(name, codes));
}

// The header has no print-code characters here, since for S3 files the codes come from the PCBCODE
// key of the info section.
sFirmware s3File(const QByteArray &info)
{
    return firmware(4, s0Line("KR5X-S3", ""), info);
}

/// The text with a line put in before its line of that index.
QByteArray withLineAt(const QByteArray &text, int index, const QByteArray &line)
{
    // The index counts from 0, the header. Splitting text that ends in a line feed leaves an empty
    // last element, which gives the line feed back when joined. The line put in may hold a line
    // feed itself and then adds two lines.
    QList<QByteArray> lines = text.split('\n');
    lines.insert(index, line);
    return lines.join('\n');
}

/// The text with the characters from position on of its line of that index replaced.
QByteArray withLineChanged(const QByteArray &text, int index, int position,
                           const QByteArray &characters)
{
    QList<QByteArray> lines = text.split('\n');
    // The length stays the same as long as the position and characters lie within the line. At a
    // position equal to the line's length the characters are appended instead, which is how the
    // stray-character cases are made.
    lines[index] = lines[index].left(position) + characters
                   + lines[index].mid(position + characters.size());
    return lines.join('\n');
}

/// The text with the count field of its line of that index changed, the checksum to fit.
QByteArray withRecordCount(const QByteArray &text, int index, int count)
{
    QList<QByteArray> lines = text.split('\n');
    // Skips the two type characters and drops the two checksum digits, leaving the count, address
    // and data bytes the new checksum is taken over.
    QByteArray bytes = QByteArray::fromHex(lines[index].mid(2, lines[index].size() - 4));
    // Only the stated count changes, not the number of bytes that follow it. With 0x12 in an S1
    // record of this file, 18 bytes are announced where 19 follow.
    bytes[0] = char(count);
    quint8 sum = 0;
    for (const char byte : std::as_const(bytes))
        sum += quint8(byte);
    // The sum wraps at 256 and the checksum is its complement. The data records here come to 0x74
    // with their count 0x13, and to 0x75 once the count is 0x12, so the checksum alone cannot give
    // the altered line away.
    bytes.append(char(0xFF - sum));
    lines[index] = lines[index].left(2) + bytes.toHex().toUpper();
    return lines.join('\n');
}

/// The text without its last line: cut short at a line end.
QByteArray withoutLastLine(const QByteArray &text)
{
    // The search starts before the final line feed and so finds the one that ends the line before.
    // The text must end in a line feed for this to remove exactly one line.
    return text.first(text.lastIndexOf('\n', text.size() - 2) + 1);
}

/// The first count lines of the text, each with its line end.
QByteArray firstLines(const QByteArray &text, int count)
{
    // Used to cut a long tool file in the middle of its data: the lines left are each valid, but
    // the termination record is gone.
    QList<QByteArray> lines = text.split('\n');
    return lines.mid(0, count).join('\n') + '\n';
}

/// A firmware file as a usual tool wrote it.
QByteArray fixture(const char *name)
{
    // The parameter lists call this while they are built, before any test's SetUp runs, so it must
    // not depend on a fixture. A file that does not open is reported by name and gives empty text.
    QFile file(QStringLiteral(QVN_FIXTURE_DIR "/firmware/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// What the page's dialogs were asked and how the test answers them.
class CDialogAnswers
{
public:
    struct sOpenRequest
    {
        // The suffix, filters and name show which kind of file the page asks for, and the
        // directory where the dialog would start. They are taken before the answer changes the
        // dialog.
        QString suffix;
        QStringList filters;
        QString fileName;
        QString directory;
    };
    /// The file to choose in the open dialog; empty: Cancel.
    QString chosen;
    /// Run when the open dialog is answered, before the file is checked.
    std::function<void()> onOpen;
    // Returned for any dialog that is not a file dialog. It starts as Yes, so a test sets it just
    // to refuse.
    int firmwareAnswer = TDlgFirmwareForm::RESULT_YES;

    // One entry for each open dialog, cancelled ones included, so its size also tells whether the
    // page got as far as asking for a file.
    QList<sOpenRequest> opened;
    QList<QStringList> firmwareDialogs;     ///< name, version, status, date shown

    // Takes the place of the dialog's own exec: it returns the result at once, and no test waits
    // for a user.
    int run(QDialog &dialog)
    {
        if (auto *open = qobject_cast<QFileDialog *>(&dialog)) {
            // The file name field is found by the object name Qt gives it in its own dialog. If
            // there is no such field, the name is recorded as empty instead of failing here.
            const auto *nameEdit = open->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            opened.append({open->defaultSuffix(), open->nameFilters(),
                           nameEdit ? nameEdit->text() : QString(),
                           open->directory().absolutePath()});
            // Runs after the request is recorded and before an answer is given, so a test can look
            // at the device calls made so far or change the drive while the page still waits for
            // the file.
            if (onOpen)
                onOpen();
            if (chosen.isEmpty())
                return QDialog::Rejected;
            // The choice is set in the dialog itself, because the result code tells no more than
            // that a file was accepted.
            open->selectFile(chosen);
            return QDialog::Accepted;
        }
        QStringList shown;
        for (const char *name : {"LabelNameV", "LabelVersionV", "LabelStatusV", "LabelDateV"}) {
            const auto *label = dialog.findChild<QLabel *>(QString::fromLatin1(name));
            shown << (label ? label->text() : QStringLiteral("<none>"));
        }
        firmwareDialogs.append(shown);
        return firmwareAnswer;
    }
};

// ---- the page without a device: the checks of the file ----------------------------------

class TFormVersionInfoTest : public CPageFormFixture
{
protected:
    // A fatal assertion in a helper leaves just that helper. The wrappers end SetUp too, so no
    // page is built on half-made texts or data.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(
            QString::fromLatin1(TFormVersionInfo::TEXT_FILE)));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
        // The first page has no device. Tests that need one call setPrintCode, which replaces this
        // page.
        m_page = std::make_unique<TFormVersionInfo>(nullptr, nullptr, m_data.get());
        // The runner is set on each new page. Without it the page's dialogs would not reach the
        // recorded answers.
        m_page->setDialogRunner([this](QDialog &dialog) { return m_answers.run(dialog); });
    }
    void TearDown() override
    {
        // The page goes first, since it was given a plain pointer to the data.
        m_page.reset();
        m_data.reset();
        CPageFormFixture::TearDown();
    }

    QString write(const QByteArray &text, const QString &name = QStringLiteral("fw.s19")) const
    {
        // Tests that write twice under the default name replace the earlier file, as the open mode
        // cuts it to nothing first.
        const QString path = base() + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(text), text.size());
        return path;
    }
    /// The page anew on a device of that print code.
    void setPrintCode(int code)
    {
        // The code must be in the fake's identity before the page is built on it. The dialog
        // runner belongs to the old page and is set again below.
        m_device.identity.setValue(E_WDU_PRINTCODE, CEditValue(qint8(code)));
        m_page = std::make_unique<TFormVersionInfo>(nullptr, &m_device, m_data.get());
        m_page->setDialogRunner([this](QDialog &dialog) { return m_answers.run(dialog); });
    }

    EUserLevel m_level = 9;
    // Declared before the page so that it outlives it, as the page keeps working through the
    // pointer it was given.
    CFakeDeviceOperations m_device;
    std::unique_ptr<CCustomData> m_data;
    std::unique_ptr<TFormVersionInfo> m_page;
    CDialogAnswers m_answers;
};

struct sLineCase
{
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores
    // only and must differ from the other names in its list.
    const char *name;
    QByteArray text;
    int result;
};

class TFormVersionInfoLines : public TFormVersionInfoTest,
                              public testing::WithParamInterface<sLineCase>
{
};

// A result of 0 accepts the file and 1 refuses it. The check is called directly, so no dialog or
// print code has a part in the result.
TEST_P(TFormVersionInfoLines, LineCheckGivesItsResult)
{
    EXPECT_EQ(m_page->_checkFile(write(GetParam().text)), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TFormVersionInfoLines,
    testing::Values(
        sLineCase{"lineFeed", s19File().text, 0},
        sLineCase{"carriageReturnLineFeed", firmware(2, s0Line("KR", "7"), {}, "\r\n").text, 0},
        sLineCase{"noLineEnd", s19File().text.chopped(1), 0},
        sLineCase{"secondLineWrongLastPair", withLineChanged(s19File().text, 1, 41, "0"), 1},
        sLineCase{"emptyLine", withLineAt(s19File().text, 2, ""), 1},
        sLineCase{"tooShort", withLineAt(s19File().text, 2, "S103"), 1},
        sLineCase{"notHexadecimal", withLineChanged(s19File().text, 1, 41, "G"), 1},
        // the digits stand for 0: only the digit check refuses them
        sLineCase{"notHexLowDigitOfZero", withLineChanged(s19File().text, 1, 5, "G"), 1},
        sLineCase{"notHexHighDigitOfZero", withLineChanged(s19File().text, 1, 4, "G"), 1},
        sLineCase{"upperCaseSectionEndsTheRecords", s3File("[INFO]\nPCBCODE=16\n").text, 0},
        sLineCase{"mixedCaseSectionEndsTheRecords", s3File("[Info]\nPCBCODE=16\n").text, 0},
        sLineCase{"recordAfterTheSection",
                  s19File().text + "[INFO]\n" + s19File().text.split('\n').value(1) + '\n', 1},
        sLineCase{"s3RecordsAfterTheSection",
                  withLineAt(s3File({}).text, 2, "[INFO]\nPCBCODE=16;17"), 1},
        sLineCase{"infoTextBeforeTheSection",
                  s3File("INFO: release notes\n[INFO]\nPCBCODE=16;17\n").text, 1},
        sLineCase{"strayLastCharacter", withLineChanged(s19File().text, 2, 42, "0"), 1},
        sLineCase{"plusSignAsDigit", withLineChanged(s19File().text, 1, 4, "+0"), 1},
        sLineCase{"blankAsDigit", withLineChanged(s19File().text, 1, 4, " 0"), 1},
        sLineCase{"minusSignAsDigit", withLineChanged(s19File().text, 1, 4, "-0"), 1},
        sLineCase{"countAgainstLength", withRecordCount(s19File().text, 1, 0x12), 1},
        sLineCase{"twoCarriageReturns",
                  firmware(2, s0Line("KR", "7"), {}, "\r\r\n").text, 1},
        sLineCase{"cutShortAtALineEnd", withoutLastLine(s19File().text), 1},
        sLineCase{"countOfOtherRecords", withLineAt(s19File().text, 4, "S5030002FA"), 1},
        sLineCase{"countOfItsRecords", withLineAt(s19File().text, 4, "S5030003F9"), 0},
        sLineCase{"wholeS19File", s19File().text, 0},
        sLineCase{"wholeS3FileWithItsSection",
                  s3File("[INFO]\r\nPCBCODE=16;17\r\n").text, 0},
        // as the usual tools write them (see the firmware fixtures)
        sLineCase{"objcopyS19", fixture("objcopy.s19"), 0},
        sLineCase{"objcopyS3WithItsSection",
                  fixture("objcopy.s3") + "[INFO]\r\nPCBCODE=16;17\r\n", 0},
        sLineCase{"srecCatS19", fixture("srec_cat.s19"), 0},
        sLineCase{"srecCatS3WithStartAddress", fixture("srec_cat_start.s3"), 0},
        sLineCase{"objcopyS19FirstSixtyLines", firstLines(fixture("objcopy.s19"), 60), 1}),
    [](const auto &info) { return std::string(info.param.name); });

// A file that cannot be opened gives the same result as one with a bad line, so the caller needs
// no case of its own for it.
TEST_F(TFormVersionInfoTest, MissingFileFailsTheLineCheck)
{
    EXPECT_EQ(m_page->_checkFile(base() + "absent.s19"), 1);
}

struct sS19Case
{
    const char *name;
    // Each character names one print code, so 127 means 1, 2 and 7 and not one hundred and
    // twenty-seven.
    QByteArray codes;
    int printCode;
    bool accepted;
};

class TFormVersionInfoS19 : public TFormVersionInfoTest,
                            public testing::WithParamInterface<sS19Case>
{
};

TEST_P(TFormVersionInfoS19, HeaderCharactersGiveThePrintCodes)
{
    const sS19Case &c = GetParam();
    // The page compares the file's codes with the device's print code, so the device has to be in
    // place before the check.
    ASSERT_NO_FATAL_FAILURE(setPrintCode(c.printCode));
    // The answer matters for accepted files only; for a wrong device the error box is shown and
    // the file refused in spite of the Yes.
    m_boxes.answer(EMsgResult::Yes);
    const int result = m_page->_checkS19Firmware(write(s19File("KR5X-FW", c.codes).text));
    // Fatal, because the last box is read next and there must be one. It also shows that a refused
    // file is not followed by the question.
    ASSERT_EQ(m_boxes.count(), 1);
    const sMessageBox box = m_boxes.last();
    if (c.accepted) {
        EXPECT_EQ(result, 0);
        // The name comes without the zero bytes that fill its field to 16 in the header.
        EXPECT_EQ(box.text, "Software : KR5X-FW\n" + QUESTION);
        EXPECT_EQ(box.caption, QString());
        EXPECT_EQ(box.buttons, EMsgButtons::YesNo);
        EXPECT_EQ(box.icon, EMsgIcon::Question);
    } else {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(box.text, WRONG_DEVICE);
        EXPECT_EQ(box.icon, EMsgIcon::Error);
    }
}

// Codes 10 to 15 cannot be named by one character: such files are never accepted.
INSTANTIATE_TEST_SUITE_P(
    Codes, TFormVersionInfoS19,
    testing::Values(sS19Case{"one", "127", 1, true}, sS19Case{"two", "127", 2, true},
                    sS19Case{"seven", "127", 7, true}, sS19Case{"three", "127", 3, false},
                    sS19Case{"zeroNotListed", "127", 0, false},
                    sS19Case{"letterAcceptsZero", "1x7", 0, true},
                    sS19Case{"twelveNotNameable", "12", 12, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A No gives the same result as a wrong device, but the user has decided and gets no error box on
// top of the question.
TEST_F(TFormVersionInfoTest, AnswerNoToTheS19QuestionRefusesWithoutAnotherBox)
{
    ASSERT_NO_FATAL_FAILURE(setPrintCode(7));
    m_boxes.answer(EMsgResult::No);
    EXPECT_EQ(m_page->_checkS19Firmware(write(s19File().text)), 1);
    EXPECT_EQ(m_boxes.count(), 1);
}

// Covers a file that starts with a valid S1 record, an empty file and a missing one. With no
// header there is neither a name to ask about nor a code to compare, so no box appears.
TEST_F(TFormVersionInfoTest, S19FileWithoutHeaderRecordIsRefusedSilently)
{
    ASSERT_NO_FATAL_FAILURE(setPrintCode(7));
    EXPECT_EQ(m_page->_checkS19Firmware(write("S1030000FC\n")), 1);
    EXPECT_EQ(m_page->_checkS19Firmware(write("")), 1);
    EXPECT_EQ(m_page->_checkS19Firmware(base() + "absent.s19"), 1);
    EXPECT_EQ(m_boxes.count(), 0);
}

struct sPcbCase
{
    const char *name;
    QByteArray info;
    QList<int> codes;
};

class TFormVersionInfoPcbCode : public TFormVersionInfoTest,
                                public testing::WithParamInterface<sPcbCase>
{
};

// The order of the list is part of the expectation: PCBCODE=16;17 gives 17 first and then 16.
TEST_P(TFormVersionInfoPcbCode, CodesAreTakenFromTheEnd)
{
    NSTypeDef::sFWInfo info;
    ASSERT_EQ(m_page->_getS3FileInfo(info, write(s3File(GetParam().info).text, "fw.s3")), 0);
    EXPECT_EQ(info.printCodes, GetParam().codes);
}

// With 16; the empty part after the separator ends the reading at once, so even the 16 is not
// taken and no device matches. A key or section that is absent gives the single code 0 instead of
// an empty list, and a part that is no number, such as abc, also counts as 0. The key is found in
// lower case as well.
INSTANTIATE_TEST_SUITE_P(
    Sections, TFormVersionInfoPcbCode,
    testing::Values(sPcbCase{"two", "[INFO]\nPCBCODE=16;17\n", {17, 16}},
                    sPcbCase{"trailingSeparator", "[INFO]\nPCBCODE=16;\n", {}},
                    sPcbCase{"absentKey", "[INFO]\nFIRMWARENAME=x\n", {0}},
                    sPcbCase{"noSection", "", {0}},
                    sPcbCase{"notANumber", "[INFO]\nPCBCODE=16;abc\n", {0, 16}},
                    sPcbCase{"keyInOtherCase", "[INFO]\npcbcode=255\n", {255}}),
    [](const auto &info) { return std::string(info.param.name); });

struct sDialogCase
{
    const char *name;
    QByteArray info;
    QStringList shown;
};

class TFormVersionInfoS3Dialog : public TFormVersionInfoTest,
                                 public testing::WithParamInterface<sDialogCase>
{
};

// The device has print code 16 and each section names 16, so the check gets as far as the dialog.
// The default answer is Yes, which makes the result 0, and the S3 way asks through this dialog
// without a message box.
TEST_P(TFormVersionInfoS3Dialog, DialogShowsTheFilesData)
{
    ASSERT_NO_FATAL_FAILURE(setPrintCode(16));
    EXPECT_EQ(m_page->_checkS3Firmware(write(s3File(GetParam().info).text, "fw.s3")), 0);
    ASSERT_EQ(m_answers.firmwareDialogs.size(), 1);
    EXPECT_EQ(m_answers.firmwareDialogs.first(), GetParam().shown);
    EXPECT_EQ(m_boxes.count(), 0);
}

// Keys left out of the section show default values. The version is shown as a number without
// needless zeros: 1.5 stays 1.5, 2.0 reads 2 and an absent version reads 0.
INSTANTIATE_TEST_SUITE_P(
    Sections, TFormVersionInfoS3Dialog,
    testing::Values(
        sDialogCase{"defaults", "[INFO]\nPCBCODE=16\n", {"Nobody", "0", "Beta", "01.01.2005"}},
        sDialogCase{"oneAndAHalf",
                    "[INFO]\nPCBCODE=17;16\nFIRMWAREVERSION=1.5\nFIRMWARENAME=KR5X\n"
                    "FIRMWARESTATUS=Release\nFIRMWAREDATE=05.08.2010\n",
                    {"KR5X", "1.5", "Release", "05.08.2010"}},
        sDialogCase{"twoPointZero", "[INFO]\nPCBCODE=16\nFIRMWAREVERSION=2.0\n",
                    {"Nobody", "2", "Beta", "01.01.2005"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The code list of PCBCODE=16; is empty, so it fits no device and gives the error box. The absent
// file is refused without one. Neither reaches the firmware dialog, which opens just for the last
// file, where the No alone causes the refusal.
TEST_F(TFormVersionInfoTest, S3FileForOtherCodesOrUnreadableIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(setPrintCode(17));
    EXPECT_EQ(m_page->_checkS3Firmware(write(s3File("[INFO]\nPCBCODE=16;\n").text, "a.s3")), 1);
    EXPECT_EQ(m_boxes.texts(), QStringList{WRONG_DEVICE});
    m_boxes.clear();
    EXPECT_EQ(m_page->_checkS3Firmware(base() + "absent.s3"), 1);
    EXPECT_EQ(m_boxes.count(), 0);
    EXPECT_TRUE(m_answers.firmwareDialogs.isEmpty());

    m_answers.firmwareAnswer = TDlgFirmwareForm::RESULT_NO;
    EXPECT_EQ(m_page->_checkS3Firmware(write(s3File("[INFO]\nPCBCODE=17\n").text, "b.s3")), 1);
    EXPECT_EQ(m_answers.firmwareDialogs.size(), 1);
}

TEST_F(TFormVersionInfoTest, ControlsCarryTheirTagsAndHelp)
{
    EXPECT_EQ(CUserLevel::tagOf(m_page.get()), TFormVersionInfo::FORM_TAG);
    EXPECT_EQ(CUserLevel::tagOf(child<QFrame>(*m_page, "BackPanel")), 3010);
    auto *download = child<QPushButton>(*m_page, "BtnDownload");
    EXPECT_EQ(CUserLevel::tagOf(download), 3011);
    EXPECT_EQ(download->property(TBasePageFrame::HELP_CONTEXT_PROPERTY).toInt(), 11101);
    // The page has to be shown first: children of a hidden page are never visible, and the two
    // checks below would then hold whatever the page does with these labels.
    m_page->show();
    EXPECT_FALSE(child<QLabel>(*m_page, "LHWPowerCode")->isVisible());
    EXPECT_FALSE(child<QLabel>(*m_page, "LHWPowerCodeV")->isVisible());
}

// The show's reads go as one batch, so that the loop sends nothing between them.
TEST_F(TFormVersionInfoTest, ShowReadsTheDeviceInOneBatch)
{
    setPrintCode(7);
    m_page->show();
    const QStringList reads{"getWduInfos", "isDevOnline", "getDeviceNumber"};
    // The two lists being equal means that no read was made outside an exclusive section; the
    // order of the reads is checked as well.
    EXPECT_EQ(m_device.calls(), reads);
    EXPECT_EQ(m_device.exclusiveCalls(), reads);
}

// Before its file dialog the download reads the boot loader's state and the information in
// one batch, and with the file chosen the device number.
TEST_F(TFormVersionInfoTest, DownloadReadsTheBootLoaderAndTheInformationInOneBatch)
{
    setPrintCode(7);
    // Offline but in the boot loader is enough for the download to go on to the file dialog.
    ASSERT_EQ(m_data->setRntData(E_RNT_ONLINE, CEditValue(0)), 0);
    ASSERT_EQ(m_data->setRntData(E_RNT_BOOT_LOADER, CEditValue(1)), 0);
    // The check runs while the file dialog is open, so reads made after the choice are not in the
    // list. One section shows that both reads share a batch and are not two exclusive ones in a
    // row.
    m_answers.onOpen = [this]() {
        const QStringList reads{"isInBootloader", "getWduInfos"};
        EXPECT_EQ(m_device.calls(), reads);
        EXPECT_EQ(m_device.exclusiveCalls(), reads);
        EXPECT_EQ(m_device.sections(), 1);
    };
    m_page->BtnDownloadClick();
    // Also proves that the hook ran; without a dialog the expectations inside it would be skipped
    // unnoticed.
    EXPECT_EQ(m_answers.opened.size(), 1);
}

// The busy cursor is set without spinning the event loop: nothing queued before the click
// runs before the file dialog, and the reads go with the cursor set.
TEST_F(TFormVersionInfoTest, DownloadStartSpinsNoEventLoop)
{
    setPrintCode(7);
    ASSERT_EQ(m_data->setRntData(E_RNT_ONLINE, CEditValue(1)), 0);
    // Shared with the queued call, which may still run after the test has returned early on a
    // failed assertion.
    const auto handled = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(qApp, [handled]() { *handled = true; }, Qt::QueuedConnection);
    bool busyInRead = false;
    // Each run of the hook overwrites the flag, so it tells of the latest device call during the
    // click. The cursor is asked for first because there may be no override at all.
    m_device.during = [&busyInRead]() {
        busyInRead = QGuiApplication::overrideCursor()
                     && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    // Starts as true, so that the test fails if the dialog is never asked for and the value is not
    // replaced.
    bool handledBeforeDialog = true;
    m_answers.onOpen = [&handledBeforeDialog, handled]() { handledBeforeDialog = *handled; };
    m_page->BtnDownloadClick();
    ASSERT_EQ(m_answers.opened.size(), 1);
    EXPECT_FALSE(handledBeforeDialog) << "the click spun the event loop";
    EXPECT_TRUE(busyInRead);
    // Shows that the call really was waiting in the queue. If it could not run at all, its absence
    // before the dialog would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_TRUE(*handled);
}

// Without a device the page shows it offline.
TEST_F(TFormVersionInfoTest, WithoutDeviceEveryValueReadsOffline)
{
    // The page from SetUp is used as it is, since that one was built with a null device.
    m_page->show();
    for (const char *name : {"LSWVersionV", "LSWDateV", "LSWNameV", "LSWTypeV", "LSWIdentV",
                             "LHWCpuV", "LHWPrintCodeV", "LHWDeviceTypeV", "LHWSerialV",
                             "LHWDeliverDateV", "LHWVersionV", "LHWEpromV"})
        EXPECT_EQ(child<QLabel>(*m_page, name)->text(), OFFLINE) << name;
}

struct sLanguageCase
{
    const char *extension;
    const char *title;
};

class TFormVersionInfoLanguage : public TFormVersionInfoTest,
                                 public testing::WithParamInterface<sLanguageCase>
{
};

TEST_P(TFormVersionInfoLanguage, PageAndDialogHoldEveryText)
{
    ASSERT_NO_FATAL_FAILURE(setOptionLanguage(GetParam().extension));
    // A new page is built after the language is set; the fixture's own page dates from before the
    // change.
    TFormVersionInfo page(nullptr, nullptr, m_data.get());
    page.show();
    EXPECT_EQ(child<QLabel>(page, "PanelFormTitle")->text(), QString::fromUtf8(GetParam().title));
    QStringList captions;
    for (const QLabel *label : page.findChildren<QLabel *>()) {
        // Value labels end in V and are left out, so that what is collected are the captions the
        // language file has to supply.
        if (!label->objectName().endsWith(u'V'))          // the values read "offline"
            captions << label->text();
    }
    expectEveryTextGiven(captions);
    expectNoPlaceholder(shownTexts(page), GetParam().extension);
    EXPECT_FALSE(child<QPushButton>(page, "BtnDownload")->text().isEmpty());

    NSTypeDef::sFWInfo info;
    // Declared after the page and the information it points to, so it is destroyed before both and
    // the page never tries to delete a child that lives on the stack.
    TDlgFirmwareForm dialog(&page, &info);
    QStringList dialogTexts;
    for (const char *name : {"LabelQuestion", "LabelNameN", "LabelVersionN", "LabelStatusN",
                             "LabelDateN"})
        dialogTexts << child<QLabel>(dialog, name)->text();
    dialogTexts << child<QGroupBox>(dialog, "GBDetails")->title()
                << child<QPushButton>(dialog, "BtnOk")->text()
                << child<QPushButton>(dialog, "BtnCancel")->text();
    expectEveryTextGiven(dialogTexts);
    expectNoPlaceholder(shownTexts(dialog), GetParam().extension);
}

INSTANTIATE_TEST_SUITE_P(Languages, TFormVersionInfoLanguage,
                         testing::Values(sLanguageCase{".eng", "Version information"},
                                         sLanguageCase{".ger", "Versionsinformation"},
                                         sLanguageCase{".jpn", "バージョン情報"},
                                         sLanguageCase{".chs", "版本信息"}),
                         [](const auto &info) { return std::string(info.param.extension + 1); });

// ---- the page against the simulated drive --------------------------------------------------

class TFormVersionInfoDevice : public CSimulatedDriveFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CSimulatedDriveFixture::SetUp());
        // The texts and the option file are put in place before start builds a page, as the page
        // takes its language and its firmware folder from them.
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(
            QString::fromLatin1(TFormVersionInfo::TEXT_FILE)));
        ASSERT_NO_FATAL_FAILURE(installShippedOptionFile());
    }
    void TearDown() override
    {
        // The page points to the device and data of the base fixture, so it must be gone before
        // the base takes them down.
        m_page.reset();
        CSimulatedDriveFixture::TearDown();
    }

    /// A detected device of the article, its drive changed as asked, and the page on it.
    void start(const QString &article,
               const std::function<void(sDevSimState &)> &change = {})
    {
        // The article gives the basic state, such as print code and software version. The texts
        // set below are fixed so that a test can compare them on the page.
        sDevSimState state = NDevSimTest::stateOf(article);
        state.softwareName = QStringLiteral("KR");
        state.softwareType = QStringLiteral("ST");
        state.softwareIdent = QStringLiteral("ID0815");
        state.serialNumber = QStringLiteral("SN1234567890");
        state.productionDate = QStringLiteral("05.08.2010");
        state.hardwareVersion = QStringLiteral("HW 2.1");
        state.epromId = QStringLiteral("E27C");
        // Runs after the fixed values and before the drive starts, so a test can override any of
        // them and detection already sees the result.
        if (change)
            change(state);
        ASSERT_NO_FATAL_FAILURE(startDetected(state));
        // Takes the real pauses out of the download, which would otherwise slow each test that
        // sends records.
        thread().setDownloadPauses({0ms, 0ms, 0ms});
        m_page = std::make_unique<TFormVersionInfo>(nullptr, &device(), &data());
        m_page->setDialogRunner([this](QDialog &dialog) { return m_answers.run(dialog); });
    }
    /// The drive in its boot loader, as the polling thread has seen it.
    void enterBootLoader()
    {
        // Changing the drive is not enough, as the polling thread learns of it later. Without the
        // wait a test could open the page while the shared data still gives the old state; after 3
        // seconds the wait gives up and fails.
        ASSERT_TRUE(sim().modifyState([](sDevSimState &s) { s.bootLoader = true; }));
        ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
            [this]() { return data().getRntData(E_RNT_BOOT_LOADER).getInt() == 1; }, 3000ms));
        sim().clearRecords();
    }

    QString write(const QByteArray &text, const QString &name) const
    {
        // A folder of its own below the base, so that the folder stored after a download can be
        // told from the base folder itself.
        const QString folder = base() + QStringLiteral("firmware/");
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile file(folder + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(text), text.size());
        return file.fileName();
    }
    QString value(const char *name) const { return child<QLabel>(*m_page, name)->text(); }
    QString firmPath() const
    {
        // The default text tells a key that was never written from one stored empty.
        return CqvnOption().getIniStr(QStringLiteral("Firmware"), QStringLiteral("FirmPath"),
                                      QStringLiteral("<absent>"));
    }
    /// The software version the drive reports from now on, as the new firmware would.
    void newVersionOnOpen(qint16 version)
    {
        // The version changes while the file dialog is open, after the page has shown the old one.
        // The new value can therefore reach the page only by another read after the download.
        m_answers.onOpen = [this, version]() {
            ASSERT_TRUE(sim().modifyState([version](sDevSimState &s) {
                s.softwareVersion = version;
            }));
        };
    }
    /// Clicks Download with the manual clock; the time the page waited.
    std::chrono::milliseconds clickDownload()
    {
        // The manual clock lets the page's wait pass without real time and lives for this one
        // click. The click returns after the dialogs and the transfer are done, so the difference
        // covers the whole download.
        CManualClock clock;
        const auto before = clock.tickCount();
        child<QPushButton>(*m_page, "BtnDownload")->click();
        return clock.tickCount() - before;
    }
    void shot(QWidget &widget, const char *name)
    {
        widget.resize(TBasePageFrame::MIN_WIDTH + 40, TBasePageFrame::MIN_HEIGHT);
        EXPECT_TRUE(shoot(widget, QString::fromLatin1(name)));
    }

    std::unique_ptr<TFormVersionInfo> m_page;
    CDialogAnswers m_answers;
};

// The version word holds the main number in its high byte and the minor one in its low byte, so
// 0x0203 reads 2.3.
TEST_F(TFormVersionInfoDevice, OnlinePageShowsTheDevicesValues)
{
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("047.80.7105A"), [](sDevSimState &s) {
        s.softwareVersion = 0x0203;
        s.cpuVersion = 5;
    }));
    m_page->show();
    EXPECT_EQ(value("LSWVersionV"), "2.3");
    EXPECT_EQ(value("LSWNameV"), "KR");
    EXPECT_EQ(value("LSWTypeV"), "ST");
    EXPECT_EQ(value("LSWIdentV"), "ID0815");
    // The date is compared with the text the device identity gives. The next check is needed
    // because two empty texts would be equal too.
    EXPECT_EQ(value("LSWDateV"), device().getDeviceIdentity().value(E_WDU_SW_DATE).getText());
    EXPECT_FALSE(value("LSWDateV").isEmpty());
    EXPECT_EQ(value("LHWCpuV"), "5");
    EXPECT_EQ(value("LHWPrintCodeV"), "7");
    EXPECT_EQ(value("LHWDeviceTypeV"), "047.80.7105A");
    EXPECT_EQ(value("LHWSerialV"), "SN1234567890");
    EXPECT_EQ(value("LHWDeliverDateV"), "05.08.2010");
    EXPECT_EQ(value("LHWVersionV"), "HW 2.1");
    EXPECT_EQ(value("LHWEpromV"), "E27C");
    EXPECT_EQ(m_boxes.count(), 0);
}

// The values of the running software are offline although the drive answers; the CPU version 9 and
// print code 7 still come through.
TEST_F(TFormVersionInfoDevice, BootLoaderShowsItsCpuAndPrintCodeOnly)
{
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("047.80.7105A"),
                                  [](sDevSimState &s) { s.cpuVersion = 9; }));
    ASSERT_NO_FATAL_FAILURE(enterBootLoader());
    m_page->show();
    for (const char *name : {"LSWVersionV", "LSWDateV", "LSWNameV", "LSWTypeV", "LSWIdentV",
                             "LHWDeviceTypeV", "LHWSerialV", "LHWDeliverDateV", "LHWVersionV",
                             "LHWEpromV"})
        EXPECT_EQ(value(name), OFFLINE) << name;
    EXPECT_EQ(value("LHWCpuV"), "9");
    EXPECT_EQ(value("LHWPrintCodeV"), "7");
}

struct sOpenCase
{
    const char *name;
    const char *article;
    int printCode;
    const char *filter;
};

class TFormVersionInfoOpen : public TFormVersionInfoDevice,
                             public testing::WithParamInterface<sOpenCase>
{
};

// The file kind follows from the print code: 7 asks for *.s19, while 16, 17 and the code 255 ask
// for *.s3.
TEST_P(TFormVersionInfoOpen, PrintCodeChoosesTheKindOfFile)
{
    const sOpenCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(QString::fromLatin1(c.article),
                                  [&c](sDevSimState &s) { s.printCode = quint8(c.printCode); }));
    m_page->show();
    (void)clickDownload();                                  // cancelled
    ASSERT_EQ(m_answers.opened.size(), 1);
    const QString pattern = QString::fromLatin1(c.filter);
    // The default suffix is the pattern without its first two characters, so *.s19 gives s19.
    EXPECT_EQ(m_answers.opened[0].suffix, pattern.mid(2));
    EXPECT_EQ(m_answers.opened[0].filters, QStringList{"Firmware file (" + pattern + ")"});
    EXPECT_EQ(m_answers.opened[0].fileName, pattern);
    // Cancelling ends the download with no record sent and no box shown.
    EXPECT_EQ(m_drive.requestsOf(CMD_FIRMWARE_RECORD), 0);
    EXPECT_EQ(m_boxes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, TFormVersionInfoOpen,
    testing::Values(sOpenCase{"seven", "047.80.7105A", 7, "*.s19"},
                    sOpenCase{"sixteen", "047.81.1005A", 16, "*.s3"},
                    sOpenCase{"seventeen", "047.82.1005A", 17, "*.s3"},
                    sOpenCase{"unknown", "047.81.1005A", 255, "*.s3"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TFormVersionInfoDevice, NeitherOnlineNorInBootLoaderDownloadDoesNothing)
{
    // a device not detected yet: offline, and its status says no boot loader runs
    ASSERT_NO_FATAL_FAILURE(startThread(NDevSimTest::stateOf(QStringLiteral("047.80.7105A"))));
    m_page = std::make_unique<TFormVersionInfo>(nullptr, &device(), &data());
    // Needed although no dialog is expected: should one open after all, it is recorded and the
    // test fails instead of waiting for a user.
    m_page->setDialogRunner([this](QDialog &dialog) { return m_answers.run(dialog); });
    ASSERT_FALSE(isOnline());
    // Counted before the click, as the status may have been read already; the click must add
    // exactly one.
    const int statusReads = m_drive.requestsOf(CMD_STATUS);
    (void)clickDownload();
    EXPECT_EQ(m_drive.requestsOf(CMD_STATUS), statusReads + 1) << "the boot loader is asked";
    EXPECT_TRUE(m_answers.opened.isEmpty());
    EXPECT_EQ(m_boxes.count(), 0);
    EXPECT_EQ(m_drive.requestsOf(CMD_DEVICE_INFO), 0);
}

TEST_F(TFormVersionInfoDevice, ConverterSwitchedOnAsksForNoFile)
{
    // Bit 2 of the status word, value 4, is the one the data gives as converter enabled.
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("047.80.7105A"),
                                  [](sDevSimState &s) { s.statusWord |= 1u << 2; }));
    // The page must not be tried before the polled data shows the converter on, or the click could
    // still find it off.
    ASSERT_TRUE(NDevSimTest::waitUntilProcessingEvents(
        [this]() { return data().getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 1; }, 3000ms));
    m_page->show();
    (void)clickDownload();
    EXPECT_TRUE(m_answers.opened.isEmpty());
    EXPECT_EQ(m_boxes.texts(), QStringList{CONVERTER_ON});
}

TEST_F(TFormVersionInfoDevice, WrongLineChecksumSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("047.80.7105A")));
    m_page->show();
    QByteArray text = s19File().text;
    // The text ends in a line feed, so the digit sits two from the end. It turns S9030000FC into
    // S9030000F0, which leaves the data records intact and damages the last line alone.
    text.replace(text.size() - 2, 1, "0");                  // the last checksum digit
    m_answers.chosen = write(text, "bad.s19");
    (void)clickDownload();
    EXPECT_EQ(m_boxes.texts(), QStringList{WRONG_FILE});
    EXPECT_EQ(m_drive.requestsOf(CMD_FIRMWARE_RECORD), 0);
    EXPECT_EQ(firmPath(), "<absent>");
}

struct sCutShortCase
{
    const char *name;
    const char *article;
    const char *fileName;
    QByteArray text;
};

class TFormVersionInfoCutShort : public TFormVersionInfoDevice,
                                 public testing::WithParamInterface<sCutShortCase>
{
};

TEST_P(TFormVersionInfoCutShort, FileTheDownloadCannotSendWholeIsRefusedBeforeAnyTelegram)
{
    const sCutShortCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(QString::fromLatin1(c.article)));
    m_page->show();
    m_answers.chosen = write(c.text, QString::fromLatin1(c.fileName));
    // If a damaged file did pass the check, this Yes would let the download start, and the counts
    // below would show it.
    m_boxes.answer(EMsgResult::Yes);

    (void)clickDownload();

    EXPECT_EQ(m_boxes.texts(), QStringList{WRONG_FILE});
    // The line check comes before the question about the firmware, so neither kind of file gets as
    // far as asking.
    EXPECT_TRUE(m_answers.firmwareDialogs.isEmpty());
    // Entering the boot loader is included because that step alone would already stop the running
    // software for a file that cannot be sent.
    for (const E2180Command index : {CMD_ENTER_BOOT_LOADER, CMD_PREPARE_DOWNLOAD,
                                     CMD_FIRMWARE_RECORD, CMD_START_FIRMWARE})
        EXPECT_EQ(m_drive.requestsOf(index), 0) << int(index);
    EXPECT_TRUE(sim().state().firmwareRecords.isEmpty());
    EXPECT_EQ(firmPath(), "<absent>");
}

// Each file has records the download could not send or ends without its termination record.
// S5030001FB is right for the single data record before it and still refused, since more records
// follow; the same holds for two complete files joined, where records follow a termination. The S3
// file without its S70500000000FA line goes straight from the data to the section.
INSTANTIATE_TEST_SUITE_P(
    Files, TFormVersionInfoCutShort,
    testing::Values(
        sCutShortCase{"s19InfoLineBetweenTheRecords", "047.80.7105A", "cut.s19",
                      withLineAt(s19File().text, 2, "[INFO]")},
        sCutShortCase{"s3RecordsAfterTheInfoSection", "047.81.1005A", "cut.s3",
                      withLineAt(s3File({}).text, 2, "[INFO]\nPCBCODE=16;17")},
        sCutShortCase{"s19StrayLastCharacter", "047.80.7105A", "cut.s19",
                      withLineChanged(s19File().text, 2, 42, "F")},
        sCutShortCase{"s19PlusSignAsDigit", "047.80.7105A", "cut.s19",
                      withLineChanged(s19File().text, 1, 4, "+0")},
        sCutShortCase{"s19BlankAsDigit", "047.80.7105A", "cut.s19",
                      withLineChanged(s19File().text, 1, 4, " 0")},
        sCutShortCase{"s19CutShortAtALineEnd", "047.80.7105A", "cut.s19",
                      withoutLastLine(s19File().text)},
        sCutShortCase{"s3CutShortBeforeTheSection", "047.81.1005A", "cut.s3",
                      s3File({}).text.replace("S70500000000FA\n", "[INFO]\nPCBCODE=16;17\n")},
        sCutShortCase{"s3InfoTextBeforeTheSection", "047.81.1005A", "cut.s3",
                      s3File("INFO: release notes\n[INFO]\nPCBCODE=16;17\n").text},
        sCutShortCase{"s19CountAgainstLength", "047.80.7105A", "cut.s19",
                      withRecordCount(s19File().text, 2, 0x12)},
        sCutShortCase{"s19TwoCarriageReturns", "047.80.7105A", "cut.s19",
                      firmware(2, s0Line("KR5X-FW", "127"), {}, "\r\r\n").text},
        sCutShortCase{"s19NotHexLowDigitOfZero", "047.80.7105A", "cut.s19",
                      withLineChanged(s19File().text, 1, 5, "G")},
        // S1 records up to 0xFFFF, S2 records after them: the download sends no S2 record
        sCutShortCase{"s19AcrossTheS1AddressRange", "047.80.7105A", "wide.s19",
                      fixture("srec_cat_over_64k.s19")},
        sCutShortCase{"s19CountInTheMiddle", "047.80.7105A", "cut.s19",
                      withLineAt(s19File().text, 2, "S5030001FB")},
        sCutShortCase{"s19ToolFilesOneAfterTheOther", "047.80.7105A", "joined.s19",
                      fixture("srec_cat.s19") + fixture("objcopy.s19")}),
    [](const auto &info) { return std::string(info.param.name); });

struct sDownloadCase
{
    const char *name;
    const char *article;
    // Starts the download from the boot loader instead of from running software, which the page
    // allows as well.
    bool bootLoader;
    bool s3;
};

class TFormVersionInfoDownload : public TFormVersionInfoDevice,
                                 public testing::WithParamInterface<sDownloadCase>
{
};

TEST_P(TFormVersionInfoDownload, DeviceHoldsTheFileAndThePageShowsItAnew)
{
    const sDownloadCase &c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(QString::fromLatin1(c.article)));
    if (c.bootLoader) {
        ASSERT_NO_FATAL_FAILURE(enterBootLoader());
    }
    m_page->show();
    EXPECT_EQ(value("LSWVersionV"), c.bootLoader ? OFFLINE : QStringLiteral("1.44"));
    // The S19 file names the codes 3 and 7, which makes one file fit both S19 articles of the
    // list.
    const sFirmware file = c.s3 ? s3File("[INFO]\nPCBCODE=16;17\nFIRMWAREVERSION=2.5\n")
                                : s19File("KR5X-FW", "37");
    m_answers.chosen = write(file.text, c.s3 ? "fw.s3" : "fw.s19");
    newVersionOnOpen(0x0205);
    m_boxes.answer(EMsgResult::Yes);

    // The wait is measured on the manual clock and has to be reached, not met exactly.
    EXPECT_GE(clickDownload(), TFormVersionInfo::DOWNLOAD_WAIT);

    // Compares content and order, so a missing, repeated or altered record fails. The header and
    // termination records are not among the stored ones.
    EXPECT_EQ(sim().state().firmwareRecords, file.records);
    // The drive has left the boot loader, so the new firmware was started and not just stored.
    EXPECT_FALSE(sim().state().bootLoader);
    if (c.s3) {
        ASSERT_EQ(m_answers.firmwareDialogs.size(), 1);
        EXPECT_EQ(m_answers.firmwareDialogs[0].value(1), "2.5");
        EXPECT_EQ(m_boxes.count(), 0);
    } else {
        EXPECT_EQ(m_boxes.texts(), QStringList{"Software : KR5X-FW\n" + QUESTION});
    }
    // 0x0205 was set while the dialog was open, so 2.5 here shows that the page has read the
    // device again.
    EXPECT_EQ(value("LSWVersionV"), "2.5");
    EXPECT_EQ(value("LHWDeviceTypeV"), QString::fromLatin1(c.article));
    EXPECT_EQ(firmPath(), base() + "firmware/");
}

INSTANTIATE_TEST_SUITE_P(
    Devices, TFormVersionInfoDownload,
    testing::Values(sDownloadCase{"s19Firmware", "047.80.7105A", false, false},
                    sDownloadCase{"s19BootLoader", "047.80.7105A", true, false},
                    sDownloadCase{"s19Protocol1", "047.80.5023", false, false},
                    sDownloadCase{"s3Firmware", "047.81.1005A", false, true},
                    sDownloadCase{"s3BootLoader", "047.81.1005A", true, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TFormVersionInfoDevice, RefusedRecordGivesTheFailureAndStillStoresTheFolder)
{
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("047.80.7105A")));
    m_page->show();
    m_answers.chosen = write(s19File().text, "fw.s19");
    m_boxes.answer(EMsgResult::Yes);
    // The fault lasts until it is cleared and hits the firmware record command, so sending a
    // record again cannot succeed while the other commands still work.
    sim().injectFault(EDevSimFault::Nak, {sDevSimFault::UNTIL_CLEARED, 0.0, 0ms,
                                          CMD_FIRMWARE_RECORD});

    // The page waits as long after a failed download as after a good one.
    EXPECT_GE(clickDownload(), TFormVersionInfo::DOWNLOAD_WAIT);

    EXPECT_TRUE(sim().state().firmwareRecords.isEmpty());
    // The first box is the question, answered Yes, and the second the failure.
    ASSERT_EQ(m_boxes.count(), 2);
    EXPECT_EQ(m_boxes.texts().value(1), DOWNLOAD_FAILED);
    EXPECT_EQ(firmPath(), base() + "firmware/");
}

TEST_F(TFormVersionInfoDevice, NextOpenDialogStartsInTheFolderOfTheFileSent)
{
    // Gives the test a home folder of its own, so that the start folder of the first dialog is
    // known and does not depend on the user's.
    const CTemporaryHome home;
    const QString documents = home.makeDocuments();
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("047.80.7105A")));
    m_page->show();
    m_answers.chosen = write(s19File().text, "fw.s19");
    // Three clicks follow: refused at the question, sent, and cancelled. The folder may be stored
    // by the second alone.
    m_boxes.answer(EMsgResult::No);                          // checked, not sent
    (void)clickDownload();
    EXPECT_EQ(firmPath(), "<absent>") << "only a download attempt stores the folder";
    m_boxes.answer(EMsgResult::Yes);
    (void)clickDownload();
    m_answers.chosen.clear();
    (void)clickDownload();
    ASSERT_EQ(m_answers.opened.size(), 3);
    // The recorded directory has no slash at its end while the expected paths have one, so it is
    // added before comparing.
    EXPECT_EQ(m_answers.opened[0].directory + u'/', documents) << "not the working folder";
    EXPECT_EQ(m_answers.opened[2].directory + u'/', base() + "firmware/");
}

// Screenshots when asked for (QVN_SHOT_DIR).
TEST_F(TFormVersionInfoDevice, Screenshots)
{
    if (shotDirectory().isEmpty())
        GTEST_SKIP() << "QVN_SHOT_DIR not set";
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("047.80.7105A"),
                                  [](sDevSimState &s) { s.softwareVersion = 0x0203; }));
    const QList<QByteArray> languages = {"ger", "jpn", "chs"};
    for (const QByteArray &language : languages) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(("." + language).constData()));
        TFormVersionInfo page(nullptr, &device(), &data());
        page.show();
        shot(page, ("page_online_" + language).constData());

        TFormVersionInfo offline(nullptr, nullptr, &data());
        offline.show();
        shot(offline, ("page_offline_" + language).constData());

        // The recorder is emptied for each language, so that one box is expected each time and the
        // last one belongs to this language.
        m_boxes.clear();
        m_boxes.answer(EMsgResult::No);
        (void)page._checkS19Firmware(write(s19File().text, "shot.s19"));
        ASSERT_EQ(m_boxes.count(), 1);
        // The recorder stands in for the page's real box, so one is built here from the recorded
        // caption and text to have something to draw.
        QMessageBox box(QMessageBox::Question, m_boxes.last().caption, m_boxes.last().text,
                        QMessageBox::Yes | QMessageBox::No);
        box.show();
        EXPECT_TRUE(shoot(box, QString::fromLatin1("s19_question_" + language)));

        NSTypeDef::sFWInfo info;
        info.name = QStringLiteral("KR5X-S3");
        info.version = 2.5;
        info.status = QStringLiteral("Release");
        info.date = QStringLiteral("05.08.2010");
        TDlgFirmwareForm dialog(&page, &info);
        dialog.show();
        EXPECT_TRUE(shoot(dialog, QString::fromLatin1("firmware_dialog_" + language)));
    }
    // Comes after the online pictures because the drive then stays in its boot loader for the rest
    // of the test.
    ASSERT_NO_FATAL_FAILURE(enterBootLoader());
    for (const QByteArray &language : languages) {
        ASSERT_NO_FATAL_FAILURE(setOptionLanguage(("." + language).constData()));
        TFormVersionInfo page(nullptr, &device(), &data());
        page.show();
        shot(page, ("page_bootloader_" + language).constData());
    }
}
} // namespace
