#include "CqvnManageComm.h"

#include "CqvnCommBaseThread.h"
#include "CqvnCommBoxQueue.h"
#include "CqvnCustomComm.h"

#include "CCustomData.h"
#include "CqvnOption.h"
#include "NOptionIni.h"

#include "NMessageBox.h"

#include <QCoreApplication>

CqvnManageComm::CqvnManageComm(CCustomData *data, std::chrono::milliseconds supervisionPeriod)
    : CqvnManageComm(data, std::make_unique<CqvnCustomComm>(), supervisionPeriod)
{
}

CqvnManageComm::CqvnManageComm(CCustomData *data, std::unique_ptr<CqvnCustomComm> link,
                               std::chrono::milliseconds supervisionPeriod)
    : m_data(data)
    , m_link(std::move(link))
    , m_period(supervisionPeriod)
{
    m_link->setStateListener([this]() { wake(); });
    (void)m_link->openCOMPort(CqvnOption().getOptComPort());
    _switchProtocol();
    m_thread = std::thread(&CqvnManageComm::_execute, this);
}

CqvnManageComm::~CqvnManageComm()
{
    terminate();
    if (m_pollingThreadObject)
        m_pollingThreadObject->terminate();
    waitFor();
    if (m_pollingThreadObject) {
        m_pollingThreadObject->waitFor();
        m_pollingThreadObject.reset();
        m_pollingThread = nullptr;
    }
    (void)m_link->closeCOMPort();
}

void CqvnManageComm::terminate()
{
    m_link->shutDown();                     // first: the round may wait for a silent drive
    {
        const std::scoped_lock lock(m_stopLock);
        m_terminated = true;
    }
    m_stopChanged.notify_all();
}

void CqvnManageComm::wake()
{
    {
        const std::scoped_lock lock(m_stopLock);
        m_woken = true;
    }
    m_stopChanged.notify_all();
}

void CqvnManageComm::waitFor()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

int CqvnManageComm::openCOMPort(const QString &name)
{
    return m_link ? m_link->openCOMPort(name) : 1;
}

int CqvnManageComm::closeCOMPort()
{
    return m_link ? m_link->closeCOMPort() : 1;
}

CqvnCommBaseThread **CqvnManageComm::getCommPtr()
{
    return &m_pollingThread;
}

int CqvnManageComm::setDebugFile(const QString &name, const QString &mode)
{
    return m_link ? m_link->createLogFile(name, mode) : 1;
}

int CqvnManageComm::setDebugging(bool on)
{
    return m_link ? m_link->setDataLog(on) : 1;
}

int CqvnManageComm::writeDebugData(const QString &text, CLogComm::ELogDataType type)
{
    return m_link ? m_link->writeLogData(text, type) : 1;
}

int CqvnManageComm::changeTextFiles(EGLanguage language)
{
    if (!m_pollingThread)
        return 1;
    (void)m_pollingThread->changeTexte(language);
    return 0;
}

int CqvnManageComm::getCBR() const
{
    return m_baud;
}

int CqvnManageComm::_getMaxCBR(int defaultBaud)
{
    CqvnOption options;
    const int baud = options.getIniI32(NOptionIni::SEC_COMM, NOptionIni::KEY_CBR, 0);
    if (baud != 0)
        return baud;
    (void)options.setIniI32(NOptionIni::SEC_COMM, NOptionIni::KEY_CBR, defaultBaud);
    return defaultBaud;
}

void CqvnManageComm::_switchProtocol()
{
    if (!m_pollingThreadObject) {
        m_pollingThreadObject = std::make_unique<CqvnCommBaseThread>(m_link.get(), m_data);
        m_pollingThread = m_pollingThreadObject.get();
    }
    CqvnCommBaseThread &thread = *m_pollingThread;
    bool unknownType = false;
    {
        const CqvnCommBaseThread::CExclusiveMode exclusive(thread);
        int installedType = 0;
        if (exclusive.taken() && thread.getProtocollType(installedType) == 0
            && thread.getWduInfos() == 0 && thread.getDeviceNumber() == 0) {
            const int deviceType =
                m_link->connectedDevice().value(E_WDU_PROTOCOLL).getInt();
            // also for the same type: the logic code may ask for another class
            if (thread.switchProtocol(deviceType) != 0
                && !CqvnCommBaseThread::isKnownProtocolType(deviceType))
                unknownType = true;
        }
        thread.setCommMode(NSComm::E_UPDATE_CYCLIC);    // in force when the operation ends
    }
    if (unknownType)
        thread.messageBoxes().post({QCoreApplication::applicationName(), DETECTION_ERROR_TEXT,
                                    EMsgButtons::Ok, EMsgIcon::Error});
}

void CqvnManageComm::_execute()
{
    int baud = _getMaxCBR(DEFAULT_MAX_BAUD);
    (void)m_pollingThread->setBoudRate(baud);
    m_baud = baud;
    bool lost = false;
    do {
        _supervise(lost);
    } while (_pause());
}

void CqvnManageComm::_supervise(bool &lost)
{
    if (!lost) {
        lost = !m_link->getOnlineState();
        if (!lost)
            return;
        m_rateOfLoss = _portRate();
        m_silentRounds = 0;
        m_rateLowered = false;
    }
    CqvnCommBaseThread &thread = *m_pollingThread;
    // Each step takes a turn of its own: the pages' operations wait one exchange of the round
    // at most, and the round keeps its place behind theirs, however often they call.
    const bool lowered = _inTurn(thread, [this, &thread, &lost]() {
        if (!m_rateLowered && m_link->getOnlineState()) {
            lost = false;                       // an exchange since the loss got through
            return false;
        }
        if (_portRate() != FALLBACK_BAUD) {
            // asked at the old rate unless the drive has left it already
            int baud = FALLBACK_BAUD;
            (void)thread.setBoudRate(baud);
            if (_portRate() != FALLBACK_BAUD)
                return false;                   // the port kept its rate: the next round
        }
        m_rateLowered = true;
        return true;
    });
    if (!lowered)
        return;
    m_baud = FALLBACK_BAUD;
    // the second probe counts too: a drive back by then is detected in this round, not
    // after another period
    if (!_inTurn(thread, [&thread]() { return thread.isDeviceOnline(); })
        && !_askAtTheRateOfLoss(thread)
        && !_inTurn(thread, [&thread]() { return thread.getWduInfos() == 0; }))
        return;
    (void)_inTurn(thread, [this, &thread]() {
        _switchProtocol();
        int baud = _getMaxCBR(m_baud);
        (void)thread.setBoudRate(baud);
        m_baud = baud;
        return true;
    });
    lost = !m_link->getOnlineState();
    m_rateLowered = m_rateLowered && lost;
}

bool CqvnManageComm::_askAtTheRateOfLoss(CqvnCommBaseThread &thread)
{
    if (m_rateOfLoss == FALLBACK_BAUD || ++m_silentRounds % RATE_OF_LOSS_ROUNDS != 0)
        return false;
    const bool atFallBack = _inTurn(thread, [this, &thread]() {
        if (m_link->setBoudRate(m_rateOfLoss) != 0)
            return false;
        {
            // one send: a drive that went back to 19200 Bd by itself pays one answer window
            const CqvnBaseComm::CSendLimit once(*m_link, 1);
            int baud = FALLBACK_BAUD;
            (void)thread.setBoudRate(baud);
        }
        return _portRate() == FALLBACK_BAUD || m_link->setBoudRate(FALLBACK_BAUD) == 0;
    });
    return atFallBack && _inTurn(thread, [&thread]() { return thread.isDeviceOnline(); });
}

bool CqvnManageComm::_inTurn(CqvnCommBaseThread &thread, const std::function<bool()> &step)
{
    const CqvnCommBaseThread::CExclusiveMode turn(thread, CqvnCommBaseThread::SUPERVISION_WAIT,
                                                  CqvnCommBaseThread::ETurn::Supervision);
    return turn.taken() && step();
}

int CqvnManageComm::_portRate() const
{
    int baud = FALLBACK_BAUD;
    return m_link->getBoudRate(baud) == 0 ? baud : FALLBACK_BAUD;
}

bool CqvnManageComm::_pause()
{
    std::unique_lock lock(m_stopLock);
    (void)m_stopChanged.wait_for(lock, m_period, [this]() { return m_terminated || m_woken; });
    m_woken = false;
    return !m_terminated;
}
