/*
 * Checks the reading of a whole file under a size limit. The fixture's write() puts the given
 * bytes into a temporary file and returns its path for readWhole(), whose result, buffer and
 * reason are then compared. A refused file must leave the buffer empty, even if it held something
 * before.
 */
#include "NLimitedRead.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
using NLimitedRead::EResult;

constexpr qint64 LIMIT = 64 * 1024 * 1024;

class NLimitedReadTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_directory.isValid()); }

    // EXPECT is used since ASSERT needs a function returning void. The file is closed on return,
    // so its bytes are flushed before the caller reads them. Each call overwrites the same file.
    QString write(const QByteArray &bytes)
    {
        const QString path = m_directory.filePath(QStringLiteral("file.bin"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }

    QTemporaryDir m_directory;
};

TEST_F(NLimitedReadTest, BufferIsAsLargeAsTheFileNotAsTheLimit)
{
    const QByteArray text(3000, 'x');
    QByteArray bytes;
    ASSERT_EQ(NLimitedRead::readWhole(write(text), LIMIT, bytes), EResult::Read);
    EXPECT_EQ(bytes, text);
    // 3000 bytes may take a buffer of 6000 at most, far from the 64 MiB of the limit.
    EXPECT_LE(bytes.capacity(), 2 * text.size());
}

TEST_F(NLimitedReadTest, FileOfTheLimitIsReadOneByteMoreIsTooLarge)
{
    constexpr qint64 SMALL_LIMIT = 10;
    QByteArray bytes;
    EXPECT_EQ(NLimitedRead::readWhole(write(QByteArray(SMALL_LIMIT, 'a')), SMALL_LIMIT, bytes),
              EResult::Read);
    EXPECT_EQ(bytes, QByteArray(SMALL_LIMIT, 'a'));
    QString reason;
    // Eleven bytes against a limit of ten: the ten bytes from the read before must be gone too.
    EXPECT_EQ(NLimitedRead::readWhole(write(QByteArray(SMALL_LIMIT + 1, 'a')), SMALL_LIMIT,
                                      bytes, &reason),
              EResult::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(reason.isEmpty());
}

TEST_F(NLimitedReadTest, SparseFileOverTheLimitIsNotRead)
{
    const QString path = m_directory.filePath(QStringLiteral("huge.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(LIMIT + 1));                // sparse: no time to write
    file.close();
    QByteArray bytes = "old";
    EXPECT_EQ(NLimitedRead::readWhole(path, LIMIT, bytes), EResult::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(NLimitedReadTest, FileHoldingMoreThanItsSizeSaidIsReadToItsEnd)
{
    // a file of /proc tells the size 0, as a file that grows after it was opened holds more
    const QString path = QStringLiteral("/proc/self/maps");
    QFile probe(path);
    // Without such a /proc file the case can't be set up, so the test is skipped, not failed.
    if (!probe.open(QIODevice::ReadOnly) || probe.size() != 0)
        GTEST_SKIP() << "no file here that holds more than its size";
    QByteArray bytes;
    ASSERT_EQ(NLimitedRead::readWhole(path, LIMIT, bytes), EResult::Read);
    EXPECT_TRUE(bytes.endsWith('\n'));
    EXPECT_GT(bytes.count('\n'), 2);
    // The limit is worked out before the call and passed by value, so clearing the same buffer
    // inside doesn't change it.
    EXPECT_EQ(NLimitedRead::readWhole(path, bytes.size() / 2, bytes), EResult::TooLarge);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(NLimitedReadTest, MissingFileCannotBeOpenedAndEmptyFileIsRead)
{
    QByteArray bytes = "old";
    QString reason;
    EXPECT_EQ(NLimitedRead::readWhole(m_directory.filePath(QStringLiteral("none")), LIMIT, bytes,
                                      &reason),
              EResult::CannotOpen);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(reason.isEmpty());
    // An empty file is a success; only the result tells it from a failure, as the buffer is empty
    // in both.
    EXPECT_EQ(NLimitedRead::readWhole(write({}), LIMIT, bytes), EResult::Read);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(NLimitedReadTest, DirectoryIsRefused)
{
    QByteArray bytes;
    // Whether the directory fails at opening or at reading is left open; it just must not count as
    // read.
    EXPECT_NE(NLimitedRead::readWhole(m_directory.path(), LIMIT, bytes), EResult::Read);
}
} // namespace
