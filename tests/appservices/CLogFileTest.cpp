/*
 * Checks CLogFile against real files in a temporary installation. Opening a log writes a start
 * line with time and date and then an empty line; writeLogData adds lines through the open stream,
 * while writeLogDataAdv appends to the default log and leaves the object closed. The tests read
 * the file back while the object still exists, so a line has to reach the file at once. Two
 * parameterised suites cover logs that cannot be opened and streams that open but refuse the data.
 */
#include "CLogFile.h"

#include "CInstallationFixture.h"

#include "CMessageBoxRecorder.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

#include <ostream>

class CLogFileTest : public CInstallationFixture
{
protected:
    void SetUp() override
    {
        CInstallationFixture::SetUp();
        // The default log lies in the program directory, which the base class names but does not
        // create. Its SetUp has to come first because exePath() builds on m_base.
        ASSERT_TRUE(QDir().mkpath(exePath()));
    }

    QString exePath() const { return m_base + QStringLiteral("KQ_Exe/"); }
    QString defaultLog() const { return exePath() + QStringLiteral("quorivanth.log"); }
    QString otherLog() const { return m_base + QStringLiteral("other.log"); }

    /// What follows the start line, which must open the text.
    static QByteArray afterStartLine(const QByteArray &text)
    {
        const QByteArray prefix = "Log Start: ";
        // The first empty line ends the start line. From "Log Start: TIME, DATE", two line feeds
        // and "first", the stamp is "TIME, DATE" and the result is "first" with its line end.
        const qsizetype end = text.indexOf("\n\n");
        EXPECT_TRUE(text.startsWith(prefix)) << text.constData();
        EXPECT_GT(end, 0) << text.constData();
        const QString stamp = QString::fromUtf8(text.mid(prefix.size(), end - prefix.size()));
        const qsizetype comma = stamp.indexOf(QStringLiteral(", "));
        // The stamp is in the short format of the system locale, so it is parsed with that same
        // locale and not with a fixed pattern.
        const QLocale locale = QLocale::system();
        EXPECT_TRUE(locale.toTime(stamp.left(comma), QLocale::ShortFormat).isValid())
            << stamp.toStdString();
        const QDate date = locale.toDate(stamp.mid(comma + 2), QLocale::ShortFormat);
        // One day of difference is allowed because midnight can pass between writing the log and
        // this check.
        EXPECT_LE(qAbs(date.daysTo(QDate::currentDate())), 1) << stamp.toStdString();
        // Failed EXPECT checks do not stop the helper, so a text without an empty line, where end
        // is -1, has to be caught here.
        return end > 0 ? text.mid(end + 2) : QByteArray();
    }
};

TEST_F(CLogFileTest, DefaultLogStartsWithTimeDateAndAnEmptyLine)
{
    const CLogFile log;
    EXPECT_TRUE(log.isOpen());
    EXPECT_EQ(afterStartLine(readFile(defaultLog())), QByteArray());
}

// The old content even contains something like a start line, so a constructor that appended would
// fail the check for an empty rest.
TEST_F(CLogFileTest, DefaultConstructorEmptiesAnExistingLog)
{
    writeFile(defaultLog(), "old line\nLog Start: earlier\n\n");
    const CLogFile log;
    EXPECT_EQ(afterStartLine(readFile(defaultLog())), QByteArray());
}

TEST_F(CLogFileTest, EachTextBecomesOneUtf8LineAtOnce)
{
    CLogFile log;
    EXPECT_EQ(log.writeLogData(QStringLiteral("first")), 0);
    EXPECT_EQ(afterStartLine(readFile(defaultLog())), "first\n")
        << "the line is in the file before the log is closed";
    EXPECT_EQ(log.writeLogData(QStringLiteral("Gr\u00f6\u00dfe \u2713")), 0);
    // The literal is split before the letter e because e is a hexadecimal digit and would
    // otherwise become part of the escape \x9f.
    EXPECT_EQ(afterStartLine(readFile(defaultLog())),
              "first\nGr\xc3\xb6\xc3\x9f" "e \xe2\x9c\x93\n");
}

TEST_F(CLogFileTest, EmptyTextWritesNotEvenTheLineEnd)
{
    CLogFile log;
    EXPECT_EQ(log.writeLogData(QString()), 0);
    EXPECT_EQ(afterStartLine(readFile(defaultLog())), QByteArray());
}

TEST_F(CLogFileTest, AdvancedWritesAppendWithoutStartLineAndLeaveTheObjectClosed)
{
    CLogFile log;
    ASSERT_EQ(log.writeLogData(QStringLiteral("opened")), 0);
    EXPECT_EQ(log.writeLogDataAdv(QStringLiteral("one")), 0);
    EXPECT_EQ(log.writeLogDataAdv(QStringLiteral("two")), 0);
    EXPECT_FALSE(log.isOpen());
    // The advanced writes closed the stream, so this line is refused with 1 and must be absent
    // from the file.
    EXPECT_EQ(log.writeLogData(QStringLiteral("lost")), 1);
    EXPECT_EQ(afterStartLine(readFile(defaultLog())), "opened\none\ntwo\n");
}

// The default log keeps its old line and gets no start line, although the object was opened on
// another file. That other file holds its start line and nothing more.
TEST_F(CLogFileTest, AdvancedWriteGoesToTheDefaultLogWhateverFileTheObjectHad)
{
    writeFile(defaultLog(), "kept\n");
    CLogFile log(otherLog(), QStringLiteral("wt"));
    ASSERT_TRUE(log.isOpen());
    EXPECT_EQ(log.writeLogDataAdv(QStringLiteral("line")), 0);
    EXPECT_EQ(readFile(defaultLog()), "kept\nline\n");
    EXPECT_EQ(log.writeLogData(QStringLiteral("lost")), 1);
    EXPECT_EQ(afterStartLine(readFile(otherLog())), QByteArray());
}

TEST_F(CLogFileTest, AdvancedWriteWithoutProgramDirectoryFails)
{
    // The object's own log lies outside the removed directory, so it can still be opened and only
    // the write to the default log fails.
    ASSERT_TRUE(QDir(exePath()).removeRecursively());
    CLogFile log(otherLog(), QStringLiteral("wt"));
    EXPECT_EQ(log.writeLogDataAdv(QStringLiteral("line")), 1);
    EXPECT_FALSE(QFileInfo::exists(defaultLog()));
}

TEST_F(CLogFileTest, AppendModeKeepsTheOldLinesBeforeTheNewStartLine)
{
    writeFile(otherLog(), "old\n");
    CLogFile log(otherLog(), QStringLiteral("at"));
    ASSERT_EQ(log.writeLogData(QStringLiteral("new")), 0);
    const QByteArray text = readFile(otherLog());
    ASSERT_TRUE(text.startsWith("old\n"));
    // The old line takes four bytes with its line end; what follows must begin with the new start
    // line.
    EXPECT_EQ(afterStartLine(text.mid(4)), "new\n");
}

// A file or mode that cannot be opened: no box, no file, every write refused.

struct sOpenCase
{
    const char *name;
    const char *file;              ///< below the installation
    const char *mode;
    // Found by argument-dependent lookup, so GoogleTest prints the name of the case instead of the
    // bytes of the struct.
    friend void PrintTo(const sOpenCase &c, std::ostream *out) { *out << c.name; }
};

class CLogFileNotOpened : public CLogFileTest, public testing::WithParamInterface<sOpenCase>
{
};

TEST_P(CLogFileNotOpened, LeavesTheObjectClosedWithoutAMessage)
{
    // Has to exist before the log is constructed, as opening is the step that might show a
    // message.
    const CMessageBoxRecorder boxes;
    const QString path = m_base + QString::fromUtf8(GetParam().file);
    CLogFile log(path, QString::fromUtf8(GetParam().mode));
    EXPECT_FALSE(log.isOpen());
    EXPECT_EQ(log.writeLogData(QStringLiteral("line")), 1);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(boxes.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Opens, CLogFileNotOpened, testing::Values(
    sOpenCase{"missingDirectory", "missing/x.log", "wt"},
    sOpenCase{"readMissingFile", "x.log", "rt"},
    sOpenCase{"emptyMode", "x.log", ""},
    sOpenCase{"unknownMode", "x.log", "z"},
    sOpenCase{"unknownFlag", "x.log", "wq"}),
    [](const auto &info) { return std::string(info.param.name); });

// A stream that is open but cannot take the line: the write is reported as failed and the
// file keeps what it had.

struct sWriteFailCase
{
    const char *name;
    bool devFull;                  ///< the full device instead of a read-only stream
    friend void PrintTo(const sWriteFailCase &c, std::ostream *out) { *out << c.name; }
};

class CLogFileWriteFails : public CLogFileTest, public testing::WithParamInterface<sWriteFailCase>
{
};

// Opening succeeds in both cases although the stream cannot store anything, so isOpen() says
// nothing about later writes. /dev/full accepts the open and then reports a full device when data
// is written. The second write checks that the failure is reported again and not just once.
TEST_P(CLogFileWriteFails, IsReportedAndKeepsTheLog)
{
    const QByteArray before = "earlier\n";
    writeFile(otherLog(), before);
    const QString path = GetParam().devFull ? QStringLiteral("/dev/full") : otherLog();
    CLogFile log(path, GetParam().devFull ? QStringLiteral("a") : QStringLiteral("r"));
    ASSERT_TRUE(log.isOpen());
    EXPECT_EQ(log.writeLogData(QStringLiteral("line")), 1);
    EXPECT_EQ(log.writeLogData(QStringLiteral("again")), 1);
    EXPECT_EQ(readFile(otherLog()), before);
}

INSTANTIATE_TEST_SUITE_P(Streams, CLogFileWriteFails, testing::Values(
    sWriteFailCase{"readOnlyStream", false},
    sWriteFailCase{"deviceFull", true}),
    [](const auto &info) { return std::string(info.param.name); });
