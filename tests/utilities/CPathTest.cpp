#include "CPath.h"

#include "NExecutable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

class CPathTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_directory.isValid());
        m_base = m_directory.path() + u'/';
        runFrom(m_base + QStringLiteral("KQ_Exe/quorivanth"));
    }
    void TearDown() override { NExecutable::setFilePathOverride(QString()); }

    static void runFrom(const QString &program) { NExecutable::setFilePathOverride(program); }

    void makeFile(const QString &name) const
    {
        QDir().mkpath(QFileInfo(m_base + name).path());
        QFile file(m_base + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    void makeLink(const QString &target, const QString &name) const
    {
        ASSERT_TRUE(QFile::link(m_base + target, m_base + name)) << name.toStdString();
    }
    QStringList found(const QString &directory, const QString &extensions, bool recursive) const
    {
        QStringList list;
        CPath::findFiles(directory, extensions, recursive, &list);
        for (QString &name : list)
            name.remove(0, m_base.size());
        std::sort(list.begin(), list.end());
        return list;
    }

    QTemporaryDir m_directory;
    QString m_base;                 // the temporary directory, with '/'
};

TEST_F(CPathTest, EveryDirectoryLiesBelowTheParentOfTheProgramsDirectory)
{
    const CPath path;
    EXPECT_EQ(path.getInstallPath(), m_base);
    EXPECT_EQ(path.getKQExePath(), m_base + "KQ_Exe/");
    EXPECT_EQ(path.getKQIniPath(), m_base + "KQ_Ini/");
    EXPECT_EQ(path.getKQTxtPath(), m_base + "KQ_Txt/");
    EXPECT_EQ(path.getKQMotPath(), m_base + "KQ_Mot/");
    EXPECT_EQ(path.getKQHlpPath(), m_base + "KQ_Hlp/");
    EXPECT_EQ(path.getKQParPath(), m_base + "KQ_Par/");
    EXPECT_EQ(path.getKQDataPath(), m_base + "KQ_Data/");
    EXPECT_EQ(path.getKQImagePath(), m_base + "KQ_Img/");
    EXPECT_EQ(path.getKQProjectPath(), m_base + "KQ_Smp/");
    EXPECT_EQ(CPath::getKQSysPath(), m_base + "KQ_Sys/");
}

TEST_F(CPathTest, BaseFollowsTheProgramOnEveryCall)
{
    const CPath path;
    runFrom(m_base + QStringLiteral("other/bin/quorivanth"));
    EXPECT_EQ(path.getInstallPath(), m_base + "other/");
}

TEST_F(CPathTest, ProgramAtTheRootHasTheRootAsBase)
{
    const CPath path;
    for (const char *program : {"/quorivanth", "/KQ_Exe/quorivanth"}) {
        runFrom(QString::fromLatin1(program));
        EXPECT_EQ(path.getInstallPath(), QStringLiteral("/")) << program;
        EXPECT_EQ(path.getKQIniPath(), QStringLiteral("/KQ_Ini/")) << program;
    }
}

TEST_F(CPathTest, EitherSlashMarksAPath)
{
    const CPath path;
    EXPECT_FALSE(path.doesFilenameContainPath(QStringLiteral("Device.xml")));
    EXPECT_TRUE(path.doesFilenameContainPath(QStringLiteral("KQ_Ini/Device.xml")));
    EXPECT_TRUE(path.doesFilenameContainPath(QStringLiteral("KQ_Ini\\Device.xml")));
}

TEST_F(CPathTest, NativeDelimiterIsTheForwardSlash)
{
    const CPath path;
    EXPECT_EQ(path.toNativePathDelimiter(QStringLiteral("a\\b/c\\")), QStringLiteral("a/b/c/"));
}

class CPathFindFiles : public CPathTest
{
protected:
    void SetUp() override
    {
        CPathTest::SetUp();
        for (const char *name : {"t/a.qvn", "t/b.mqv", "t/c.txt", "t/noext", "t/e.q",
                                 "t/sub/d.qvn", "t/sub/deeper/g.mqv", "t/box.qvn/f.mqv"})
            makeFile(QString::fromLatin1(name));
        makeLink(QStringLiteral("t/a.qvn"), QStringLiteral("t/alias.qvn"));
        makeLink(QStringLiteral("t/sub"), QStringLiteral("t/linked"));
        makeLink(QStringLiteral("t"), QStringLiteral("t/sub/loop.qvn"));   // a cycle
    }
};

TEST_F(CPathFindFiles, RecursiveSearchListsFilesOfTheTreeAndSkipsLinkedDirectories)
{
    EXPECT_EQ(found(m_base + "t/", QStringLiteral(".qvn.mqv"), true),
              (QStringList{"t/a.qvn", "t/alias.qvn", "t/b.mqv", "t/box.qvn/f.mqv", "t/e.q",
                           "t/sub/d.qvn", "t/sub/deeper/g.mqv"}));
}

TEST_F(CPathFindFiles, FlatSearchListsDirectoriesWhoseNameCarriesTheExtension)
{
    EXPECT_EQ(found(m_base + "t/", QStringLiteral(".qvn.mqv"), false),
              (QStringList{"t/a.qvn", "t/alias.qvn", "t/b.mqv", "t/box.qvn", "t/e.q"}));
    EXPECT_EQ(found(m_base + "t/sub/", QStringLiteral(".qvn"), false),
              (QStringList{"t/sub/d.qvn", "t/sub/loop.qvn"}));
}

TEST_F(CPathFindFiles, ListIsAppendedToAndMissingDirectoryAddsNothing)
{
    QStringList list{QStringLiteral("kept")};
    CPath::findFiles(m_base + "missing/", QStringLiteral(".qvn"), true, &list);
    EXPECT_EQ(list, QStringList{QStringLiteral("kept")});
    CPath::findFiles(m_base + "t/sub", QStringLiteral(".qvn"), false, &list);   // no '/'
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.takeFirst(), QStringLiteral("kept"));
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (QStringList{m_base + "t/sub/d.qvn", m_base + "t/sub/loop.qvn"}));
    CPath::findFiles(m_base + "t/", QStringLiteral(".qvn"), true, nullptr);
}
