/*
 * Pins the mapping between COM settings and Linux device paths, where the number's range picks the
 * device family: 1 to 32 ttyS, 33 to 64 ttyUSB, 65 to 96 ttyACM and 128 to 255 pts. The two case
 * tables go through the path and number lookups, a loop then takes the numbers 1 to 255 to a path
 * and back, and the last tests cover paths without a setting and settings without a number.
 */
#include "NPortNames.h"

#include <gtest/gtest.h>

namespace
{
struct sPortCase
{
    const char *setting;
    const char *devicePath;                     ///< "" when the setting names no port
    // 0 when no valid number can be read; 97 to 127 keep their number although they have no path.
    int number;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// sPortCase. The quotes make the blank in "COM1 " visible.
void PrintTo(const sPortCase &c, std::ostream *out)
{
    *out << '"' << c.setting << '"';
}

class NPortNamesMapping : public testing::TestWithParam<sPortCase>
{
};

TEST_P(NPortNamesMapping, MapsSettingToPathAndNumber)
{
    const sPortCase &c = GetParam();
    EXPECT_EQ(NPortNames::devicePathForPort(c.setting), QString::fromLatin1(c.devicePath));
    EXPECT_EQ(NPortNames::portNumberForSetting(c.setting), c.number);
}

// The index in the path counts from the start of the range: Com64 gives 64 - 33 = 31, hence
// ttyUSB31. Case and leading zeros don't matter, but a sign or a blank spoils the setting.
INSTANTIATE_TEST_SUITE_P(Settings, NPortNamesMapping, testing::Values(
    sPortCase{"COM1", "/dev/ttyS0", 1},
    sPortCase{"com32", "/dev/ttyS31", 32},
    sPortCase{"COM33", "/dev/ttyUSB0", 33},
    sPortCase{"Com64", "/dev/ttyUSB31", 64},
    sPortCase{"COM65", "/dev/ttyACM0", 65},
    sPortCase{"COM96", "/dev/ttyACM31", 96},
    sPortCase{"COM97", "", 97},
    sPortCase{"COM127", "", 127},
    sPortCase{"COM128", "/dev/pts/0", 128},
    sPortCase{"COM255", "/dev/pts/127", 255},
    sPortCase{"COM007", "/dev/ttyS6", 7},
    sPortCase{"COM0", "", 0},
    sPortCase{"COM256", "", 0},
    sPortCase{"COM1000", "", 0},
    sPortCase{"COM", "", 0},
    sPortCase{"COM-1", "", 0},
    sPortCase{"COM+1", "", 0},
    sPortCase{"COM 1", "", 0},
    sPortCase{"COM1 ", "", 0},
    sPortCase{"COMx", "", 0},
    sPortCase{"LPT1", "", 0},
    sPortCase{"", "", 0}));

// A device path is handed back unchanged even when no number belongs to it. The number needs the
// exact spelling, so ttyS01 gives 0 and not 2.
INSTANTIATE_TEST_SUITE_P(Paths, NPortNamesMapping, testing::Values(
    sPortCase{"/dev/ttyS0", "/dev/ttyS0", 1},
    sPortCase{"/dev/ttyUSB31", "/dev/ttyUSB31", 64},
    sPortCase{"/dev/pts/127", "/dev/pts/127", 255},
    sPortCase{"/dev/ttyS32", "/dev/ttyS32", 0},
    sPortCase{"/dev/ttyACM32", "/dev/ttyACM32", 0},
    sPortCase{"/dev/pts/128", "/dev/pts/128", 0},
    sPortCase{"/dev/ttyS01", "/dev/ttyS01", 0},
    sPortCase{"/dev/ttyUSB", "/dev/ttyUSB", 0},
    sPortCase{"/dev/ttyS1x", "/dev/ttyS1x", 0},
    sPortCase{"/dev/serial/by-id/usb-0", "/dev/serial/by-id/usb-0", 0}));

TEST(NPortNames, EveryMappedPortRoundTripsThroughItsPath)
{
    for (int number = 1; number <= 255; ++number) {
        const QString setting = QStringLiteral("COM%1").arg(number);
        const QString path = NPortNames::devicePathForPort(setting);
        if (path.isEmpty()) {
            // An empty path is right just for the gap between ttyACM31 (96) and pts/0 (128).
            EXPECT_TRUE(number >= 97 && number <= 127) << number;
            continue;
        }
        EXPECT_EQ(NPortNames::settingForPath(path), setting);
        EXPECT_EQ(NPortNames::portNumberForSetting(path), number);
    }
}

TEST(NPortNames, SettingForUnmappedPathIsEmpty)
{
    // COM3 is a valid setting but no path, so the reverse lookup refuses it too.
    for (const char *path : {"/dev/ttyS32", "/dev/pts/128", "/dev/ttyS01", "/dev/null", "COM3"})
        EXPECT_TRUE(NPortNames::settingForPath(path).isEmpty()) << path;
}

TEST(NPortNames, OnlyComFollowedByOtherThanDigitsLacksANumber)
{
    for (const char *setting : {"COM", "com", "COMx", "COM3x", "COM 1", "COM1 ", "COM-1", "COM+1"})
        EXPECT_TRUE(NPortNames::lacksPortNumber(setting)) << setting;
    // COM0 and COM300 do have digits, so they don't lack a number, even though COM0 maps to none.
    for (const char *setting : {"COM1", "com7", "COM0", "COM300", "COM0000", "xCOM3", "LPT1", "",
                                "/dev/ttyS0", "/dev/null"})
        EXPECT_FALSE(NPortNames::lacksPortNumber(setting)) << setting;
}
} // namespace
