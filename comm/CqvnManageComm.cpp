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
                               std::chrono::milliseconds supervisionPeriod,
                               PollingThreadMaker makePollingThread)
    : m_data(data)
    , m_link(std::move(link))
    , m_makePollingThread(std::move(makePollingThread))
    , m_period(supervisionPeriod)
{
    m_link->setStateListener([this]() { wake(); });
    (void)m_link->openCOMPort(CqvnOption().getOptComPort());
    // the first round agrees the rate, or looks for the device that did not answer
    m_round = _switchProtocol() ? ERound::Detected : ERound::Lost;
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
    if (!m_link)
        return 1;
    const int rateBefore = _portRate();
    const bool onlineBefore = m_link->getOnlineState();
    if (m_link->openCOMPort(name) != 0)
        return 1;
    // at 19200 Bd now, whatever the drive's rate: the supervision agrees it again
    m_rateBeforeOpen = rateBefore;
    m_onlineBeforeOpen = onlineBefore;
    ++m_opens;
    wake();
    return 0;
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

bool CqvnManageComm::_switchProtocol()
{
    if (!m_pollingThreadObject) {
        m_pollingThreadObject = m_makePollingThread
                                    ? m_makePollingThread(m_link.get(), m_data)
                                    : std::make_unique<CqvnCommBaseThread>(m_link.get(), m_data);
        m_pollingThread = m_pollingThreadObject.get();
    }
    CqvnCommBaseThread &thread = *m_pollingThread;
    bool answered = false;
    bool unknownType = false;
    {
        const CqvnCommBaseThread::CExclusiveMode exclusive(thread);
        int installedType = 0;
        answered = exclusive.taken() && thread.getProtocollType(installedType) == 0
                   && thread.getWduInfos() == 0 && thread.getDeviceNumber() == 0;
        if (answered) {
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
    return answered;
}

void CqvnManageComm::_execute()
{
    (void)_getMaxCBR(DEFAULT_MAX_BAUD);         // a fresh installation gets the default
    do {
        _supervise();
    } while (_pause());
}

void CqvnManageComm::_supervise()
{
    CqvnCommBaseThread &thread = *m_pollingThread;
    bool goesOn = true;
    while (goesOn) {
        _takeOpen();
        goesOn = _step(thread);
    }
}

bool CqvnManageComm::_step(CqvnCommBaseThread &thread)
{
    // Each step takes a turn of its own: the pages' operations wait one exchange of the round
    // at most, and the round keeps its place behind theirs, however often they call.
    switch (m_round) {
    case ERound::Online:
        if (m_link->getOnlineState())
            return false;
        m_rateOfLoss = _portRate();
        m_silentRounds = 0;
        m_round = ERound::Lost;
        return true;
    case ERound::Lost:
        return _inTurn(thread, [this, &thread]() {
            if (m_link->getOnlineState()) {
                // an exchange since the loss got through: the drive answers at the port's rate
                m_round = ERound::Found;
                return true;
            }
            if (_portRate() != FALLBACK_BAUD) {
                // asked at the old rate unless the drive has left it already
                int baud = FALLBACK_BAUD;
                (void)thread.setBoudRate(baud);
                if (_portRate() != FALLBACK_BAUD)
                    return false;               // the port kept its rate: the next round
            }
            m_baud = FALLBACK_BAUD;             // in the turn: the next one sees the rate
            m_round = ERound::AtFallBackRate;
            return true;
        });
    case ERound::AtFallBackRate:
        // the second probe counts too: a drive back by then is detected in this round, not
        // after another period
        if (!_inTurn(thread, [&thread]() { return thread.isDeviceOnline(); })
            && !_askAtTheRateOfLoss(thread)
            && !_inTurn(thread, [&thread]() { return thread.getWduInfos() == 0; }))
            return false;
        m_round = ERound::Found;
        return true;
    case ERound::Opened:
        // a drive polled until the open is still at that rate until it falls back by itself:
        // asked there first, it is detected at once
        if (m_onlineBeforeOpen && m_rateOfLoss != FALLBACK_BAUD)
            (void)_inTurn(thread, [this, &thread]() {
                return _askToFallBack(thread, m_rateOfLoss);
            });
        m_round = ERound::Found;
        return true;
    case ERound::Found:
        if (!_inTurn(thread, [this]() { return _switchProtocol(); })) {
            _lose();                            // gone again: probed in the next round
            return false;
        }
        m_round = ERound::Detected;
        return true;
    case ERound::Detected:
        if (!_inTurn(thread, [this, &thread]() {
                int baud = _getMaxCBR(m_baud);
                const int portRate = _portRate();
                // online above 19200 Bd at that rate: agreed already, before the loss
                if (portRate == FALLBACK_BAUD || portRate != baud || !m_link->getOnlineState())
                    (void)thread.setBoudRate(baud);
                m_baud = baud;
                return true;
            }))
            return false;                       // no turn: the next round asks again
        m_round = ERound::AtOptionsRate;
        return true;
    case ERound::AtOptionsRate:
        if (m_link->getOnlineState())
            m_round = ERound::Online;
        else
            _lose();
        return false;
    }
    return false;
}

void CqvnManageComm::_lose()
{
    const int portRate = _portRate();
    if (portRate != FALLBACK_BAUD)
        m_rateOfLoss = portRate;
    m_round = ERound::Lost;
}

void CqvnManageComm::_takeOpen()
{
    const int opens = m_opens;
    if (opens == m_opensTaken)
        return;
    m_opensTaken = opens;                // the round from here runs on that port
    // the drive may still be at the rate the port ran at before
    m_rateOfLoss = m_rateBeforeOpen;
    m_silentRounds = 0;
    m_round = ERound::Opened;
}

bool CqvnManageComm::_askAtTheRateOfLoss(CqvnCommBaseThread &thread)
{
    if (m_rateOfLoss == FALLBACK_BAUD || ++m_silentRounds % RATE_OF_LOSS_ROUNDS != 0)
        return false;
    const bool atFallBack = _inTurn(thread, [this, &thread]() {
        return _askToFallBack(thread, m_rateOfLoss);
    });
    return atFallBack && _inTurn(thread, [&thread]() { return thread.isDeviceOnline(); });
}

bool CqvnManageComm::_askToFallBack(CqvnCommBaseThread &thread, int baud)
{
    if (m_link->setBoudRate(baud) != 0)
        return false;
    {
        // one send: a drive that went back to 19200 Bd by itself pays one answer window
        const CqvnBaseComm::CSendLimit once(*m_link, 1);
        int fallBack = FALLBACK_BAUD;
        (void)thread.setBoudRate(fallBack);
    }
    return _portRate() == FALLBACK_BAUD || m_link->setBoudRate(FALLBACK_BAUD) == 0;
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
