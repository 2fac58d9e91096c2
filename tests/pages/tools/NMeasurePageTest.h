#pragma once

#include "TBaseFormMeasureTool.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

// Steps on a measurement page that its tests share.
namespace NMeasurePageTest
{
/// On the shown page's curves, a recording of an hour started by hand.
inline void recordAnHourByHand(TBaseFormMeasureTool &page)
{
    page.PageCtrlCurve->setCurrentWidget(page.TabSheetCurve);
    if (page.CBAutomatic->isChecked())
        page.CBAutomatic->click();
    page.EditTime->setValue(3600);
    page.BtnStart->click();
    ASSERT_TRUE(page.isSampling());
}
} // namespace NMeasurePageTest
