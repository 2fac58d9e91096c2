#include "TFormMeasure800523.h"

#include "TCSpinButton.h"

#include "CPageRefresh.h"

#include "CPageRect.h"
#include "CPrinterDevice.h"
#include "NReportList.h"

#include "CCustomData.h"
#include "CqvnDeviceOperations.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace
{
constexpr int HELP_SEND = 12201;
constexpr int HELP_SAVE = 12202;
constexpr int HELP_SPEED = 12203;
constexpr int HELP_VALUES[] = {10317, 10318, 10319};

constexpr int MAX_LENGTH = 4;
constexpr int DIGITS = 1;
constexpr int FIRST_ROW = 2;
constexpr CMotorData RATED_CURRENT_ROW = CMotorData(16);
constexpr CMotorData GAIN_ROW = CMotorData(17);
constexpr CMotorData BITS_ROW = CMotorData(33);
constexpr int MAGNETISING_SHIFT = 3;
constexpr int MAGNETISING_MASK = 3;
constexpr int GAIN_TEXTS[] = {2, 0, 3, 1};
constexpr double ROW_SPACING = 1.5;
const QString LINE_HEIGHT_SAMPLE = QStringLiteral("H!");
constexpr double AXIS_MARGIN = 1.1;
constexpr double PERCENT_AXIS = 110.0;
constexpr CMotorData MAXIMUM_SPEED = CMotorData(0);
constexpr CMotorData MAXIMUM_CURRENT = CMotorData(4);
constexpr ERunTimeData OUTPUT_VOLTAGE = E_RNT_VOLTAGE;
constexpr ERunTimeData RUN_TIME_7 = ERunTimeData(7);

const QString MAIN = QStringLiteral("Main");
const QString UNIT = QStringLiteral("Unit");
const QString MEASURE = QStringLiteral("Measure");
const QString MAGNETISING = QStringLiteral("MagnConstant");
const QString GAIN = QStringLiteral("GainCurrCtrl");
constexpr unsigned MAIN_CURRENT_ROW = 24;
constexpr unsigned MAIN_MAGNETISING_ROW = 25;
constexpr unsigned MAIN_GAIN_ROW = 26;
constexpr unsigned UNIT_CURRENT_ROW = 2;
constexpr unsigned MEASURE_PARAMETERS = 1;
constexpr unsigned MAIN_PARAMETERS = 12;
constexpr unsigned MAIN_SPEED = 15;
constexpr unsigned MAIN_VALUES[] = {16, 17, 18};
constexpr unsigned MAIN_SEND = 20;
constexpr unsigned MAIN_SAVE = 21;
constexpr unsigned UNIT_SPEED = 0;
constexpr unsigned UNIT_VALUES[] = {1, 1, 1};
constexpr unsigned MEASURE_TITLES[] = {7, 8, 9, 10, 11};
} // namespace

TFormMeasure800523::TFormMeasure800523(QWidget *owner, CqvnDeviceOperations *device,
                                       CCustomData *data)
    : TBaseFormMeasureTool(owner, device, data)
{
    _buildParameters();
    createGraphs(GRAPHS);
    for (int graph = 0; graph < GRAPHS; ++graph)
        (void)setGraphTitle(graph, getFormText(MEASURE, MEASURE_TITLES[graph]));
    (void)hideGraph(3);
    (void)hideGraph(4);
    setMaxVoltage(wduValue(E_WDU_VOLTAGE_BASE));
    GBCurves->show();
    QCheckBox *boxes[] = {CheckCurve1, CheckCurve2, CheckCurve3, CheckCurve4, CheckCurve5};
    for (int box = 0; box < GRAPHS; ++box) {
        boxes[box]->setChecked(box < 3);
        connect(boxes[box], &QCheckBox::clicked, this, [this, box]() { CheckCurveClick(box + 1); });
    }
    connect(BtnSend, &QPushButton::clicked, this, &TFormMeasure800523::BtnSendClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFormMeasure800523::BtnSaveClick);
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
}

TFormMeasure800523::~TFormMeasure800523() = default;

void TFormMeasure800523::_buildParameters()
{
    auto *grid = qobject_cast<QGridLayout *>(PanelParam->layout());
    TKQRealEdit **edits[] = {&EditSetValue1, &EditSetValue2, &EditSetValue3};
    TCSpinButton **spins[] = {&UpDownSetValue1, &UpDownSetValue2, &UpDownSetValue3};
    QLabel **labels[] = {&EditSetValue1L, &EditSetValue2L, &EditSetValue3L};
    QLabel **units[] = {&LabelUnit1, &LabelUnit2, &LabelUnit3};
    for (int value = 0; value < TRIAL_VALUES; ++value) {
        const QString number = QString::number(value + 1);
        auto *label = new QLabel(PanelParam);
        label->setObjectName(QStringLiteral("EditSetValue%1L").arg(number));
        auto *edit = new TKQRealEdit(PanelParam);
        edit->setObjectName(QStringLiteral("EditSetValue%1").arg(number));
        edit->SetDigits(DIGITS);
        edit->SetMinRange(QStringLiteral("0.0"));
        edit->SetMaxRange(QStringLiteral("100.0"));
        edit->setMaxLength(MAX_LENGTH);
        edit->SetValue(0.0);
        edit->installEventFilter(this);
        auto *spin = new TCSpinButton(PanelParam);
        spin->setObjectName(QStringLiteral("UpDownSetValue%1").arg(number));
        spin->SetFocusControl(edit);
        auto *unit = new QLabel(PanelParam);
        unit->setObjectName(QStringLiteral("LabelUnit%1").arg(number));
        connect(spin, &TCSpinButton::UpClick, this,
                [this](TCSpinButton *sender) { OnUpClick(sender); });
        connect(spin, &TCSpinButton::DownClick, this,
                [this](TCSpinButton *sender) { OnDownClick(sender); });
        connect(edit, &TKQRealEdit::OnKeyPress, this, &TFormMeasure800523::OnKeyPress);
        // edit 3 shares the handler of edit 1
        if (value == 1)
            connect(edit, &TKQRealEdit::OnValueChanged, this,
                    &TFormMeasure800523::EditSetValue2ValueChanged);
        else
            connect(edit, &TKQRealEdit::OnValueChanged, this,
                    &TFormMeasure800523::EditSetValue1ValueChanged);
        if (grid) {
            grid->addWidget(label, FIRST_ROW + value, 0);
            grid->addWidget(edit, FIRST_ROW + value, 1);
            grid->addWidget(spin, FIRST_ROW + value, 2);
            grid->addWidget(unit, FIRST_ROW + value, 3);
        }
        *edits[value] = edit;
        *spins[value] = spin;
        *labels[value] = label;
        *units[value] = unit;
    }
}

std::array<TKQRealEdit *, TFormMeasure800523::TRIAL_VALUES> TFormMeasure800523::_edits() const
{
    return {EditSetValue1, EditSetValue2, EditSetValue3};
}

void TFormMeasure800523::_initTexte()
{
    if (!EditSetValue1)
        return;     // the base loads the texts before this page's controls exist
    const auto main = [this](unsigned index) { return getFormText(MAIN, index); };
    const auto unit = [this](unsigned index) { return getFormText(UNIT, index); };
    PanelParamTitle->setText(main(MAIN_PARAMETERS));
    EditSetSpeedL->setText(main(MAIN_SPEED));
    LabelUnitSpeed->setText(unit(UNIT_SPEED));
    QLabel *labels[] = {EditSetValue1L, EditSetValue2L, EditSetValue3L};
    QLabel *units[] = {LabelUnit1, LabelUnit2, LabelUnit3};
    for (int value = 0; value < TRIAL_VALUES; ++value) {
        labels[value]->setText(main(MAIN_VALUES[value]));
        units[value]->setText(unit(UNIT_VALUES[value]));
    }
    BtnSend->setText(main(MAIN_SEND));
    BtnSave->setText(main(MAIN_SAVE));
    QCheckBox *boxes[] = {CheckCurve1, CheckCurve2, CheckCurve3, CheckCurve4, CheckCurve5};
    for (int graph = 0; graph < GRAPHS; ++graph) {
        const QString title = getFormText(MEASURE, MEASURE_TITLES[graph]);
        (void)setGraphTitle(graph, title);
        boxes[graph]->setText(title);
    }
}

void TFormMeasure800523::_setHelpContext()
{
    if (!EditSetValue1)
        return;
    setHelpContext(BtnSend, HELP_SEND);
    setHelpContext(BtnSave, HELP_SAVE);
    setHelpContext(EditSetSpeed, HELP_SPEED);
    const auto edits = _edits();
    for (int value = 0; value < TRIAL_VALUES; ++value)
        setHelpContext(edits[value], HELP_VALUES[value]);
}

void TFormMeasure800523::showEvent(QShowEvent *event)
{
    TBaseFormMeasureTool::showEvent(event);
    FormShow();
}

void TFormMeasure800523::hideEvent(QHideEvent *event)
{
    FormHide();
    TBaseFormMeasureTool::hideEvent(event);
}

bool TFormMeasure800523::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto edits = _edits();
        if (std::find(edits.begin(), edits.end(), watched) != edits.end()
            && OnKeyDown(watched, static_cast<QKeyEvent *>(event)->key()))
            return true;
    }
    return TBaseFormMeasureTool::eventFilter(watched, event);
}

void TFormMeasure800523::FormShow()
{
    const int motor = rntValue(E_RNT_MOTOR_SET);
    setMotorList();
    CbActMotor->setCurrentIndex(motor);
    changedMotor(motor);
    TimerUpdate->start();
}

void TFormMeasure800523::changedMotor(int motor)
{
    if (!m_data)
        return;
    EditSetSpeed->SetMaxRange(int(m_data->getData(MAXIMUM_SPEED, motor).getNumber()));
    const auto edits = _edits();
    for (TKQRealEdit *edit : edits)
        edit->SetMaxRange(QStringLiteral("100"));
    const bool sendEnabled = BtnSend->isEnabled();
    const bool saveEnabled = BtnSave->isEnabled();
    if (!saveEnabled) {
        for (int value = 0; value < TRIAL_VALUES; ++value)
            edits[value]->SetValue(m_data->getData(TRIAL_IDS[value], motor).getNumber());
        if (EditSetSpeed->GetValue() == 0)
            EditSetSpeed->SetValue(EditSetSpeed->MaxRange() / 2);
        setGraphScale(rntValue(E_RNT_MOTOR_SET));
    }
    BtnSend->setEnabled(sendEnabled);
    BtnSave->setEnabled(saveEnabled);
}

void TFormMeasure800523::TimerUpdateTimer()
{
    const bool speedFromPc = wduValue(E_WDU_ADV_SOURCE_SPEED_REFERENCE) != 0;
    TBaseFormMeasureTool::TimerUpdateTimer();
    if (rntValue(E_RNT_ONLINE) == 1) {
        EditSetSpeed->setEnabled(rntValue(E_RNT_DRIVE_RUNNING) != 1 && speedFromPc);
        if (!speedFromPc)
            EditSetSpeed->SetValue(rntValue(E_RNT_SPEED_REFERENCE));
    }
    if (drawMeasureValues(GRAPHS) != 0 || !m_data)
        return;
    const double speed = speedFromPc ? EditSetSpeed->GetValue() : EditSetSpeed->MaxRange();
    (void)setLimitsLeftAxis(0, 0.0, AXIS_MARGIN * speed);
    const int motor = std::max(0, CbActMotor->currentIndex());
    (void)setLimitsLeftAxis(1, 0.0, PERCENT_AXIS);
    (void)setLimitsLeftAxis(2, 0.0, m_data->getData(MAXIMUM_CURRENT, motor).getNumber());
    (void)setLimitsLeftAxis(3, 0.0, PERCENT_AXIS);
    (void)setLimitsLeftAxis(4, 0.0, PERCENT_AXIS);
}

void TFormMeasure800523::TimerDataTimer()
{
    if (!m_data) {
        recordSample({});
        return;
    }
    recordSample({m_data->getRntData(E_RNT_CURVE_VALUE).getNumber(),
                  m_data->getRntData(E_RNT_CURRENT).getNumber(),
                  double(getPercentVoltage(rntValue(OUTPUT_VOLTAGE))),
                  m_data->getRntData(RUN_TIME_7).getNumber()});
}

void TFormMeasure800523::_writeEditsToModel(int motor)
{
    const auto edits = _edits();
    for (int value = 0; value < TRIAL_VALUES; ++value) {
        double number = 0.0;
        // a text outside the edit's range leaves the stored datum as it is
        if (edits[value]->GetValue(number) == RE_Error::NoError)
            (void)m_data->setData(TRIAL_IDS[value], CEditValue(number), motor);
    }
}

void TFormMeasure800523::BtnSendClick()
{
    if (!m_data)
        return;
    const int motor = rntValue(E_RNT_MOTOR_SET);
    std::array<CEditValue, TRIAL_VALUES> kept;
    for (int value = 0; value < TRIAL_VALUES; ++value)
        kept[value] = m_data->getData(TRIAL_IDS[value], motor);
    _writeEditsToModel(motor);
    const int sent = runDeviceOperation(m_device, [motor](CqvnDeviceOperations &device) {
        return device.writeMotorDataToDevice(motor);
    });
    if (sent == 0) {
        BtnSend->setEnabled(false);
        BtnSave->setEnabled(true);
        setTrialMotorSet(motor);
    }
    for (int value = 0; value < TRIAL_VALUES; ++value)
        (void)m_data->setData(TRIAL_IDS[value], kept[value], motor);
}

void TFormMeasure800523::BtnSaveClick()
{
    if (!m_data)
        return;
    const int converter = runDeviceOperation(m_device, [](CqvnDeviceOperations &device) {
        return device.askForConverterState();
    });
    if (converter != CqvnDeviceOperations::CONVERTER_GO_ON)
        return;
    _writeEditsToModel(trialMotorSet());
    (void)m_data->setData(E_WDU_MODIFIED, CEditValue(DATA_SET_MODIFIED));
    const int saved = runDeviceOperation(m_device, [](CqvnDeviceOperations &device) {
        return device.saveMotorDataInDevice();
    });
    if (saved == 0) {
        BtnSave->setEnabled(false);
        setTrialMotorSet(-1);
    }
}

void TFormMeasure800523::EditSetValue1ValueChanged()
{
    BtnSend->setEnabled(true);
    BtnSave->setEnabled(false);
}

void TFormMeasure800523::EditSetValue2ValueChanged()
{
    BtnSend->setEnabled(true);
    BtnSave->setEnabled(false);
}

void TFormMeasure800523::CheckCurveClick(int box)
{
    QCheckBox *boxes[] = {CheckCurve1, CheckCurve2, CheckCurve3, CheckCurve4, CheckCurve5};
    if (box < 1 || box > GRAPHS)
        return;
    if (boxes[box - 1]->isChecked())
        (void)showGraph(box - 1);
    else
        (void)hideGraph(box - 1);
    PageCtrlCurveResize();
}

int TFormMeasure800523::gainTextIndex(int datum)
{
    return datum >= 0 && datum < int(std::size(GAIN_TEXTS)) ? GAIN_TEXTS[datum] : 0;
}

QList<std::pair<QString, QString>> TFormMeasure800523::_editRows() const
{
    QList<std::pair<QString, QString>> rows{
        {EditSetSpeedL->text(), EditSetSpeed->text() + u' ' + LabelUnitSpeed->text()}};
    const QLabel *labels[] = {EditSetValue1L, EditSetValue2L, EditSetValue3L};
    const QLabel *units[] = {LabelUnit1, LabelUnit2, LabelUnit3};
    const auto edits = _edits();
    for (int value = 0; value < TRIAL_VALUES; ++value)
        rows.append({labels[value]->text(), edits[value]->text() + u' ' + units[value]->text()});
    return rows;
}

int TFormMeasure800523::setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y)
{
    if (!printer || !page)
        return 1;
    QList<std::pair<QString, QString>> rows = _editRows();
    if (m_data) {
        const int motor = rntValue(E_RNT_MOTOR_SET);
        const double current = m_data->getData(RATED_CURRENT_ROW, motor).getNumber();
        const int bits = int(m_data->getData(BITS_ROW, motor).getNumber());
        rows.append({getFormText(MAIN, MAIN_CURRENT_ROW),
                     QString::number(current, 'f', 1) + u' '
                         + getFormText(UNIT, UNIT_CURRENT_ROW)});
        rows.append({getFormText(MAIN, MAIN_MAGNETISING_ROW),
                     getFormText(MAGNETISING,
                                 unsigned((bits >> MAGNETISING_SHIFT) & MAGNETISING_MASK))});
        rows.append({getFormText(MAIN, MAIN_GAIN_ROW),
                     getFormText(GAIN, unsigned(gainTextIndex(
                                           int(m_data->getData(GAIN_ROW, motor).getNumber()))))});
    }
    const int step = int(ROW_SPACING * printer->textHeight(LINE_HEIGHT_SAMPLE));
    for (int row = 0; row < rows.size(); ++row) {
        if (row > 0)
            y += step;
        (void)drawParamOnPrinter(printer, page, y, rows[row].first, rows[row].second);
    }
    return 0;
}

int TFormMeasure800523::_getParmPrintList(QStringList *list)
{
    if (!list)
        return 1;
    *list << getFormText(MEASURE, MEASURE_PARAMETERS) + u'=' + NReportList::TITLE_1;
    for (const auto &[label, value] : _editRows())
        *list << label + u'=' + value;
    return 0;
}
