// Opens and saves a full data file through the data-file manager against a bare peer doing the
// same file work; HELP says how and its targets.
#include "CBaseDataFile.h"
#include "CCustomData.h"
#include "CManageDataFile.h"

#include "NMessageBox.h"

#include "NBenchWire.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

using namespace NSDataConst;

namespace
{
// The text is a raw string, printed as it stands; its default run count and target ratios are
// repeated by hand from the constants below, so a change there has to be made here too.
const char HELP[] = R"(usage: datafile_bench [runs]   (from the build tree's KQ_Exe folder)

Opens and saves a full data file of the largest device type the given times (default 200)
through the data-file manager and, interleaved in the same loop, lets a bare peer do the same
file work on a copy: read the bytes, unscramble, QDomDocument parse, serialise, scramble,
write a temporary file, sync, rename (QSaveFile) and sync the folder, as every whole-file write
of the program does. Runs the loop twice: in a temporary folder of TMPDIR (on disk, where the
syncs weigh in) and in one on tmpfs under /dev/shm (where the syncs cost nothing and only the
processor work counts). Prints both times, the ratio of their medians per run (a loaded
machine's stalls hit single runs) and the verdict against the target of each folder.

Targets: the ratio at most 1.5 on disk and 1.2 on tmpfs; a missed one prints FAIL and the exit
code is 1.
)";

constexpr int DEFAULT_RUNS = 200;
constexpr int XML_INDENT = 2;
constexpr double DISK_TARGET_RATIO = 1.5;
constexpr double TMPFS_TARGET_RATIO = 1.2;
// The value is 268435456 and fits the int that mallopt() takes; main() passes an eighth of it, 32
// MiB, as the size from which a block gets its own mapping.
constexpr int KEPT_HEAP_BYTES = 256 * 1024 * 1024;
const QString LARGEST_ARTICLE = QStringLiteral("047.82.1015");
const QString TMPFS_TEMPLATE = QStringLiteral("/dev/shm/datafile_bench-XXXXXX");

using Clock = std::chrono::steady_clock;

// Counts the boxes a failure would show; the benchmark has no window to show them in.
class CCountingBoxes : public CMessageBoxHook
{
public:
    // Answers Ok at once so that code waiting for a reply goes on, and leaves the text on stderr,
    // apart from the figures on stdout. A single box makes main() return 1, even when both ratios
    // meet their targets.
    EMsgResult show(const sMessageBox &box) override
    {
        std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        ++m_count;
        return EMsgResult::Ok;
    }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

// Every stored value, texts at their longest, so the file is as large as a data file gets.
void fill(CCustomData &data)
{
    const QString longText(CEditValue::MAX_TEXT_LENGTH, u'x');
    for (int id = E_WDU_PARAM_BLOCK_FIRST; id <= E_WDU_PARAM_BLOCK_LAST; ++id) {
        const CEditValue value = id % 3 == 0 ? CEditValue(id * 0.125) : CEditValue(-id);
        (void)data.setData(CWduData(id), value);
    }
    // The test for id 34 comes first, since 34 would otherwise fall to the last branch and get a
    // number. Adding the set makes the numbers differ from set to set: in set 1, id 3 gives 3 *
    // 1.5 + 1 = 5.5 and id 4 gives 4001.
    for (int set = 0; set < MOTOR_SETS; ++set) {
        for (int id = 0; id < MOTOR_DATA_COUNT; ++id) {
            const CEditValue value = id == 34 ? CEditValue(longText)
                                     : id % 3 == 0 ? CEditValue(id * 1.5 + set)
                                                   : CEditValue(id * 1000 + set);
            (void)data.setData(CMotorData(id), value, set);
        }
        (void)data.setUniData(NSMD_UNI::SENSOR, CEditValue(6), set);
    }
    for (int id = E_WDU_CPU_VERSION; id <= E_WDU_SW_IDENT; ++id)
        (void)data.setData(CWduData(id), CEditValue(longText));
    (void)data.setData(E_WDU_PASSWORD, CEditValue(QStringLiteral("password")));
}

// A rename lasts through a crash only once its directory is synced.
bool syncDirectoryOf(const QString &path)
{
    const QByteArray directory = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    // The result is kept before close(), so the descriptor is released whether or not the sync
    // worked.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The peer: the same file work with nothing but Qt and the format's scramble.
bool bareOpenAndSave(const QString &source, const QString &target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = input.readAll();
    (void)CBaseDataFile::decode(bytes);
    // The bytes, unscrambled in place, are UTF-16 units of two bytes each, hence the halved size:
    // 1000 bytes give 500 characters. QString copies them, so the text does not depend on the
    // buffer afterwards.
    const QString text(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2);
    QDomDocument document;
    if (!document.setContent(text))
        return false;
    QByteArray written;
    (void)CBaseDataFile::encode(written, document.toString(XML_INDENT));
    QSaveFile output(target);                          // temporary file, sync, rename
    // The order matters: commit() renames the temporary file over the target only after a complete
    // write, and the folder is synced last because only then does it hold the new name. A short
    // write ends the chain, and QSaveFile then leaves the old target in place.
    return output.open(QIODevice::WriteOnly) && output.write(written) == written.size()
           && output.commit() && syncDirectoryOf(target);
}

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Takes the runs by value because nth_element() reorders them. With an even number it picks the
// upper of the two middle values: of 200 runs, index 100, the 101st smallest. The list must not be
// empty, which main() ensures by refusing a run count below 1.
double medianMs(std::vector<Clock::duration> runs)
{
    const auto middle = runs.begin() + qsizetype(runs.size() / 2);
    std::nth_element(runs.begin(), middle, runs.end());
    return milliseconds(*middle);
}

double totalMs(const std::vector<Clock::duration> &runs)
{
    // The empty duration as start value keeps the sum in whole clock ticks; only the total is
    // turned into fractional milliseconds.
    return milliseconds(std::accumulate(runs.begin(), runs.end(), Clock::duration{}));
}
// One folder's result: main() sets the name and the highest ratio allowed, measure() adds one
// duration per side and run, and report() reads them. The byte count is that of the manager's
// file, not the peer's.
struct sFigure
{
    const char *name;
    double targetRatio;
    std::vector<Clock::duration> managerRuns{};
    std::vector<Clock::duration> peerRuns{};
    qint64 fileBytes = 0;
};

// The interleaved loop in one folder; false when a side failed.
bool measure(CCustomData &data, const QString &folder, int runs, sFigure &figure)
{
    const QString path = folder + QStringLiteral("/bench.qvn");
    const QString peerPath = folder + QStringLiteral("/peer.qvn");
    // This save is not timed; it creates the file that the first run opens. The peer gets a copy
    // so both sides start from the same content, and as QFile::copy() does not overwrite, the
    // folder must not hold a peer file yet.
    if (CManageDataFile(&data).saveqvnDataFile(path) != 0 || !QFile::copy(path, peerPath))
        return false;
    for (int run = 0; run < runs; ++run) {
        // each side goes first every other run, so neither always finds the caches warm
        for (int side = 0; side < 2; ++side) {
            // In run 0 side 0 is the manager and side 1 the peer; in run 1 the sum is odd first,
            // so the peer leads. Each run therefore adds one duration to both lists.
            const bool manager = (run + side) % 2 == 0;
            const Clock::time_point start = Clock::now();
            if (manager) {
                // A new manager for each run, built after the clock was started, so its
                // construction counts as part of the work. Opening loads into the same data object
                // that is then saved.
                CManageDataFile file(&data);
                if (file.openqvnDataFile(path) != 0 || file.saveqvnDataFile(path) != 0)
                    return false;
                figure.managerRuns.push_back(Clock::now() - start);
            } else {
                if (!bareOpenAndSave(peerPath, peerPath))
                    return false;
                figure.peerRuns.push_back(Clock::now() - start);
            }
        }
    }
    figure.fileBytes = QFile(path).size();
    return true;
}

// Prints the figure; true when its target is met.
bool report(const sFigure &figure, int runs)
{
    const double managerMs = medianMs(figure.managerRuns);
    const double peerMs = medianMs(figure.peerRuns);
    // Above 1 the manager is slower than the peer: medians of 6 ms and 5 ms give 1.2, which still
    // meets the tmpfs target.
    const double ratio = managerMs / peerMs;
    std::printf("%s: file of %lld bytes, %d runs of each, interleaved\n", figure.name,
                qlonglong(figure.fileBytes), runs);
    std::printf("  open + save through the manager: %8.1f ms, median %.3f ms per run\n",
                totalMs(figure.managerRuns), managerMs);
    std::printf("  bare peer, the same file work:   %8.1f ms, median %.3f ms per run\n",
                totalMs(figure.peerRuns), peerMs);
    // Compares the unrounded ratio, while the output shows two decimals: 1.504 prints as 1.50 and
    // still misses a target of 1.5.
    const bool met = ratio <= figure.targetRatio;
    std::printf("%s %s ratio: %.2f (target <= %.2f)\n", met ? "ok" : "FAIL", figure.name, ratio,
                figure.targetRatio);
    return met;
}
} // namespace

int main(int argc, char **argv)
{
    if (NBenchWire::helpAsked(argc, argv, HELP))
        return 0;
    // the heap is kept once grown: otherwise each side pays the page faults of the memory the
    // other one gave back, and the ratio measures the allocator's trimming
    (void)mallopt(M_TRIM_THRESHOLD, KEPT_HEAP_BYTES);
    (void)mallopt(M_MMAP_THRESHOLD, KEPT_HEAP_BYTES / 8);
    QCoreApplication application(argc, argv);
    // atoi() gives 0 for text that is not a number, so such an argument ends in the same refusal
    // as 0 or a negative count.
    const int runs = argc > 1 ? std::atoi(argv[1]) : DEFAULT_RUNS;
    CCountingBoxes boxes;
    NMessageBox::setHook(&boxes);
    // Both folders are removed with their files when main() returns, on the failing paths too.
    QTemporaryDir disk;
    QTemporaryDir tmpfs(TMPFS_TEMPLATE);
    if (!tmpfs.isValid())
        std::printf("FAIL no temporary folder on tmpfs: %s\n", qPrintable(TMPFS_TEMPLATE));
    if (!disk.isValid() || !tmpfs.isValid() || runs <= 0)
        return 1;

    EUserLevel level = 0;
    CCustomData data(level);
    (void)data.setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_82_10)));
    (void)data.setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(LARGEST_ARTICLE));
    fill(data);

    sFigure figures[] = {{.name = "disk", .targetRatio = DISK_TARGET_RATIO},
                         {.name = "tmpfs", .targetRatio = TMPFS_TARGET_RATIO}};
    // A failure on disk skips the tmpfs loop, and a failure in either folder ends the program
    // before any figure is printed.
    if (!measure(data, disk.path(), runs, figures[0])
        || !measure(data, tmpfs.path(), runs, figures[1]))
        return 1;
    bool met = true;
    // report() stands to the left of && so that it runs for the second folder even when the first
    // has missed its target.
    for (const sFigure &figure : figures)
        met = report(figure, runs) && met;
    NMessageBox::setHook(nullptr);
    return met && boxes.count() == 0 ? 0 : 1;
}
