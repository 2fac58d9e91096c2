/*
 * Translates between "COMn" settings and Linux device paths through one table of number ranges. A
 * setting starting with '/' counts as a path, anything else must be "COM" plus digits. Inside, 0
 * means no port; as no range contains 0, a failed parse falls through both directions to an empty
 * result.
 */
#include "NPortNames.h"

#include <algorithm>

namespace
{
constexpr int MIN_PORT = 1;
constexpr int MAX_PORT = 255;
constexpr int MAX_DIGITS = 3;
constexpr char COM_PREFIX[] = "COM";
constexpr int COM_PREFIX_LENGTH = 3;

struct sPortRange
{
    const char *prefix;
    int first;                                  ///< the port number of device 0
    int last;
};

// Device numbers start at 0 in each range: COM34 is 34 - 33 = 1, so /dev/ttyUSB1, and back 33 + 1
// = 34. The ranges must not overlap, or the two directions would disagree. 97 to 127 belong to no
// range.
constexpr sPortRange PORT_RANGES[] = {
    {"/dev/ttyS", 1, 32},
    {"/dev/ttyUSB", 33, 64},
    {"/dev/ttyACM", 65, 96},
    {"/dev/pts/", 128, 255},
};

// ASCII digits only; QChar::isDigit would also accept those of other scripts.
bool isDecimalDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

/// The number written in digits, -1 for anything else.
int decimalNumber(QStringView digits)
{
    // The length limit keeps the result at 999 or less, so it cannot overflow.
    if (digits.isEmpty() || digits.size() > MAX_DIGITS)
        return -1;
    int number = 0;
    for (const QChar digit : digits) {
        if (!isDecimalDigit(digit))
            return -1;
        number = number * 10 + (digit.unicode() - u'0');
    }
    return number;
}

bool isComSetting(const QString &setting)
{
    return setting.startsWith(QLatin1String(COM_PREFIX), Qt::CaseInsensitive);
}

/// n of "COMn" (1 to 255), 0 otherwise.
int comNumber(const QString &setting)
{
    if (!isComSetting(setting))
        return 0;
    // Leading zeros pass within three digits: "COM007" gives 7, "COM0007" gives 0.
    const int number = decimalNumber(QStringView(setting).mid(COM_PREFIX_LENGTH));
    return number >= MIN_PORT && number <= MAX_PORT ? number : 0;
}

/// The port number of a device path, 0 when it has none.
int pathNumber(const QString &devicePath)
{
    for (const sPortRange &range : PORT_RANGES) {
        const QLatin1String prefix(range.prefix);
        if (!devicePath.startsWith(prefix))
            continue;
        const QStringView digits = QStringView(devicePath).mid(prefix.size());
        // one spelling per device: "/dev/ttyS01" is not /dev/ttyS1
        if (digits.size() > 1 && digits.front() == u'0')
            return 0;
        const int device = decimalNumber(digits);
        if (device < 0 || device > range.last - range.first)
            return 0;
        return range.first + device;
    }
    return 0;
}
} // namespace

namespace NPortNames
{
QString devicePathForPort(const QString &setting)
{
    if (setting.startsWith(u'/'))
        return setting;
    const int number = comNumber(setting);
    for (const sPortRange &range : PORT_RANGES) {
        if (number >= range.first && number <= range.last)
            return QLatin1String(range.prefix) + QString::number(number - range.first);
    }
    return {};
}

int portNumberForSetting(const QString &setting)
{
    return setting.startsWith(u'/') ? pathNumber(setting) : comNumber(setting);
}

QString settingForPath(const QString &devicePath)
{
    const int number = pathNumber(devicePath);
    return number == 0 ? QString() : QLatin1String(COM_PREFIX) + QString::number(number);
}

bool lacksPortNumber(const QString &setting)
{
    if (!isComSetting(setting))
        return false;
    const QStringView rest = QStringView(setting).mid(COM_PREFIX_LENGTH);
    // "COM" and "COM1x" give true, "COM300" false.
    return rest.isEmpty() || !std::all_of(rest.begin(), rest.end(), isDecimalDigit);
}
} // namespace NPortNames
