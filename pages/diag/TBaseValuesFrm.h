#pragma once

#include "TBaseDiagParam.h"
#include "qvndiagforms_export.h"

#include <QKeySequence>
#include <QString>

#include <memory>
#include <vector>

class CCustomData;
class CqvnDeviceOperations;
class QAction;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;

// A page for choosing measured values and showing them as bars, with a column of actions on
// the left. Only the sheet choice and the drive controls act; the rest is offered as is.
class QVNDIAGFORMS_EXPORT TBaseValuesFrm : public TBaseDiagParam
{
    Q_OBJECT

public:
    static constexpr int FORM_WIDTH = 625;
    static constexpr int FORM_HEIGHT = 448;
    static constexpr int SPLITTER_POSITION = 160;
    static constexpr int SPLITTER_WIDTH = 6;
    /// What a category is kept in, on each action.
    static constexpr const char *CATEGORY_PROPERTY = "Category";

    // One bar of the bar view: its name and its window.
    struct sBarView
    {
        QString name;
        std::unique_ptr<QWidget> window;        // owned
    };

    /// device and data are borrowed.
    TBaseValuesFrm(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TBaseValuesFrm() override;

    void ActionMVSelectExecute();
    void ActionMVBarViewExecute();
    /// Stops the drive.
    void AcCtrlStopExecute();
    /// Switches the converter off when it is enabled, otherwise on.
    void AcCtrlConvExecute();
    void ActionOpenAccept();
    void ActionSaveExecute();
    void ActionSaveAsAccept();
    void CBMeasuredDataChange(QObject *sender, int index);
    void PageControlChange();

private:
    void _buildControls();
    void _buildActions();
    QWidget *_buildExplorerBar();
    QWidget *_buildSelectionSheet();
    QAction *_newAction(const char *name, const char *category, const QString &caption,
                        const QKeySequence &shortcut = QKeySequence());

    CqvnDeviceOperations *const m_device;       // borrowed: the polling thread
    CCustomData *const m_data;                  // borrowed: the main window's data set
    std::vector<std::unique_ptr<sBarView>> m_barViews;

    QSplitter *SplitterPanel = nullptr;
    QWidget *LMDExplorerBar1 = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *TabSelection = nullptr;
    QWidget *TabBarView = nullptr;
    QPlainTextEdit *MemoAvailable = nullptr;
    QPlainTextEdit *MemoSelected = nullptr;
    QToolButton *BtnRight = nullptr;
    QToolButton *BtnLeft = nullptr;
    QToolButton *BtnUp = nullptr;
    QToolButton *BtnDown = nullptr;
    QObject *ActionManager = nullptr;           ///< the parent of the actions
    QAction *ActionMVSelect = nullptr;
    QAction *ActionMVBarView = nullptr;
    QAction *ActionOpen = nullptr;
    QAction *ActionSave = nullptr;
    QAction *ActionSaveAs = nullptr;
    QAction *AcMoveRight = nullptr;
    QAction *AcMoveLeft = nullptr;
    QAction *AcMoveUp = nullptr;
    QAction *AcMoveDown = nullptr;
    QAction *AcCtrlStart = nullptr;
    QAction *AcCtrlStop = nullptr;
    QAction *AcCtrlConv = nullptr;
    QTimer *TimerData = nullptr;                ///< never started
};
