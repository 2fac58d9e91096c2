#include "CEveryFileKindFixture.h"

#include "CDirectorySyncFault.h"
#include "NSystem.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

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

/// The case's file name stretched to that many bytes before its extension.
QString nameOfBytes(const char *fileName, int bytes)
{
    const QString name = QString::fromLatin1(fileName);
    const qsizetype dot = name.lastIndexOf(u'.');
    return name.left(dot) + QString(bytes - name.size(), u'n') + name.mid(dot);
}

// As long as ext4 allows a name (NAME_MAX), the file is saved; longer, the box of the data
// files tells why it is not.
class CLongFileNameTest : public CEveryFileKindFixture
{
protected:
    QString path() const override
    {
        return m_base + QStringLiteral("files/") + nameOfBytes(GetParam().fileName, m_bytes);
    }

    int m_bytes = NAME_MAX;
};

TEST_P(CLongFileNameTest, NameOfNameMaxBytesIsSavedAndALongerOneRefusedWithTheReason)
{
    ASSERT_EQ(QFile::encodeName(QFileInfo(path()).fileName()).size(), NAME_MAX);
    EXPECT_TRUE(save(1));
    EXPECT_EQ(m_boxes.count(), 0) << m_boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(namesBeside(path()), QStringList{QFileInfo(path()).fileName()});
    EXPECT_FALSE(readFile(path()).isEmpty());

    m_bytes = NAME_MAX + 1;
    m_settings.reset();                                 // a store is bound to its file
    EXPECT_FALSE(save(2));
    EXPECT_FALSE(QFileInfo::exists(path()));
    if (isDataKind()) {
        ASSERT_EQ(m_boxes.count(), 1);
        EXPECT_EQ(m_boxes.last().text, QString::fromLatin1(GetParam().boxText) + "\n\n"
                                           + NSystem::errorText(ENAMETOOLONG));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CLongFileNameTest, testing::ValuesIn(everyFileKind()),
                         caseName);
} // namespace
