#pragma once

#include "qvntoolforms_export.h"

class QAction;
class QCheckBox;
class QColor;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QToolButton;
class QWidget;
class TBasePageFrame;
class TCSpinButton;
class TKQIntEdit;

// The controls of the measurement page and their layout: the profile tab (status, motor,
// parameters, Send and Save), the curve tab (recording controls, curve choice, graph pane on
// a splitter), the drive buttons below and the graphs' menu. The page derives from it, so
// the controls are the page's members; it connects them.
class QVNTOOLFORMS_EXPORT CMeasureToolControls
{
public:
    static constexpr int SPLITTER_POSITION = 130;

    /// Builds the controls into the page's background; actions and menu belong to the page.
    void setupControls(TBasePageFrame &page, QWidget *background);
    /// Background and text colours of a label or button.
    static void fill(QWidget *widget, const QColor &background, const QColor &text);

    // The controls; children of the page.
    QTabWidget *PageCtrlCurve = nullptr;
    QWidget *TabSheetProfile = nullptr;
    QWidget *TabSheetCurve = nullptr;
    QFrame *BGProfile = nullptr;
    QFrame *BGControl = nullptr;
    QFrame *BackPanelInfo1 = nullptr;
    QFrame *BackPanelInfo2 = nullptr;
    QLabel *PanelStatusTitle = nullptr;
    QLabel *LInfoConverter = nullptr;
    QLabel *LabelInfoConv = nullptr;
    QLabel *LInfoMotor = nullptr;
    QComboBox *CbActMotor = nullptr;
    QLabel *LInfoMsg = nullptr;
    QLabel *LInfoMsg2 = nullptr;
    QLabel *LabelStateMsg1 = nullptr;
    QLabel *LabelStateMsg2 = nullptr;
    QLabel *LabelInfoStatus = nullptr;
    QLabel *LabelInfoStatus2 = nullptr;
    QFrame *PanelParam = nullptr;
    QLabel *PanelParamTitle = nullptr;
    QLabel *EditSetSpeedL = nullptr;
    TKQIntEdit *EditSetSpeed = nullptr;
    TCSpinButton *UpDownSpeed = nullptr;
    QLabel *LabelUnitSpeed = nullptr;
    QPushButton *BtnSend = nullptr;
    QPushButton *BtnSave = nullptr;
    QSplitter *SplitterPanel = nullptr;
    QFrame *PaneCtrl = nullptr;
    QFrame *PaneGraph = nullptr;
    QToolButton *BtnPaneCtrl = nullptr;         // on the splitter bar
    QLabel *PanelCtrlTitle = nullptr;
    QCheckBox *CBAutomatic = nullptr;
    QGroupBox *GBCtrl = nullptr;
    QSpinBox *EditTime = nullptr;
    QPushButton *BtnStart = nullptr;
    QPushButton *BtnStop = nullptr;
    QGroupBox *GBCurves = nullptr;
    QCheckBox *CheckCurve1 = nullptr;
    QCheckBox *CheckCurve2 = nullptr;
    QCheckBox *CheckCurve3 = nullptr;
    QCheckBox *CheckCurve4 = nullptr;
    QCheckBox *CheckCurve5 = nullptr;
    QFrame *PanelBackCtrl = nullptr;
    QPushButton *BtnCtrlStartOn = nullptr;
    QPushButton *BtnCtrlStopOn = nullptr;
    QPushButton *BtnCtrlConvOn = nullptr;
    QPushButton *BtnCtrlReset = nullptr;
    QPushButton *BtnCtrlDirection = nullptr;
    QPushButton *BtnCtrlCalibrate = nullptr;
    QLabel *LMDLImage = nullptr;
    QAction *ACCursorValues = nullptr;
    QAction *AcPrintDlg = nullptr;
    QAction *AcPrintAdvDlg = nullptr;
    QMenu *PopupMenu = nullptr;

private:
    void _buildProfileTab(TBasePageFrame &page);
    void _buildCurveTab();
    void _buildBottomPanel(QWidget *background);
    void _buildActions(QWidget &page);
};
