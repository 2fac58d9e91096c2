/*
 * Runs a worker thread that polls a device's status over one link and lets other threads take that
 * link in turn for their own exchanges. Each loop round decides under m_modeLock whether to read
 * the status or to pause, and m_modeChanged wakes the loop and the waiting threads when that state
 * changes. Operations go through _wrapped() or _wrappedLink(), which hold a CExclusiveMode
 * section, so the loop starts no status read while one of them has the link. The protocol object
 * sits behind a shared pointer with its own lock, because switchProtocol() may replace it while
 * another thread still uses it. Transfers of a whole parameter set run as a list of steps inside
 * one such section.
 */
#include "CqvnCommBaseThread.h"

#include "CqvnAdvComm.h"
#include "CqvnCommBoxQueue.h"
#include "CqvnProtocol1.h"
#include "CqvnProtocol2.h"
#include "CqvnProtocol2V1.h"
#include "CqvnProtocol2V1_800523.h"
#include "CqvnProtocol2V1_826400.h"
#include "CqvnProtocol2V2.h"
#include "CqvnProtocolBase.h"
#include "NSRecordFile.h"

#include "CArticleNum.h"
#include "CCustomData.h"
#include "CDataFileTransaction.h"
#include "CFormText.h"
#include "CTextFile.h"

#include "NClock.h"
#include "NCodePage1252.h"
#include "NMessageBox.h"
#include "NNumberParse.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>

using namespace std::chrono_literals;
using NSComm::EUpdateMode;

namespace
{
Q_LOGGING_CATEGORY(lcQvnPolling, "qvn.comm.polling")

constexpr int PROTOCOL_TYPE_2 = 2;
// The fields of the device number answer follow each other without gaps: 1 + 14 = 15, 15 + 12 =
// 27, 27 + 10 = 37, 37 + 16 = 53. A changed length therefore moves every field after it.
constexpr int ARTICLE_FIRST = 1;
constexpr int ARTICLE_LENGTH = 14;
constexpr int SERIAL_FIRST = 15;
constexpr int SERIAL_LENGTH = 12;
constexpr int DATE_FIRST = 27;
constexpr int DATE_LENGTH = 10;
constexpr int HARDWARE_VERSION_FIRST = 37;
constexpr int HARDWARE_VERSION_LENGTH = 16;
constexpr int EPROM_FIRST = 53;
constexpr int EPROM_LENGTH = 4;
constexpr int OLD_FORM_DOT = 10;            ///< an old-form article has its 11th character '.'
constexpr int ARTICLE_SHORT_LENGTH = 13;
constexpr int BOOT_FLAG_BYTE = 2;
constexpr quint8 BOOT_FLAG_BIT = 0x40;
constexpr int MESSAGE_CONVERTER_QUESTION = 0;
constexpr int MESSAGE_CONVERTER_STILL_ON = 1;

// Main-window status texts.
constexpr int STATUS_READ_START = 3;
constexpr int STATUS_SEND_START = 4;
constexpr int STATUS_READ_DONE = 5;
constexpr int STATUS_SEND_DONE = 6;
constexpr int STATUS_OFFLINE = 8;
constexpr int STATUS_FAILED = 9;
constexpr int STATUS_READ_FAILED = 10;      ///< the data set was left as it was
constexpr int STATUS_CONVERTER_ON = 40;

const QString SECTION_MESSAGES = QStringLiteral("Message");

/// A text field of an answer: up to its first zero byte, at most length bytes.
QString fieldText(const QByteArray &answer, int first, int length)
{
    // sliced() needs first + length to lie within the answer, so callers check the answer's size
    // before they come here.
    QByteArrayView field = QByteArrayView(answer).sliced(first, length);
    const qsizetype end = field.indexOf('\0');
    // A field that fills its whole length has no zero byte and is taken entire; a zero byte in
    // first place gives an empty text.
    if (end >= 0)
        field = field.first(end);
    return NCodePage1252::decode(field);
}

/// An old-form article text ("047.80.100.3A") in the current form ("047.80.10003x").
QString currentArticleForm(QString article)
{
    // Texts too short to have an 11th character, and those without a dot there, come back
    // unchanged.
    if (article.size() <= OLD_FORM_DOT || article[OLD_FORM_DOT] != u'.')
        return article;
    article.insert(8, u'0');
    article.remove(11, 1);
    // The minimum matters for a text that ends early: "047.80.100." has 11 characters by now, and
    // inserting at 12 would make QString pad the gap with a space.
    article.insert(std::min<qsizetype>(12, article.size()), u'x');
    article.truncate(ARTICLE_SHORT_LENGTH);
    return article;
}

QString applicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}
} // namespace

// The wait can end without the link, so holding this object proves nothing by itself; taken()
// tells whether the section was entered.
CqvnCommBaseThread::CExclusiveMode::CExclusiveMode(CqvnCommBaseThread &thread,
                                                   std::chrono::milliseconds wait, ETurn turn)
    : m_thread(thread)
    , m_taken(thread._enterExclusive(wait, turn))
{
}

CqvnCommBaseThread::CExclusiveMode::~CExclusiveMode()
{
    // Leaving without having entered would count down a section that belongs to another thread.
    if (m_taken)
        m_thread._leaveExclusive();
}

CqvnCommBaseThread::CqvnCommBaseThread(CqvnAdvComm *link, CCustomData *data)
    : m_link(link)
    , m_data(data)
    , m_boxes(std::make_unique<CqvnCommBoxQueue>())
{
    (void)changeTexte(LANGUAGE_OF_OPTIONS);
    // The protocol object is in place before the thread starts, because the loop's first round may
    // already use it.
    m_protocol = std::make_shared<CqvnProtocolBase>(m_link, m_data);
    m_thread = std::thread(&CqvnCommBaseThread::_execute, this);
}

CqvnCommBaseThread::~CqvnCommBaseThread()
{
    // Both steps are needed: the flag ends the loop, and the join keeps the members alive until
    // the thread has stopped using them. Destroying a std::thread that is still joinable would end
    // the program.
    terminate();
    waitFor();
}

void CqvnCommBaseThread::terminate()
{
    {
        // Setting the flag under the lock keeps a waiting thread from testing its condition just
        // before the change and then sleeping through the notification.
        const std::scoped_lock lock(m_modeLock);
        m_terminated = true;
    }
    m_modeChanged.notify_all();
}

void CqvnCommBaseThread::waitFor()
{
    // A thread that joins itself would never return, so a call from the loop's own thread does
    // nothing. After a join the thread is no longer joinable, which makes a later second call
    // harmless.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

// ---- the loop

void CqvnCommBaseThread::_execute()
{
    // Repeats rounds until termination is asked for. Exceptions stop here, since one that left the
    // thread function would end the whole program.
    for (;;) {
        {
            const std::scoped_lock lock(m_modeLock);
            if (m_terminated)
                return;
        }
        bool failed = false;
        try {
            _round();
        } catch (const std::exception &error) {
            qCWarning(lcQvnPolling) << "polling round failed:" << error.what();
            failed = true;
        } catch (...) {
            failed = true;
        }
        if (failed) {
            _endStatusRead();               // a status read that threw has ended too
            m_boxes->post({applicationTitle(), FATAL_ERROR_TEXT, EMsgButtons::Ok,
                           EMsgIcon::Error});
            _pause(FAILED_READ_PAUSE);      // a fault that stays must not spin the loop
        }
    }
}

// Does one unit of the loop's work: decide, read or pause, then publish the online state. The mode
// is decided once and used throughout, so a change made meanwhile takes effect in the next round
// or by cutting a pause short.
void CqvnCommBaseThread::_round()
{
    const EUpdateMode mode = _decideRound();
    if (mode != NSComm::E_UPDATE_IDLE)
        _roundDecided(mode);
    switch (mode) {
    case NSComm::E_UPDATE_CYCLIC: {
        // an operation that asks meanwhile waits one exchange of a silent line at most
        const CqvnBaseComm::CGivingWay giveWay(*m_link, [this]() {
            const std::scoped_lock lock(m_modeLock);
            return _othersWait();
        });
        const int result = _readActStatus();
        _endStatusRead();
        // Other results go straight on to the next round; only a failed read waits, so that a
        // silent line is not asked without a break.
        if (result == 1)
            _pause(FAILED_READ_PAUSE);
        break;
    }
    case NSComm::E_UPDATE_EXCLUSIVE:
        _pause(EXCLUSIVE_PAUSE);
        break;
    default:
        _pause(IDLE_PAUSE);
        break;
    }
    (void)m_data->setRntData(E_RNT_ONLINE, CEditValue(_isDevOnline() == DEV_ONLINE ? 1 : 0));
}

// Sleeps for the duration at most. The mode is sampled under the same lock that the wait releases,
// so a change between sampling and sleeping can't be missed. An operation that asks during an idle
// pause, for example, turns the loop mode to exclusive and ends the pause at once.
void CqvnCommBaseThread::_pause(std::chrono::milliseconds duration)
{
    std::unique_lock lock(m_modeLock);
    const EUpdateMode mode = _loopMode();
    m_modeChanged.wait_for(lock, duration, [this, mode]() {
        return m_terminated || _loopMode() != mode;
    });
}

// Gives the mode the loop has to follow, which can differ from the m_mode that was set. The caller
// must hold m_modeLock.
NSComm::EUpdateMode CqvnCommBaseThread::_loopMode() const
{
    // an operation waiting its turn goes next, not behind another status read
    if (_othersWait())
        return NSComm::E_UPDATE_EXCLUSIVE;
    // An announcement holds back only cyclic reading, and only until its time is over; zero stands
    // for no announcement.
    if (m_mode == NSComm::E_UPDATE_CYCLIC && m_announcedUntil > 0ms
        && NClock::tickCount() < m_announcedUntil)
        return NSComm::E_UPDATE_EXCLUSIVE;
    return m_mode;
}

// Fixes the mode for one round and records in the same locked step whether a status read will
// follow. An asking thread thus sees either no read or one it must wait for, never the gap between
// the decision and the first byte on the line.
NSComm::EUpdateMode CqvnCommBaseThread::_decideRound()
{
    const std::scoped_lock lock(m_modeLock);
    EUpdateMode mode = _loopMode();
    if (mode == NSComm::E_UPDATE_CYCLIC && m_roundStepEnded)
        mode = NSComm::E_UPDATE_EXCLUSIVE;  // a pause: the round's next step goes first
    // The flag serves one round only, so supervision steps that follow each other delay status
    // reads but don't stop them for good.
    m_roundStepEnded = false;
    m_statusReadDecided = mode == NSComm::E_UPDATE_CYCLIC;
    return mode;
}

// Closes the status read and lets the supervision asks that came during it join the line, behind
// the operations already waiting. If ticket 4 is such an ask and operations 5 and 6 come after it,
// 5 gets the link at once, and the line then reads 6, 4.
void CqvnCommBaseThread::_endStatusRead()
{
    {
        const std::scoped_lock lock(m_modeLock);
        m_statusReadDecided = false;
        m_exclusiveQueue.insert(m_exclusiveQueue.end(), m_afterRead.cbegin(), m_afterRead.cend());
        m_afterRead.clear();
        _grantNext();
    }
    m_modeChanged.notify_all();
}

// True while a section is held as well as while one is waited for. The caller must hold
// m_modeLock.
bool CqvnCommBaseThread::_othersWait() const
{
    return m_exclusiveDepth > 0 || !m_exclusiveQueue.empty() || !m_afterRead.empty();
}

// Hands a free link to the ask that is first in line. The caller must hold m_modeLock and notify
// afterwards, since the chosen thread is still asleep.
void CqvnCommBaseThread::_grantNext()
{
    if (m_exclusiveDepth > 0 || m_exclusiveQueue.empty())
        return;
    const sAsk next = m_exclusiveQueue.front();
    m_exclusiveQueue.pop_front();
    m_exclusiveOwner = next.thread;
    // The depth is set for the new owner before it wakes, so no other thread can slip in between
    // the grant and its first step.
    m_exclusiveDepth = 1;
    m_grantedTicket = next.ticket;
    m_grantedTurn = next.turn;
}

int CqvnCommBaseThread::_readActStatus()
{
    // The local shared pointer keeps the object alive for the whole read, even if switchProtocol()
    // installs another one meanwhile.
    const std::shared_ptr<CqvnProtocolBase> protocol = _protocol();
    return protocol ? protocol->readActStatus() : 1;
}

void CqvnCommBaseThread::_roundDecided(NSComm::EUpdateMode)
{
}

void CqvnCommBaseThread::_exclusiveAsked()
{
}

int CqvnCommBaseThread::_isDevOnline() const
{
    // The boot loader flag outweighs the link: a device that answers from its boot loader counts
    // as offline.
    if (m_data->getRntData(E_RNT_BOOT_LOADER).getInt() == 1)
        return DEV_OFFLINE;
    return m_link->getOnlineState() ? DEV_ONLINE : DEV_OFFLINE;
}

// ---- modes

void CqvnCommBaseThread::setCommMode(NSComm::EUpdateMode mode)
{
    {
        const std::scoped_lock lock(m_modeLock);
        m_mode = mode;
    }
    m_modeChanged.notify_all();
    if (mode != NSComm::E_UPDATE_CYCLIC)
        _waitForLinkIdle();
}

NSComm::EUpdateMode CqvnCommBaseThread::getCommMode() const
{
    const std::scoped_lock lock(m_modeLock);
    return m_mode;
}

void CqvnCommBaseThread::_waitForLinkIdle()
{
    // The loop's own thread skips this wait, because only that thread clears the flag and it would
    // sit here until the time limit.
    if (std::this_thread::get_id() != m_thread.get_id()) {
        // a status read the loop has decided on may not be on the line yet
        std::unique_lock lock(m_modeLock);
        (void)m_modeChanged.wait_for(lock, EXCLUSIVE_WAIT,
                                     [this]() { return !m_statusReadDecided; });
    }
    (void)m_link->waitForExchangeEnd(MODE_SWITCH_TIMEOUT);
}

// Queues a ticket and sleeps until it is granted, the wait runs out or the program ends. Returns
// true only with the section held, and each true needs one _leaveExclusive().
bool CqvnCommBaseThread::_enterExclusive(std::chrono::milliseconds wait, ETurn turn)
{
    _exclusiveAsked();
    const std::thread::id self = std::this_thread::get_id();
    {
        std::unique_lock lock(m_modeLock);
        // A thread that holds the section may ask again without queueing, which lets
        // setMotorParam() run inside _runSteps(). The depth goes from 1 to 2 for the inner call
        // and back to 1 when that ends.
        if (m_exclusiveDepth > 0 && m_exclusiveOwner == self) {
            ++m_exclusiveDepth;             // nested: the section goes on
            return true;
        }
        // in turn: an operation that ends and asks again queues behind the waiting ones
        const quint64 ticket = m_nextTicket++;
        // Supervision steps that ask during a status read go to a separate line, which is joined
        // to the main one when the read ends. Other operations enter the main line even then.
        std::deque<sAsk> &line = turn == ETurn::Supervision && m_statusReadDecided
                                     ? m_afterRead
                                     : m_exclusiveQueue;
        line.push_back({ticket, self, turn});
        _grantNext();
        (void)m_modeChanged.wait_for(lock, wait, [this, ticket]() {
            return m_terminated || m_grantedTicket == ticket;
        });
        // The ticket decides, not the result of the wait: a grant that arrives just as the time
        // runs out still counts. A grant that was missed would leave the link taken with no one to
        // release it.
        const bool granted = m_grantedTicket == ticket;
        if (!granted || m_terminated) {
            if (granted) {
                m_exclusiveDepth = 0;       // handed on: the program ends
                m_exclusiveOwner = std::thread::id();
                _grantNext();
            }
            // The ask must leave both lines. Otherwise _grantNext() could later give the link to a
            // thread that has long gone, and the depth would not come back to zero.
            for (std::deque<sAsk> *waiting : {&m_exclusiveQueue, &m_afterRead}) {
                std::erase_if(*waiting,
                              [ticket](const sAsk &ask) { return ask.ticket == ticket; });
            }
            const bool ending = m_terminated;
            lock.unlock();
            m_modeChanged.notify_all();     // the next in turn may be free now
            if (!ending)
                qCWarning(lcQvnPolling) << "the link stayed taken by another operation";
            return false;
        }
    }
    // The lock is released by now, as it must be: _waitForLinkIdle() takes the same lock itself.
    m_modeChanged.notify_all();
    _waitForLinkIdle();                     // the loop's status read ends first
    return true;
}

// Also true in the short time between a grant and the waking of the thread that received it.
bool CqvnCommBaseThread::exclusiveTaken() const
{
    const std::scoped_lock lock(m_modeLock);
    return m_exclusiveDepth > 0;
}

int CqvnCommBaseThread::exclusiveWaiting() const
{
    const std::scoped_lock lock(m_modeLock);
    return int(m_exclusiveQueue.size() + m_afterRead.size());
}

void CqvnCommBaseThread::_leaveExclusive()
{
    {
        const std::scoped_lock lock(m_modeLock);
        // An inner section only counts down. The end of the outermost one clears the owner and any
        // announcement, then passes the link on.
        if (--m_exclusiveDepth == 0) {
            m_exclusiveOwner = std::thread::id();
            m_announcedUntil = 0ms;         // the section announced has run
            m_roundStepEnded = m_grantedTurn == ETurn::Supervision;
            _grantNext();
        }
    }
    m_modeChanged.notify_all();
}

// ---- protocol object

std::shared_ptr<CqvnProtocolBase> CqvnCommBaseThread::_protocol() const
{
    const std::scoped_lock lock(m_protocolLock);
    return m_protocol;
}

std::shared_ptr<CqvnProtocolBase> CqvnCommBaseThread::getProtocol() const
{
    return _protocol();
}

bool CqvnCommBaseThread::isKnownProtocolType(int protocolType)
{
    // The unsigned comparison rejects negative values as well: -1 becomes a very large number, so
    // only 0, 1 and 2 pass.
    return unsigned(protocolType) <= unsigned(PROTOCOL_TYPE_2);
}

// Maps types 0 and 1 to one class and lets the logic code choose only within type 2. Any other
// type, such as 3 or -1, gives the base class.
CqvnCommBaseThread::EProtocolClass CqvnCommBaseThread::_protocolClassFor(int protocolType,
                                                                           int logicCode)
{
    if (unsigned(protocolType) < unsigned(PROTOCOL_TYPE_2))
        return EProtocolClass::Protocol1;
    if (protocolType != PROTOCOL_TYPE_2)
        return EProtocolClass::Base;
    switch (logicCode) {
    case NSDataConst::E_DEVICE_80_31:
    case NSDataConst::E_DEVICE_80_99:
        return EProtocolClass::Protocol2V1;
    case NSDataConst::E_DEVICE_80_71:
        return EProtocolClass::Protocol2V1_800523;
    case NSDataConst::E_DEVICE_81_10:
        return EProtocolClass::Protocol2V2;
    case NSDataConst::E_DEVICE_82_10:
        return EProtocolClass::Protocol2V1_826400;
    // A type 2 device with a logic code not listed here is still served, by the general protocol 2
    // class.
    default:
        return EProtocolClass::Protocol2;
    }
}

std::unique_ptr<CqvnProtocolBase>
CqvnCommBaseThread::_createProtocol(EProtocolClass protocolClass) const
{
    switch (protocolClass) {
    case EProtocolClass::Protocol1:
        return std::make_unique<CqvnProtocol1>(m_link, m_data);
    case EProtocolClass::Protocol2:
        return std::make_unique<CqvnProtocol2>(m_link, m_data);
    case EProtocolClass::Protocol2V1:
        return std::make_unique<CqvnProtocol2V1>(m_link, m_data);
    case EProtocolClass::Protocol2V1_800523:
        return std::make_unique<CqvnProtocol2V1_800523>(m_link, m_data);
    case EProtocolClass::Protocol2V1_826400:
        return std::make_unique<CqvnProtocol2V1_826400>(m_link, m_data);
    case EProtocolClass::Protocol2V2:
        return std::make_unique<CqvnProtocol2V2>(m_link, m_data);
    case EProtocolClass::Base:
        break;
    }
    return std::make_unique<CqvnProtocolBase>(m_link, m_data);
}

// Installs the protocol class that fits the type and the connected device's article number.
// Returns 0 only when a class other than the base was newly installed; 1 also stands for a class
// that was already in use, not just for a failure.
int CqvnCommBaseThread::switchProtocol(int protocolType)
{
    if (!_protocol())
        return 1;
    // The article comes from the link's identity of the connected device, so getDeviceNumber() has
    // to run first for the choice within type 2 to fit that device.
    const CArticleNum article(m_link->connectedDevice().value(E_WDU_DEVICE_TYPE).getText());
    const EProtocolClass wanted = _protocolClassFor(protocolType,
                                                    CBaseData::getDeviceType(article));
    {
        const std::scoped_lock lock(m_protocolLock);
        if (wanted == m_protocolClass)
            return 1;
    }
    {
        const CExclusiveMode exclusive(*this);
        // The new object is built before the protocol lock is taken, and after the swap this
        // pointer holds the old one. Releasing it outside the lock keeps a destructor from running
        // while other threads wait for _protocol().
        std::shared_ptr<CqvnProtocolBase> replaced = _createProtocol(wanted);
        {
            const std::scoped_lock lock(m_protocolLock);
            m_protocol.swap(replaced);
            m_protocolClass = wanted;
        }
        replaced.reset();                   // freed here unless an operation still uses it
        // Still inside the section, so cyclic reading resumes only after the section has been
        // left.
        setCommMode(NSComm::E_UPDATE_CYCLIC);
    }
    return wanted == EProtocolClass::Base ? 1 : 0;
}

// Runs one protocol operation inside a section and passes its result on. 1 also means that the
// link could not be taken or that no protocol object exists.
template <typename Operation>
int CqvnCommBaseThread::_wrapped(Operation operation)
{
    const CExclusiveMode exclusive(*this);
    if (!exclusive.taken())
        return 1;
    // taken in the section: a protocol switch under way has installed its object by now
    const std::shared_ptr<CqvnProtocolBase> protocol = _protocol();
    if (!protocol)
        return 1;
    return operation(*protocol);
}

// Does the same for requests that go directly to the link and need no protocol object.
template <typename Request>
int CqvnCommBaseThread::_wrappedLink(Request request)
{
    const CExclusiveMode exclusive(*this);
    if (!exclusive.taken())
        return 1;
    return request();
}

// Groups several calls so that no other operation and no status read comes between them. Calls
// made from within on the same thread join the section instead of waiting for it.
int CqvnCommBaseThread::runExclusive(const std::function<int()> &calls)
{
    return _wrappedLink(calls);
}

// Keeps new status reads back for a section that is about to come, without taking the link. The
// time limit lets polling resume if that section never follows.
void CqvnCommBaseThread::announceExclusive()
{
    const std::scoped_lock lock(m_modeLock);
    m_announcedUntil = NClock::tickCount() + ANNOUNCED_HOLD;
}

// ---- reports

void CqvnCommBaseThread::setMainWindow(CMainWindowReports *reports)
{
    m_reports = reports;
}

CqvnCommBoxQueue &CqvnCommBaseThread::messageBoxes()
{
    return *m_boxes;
}

void CqvnCommBaseThread::_report(int textIndex, EStateStatusBar state, bool clearLater)
{
    // The pointer is loaded once, so the test and the call use the same value even if
    // setMainWindow() changes it in between. Without a window the report is dropped.
    if (CMainWindowReports *reports = m_reports.load())
        reports->statusText(textIndex, state, clearLater);
}

void CqvnCommBaseThread::_progress(int amount)
{
    if (CMainWindowReports *reports = m_reports.load())
        reports->progressStep(amount);
}

void CqvnCommBaseThread::_progressInit(int maximum, bool showText)
{
    if (CMainWindowReports *reports = m_reports.load())
        reports->progressInit(maximum, showText);
}

// ---- online queries

int CqvnCommBaseThread::isDevOnline()
{
    return _isDevOnline();
}

bool CqvnCommBaseThread::isDeviceOnline()
{
    // The answer is turned into a result code because _wrapped() returns 1 when it can't run; a
    // link that stays taken therefore reads as not online.
    return _wrapped([](CqvnProtocolBase &protocol) {
               return protocol.isDeviceOnline() ? 0 : 1;
           })
           == 0;
}

// Reads the status and keeps the boot loader bit as a run-time value, which _isDevOnline() then
// follows. On a failed or short answer it returns 1 and leaves the stored value as it was.
int CqvnCommBaseThread::isInBootloader()
{
    QByteArray answer;
    int length = COMM_ACTVALUE_BOOT_LENGTH;
    const int result = _wrappedLink([this, &answer, &length]() {
        return m_link->getDevData(CMD_STATUS, answer, length);
    });
    if (result != 0 || answer.size() <= BOOT_FLAG_BYTE)
        return 1;
    // A byte of 0x42 gives 0x40 after the mask and means the boot loader runs; 0x02 gives 0.
    const bool bootLoader = (quint8(answer[BOOT_FLAG_BYTE]) & BOOT_FLAG_BIT) != 0;
    (void)m_data->setRntData(E_RNT_BOOT_LOADER, CEditValue(bootLoader ? 1 : 0));
    return bootLoader ? BOOTLOADER_RUNS : BOOTLOADER_NOT_RUNNING;
}

int CqvnCommBaseThread::getProtocollType(int &type)
{
    const std::shared_ptr<CqvnProtocolBase> protocol = _protocol();
    if (!protocol)
        return 1;
    // The argument is written only on success; with a result of 1 the caller's value stays
    // unchanged.
    type = protocol->getProtocollType();
    return 0;
}

// ---- forwarding operations

int CqvnCommBaseThread::setBoudRate(int &baud)
{
    return _wrapped([&baud](CqvnProtocolBase &protocol) {
        // Types 0 and 1 report success without an exchange and leave baud as the caller passed it.
        if (protocol.getProtocollType() < PROTOCOL_TYPE_2)
            return 0;                       // protocol 1 stays at 19200 Bd
        return protocol.setBoudRate(baud);
    });
}

// Runs on the calling thread and takes no section, just like the loop's own read.
int CqvnCommBaseThread::readActStatus()
{
    return _readActStatus();
}

int CqvnCommBaseThread::getErrorList(QList<NSTypeDef::sErrorNum> *list)
{
    return _wrapped([list](CqvnProtocolBase &protocol) { return protocol.getErrorList(list); });
}

int CqvnCommBaseThread::getWduParam()
{
    return _wrapped([](CqvnProtocolBase &protocol) { return protocol.getWduParam(); });
}

int CqvnCommBaseThread::setWduParam()
{
    return _wrapped([](CqvnProtocolBase &protocol) { return protocol.setWduParam(); });
}

int CqvnCommBaseThread::getWduInfos()
{
    return _wrapped([](CqvnProtocolBase &protocol) { return protocol.getWduInfos(); });
}

int CqvnCommBaseThread::getWduCtrlSrc()
{
    return _wrapped([](CqvnProtocolBase &protocol) { return protocol.getWduCtrlSrc(); });
}

int CqvnCommBaseThread::setWduCtrlSrc()
{
    return _wrapped([](CqvnProtocolBase &protocol) { return protocol.setWduCtrlSrc(); });
}

int CqvnCommBaseThread::writeMotorDataToDevice(int motorSet)
{
    return _wrapped([motorSet](CqvnProtocolBase &protocol) {
        return protocol.writeMotorDataToDevice(motorSet);
    });
}

int CqvnCommBaseThread::getMotorParam()
{
    return _wrapped([](CqvnProtocolBase &protocol) { return protocol.getMotorParam(); });
}

int CqvnCommBaseThread::setPassword()
{
    return _wrapped([](CqvnProtocolBase &protocol) { return protocol.setPassword(); });
}

int CqvnCommBaseThread::getPassword()
{
    return _wrapped([](CqvnProtocolBase &protocol) { return protocol.getPassword(); });
}

// ---- link requests

int CqvnCommBaseThread::setDeviceData(quint8 index, QByteArrayView data)
{
    return _wrappedLink([this, index, data]() { return m_link->setDevData(index, data); });
}

int CqvnCommBaseThread::setDeviceData(E2180Command index, QByteArrayView data,
                                      QByteArray &answer, int &answerLength)
{
    return _wrappedLink([this, index, data, &answer, &answerLength]() {
        return m_link->setDevData(index, data, answer, answerLength);
    });
}

int CqvnCommBaseThread::saveMotorDataInDevice()
{
    return _wrappedLink([this]() { return m_link->setDevData(CMD_STORE_MOTOR_DATA, {}); });
}

int CqvnCommBaseThread::setMeasureData(QByteArrayView data, QByteArray *answer,
                                       int &answerLength)
{
    return _exchange11(CMD_MEASUREMENT, data, answer, answerLength);
}

int CqvnCommBaseThread::setDebugData(QByteArrayView data, QByteArray *answer, int &answerLength)
{
    return _exchange11(CMD_DEBUG_DATA, data, answer, answerLength);
}

int CqvnCommBaseThread::_exchange11(E2180Command index, QByteArrayView data, QByteArray *answer,
                                    int &answerLength)
{
    // The length goes in as the expected size and is set before the checks, so a rejected call
    // changes it too.
    answerLength = COMM_DEBUGDATA_LENGTH;
    // The data must have exactly the fixed length; shorter or longer data is refused before
    // anything is sent.
    if (answer == nullptr || data.size() != COMM_DEBUGDATA_LENGTH)
        return 1;
    return setDeviceData(index, data, *answer, answerLength);
}

// Reads the identification answer and splits it into the identity kept by the link. The parameters
// in m_data stay untouched until _storeDeviceIdentity() copies the identity there.
int CqvnCommBaseThread::getDeviceNumber()
{
    QByteArray answer;
    int length = COMM_DEVICENUMBER_LENGTH;
    const int result = _wrappedLink([this, &answer, &length]() {
        return m_link->getDevData(CMD_DEVICE_NUMBER, answer, length);
    });
    // Only the exact length is accepted, because the fields are cut at fixed positions and the
    // last one ends at byte 57.
    if (result != 0 || answer.size() != COMM_DEVICENUMBER_LENGTH)
        return RESULT_DEVICE_NUMBER;
    const QString article = currentArticleForm(fieldText(answer, ARTICLE_FIRST, ARTICLE_LENGTH));
    // A variant that is not a number gives power code 0 instead of failing the read.
    const int powerCode = NNumberParse::toInt32(CArticleNum(article).getVariant()).value_or(0);
    m_link->connectedDevice().update([&answer, &article, powerCode](sDeviceIdentity &device) {
        device.setValue(E_WDU_DEVICE_TYPE, CEditValue(article));
        device.setValue(E_WDU_DEVICE_NUM, CEditValue(fieldText(answer, SERIAL_FIRST,
                                                               SERIAL_LENGTH)));
        device.setValue(E_WDU_DEVICE_DATE, CEditValue(fieldText(answer, DATE_FIRST,
                                                                DATE_LENGTH)));
        device.setValue(E_WDU_DEVICE_HWV, CEditValue(fieldText(answer, HARDWARE_VERSION_FIRST,
                                                               HARDWARE_VERSION_LENGTH)));
        device.setValue(E_WDU_DEVICE_EPROM, CEditValue(fieldText(answer, EPROM_FIRST,
                                                                 EPROM_LENGTH)));
        device.setValue(E_WDU_POWERCODE, CEditValue(powerCode));
    });
    return 0;
}

int CqvnCommBaseThread::getHardwareConfig()
{
    QByteArray answer;
    int length = COMM_HARDWARECONF_LENGTH;
    const int result = _wrappedLink([this, &answer, &length]() {
        return m_link->getDevData(CMD_HARDWARE_CONFIG, answer, length);
    });
    if (result != 0 || answer.size() != COMM_HARDWARECONF_LENGTH)
        return RESULT_HARDWARE_CONFIG;
    const QString text = fieldText(answer, 0, COMM_HARDWARECONF_LENGTH).trimmed();
    m_link->connectedDevice().update([&text](sDeviceIdentity &device) {
        device.setValue(E_WDU_DEVICE_HWCONF, CEditValue(text));
    });
    return 0;
}

sDeviceIdentity CqvnCommBaseThread::getDeviceIdentity()
{
    return m_link->connectedDevice().identity();
}

void CqvnCommBaseThread::_storeDeviceIdentity()
{
    // One snapshot is taken before the loop, so all values copied belong to the same device. The
    // range includes LAST.
    const sDeviceIdentity device = getDeviceIdentity();
    for (int id = sDeviceIdentity::FIRST; id <= sDeviceIdentity::LAST; ++id)
        (void)m_data->setData(CWduData(id), device.value(CWduData(id)));
}

// Writes each motor set and saves it before the next, and stops at the first failure. Called on
// its own, it takes the link separately for each exchange; inside setAllDataToDev() the
// surrounding section covers them all.
int CqvnCommBaseThread::setMotorParam()
{
    // The set in use is noted first and selected after the loop, also when a write failed. That
    // last result is ignored, so the return value tells only about writing and saving.
    const char active = char(m_data->getData(E_WDU_ADV_MOTOR_SET).getInt());
    int result = 0;
    for (int set = 0; set < NSDataConst::MOTOR_SETS && result == 0; ++set)
        result = writeMotorDataToDevice(set) != 0 ? 1 : saveMotorDataInDevice();
    (void)setDeviceData(CMD_SELECT_MOTOR_SET, QByteArrayView(&active, 1));
    return result;
}

// ---- whole parameter set

bool CqvnCommBaseThread::_refusesWholeSet()
{
    if (m_data->getRntData(E_RNT_ONLINE).getInt() != 1) {
        _report(STATUS_OFFLINE, E_STATE_ERROR, true);
        return true;
    }
    if (m_data->getRntData(E_RNT_CONVERTER_ENABLED).getInt() != 0) {
        _report(STATUS_CONVERTER_ON, E_STATE_ERROR, true);   // selecting a set activates it
        return true;
    }
    return false;
}

// Runs the steps in order under one section and returns the first result that is not zero. If the
// link can't be taken, no step runs and the result is 1.
int CqvnCommBaseThread::_runSteps(const QList<std::function<int()>> &steps, int progress,
                                  std::chrono::milliseconds pauseAfterStep)
{
    const CExclusiveMode exclusive(*this);          // no status read between the steps
    const CqvnBaseComm::CLossWatch watch(*m_link);  // a lost link fails the rest at once
    int result = exclusive.taken() ? 0 : 1;
    for (const std::function<int()> &step : steps) {
        if (result == 0) {
            result = step();
            if (pauseAfterStep > 0ms)
                std::this_thread::sleep_for(pauseAfterStep);
        }
        // Progress also counts for skipped steps, so the bar reaches its end after a failure: with
        // six steps and an error in the second, six amounts are still reported.
        _progress(progress);
    }
    return result;
}

// Reads the device's whole parameter set into m_data as one unit: either all steps succeed and the
// data is kept, or the earlier data comes back.
int CqvnCommBaseThread::getAllDataFromDev()
{
    if (_refusesWholeSet())
        return 1;
    _report(STATUS_READ_START, E_STATE_SUCCESS, false);
    // A read that stops part-way puts the parameters and motor sets back before it is
    // reported; the run-time values stay the device's. The identity of the device read comes
    // in with the last step.
    std::optional<CDataFileTransaction> transaction(std::in_place, *m_data);
    const int result = _runSteps(
        {
            [this]() { return getPassword(); },
            [this]() { return getWduInfos(); },
            [this]() { return getWduParam(); },
            [this]() {
                // The logic code and article number are derived only from an identity just read;
                // after a failure the link's entry could still describe the device before.
                const int result = getDeviceNumber();
                if (result == 0) {
                    const CArticleNum article(
                        m_link->connectedDevice().value(E_WDU_DEVICE_TYPE).getText());
                    (void)m_data->setData(E_WDU_LOGIC_CODE,
                                          CEditValue(int(CBaseData::getDeviceType(article))));
                    (void)m_data->setData(E_WDUGL_CODE_ART_NUMBER,
                                          CEditValue(article.getArtStr()));
                }
                return result;
            },
            [this]() {
                (void)m_data->setData(E_WDUGL_CODE_ART_NUMBER,
                                      m_link->connectedDevice().value(E_WDU_DEVICE_TYPE));
                return getHardwareConfig();
            },
            [this]() {
                const int result = getMotorParam();
                // Runs only when the last read has succeeded, so the identity is stored together
                // with a complete set.
                if (result == 0)
                    _storeDeviceIdentity();
                return result;
            },
        },
        READ_STEP_PROGRESS, 0ms);
    // The order counts: commit first, then end the transaction, then report. Ending it without a
    // commit restores the old data, and the window must hear of the result only after that.
    if (result == 0)
        transaction->commit();
    transaction.reset();
    if (result == 0)
        _report(STATUS_READ_DONE, E_STATE_SUCCESS, true);
    else
        _report(STATUS_READ_FAILED, E_STATE_ERROR, true);
    return result;
}

// Sends the password, reads it back, then sends the parameters and the motor sets, with a pause
// after each step. Nothing is undone on the device if a later step fails.
int CqvnCommBaseThread::setAllDataToDev()
{
    if (_refusesWholeSet())
        return 1;
    _report(STATUS_SEND_START, E_STATE_SUCCESS, false);
    const int result = _runSteps(
        {
            [this]() { return setPassword(); },
            [this]() { return getPassword(); },
            [this]() { return setWduParam(); },
            [this]() { return setMotorParam(); },
        },
        SEND_STEP_PROGRESS, SEND_STEP_PAUSE);
    if (result == 0)
        _report(STATUS_SEND_DONE, E_STATE_SUCCESS, true);
    else
        _report(STATUS_FAILED, E_STATE_ERROR, true);
    return result;
}

// ---- converter query

int CqvnCommBaseThread::askForConverterState()
{
    if (m_data->getRntData(E_RNT_CONVERTER_ENABLED).getInt() != 1)
        return CONVERTER_GO_ON;
    const QString question = _text(SECTION_MESSAGES, MESSAGE_CONVERTER_QUESTION,
                                   CONVERTER_QUESTION);
    const EMsgResult answer = NMessageBox::show(applicationTitle(), question,
                                                EMsgButtons::OkCancel, EMsgIcon::Warning);
    if (answer != EMsgResult::Ok)
        return CONVERTER_CANCELLED;
    (void)setDeviceData(CMD_CONVERTER_OFF, {});
    // The result of the command is not used; what counts is the run-time value, which this
    // function only reads and which must change elsewhere.
    const auto end = NClock::tickCount() + CONVERTER_OFF_TIMEOUT;
    // The value is tested before the time limit, so a converter that goes off during the last
    // sleep still counts as off.
    while (m_data->getRntData(E_RNT_CONVERTER_ENABLED).getInt() == 1) {
        if (NClock::tickCount() >= end) {
            NMessageBox::show(applicationTitle(),
                              _text(SECTION_MESSAGES, MESSAGE_CONVERTER_STILL_ON,
                                    CONVERTER_STILL_ON_TEXT),
                              EMsgButtons::Ok, EMsgIcon::Warning);
            return CONVERTER_STILL_ON;
        }
        NClock::sleepFor(CONVERTER_OFF_POLL);
    }
    return CONVERTER_GO_ON;
}
