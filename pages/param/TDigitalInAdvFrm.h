#pragma once

#include "TBaseFormDigitalIn.h"
#include "qvnparamforms_export.h"

#include <array>

class CCustomData;
class CUnmarkedRefill;
class QComboBox;
class QFrame;
class QLabel;
class QShowEvent;

// The digital input page of devices with selectable input functions: a list of the ten
// functions per input, clash marks on inputs whose functions conflict, and a bar while no
// input has the emergency stop the device needs.
class QVNPARAMFORMS_EXPORT TDigitalInAdvFrm : public TBaseFormDigitalIn
{
    Q_OBJECT

public:
    static constexpr int FUNCTIONS = 10;                ///< codes 0 to 9
    static constexpr unsigned TEXT_NO_EMERGENCY_STOP = 5;   ///< of "Message"

    TDigitalInAdvFrm(QWidget *owner, CCustomData *data);
    ~TDigitalInAdvFrm() override;

    /// The base texts, the terminal labels and the lists with the factory assignment.
    int changeFormTextFile(EGLanguage language) override;
    /// The title and one row "<Input> n:=<function>" per input, from the stored functions.
    int getParamExportList(QStringList *list) override;

    /// Selects the stored functions, marks clashes and labels the device's terminals.
    void FormShow();
    /// The user chose a function for input (0 to 7).
    void CBInputClick(int input);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _buildControls();
    void _initTexte();
    void _initBoxes();
    /// Selects the stored function of every input in its list.
    void _selectStoredFunctions();
    /// The stored function of input (0 to 7); a code outside 0 to 9 is stored as 0, watched by
    /// the refill.
    int _getFunction(CUnmarkedRefill &refill, int input);
    void _checkSelection();
    void _setTerminalLabels(const std::array<int, INPUTS> &terminals);
    void _markModified();

    CCustomData *m_data = nullptr;          // borrowed: the main window owns it
    std::array<QComboBox *, INPUTS> CBInput{};
    std::array<QFrame *, INPUTS> ShapeA{};
    std::array<QLabel *, INPUTS> ImgA{};
    QFrame *PanelEmg = nullptr;
    QFrame *ShapeEmg = nullptr;
    QLabel *ImgEmg = nullptr;
    QLabel *LEmg = nullptr;
};
