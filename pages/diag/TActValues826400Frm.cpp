/*
 * Adds two gauge rows to the actual-values page and fills them from the data model. The
 * constructor makes the rows in the display that the base page built, registers a callback that
 * fills them, and then loads the texts again. After that, numbers arrive through the callback and
 * texts through changeFormTextFile, which lets the base page load the text file first.
 */
#include "TActValues826400Frm.h"

#include "CActValuesDisplay.h"

#include "CCustomData.h"

#include "CGauge.h"

#include <QLabel>

namespace
{
constexpr ERunTimeData E_RNT_VALUE_1 = ERunTimeData(7);
constexpr ERunTimeData E_RNT_VALUE_2 = ERunTimeData(8);
constexpr int NAME_WIDTH = 110;
constexpr int LANGUAGE_BYTE = 0xFF;
constexpr unsigned TEXT_VALUE_1 = 13;
constexpr unsigned TEXT_VALUE_2 = 14;
constexpr unsigned UNIT_VALUES = 8;
} // namespace

TActValues826400Frm::TActValues826400Frm(QWidget *owner, CqvnDeviceOperations *device,
                                         CCustomData *data)
    : TBaseActValuesFrm(owner, device, data)
{
    setObjectName(QStringLiteral("ActValues826400Frm"));
    BackPanel->setNameWidth(NAME_WIDTH);
    const auto row1 = BackPanel->addGaugeRow(
        {"LabelValue1N", "CgValue1", "LabelValue1V", "LabelValue1U"}, VALUE_MAX, false);
    LabelValue1N = row1.name;
    CgValue1 = row1.gauge;
    LabelValue1V = row1.value;
    LabelValue1U = row1.unit;
    const auto row2 = BackPanel->addGaugeRow(
        {"LabelValue2N", "CgValue2", "LabelValue2V", "LabelValue2U"}, VALUE_MAX, false);
    LabelValue2N = row2.name;
    CgValue2 = row2.gauge;
    LabelValue2V = row2.value;
    LabelValue2U = row2.unit;
    // The lambda keeps a plain pointer to this page, so it may run only while the page lives.
    BackPanel->setAfterUpdate([this](const CCustomData &values) { _showFurtherValues(values); });
    // the base constructor could not reach the rows made here
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
}

TActValues826400Frm::~TActValues826400Frm() = default;

int TActValues826400Frm::changeFormTextFile(EGLanguage language)
{
    // The base loads the file that the texts of both rows come from; when that fails, the row
    // labels are left as they are.
    if (TBaseActValuesFrm::changeFormTextFile(language) != 0)
        return 1;
    if (!LabelValue1N)
        return 0;
    const QString main = QStringLiteral("Main");
    const QString unit = QStringLiteral("Unit");
    LabelValue1N->setText(getFormText(main, TEXT_VALUE_1));
    LabelValue2N->setText(getFormText(main, TEXT_VALUE_2));
    LabelValue1U->setText(getFormText(unit, UNIT_VALUES));
    LabelValue2U->setText(getFormText(unit, UNIT_VALUES));
    // Only the low byte of the run-time value is taken as the language: 0x0102 gives 2. Without a
    // data model LANGUAGE_OF_OPTIONS stands in.
    const EGLanguage shown = m_data
        ? EGLanguage(m_data->getRntData(E_RNT_LANGUAGE).getInt() & LANGUAGE_BYTE)
        : LANGUAGE_OF_OPTIONS;
    setFontCharset(this, shown);
    return 0;
}

void TActValues826400Frm::_showFurtherValues(const CCustomData &data)
{
    const int value1 = CActValuesDisplay::magnitude(data.getRntData(E_RNT_VALUE_1).getInt());
    CgValue1->SetProgress(value1);
    LabelValue1V->setText(QString::number(value1));
    const int value2 = CActValuesDisplay::magnitude(data.getRntData(E_RNT_VALUE_2).getInt());
    CgValue2->SetProgress(value2);
    LabelValue2V->setText(QString::number(value2));
}
