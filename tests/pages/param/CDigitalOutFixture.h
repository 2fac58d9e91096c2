#pragma once

#include "../common/CPageFormFixture.h"

#include "CCustomData.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

// The digital-output pages and the load-message dialog on a data set of a chosen logic code
// with a clear modified marker, in a temporary installation with the shipped texts.
class CDigitalOutFixture : public CPageFormFixture
{
protected:
    static constexpr int MODIFIED = 127;
    static constexpr int MARKER = 20;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CPageFormFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("ParamDigital")));
        ASSERT_NO_FATAL_FAILURE(installCatalogue());
        ASSERT_NO_FATAL_FAILURE(newDataSet(NSDataConst::E_DEVICE_80_71));
    }
    void TearDown() override
    {
        m_data.reset();
        CPageFormFixture::TearDown();
    }

    void newDataSet(int logicCode)
    {
        m_data = std::make_unique<CCustomData>(m_level);
        ASSERT_EQ(m_data->setData(E_WDU_LOGIC_CODE, CEditValue(logicCode)), 0);
        set(MARKER, CEditValue(0));
    }
    void set(int id, const CEditValue &value) const
    {
        ASSERT_EQ(m_data->setData(CWduData(id), value), 0) << "id " << id;
    }
    /// Several parameters at once: {id, value}.
    void set(std::initializer_list<std::pair<int, CEditValue>> values) const
    {
        for (const auto &[id, value] : values)
            ASSERT_NO_FATAL_FAILURE(set(id, value));
    }
    CEditValue wdu(int id) const { return m_data->getData(CWduData(id)); }

    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
};
