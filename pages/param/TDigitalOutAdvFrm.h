#pragma once

#include "TBaseFormDigitalOut.h"
#include "qvnparamforms_export.h"

#include <QStringList>

#include <array>

class QFrame;
class QShowEvent;
class QToolButton;
class TKQComboBox;

// Digital outputs whose functions are chosen from lists: clashing choices are framed, and a
// load-message function's settings open in the load-message dialog. Function 7 is offered to
// output 1 only; the lists of outputs 2 to 4 show function 8 at item 7.
class QVNPARAMFORMS_EXPORT TDigitalOutAdvFrm : public TBaseFormDigitalOut
{
    Q_OBJECT

public:
    static constexpr const char *PICTURE = "digital_io_advout.bmp";
    static constexpr int FUNCTIONS = 9;

    TDigitalOutAdvFrm(QWidget *owner, CCustomData *data);
    ~TDigitalOutAdvFrm() override;

    int changeFormTextFile(EGLanguage language) override;
    /// Title, each output's function followed by its load-message settings, and an empty row;
    /// 1 for a null list.
    int getParamExportList(QStringList *list) override;

    void FormShow();
    /// output: 0 to 3.
    void CBoxOutClick(int output);
    void OnBtnClick(int output);

    /// The function a list item stands for; -1 for no item.
    [[nodiscard]] static int functionOfItem(int output, int item);
    /// The item that shows a function; -1 where the output's list does not offer it.
    [[nodiscard]] static int itemOfFunction(int output, int function);
    [[nodiscard]] static bool isLoadMessage(int function);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void _buildControls();
    void _initTexte();
    void _initBoxes();
    void _setTerminalLabels(bool series80Type72);
    /// Clash marks of one output (0 to 3), or of all four for any other index.
    void _checkSelection(int output);
    int _getFunction(int output) const;

    std::array<TKQComboBox *, OUTPUTS> CBoxOut{};
    std::array<QToolButton *, OUTPUTS> BtnOut{};
    std::array<QFrame *, OUTPUTS> ShapeA{};
    std::array<QLabel *, OUTPUTS> ImgA{};
};
