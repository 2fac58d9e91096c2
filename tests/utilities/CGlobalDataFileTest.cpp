/*
 * Checks the program-wide XML store for what it does with values not yet present and for what
 * reaches the file. A missing language extension is filled in and written back, a missing product
 * code is merely reported as 1, and the type plate flag lives as long as the object. Tests close
 * one store by ending its block, then read the file or open a second store on the same path.
 */
#include "CGlobalDataFile.h"

#include "CPath.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
class GlobalDataFileFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("global.xml"));
    }

    QString fileText() const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The store writes UTF-16LE, so the bytes must be decoded before text can be searched in
        // them.
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return decoder(file.readAll());
    }

    QTemporaryDir m_dir;
    QString m_path;
};

TEST_F(GlobalDataFileFixture, MissingExtensionIsTakenAsEngAndStored)
{
    {
        CGlobalDataFile store(m_path);
        EXPECT_EQ(store.getFullTextFile(QStringLiteral("Main")),
                  CPath().getKQTxtPath() + QStringLiteral("Main.Eng"));
    }
    EXPECT_TRUE(fileText().contains(QStringLiteral(R"(<LanguageExt Type="STRING">.Eng<)")))
        << qPrintable(fileText());
}

TEST_F(GlobalDataFileFixture, StoredExtensionIsUsed)
{
    {
        CGlobalDataFile store(m_path);
        ASSERT_TRUE(store.setString(QStringLiteral("Global"), QStringLiteral("LanguageExt"),
                                    QStringLiteral(".GER"), true));
    }
    CGlobalDataFile store(m_path);
    EXPECT_EQ(store.getFullTextFile(QStringLiteral("Main")),
              CPath().getKQTxtPath() + QStringLiteral("Main.GER"));
}

TEST_F(GlobalDataFileFixture, ProductCodeDefaultsToOneWithoutWriting)
{
    CGlobalDataFile store(m_path);
    EXPECT_EQ(store.getActualProductCode(), 1);
    // Holds as well when no file exists yet, since fileText() then returns an empty string.
    EXPECT_FALSE(fileText().contains(QStringLiteral("ProductCode")));
    ASSERT_TRUE(store.setInt(QStringLiteral("Global"), QStringLiteral("ProductCode"), 7, true));
    EXPECT_EQ(store.getActualProductCode(), 7);
}

TEST_F(GlobalDataFileFixture, TypePlateFlagStaysInMemory)
{
    {
        CGlobalDataFile store(m_path);
        EXPECT_FALSE(store.getShowTypeplate());
        store.setShowTypeplate(true);
        EXPECT_TRUE(store.getShowTypeplate());
        // Saving with the flag set rules out a missing save as the reason for the false read
        // below.
        ASSERT_TRUE(store.saveDocument());
    }
    EXPECT_FALSE(CGlobalDataFile(m_path).getShowTypeplate());
}
} // namespace
