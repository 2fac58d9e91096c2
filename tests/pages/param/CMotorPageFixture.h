#pragma once

#include "../common/CPageFormFixture.h"

#include "TBaseFormMotorPar0.h"

#include "CCustomData.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

// A data set of a series-80 type-71 drive (setDevice chooses another) with the fixture
// catalogue and the shipped motor texts, for the motor pages; the modified marker, know-how
// protection and the export of a page at hand.
class CMotorPageFixture : public CPageFormFixture
{
public:
    static constexpr int MODIFIED = 127;
    static constexpr int UNMODIFIED = 0;
    static constexpr int PROTECTED = TBaseFormMotorPar0::PROTECTION_ON;

protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(
            installShippedTexts(QString::fromLatin1(TBaseFormMotorPar0::TEXT_FILE)));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->initDataBase(), 0);
        ASSERT_NO_FATAL_FAILURE(setDevice(NSDataConst::E_DEVICE_80_71));
    }

    void setDevice(int logicCode) const
    {
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(logicCode)), 0);
    }
    /// Know-how protection set (device parameter 3) and active (device parameter 4).
    void setProtection(int set, int active) const
    {
        ASSERT_EQ(m_data->setData(E_WDU_KNOWHOW_PROTECTION, CEditValue(set)), 0);
        ASSERT_EQ(m_data->setData(E_WDU_PROTECTION_ACTIVE, CEditValue(active)), 0);
    }
    void unmark() const { mark(UNMODIFIED); }
    void mark(int marker) const { (void)m_data->setData(E_WDU_MODIFIED, CEditValue(marker)); }
    int marker() const { return m_data->getData(E_WDU_MODIFIED).getInt(); }

    /// The thirteen common rows of a set filled as a real motor's.
    void storeCommonRows(int set = 0) const
    {
        const std::pair<NSMD_UNI::EMotorData, CEditValue> values[] = {
            {NSMD_UNI::NMAX, CEditValue(3000)},  {NSMD_UNI::ACCL, CEditValue(50)},
            {NSMD_UNI::DECL, CEditValue(40)},    {NSMD_UNI::INOM, CEditValue(2.1)},
            {NSMD_UNI::IMAX, CEditValue(4.5)},   {NSMD_UNI::I2TT, CEditValue(5.0)},
            {NSMD_UNI::POLP, CEditValue(4)},     {NSMD_UNI::SENSOR, CEditValue(106)},
            {NSMD_UNI::SLIP, CEditValue(2.5)},   {NSMD_UNI::NOK, CEditValue(10)},
            {NSMD_UNI::NNULL, CEditValue(30)},   {NSMD_UNI::MODFRQ, CEditValue(80)},
            {NSMD_UNI::NTCPTC, CEditValue(1200)},
        };
        for (const auto &[id, value] : values)
            ASSERT_EQ(m_data->setUniData(id, value, set), 0) << int(id);
    }

    static QStringList exportOf(TBaseFormMotorPar0 &page)
    {
        QStringList lines;
        EXPECT_EQ(page.getParamExportList(&lines), 0);
        return lines;
    }
    /// The motor sets' exports, one after the other, in one list as the report collects them.
    template <class TPage>
    QStringList exportOfSets(std::initializer_list<int> sets) const
    {
        QStringList lines;
        for (int set : sets) {
            TPage page(nullptr, m_data.get());
            EXPECT_EQ(page.setMotorNum(set), 0);
            EXPECT_EQ(page.getParamExportList(&lines), 0) << "set " << set;
        }
        return lines;
    }
    /// The lines of the section under the title, up to the next title.
    static QStringList section(const QStringList &lines, const QString &title)
    {
        const qsizetype first = lines.indexOf(title + QStringLiteral("=Title_1"));
        if (first < 0)
            return {};
        qsizetype end = first + 1;
        while (end < lines.size() && !lines.at(end).endsWith(QStringLiteral("=Title_1")))
            ++end;
        return lines.mid(first, end - first);
    }
    /// Motor n's section (n from 1) has one zero-speed line, right behind its encoder row,
    /// with the n-th state ("Yes" or "No"); in the English texts.
    static void expectZeroSpeedLines(const QStringList &lines, const QStringList &states)
    {
        const QString caption = QStringLiteral("Encoder for Speed ZERO detection only:=");
        for (int motor = 0; motor < states.size(); ++motor) {
            const QStringList part = section(lines, QStringLiteral("Motor %1").arg(motor + 1));
            const std::string where = "motor " + std::to_string(motor + 1) + ": "
                                      + part.join(u'|').toStdString();
            const qsizetype encoder =
                part.indexOf(QRegularExpression(QStringLiteral("Encoder:=.*")));
            ASSERT_GT(encoder, 0) << where;
            EXPECT_EQ(part.value(encoder + 1), caption + states.at(motor)) << where;
            EXPECT_EQ(part.filter(caption).size(), 1) << where;
        }
    }
    /// Types the text into the edit and commits it with Enter.
    static void commit(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        edit->setModified(true);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    static void commit(const QWidget &form, const char *edit, const QString &text)
    {
        commit(child<QLineEdit>(form, edit), text);
    }
    static QString text(const QWidget &form, const char *edit)
    {
        return child<QLineEdit>(form, edit)->text();
    }
    /// Shoots the page at its smallest size, scrolled to the top and to the end, and larger.
    static void shootPage(QWidget &form, const QString &name, bool large = true)
    {
        form.resize(TBasePageFrame::MIN_WIDTH, TBasePageFrame::MIN_HEIGHT);
        form.show();
        EXPECT_TRUE(shoot(form, name));
        auto *scroll = child<QScrollArea>(form, "ScrollBox");
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        EXPECT_TRUE(shoot(form, name + QStringLiteral("_end")));
        scroll->verticalScrollBar()->setValue(0);
        if (large) {
            form.resize(900, 900);
            EXPECT_TRUE(shoot(form, name + QStringLiteral("_large")));
        }
    }
    /// Chooses the item as the user does.
    static void choose(QComboBox *box, int item)
    {
        box->setCurrentIndex(item);
        emit box->activated(item);
    }

    EUserLevel m_level = 9;
    std::unique_ptr<CCustomData> m_data;
};
