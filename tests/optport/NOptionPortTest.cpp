/*
 * Checks writing a serial port into the ComPort line of an option file and putting the former
 * setting back. writePort() reports the setting it replaced, and restorePort() takes that together
 * with the one written, so the two form a pair around a program run. The tests compare the whole
 * file byte for byte, so a change to any other line fails as well.
 */
#include "NOptionPort.h"

#include "../QvnTestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
// ComPort stands between other keys and sections, so a line moved to the end would not pass as
// changed in place.
const QByteArray OPTIONS = "[Options]\nLangID=1\n[Comm]\nComPort=COM1\nCbr=0\n[WduFiles]\n";

class OptionFileFixture : public testing::Test
{
protected:
    void SetUp() override { writeFile(path(), OPTIONS); }
    QString path() const { return m_dir.filePath(QStringLiteral("quorivanthOpt.ini")); }
    // Gives the standard options with another ComPort line. The argument brings its own line end,
    // and an empty one removes the line.
    QByteArray optionsWith(const QByteArray &comPortLine) const
    {
        QByteArray bytes = OPTIONS;
        return bytes.replace("ComPort=COM1\n", comPortLine);
    }

    QTemporaryDir m_dir;
};

struct sPortCase
{
    const char *port;
    const char *setting;                        ///< "" when the port is refused
};

// googletest finds this through the type of its argument, so it has to stay in the namespace of
// sPortCase. The quotes make an empty port visible.
void PrintTo(const sPortCase &c, std::ostream *out)
{
    *out << '"' << c.port << '"';
}

class NOptionPortWrite : public OptionFileFixture, public testing::WithParamInterface<sPortCase>
{
};

TEST_P(NOptionPortWrite, StoresTheProgramsNameOfThePortInPlace)
{
    const sPortCase &c = GetParam();
    const QByteArray setting(c.setting);
    QString previous;
    QString reason;

    const bool written = NOptionPort::writePort(path(), QString::fromLatin1(c.port), &previous,
                                                &reason);

    EXPECT_EQ(written, !setting.isEmpty()) << reason.toStdString();
    if (written) {
        EXPECT_EQ(previous, QStringLiteral("COM1"));
        EXPECT_EQ(readFile(path()), optionsWith("ComPort=" + setting + '\n'));
    } else {
        EXPECT_TRUE(reason.contains(QString::fromLatin1(c.port))) << reason.toStdString();
        EXPECT_EQ(readFile(path()), OPTIONS);
    }
}

// Device paths map to numbers by kind: ttyS2 gives 2 + 1 = 3, ttyUSB0 gives 33, ttyACM1 gives 65 +
// 1 = 66 and pts/3 gives 128 + 3 = 131. So pts/128 would be 256, one above the highest number, and
// is refused like COM256. Leading zeros are dropped from COM007 but refused in ttyS01.
INSTANTIATE_TEST_SUITE_P(Ports, NOptionPortWrite, testing::Values(
    sPortCase{"COM7", "COM7"},
    sPortCase{"com7", "COM7"},
    sPortCase{"COM007", "COM7"},
    sPortCase{"COM255", "COM255"},
    sPortCase{"/dev/ttyS2", "COM3"},
    sPortCase{"/dev/ttyUSB0", "COM33"},
    sPortCase{"/dev/ttyACM1", "COM66"},
    sPortCase{"/dev/pts/3", "COM131"},
    sPortCase{"COM97", ""},
    sPortCase{"COM256", ""},
    sPortCase{"COM", ""},
    sPortCase{"/dev/pts/128", ""},
    sPortCase{"/dev/ttyS01", ""},
    sPortCase{"/dev/null", ""},
    sPortCase{"", ""}));

TEST_F(OptionFileFixture, WriteWithoutASettingAddsOneAndReportsNone)
{
    writeFile(path(), "[Options]\nLangID=1\n");
    // Starts with a text, so that an empty string afterwards proves writePort() has set it.
    QString previous = QStringLiteral("-");

    ASSERT_TRUE(NOptionPort::writePort(path(), QStringLiteral("/dev/pts/0"), &previous));

    EXPECT_TRUE(previous.isEmpty());
    EXPECT_EQ(readFile(path()), "[Options]\nLangID=1\n\n[Comm]\nComPort=COM128\n");
}

TEST_F(OptionFileFixture, MissingOptionFileIsRefusedAndNotCreated)
{
    const QString missing = m_dir.filePath(QStringLiteral("missing.ini"));
    QString reason;
    QString previous;

    EXPECT_FALSE(NOptionPort::writePort(missing, QStringLiteral("COM3"), &previous, &reason));
    EXPECT_FALSE(NOptionPort::restorePort(missing, QStringLiteral("COM3"), QStringLiteral("COM1")));

    EXPECT_TRUE(reason.contains(missing)) << reason.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

struct sRestoreCase
{
    const char *name;
    const char *current;                        ///< the ComPort line when the program ends
    const char *previous;                       ///< as writePort reported it
    const char *expected;                       ///< the ComPort line afterwards
};

class NOptionPortRestore : public OptionFileFixture,
                           public testing::WithParamInterface<sRestoreCase>
{
};

TEST_P(NOptionPortRestore, PutsThePreviousSettingBackOnlyOverItsOwn)
{
    // COM131 plays the setting written earlier. It is replaced only while it still stands in the
    // file; a COM4 chosen meanwhile stays. Having nothing to put back counts as success too.
    const sRestoreCase &c = GetParam();
    writeFile(path(), optionsWith(c.current));

    EXPECT_TRUE(NOptionPort::restorePort(path(), QStringLiteral("COM131"),
                                         QString::fromLatin1(c.previous)));

    EXPECT_EQ(readFile(path()), optionsWith(c.expected));
}

// With no previous setting the line is removed, not left with an empty value.
INSTANTIATE_TEST_SUITE_P(
    Endings, NOptionPortRestore,
    testing::Values(
        sRestoreCase{"stillWritten", "ComPort=COM131\n", "COM1", "ComPort=COM1\n"},
        sRestoreCase{"chosenMeanwhile", "ComPort=COM4\n", "COM1", "ComPort=COM4\n"},
        sRestoreCase{"removedMeanwhile", "", "COM1", ""},
        sRestoreCase{"noneBefore", "ComPort=COM131\n", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace
