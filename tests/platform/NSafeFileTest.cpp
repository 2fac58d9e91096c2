#include "NSafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
TEST(NSafeFile, ReplacesTheWholeFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.qvn");
    ASSERT_TRUE(NSafeFile::writeWhole(path, "first version, longer"));
    ASSERT_TRUE(NSafeFile::writeWhole(path, "second"));
    QByteArray bytes;
    ASSERT_TRUE(NSafeFile::readWhole(path, bytes));
    EXPECT_EQ(bytes, "second");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"data.qvn"});
}

TEST(NSafeFile, FailedWriteKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.qvn");
    ASSERT_TRUE(NSafeFile::writeWhole(path, "old"));
    // a directory in the way of the target cannot be replaced by a file
    ASSERT_TRUE(QDir(dir.path()).mkdir("blocked"));
    QString error;
    EXPECT_FALSE(NSafeFile::writeWhole(dir.filePath("blocked"), "new", &error));
    EXPECT_FALSE(error.isEmpty());
    QByteArray bytes;
    ASSERT_TRUE(NSafeFile::readWhole(path, bytes));
    EXPECT_EQ(bytes, "old");
    EXPECT_FALSE(NSafeFile::readWhole(dir.filePath("missing"), bytes, &error));
}
} // namespace
