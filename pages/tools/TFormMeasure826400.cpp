/*
 * Lets the user try a motor phase in the running drive and then store it, next to five measured
 * curves. A motor change reads the stored phase and sets a window around it; the buttons move the
 * edit inside that window, Send passes the edit's value to the device, and Save writes it to the
 * data model and the drive. The edit holds the phase being tried, while m_storedPhase keeps the
 * one read from the model. The window limits are shared by the motor change, the buttons and Send.
 */
#include "TFormMeasure826400.h"

#include "TCSpinButton.h"

#include "CCustomData.h"
#include "CEditValue.h"
#include "CqvnDeviceOperations.h"

#include "TKQIntEdit.h"

#include <QByteArray>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace
{
constexpr int PHASE_ROW = 2;
constexpr CMotorData MAXIMUM_CURRENT = CMotorData(4);
constexpr int PHASE_HIGH_BYTE = 1;
constexpr int PHASE_LOW_BYTE = 2;
constexpr int SHOWN_CURVES = 3;
constexpr unsigned MEASURE_TITLES[] = {7, 8, 9, 10, 11};

const QString MAIN = QStringLiteral("Main");
const QString UNIT = QStringLiteral("Unit");
constexpr unsigned MAIN_PHASE = 29;
constexpr unsigned UNIT_PHASE = 3;
} // namespace

TFormMeasure826400::TFormMeasure826400(QWidget *owner, CqvnDeviceOperations *device,
                                       CCustomData *data)
    : TBaseFormMeasureTool(owner, device, data)
{
    _buildPhase();
    buildVariantGraphs(MEASURE_TITLES, GRAPHS, SHOWN_CURVES);
    (void)hideGraph(3);
    (void)hideGraph(4);
    setMaxVoltage(wduValue(E_WDU_VOLTAGE_BASE));
    // Texts are loaded after _buildPhase, because _initTexte returns early while EditSetPhase is
    // still null and the phase labels would stay empty.
    changeFormTextFile(LANGUAGE_OF_OPTIONS);
}

TFormMeasure826400::~TFormMeasure826400() = default;

void TFormMeasure826400::_buildPhase()
{
    LabelSetPhaseN = new QLabel(PanelParam);
    LabelSetPhaseN->setObjectName(QStringLiteral("LabelSetPhaseN"));
    EditSetPhase = new TKQIntEdit(PanelParam);
    EditSetPhase->setObjectName(QStringLiteral("EditSetPhase"));
    EditSetPhase->SetMaxRange(FULL_CIRCLE);
    EditSetPhase->SetValue(0);
    // only the buttons change the phase
    EditSetPhase->setReadOnly(true);
    UpDownPhase = new TCSpinButton(PanelParam);
    UpDownPhase->setObjectName(QStringLiteral("UpDownPhase"));
    UpDownPhase->SetFocusControl(EditSetPhase);
    LabelSetPhaseU = new QLabel(PanelParam);
    LabelSetPhaseU->setObjectName(QStringLiteral("LabelSetPhaseU"));
    connect(EditSetPhase, &TKQIntEdit::OnValueChanged, this,
            &TFormMeasure826400::EditSetPhaseValueChanged);
    connect(UpDownPhase, &TCSpinButton::UpClick, this, &TFormMeasure826400::UpDownPhaseUpClick);
    connect(UpDownPhase, &TCSpinButton::DownClick, this,
            &TFormMeasure826400::UpDownPhaseDownClick);
    // The phase controls take a row in the panel's existing grid. With another kind of layout they
    // are created but not placed in it.
    if (auto *grid = qobject_cast<QGridLayout *>(PanelParam->layout())) {
        grid->addWidget(LabelSetPhaseN, PHASE_ROW, 0);
        grid->addWidget(EditSetPhase, PHASE_ROW, 1);
        grid->addWidget(UpDownPhase, PHASE_ROW, 2);
        grid->addWidget(LabelSetPhaseU, PHASE_ROW, 3);
    }
}

void TFormMeasure826400::_initTexte()
{
    if (!EditSetPhase)
        return;     // the base loads the texts before this page's controls exist
    initVariantTexte();
    LabelSetPhaseN->setText(getFormText(MAIN, MAIN_PHASE));
    LabelSetPhaseU->setText(getFormText(UNIT, UNIT_PHASE));
}

void TFormMeasure826400::FormShow()
{
    showActiveMotor();
}

void TFormMeasure826400::changedMotor(int motor)
{
    _changeMotor(motor);
}

void TFormMeasure826400::_changeMotor(int motor)
{
    if (!m_data)
        return;
    // Read once and copied into both callbacks, so that the window and the edit start from the
    // same number.
    const int phase = int(m_data->getData(PHASE, motor).getNumber());
    reloadMotorValues(
        motor, [this, phase]() { _setPhaseMinMax(phase); },
        [this, phase]() {
            m_storedPhase = phase;
            EditSetPhase->SetValue(phase);
        });
    _setDirectionImage(rntValue(E_RNT_DIRECTION));
}

void TFormMeasure826400::TimerUpdateTimer()
{
    pollFiveCurves(MAXIMUM_CURRENT);
}

void TFormMeasure826400::TimerDataTimer()
{
    recordFiveCurves();
}

// Near the ends of the circle the window wraps and the minimum is larger than the maximum, which
// _setPhaseValue uses to recognise it. Phase 100 gives 90 to 110, phase 355 gives 345 to 5, and
// phase 5 gives 355 to 15. Phase 350 does not wrap: 360 is still allowed as a maximum.
void TFormMeasure826400::_setPhaseMinMax(int phase)
{
    if (phase + _mMAXDIFF > FULL_CIRCLE) {
        m_phaseMaximum = phase + _mMAXDIFF - FULL_CIRCLE;
        m_phaseMinimum = phase - _mMAXDIFF;
        return;
    }
    m_phaseMaximum = phase + _mMAXDIFF;
    m_phaseMinimum = phase - _mMAXDIFF;
    if (m_phaseMinimum < 0)
        m_phaseMinimum += FULL_CIRCLE;
}

// Brings the number into the circle first, since the window test expects that: stepping down from
// 0 gives -1, which becomes 359. One correction by a full circle is enough for button steps. In
// the wrapped window 345 to 5, a phase of 6 goes back to 5 and 344 goes up to 345.
void TFormMeasure826400::_setPhaseValue(int phase)
{
    if (phase > FULL_CIRCLE)
        phase -= FULL_CIRCLE;
    if (phase < 0)
        phase += FULL_CIRCLE;
    if (m_phaseMaximum >= m_phaseMinimum) {
        phase = std::clamp(phase, m_phaseMinimum, m_phaseMaximum);
    } else if (phase > m_phaseMaximum && phase < m_phaseMinimum) {
        // outside a window that wraps: the nearer end, the maximum when both are as far
        phase = m_phaseMinimum - phase < phase - m_phaseMaximum ? m_phaseMinimum : m_phaseMaximum;
    }
    EditSetPhase->SetValue(phase);
    BtnSend->setEnabled(true);
}

void TFormMeasure826400::EditSetPhaseValueChanged()
{
    _selectPhaseText();
}

void TFormMeasure826400::UpDownPhaseUpClick()
{
    _setPhaseValue(EditSetPhase->GetValue() + _mUPDOWNSTEP_WIDTH);
    _selectPhaseText();
}

void TFormMeasure826400::UpDownPhaseDownClick()
{
    _setPhaseValue(EditSetPhase->GetValue() - _mUPDOWNSTEP_WIDTH);
    _selectPhaseText();
}

void TFormMeasure826400::_selectPhaseText()
{
    EditSetPhase->selectAll();
}

void TFormMeasure826400::BtnSendClick()
{
    if (!m_data)
        return;
    const int phase = EditSetPhase->GetValue();
    QByteArray data(CqvnDeviceOperations::COMM_DEBUGDATA_LENGTH, '\0');
    // The phase travels with its high byte first: 300 is 0x012C, so 0x01 goes to byte 1 and 0x2C
    // to byte 2. The other bytes stay zero.
    data[PHASE_HIGH_BYTE] = char((phase >> 8) & 0xFF);
    data[PHASE_LOW_BYTE] = char(phase & 0xFF);
    const int sent = runDeviceOperation(m_device, [&data](CqvnDeviceOperations &device) {
        QByteArray answer;
        int length = 0;
        return device.setMeasureData(data, &answer, length);
    });
    // After a failed send the window and the buttons stay as they were.
    if (sent != 0)
        return;
    // The window is centred on the phase just sent, so after sending 110 the buttons reach from
    // 100 to 120.
    _setPhaseMinMax(phase);
    BtnSend->setEnabled(true);
    BtnSave->setEnabled(true);
    setTrialMotorSet(rntValue(E_RNT_MOTOR_SET));
}

void TFormMeasure826400::BtnSaveClick()
{
    if (!m_data)
        return;
    storeTrialValues(
        [this](int motor) {
            (void)m_data->setData(PHASE, CEditValue(double(EditSetPhase->GetValue())), motor);
        },
        [](CqvnDeviceOperations &device, int motor) {
            // The drive is told to save only after the write has returned 0; otherwise the write's
            // own result is passed back.
            const int written = device.writeMotorDataToDevice(motor);
            return written != 0 ? written : device.saveMotorDataInDevice();
        });
}

QList<TBaseFormMeasureTool::PrintRow> TFormMeasure826400::_printRows() const
{
    QList<PrintRow> rows = trialPrintRows();
    // The edit's text is printed when it belongs to the recorded set, and also without a data
    // model, since the other branch reads the phase from m_data.
    const QString phase
        = valuesShowRecordedSet() || !m_data
              ? EditSetPhase->text()
              : QString::number(int(m_data->getData(PHASE, recordedMotorSet()).getNumber()));
    rows.append({LabelSetPhaseN->text(), phase + u' ' + LabelSetPhaseU->text()});
    return rows;
}

int TFormMeasure826400::setParamToPrinter(CPrinterDevice *printer, CPageRect *page, int &y)
{
    return printParamRows(printer, page, y, _printRows());
}

int TFormMeasure826400::_getParmPrintList(QStringList *list)
{
    return appendParmLines(list, _printRows());
}
