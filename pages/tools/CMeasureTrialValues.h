#pragma once

#include "qvntoolforms_export.h"

#include "NSDataConst.h"

#include <QList>
#include <QString>

#include <functional>
#include <span>
#include <utility>

class CCustomData;
class CqvnDeviceOperations;
class QLabel;
class QObject;
class QPushButton;
class QWidget;
class TBaseFormTool;
class TCSpinButton;
class TKQRealEdit;

// The motor values a measurement page lets the user try in the running drive: their edit
// rows, Send (tried in the drive, the data model keeps the stored values), Save (stored and
// persisted in the drive), and the question on leaving while tried values wait.
class QVNTOOLFORMS_EXPORT CMeasureTrialValues
{
public:
    /// The status text of a failed restore on leaving.
    static constexpr int STATUS_RESTORE_FAILED = 9;
    /// The modified marker of the data set (device parameter 20, low byte).
    static constexpr int DATA_SET_MODIFIED = 127;

    /// A motor datum the user may try in the running drive: its edit's label and unit
    /// ("Main" and "Unit" texts) and its help number.
    struct sTrialValue
    {
        CMotorData id;
        unsigned label;
        unsigned unit;
        int help;
    };
    using PrintRow = std::pair<QString, QString>;
    using FDeviceCall = std::function<int(CqvnDeviceOperations &)>;

    /// The controls it works on; the page owns them.
    struct sControls
    {
        QWidget *panel = nullptr;               ///< the parameter panel with its grid
        QPushButton *send = nullptr;
        QPushButton *save = nullptr;
    };
    /// What it asks of its page.
    struct sHost
    {
        std::function<int(int id)> rntValue;
        std::function<QString(const QString &section, unsigned index)> text;
        /// A device call through the page's device-operation gate: its result.
        std::function<int(const FDeviceCall &call)> runDeviceOperation;
        /// Several device calls through the gate in one section that holds the link.
        std::function<int(const FDeviceCall &calls)> runDeviceBatch;
        std::function<int()> askConverterState;
        /// A status text in the error state.
        std::function<void(int index)> statusError;
    };

    CMeasureTrialValues(const sControls &controls, CCustomData *data, sHost host);

    /// The edit rows EditSetValue1.. in the parameter panel; the page filters their keys
    /// and handles their typed characters.
    void buildRows(std::span<const sTrialValue> values, TBaseFormTool &keys);
    TKQRealEdit *trialEdit(int value) const;
    int count() const { return int(m_rows.size()); }
    /// The rows' labels and units, Send and Save.
    void initTexts();
    void setHelpContexts();
    /// The edits' ranges for a motor set, then their values from it.
    void setMotorRanges();
    void loadValues(int motor);
    /// One row per edit: the edit's text, or with a motor set that set's datum of the data
    /// model as the edit would show it.
    QList<PrintRow> printRows(int modelSet = -1) const;
    /// The cursor keys of a trial edit; false for any other control or key.
    bool keyDown(QObject *watched, int key);

    /// Whether the page may be left; asks when tried values wait to be stored. Putting the
    /// stored values back writes and stores the motor set in one batch.
    bool hideQuery();
    void BtnSendClick();
    void BtnSaveClick();
    /// The converter question, the values into the motor set they were tried in, the data
    /// set marked modified, then the device calls in one batch; Save off once it succeeds.
    void storeValues(const std::function<void(int motor)> &intoModel,
                     const std::function<int(CqvnDeviceOperations &, int motor)> &store);
    /// A trial edit's value changed: Send on, Save off.
    void EditSetValueValueChanged();
    void setTrialMotorSet(int motor) { m_trialMotorSet = motor; }
    /// The motor set to store or restore the tried values in: the one they were sent to, or
    /// the active one when none was recorded.
    int trialMotorSet() const;

    /// The spin buttons and keys of the real-number edits.
    void OnUpClick(QObject *sender);
    void OnDownClick(QObject *sender);
    bool OnKeyDown(QObject *sender, int key);
    /// Value + delta within the edit's limits; its value-changed event fires with error 0.
    static void changeEditValue(TKQRealEdit *edit, double delta);

private:
    /// The edits' values that pass their range into the motor set; the others keep theirs.
    void _writeTrialValuesToModel(int motor);
    static TKQRealEdit *_realEditOf(QObject *sender);

    struct sTrialRow
    {
        sTrialValue value;
        QLabel *label;
        TKQRealEdit *edit;
        TCSpinButton *spin;
        QLabel *unit;
    };
    const sControls m_controls;
    CCustomData *const m_data;                  // borrowed: the main window owns it
    const sHost m_host;
    QList<sTrialRow> m_rows;
    int m_trialMotorSet = -1;
};
