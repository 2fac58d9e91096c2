#pragma once

#include "TBaseDiagParam.h"
#include "qvndiagforms_export.h"

#include <QString>

#include <array>
#include <chrono>

class CCustomData;
class CPageRefresh;
class CqvnDeviceOperations;
class QFrame;
class QLabel;
class QShowEvent;

// The digital I/O status page: lamps for the eight inputs and four outputs with their
// terminals and functions, following the device's I/O bits while the page is shown. The
// subclass reads the functions and drives the lamps.
class QVNDIAGFORMS_EXPORT TBaseDigitalIOFrm : public TBaseDiagParam
{
    Q_OBJECT

public:
    static constexpr int INPUTS = 8;
    static constexpr int OUTPUTS = 4;
    static constexpr int HIDDEN_OUTPUTS = 4;        ///< rows for outputs 5 to 8, never shown
    static constexpr std::chrono::milliseconds UPDATE_INTERVAL{40};
    static constexpr const char *TEXT_FILE = "ParamDigital";
    static constexpr const char *SECTION_MAIN = "Main";
    static constexpr const char *SECTION_IN_FUNCTION = "InFunction";
    static constexpr const char *SECTION_OUT_FUNCTION = "OutFunction";
    static constexpr unsigned TEXT_TITLE_IN = 0;        ///< of "Main"
    static constexpr unsigned TEXT_TITLE_OUT = 1;       ///< of "Main"
    static constexpr unsigned TEXT_TERMINAL = 5;        ///< of "Main"
    static constexpr unsigned TEXT_CAPTION = 6;         ///< of "Main"
    /// The series and type whose terminals differ from all others.
    static constexpr const char *SPECIAL_SERIES = "80";
    static constexpr const char *SPECIAL_TYPE = "72";
    static constexpr std::array<int, INPUTS> IN_TERMINALS = {2, 3, 4, 5, 6, 7, 8, 9};
    static constexpr std::array<int, INPUTS> IN_TERMINALS_80_72 = {6, 18, 5, 17, 19, 7, 20, 8};
    static constexpr std::array<int, OUTPUTS> OUT_TERMINALS = {10, 11, 12, 13};
    static constexpr std::array<int, OUTPUTS> OUT_TERMINALS_80_72 = {9, 22, 23, 10};

    /// device and data are borrowed.
    TBaseDigitalIOFrm(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TBaseDigitalIOFrm() override;

    /// Loads "ParamDigital" and sets the texts: 0, or 1 when the file cannot be loaded.
    int changeFormTextFile(EGLanguage language) override;
    /// Caption, column titles and the terminal labels of the data set's article.
    void initTexte();

    /// Reads the functions of the inputs and outputs; decides whether the panel is shown.
    virtual void initIOFunctionLabels() = 0;
    /// Sets the lamps from the data model.
    virtual void showStatus() = 0;

    void FormShow();
    void TimerUpdateTimer();

protected:
    void showEvent(QShowEvent *event) override;

    CqvnDeviceOperations *const m_device;       // borrowed: the polling thread
    CCustomData *const m_data;                  // borrowed: the main window's data set

    QFrame *BackPanel = nullptr;
    QLabel *LTitleIn = nullptr;
    QLabel *LTitleOut = nullptr;
    std::array<QLabel *, INPUTS> LabelIn{};         ///< LabelIn1 ... LabelIn8
    std::array<QLabel *, INPUTS> LabelInV{};        ///< LabelIn1V ... LabelIn8V
    std::array<QLabel *, INPUTS> ImageIn{};         ///< ImageIn0 ... ImageIn7
    std::array<QLabel *, OUTPUTS> LabelOut{};       ///< LabelOut1 ... LabelOut4
    std::array<QLabel *, OUTPUTS> LabelOutV{};      ///< LabelOut1V ... LabelOut4V
    std::array<QLabel *, OUTPUTS> ImageOut{};       ///< ImageOut0 ... ImageOut3
    CPageRefresh *TimerUpdate = nullptr;

private:
    void _buildControls();
    QFrame *_addHiddenOutputRow(const QString &panelName, int output);
};
