/*
 * Lets the user try motor values in the running drive before they are stored. buildRows must come
 * first, as the other methods loop over the rows it creates. An edit turns Send on; Send writes
 * the values to the drive but puts the data model back; Save then stores them in the model and the
 * drive. The state of the two buttons tells hideQuery whether tried values are waiting, and
 * m_trialMotorSet remembers which motor set they went to.
 */
#include "CMeasureTrialValues.h"

#include "TBaseFormTool.h"
#include "TCSpinButton.h"

#include "CCustomData.h"
#include "CqvnDeviceOperations.h"

#include "TKQRealEdit.h"

#include "NMessageBox.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace
{
// The parameter panel: trial edits below the speed row.
constexpr int TRIAL_FIRST_ROW = 2;
constexpr int TRIAL_MAX_LENGTH = 4;
constexpr int TRIAL_DIGITS = 1;
const QString TRIAL_MINIMUM = QStringLiteral("0.0");
const QString TRIAL_MAXIMUM = QStringLiteral("100.0");
const QString TRIAL_MOTOR_MAXIMUM = QStringLiteral("100");
constexpr int HELP_SEND = 12201;
constexpr int HELP_SAVE = 12202;

const QString MAIN = QStringLiteral("Main");
const QString UNIT = QStringLiteral("Unit");
const QString INSTRUCTION = QStringLiteral("Instruction");
constexpr unsigned MAIN_SEND = 20;
constexpr unsigned MAIN_SAVE = 21;
constexpr unsigned INSTRUCTION_LEAVE = 0;
} // namespace

CMeasureTrialValues::CMeasureTrialValues(const sControls &controls, CCustomData *data,
                                         sHost host)
    : m_controls(controls)
    , m_data(data)
    , m_host(std::move(host))
{
}

// Numbers follow the rows already present: the first value becomes EditSetValue1 on grid row 2,
// the second EditSetValue2 on row 3. The connections capture this object, so it must stay in place
// for as long as the edits and spin buttons can send signals.
void CMeasureTrialValues::buildRows(std::span<const sTrialValue> values, TBaseFormTool &keys)
{
    QWidget *panel = m_controls.panel;
    auto *grid = qobject_cast<QGridLayout *>(panel->layout());
    for (const sTrialValue &value : values) {
        const int row = int(m_rows.size());
        const QString number = QString::number(row + 1);
        auto *label = new QLabel(panel);
        label->setObjectName(QStringLiteral("EditSetValue%1L").arg(number));
        auto *edit = new TKQRealEdit(panel);
        edit->setObjectName(QStringLiteral("EditSetValue%1").arg(number));
        edit->SetDigits(TRIAL_DIGITS);
        edit->SetMinRange(TRIAL_MINIMUM);
        edit->SetMaxRange(TRIAL_MAXIMUM);
        edit->setMaxLength(TRIAL_MAX_LENGTH);
        edit->SetValue(0.0);
        edit->installEventFilter(&keys);
        auto *spin = new TCSpinButton(panel);
        spin->setObjectName(QStringLiteral("UpDownSetValue%1").arg(number));
        spin->SetFocusControl(edit);
        auto *unit = new QLabel(panel);
        unit->setObjectName(QStringLiteral("LabelUnit%1").arg(number));
        QObject::connect(spin, &TCSpinButton::UpClick, &keys,
                         [this](TCSpinButton *sender) { OnUpClick(sender); });
        QObject::connect(spin, &TCSpinButton::DownClick, &keys,
                         [this](TCSpinButton *sender) { OnDownClick(sender); });
        QObject::connect(edit, &TKQRealEdit::OnKeyPress, &keys, &TBaseFormTool::OnKeyPress);
        QObject::connect(edit, &TKQRealEdit::OnValueChanged, &keys,
                         [this]() { EditSetValueValueChanged(); });
        // On a panel without a grid layout the row still exists and works, but nothing positions
        // its widgets.
        if (grid) {
            grid->addWidget(label, TRIAL_FIRST_ROW + row, 0);
            grid->addWidget(edit, TRIAL_FIRST_ROW + row, 1);
            grid->addWidget(spin, TRIAL_FIRST_ROW + row, 2);
            grid->addWidget(unit, TRIAL_FIRST_ROW + row, 3);
        }
        m_rows.append({value, label, edit, spin, unit});
    }
}

TKQRealEdit *CMeasureTrialValues::trialEdit(int value) const
{
    // An index outside the rows gives null, so callers can probe for a row.
    return value >= 0 && value < m_rows.size() ? m_rows[value].edit : nullptr;
}

void CMeasureTrialValues::initTexts()
{
    for (const sTrialRow &row : m_rows) {
        row.label->setText(m_host.text(MAIN, row.value.label));
        row.unit->setText(m_host.text(UNIT, row.value.unit));
    }
    m_controls.send->setText(m_host.text(MAIN, MAIN_SEND));
    m_controls.save->setText(m_host.text(MAIN, MAIN_SAVE));
}

void CMeasureTrialValues::setHelpContexts()
{
    TBaseFormTool::setHelpContext(m_controls.send, HELP_SEND);
    TBaseFormTool::setHelpContext(m_controls.save, HELP_SAVE);
    for (const sTrialRow &row : m_rows)
        TBaseFormTool::setHelpContext(row.edit, row.value.help);
}

void CMeasureTrialValues::setMotorRanges()
{
    for (const sTrialRow &row : m_rows)
        row.edit->SetMaxRange(TRIAL_MOTOR_MAXIMUM);
}

void CMeasureTrialValues::loadValues(int motor)
{
    for (const sTrialRow &row : m_rows)
        row.edit->SetValue(m_data->getData(row.value.id, motor).getNumber());
}

QList<CMeasureTrialValues::PrintRow> CMeasureTrialValues::printRows(int modelSet) const
{
    QList<PrintRow> rows;
    for (const sTrialRow &row : m_rows) {
        QString value = row.edit->text();
        // A model datum is rounded and formatted by the edit itself, so the printed value follows
        // the edit's own number format. Without a motor set or a data model the edit's text is
        // used as it stands.
        if (modelSet >= 0 && m_data) {
            const double datum = m_data->getData(row.value.id, modelSet).getNumber();
            value = row.edit->convertValueToString(
                row.edit->roundValue(datum, ERoundType::Nearest));
        }
        rows.append({row.label->text(), value + u' ' + row.unit->text()});
    }
    return rows;
}

bool CMeasureTrialValues::keyDown(QObject *watched, int key)
{
    // The comparison comes first, so the keys of other controls are not touched.
    for (const sTrialRow &row : m_rows)
        if (watched == row.edit && OnKeyDown(watched, key))
            return true;
    return false;
}

bool CMeasureTrialValues::hideQuery()
{
    // Save on with Send off is the state a successful send leaves behind. In other states the page
    // may be left without a question.
    if (!m_controls.save->isEnabled() || m_controls.send->isEnabled())
        return true;
    const EMsgResult answer
        = NMessageBox::show(QCoreApplication::applicationName(),
                            m_host.text(INSTRUCTION, INSTRUCTION_LEAVE),
                            EMsgButtons::YesNoCancel, EMsgIcon::Question);
    if (answer == EMsgResult::Yes) {
        // Goes through the button, so that the page's own click handling runs.
        m_controls.save->click();
        return true;
    }
    // Cancel, or closing the box, keeps the user on the page and changes nothing.
    if (answer != EMsgResult::No)
        return false;
    // The model still holds the stored values, because BtnSendClick put them back after sending.
    // Writing the set again therefore replaces the tried values in the drive.
    const int motor = trialMotorSet();
    const int restored = m_host.runDeviceBatch([motor](CqvnDeviceOperations &device) {
        // A failed write skips the save and makes the batch report a failure.
        if (device.writeMotorDataToDevice(motor) != 0)
            return 1;
        (void)device.saveMotorDataInDevice();
        return 0;
    });
    // The buttons and the recorded motor set stay as they are here, so a later attempt to leave
    // asks again.
    if (restored != 0) {
        // the drive goes on with values that are stored nowhere: say so
        m_host.statusError(STATUS_RESTORE_FAILED);
        return true;
    }
    m_controls.send->setEnabled(false);
    m_controls.save->setEnabled(false);
    setTrialMotorSet(-1);
    return true;
}

void CMeasureTrialValues::_writeTrialValuesToModel(int motor)
{
    for (const sTrialRow &row : m_rows) {
        double number = 0.0;
        // a text outside the edit's range leaves the stored datum as it is
        if (row.edit->GetValue(number) == RE_Error::NoError)
            (void)m_data->setData(row.value.id, CEditValue(number), motor);
    }
}

void CMeasureTrialValues::BtnSendClick()
{
    if (!m_data || m_rows.isEmpty())
        return;
    const int motor = m_host.rntValue(E_RNT_MOTOR_SET);
    // Kept in row order, so that kept[1] belongs to m_rows[1] when the values are put back below.
    QList<CEditValue> kept;
    for (const sTrialRow &row : m_rows)
        kept.append(m_data->getData(row.value.id, motor));
    // The device call gets only a motor number, so the tried values have to be in the model while
    // it runs.
    _writeTrialValuesToModel(motor);
    const int sent = m_host.runDeviceOperation([motor](CqvnDeviceOperations &device) {
        return device.writeMotorDataToDevice(motor);
    });
    // After a failure Send stays on, and the user can try again.
    if (sent == 0) {
        m_controls.send->setEnabled(false);
        m_controls.save->setEnabled(true);
        setTrialMotorSet(motor);
    }
    // Runs after a failed send too, so the model does not keep values that were only tried.
    for (int value = 0; value < m_rows.size(); ++value)
        (void)m_data->setData(m_rows[value].value.id, kept[value], motor);
}

void CMeasureTrialValues::BtnSaveClick()
{
    if (!m_data || m_rows.isEmpty())
        return;
    storeValues([this](int motor) { _writeTrialValuesToModel(motor); },
                [](CqvnDeviceOperations &device, int) { return device.saveMotorDataInDevice(); });
}

void CMeasureTrialValues::storeValues(
    const std::function<void(int motor)> &intoModel,
    const std::function<int(CqvnDeviceOperations &, int motor)> &store)
{
    // Asked before anything is changed: any answer other than going on leaves the model, the drive
    // and the buttons alone.
    const int converter = m_host.askConverterState();
    if (converter != CqvnDeviceOperations::CONVERTER_GO_ON)
        return;
    // Read once, so the model and the drive are given the same set even if the active one changes
    // meanwhile.
    const int motor = trialMotorSet();
    intoModel(motor);
    (void)m_data->setData(E_WDU_MODIFIED, CEditValue(DATA_SET_MODIFIED));
    // The lambda holds a reference to store, so the batch has to call it before it returns.
    const int saved = m_host.runDeviceBatch(
        [&store, motor](CqvnDeviceOperations &device) { return store(device, motor); });
    // After a failure Save stays on and the recorded set is kept, so a second try goes to the same
    // set.
    if (saved == 0) {
        m_controls.save->setEnabled(false);
        setTrialMotorSet(-1);
    }
}

// The drive no longer holds what the edits show, so the values must be sent again before they can
// be saved.
void CMeasureTrialValues::EditSetValueValueChanged()
{
    m_controls.send->setEnabled(true);
    m_controls.save->setEnabled(false);
}

// If the values were sent to set 2 and the drive has since changed to set 3, this still returns 2.
int CMeasureTrialValues::trialMotorSet() const
{
    return m_trialMotorSet >= 0 ? m_trialMotorSet : m_host.rntValue(E_RNT_MOTOR_SET);
}

void CMeasureTrialValues::OnUpClick(QObject *sender)
{
    changeEditValue(_realEditOf(sender), 1.0);
}

void CMeasureTrialValues::OnDownClick(QObject *sender)
{
    changeEditValue(_realEditOf(sender), -1.0);
}

// The four cursor keys count as taken even when the sender has no real-number edit, because
// changeEditValue ignores null.
bool CMeasureTrialValues::OnKeyDown(QObject *sender, int key)
{
    constexpr double PAGE_STEP = 10.0;
    constexpr double LINE_STEP = 1.0;
    TKQRealEdit *edit = _realEditOf(sender);
    switch (key) {
    case Qt::Key_PageUp: changeEditValue(edit, PAGE_STEP); return true;
    case Qt::Key_PageDown: changeEditValue(edit, -PAGE_STEP); return true;
    case Qt::Key_Up: changeEditValue(edit, LINE_STEP); return true;
    case Qt::Key_Down: changeEditValue(edit, -LINE_STEP); return true;
    default: return false;
    }
}

// With limits 0 and 100, a value of 95.5 raised by 10 gives 105.5 and is set to 100; 0.5 lowered
// by 1 gives -0.5 and is set to 0.
void CMeasureTrialValues::changeEditValue(TKQRealEdit *edit, double delta)
{
    if (!edit)
        return;
    double value = edit->GetValue() + delta;
    if (value >= edit->upperLimit())
        value = edit->upperLimit();
    else if (value < edit->lowerLimit())
        value = edit->lowerLimit();
    edit->SetValue(value);
    // Raised by hand with the limited value. For a trial edit this reaches
    // EditSetValueValueChanged, so a step turns Send on even when the value already stood at its
    // limit.
    emit edit->OnValueChanged(edit, value, RE_Error::NoError);
}

// A spin button leads to the edit that buildRows set as its focus control; an edit is returned
// itself. Any other sender, or null, gives null.
TKQRealEdit *CMeasureTrialValues::_realEditOf(QObject *sender)
{
    if (auto *spin = qobject_cast<TCSpinButton *>(sender))
        return qobject_cast<TKQRealEdit *>(spin->FocusControl());
    return qobject_cast<TKQRealEdit *>(sender);
}
