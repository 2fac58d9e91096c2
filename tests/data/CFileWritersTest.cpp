#include "CEveryFileKindFixture.h"

#include "CDirectorySyncFault.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace NEveryFileKind;

namespace
{
/// The names in the folder of the saved file.
QStringList namesBeside(const QString &path)
{
    return QDir(QFileInfo(path).absolutePath())
        .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Saved where the folder sync after the rename fails: the new file is in place, so no writer
// says its save failed and that the old file is unchanged.
class CUnsyncedFolderTest : public CEveryFileKindFixture
{
protected:
    QString path() const override
    {
        return m_base + QStringLiteral("files/") + QString::fromLatin1(GetParam().fileName);
    }
};

TEST_P(CUnsyncedFolderTest, SaveIsASaveOfTheNewFile)
{
    ASSERT_TRUE(save(1));
    const QByteArray old = readFile(path());
    m_boxes.clear();
    {
        const CDirectorySyncFault fault(EIO);
        EXPECT_TRUE(save(2));
    }
    const QByteArray written = readFile(path());
    EXPECT_NE(written, old);
    EXPECT_EQ(namesBeside(path()), QStringList{QString::fromLatin1(GetParam().fileName)});
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
    if (GetParam().kind == EFileKind::DataFile || GetParam().kind == EFileKind::LegacyFile)
        EXPECT_EQ(m_data->getData(E_WDU_MODIFIED).getInt(), 0);
    // the whole of what a save whose sync works writes
    ASSERT_TRUE(save(2));
    EXPECT_EQ(readFile(path()), written);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CUnsyncedFolderTest, testing::ValuesIn(everyFileKind()),
                         caseName);
} // namespace
