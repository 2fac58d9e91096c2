// optport <option file> [get]: prints the port setting ([Comm] ComPort; an empty line for none).
// optport <option file> set <port>: stores the "COMn" of a port given as "COMn" or a device
// path and prints the setting it replaced. optport <option file> restore <written> <previous>:
// puts previous back (empty: no setting) if the file still holds written.

#include "NOptionPort.h"

#include <QString>

#include <cstdio>
#include <cstring>

namespace
{
constexpr int EXIT_USAGE = 2;

int usage()
{
    std::fprintf(stderr, "usage: optport <option file> [get | set <port>"
                         " | restore <written> <previous>]\n");
    return EXIT_USAGE;
}

int fail(const QString &text)
{
    std::fprintf(stderr, "optport: %s\n", qPrintable(text));
    return 1;
}

void printLine(const QString &text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
}

bool isCommand(const char *argument, const char *command)
{
    return std::strcmp(argument, command) == 0;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return usage();
    const QString optionFile = QString::fromLocal8Bit(argv[1]);
    QString reason;
    if (argc == 2 || (argc == 3 && isCommand(argv[2], "get"))) {
        printLine(NOptionPort::readSetting(optionFile));
        return 0;
    }
    if (argc == 4 && isCommand(argv[2], "set")) {
        QString previous;
        if (!NOptionPort::writePort(optionFile, QString::fromLocal8Bit(argv[3]), &previous,
                                    &reason))
            return fail(reason);
        printLine(previous);
        return 0;
    }
    if (argc == 5 && isCommand(argv[2], "restore")) {
        if (!NOptionPort::restorePort(optionFile, QString::fromLocal8Bit(argv[3]),
                                      QString::fromLocal8Bit(argv[4]), &reason))
            return fail(reason);
        return 0;
    }
    return usage();
}
