/*
 * Checks how a path written with other case or with backslashes is matched to the real file, in
 * temporary directories filled by touch(). The listing counter shows when a lookup had to read a
 * directory.
 */
#include "NFileLookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
void touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(NFileLookup, FindsExactNameFirstThenIgnoringCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("KQ_Ini/Sub"));
    // Two names that differ only in case need a case-sensitive file system; each must be found by
    // its exact spelling.
    touch(dir.filePath("KQ_Ini/Sub/Device.xml"));
    touch(dir.filePath("KQ_Ini/Sub/device.XML"));
    touch(dir.filePath("KQ_Ini/Sub/Other.ini"));

    EXPECT_EQ(NFileLookup::findInDirectory(dir.filePath("KQ_Ini/Sub"), "device.XML"),
              dir.filePath("KQ_Ini/Sub/device.XML"));
    // Directories and file name all differ in case, so each part of the path has to be matched.
    EXPECT_EQ(NFileLookup::resolve(dir.path() + "\\kq_ini\\SUB\\other.INI"),
              dir.filePath("KQ_Ini/Sub/Other.ini"));
    EXPECT_EQ(NFileLookup::resolve(dir.path() + "/KQ_Ini/Sub/Device.xml"),
              dir.filePath("KQ_Ini/Sub/Device.xml"));
    // A path that can't be matched comes back with its separators normalized, not empty, unlike
    // findInDirectory().
    EXPECT_EQ(NFileLookup::resolve(dir.path() + "\\missing\\x.ini"), dir.path() + "/missing/x.ini");
    EXPECT_TRUE(NFileLookup::findInDirectory(dir.path(), "nothing").isEmpty());
}

TEST(NFileLookup, ListsTheDirectoryOnlyForANameOfAnotherCase)
{
    QTemporaryDir dir;
    const QString texts = dir.filePath("KQ_Txt");
    ASSERT_TRUE(QDir().mkpath(texts));
    touch(texts + "/Main.ENG");
    const int before = NFileLookup::listingCount(texts);
    EXPECT_EQ(NFileLookup::resolve(texts + "/Main.ENG"), texts + "/Main.ENG");
    EXPECT_EQ(NFileLookup::findInDirectory(texts, "Main.ENG"), texts + "/Main.ENG");
    EXPECT_EQ(NFileLookup::listingCount(texts), before);
    // The exact name is missing, so this lookup costs one listing.
    EXPECT_EQ(NFileLookup::resolve(texts + "/Main.eng"), texts + "/Main.ENG");
    EXPECT_EQ(NFileLookup::listingCount(texts), before + 1);
    EXPECT_EQ(NFileLookup::listingCount(texts + "/"), before + 1) << "the same directory";
}

TEST(NFileLookup, NormalizesBothSeparators)
{
    EXPECT_EQ(NFileLookup::normalizeSeparators("a\\b/c\\"), "a/b/c/");
}
} // namespace
