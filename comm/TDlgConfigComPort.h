#pragma once

#include "qvncomm_export.h"

#include <QDialog>
#include <QString>

#include <memory>

class CComPortList;
class CTextFile;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
struct sComPort;

// The dialog in which the user picks the serial port of the device: no port, one of the
// present ports by name with its COM number, or a number typed by hand.
class QVNCOMM_EXPORT TDlgConfigComPort : public QDialog
{
    Q_OBJECT

public:
    static constexpr int CLIENT_WIDTH = 358;
    static constexpr int CLIENT_HEIGHT = 215;
    /// The numbers that name a port; 0 (no port) has its own entry.
    static constexpr int PORT_MINIMUM = 1;
    static constexpr int PORT_MAXIMUM = 255;
    static constexpr int FIRST_PSEUDO_TERMINAL_PORT = 128;
    static constexpr const char *TEXT_FILE = "DlgCommFrm";
    static constexpr const char *TEXT_SECTION = "Main";
    /// The port number each combo entry stands for: 0 for no port, this for a typed number.
    static constexpr int ENTRY_TYPED_NUMBER = -1;

    /// The ports the system reports; port is the one in use, 0 for none.
    TDlgConfigComPort(QWidget *owner, unsigned port);
    TDlgConfigComPort(QWidget *owner, unsigned port, const CComPortList &ports);
    ~TDlgConfigComPort() override;

    /// The chosen port after OK, else the one in use; 0 means no port.
    int getPort() const { return m_port; }
    /// "<description or device name> (COMn)".
    static QString entryText(const sComPort &port, int number);

    void OkButtonClick();
    void PortComboBoxClick();

private:
    void _buildControls();
    void _initTexte();
    void _getSerialDeviceList(const CComPortList &ports);
    QString _text(int index) const;

    QFrame *LMDSimplePanel1 = nullptr;      ///< frame of the whole client area
    QFrame *LMDFill1 = nullptr;             ///< the headline band
    QLabel *HeadlineLabel = nullptr;
    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;
    QFrame *LMDSimplePanel2 = nullptr;      ///< frame of the port choice
    QLabel *PortComboBoxLabel = nullptr;
    QComboBox *PortComboBox = nullptr;
    QSpinBox *SEditPort = nullptr;          ///< shown with the typed-number entry only
    QLabel *LabelSEdit = nullptr;

    int m_port = 0;
    std::unique_ptr<CTextFile> m_textFile;  // owned; null when it could not be made
};
