#pragma once

#include "CMotorPageFixture.h"

#include "TBaseFormMotorPar0.h"
#include "TBasePageFrame.h"
#include "TFormMotorPar0431.h"
#include "TFormMotorPar0432.h"
#include "TFormMotorPar0447.h"
#include "TFormMotorPar0518.h"
#include "TFormMotorPar0523.h"

#include "CCustomData.h"
#include "NSDataConst.h"
#include "NSMD_UNI.h"

#include "CEditValue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A data set of a series-80 variant with the fixture catalogue and the shipped motor texts.
// Every motor set holds a name, the thirteen common rows of a real motor, and the value 0 in
// the other motor data from 13 to 33.
class CMotorPar80Fixture : public CMotorPageFixture
{
protected:
    static constexpr int FIRST_OWN_DATUM = 13;
    static constexpr int LAST_OWN_DATUM = 33;

public:
    using FPage = std::function<std::unique_ptr<TBaseFormMotorPar0>(CCustomData *)>;

    template <typename T>
    static FPage factory()
    {
        return [](CCustomData *data) { return std::make_unique<T>(nullptr, data); };
    }

protected:

    void setUpData(int logicCode, const char *article)
    {
        ASSERT_NO_FATAL_FAILURE(CMotorPageFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(setDevice(logicCode));
        ASSERT_NO_FATAL_FAILURE(setArticle(article));
        for (int set = 0; set < TBaseFormMotorPar0::MOTOR_SETS; ++set) {
            // protocol 1 keeps the sensor and the name among these ids
            for (int datum = FIRST_OWN_DATUM; datum <= LAST_OWN_DATUM; ++datum)
                ASSERT_NO_FATAL_FAILURE(storeInt(datum, 0, set));
            ASSERT_EQ(m_data->setUniData(NSMD_UNI::NAME,
                                         CEditValue(QStringLiteral("Drive %1").arg(set + 1)), set),
                      0);
            ASSERT_NO_FATAL_FAILURE(storeCommonRows(set));
        }
        unmark();
    }

    void setArticle(const char *article) const
    {
        ASSERT_EQ(m_data->setData(E_WDUGL_CODE_ART_NUMBER,
                                  CEditValue(QString::fromLatin1(article))),
                  0);
    }
    void storeInt(int datum, int value, int set = 0) const
    {
        ASSERT_EQ(m_data->setData(CMotorData(datum), CEditValue(value), set), 0) << datum;
    }
    void storeReal(int datum, double value, int set = 0) const
    {
        ASSERT_EQ(m_data->setData(CMotorData(datum), CEditValue(value), set), 0) << datum;
    }
    void storeEncoder(int word, int set = 0) const
    {
        ASSERT_EQ(m_data->setUniData(NSMD_UNI::SENSOR, CEditValue(word), set), 0);
    }
    CEditValue stored(int datum, int set = 0) const
    {
        return m_data->getData(CMotorData(datum), set);
    }

    /// The page shown for a motor set, so that its show handler has refilled it.
    template <typename T>
    std::unique_ptr<T> shownPage(int motor = 0) const
    {
        auto form = std::make_unique<T>(nullptr, m_data.get());
        EXPECT_EQ(form->setMotorNum(motor), 0);
        form->show();
        return form;
    }
    std::unique_ptr<TBaseFormMotorPar0> shownPage(const FPage &make, int motor = 0) const
    {
        auto form = make(m_data.get());
        EXPECT_EQ(form->setMotorNum(motor), 0);
        form->show();
        return form;
    }

    using CMotorPageFixture::choose;
    using CMotorPageFixture::commit;
    /// Types the text key by key, as a comma reaches the edit's key handler, and commits it.
    static void type(const QWidget &form, const char *edit, const QString &text)
    {
        auto *line = child<QLineEdit>(form, edit);
        line->clear();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
    }
    /// Chooses the item as the user does; -1 chooses nothing.
    static void choose(const QWidget &form, const char *list, int item)
    {
        choose(child<QComboBox>(form, list), item);
    }
    static int selected(const QWidget &form, const char *list)
    {
        return child<QComboBox>(form, list)->currentIndex();
    }
    static QStringList items(const QWidget &form, const char *list)
    {
        QStringList texts;
        const auto *box = child<QComboBox>(form, list);
        for (int item = 0; item < box->count(); ++item)
            texts << box->itemText(item);
        return texts;
    }
    static bool checked(const QWidget &form, const char *box)
    {
        return child<QCheckBox>(form, box)->isChecked();
    }
    static bool enabled(const QWidget &form, const char *control)
    {
        return child<QWidget>(form, control)->isEnabled();
    }
    /// The export line that starts with the label of the named label control.
    static QString exportLine(const QStringList &lines, const QWidget &form, const char *label)
    {
        const QString caption = child<QLabel>(form, label)->text();
        for (const QString &line : lines) {
            if (line.startsWith(caption + QStringLiteral(":=")))
                return line;
        }
        return {};
    }

};
