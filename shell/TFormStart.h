#pragma once

#include "TBaseFormqvn.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class CqvnCommBaseThread;
class CqvnOption;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QTimer;
class QToolButton;

// The start screen: read the parameter set from the device, open a file, or take default
// data; at start it can be switched off for later starts. The caller reads the choice after
// the window has closed.
class TFormStart : public TBaseFormqvn
{
    Q_OBJECT

public:
    /// The choice, one byte.
    static constexpr quint8 CHOICE_NONE = 0;
    static constexpr quint8 CHOICE_DEVICE = 1;
    static constexpr quint8 CHOICE_FILE = 2;
    static constexpr quint8 CHOICE_DEFAULT = 3;

    static constexpr const char *TEXT_FILE = "WDU_StartScreen";
    static constexpr int ONLINE_INTERVAL_MS = 200;
    static constexpr int DEV_ONLINE = 3;

    /// Asks the polling thread its isDevOnline: DEV_ONLINE when the device is online.
    using FDevOnline = std::function<int(CqvnCommBaseThread *thread)>;

    /// thread may be null; isDevOnline is asked only with a thread. Without either the device
    /// counts as offline.
    TFormStart(QWidget *owner, CqvnCommBaseThread *thread, FDevOnline isDevOnline = {});
    ~TFormStart() override;

    [[nodiscard]] quint8 getChoice() const { return m_choice; }
    /// The box that switches the screen off for later starts; shown only at start.
    void setStartOptionVisible(bool visible);

    void BtnConverterClick();
    void BtnFileClick();
    void BtnDefaultClick();
    void CbStartScreenClick();
    void TimerOnlineTimer();

protected:
    /// Escape closes the window without a choice, as a dialog's does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _buildControls();
    void _takeTexts();
    void _choose(quint8 choice);

    QLabel *PanelTop = nullptr;
    QToolButton *BtnConverter = nullptr;
    QToolButton *BtnFile = nullptr;
    QToolButton *BtnDefault = nullptr;
    QCheckBox *CbStartScreen = nullptr;
    QTimer *TimerOnline = nullptr;

    std::unique_ptr<CqvnOption> m_option;           // owned
    CqvnCommBaseThread *m_thread = nullptr;         // borrowed: the main window's; may be null
    FDevOnline m_isDevOnline;
    QString m_converterHint;                        // of the read button, online
    QString m_converterOfflineHint;                 // why it is greyed
    quint8 m_choice = CHOICE_NONE;
};
