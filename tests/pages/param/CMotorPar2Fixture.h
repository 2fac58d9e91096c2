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

    using CMotorPageFixture::commit;
    static void commit(const QWidget &form, const char *edit, const QString &text)
    {
        commit(child<QLineEdit>(form, edit), text);
    }
    static QString text(const QWidget &form, const char *edit)
    {
        return child<QLineEdit>(form, edit)->text();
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
    /// Shoots the page at its smallest size, scrolled to the top and to the end, and larger.
    static void shootPage(QWidget &form, const QString &name, bool large)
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
};
