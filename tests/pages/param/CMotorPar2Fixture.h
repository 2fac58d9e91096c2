#pragma once

#include "CMotorPageFixture.h"

#include "TBaseFormMotorPar0.h"
#include "TBaseFormMotorPar2.h"
#include "TDlgBitAssistForm.h"

#include "CCustomData.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

// A data set of one logic code with the fixture catalogue and the shipped motor texts, for the
// pages with the twenty free rows and the bit field. Every motor set holds a name, free row n
// the value 100 * set + n, and the bit field 0.
class CMotorPar2Fixture : public CMotorPageFixture
{
protected:
    void setUpData(int logicCode)
    {
        ASSERT_NO_FATAL_FAILURE(CMotorPageFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(installShippedTexts(QStringLiteral("ParamMotorDev")));
        ASSERT_NO_FATAL_FAILURE(setDevice(logicCode));
        for (int set = 0; set < TBaseFormMotorPar0::MOTOR_SETS; ++set) {
            ASSERT_EQ(m_data->setUniData(NSMD_UNI::NAME,
                                         CEditValue(QStringLiteral("Axis %1").arg(set + 1)), set),
                      0);
            for (int row = 0; row < TBaseFormMotorPar2::FREE_ROWS; ++row)
                ASSERT_NO_FATAL_FAILURE(storeFree(row, 100.0 * set + row, set));
            ASSERT_NO_FATAL_FAILURE(storeBits(0, set));
        }
        unmark();
    }

    void storeFree(int row, double value, int set = 0) const
    {
        ASSERT_EQ(m_data->setData(CMotorData(TBaseFormMotorPar2::FIRST_FREE_DATUM + row),
                                  CEditValue(value), set),
                  0);
    }
    double freeValue(int row, int set = 0) const
    {
        return m_data->getData(CMotorData(TBaseFormMotorPar2::FIRST_FREE_DATUM + row), set)
            .getNumber();
    }
    void storeBits(int bits, int set = 0) const
    {
        ASSERT_EQ(m_data->setData(CMotorData(TBaseFormMotorPar2::BIT_FIELD_DATUM),
                                  CEditValue(bits), set),
                  0);
    }
    int bits(int set = 0) const
    {
        return m_data->getData(CMotorData(TBaseFormMotorPar2::BIT_FIELD_DATUM), set).getInt();
    }
    /// The page on the data set for a motor set; shown, so that it has refilled.
    template <class TPage>
    std::unique_ptr<TPage> makePage(int motor, bool shown) const
    {
        auto form = std::make_unique<TPage>(nullptr, m_data.get());
        EXPECT_EQ(form->setMotorNum(motor), 0);
        if (shown)
            form->show();
        return form;
    }

    static QString freeName(const char *pattern, int row)
    {
        return QString::fromLatin1(pattern).arg(row, 2, 10, QLatin1Char('0'));
    }
    struct sBitAnswer
    {
        int runs = 0;
        QString title;
        int shown = -1;             ///< the bits the dialog showed
    };
    /// Opens the bit assistant and answers it: sets the bits, then OK or Cancel.
    static void runBitAssistant(TBaseFormMotorPar0 &form, sBitAnswer &seen, int bits,
                                bool accept)
    {
        form.setDialogRunner([&seen, bits, accept](QDialog &dialog) {
            ++seen.runs;
            auto *assistant = dynamic_cast<TDlgBitAssistForm *>(&dialog);
            EXPECT_NE(assistant, nullptr);
            if (!assistant)
                return int(QDialog::Rejected);
            dialog.show();
            seen.title = child<QLabel>(dialog, "LabelTitle")->text();
            seen.shown = assistant->bitValue();
            assistant->setBitValue(bits);
            child<QPushButton>(dialog, accept ? "BtnOk" : "BtnCancel")->click();
            return dialog.result();
        });
        child<QToolButton>(form, "BtnBitWizard")->click();
    }

};
