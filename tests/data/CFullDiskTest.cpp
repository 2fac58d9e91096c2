/*
 * Saves each kind of file once while the disk has room, fills the disk, and saves again with other
 * content. The second save must report failure and leave the first file byte for byte, with no
 * other file beside it. The old bytes are read before the disk is filled, as they are what the
 * result is compared with.
 */
#include "CManageDataFile.h"

#include "../CFullFileSystem.h"
#include "CEveryFileKindFixture.h"

#include "NSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

using namespace NEveryFileKind;

namespace
{
constexpr qsizetype SMALL_BYTES = 16 * 1024;    // what a buffered write may keep back
constexpr qsizetype LARGE_BYTES = 64 * 1024;

// Every kind of file the program writes, saved once while there is room and again, changed,
// on the full file system.
class CFullDiskTest : public CEveryFileKindFixture
{
protected:
    void SetUp() override
    {
        CEveryFileKindFixture::SetUp();
        m_disk = std::make_unique<CFullFileSystem>(m_base + QStringLiteral("full"));
        ASSERT_TRUE(m_disk->isMade());
    }
    void TearDown() override
    {
        // The settings store is bound to a file on m_disk, so it goes first; the base class would
        // reset it only after the disk is gone.
        m_settings.reset();
        m_disk.reset();
        CEveryFileKindFixture::TearDown();
    }

    QString path() const override
    {
        return m_disk->path(QString::fromLatin1(GetParam().fileName));
    }

    std::unique_ptr<CFullFileSystem> m_disk;
};

TEST_P(CFullDiskTest, FailedSaveIsReportedAndLeavesTheOldFileWhole)
{
    const sFileCase &c = GetParam();
    ASSERT_TRUE(save(1));
    const QByteArray old = readFile(path());
    if (c.size == EFileSize::Small) {
        ASSERT_LT(old.size(), SMALL_BYTES);
    } else if (c.size == EFileSize::Large) {
        ASSERT_GT(old.size(), LARGE_BYTES);
    }
    ASSERT_TRUE(m_disk->fill());
    m_boxes.clear();

    EXPECT_FALSE(save(2));
    EXPECT_EQ(readFile(path()), old);
    EXPECT_EQ(m_disk->fileNames(), QStringList{QString::fromLatin1(c.fileName)});
    if (isDataKind()) {
        // save() sets this mark before it writes, and a failed save must not clear it, since the
        // change is still unsaved.
        EXPECT_EQ(m_data->getData(E_WDU_MODIFIED).getInt(), MODIFIED);
        ASSERT_EQ(m_boxes.count(), 1);
        EXPECT_EQ(m_boxes.last().text,
                  QString::fromLatin1(c.boxText) + "\n\n" + NSystem::errorText(CFullFileSystem::FULL_ERROR));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CFullDiskTest, testing::ValuesIn(everyFileKind()), caseName);
} // namespace
