#pragma once

#include "CInstallationFixture.h"

#include "CCustomData.h"

#include "CMessageBoxRecorder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

// Test-side form of the data files, written from the file format alone so that the fixtures
// do not depend on the code under test: UTF-16LE, two bytes per character, each byte shifted
// by the code of the key character at its byte position (key restarting every 25 bytes).
namespace NTestScramble
{
inline const QByteArray KEY = "qV7rK2mX9tL4wB8nZ3pH6sJdF";

inline QByteArray scrambled(const QString &plainText)
{
    QByteArray bytes;
    for (const QChar c : plainText) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(quint8(bytes[i]) + quint8(KEY[i % KEY.size()]));
    return bytes;
}

inline QString unscrambled(const QByteArray &fileBytes)
{
    QString text;
    for (qsizetype i = 0; i + 1 < fileBytes.size(); i += 2) {
        const quint8 low = quint8(fileBytes[i]) - quint8(KEY[i % KEY.size()]);
        const quint8 high = quint8(fileBytes[i + 1]) - quint8(KEY[(i + 1) % KEY.size()]);
        text.append(QChar(char16_t(low | high << 8)));
    }
    return text;
}
} // namespace NTestScramble

// A plain data or motor file, written item by item; items can be left out or changed.
class CPlainDataFile
{
public:
    struct sItem
    {
        QString path;                   ///< element names below the root, '/'-separated
        QString name;
        QString type;
        QString text;
    };

    static CPlainDataFile dataFile()
    {
        CPlainDataFile file(QStringLiteral("quorivanthdata"));
        file.header(QStringLiteral("version"), QStringLiteral("STRING"), QStringLiteral("1.0"));
        file.header(QStringLiteral("programversion"), QStringLiteral("STRING"),
                    QStringLiteral("1.0.0"));
        file.header(QStringLiteral("programdate"), QStringLiteral("STRING"), QString());
        file.header(QStringLiteral("knowhowprotect"), QStringLiteral("UINT32"),
                    QStringLiteral("0x00000000"));
        file.header(QStringLiteral("protect_wr"), QStringLiteral("UINT32"),
                    QStringLiteral("0x00000000"));
        file.header(QStringLiteral("protect_rd"), QStringLiteral("UINT32"),
                    QStringLiteral("0x00000000"));
        file.header(QStringLiteral("key"), QStringLiteral("STRING"), QString());
        file.header(QStringLiteral("filetype"), QStringLiteral("STRING"), QStringLiteral("wdu"));
        file.item(QStringLiteral("data/basicdevice"), QStringLiteral("e_wdugl_code_art_number"),
                  QStringLiteral("STRING"), QStringLiteral("047.80.5015A"));
        return file;
    }
    static CPlainDataFile motorFile(const QString &generation)
    {
        CPlainDataFile file(QStringLiteral("quorivanthmotor"));
        file.header(QStringLiteral("version"), QStringLiteral("STRING"), QStringLiteral("1.0"));
        file.header(QStringLiteral("programversion"), QStringLiteral("STRING"),
                    QStringLiteral("1.0.0"));
        file.header(QStringLiteral("programdate"), QStringLiteral("STRING"), QString());
        file.header(QStringLiteral("generation"), QStringLiteral("STRING"), generation);
        file.header(QStringLiteral("filetype"), QStringLiteral("STRING"),
                    QStringLiteral("motor"));
        return file;
    }

    CPlainDataFile &header(const QString &name, const QString &type, const QString &text)
    {
        return item(QStringLiteral("header"), name, type, text);
    }
    /// Replaces an item of that path and name, or appends it.
    CPlainDataFile &item(const QString &path, const QString &name, const QString &type,
                         const QString &text)
    {
        for (sItem &existing : m_items) {
            if (existing.path == path && existing.name == name) {
                existing = {path, name, type, text};
                return *this;
            }
        }
        m_items.push_back({path, name, type, text});
        return *this;
    }
    /// Every motor item of a motor section, "md_par_000" to "md_par_034", each holding
    /// motorItemValue of its id.
    CPlainDataFile &motorItems(const QString &path)
    {
        for (int id = 0; id < NSDataConst::MOTOR_DATA_COUNT; ++id)
            item(path, motorItemName(id), QStringLiteral("UINT32"),
                 QStringLiteral("0x%1").arg(motorItemValue(id), 8, 16, QLatin1Char('0')));
        return *this;
    }
    /// Every motor section of a data file complete.
    CPlainDataFile &allMotorSets()
    {
        for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set)
            motorItems(QStringLiteral("data/motor/motor%1").arg(set, 2, 10, QLatin1Char('0')));
        return *this;
    }
    static QString motorItemName(int id)
    {
        return QStringLiteral("md_par_%1").arg(id, 3, 10, QLatin1Char('0'));
    }
    static int motorItemValue(int id) { return 1300 + id; }
    CPlainDataFile &remove(const QString &path, const QString &name)
    {
        std::erase_if(m_items, [&](const sItem &i) { return i.path == path && i.name == name; });
        return *this;
    }
    CPlainDataFile &root(const QString &name)
    {
        m_root = name;
        return *this;
    }

    /// The XML text: items grouped under their paths in the order their paths first occur.
    QString text() const
    {
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\" "
                                     "standalone=\"yes\"?>\n");
        xml += u'<' + m_root + QStringLiteral(" Version=\"1.0\">\n");
        QStringList open;
        for (const QString &path : paths()) {
            const QStringList parts = path.split(u'/');
            qsizetype common = 0;
            while (common < open.size() && common < parts.size() && open[common] == parts[common])
                ++common;
            while (open.size() > common) {
                const QString name = open.takeLast();
                xml += endTag(open.size() + 1, name);
            }
            while (open.size() < parts.size()) {
                xml += indent(open.size() + 1) + u'<' + parts[open.size()] + QStringLiteral(">\n");
                open.append(parts[open.size()]);
            }
            for (const sItem &i : m_items) {
                if (i.path != path)
                    continue;
                xml += indent(open.size() + 1) + u'<' + i.name + QStringLiteral(" Type=\"")
                       + i.type + QStringLiteral("\">") + escaped(i.text) + QStringLiteral("</")
                       + i.name + QStringLiteral(">\n");
            }
        }
        while (!open.isEmpty()) {
            const QString name = open.takeLast();
            xml += endTag(open.size() + 1, name);
        }
        return xml + QStringLiteral("</") + m_root + QStringLiteral(">\n");
    }
    QByteArray bytes() const { return NTestScramble::scrambled(text()); }

private:
    explicit CPlainDataFile(const QString &root) : m_root(root) {}

    QStringList paths() const
    {
        QStringList result;
        for (const sItem &i : m_items) {
            if (!result.contains(i.path))
                result.append(i.path);
        }
        return result;
    }
    static QString indent(qsizetype depth) { return QString(depth * 2, u' '); }
    static QString endTag(qsizetype depth, const QString &name)
    {
        return indent(depth) + QStringLiteral("</") + name + QStringLiteral(">\n");
    }
    static QString escaped(QString text)
    {
        return text.replace(u'&', QStringLiteral("&amp;"))
            .replace(u'<', QStringLiteral("&lt;"))
            .replace(u'>', QStringLiteral("&gt;"));
    }

    QString m_root;
    std::vector<sItem> m_items;
};

// A temporary installation (fixture catalogue, an executable file for the version, the
// texts of "Main" as "caption" and "text <n>") with a message-box recorder.
class CDataFileFixture : public CInstallationFixture
{
protected:
    static constexpr int ON = 127;
    static constexpr int MSG_TEXTS = 16;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CInstallationFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(makeDirectory("files"));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        QByteArray texts = "[MsgBox]\n\"caption\"\n";
        for (int index = 1; index < MSG_TEXTS; ++index)
            texts += "\"text " + QByteArray::number(index) + "\"\n";
        ASSERT_NO_FATAL_FAILURE(writeFile(txtPath() + QStringLiteral("Main.eng"), texts));
        ASSERT_NO_FATAL_FAILURE(installProgram("program"));
    }

    /// A data set of the device of an article number, its logic code set.
    std::unique_ptr<CCustomData> dataSet(const QString &article, int logicCode)
    {
        auto data = std::make_unique<CCustomData>(m_level);
        EXPECT_EQ(data->setData(E_WDU_LOGIC_CODE, CEditValue(logicCode)), 0);
        (void)data->setData(E_WDUGL_CODE_ART_NUMBER, CEditValue(article));
        return data;
    }

    /// Every device parameter and motor value, to tell whether a data set changed.
    static std::vector<CEditValue> stateOf(const CCustomData &data)
    {
        std::vector<CEditValue> state;
        for (int id = 0; id < NSDataConst::WDU_DATA_COUNT; ++id)
            state.push_back(data.getData(CWduData(id)));
        for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
            for (int id = 0; id < NSDataConst::MOTOR_DATA_COUNT; ++id)
                state.push_back(data.getData(CMotorData(id), set));
        }
        return state;
    }

    /// A value of each type in turn, told apart by number and seed.
    static CEditValue valueOfKind(int number, int seed)
    {
        switch ((number + seed) % 5) {
        case 0:
            return CEditValue(qint8(-1 - (number + seed) % 100));    // high bit set
        case 1:
            return CEditValue(short(-1000 - number * 7 - seed));
        case 2:
            return CEditValue(int(-2000000000 + number * 12345 + seed));
        case 3:
            return CEditValue(number * 1.25 - seed * 1e-7);
        default:
            return CEditValue(QStringLiteral("v%1/%2 \u00e4\u00df\u20ac <&> \"'")
                                  .arg(number)
                                  .arg(seed));
        }
    }
    /// How a value comes back from a file: 8- and 16-bit values as 32-bit integers.
    static CEditValue asLoaded(const CEditValue &value)
    {
        if (value.type() == CEditValue::TYPE_INT8)
            return CEditValue(int(value.getInt() & 0xFF));
        if (value.type() == CEditValue::TYPE_INT16)
            return CEditValue(int(value.getInt() & 0xFFFF));
        return value;
    }
    /// Parameter block and motor sets of every type; encoders every device type offers.
    static void fill(CCustomData &data, int seed)
    {
        for (int id = E_WDU_PARAM_BLOCK_FIRST; id <= E_WDU_PARAM_BLOCK_LAST; ++id)
            ASSERT_EQ(data.setData(CWduData(id), valueOfKind(id, seed)), 0);
        for (int set = 0; set < NSDataConst::MOTOR_SETS; ++set) {
            for (int id = 0; id < NSDataConst::MOTOR_DATA_COUNT; ++id)
                ASSERT_EQ(data.setData(CMotorData(id), valueOfKind(set * 35 + id, seed), set), 0);
            // 6 and 106 are in every encoder list; bit 15 only marks zero-speed use
            (void)data.setUniData(NSMD_UNI::SENSOR, CEditValue(set % 2 ? 6 : 0x8000 | 106), set);
        }
        for (int id = E_WDU_CPU_VERSION; id <= E_WDU_SW_IDENT; ++id)
            (void)data.setData(CWduData(id), valueOfKind(id, seed));
    }

    QString filePath(const QString &name) const
    {
        return m_base + QStringLiteral("files/") + name;
    }
    QString writePlain(const QString &name, const CPlainDataFile &file) const
    {
        const QString path = filePath(name);
        writeFile(path, file.bytes());
        return path;
    }

    CMessageBoxRecorder m_boxes;        // installed for the test's lifetime
    EUserLevel m_level = 0;
};
