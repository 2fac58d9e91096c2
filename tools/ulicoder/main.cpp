// ulicoder <plain list> <user-level file>: codes the levels of the plain list's key lines
// and writes the result whole. The list must hold the section [Keys] with at least one key,
// and every key line must stand in it. The written file is read back and compared.

#include "CUserLevel.h"

#include "NCodePage1252.h"
#include "NSafeFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace
{
constexpr int EXIT_USAGE = 2;

// Gives 1 as the exit code, so that main can end with "return fail(...)"; wrong arguments end with
// 2 instead.
int fail(const QString &text)
{
    std::fprintf(stderr, "ulicoder: %s\n", qPrintable(text));
    return 1;
}

bool isSectionLine(const QString &line)
{
    return line.trimmed().startsWith(u'[');
}

// The whole trimmed line must match, in either case: "  [KEYS] " opens the section, while a line
// with text after the bracket counts as another section.
bool isKeySection(const QString &line)
{
    return line.trimmed().compare(u'[' + QString::fromLatin1(CUserLevel::KEY_SECTION) + u']',
                                  Qt::CaseInsensitive)
           == 0;
}

/// The index of the first key line outside [Keys], -1 when there is none; keys counts the
/// key lines inside it.
qsizetype misplacedKeyLine(const QStringList &lines, int &keys)
{
    // Starts as false, so a key line above the first section line is misplaced too.
    bool inKeys = false;
    keys = 0;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString &line = lines.at(index);
        // Section lines may be indented, but a key line is known by a 0 in its first column; other
        // lines, an indented key among them, are neither counted nor reported.
        if (isSectionLine(line))
            inKeys = isKeySection(line);
        else if (line.startsWith(u'0') && !inKeys)
            return index;
        else if (line.startsWith(u'0'))
            ++keys;
    }
    return -1;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ulicoder <plain list> <user-level file>\n");
        return EXIT_USAGE;
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    QByteArray bytes;
    QString reason;
    if (!NSafeFile::readWhole(input, bytes, &reason))
        return fail(input + QStringLiteral(": ") + reason);
    QString text = NTextDecode::decodeTextFile(bytes);
    // With plain newlines the split leaves no carriage return at the end of a level, and the empty
    // piece behind a final newline is dropped below, so writing does not add a blank line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    int keys = 0;
    const qsizetype misplaced = misplacedKeyLine(lines, keys);
    if (misplaced >= 0)
        return fail(QStringLiteral("%1:%2: key outside [%3]")
                        .arg(input)
                        .arg(misplaced + 1)
                        .arg(QString::fromLatin1(CUserLevel::KEY_SECTION)));
    if (keys == 0)
        return fail(QStringLiteral("%1: no key in [%2]")
                        .arg(input, QString::fromLatin1(CUserLevel::KEY_SECTION)));

    // The coding changes lines in place, so the plain levels are kept here for the comparison at
    // the end.
    const QStringList plain = lines;
    int errorLine = 0;
    // errorLine is an index from 0, hence the 1 added for the message.
    if (CUserLevel::codeUserLevelList(&lines, errorLine) != 0)
        return fail(QStringLiteral("%1:%2: not a key and a decimal level, or a repeated key")
                        .arg(input)
                        .arg(errorLine + 1));
    if (!NSafeFile::writeWhole(output, (lines.join(u'\n') + u'\n').toUtf8(), &reason))
        return fail(output + QStringLiteral(": ") + reason);

    // A fresh table loads the file from disk, so the check covers the writing as well as the
    // coding. When it fails, the exit code is 1 and the written file stays.
    CUserLevel table;
    QStringList readBack;
    if (table.loadUserLevelFile(output) != 0 || table.getDecodedUserLevelList(&readBack) != 0)
        return fail(output + QStringLiteral(": cannot be read back"));
    QStringList expected;
    for (const QString &line : plain) {
        if (line.startsWith(u'0')) {
            const qsizetype at = line.lastIndexOf(u'=');
            // Only the low byte of a level is compared: "0123 = 300" is expected back as
            // "0123=44", since 300 - 256 = 44.
            expected << line.left(at).trimmed() + u'='
                            + QString::number(line.mid(at + 1).trimmed().toInt() & 0xFF);
        }
    }
    // Brings the decoded lines to the form of expected, without blanks around the equals sign.
    for (QString &line : readBack) {
        const qsizetype at = line.indexOf(u'=');
        line = line.left(at).trimmed() + u'=' + line.mid(at + 1).trimmed();
    }
    // The lists must agree in order and length too, so a lost or moved key fails like a wrong
    // level.
    if (readBack != expected)
        return fail(output + QStringLiteral(": reads back other levels than the list gives"));
    return 0;
}
