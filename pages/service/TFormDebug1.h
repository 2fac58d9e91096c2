#pragma once

#include "TBaseFormDev.h"
#include "qvndevforms_export.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

class CCustomData;
class CqvnDeviceOperations;
class QCheckBox;
class QEvent;
class QFrame;
class QLabel;
class QLineEdit;
class TCSpinButton;

// The debug exchange: four set values and sixteen switches go to the device at every change,
// and the device's answer block is shown in the same controls.
class QVNDEVFORMS_EXPORT TFormDebug1 : public TBaseFormDev
{
    Q_OBJECT

public:
    static constexpr const char *TEXT_FILE = "Debug";
    static constexpr const char *TEXT_SECTION = "Main";
    static constexpr int VALUE_EDITS = 4;
    static constexpr int SWITCHES = 16;
    static constexpr int SWITCHES_PER_BYTE = 8;
    /// The range the up-down buttons step in.
    static constexpr int UPDOWN_MIN = 0;
    static constexpr int UPDOWN_MAX = 1000;
    /// What a value edit may hold: a signed or an unsigned 16-bit number.
    static constexpr int VALUE_MIN = -32768;
    static constexpr int VALUE_MAX = 65535;
    /// Block bytes: value k at 1 + 2k (high byte first); switches 9 to 16, then 1 to 8.
    static constexpr int VALUE_OFFSET = 1;
    static constexpr int HIGH_SWITCHES_BYTE = 9;
    static constexpr int LOW_SWITCHES_BYTE = 10;

    /// The error boxes' texts of TEXT_SECTION.
    static constexpr unsigned TEXT_WRONG_CHARACTER = 21;
    static constexpr unsigned TEXT_UNABLE_TO_SEND = 22;

    /// Borrows the device operations; the data model is not needed.
    TFormDebug1(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data = nullptr);
    ~TFormDebug1() override;

    /// Loads "Debug" in the language: 0, or 1 when it fails (texts kept).
    int changeFormTextFile(EGLanguage language) override;

    /// Releasing Enter in a value edit sends.
    void LabeledEdit1KeyUp(int key);
    /// A box that changes sends.
    void CheckBox1Click();
    /// Steps the number of the value edit (0 to 3) by step, within the up-down range.
    void UpDownClick(int edit, int step);

    /// The value of an edit's text, or nothing when it is no integer within the range.
    [[nodiscard]] static std::optional<int> valueOf(const QString &text);
    /// The block of the values and switches; nothing when a value edit holds no value.
    [[nodiscard]] std::optional<QByteArray> debugBlock() const;

    void _sendData();
    void _showData(const QByteArray &answer);

    QFrame *PanelBack = nullptr;
    std::array<QLabel *, VALUE_EDITS> LabeledEditLabel{};
    std::array<QLineEdit *, VALUE_EDITS> LabeledEdit{};     ///< LabeledEdit1 to LabeledEdit4
    std::array<TCSpinButton *, VALUE_EDITS> UpDown{};       ///< UpDown1 to UpDown4
    std::array<QCheckBox *, SWITCHES> CheckBox{};           ///< CheckBox1 to CheckBox16

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _buildControls();
    void _initTexte();

    CqvnDeviceOperations *m_device = nullptr;   // borrowed: the polling thread
    std::array<int, VALUE_EDITS> m_upDownPosition{};
};
