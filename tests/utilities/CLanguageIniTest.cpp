/*
 * Checks how CLanguageIni finds its ini file through the registry, reports missing pieces and
 * looks up languages and extensions. The fixture gives each test a temporary directory that holds
 * both the registry data and the ini folder, and a recorder that catches the message boxes. A test
 * first registers the folder and writes the file, and only then constructs CLanguageIni, because
 * the boxes about missing pieces already appear during construction. Results are read from the
 * return values, 0 for success and 1 for failure, and from the ini file itself.
 */
#include "CLanguageIni.h"

#include "CRegistry.h"

#include "CIniFile.h"
#include "CMessageBoxRecorder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
const QString APP = QStringLiteral("LangApp");
const QString CAPTION = QStringLiteral("Error CLanguageIni!");

class LanguageIniFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Has to come before the first CRegistry access of a test, so that its entries land in the
        // temporary directory.
        CRegistry::setBaseDirectory(m_dir.filePath(QStringLiteral("config")));
        m_iniDir = m_dir.filePath(QStringLiteral("Ini"));
        ASSERT_TRUE(QDir().mkpath(m_iniDir));
        m_iniPath = m_iniDir + QStringLiteral("/Language.Ini");
    }
    // The base directory is set by a static call and would outlive the fixture. It is taken back
    // here, before the destructor of m_dir removes the folder it points to.
    void TearDown() override { CRegistry::setBaseDirectory(QString()); }

    void registerIniPath()
    {
        // The registered value is the folder with a closing slash, not the path of the file. A
        // failing assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(CRegistry(CRegistry::LOCAL_MACHINE)
                        .setPath(APP, QStringLiteral("Global"),
                                 QStringLiteral("IniDefaultPath"), m_iniDir + u'/'));
    }

    void writeIni(const QString &path, const QByteArray &text)
    {
        // The local QFile flushes and closes when the helper returns, so a reader opened
        // afterwards sees the whole text.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QString read(const char *section, const char *key) const
    {
        // Opens the file anew for each read and yields "-" for a missing entry, which lets a test
        // tell "never written" from a written value.
        return CIniFile(m_iniPath).readString(QString::fromLatin1(section),
                                              QString::fromLatin1(key), QStringLiteral("-"));
    }

    // Two entries are odd on purpose: Broken has an extension without the leading dot and must be
    // rejected, and Nihongo is in lower case to test lookups that ignore case.
    const QByteArray LANGUAGES = "[Languages]\nDeutsch=.GER\nEnglish=.ENG\nBroken=JPN\n"
                                 "Nihongo=.jpn\n";

    QTemporaryDir m_dir;
    QString m_iniDir;
    QString m_iniPath;
    CMessageBoxRecorder m_boxes;
};

TEST_F(LanguageIniFixture, EachMissingPieceShowsItsBoxAndAnswersOne)
{
    struct sCase { const char *text; QString app; bool registered; };
    // The order matters, since a registration stays in place for the later cases. The first case
    // must run while nothing is registered, and the last one reaches the file check because the
    // folder is known but no ini file was written.
    for (const sCase &c : {sCase{"Registry IniDefaultPath missing!", APP, false},
                           sCase{"Application Registry Key missing!", QString(), true},
                           sCase{"Ini file not exists!", APP, true}}) {
        if (c.registered)
            registerIniPath();
        m_boxes.clear();
        CLanguageIni languages(c.app);
        ASSERT_EQ(m_boxes.count(), 1) << c.text;
        EXPECT_EQ(m_boxes.last().caption, CAPTION);
        EXPECT_EQ(m_boxes.last().text, QString::fromLatin1(c.text));
        EXPECT_EQ(m_boxes.last().icon, EMsgIcon::Error);
        QString name;
        QString extension;
        // The object stays usable after a failed construction, and its calls answer 1.
        EXPECT_EQ(languages.getActLanguage(name, extension), 1) << c.text;
        EXPECT_EQ(languages.setActLanguage(QStringLiteral("English")), 1) << c.text;
        QStringList list;
        EXPECT_EQ(languages.getAllLanguages(&list), 1) << c.text;
    }
}

TEST_F(LanguageIniFixture, MissingActLanguageGivesEnglishDefaults)
{
    registerIniPath();
    writeIni(m_iniPath, LANGUAGES);
    const CLanguageIni languages(APP);
    EXPECT_EQ(m_boxes.count(), 0);
    QString name;
    QString extension;
    EXPECT_EQ(languages.getActLanguage(name, extension), 0);
    EXPECT_EQ(name, QStringLiteral("English"));
    EXPECT_EQ(extension, QStringLiteral(".ENG"));
}

TEST_F(LanguageIniFixture, FileNameMatchesWithoutRegardToCase)
{
    // The file is named language.ini here, while m_iniPath says Language.Ini. Reading Deutsch
    // proves that the file was really used, as the fallback would be English.
    registerIniPath();
    writeIni(m_iniDir + QStringLiteral("/language.ini"),
             "[ActLanguage]\nText=Deutsch\nExt=.GER\n");
    const CLanguageIni languages(APP);
    EXPECT_EQ(m_boxes.count(), 0);
    QString name;
    QString extension;
    EXPECT_EQ(languages.getActLanguage(name, extension), 0);
    EXPECT_EQ(name, QStringLiteral("Deutsch"));
}

TEST_F(LanguageIniFixture, SetActLanguageWritesOnlyAValidExtension)
{
    registerIniPath();
    writeIni(m_iniPath, LANGUAGES);
    CLanguageIni languages(APP);
    // Three different refusals: a listed language with a bad extension, an unlisted language and
    // an empty name. The "-" below shows that none of them touched the file.
    EXPECT_EQ(languages.setActLanguage(QStringLiteral("Broken")), 1);
    EXPECT_EQ(languages.setActLanguage(QStringLiteral("Klingon")), 1);
    EXPECT_EQ(languages.setActLanguage(QString()), 1);
    EXPECT_EQ(read("ActLanguage", "Text"), QStringLiteral("-"));

    // The lookup ignores case, but Text keeps the caller's spelling, "deutsch", while Ext is taken
    // from the list.
    EXPECT_EQ(languages.setActLanguage(QStringLiteral("deutsch")), 0);
    EXPECT_EQ(read("ActLanguage", "Text"), QStringLiteral("deutsch"));
    EXPECT_EQ(read("ActLanguage", "Ext"), QStringLiteral(".GER"));
}

TEST_F(LanguageIniFixture, LanguagesAndExtensionsLookUpBothWays)
{
    registerIniPath();
    writeIni(m_iniPath, LANGUAGES);
    const CLanguageIni languages(APP);
    // The old entry must be gone afterwards: the list is replaced, not extended, and follows the
    // order of the file.
    QStringList list{QStringLiteral("old")};
    EXPECT_EQ(languages.getAllLanguages(&list), 0);
    EXPECT_EQ(list, (QStringList{"Deutsch", "English", "Broken", "Nihongo"}));

    QString extension;
    EXPECT_EQ(languages.getExtensionByLanguage(QStringLiteral("English"), extension), 0);
    EXPECT_EQ(extension, QStringLiteral(".ENG"));
    EXPECT_EQ(languages.getExtensionByLanguage(QStringLiteral("Klingon"), extension), 1);
    // A failed lookup does not leave the target alone but overwrites it with this text, so callers
    // must go by the return value.
    EXPECT_EQ(extension, QStringLiteral("ExtensionError"));
    EXPECT_EQ(languages.getExtensionByLanguage(QStringLiteral("Broken"), extension), 1);

    QString name;
    EXPECT_EQ(languages.getLanguageByExtension(QStringLiteral(".JPN"), name), 0);
    EXPECT_EQ(name, QStringLiteral("Nihongo"));
    EXPECT_EQ(languages.getLanguageByExtension(QStringLiteral(".CHS"), name), 1);
    EXPECT_EQ(name, QStringLiteral("Nihongo")) << "the last language looked at";
}
} // namespace
