#include "CqvnCommBaseThread.h"

#include "CqvnAdvComm.h"
#include "CqvnProtocolBase.h"
#include "NSRecordFile.h"

#include "CCustomData.h"

#include "NClock.h"

#include <QLoggingCategory>

#include <optional>

using namespace std::chrono_literals;

namespace
{
Q_LOGGING_CATEGORY(lcQvnFirmware, "qvn.comm.firmware")

// Main-window status texts of the download.
constexpr int STATUS_NO_BOOT_LOADER = 0;
constexpr int STATUS_DOWNLOAD_START = 42;
constexpr int STATUS_DOWNLOAD_END = 43;
constexpr int DOWNLOAD_PROGRESS_EXTRA = 2;  ///< prepare and start, beside the records
constexpr int PROGRESS_AT_END = 100;
} // namespace

// The firmware download of the polling-thread object.
void CqvnCommBaseThread::setDownloadPauses(const sDownloadPauses &pauses)
{
    m_downloadPauses = pauses;
}

bool CqvnCommBaseThread::_bootLoaderActive() const
{
    return m_data->getRntData(E_RNT_BOOT_LOADER).getInt() == 1;
}

int CqvnCommBaseThread::downLoadFirmware(const QString &file)
{
    QList<QByteArray> records;
    QString reason;
    if (!NSRecordFile::readDataRecords(file, &records, &reason)) {
        // a device left half-loaded has no firmware: nothing goes out for such a file
        qCWarning(lcQvnFirmware) << "firmware file refused:" << reason;
        return 1;
    }
    _report(STATUS_DOWNLOAD_START, E_STATE_SUCCESS, false);
    // one step a request: entering the boot loader when it does not run yet
    const int enterStep = _bootLoaderActive() ? 0 : 1;
    _progressInit(int(records.size()) + DOWNLOAD_PROGRESS_EXTRA + enterStep, true);
    int result = 1;
    {
        const CExclusiveMode exclusive(*this);
        int startBaud = 0;
        if (!exclusive.taken())
            qCWarning(lcQvnFirmware) << "download: the link stayed taken";
        else if (m_link->getBoudRate(startBaud) != 0)
            qCWarning(lcQvnFirmware) << "download: the baud rate cannot be read";
        else
            result = _downLoadRecords(records, startBaud);
    }
    _progressInit(PROGRESS_AT_END, false);
    _report(STATUS_DOWNLOAD_END, E_STATE_SUCCESS, true);
    NClock::sleepFor(m_downloadPauses.endShown);
    return result;
}

int CqvnCommBaseThread::_downLoadRecords(const QList<QByteArray> &records, int startBaud)
{
    int result = 0;
    bool firmwareStarted = false;
    if (!_bootLoaderActive()) {
        result = _enterBootLoader(startBaud);
        _progress(1);
    }
    if (result == 0 && _bootLoaderActive()) {
        result = m_link->setDevData(CMD_PREPARE_DOWNLOAD, {});
        _progress(1);
        for (qsizetype i = 0; i < records.size() && result == 0; ++i) {
            result = m_link->setDevData(CMD_FIRMWARE_RECORD, records[i]);
            _progress(1);
            if (result != 0)
                qCWarning(lcQvnFirmware) << "download: record" << i + 1 << "not taken";
        }
        if (result == 0) {
            (void)isInBootloader();
            if (_bootLoaderActive()) {
                int baud = CqvnBaseComm::DEFAULT_BAUD;
                (void)setBoudRate(baud);
                result = m_link->setDevData(CMD_START_FIRMWARE, {});
                firmwareStarted = result == 0;
                NClock::sleepFor(m_downloadPauses.firmwareStart);
                _progress(1);
            }
        }
    }
    (void)m_data->setRntData(E_RNT_BOOT_LOADER, CEditValue(0));
    {
        std::optional<CqvnBaseComm::CRestartWait> starting;     // the new firmware may be late
        if (firmwareStarted)
            starting.emplace(*m_link);
        int baud = startBaud;
        (void)setBoudRate(baud);
    }
    m_link->setOnlineState(false);          // the supervision finds the restarted device
    setCommMode(NSComm::E_UPDATE_CYCLIC);
    return result;
}

int CqvnCommBaseThread::_enterBootLoader(int startBaud)
{
    int baud = CqvnBaseComm::DEFAULT_BAUD;
    (void)setBoudRate(baud);
    if (m_link->setDevData(CMD_ENTER_BOOT_LOADER, {}) != 0) {
        // A boot loader refuses the command: one left running by a download cut short
        // takes the next download without it.
        if (isInBootloader() != BOOTLOADER_RUNS)
            return 1;
    } else {
        NClock::sleepFor(m_downloadPauses.bootLoaderStart);
        int status = 0;
        {
            const CqvnBaseComm::CRestartWait starting(*m_link);  // the boot loader may be late
            status = isInBootloader();
        }
        if (status != BOOTLOADER_RUNS) {
            _progressInit(PROGRESS_AT_END, false);
            _report(STATUS_NO_BOOT_LOADER, E_STATE_SUCCESS, true);
            return 1;
        }
    }
    baud = startBaud;
    (void)setBoudRate(baud);
    return 0;
}
