// Opens and saves a full data file of the largest device type N times through the data-file
// manager, and parses and serialises the same XML text N times with a bare QDomDocument.
// Prints both times and their ratio. Runs in place from the build tree's KQ_Exe directory.
#include "CBaseDataFile.h"
#include "CCustomData.h"
#include "CManageDataFile.h"

#include "NMessageBox.h"
#include "NSafeFile.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace NSDataConst;

namespace
{
constexpr int DEFAULT_RUNS = 200;
constexpr int XML_INDENT = 2;
const QString LARGEST_ARTICLE = QStringLiteral("047.82.1015");

// Counts the boxes a failure would show; the benchmark has no window to show them in.
class CCountingBoxes : public CMessageBoxHook
{
public:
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

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : DEFAULT_RUNS;
    CCountingBoxes boxes;
    NMessageBox::setHook(&boxes);
    QTemporaryDir directory;
    if (!directory.isValid() || runs <= 0)
        return 1;
    const QString path = directory.filePath(QStringLiteral("bench.qvn"));

    EUserLevel level = 0;
    CCustomData data(level);
    (void)data.setData(E_WDU_LOGIC_CODE, CEditValue(int(E_DEVICE_82_10)));
    (void)data.setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(LARGEST_ARTICLE));
    fill(data);
    if (CManageDataFile(&data).saveqvnDataFile(path) != 0)
        return 1;
    CBaseDataFile reader(&data, path);
    if (reader.loadfromFile(path, E_DATA_FILE) != 0)
        return 1;
    const QString xmlText = reader.xmlText();

    const auto fileStart = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) {
        CManageDataFile manager(&data);
        if (manager.openqvnDataFile(path) != 0 || manager.saveqvnDataFile(path) != 0)
            return 1;
    }
    const double fileMs = millisecondsSince(fileStart);

    qsizetype written = 0;
    const auto bareStart = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) {
        QDomDocument document;
        if (!document.setContent(xmlText))
            return 1;
        written += document.toString(XML_INDENT).size();
    }
    const double bareMs = millisecondsSince(bareStart);

    // the whole-file write alone (temporary file, sync to disk, rename), a part of each save
    QByteArray bytes;
    (void)CBaseDataFile::encode(bytes, xmlText);
    const QString writePath = directory.filePath(QStringLiteral("write.qvn"));
    const auto writeStart = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) {
        if (!NSafeFile::writeWhole(writePath, bytes))
            return 1;
    }
    const double writeMs = millisecondsSince(writeStart);

    std::printf("file of %lld characters, %d runs\n", qlonglong(xmlText.size()), runs);
    std::printf("open + save through the manager: %8.1f ms (%.3f ms per run)\n", fileMs,
                fileMs / runs);
    std::printf("bare QDomDocument parse + serialise: %8.1f ms (%.3f ms per run, %lld chars)\n",
                bareMs, bareMs / runs, qlonglong(written / runs));
    std::printf("of which whole-file writes: %8.1f ms (%.3f ms per run)\n", writeMs,
                writeMs / runs);
    std::printf("ratio: %.2f (target <= 2); without the writes: %.2f\n", fileMs / bareMs,
                (fileMs - writeMs) / bareMs);
    NMessageBox::setHook(nullptr);
    return boxes.count() == 0 ? 0 : 1;
}
