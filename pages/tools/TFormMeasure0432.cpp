#include "TFormMeasure0432.h"

#include "TCSpinButton.h"

#include "CPageRefresh.h"

#include "CPageRect.h"
#include "CPrinterDevice.h"
#include "NReportList.h"

#include "CCustomData.h"
#include "CqvnDeviceOperations.h"

#include "TKQIntEdit.h"
#include "TKQRealEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace
{
constexpr int HELP_SEND = 12201;
constexpr int HELP_SAVE = 12202;
constexpr int HELP_SPEED = 12203;
constexpr int HELP_VALUES[] = {10317, 10318};

constexpr int MAX_LENGTH = 4;
constexpr int DIGITS = 1;
constexpr int FIRST_ROW = 2;
constexpr CMotorData CURRENT_ROW = CMotorData(15);
constexpr CMotorData BITS_ROW = CMotorData(19);
constexpr int CONTROL_BIT = 0x20;
constexpr double ROW_SPACING = 1.5;
const QString LINE_HEIGHT_SAMPLE = QStringLiteral("H!");
constexpr double AXIS_MARGIN = 1.1;
constexpr CMotorData MAXIMUM_SPEED = CMotorData(0);
constexpr CMotorData MAXIMUM_CURRENT = CMotorData(5);

const QString MAIN = QStringLiteral("Main");
const QString UNIT = QStringLiteral("Unit");
const QString MEASURE = QStringLiteral("Measure");
constexpr unsigned MAIN_CURRENT_ROW = 27;
constexpr unsigned MAIN_CONTROL_ROW = 28;
constexpr unsigned UNIT_CURRENT_ROW = 1;
const QString YES = QStringLiteral("Yes");
const QString NO = QStringLiteral("No");
constexpr unsigned MEASURE_PARAMETERS = 1;
constexpr unsigned MAIN_PARAMETERS = 12;
constexpr unsigned MAIN_SPEED = 15;
constexpr unsigned MAIN_VALUES[] = {22, 23};
constexpr unsigned MAIN_SEND = 20;
constexpr unsigned MAIN_SAVE = 21;
constexpr unsigned UNIT_SPEED = 0;
constexpr unsigned UNIT_VALUES[] = {1, 1};
constexpr unsigned MEASURE_TITLES[] = {7, 9};
} // namespace

TFormMeasure0432::TFormMeasure0432(QWidget *owner, CqvnDeviceOperations *device,
                                   CCustomData *data)
    : TBaseFormMeasureTool(owner, device, data)
{
    _buildParameters();
    createGraphs(GRAPHS);
    for (int graph = 0; graph < GRAPHS; ++graph)
        (void)setGraphTitle(graph, getFormText(MEASURE, MEASURE_TITLES[graph]));
    connect(BtnSend, &QPushButton::clicked, this, &TFormMeasure0432::BtnSendClick);
    connect(BtnSave, &QPushButton::clicked, this, &TFormMeasure0432::BtnSaveClick);
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
}

TFormMeasure0432::~TFormMeasure0432() = default;

void TFormMeasure0432::_buildParameters()
{
    auto *grid = qobject_cast<QGridLayout *>(PanelParam->layout());
    TKQRealEdit **edits[] = {&EditSetValue1, &EditSetValue2};
    TCSpinButton **spins[] = {&UpDownSetValue1, &UpDownSetValue2};
    QLabel **labels[] = {&EditSetValue1L, &EditSetValue2L};
    QLabel **units[] = {&LabelUnit1, &LabelUnit2};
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
        connect(edit, &TKQRealEdit::OnKeyPress, this, &TFormMeasure0432::OnKeyPress);
        if (value == 1)
            connect(edit, &TKQRealEdit::OnValueChanged, this,
                    &TFormMeasure0432::EditSetValue2ValueChanged);
        else
            connect(edit, &TKQRealEdit::OnValueChanged, this,
                    &TFormMeasure0432::EditSetValue1ValueChanged);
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

std::array<TKQRealEdit *, TFormMeasure0432::TRIAL_VALUES> TFormMeasure0432::_edits() const
{
    return {EditSetValue1, EditSetValue2};
}

void TFormMeasure0432::_initTexte()
{
    if (!EditSetValue1)
        return;     // the base loads the texts before this page's controls exist
    const auto main = [this](unsigned index) { return getFormText(MAIN, index); };
    const auto unit = [this](unsigned index) { return getFormText(UNIT, index); };
    PanelParamTitle->setText(main(MAIN_PARAMETERS));
    EditSetSpeedL->setText(main(MAIN_SPEED));
    LabelUnitSpeed->setText(unit(UNIT_SPEED));
    QLabel *labels[] = {EditSetValue1L, EditSetValue2L};
    QLabel *units[] = {LabelUnit1, LabelUnit2};
    for (int value = 0; value < TRIAL_VALUES; ++value) {
        labels[value]->setText(main(MAIN_VALUES[value]));
        units[value]->setText(unit(UNIT_VALUES[value]));
    }
    BtnSend->setText(main(MAIN_SEND));
    BtnSave->setText(main(MAIN_SAVE));
    for (int graph = 0; graph < GRAPHS; ++graph)
        (void)setGraphTitle(graph, getFormText(MEASURE, MEASURE_TITLES[graph]));
}

void TFormMeasure0432::_setHelpContext()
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

void TFormMeasure0432::showEvent(QShowEvent *event)
{
    TBaseFormMeasureTool::showEvent(event);
    FormShow();
}

void TFormMeasure0432::hideEvent(QHideEvent *event)
{
    FormHide();
    TBaseFormMeasureTool::hideEvent(event);
}

bool TFormMeasure0432::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto edits = _edits();
        if (std::find(edits.begin(), edits.end(), watched) != edits.end()
            && OnKeyDown(watched, static_cast<QKeyEvent *>(event)->key()))
            return true;
    }
    return TBaseFormMeasureTool::eventFilter(watched, event);
}

void TFormMeasure0432::FormShow()
{
    const int motor = rntValue(E_RNT_MOTOR_SET);
    setMotorList();
    CbActMotor->setCurrentIndex(motor);
    changedMotor(motor);
    TimerUpdate->start();
}

void TFormMeasure0432::changedMotor(int motor)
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

void TFormMeasure0432::TimerUpdateTimer()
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
    (void)setLimitsLeftAxis(1, 0.0, m_data->getData(MAXIMUM_CURRENT, motor).getNumber());
}

void TFormMeasure0432::TimerDataTimer()
{
    if (!m_data) {
        recordSample({});
        return;
    }
    recordSample({m_data->getRntData(E_RNT_CURRENT).getNumber()});
}

void TFormMeasure0432::_writeEditsToModel(int motor)
{
    const auto edits = _edits();
    for (int value = 0; value < TRIAL_VALUES; ++value) {
        double number = 0.0;
        // a text outside the edit's range leaves the stored datum as it is
        if (edits[value]->GetValue(number) == RE_Error::NoError)
            (void)m_data->setData(TRIAL_IDS[value], CEditValue(number), motor);
    }
}

void TFormMeasure0432::BtnSendClick()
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

void TFormMeasure0432::BtnSaveClick()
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

void TFormMeasure0432::EditSetValue1ValueChanged()
{
    BtnSend->setEnabled(true);
    BtnSave->setEnabled(false);
}

void TFormMeasure0432::EditSetValue2ValueChanged()
{
    BtnSend->setEnabled(true);
    BtnSave->setEnabled(false);
}

QList<std::pair<QString, QString>> TFormMeasure0432::_editRows() const
{
    QList<std::pair<QString, QString>> rows{
        {EditSetSpeedL->text(), EditSetSpeed->text() + u' ' + LabelUnitSpeed->text()}};
    const QLabel *labels[] = {EditSetValue1L, EditSetValue2L};
    const QLabel *units[] = {LabelUnit1, LabelUnit2};
    const auto edits = _edits();
    for (int value = 0; value < TRIAL_VALUES; ++value)
        rows.append({labels[value]->text(), edits[value]->text() + u' ' + units[value]->text()});
    return rows;
}

int TFormMeasure0432::setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y)
{
    if (!printer || !page)
        return 1;
    QList<std::pair<QString, QString>> rows = _editRows();
    if (m_data) {
        const int motor = rntValue(E_RNT_MOTOR_SET);
        const double current = m_data->getData(CURRENT_ROW, motor).getNumber();
        const int bits = int(m_data->getData(BITS_ROW, motor).getNumber());
        const bool control = (bits & CONTROL_BIT) != 0;
        rows.append({getFormText(MAIN, MAIN_CURRENT_ROW),
                     QString::number(current, 'f', 1) + u' '
                         + getFormText(UNIT, UNIT_CURRENT_ROW)});
        rows.append({getFormText(MAIN, MAIN_CONTROL_ROW), control ? YES : NO});
    }
    const int step = int(ROW_SPACING * printer->textHeight(LINE_HEIGHT_SAMPLE));
    for (int row = 0; row < rows.size(); ++row) {
        if (row > 0)
            y += step;
        (void)drawParamOnPrinter(printer, page, y, rows[row].first, rows[row].second);
    }
    return 0;
}

int TFormMeasure0432::_getParmPrintList(QStringList *list)
{
    if (!list)
        return 1;
    *list << getFormText(MEASURE, MEASURE_PARAMETERS) + u'=' + NReportList::TITLE_1;
    for (const auto &[label, value] : _editRows())
        *list << label + u'=' + value;
    return 0;
}
