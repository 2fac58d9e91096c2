/*
 * Checks when the remembered data file is given up: set() ties a path to an article, and
 * releaseFor() drops the path and returns true when the article read differs by more than case or
 * outer blanks.
 */
#include "CCurrentDataFile.h"

#include <gtest/gtest.h>

namespace
{
const QString FILE_PATH = QStringLiteral("/data/Spindle.qvn");

// The article the file was named with, and the article of the data set read afterwards.
struct sReadCase
{
    // Becomes part of the test's name, so letters, digits and underscores only.
    const char *name;
    const char *fileArticle;
    const char *readArticle;
    bool released;
};

class CCurrentDataFileRead : public testing::TestWithParam<sReadCase>
{
};

TEST_P(CCurrentDataFileRead, OnlyAnotherArticleReleasesTheFile)
{
    const sReadCase &c = GetParam();
    CCurrentDataFile current;
    current.set(FILE_PATH, QString::fromLatin1(c.fileArticle));

    EXPECT_EQ(current.releaseFor(QString::fromLatin1(c.readArticle)), c.released);
    // The path must go exactly when the release is reported, and otherwise stay as set.
    EXPECT_EQ(current.path(), c.released ? QString() : FILE_PATH);
}

// An empty article counts as another one and releases the file.
INSTANTIATE_TEST_SUITE_P(
    Articles, CCurrentDataFileRead,
    testing::Values(sReadCase{"same", "047.80.3115A", "047.80.3115A", false},
                    sReadCase{"trailingBlank", "047.80.3115A", "047.80.3115A ", false},
                    sReadCase{"leadingBlank", "047.80.3115A", " 047.80.3115A", false},
                    sReadCase{"lowerCase", "047.80.3115A", "047.80.3115a", false},
                    sReadCase{"fileNamedInLowerCase", "047.80.3115a ", "047.80.3115A", false},
                    sReadCase{"anotherArticle", "047.80.3115A", "047.80.5015A", true},
                    sReadCase{"anotherLetter", "047.80.3115A", "047.80.3115B", true},
                    sReadCase{"noArticle", "047.80.3115A", "", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CCurrentDataFile, WithoutAFileNothingIsReleased)
{
    CCurrentDataFile current;
    // The article differs from the empty one, yet without a path there is nothing to release, so
    // the answer is false.
    EXPECT_FALSE(current.releaseFor(QStringLiteral("047.80.5015A")));
    EXPECT_TRUE(current.isEmpty());
}
} // namespace
