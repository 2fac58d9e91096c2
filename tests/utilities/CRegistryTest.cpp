/*
 * Tests for CRegistry, a store of typed values kept in an XML file and addressed by hive,
 * application, sub key and value name. The fixture points the class-wide base directory at a fresh
 * temporary directory, so cases write real files without touching the user's own. Cases write
 * through one object and read back through it or a second one, or plant raw bytes at
 * CRegistry::fileName() to see how bad content is handled. Because the base directory is shared
 * static state, it is reset after each fixture case, and the last test relies on the empty setting
 * to check the default location.
 */
#include "CRegistry.h"

#include "CRegistryKiller.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace
{
const QString APP = QStringLiteral("RegApp");
const QString SUB = QStringLiteral("Global");

// GoogleTest builds a new fixture object for each case, so each one starts with an empty directory
// and its own m_registry, and no value leaks from one case to the next.
class RegistryFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no case goes on to write with an invalid
        // directory.
        ASSERT_TRUE(m_dir.isValid());
        CRegistry::setBaseDirectory(m_dir.path());
    }
    // Runs before the members are destroyed, so the static setting no longer names the temporary
    // directory when m_dir deletes it.
    void TearDown() override { CRegistry::setBaseDirectory(QString()); }

    QTemporaryDir m_dir;
    // Constructed before SetUp() sets the base directory, so the cases depend on the object
    // finding its file when it is used, not when it is constructed.
    CRegistry m_registry{CRegistry::CURRENT_USER};
};

TEST_F(RegistryFixture, TypedValuesRoundTripThroughTheFile)
{
    ASSERT_TRUE(m_registry.setBool(APP, SUB, QStringLiteral("Bool"), true));
    ASSERT_TRUE(m_registry.setChar(APP, SUB, QStringLiteral("Char"), char(-5)));
    // The lowest values of short here and of int below show that the sign and the full width
    // survive the trip through text.
    ASSERT_TRUE(m_registry.setWord(APP, SUB, QStringLiteral("Word"), short(-32768)));
    ASSERT_TRUE(m_registry.setInt(APP, SUB, QStringLiteral("Int"), INT_MIN));
    // -0.1 has no exact binary form and is later compared with EXPECT_EQ, not with a tolerance, so
    // the file must hold enough digits to give back the identical double.
    ASSERT_TRUE(m_registry.setReal(APP, SUB, QStringLiteral("Real"), -0.1));
    // The outer blanks, the non-ASCII letter and the markup characters would each suffer from
    // trimming, a wrong encoding or missing escaping.
    ASSERT_TRUE(m_registry.setString(APP, SUB, QStringLiteral("Text"),
                                     QStringLiteral(" M\u00FCller & <b> ")));

    CRegistry other(CRegistry::CURRENT_USER);         // a new object reads the file anew
    // The start values differ from the stored ones, so a getter that returned true without filling
    // its variable would be noticed.
    bool flag = false;
    char character = 0;
    short word = 0;
    int number = 0;
    double real = 0.0;
    QString text;
    EXPECT_TRUE(other.getBool(APP, SUB, QStringLiteral("Bool"), flag, false) && flag);
    EXPECT_TRUE(other.getChar(APP, SUB, QStringLiteral("Char"), character, false));
    EXPECT_EQ(character, char(-5));
    EXPECT_TRUE(other.getWord(APP, SUB, QStringLiteral("Word"), word, false));
    EXPECT_EQ(word, -32768);
    EXPECT_TRUE(other.getInt(APP, SUB, QStringLiteral("Int"), number, false));
    EXPECT_EQ(number, INT_MIN);
    EXPECT_TRUE(other.getReal(APP, SUB, QStringLiteral("Real"), real, false));
    EXPECT_EQ(real, -0.1);
    EXPECT_TRUE(other.getString(APP, SUB, QStringLiteral("Text"), text, false));
    EXPECT_EQ(text, QStringLiteral(" M\u00FCller & <b> "));
}

TEST_F(RegistryFixture, SmallTypesAreSignExtendedAndReadFromTheLowBits)
{
    // The stored byte has all bits set; read as int it must widen to -1, not to 255.
    ASSERT_TRUE(m_registry.setChar(APP, SUB, QStringLiteral("C"), char(-1)));
    int number = 0;
    ASSERT_TRUE(m_registry.getInt(APP, SUB, QStringLiteral("C"), number, false));
    EXPECT_EQ(number, -1);

    // 0x12345 fits neither small type: the low 16 bits give 0x2345 and the low 8 bits give 0x45.
    // The reads succeed with the cut value instead of reporting an overflow.
    ASSERT_TRUE(m_registry.setInt(APP, SUB, QStringLiteral("Big"), 0x12345));
    short word = 0;
    char character = 0;
    ASSERT_TRUE(m_registry.getWord(APP, SUB, QStringLiteral("Big"), word, false));
    EXPECT_EQ(word, 0x2345);
    ASSERT_TRUE(m_registry.getChar(APP, SUB, QStringLiteral("Big"), character, false));
    EXPECT_EQ(character, char(0x45));
    bool flag = false;
    ASSERT_TRUE(m_registry.getBool(APP, SUB, QStringLiteral("Big"), flag, false));
    EXPECT_TRUE(flag) << "any number other than 0 is true";
}

TEST_F(RegistryFixture, ReadOfAnotherKindFailsAndKeepsTheValue)
{
    // The text looks like a number on purpose: the stored kind decides, and "12" is not converted
    // for getInt().
    ASSERT_TRUE(m_registry.setString(APP, SUB, QStringLiteral("Text"), QStringLiteral("12")));
    ASSERT_TRUE(m_registry.setInt(APP, SUB, QStringLiteral("Int"), 12));
    int number = 7;
    // Creation is on in these reads, yet a value of another kind must not count as missing: the
    // call fails and the variable keeps its 7.
    EXPECT_FALSE(m_registry.getInt(APP, SUB, QStringLiteral("Text"), number, true));
    EXPECT_EQ(number, 7);
    double real = 7.0;
    EXPECT_FALSE(m_registry.getReal(APP, SUB, QStringLiteral("Int"), real, true));
    EXPECT_EQ(real, 7.0);
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(m_registry.getString(APP, SUB, QStringLiteral("Int"), text, true));
    EXPECT_EQ(text, QStringLiteral("kept"));
}

TEST_F(RegistryFixture, ReadWithCreationWritesTheCallersDefault)
{
    // Creates the file and the key SUB, so the first case below lacks only the value, while the
    // second lacks the key as well.
    ASSERT_TRUE(m_registry.setInt(APP, SUB, QStringLiteral("Other"), 1));
    struct sPlace { const char *what; QString sub; };
    for (const sPlace &place : {sPlace{"missing value", SUB},
                                sPlace{"missing key", QStringLiteral("NewKey")}}) {
        // The variable is both default and result: on a missing value its 42 is written to the
        // store and left in place.
        int number = 42;
        EXPECT_TRUE(m_registry.getInt(APP, place.sub, QStringLiteral("Value"), number, true))
            << place.what;
        EXPECT_EQ(number, 42) << place.what;
        // Starts at 0 and is read through the overload without a creation flag, so a 42 here can
        // only have come from the store.
        int read = 0;
        EXPECT_TRUE(m_registry.getInt({APP, place.sub, QStringLiteral("Value")}, read))
            << place.what;
        EXPECT_EQ(read, 42) << place.what;
    }
}

TEST_F(RegistryFixture, ReadWithoutCreationFailsAndCreatesNothing)
{
    int number = 42;
    EXPECT_FALSE(m_registry.getInt(APP, SUB, QStringLiteral("Value"), number, false));
    EXPECT_EQ(number, 42);
    // The overload that takes the braced place has no creation flag and behaves like a read with
    // false.
    EXPECT_FALSE(m_registry.getInt({APP, SUB, QStringLiteral("Value")}, number));
    QStringList keys;
    // Listing fails because the application key does not exist, which proves that the two failed
    // reads left no key behind.
    EXPECT_FALSE(m_registry.getSubKeyNameList(APP, QString(), &keys));
}

TEST_F(RegistryFixture, TextIsCutTo255Characters)
{
    // 300 characters exceed the limit; the write still succeeds and the text is shortened, not
    // refused.
    ASSERT_TRUE(m_registry.setString(APP, SUB, QStringLiteral("Long"), QString(300, u'x')));
    QString text;
    ASSERT_TRUE(m_registry.getString(APP, SUB, QStringLiteral("Long"), text, false));
    EXPECT_EQ(text.size(), CRegistry::MAX_TEXT_LENGTH);
}

TEST_F(RegistryFixture, PathIsStoredWithoutTrailingSeparator)
{
    struct sPathCase { const char *written; const char *stored; };
    // The cases cover a trailing separator, none, a file name with an extension, which is dropped,
    // and backslashes, which become slashes.
    for (const sPathCase &c : {sPathCase{"/opt/q/Txt/", "/opt/q/Txt"},
                               sPathCase{"/opt/q/Txt", "/opt/q/Txt"},
                               sPathCase{"/opt/q/Txt/Main.ENG", "/opt/q/Txt"},
                               sPathCase{"\\opt\\q\\Ini\\", "/opt/q/Ini"}}) {
        ASSERT_TRUE(m_registry.setPath(APP, SUB, QStringLiteral("Path"),
                                       QString::fromLatin1(c.written)));
        QString text;
        // getString() shows the raw stored form, whereas getPath() below adds the separator:
        // "/opt/q/Txt/Main.ENG" is stored as "/opt/q/Txt" and comes back as "/opt/q/Txt/".
        ASSERT_TRUE(m_registry.getString(APP, SUB, QStringLiteral("Path"), text, false));
        EXPECT_EQ(text, QString::fromLatin1(c.stored)) << c.written;
        ASSERT_TRUE(m_registry.getPath(APP, SUB, QStringLiteral("Path"), text, false));
        EXPECT_EQ(text, QString::fromLatin1(c.stored) + u'/') << c.written;
    }
}

TEST_F(RegistryFixture, DirectoryWithADotInItsNameIsKept)
{
    const QString directory = m_dir.filePath(QStringLiteral("quorivanth-1.2"));
    // The last part has a dot, just like the file name Main.ENG that was cut off in the case
    // above. This one exists on disk as a directory before setPath() is called, and it must be
    // kept whole.
    ASSERT_TRUE(QDir().mkpath(directory));
    ASSERT_TRUE(m_registry.setPath(APP, SUB, QStringLiteral("Path"), directory));
    QString text;
    ASSERT_TRUE(m_registry.getPath(APP, SUB, QStringLiteral("Path"), text, false));
    EXPECT_EQ(text, directory + u'/');
}

TEST_F(RegistryFixture, LanguageIsGermanOnlyForGer)
{
    // Chinese is neither of the two results expected below, so it shows that a failed read leaves
    // the variable alone.
    EGLanguage language = LANGUAGE_CHINESE;
    EXPECT_FALSE(m_registry.getLanguage(APP, SUB, QStringLiteral("Lang"), language));
    EXPECT_EQ(language, LANGUAGE_CHINESE);
    // Lower case and a leading dot are accepted for German; the unknown ".JPN" further down still
    // reads successfully, but as English.
    ASSERT_TRUE(m_registry.setString(APP, SUB, QStringLiteral("Lang"), QStringLiteral(".ger")));
    ASSERT_TRUE(m_registry.getLanguage({APP, SUB, QStringLiteral("Lang")}, language));
    EXPECT_EQ(language, LANGUAGE_GERMAN);
    ASSERT_TRUE(m_registry.setString(APP, SUB, QStringLiteral("Lang"), QStringLiteral(".JPN")));
    ASSERT_TRUE(m_registry.getLanguage(APP, SUB, QStringLiteral("Lang"), language));
    EXPECT_EQ(language, LANGUAGE_ENGLISH);
}

TEST_F(RegistryFixture, RootKeyOutsideTheHivesIsRefused)
{
    // The cast forces a number that is no valid hive; the refusal must leave the earlier root key
    // in force.
    EXPECT_FALSE(m_registry.setRootKey(CRegistry::ERegKeys(7)));
    EXPECT_EQ(m_registry.rootKey(), CRegistry::CURRENT_USER);
    EXPECT_TRUE(m_registry.setRootKey(CRegistry::LOCAL_MACHINE));
    EXPECT_EQ(m_registry.rootKey(), CRegistry::LOCAL_MACHINE);
}

TEST_F(RegistryFixture, HivesKeepTheirOwnValues)
{
    ASSERT_TRUE(m_registry.setInt(APP, SUB, QStringLiteral("V"), 1));
    int number = 0;
    // A second object works on the same file under the other hive. It must not see the 1, and its
    // own write of 2 must carry the first hive's content along when the file is saved.
    CRegistry machine(CRegistry::LOCAL_MACHINE);
    EXPECT_FALSE(machine.getInt(APP, SUB, QStringLiteral("V"), number, false));
    ASSERT_TRUE(machine.setInt(APP, SUB, QStringLiteral("V"), 2));
    ASSERT_TRUE(m_registry.getInt(APP, SUB, QStringLiteral("V"), number, false));
    EXPECT_EQ(number, 1) << "a write by one object must not undo another's";
}

TEST_F(RegistryFixture, KeysAndNamesMatchWithoutRegardToCase)
{
    ASSERT_TRUE(m_registry.setInt(APP, SUB, QStringLiteral("Value"), 5));
    int number = 0;
    // Looks up REGAPP, global and VALUE, so application, sub key and value name all differ in case
    // from what was written.
    ASSERT_TRUE(m_registry.getInt(APP.toUpper(), SUB.toLower(), QStringLiteral("VALUE"),
                                  number, false));
    EXPECT_EQ(number, 5);
}

TEST_F(RegistryFixture, EmptySubKeyIsTheApplicationKey)
{
    // An empty sub key adds no trailing backslash to the path.
    EXPECT_EQ(CRegistry::keyPath(APP, QString()), QStringLiteral("Software\\VANDRELUX\\RegApp"));
    EXPECT_EQ(CRegistry::keyPath(APP, SUB),
              QStringLiteral("Software\\VANDRELUX\\RegApp\\Global"));
    ASSERT_TRUE(m_registry.setInt(APP, QString(), QStringLiteral("V"), 3));
    // B is created before A so that the expected list shows creation order rather than
    // alphabetical order.
    ASSERT_TRUE(m_registry.setInt(APP, QStringLiteral("B"), QStringLiteral("V"), 1));
    ASSERT_TRUE(m_registry.setInt(APP, QStringLiteral("A"), QStringLiteral("V"), 1));
    // The old entry must be gone afterwards: the list is replaced, not appended to. The value V of
    // the application key itself is not listed either.
    QStringList keys{QStringLiteral("old")};
    ASSERT_TRUE(m_registry.getSubKeyNameList(APP, QString(), &keys));
    EXPECT_EQ(keys, (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    int number = 0;
    ASSERT_TRUE(m_registry.getInt({APP, QString(), QStringLiteral("V")}, number));
    EXPECT_EQ(number, 3);
}

TEST_F(RegistryFixture, PlainBoolReadCreatesTrue)
{
    // This overload returns the value itself, not success. For a missing flag it yields true and
    // also stores it, which the non-creating read below confirms.
    EXPECT_TRUE(m_registry.getBool(APP, SUB, QStringLiteral("Flag")));
    bool flag = false;
    ASSERT_TRUE(m_registry.getBool({APP, SUB, QStringLiteral("Flag")}, flag));
    EXPECT_TRUE(flag);
    ASSERT_TRUE(m_registry.setBool(APP, SUB, QStringLiteral("Flag"), false));
    // False here is the stored value, since the flag now exists and the default of true no longer
    // applies.
    EXPECT_FALSE(m_registry.getBool(APP, SUB, QStringLiteral("Flag")));
}

TEST_F(RegistryFixture, UnreadableFileIsKeptAsideOnWrite)
{
    QFile file(CRegistry::fileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not xml at all");
    // Closing flushes the bytes to disk before the registry opens the same file.
    file.close();
    int number = 9;
    // Even with creation on, the read fails, so the default 9 is not taken as a reason to replace
    // content that could not be parsed.
    EXPECT_FALSE(m_registry.getInt(APP, SUB, QStringLiteral("V"), number, true));
    ASSERT_TRUE(m_registry.setInt(APP, SUB, QStringLiteral("V"), 4));
    QFile backup(CRegistry::fileName() + QStringLiteral(".bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // The successful write has started a new registry file, and the old bytes must be found
    // unchanged under the .bak name.
    EXPECT_EQ(backup.readAll(), QByteArray("not xml at all"));
    ASSERT_TRUE(m_registry.getInt(APP, SUB, QStringLiteral("V"), number, false));
    EXPECT_EQ(number, 4);
}

TEST_F(RegistryFixture, TextsAndNamesComeBackExactly)
{
    // XML parsers turn a bare CR or CR LF into LF, turn tabs and line breaks in attributes into
    // blanks, and may drop text made only of white space; "]]>" may not stand unescaped in text.
    // Each of these must therefore be escaped to come back unchanged.
    const QStringList texts = {QStringLiteral(" "),     QStringLiteral("   "),
                               QStringLiteral("\t"),    QStringLiteral("\n\t"),
                               QStringLiteral("\r"),    QStringLiteral("\r\n"),
                               QStringLiteral("x\ry"),  QStringLiteral(" \r\n\t "),
                               QStringLiteral(" a  b "), QStringLiteral("<&>\"']]>")};
    for (int i = 0; i < texts.size(); ++i) {
        // The text is also used in the value name, which the file keeps in an attribute with
        // stricter white space rules. The V%1 prefix keeps the names distinct: index 4 gives "V4"
        // followed by a CR.
        const QString name = QStringLiteral("V%1").arg(i) + texts[i];
        ASSERT_TRUE(m_registry.setString(APP, SUB, name, texts[i])) << i;
    }
    CRegistry other(CRegistry::CURRENT_USER);
    for (int i = 0; i < texts.size(); ++i) {
        QString text = QStringLiteral("untouched");
        EXPECT_TRUE(other.getString(APP, SUB, QStringLiteral("V%1").arg(i) + texts[i], text,
                                    false)) << i;
        EXPECT_EQ(text, texts[i]) << i;
    }
}

TEST_F(RegistryFixture, TextThatXmlCannotHoldIsRefused)
{
    // Makes sure a file with content exists, so the comparison at the end is against real bytes.
    ASSERT_TRUE(m_registry.setInt(APP, SUB, QStringLiteral("V"), 1));
    const QByteArray before = [] {
        QFile file(CRegistry::fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // A control character, a lone surrogate and U+FFFF all lie outside the characters XML 1.0
    // permits, even as escapes. Each is tried as value text, value name and sub key.
    for (const QString &text : {QStringLiteral("a") + QChar(1), QString(QChar(0xD800)),
                                QString(QChar(0xFFFF))}) {
        EXPECT_FALSE(m_registry.setString(APP, SUB, QStringLiteral("T"), text));
        EXPECT_FALSE(m_registry.setString(APP, SUB, text, QStringLiteral("t")));
        EXPECT_FALSE(m_registry.setString(APP, text, QStringLiteral("T"), QStringLiteral("t")));
    }
    QFile file(CRegistry::fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Byte equality shows that the refused calls did not rewrite the file at all.
    EXPECT_EQ(file.readAll(), before);
}

// A value reachable at its usual depth, in a file nested depth levels in all.
QByteArray nestedRegistry(int depth)
{
    // The root element is the first level, so depth - 1 nested elements reach the wanted total.
    // The branch with the value is itself six levels deep, so depth sets the maximum only from 6
    // upwards.
    const int inner = depth - 1;
    return "<Registry><Key Name=\"HKEY_CURRENT_USER\"><Key Name=\"Software\">"
           "<Key Name=\"VANDRELUX\"><Key Name=\"RegApp\"><Value Name=\"V\" Kind=\"DWORD\">5"
           "</Value></Key></Key></Key></Key>"
           + QByteArray("<e>").repeated(inner) + QByteArray("</e>").repeated(inner)
           + "</Registry>";
}

TEST_F(RegistryFixture, FileNestedDeeperThanTheXmlStoresAllowIsUnreadable)
{
    struct sDepthCase { int depth; bool readable; };
    // The first two rows sit on both sides of the limit and take it from the constant, so they
    // follow if it changes.
    const sDepthCase cases[] = {
        {.depth = CRegistryKiller::MAX_DOCUMENT_DEPTH, .readable = true},
        {.depth = CRegistryKiller::MAX_DOCUMENT_DEPTH + 1, .readable = false},
        {.depth = 40000, .readable = false},      // took seconds in a DOM parse
    };
    for (const sDepthCase &c : cases) {
        const QByteArray content = nestedRegistry(c.depth);
        // A backup left by the previous round would make the existence check at the end of this
        // round meaningless.
        QFile::remove(CRegistry::fileName() + QStringLiteral(".bak"));
        QFile file(CRegistry::fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
        file.close();
        int number = 0;
        EXPECT_EQ(m_registry.getInt(APP, QString(), QStringLiteral("V"), number, false),
                  c.readable) << c.depth;
        // The write must succeed in both situations: a readable file is extended, an unreadable
        // one is first moved aside, which the next check tells apart.
        ASSERT_TRUE(m_registry.setInt(APP, QString(), QStringLiteral("W"), 1)) << c.depth;
        EXPECT_EQ(QFile::exists(CRegistry::fileName() + QStringLiteral(".bak")), !c.readable)
            << c.depth << ": an unreadable file is kept aside";
    }
}

// Uses plain TEST because the fixture would set a base directory and so hide the default.
TEST(RegistryLocation, DefaultIsBelowXdgConfigHome)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    CRegistry::setBaseDirectory(QString());
    EXPECT_EQ(CRegistry::fileName(), dir.path() + QStringLiteral("/quorivanth/registry.xml"));
    // The new temporary directory has no subdirectory yet, so this write must create it along with
    // the file.
    ASSERT_TRUE(CRegistry().setInt(APP, SUB, QStringLiteral("V"), 1));
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/quorivanth/registry.xml")));
    // A null array means the variable was not set at all, which differs from set but empty, so it
    // is removed rather than restored as an empty string.
    if (previous.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}
} // namespace
