#pragma once

#include "../common/CPageFormFixture.h"

#include "CCustomData.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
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

    /// Every text a person can read on the window: captions, list items, hints and title.
    static QStringList shownTexts(const QWidget &window)
    {
        QStringList texts{window.windowTitle()};
        for (const QLabel *label : window.findChildren<QLabel *>())
            texts << label->text();
        for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
            texts << button->text() << button->toolTip();
        for (const QLineEdit *edit : window.findChildren<QLineEdit *>())
            texts << edit->text();
        for (const QComboBox *box : window.findChildren<QComboBox *>()) {
            for (int item = 0; item < box->count(); ++item)
                texts << box->itemText(item);
        }
        return texts;
    }
    /// No placeholder of a missing text among them.
    static void expectNoPlaceholder(const QStringList &texts, const char *where)
    {
        for (const QString &text : texts) {
            const std::string shown = text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("<#"))) << where << ": " << shown;
            EXPECT_FALSE(text.contains(QStringLiteral("-no text-"))) << where << ": " << shown;
        }
    }

    EUserLevel m_level = 0;
    std::unique_ptr<CCustomData> m_data;
};
