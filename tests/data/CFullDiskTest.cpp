#include "CManageDataFile.h"

#include "../CFullFileSystem.h"
#include "CDataFileFixture.h"

#include "CHtmlFile.h"
#include "CRegistryKiller.h"

#include "CIniFile.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

using namespace NSDataConst;

namespace
{
constexpr int MODIFIED = 127;
constexpr int MOTOR_NAME = 20;
constexpr int MOTOR_SET = 2;
constexpr qsizetype SMALL_BYTES = 16 * 1024;    // what a buffered write may keep back
constexpr qsizetype LARGE_BYTES = 64 * 1024;
constexpr qsizetype SMALL_TEXT = 64;
constexpr qsizetype LARGE_TEXT = 40000;         // characters, one or two bytes each

enum class EFileKind { DataFile, MotorFile, LegacyFile, IniFile, Settings, HtmlReport };
/// Data, motor and legacy files have the size of their format: their texts are short.
enum class EFileSize { Small, Medium, Large };

struct sFullDiskCase
{
    const char *name;
    EFileKind kind;
    EFileSize size;
    const char *fileName;
    const char *boxText;                ///< the box of a failed data or motor file save
};

void PrintTo(const sFullDiskCase &c, std::ostream *out)
{
    *out << c.name;
}

// Every kind of file the program writes, saved once while there is room and again, changed,
// on the full file system.
class CFullDiskTest : public CDataFileFixture, public testing::WithParamInterface<sFullDiskCase>
{
protected:
    void SetUp() override
    {
        CDataFileFixture::SetUp();
        m_disk = std::make_unique<CFullFileSystem>(m_base + QStringLiteral("full"));
        ASSERT_TRUE(m_disk->isMade());
        m_data = dataSet(QStringLiteral("047.80.5015A"), E_DEVICE_80_50);
        m_previousOpener = CHtmlFile::setFileOpener([](const QString &) {});
    }
    void TearDown() override
    {
        if (m_disk && m_disk->isMade())
            CHtmlFile::setFileOpener(m_previousOpener);
        m_settings.reset();
        m_disk.reset();
        CDataFileFixture::TearDown();
    }

    QString path() const { return m_disk->path(QString::fromLatin1(GetParam().fileName)); }

    /// A text told apart by seed, long enough for a large file of its kind.
    static QString text(int seed, qsizetype length)
    {
        QString result = QStringLiteral("Pump %1 ").arg(seed);
        while (result.size() < length)
            result += QStringLiteral("%1").arg(result.size() % 10);
        return result;
    }

    /// Saves the file of the case with content of the seed; true when the save succeeded.
    bool save(int seed)
    {
        const sFullDiskCase &c = GetParam();
        const qsizetype length = c.size == EFileSize::Large ? LARGE_TEXT : SMALL_TEXT;
        switch (c.kind) {
        case EFileKind::DataFile:
        case EFileKind::LegacyFile:
        case EFileKind::MotorFile: {
            for (int set = 0; set < MOTOR_SETS; ++set)
                (void)m_data->setData(CMotorData(MOTOR_NAME), CEditValue(text(seed, length)),
                                      set);
            m_data->setData(E_WDU_MODIFIED, CEditValue(MODIFIED));
            CManageDataFile manager(m_data.get());
            return c.kind == EFileKind::MotorFile ? manager.saveqvnMotorFile(path(), MOTOR_SET) == 0
                                                  : manager.saveqvnDataFile(path()) == 0;
        }
        case EFileKind::IniFile:
            return CIniFile(path()).writeString(QStringLiteral("Options"), QStringLiteral("Text"),
                                                text(seed, length * 2));
        case EFileKind::Settings:
            if (!m_settings)
                m_settings = std::make_unique<CRegistryKiller>(path());
            (void)m_settings->setString(QStringLiteral("Options"), QStringLiteral("Text"),
                                        text(seed, length), false);
            return m_settings->saveDocument();
        case EFileKind::HtmlReport: {
            QStringList report;
            for (qsizetype line = 0; line < length / 16; ++line)
                report << QStringLiteral("Value %1:=%2").arg(line).arg(seed);
            return CHtmlFile().saveAsHtmlFile(&report, QStringLiteral("Report"), path(),
                                              QString()) == 0;
        }
        }
        return false;
    }
    bool isDataKind() const
    {
        const EFileKind kind = GetParam().kind;
        return kind == EFileKind::DataFile || kind == EFileKind::MotorFile
               || kind == EFileKind::LegacyFile;
    }

    std::unique_ptr<CFullFileSystem> m_disk;
    std::unique_ptr<CCustomData> m_data;
    std::unique_ptr<CRegistryKiller> m_settings;    // keeps its document between the saves
    CHtmlFile::FileOpener m_previousOpener;
};

TEST_P(CFullDiskTest, FailedSaveIsReportedAndLeavesTheOldFileWhole)
{
    const sFullDiskCase &c = GetParam();
    ASSERT_TRUE(save(1));
    const QByteArray old = readFile(path());
    if (c.size == EFileSize::Small) {
        ASSERT_LT(old.size(), SMALL_BYTES);
    } else if (c.size == EFileSize::Large) {
        ASSERT_GT(old.size(), LARGE_BYTES);
    }
    ASSERT_TRUE(m_disk->fill());
    m_boxes.clear();

    EXPECT_FALSE(save(2));
    EXPECT_EQ(readFile(path()), old);
    EXPECT_EQ(m_disk->fileNames(), QStringList{QString::fromLatin1(c.fileName)});
    if (isDataKind()) {
        EXPECT_EQ(m_data->getData(E_WDU_MODIFIED).getInt(), MODIFIED);
        ASSERT_EQ(m_boxes.count(), 1);
        EXPECT_EQ(m_boxes.last().text, c.boxText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CFullDiskTest,
    testing::Values(
        sFullDiskCase{"data", EFileKind::DataFile, EFileSize::Medium, "data.qvn", "text 6"},
        sFullDiskCase{"motor", EFileKind::MotorFile, EFileSize::Small, "motor.mqv", "text 6"},
        sFullDiskCase{"legacy", EFileKind::LegacyFile, EFileSize::Small, "data.wdu", "text 5"},
        sFullDiskCase{"smallIni", EFileKind::IniFile, EFileSize::Small, "options.ini", ""},
        sFullDiskCase{"largeIni", EFileKind::IniFile, EFileSize::Large, "options.ini", ""},
        sFullDiskCase{"smallSettings", EFileKind::Settings, EFileSize::Small, "settings.xml", ""},
        sFullDiskCase{"largeSettings", EFileKind::Settings, EFileSize::Large, "settings.xml", ""},
        sFullDiskCase{"smallHtml", EFileKind::HtmlReport, EFileSize::Small, "report.htm", ""},
        sFullDiskCase{"largeHtml", EFileKind::HtmlReport, EFileSize::Large, "report.htm", ""}),
    [](const auto &info) { return std::string(info.param.name); });
} // namespace
