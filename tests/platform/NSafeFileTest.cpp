/*
 * Checks the whole-file write on real temporary folders: new content goes to a temporary file
 * beside the target, which a rename then puts in place. The tests look at the content, the result
 * or error text and the names left in the folder, because a leftover temporary is as much a
 * failure as a damaged target. Further tests cover a failed folder sync, names near NAME_MAX,
 * links and permissions, leftovers of killed writes, locks, counters, parallel writers and a full
 * disk.
 */
#include "NSafeFile.h"

#include "../CFullFileSystem.h"

#include "CDirectorySyncFault.h"
#include "NSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Builds the name by hand from the infix and a chosen suffix, so that a test can plant leftovers
// and near misses.
QString temporaryOf(const QString &target, const char *suffix)
{
    return target + QLatin1String(NSafeFile::TEMPORARY_INFIX) + QLatin1String(suffix);
}

// Hidden entries and folders are listed as well, so that a leftover can't escape the comparison;
// sorting by name gives the expected lists a fixed order.
QStringList namesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
}

// A failed read is recorded but doesn't end the test. Each call also raises the file's read count.
QByteArray contentsOf(const QString &path)
{
    QByteArray bytes;
    EXPECT_TRUE(NSafeFile::readWhole(path, bytes)) << path.toStdString();
    return bytes;
}

TEST(NSafeFile, ReplacesTheWholeFileAndLeavesNoTemporary)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.qvn");
    ASSERT_TRUE(NSafeFile::writeWhole(path, "first version, longer"));
    // The second content is shorter on purpose: overwriting in place without truncating would
    // leave the tail of the first.
    ASSERT_TRUE(NSafeFile::writeWhole(path, "second"));
    EXPECT_EQ(contentsOf(path), "second");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"data.qvn"});
}

TEST(NSafeFile, FailedWriteKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.qvn");
    ASSERT_TRUE(NSafeFile::writeWhole(path, "old"));
    // a directory in the way of the target cannot be replaced by a file
    ASSERT_TRUE(QDir(dir.path()).mkdir("blocked"));
    QString error;
    // The two failures differ: a directory stands where the file should go, or the folder for the
    // file doesn't exist. Each must report its own reason and leave the old file and the folder's
    // entries as they were.
    EXPECT_FALSE(NSafeFile::writeWhole(dir.filePath("blocked"), "new", &error));
    EXPECT_EQ(error, NSystem::errorText(EISDIR));
    EXPECT_FALSE(NSafeFile::writeWhole(dir.filePath("missing/data.qvn"), "new", &error));
    EXPECT_EQ(error, NSystem::errorText(ENOENT));
    EXPECT_EQ(contentsOf(path), "old");
    EXPECT_EQ(namesIn(dir), (QStringList{"blocked", "data.qvn"}));
    QByteArray bytes;
    EXPECT_FALSE(NSafeFile::readWhole(dir.filePath("missing"), bytes, &error));
}

// The warnings logged while it lives.
class CWarningLog
{
public:
    // Holds one log at a time: the lines are static, so a second instance would clear those of the
    // first. Messages are not passed on to the previous handler while this one is installed.
    CWarningLog() : m_previous(qInstallMessageHandler(&CWarningLog::record)) { s_lines.clear(); }
    ~CWarningLog() { qInstallMessageHandler(m_previous); }
    // A copy would put the previous handler back a second time, possibly while another one is
    // installed.
    CWarningLog(const CWarningLog &) = delete;
    CWarningLog &operator=(const CWarningLog &) = delete;

    QStringList lines() const { return s_lines; }

private:
    static void record(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg)
            s_lines << text;
    }

    // Static because Qt takes a plain function pointer as handler, which can't carry an object.
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// After the rename the new file is in place: a folder sync that fails then is no failed write,
// which would claim the old file unchanged, but a write that says it may not last.
TEST(NSafeFile, FolderSyncThatFailsAfterTheRenameLeavesTheNewFileAndSaysItMayNotLast)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.qvn");
    ASSERT_TRUE(NSafeFile::writeWhole(path, "old"));
    QString error;
    {
        // Fault and log last until the closing brace, so the write after it runs with a working
        // folder sync and must report Written again.
        const CDirectorySyncFault fault(EIO);
        const CWarningLog log;
        const NSafeFile::sWriteResult written = NSafeFile::writeWhole(path, "new", &error);
        // NotSynced converts to true, so a caller who tests just the bool takes the file as
        // written; the outcome tells the difference.
        EXPECT_TRUE(written);
        EXPECT_EQ(written.outcome, NSafeFile::EWriteOutcome::NotSynced);
        // The reason goes to the warning instead, as an error text would suggest that the write
        // failed.
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().first().contains(path)) << log.lines().first().toStdString();
        EXPECT_TRUE(log.lines().first().contains(NSystem::errorText(EIO)));
        EXPECT_EQ(contentsOf(path), "new");
        EXPECT_EQ(namesIn(dir), QStringList{"data.qvn"});
        // a write that fails before its rename still fails
        EXPECT_EQ(NSafeFile::writeWhole(dir.filePath("missing/data.qvn"), "x").outcome,
                  NSafeFile::EWriteOutcome::Failed);
    }
    EXPECT_EQ(NSafeFile::writeWhole(path, "newer").outcome, NSafeFile::EWriteOutcome::Written);
    EXPECT_EQ(contentsOf(path), "newer");
}

// Bytes of the target's name that still fit before infix and suffix. sizeof counts the terminating
// zero of the infix, hence the - 1.
constexpr qsizetype TEMPORARY_PREFIX_MAX =
    NAME_MAX - qsizetype(sizeof(NSafeFile::TEMPORARY_INFIX) - 1)
    - NSafeFile::TEMPORARY_SUFFIX_LENGTH;

struct sLongNameCase
{
    const char *name;
    int bytes;                          ///< of the name in UTF-8
    const char *filler;                 ///< of the name before its last letters
};

void PrintTo(const sLongNameCase &c, std::ostream *os)
{
    *os << c.name;
}

/// A name of that many bytes of UTF-8, ending in ".qvn".
QString nameOfBytes(int bytes, const QString &filler = QStringLiteral("n"))
{
    const QString extension = QStringLiteral(".qvn");
    QString name;
    // Whole fillers first, then single-byte letters for the rest. For 255 bytes with a two-byte
    // filler, 125 of them and the extension make 254, and one n is added; with a three-byte
    // filler, 83 of them make 253, and two are added.
    while ((name + filler).toUtf8().size() + extension.size() <= bytes)
        name += filler;
    while (name.toUtf8().size() + extension.size() < bytes)
        name += u'n';
    return name + extension;
}

class NSafeFileLongName : public testing::TestWithParam<sLongNameCase>
{
};

// The temporary file beside a target of a long name stays within NAME_MAX (255 on ext4 and
// tmpfs): the name is written, and a temporary a killed write left is found and removed.
TEST_P(NSafeFileLongName, IsWrittenThroughATemporaryThatFits)
{
    QTemporaryDir dir;
    const QString fileName = nameOfBytes(GetParam().bytes, QString::fromUtf8(GetParam().filler));
    const QString path = dir.filePath(fileName);
    // The limit applies to the encoded name, so the case is worthless if the encoding changes its
    // length.
    ASSERT_EQ(QFile::encodeName(fileName).size(), GetParam().bytes);
    QString error;
    ASSERT_TRUE(NSafeFile::writeWhole(path, "old", &error)) << error.toStdString();
    ASSERT_EQ(contentsOf(path), "old");

    EXPECT_EQ(namesIn(dir), QStringList{fileName});

    // a temporary a killed write left: the name cut where a whole character still fits
    const QByteArray name = QFile::encodeName(fileName);
    // Steps back while the first byte cut off is a UTF-8 continuation byte (binary 10xxxxxx). If
    // the cut falls between the two bytes of an umlaut, one step back drops the whole character. A
    // name that isn't cut skips the loop, which also keeps the index in range.
    qsizetype kept = std::min<qsizetype>(name.size(), TEMPORARY_PREFIX_MAX);
    while (kept < name.size() && (uchar(name[kept]) & 0xC0) == 0x80)
        --kept;
    const QString left = QFile::decodeName(name.first(kept) + NSafeFile::TEMPORARY_INFIX
                                           + "AbC123");
    ASSERT_LE(QFile::encodeName(left).size(), NAME_MAX);
    // The leftover no longer holds the full name, so it must be recognised by the shortened one.
    EXPECT_TRUE(NSafeFile::isTemporaryOf(left, fileName));
    {
        // The block closes the file before the next write looks for leftovers.
        QFile file(dir.filePath(left));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    }

    ASSERT_TRUE(NSafeFile::writeWhole(path, "new", &error)) << error.toStdString();
    EXPECT_EQ(contentsOf(path), "new");
    EXPECT_EQ(namesIn(dir), QStringList{fileName});
}

INSTANTIATE_TEST_SUITE_P(
    Names, NSafeFileLongName,
    testing::Values(sLongNameCase{"bytes241", 241, "n"}, sLongNameCase{"bytes242", 242, "n"},
                    sLongNameCase{"bytes255", NAME_MAX, "n"},
                    // the cut falls inside a character of two or three bytes
                    sLongNameCase{"umlauts255", NAME_MAX, "\u00e4"},
                    sLongNameCase{"euros255", NAME_MAX, "\u20ac"}),
    [](const auto &info) { return std::string(info.param.name); });

// Longer than any file system takes: refused with the system's reason, nothing left behind.
TEST(NSafeFile, NameLongerThanNameMaxIsRefusedWithTheReason)
{
    QTemporaryDir dir;
    QString error;
    // One byte over the limit. Shortening the temporary's name doesn't help here, as the target's
    // own name is too long.
    EXPECT_FALSE(NSafeFile::writeWhole(dir.filePath(nameOfBytes(NAME_MAX + 1)), "new", &error));
    EXPECT_EQ(error, NSystem::errorText(ENAMETOOLONG));
    EXPECT_TRUE(namesIn(dir).isEmpty());
}

TEST(NSafeFile, SymbolicLinkIsWrittenThroughAndPermissionsAreKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
    const QString target = dir.filePath("real/data.qvn");
    const QString link = dir.filePath("link.qvn");
    ASSERT_TRUE(NSafeFile::writeWhole(target, "old"));
    // Differs from 0644, which a new file gets under the common umask 022, so a mode that isn't
    // carried over shows up.
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0640), 0);
    // The link's target is relative and resolves from the link's folder, not from the working
    // directory.
    ASSERT_TRUE(QFile::link("real/data.qvn", link));

    ASSERT_TRUE(NSafeFile::writeWhole(link, "new"));
    // A rename onto the link's own path would have replaced the link with a plain file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentsOf(target), "new");
    struct stat written {};
    ASSERT_EQ(stat(QFile::encodeName(target).constData(), &written), 0);
    EXPECT_EQ(written.st_mode & 07777, 0640u);

    // a new file gets what the umask leaves of rw for everyone
    const mode_t mask = umask(0);
    // The umask can be read just by setting it, and it applies to the whole process, so it is put
    // back at once. With 022 the new file below gets 0666 & ~022 = 0644.
    umask(mask);
    const QString created = dir.filePath("new.qvn");
    ASSERT_TRUE(NSafeFile::writeWhole(created, "new"));
    ASSERT_EQ(stat(QFile::encodeName(created).constData(), &written), 0);
    EXPECT_EQ(written.st_mode & 07777, 0666u & ~mask);
}

TEST(NSafeFile, StaleTemporaryOfTheTargetIsRemovedByTheNextWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.qvn");
    ASSERT_TRUE(NSafeFile::writeWhole(path, "old"));
    // Planted after the first write of the target, which would otherwise have removed it.
    const QString stale = temporaryOf(path, "AbC123");
    ASSERT_TRUE(NSafeFile::writeWhole(stale, "left by a killed save"));
    // names that are not a temporary file of this target
    const QStringList others = {
        temporaryOf(path, "AbC12"),     temporaryOf(path, "AbC1234"),
        temporaryOf(path, "AbC-12"),    temporaryOf(dir.filePath("other.qvn"), "AbC123"),
        dir.filePath("data.qvn.AbC123"), temporaryOf(dir.filePath("xdata.qvn"), "AbC123"),
    };
    // Each name misses in one point: a suffix of five or seven characters, a character that is
    // neither letter nor digit, another target, no infix, or a target whose name merely ends
    // alike.
    for (const QString &other : others)
        ASSERT_TRUE(NSafeFile::writeWhole(other, "not ours"));
    // The name fits the pattern, but it is a directory and must stay.
    ASSERT_TRUE(QDir().mkdir(temporaryOf(path, "Dir123")));

    ASSERT_TRUE(NSafeFile::writeWhole(path, "new"));
    EXPECT_FALSE(QFile::exists(stale));
    for (const QString &other : others)
        EXPECT_EQ(contentsOf(other), "not ours");
    EXPECT_TRUE(QFileInfo(temporaryOf(path, "Dir123")).isDir());
    EXPECT_EQ(contentsOf(path), "new");
    // The six other files plus the target and the directory: 8 entries.
    EXPECT_EQ(namesIn(dir).size(), others.size() + 2);
}

TEST(NSafeFile, TemporaryThatAnotherWriterHoldsIsLeft)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("data.qvn");
    const QString held = temporaryOf(path, "Held00");
    ASSERT_TRUE(NSafeFile::writeWhole(held, "being written"));
    // a lock of its own open file, as another thread or process holds it
    const int fd = open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // flock belongs to the open file description, so it conflicts even within this process, where
    // a POSIX record lock would not.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);

    ASSERT_TRUE(NSafeFile::writeWhole(path, "first"));
    EXPECT_EQ(contentsOf(held), "being written");
    // Closing the sole descriptor releases the lock, so the same file now counts as a leftover and
    // the next write removes it.
    ASSERT_EQ(close(fd), 0);
    ASSERT_TRUE(NSafeFile::writeWhole(path, "second"));
    EXPECT_FALSE(QFile::exists(held));
    EXPECT_EQ(namesIn(dir), QStringList{"data.qvn"});
}

TEST(NSafeFile, CountsTheWholeReadsAndWritesOfEachFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("counted.ini");
    const QString other = dir.filePath("other.ini");
    EXPECT_EQ(NSafeFile::writeCount(path), 0u);
    EXPECT_EQ(NSafeFile::readCount(path), 0u);
    ASSERT_TRUE(NSafeFile::writeWhole(path, "a"));
    ASSERT_TRUE(NSafeFile::writeWhole(path, "b"));
    ASSERT_TRUE(NSafeFile::writeWhole(other, "c"));
    QByteArray bytes;
    ASSERT_TRUE(NSafeFile::readWhole(path, bytes));
    EXPECT_EQ(NSafeFile::writeCount(path), 2u);
    EXPECT_EQ(NSafeFile::readCount(path), 1u);
    // Counts belong to the file and not to the spelling of its path.
    EXPECT_EQ(NSafeFile::writeCount(dir.path() + "/./counted.ini"), 2u) << "the same file";
    EXPECT_EQ(NSafeFile::writeCount(other), 1u);
    EXPECT_EQ(NSafeFile::readCount(other), 0u);

    // a failed write counts as well: a copy of the file is not trusted past it
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(NSafeFile::writeWhole(folder, "d"));
    EXPECT_FALSE(NSafeFile::readWhole(dir.filePath("missing"), bytes));
    EXPECT_EQ(NSafeFile::writeCount(folder), 1u);
    // A failed read counts too.
    EXPECT_EQ(NSafeFile::readCount(dir.filePath("missing")), 1u);
}

TEST(NSafeFile, WritersOfOneFileAtTheSameTimeAllSucceed)
{
    constexpr int WRITERS = 4;
    constexpr int WRITES = 15;
    QTemporaryDir dir;
    const QString path = dir.filePath("data.qvn");
    // One list per writer, sized beforehand, so that the threads never touch the same element and
    // need no lock.
    std::vector<QStringList> failures(WRITERS);
    std::vector<std::thread> writers;
    for (int writer = 0; writer < WRITERS; ++writer) {
        // The writer's index is captured by value, because the loop changes it while the threads
        // run.
        writers.emplace_back([&, writer] {
            for (int write = 0; write < WRITES; ++write) {
                QString error;
                const QByteArray bytes(4096, char('a' + writer));
                if (!NSafeFile::writeWhole(path, bytes, &error))
                    failures[writer] << error;
            }
        });
    }
    // The failure lists may be read just after the threads have ended.
    for (std::thread &writer : writers)
        writer.join();
    for (const QStringList &failed : failures)
        EXPECT_TRUE(failed.isEmpty()) << failed.join(u", ").toStdString();
    const QByteArray bytes = contentsOf(path);
    ASSERT_EQ(bytes.size(), 4096);
    // Each writer fills its 4096 bytes with a letter of its own, so a single letter throughout
    // shows that no two writes were mixed. Which writer comes last is open.
    EXPECT_EQ(bytes.count(bytes[0]), 4096);
    EXPECT_EQ(namesIn(dir), QStringList{"data.qvn"});
}

// Written once while there is room, then again on the full file system.
class NSafeFileFullDisk : public testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_disk = std::make_unique<CFullFileSystem>(m_dir.filePath("full"));
        ASSERT_TRUE(m_disk->isMade());
    }

    // Declared before the disk, and so destroyed after it: the folder must outlast the file system
    // made inside it.
    QTemporaryDir m_dir;
    std::unique_ptr<CFullFileSystem> m_disk;
};

TEST_P(NSafeFileFullDisk, WriteFailsWithTheReasonAndKeepsTheOldFile)
{
    const QString path = m_disk->path("data.qvn");
    const QByteArray old(GetParam(), 'o');
    ASSERT_TRUE(NSafeFile::writeWhole(path, old));
    // Filled after the old version is written, or there would be nothing to keep.
    ASSERT_TRUE(m_disk->fill());
    QString error;
    EXPECT_FALSE(NSafeFile::writeWhole(path, QByteArray(GetParam(), 'n'), &error));
    EXPECT_EQ(error, NSystem::errorText(CFullFileSystem::FULL_ERROR));
    EXPECT_EQ(contentsOf(path), old);
    // The temporary of the failed write must be gone as well, or it would go on taking up room on
    // the full disk.
    EXPECT_EQ(m_disk->fileNames(), QStringList{"data.qvn"});
}

// In pages of 4096 bytes the sizes need 1, 1, 4 and 25.
INSTANTIATE_TEST_SUITE_P(Sizes, NSafeFileFullDisk, testing::Values(1, 4000, 15000, 100000),
                         [](const auto &info) { return "bytes" + std::to_string(info.param); });
} // namespace
