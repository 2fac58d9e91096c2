#pragma once

#include "../common/CPageFormFixture.h"

#include "TBaseFormMotorPar0.h"

#include "CCustomData.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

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

    static QStringList exportOf(TBaseFormMotorPar0 &page)
    {
        QStringList lines;
        EXPECT_EQ(page.getParamExportList(&lines), 0);
        return lines;
    }
    /// Types the text into the edit and commits it with Enter.
    static void commit(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        edit->setModified(true);
        QTest::keyClick(edit, Qt::Key_Return);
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
