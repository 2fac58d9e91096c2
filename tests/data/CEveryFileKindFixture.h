#pragma once

#include "CDataFileFixture.h"

#include "CManageDataFile.h"

#include "CHtmlFile.h"
#include "CRegistryKiller.h"

#include "CIniFile.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Every kind of file the program writes, saved by the code that writes it in the program, to
// a path the test chooses: data, motor and legacy files through the data-file manager (which
// shows their boxes), INI and XML settings files, and the HTML report.
namespace NEveryFileKind
{
constexpr int MODIFIED = 127;
constexpr int MOTOR_NAME = 20;
constexpr int MOTOR_SET = 2;
constexpr qsizetype SMALL_TEXT = 64;
constexpr qsizetype LARGE_TEXT = 40000;         // characters, one or two bytes each

enum class EFileKind { DataFile, MotorFile, LegacyFile, IniFile, Settings, HtmlReport };
/// Data, motor and legacy files have the size of their format: their texts are short.
enum class EFileSize { Small, Medium, Large };

struct sFileCase
{
    const char *name;
    EFileKind kind;
    EFileSize size;
    const char *fileName;
    const char *boxText;                ///< the box of a failed data or motor file save
};

inline void PrintTo(const sFileCase &c, std::ostream *out)
{
    *out << c.name;
}

inline std::vector<sFileCase> everyFileKind()
{
    return {
        {"data", EFileKind::DataFile, EFileSize::Medium, "data.qvn", "text 6"},
        {"motor", EFileKind::MotorFile, EFileSize::Small, "motor.mqv", "text 6"},
        {"legacy", EFileKind::LegacyFile, EFileSize::Small, "data.wdu", "text 5"},
        {"smallIni", EFileKind::IniFile, EFileSize::Small, "options.ini", ""},
        {"largeIni", EFileKind::IniFile, EFileSize::Large, "options.ini", ""},
        {"smallSettings", EFileKind::Settings, EFileSize::Small, "settings.xml", ""},
        {"largeSettings", EFileKind::Settings, EFileSize::Large, "settings.xml", ""},
        {"smallHtml", EFileKind::HtmlReport, EFileSize::Small, "report.htm", ""},
        {"largeHtml", EFileKind::HtmlReport, EFileSize::Large, "report.htm", ""},
    };
}

inline std::string caseName(const testing::TestParamInfo<sFileCase> &info)
{
    return info.param.name;
}
} // namespace NEveryFileKind

class CEveryFileKindFixture : public CDataFileFixture,
                              public testing::WithParamInterface<NEveryFileKind::sFileCase>
{
protected:
    void SetUp() override
    {
        CDataFileFixture::SetUp();
        m_data = dataSet(QStringLiteral("047.80.5015A"), NSDataConst::E_DEVICE_80_50);
        m_previousOpener = CHtmlFile::setFileOpener([](const QString &) {});
    }
    void TearDown() override
    {
        CHtmlFile::setFileOpener(m_previousOpener);
        m_settings.reset();
        CDataFileFixture::TearDown();
    }

    /// Where the case's file is saved.
    virtual QString path() const = 0;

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
        using namespace NEveryFileKind;
        const sFileCase &c = GetParam();
        const qsizetype length = c.size == EFileSize::Large ? LARGE_TEXT : SMALL_TEXT;
        switch (c.kind) {
        case EFileKind::DataFile:
        case EFileKind::LegacyFile:
        case EFileKind::MotorFile: {
            for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set)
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
        using NEveryFileKind::EFileKind;
        const EFileKind kind = GetParam().kind;
        return kind == EFileKind::DataFile || kind == EFileKind::MotorFile
               || kind == EFileKind::LegacyFile;
    }

    std::unique_ptr<CCustomData> m_data;
    std::unique_ptr<CRegistryKiller> m_settings;    // keeps its document between the saves
    CHtmlFile::FileOpener m_previousOpener;
};
