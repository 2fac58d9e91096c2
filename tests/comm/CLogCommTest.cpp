/*
 * Checks the communication log through the file it leaves behind: how a line is stamped and
 * tagged, what precedes the first line, when a write is refused and whether lines from several
 * threads mix. The fixture opens the log on a path in a temporary directory, and text() reads that
 * file back. Time comes from a manual clock, so the tests can compare stamps exactly.
 */
#include "CLogComm.h"

#include "NClock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
class LogFixture : public testing::Test
{
protected:
    QString text() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QTemporaryDir m_dir;
    // Built from m_dir, so it has to be declared after it.
    QString m_path = m_dir.filePath("comm.log");
    CManualClock m_clock;
    CLogComm m_log;
};

TEST_F(LogFixture, EveryKindHasItsTagAndOnlyTheFirstThreeEndTheirLine)
{
    ASSERT_EQ(m_log.openLogFile(m_path, "wt"), 0);
    ASSERT_EQ(m_log.writeLogData("start", CLogComm::E_LOG_MESSAGE), 0);
    QString expected;
    struct sCase { int type; const char *tag; bool lineEnd; };
    const sCase cases[] = {
        {.type = 0, .tag = " S  : ", .lineEnd = true},
        {.type = 1, .tag = " R  : ", .lineEnd = true},
        {.type = 2, .tag = " M  : ", .lineEnd = true},
        {.type = 3, .tag = " OS : ", .lineEnd = false},
        {.type = 7, .tag = " ?  : ", .lineEnd = false},
    };
    for (const sCase &c : cases) {
        // The stamp is the time since the previous line, not a running total: with 15 ms before
        // each write it reads 0000000015 five times.
        m_clock.advance(std::chrono::milliseconds(15));
        ASSERT_EQ(m_log.writeLogData("x", CLogComm::ELogDataType(c.type)), 0);
        expected += QStringLiteral("0000000015") + c.tag + "x" + (c.lineEnd ? "\n" : "");
    }
    m_log.closeLogFile();
    EXPECT_TRUE(text().endsWith("0000001000 M  : start\n" + expected)) << text().toStdString();
}

TEST_F(LogFixture, HeaderThenFirstLineCountsFromTickZero)
{
    ASSERT_EQ(m_log.openLogFile(m_path, "wt"), 0);
    ASSERT_EQ(m_log.writeLogData("first", CLogComm::E_LOG_MESSAGE), 0);
    // The log is still open here, so this passes only if the line has already reached the file.
    const QStringList lines = text().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("Log Start: "));
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_EQ(lines[2], "0000001000 M  : first");       // the manual clock starts at 1000 ms
}

TEST_F(LogFixture, WritesNothingWithoutAnOpenFile)
{
    EXPECT_EQ(m_log.writeLogData("lost", CLogComm::E_LOG_SENT), 1);
    EXPECT_EQ(m_log.openLogFile(QDir::rootPath() + "no/such/dir/x.log", "wt"), 1);
    ASSERT_EQ(m_log.openLogFile(m_path, "wt"), 0);
    m_log.closeLogFile();
    EXPECT_EQ(m_log.writeLogData("lost", CLogComm::E_LOG_SENT), 1);
    EXPECT_FALSE(text().contains("lost"));
}

TEST_F(LogFixture, LinesOfSeveralThreadsStayWhole)
{
    ASSERT_EQ(m_log.openLogFile(m_path, "wt"), 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t]() {
            for (int i = 0; i < 200; ++i)
                m_log.writeLogData(QString("thread %1 line %2").arg(t).arg(i),
                                   CLogComm::E_LOG_MESSAGE);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    m_log.closeLogFile();
    const QStringList lines = text().split('\n', Qt::SkipEmptyParts);
    // One header line plus 800 writes; skipping empty parts drops the blank line after the header
    // and the empty piece after the last line end.
    ASSERT_EQ(lines.size(), 1 + 4 * 200);
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].contains(QRegularExpression("^\\d{10} M  : thread \\d line \\d+$")))
            << lines[i].toStdString();
}
} // namespace
