#pragma once

#include "TBaseDiagParam.h"
#include "qvndiagforms_export.h"

class CActValuesDisplay;
class CCustomData;
class CqvnDeviceOperations;

// The actual-values page of the diagnosis tree: the drive's actual values on gauges and
// running graphs, with the device's error text and lamp. It only reads the data model; the
// device gives the text of the error number.
class QVNDIAGFORMS_EXPORT TBaseActValuesFrm : public TBaseDiagParam
{
    Q_OBJECT

public:
    TBaseActValuesFrm(QWidget *owner, CqvnDeviceOperations *device, CCustomData *data);
    ~TBaseActValuesFrm() override;

    int changeFormTextFile(EGLanguage language) override;

    CActValuesDisplay *display() const { return BackPanel; }
    /// The value update the page's timer runs every 100 ms while it is shown.
    void TimerUpdateTimer();
    /// One point for each graph, at the plot interval, also while the page is hidden.
    void TimerPlotTimer();

protected:
    CActValuesDisplay *BackPanel = nullptr;
    CCustomData *const m_data;                  // borrowed: the main window owns it

private:
    QString _errorText(unsigned code);

    CqvnDeviceOperations *const m_device;       // borrowed: the polling thread
};
