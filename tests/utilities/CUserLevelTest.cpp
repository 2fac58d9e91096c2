/*
 * Checks the coding of user levels to numbers, the lookup of a level by tag in a loaded file, and
 * the disabling or enabling of controls, actions and timers against a master level. Most input
 * files are made from plain lines through the class's own list coding, so a fault there would show
 * in the lookups too. The fixture tests start with a small loaded file and a master level of 9;
 * the others build their own table or use the static functions alone. The last test reads the file
 * that the build has produced.
 */
#include "CUserLevel.h"

#include "../QvnTestFiles.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace
{
// Lies between the cases: level 10 is above it and gets disabled, while level 9 equals it and is
// still allowed.
constexpr unsigned char MASTER = 9;
constexpr int TAG_SERVICE = 402;         // level 10
constexpr int TAG_USER = 403;            // level 9
constexpr int TAG_FREE = 404;            // no key

/// Writes a user-level file from plain "key=level" lines, coded as the build codes it.
void writeUserLevelFile(const QString &path, QStringList lines)
{
    int errorLine = -1;
    // A failed ASSERT_EQ leaves only this function, which must return void for that reason; the
    // calling test runs on.
    ASSERT_EQ(CUserLevel::codeUserLevelList(&lines, errorLine), 0) << errorLine;
    writeFile(path, (lines.join(u'\n') + u'\n').toUtf8());
}

// Gives each test a new folder with a coded file of two keys and a table loaded from it. TAG_FREE
// has no key in that file, so it stands for a control without a level.
class CUserLevelFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_directory.isValid());
        writeUserLevelFile(file(), {QStringLiteral("[Keys]"), QStringLiteral("000402=10"),
                                    QStringLiteral("000403=9")});
        ASSERT_EQ(m_table.loadUserLevelFile(file()), 0);
        m_table.setMasterUserlevel(MASTER);
    }
    // The table goes on reading from this path after the load, so a test changes the levels by
    // writing the file again.
    QString file() const { return m_directory.filePath(QStringLiteral("Configurationul.uli")); }

    QTemporaryDir m_directory;
    CUserLevel m_table;
};
} // namespace

TEST(CUserLevel, EveryLevelCodesToANumberThatDecodesBackToIt)
{
    for (int level = 0; level <= 255; ++level) {
        // One level has several codings. Each level is coded four times and the set drops repeats,
        // so a size of 1 at the end means that all four rounds gave the same number.
        QSet<unsigned> codings;
        for (int repeat = 0; repeat < 4; ++repeat) {
            unsigned coded = 0;
            EXPECT_EQ(CUserLevel::codeUserLevel(static_cast<unsigned char>(level), coded), 0);
            EXPECT_NE(coded, 0u);
            EXPECT_LT(coded, 0x80000000u);     // reads back unchanged as a signed integer
            unsigned char decoded = 0;
            ASSERT_EQ(CUserLevel::decodeUserLevel(coded, decoded), 0) << level;
            EXPECT_EQ(decoded, level);
            codings.insert(coded);
        }
        EXPECT_GT(codings.size(), 1) << "level " << level << " has one coding only";
    }
}

TEST(CUserLevel, ZeroAndMostOtherNumbersAreNoCoding)
{
    unsigned char level = 77;
    // Decoding returns 0 for a valid number and 1 for any that is no coding; zero is among the
    // invalid ones.
    EXPECT_EQ(CUserLevel::decodeUserLevel(0, level), 1);
    EXPECT_EQ(CUserLevel::decodeUserLevel(0xFFFFFFFFu, level), 1);
    int valid = 0;
    constexpr unsigned SAMPLES = 100000;
    // The factor spreads the samples up to 2146700000, just below 0x80000000, so the product does
    // not overflow and stays in the range that codings use. Fewer than 1000 of the 100000 may
    // decode.
    for (unsigned number = 1; number <= SAMPLES; ++number)
        valid += CUserLevel::decodeUserLevel(number * 21467u, level) == 0;
    EXPECT_LT(valid, int(SAMPLES / 100));
    unsigned coded = 0;
    CUserLevel::codeUserLevel(10, coded);
    // The samples that did decode have written to level, so it needs a known value again before
    // the check that an invalid number leaves it alone.
    level = 77;
    EXPECT_EQ(CUserLevel::decodeUserLevel(coded ^ 1u, level), 1) << "a changed bit must show";
    EXPECT_EQ(level, 77) << "an invalid number leaves the level as it was";
}

TEST_F(CUserLevelFixture, TagIsLookedUpUnderItsSixDigitKey)
{
    // The tag is padded with zeros to six digits, so 402 finds the key 000402. A tag without a key
    // gives 0.
    EXPECT_EQ(m_table.getUserLevel(TAG_SERVICE), 10);
    EXPECT_EQ(m_table.getUserLevel(TAG_USER), 9);
    EXPECT_EQ(m_table.getUserLevel(TAG_FREE), 0);
    writeUserLevelFile(file(), {QStringLiteral("[Keys]"), QStringLiteral("000000=7")});
    EXPECT_EQ(m_table.getUserLevel(0), 7) << "the file is read anew for every tag";
}

TEST_F(CUserLevelFixture, BrokenValuesGiveLevelZero)
{
    unsigned coded = 0;
    CUserLevel::codeUserLevel(10, coded);
    // Written directly, since the list coding would refuse or convert such lines. The four values
    // are no number, a negative one, a true coding raised by one and an empty one. Each gives 0,
    // just like a missing key, so the caller cannot tell the two apart from the level.
    writeFile(file(), QStringLiteral("[Keys]\n000001=abc\n000002=-5\n000003=%1\n000004=\n")
                          .arg(coded + 1)
                          .toUtf8());
    for (int tag = 1; tag <= 4; ++tag)
        EXPECT_EQ(m_table.getUserLevel(tag), 0) << tag;
}

TEST(CUserLevel, FileWithoutKeySectionIsNotLoadedAndReleasesTheOneBefore)
{
    QTemporaryDir directory;
    const QString good = directory.filePath(QStringLiteral("good.uli"));
    const QString noKeys = directory.filePath(QStringLiteral("nokeys.uli"));
    writeUserLevelFile(good, {QStringLiteral("[Keys]"), QStringLiteral("000402=10")});
    writeFile(noKeys, "[Other]\n000402=1\n");
    CUserLevel table;
    // A table without a file answers 0 as well, so the 10 after the load and the 0 after a failed
    // load show whether a file is in use.
    EXPECT_EQ(table.getUserLevel(TAG_SERVICE), 0);
    ASSERT_EQ(table.loadUserLevelFile(good), 0);
    EXPECT_EQ(table.getUserLevel(TAG_SERVICE), 10);
    EXPECT_EQ(table.loadUserLevelFile(noKeys), 1);
    EXPECT_EQ(table.getUserLevel(TAG_SERVICE), 0);
    // A failed load drops the file loaded before it. The good file is loaded again here so that
    // the second failure, a path that does not exist, also has something to release.
    ASSERT_EQ(table.loadUserLevelFile(good), 0);
    EXPECT_EQ(table.loadUserLevelFile(directory.filePath(QStringLiteral("missing.uli"))), 1);
    EXPECT_EQ(table.getUserLevel(TAG_SERVICE), 0);
}

// The state of a control before the call and the one expected after it. With enableAllowed false
// the call may only disable, so a control at the master level that was off stays off.
struct sEnableCase
{
    const char *name;
    int tag;
    bool enableAllowed;
    bool enabledBefore;
    bool enabledAfter;
};

// Adds the parameter through WithParamInterface, because the fixture already derives from
// testing::Test and TestWithParam would bring in that base a second time.
class CUserLevelControls : public CUserLevelFixture,
                           public testing::WithParamInterface<sEnableCase>
{
};

TEST_P(CUserLevelControls, ControlsAndActionsFollowTheirLevelAgainstTheMasterLevel)
{
    const sEnableCase &c = GetParam();
    QWidget page;
    auto *panel = new QWidget(&page);
    auto *button = new QPushButton(panel);      // nested: the page's controls at any depth
    CUserLevel::setTag(button, c.tag);
    button->setEnabled(c.enabledBefore);
    QAction action(nullptr);
    CUserLevel::setTag(&action, c.tag);
    action.setEnabled(c.enabledBefore);

    m_table.showComponentByUserlevel(&page, c.enableAllowed);
    // The action has no parent and is not part of the page, so it needs this second call with a
    // list. The null entry must be passed over.
    m_table.showComponentByUserlevel(QList<QAction *>{&action, nullptr}, c.enableAllowed);
    // A widget also counts as disabled when a parent is, so the two cases that expect true hold
    // only if the untagged page and panel are left enabled.
    EXPECT_EQ(button->isEnabled(), c.enabledAfter);
    EXPECT_EQ(action.isEnabled(), c.enabledAfter);
}

// Level 10 against master 9 disables with either flag, and level 9 is switched on only where
// enabling is allowed. The last two cases show that a missing key is not handled as a level of 0,
// which would be below the master and switch the control on: both states are kept.
INSTANTIATE_TEST_SUITE_P(
    Levels, CUserLevelControls,
    testing::Values(
        sEnableCase{.name = "aboveMasterDisabled", .tag = TAG_SERVICE, .enableAllowed = true,
                    .enabledBefore = true, .enabledAfter = false},
        sEnableCase{.name = "aboveMasterRestricted", .tag = TAG_SERVICE, .enableAllowed = false,
                    .enabledBefore = true, .enabledAfter = false},
        sEnableCase{.name = "atMasterEnabled", .tag = TAG_USER, .enableAllowed = true,
                    .enabledBefore = false, .enabledAfter = true},
        sEnableCase{.name = "atMasterLeftWhenRestricting", .tag = TAG_USER, .enableAllowed = false,
                    .enabledBefore = false, .enabledAfter = false},
        sEnableCase{.name = "withoutKeyKeepsItsState", .tag = TAG_FREE, .enableAllowed = true,
                    .enabledBefore = false, .enabledAfter = false},
        sEnableCase{.name = "withoutKeyStaysEnabled", .tag = TAG_FREE, .enableAllowed = true,
                    .enabledBefore = true, .enabledAfter = true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CUserLevelFixture, TimersAreStoppedAboveTheMasterLevelButNeverStarted)
{
    QWidget page;
    auto *forbidden = new QTimer(&page);
    auto *allowedOff = new QTimer(&page);
    auto *free = new QTimer(&page);
    CUserLevel::setTag(forbidden, TAG_SERVICE);
    CUserLevel::setTag(allowedOff, TAG_USER);
    // No event loop runs in this test, so the timers never fire; isActive tells only whether they
    // are started. allowedOff is within the master level but idle, and has to stay idle.
    forbidden->start(1000);
    free->start(1000);
    m_table.showComponentByUserlevel(&page);
    EXPECT_FALSE(forbidden->isActive());
    EXPECT_FALSE(allowedOff->isActive());
    EXPECT_TRUE(free->isActive());
}

TEST(CUserLevel, WithoutFileEveryControlActionAndTimerIsDisabled)
{
    CUserLevel table;
    // No level can be above 255, the largest an unsigned char holds, so only the missing file can
    // be the cause of the disabling. With a loaded file that lacks the key, the controls would
    // keep their state.
    table.setMasterUserlevel(255);
    QWidget page;
    auto *button = new QPushButton(&page);
    auto *timer = new QTimer(&page);
    timer->start(1000);
    QAction action(nullptr);
    table.showComponentByUserlevel(&page);
    table.showComponentByUserlevel(QList<QAction *>{&action});
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(action.isEnabled());
}

TEST(CUserLevel, ListCodingConvertsKeyLinesAndPassesOverTheRest)
{
    QStringList list = {QStringLiteral("[Keys]"), QStringLiteral("; comment"),
                        QStringLiteral("000402=10"), QStringLiteral("100000=5"), QString(),
                        QStringLiteral("000403=300")};
    int errorLine = -7;
    ASSERT_EQ(CUserLevel::codeUserLevelList(&list, errorLine), 0);
    // The error index is written only on failure, so the -7 must survive a success.
    EXPECT_EQ(errorLine, -7);
    EXPECT_EQ(list[0], QStringLiteral("[Keys]"));
    EXPECT_EQ(list[1], QStringLiteral("; comment"));
    EXPECT_EQ(list[3], QStringLiteral("100000=5"));
    // The coded number can differ from call to call, so the test checks the key and that the value
    // has changed, not a fixed result.
    EXPECT_TRUE(list[2].startsWith(QStringLiteral("000402=")));
    EXPECT_NE(list[2], QStringLiteral("000402=10"));
    // A level has eight bits, so 300 is accepted but coded as 300 - 256 = 44, and 44 is what comes
    // back. The lines that coding passed over are passed over here too.
    ASSERT_EQ(CUserLevel::decodeUserLevelList(&list, errorLine), 0);
    EXPECT_EQ(list, (QStringList{QStringLiteral("[Keys]"), QStringLiteral("; comment"),
                                 QStringLiteral("000402=10"), QStringLiteral("100000=5"),
                                 QString(), QStringLiteral("000403=44")}));
}

// errorLine is an index into lines, counted from zero: a bad third line gives 2.
struct sListErrorCase
{
    const char *name;
    QStringList lines;
    int errorLine;
};

class CUserLevelListError : public testing::TestWithParam<sListErrorCase>
{
};

TEST_P(CUserLevelListError, CodingStopsAtTheFirstBadLineAndTellsItsIndex)
{
    const sListErrorCase &c = GetParam();
    // The coding works in place, so it gets a copy and the case's own lines stay as the reference.
    QStringList list = c.lines;
    int errorLine = -1;
    EXPECT_EQ(CUserLevel::codeUserLevelList(&list, errorLine), 1);
    EXPECT_EQ(errorLine, c.errorLine);
    EXPECT_NE(list[0], c.lines[0]) << "lines before the error stay converted";
    EXPECT_EQ(list.mid(c.errorLine), c.lines.mid(c.errorLine)) << "the rest is not touched";
}

// Each case begins with a valid line, so there is something converted before the error. In the
// first one 000401 after 000402 is accepted and the stop comes at index 2, so keys need not ascend
// but may not repeat, even with another level.
INSTANTIATE_TEST_SUITE_P(
    Lists, CUserLevelListError,
    testing::Values(
        sListErrorCase{"repeatedKey", {"000402=10", "000401=1", "000402=3", "000405=1"}, 2},
        sListErrorCase{"levelNoInteger", {"000402=10", "000403=high", "000404=1"}, 1},
        sListErrorCase{"noEquals", {"000402=10", "000403", "000404=1"}, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CUserLevel, DecodingStopsAtANumberThatIsNoCoding)
{
    QStringList list = {QStringLiteral("000402=10"), QStringLiteral("000403=12345")};
    int errorLine = -1;
    ASSERT_EQ(CUserLevel::codeUserLevelList(&list, errorLine), 0);
    // The coding has just turned 12345 into a valid number. Putting the plain one back gives the
    // decoder one good line followed by one that is no coding.
    list[1] = QStringLiteral("000403=12345");
    EXPECT_EQ(CUserLevel::decodeUserLevelList(&list, errorLine), 1);
    EXPECT_EQ(errorLine, 1);
    EXPECT_EQ(list[0], QStringLiteral("000402=10"));
}

TEST_F(CUserLevelFixture, DecodedListOfTheLoadedFileShowsPlainLevels)
{
    // The old entry must be gone afterwards, as the call replaces the content of the list. The
    // result holds key lines only, without the [Keys] heading.
    QStringList list{QStringLiteral("stale")};
    ASSERT_EQ(m_table.getDecodedUserLevelList(&list), 0);
    EXPECT_EQ(list, (QStringList{QStringLiteral("000402=10"), QStringLiteral("000403=9")}));
    CUserLevel empty;
    EXPECT_EQ(empty.getDecodedUserLevelList(&list), 1);
}

TEST(CUserLevel, BuiltUserLevelFileDecodesToTheShippedList)
{
    // the build writes the coded file into the installation tree beside tests/bin
    const QString built = QCoreApplication::applicationDirPath()
                          + QStringLiteral("/../../KQ_Ini/Configurationul.uli");
    ASSERT_TRUE(QFile::exists(built)) << built.toStdString();
    CUserLevel table;
    ASSERT_EQ(table.loadUserLevelFile(built), 0);
    QStringList decoded;
    ASSERT_EQ(table.getDecodedUserLevelList(&decoded), 0);
    QStringList plain;
    const QString text = QString::fromUtf8(
        readFile(QStringLiteral(QVN_RESOURCE_DIR "/UserLevel/Configurationul.txt")));
    // Key lines are told by their leading 0, which leaves out headings and comments. Splitting at
    // the line feed keeps a carriage return at the end of a line, and trimmed removes it.
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(u'0'))
            plain << line.trimmed();
    }
    // Two empty lists would be equal, so the comparison alone would pass with nothing read.
    EXPECT_FALSE(decoded.isEmpty());
    EXPECT_EQ(decoded, plain);
}
