#pragma once

#include <chrono>

class CMainFormHost;

// Reading the parameter set from the device and sending it, with the check before sending;
// the checks of the device's state that the window's other commands make first.
class CMainDeviceTransfer
{
public:
    /// The steps the whole-set operations report progress for.
    static constexpr int READ_STEPS = 6;
    static constexpr int SEND_STEPS = 4;

    /// readPause: after a read, before the pages; sendPause: the verification stays in view.
    CMainDeviceTransfer(CMainFormHost &host, std::chrono::milliseconds readPause,
                        std::chrono::milliseconds sendPause);

    void ACLoaderGetParExecute();
    void ACLoaderSetParExecute();
    /// 1 when the article of the data set is not in the device catalogue, or no catalogue was
    /// loaded (after a warning saying which).
    int checkDeviceCatalogue();
    /// CONVERTER_RUNNING (after a warning) or CONVERTER_NOT_RUNNING.
    int checkConverterRunning();

private:
    bool _isOnline() const;
    /// The converter is on while the device is online.
    bool _converterRunning() const;
    void _statusError(int textIndex);
    void _pause(std::chrono::milliseconds duration);

    CMainFormHost &m_host;
    const std::chrono::milliseconds m_readPause;
    const std::chrono::milliseconds m_sendPause;
};
