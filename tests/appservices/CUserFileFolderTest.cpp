/*
 * Checks which folder a file dialog starts in for each kind of user file. remember() takes the
 * path of a chosen file and stores its folder in the option file; startFolder() returns that
 * folder while it exists, then the user's documents folder, then the application data folder. The
 * parameterised suite runs these rules for five kinds, and a last test shows that the kinds do not
 * share a folder. A temporary home keeps the real user folders out of the tests.
 */
#include "CUserFileFolder.h"

#include "CInstallationFixture.h"
#include "CTemporaryHome.h"

#include "CqvnOption.h"
#include "NOptionIni.h"

#include "CIniFile.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <ostream>

namespace
{
struct sKindCase
{
    const char *name;
    EUserFile kind;
    const char *section;            ///< where the kind keeps its folder; empty: nowhere
    const char *key;
    friend void PrintTo(const sKindCase &c, std::ostream *out) { *out << c.name; }
};

// Each kind of the user's files in a temporary installation and a temporary home.
class CUserFileFolderKinds : public CInstallationFixture,
                             public testing::WithParamInterface<sKindCase>
{
protected:
    void SetUp() override
    {
        // An ASSERT inside a called function leaves only that function, so the wrapper is needed
        // to stop here when the base setup fails.
        ASSERT_NO_FATAL_FAILURE(CInstallationFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(writeOptionFile("[Options]\nLangExt=.eng\n"));
    }
    // Reads the ini file directly and returns a marker for an absent key, so a folder that was
    // never stored cannot be mistaken for an empty one.
    QString stored() const
    {
        const sKindCase &c = GetParam();
        return CIniFile(optionFile()).readString(QString::fromLatin1(c.section),
                                                 QString::fromLatin1(c.key),
                                                 QStringLiteral("<absent>"));
    }
    CUserFileFolder folder() const { return CUserFileFolder(GetParam().kind); }
    // A kind remembers its folder only if it has a key to store it under; the expected values in
    // the tests branch on this.
    bool remembers() const { return *GetParam().key != '\0'; }

    CTemporaryHome m_home;
};

TEST_P(CUserFileFolderKinds, StartsInTheUsersFolderNeverInTheInstallation)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/';
    // Asked before the documents folder is made, so the application data folder is the answer. The
    // next check shows that this folder exists by then.
    EXPECT_EQ(folder().startFolder(), data);
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_TRUE(data.startsWith(m_home.path()));

    const QString documents = m_home.makeDocuments();
    EXPECT_EQ(folder().startFolder(), documents);
    EXPECT_FALSE(folder().startFolder().startsWith(base()));
}

TEST_P(CUserFileFolderKinds, StartsInTheFolderOfTheLastFileWhileThatExists)
{
    const QString documents = m_home.makeDocuments();
    const QString projects = m_home.path() + QStringLiteral("projects/");
    ASSERT_TRUE(QDir().mkpath(projects));
    folder().remember(projects + QStringLiteral("drive.file"));
    // Only the folder is stored, with its final slash and without the file name:
    // projects/drive.file leaves projects/.
    EXPECT_EQ(stored(), remembers() ? projects : QStringLiteral("<absent>"));
    EXPECT_EQ(folder().startFolder(), remembers() ? projects : documents);

    // A remembered folder that has been deleted must not be offered, so the start falls back to
    // the documents folder.
    ASSERT_TRUE(QDir(projects).removeRecursively());
    EXPECT_EQ(folder().startFolder(), documents);
}

TEST_P(CUserFileFolderKinds, ACancelledDialogKeepsTheLastFolder)
{
    const QString projects = m_home.path() + QStringLiteral("projects/");
    ASSERT_TRUE(QDir().mkpath(projects));
    folder().remember(projects + QStringLiteral("drive.file"));
    // The empty name stands for a dialog closed without a choice; it must not overwrite the folder
    // stored before.
    folder().remember(QString());
    EXPECT_EQ(stored(), remembers() ? projects : QStringLiteral("<absent>"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, CUserFileFolderKinds, testing::Values(
    sKindCase{"dataFile", EUserFile::DataFile, "Options", "FilePath"},
    sKindCase{"motorFile", EUserFile::MotorFile, "Options", "MotorPath"},
    sKindCase{"errorList", EUserFile::ErrorList, "Options", "ErrorListPath"},
    sKindCase{"firmware", EUserFile::Firmware, "Firmware", "FirmPath"},
    sKindCase{"report", EUserFile::Report, "Options", ""}),
    [](const auto &info) { return std::string(info.param.name); });

class CUserFileFolderTest : public CInstallationFixture
{
protected:
    CTemporaryHome m_home;
};

TEST_F(CUserFileFolderTest, EachKindKeepsItsOwnFolder)
{
    const QString documents = m_home.makeDocuments();
    const QString motors = m_home.path() + QStringLiteral("motors/");
    ASSERT_TRUE(QDir().mkpath(motors));
    CUserFileFolder(EUserFile::MotorFile).remember(motors + QStringLiteral("spindle.mqv"));
    EXPECT_EQ(CUserFileFolder(EUserFile::MotorFile).startFolder(), motors);
    // Just the motor folder was remembered, so each other kind still has to start in the documents
    // folder.
    for (const EUserFile other : {EUserFile::DataFile, EUserFile::ErrorList, EUserFile::Firmware,
                                  EUserFile::Report})
        EXPECT_EQ(CUserFileFolder(other).startFolder(), documents) << int(other);
}
} // namespace
