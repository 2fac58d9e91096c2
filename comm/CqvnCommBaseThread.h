#pragma once

#include "CMainWindowReports.h"
#include "E2180Command.h"
#include "NSComm.h"
#include "sErrorNum.h"
#include "qvncomm_export.h"

#include "CqvnDeviceOperations.h"

#include "EGLanguage.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CCustomData;
class CTextFile;
class CqvnAdvComm;
class CqvnCommBoxQueue;
class CqvnProtocolBase;

// The polling thread and the device interface of the whole program. In its cyclic mode the
// loop reads status and actual values one exchange after another; the device operations run
// in the caller's thread and pause the loop for their exchanges (exclusive mode). It owns the
// protocol object of the connected device and replaces it when the device changes.
class QVNCOMM_EXPORT CqvnCommBaseThread : public CqvnDeviceOperations
{
public:
    static constexpr int COMM_ACTVALUE_BOOT_LENGTH = 5;
    static constexpr int COMM_DEVICENUMBER_LENGTH = 57;
    static constexpr int COMM_HARDWARECONF_LENGTH = 61;

    static constexpr std::chrono::milliseconds IDLE_PAUSE{500};
    static constexpr std::chrono::milliseconds FAILED_READ_PAUSE{1000};
    static constexpr std::chrono::milliseconds EXCLUSIVE_PAUSE{10};
    static constexpr std::chrono::milliseconds MODE_SWITCH_TIMEOUT{5000};
    /// How long an exclusive operation waits for one of another thread, or for the loop's
    /// status read, to end.
    static constexpr std::chrono::milliseconds EXCLUSIVE_WAIT{10000};
    /// How long the supervision waits its turn: it must reach the drive whatever the pages
    /// call, and operations take their turns in the order they asked.
    static constexpr std::chrono::milliseconds SUPERVISION_WAIT{120000};
    /// How long an announced exclusive section keeps the loop from starting a status read.
    static constexpr std::chrono::milliseconds ANNOUNCED_HOLD{500};
    static constexpr std::chrono::milliseconds CONVERTER_OFF_TIMEOUT{2000};
    static constexpr std::chrono::milliseconds CONVERTER_OFF_POLL{10};
    static constexpr std::chrono::milliseconds SEND_STEP_PAUSE{100};
    static constexpr int READ_STEP_PROGRESS = 20;
    static constexpr int SEND_STEP_PROGRESS = 40;

    /// The waits of the firmware download; tests shorten them.
    struct sDownloadPauses
    {
        std::chrono::milliseconds bootLoaderStart{500};   ///< after entering the boot loader
        std::chrono::milliseconds firmwareStart{200};     ///< after starting the new firmware
        std::chrono::milliseconds endShown{2000};         ///< the end status before returning
    };

    static inline const QString TEXT_FILE = QStringLiteral("qvnCommMsg");
    static inline const QString FATAL_ERROR_TEXT =
        QStringLiteral("Fatal error in communication!\n Communication is down!");
    /// The converter question when the text file lacks it.
    static inline const QString CONVERTER_QUESTION =
        QStringLiteral("The converter is switched on. Switch it off now?");
    static inline const QString CONVERTER_STILL_ON_TEXT =
        QStringLiteral("The converter did not switch off. The action was not carried out.");

    /// Who asks for the exclusive mode.
    enum class ETurn
    {
        Operation,      ///< a device operation: in the order asked
        /// A step of the supervision: one asked while the loop's status read is under way
        /// takes its place in line when the read has ended, behind the operations that asked
        /// meanwhile, so those wait for one exchange only.
        Supervision,
    };

    // Holds the loop in its exclusive mode for one device operation. Operations of several
    // threads follow one another in the order they asked (see ETurn); the same thread may
    // nest them. The mode set meanwhile takes effect when the outermost one ends.
    class QVNCOMM_EXPORT CExclusiveMode
    {
    public:
        explicit CExclusiveMode(CqvnCommBaseThread &thread,
                                std::chrono::milliseconds wait = EXCLUSIVE_WAIT,
                                ETurn turn = ETurn::Operation);
        ~CExclusiveMode();
        CExclusiveMode(const CExclusiveMode &) = delete;
        CExclusiveMode &operator=(const CExclusiveMode &) = delete;
        /// False when another thread's operation held the link for the whole wait.
        [[nodiscard]] bool taken() const { return m_taken; }

    private:
        CqvnCommBaseThread &m_thread;
        const bool m_taken;
    };

    /// Both are borrowed and must outlive the object. The loop starts, idle, on the
    /// complete object; the plain protocol stands in until a device is detected.
    CqvnCommBaseThread(CqvnAdvComm *link, CCustomData *data);
    /// Ends the loop and waits for it first.
    virtual ~CqvnCommBaseThread();
    CqvnCommBaseThread(const CqvnCommBaseThread &) = delete;
    CqvnCommBaseThread &operator=(const CqvnCommBaseThread &) = delete;

    /// Tells the loop to end after its round.
    void terminate();
    /// Waits until the loop has ended.
    void waitFor();

    virtual int setBoudRate(int &baud);
    /// DEV_ONLINE or DEV_OFFLINE; no exchange.
    int isDevOnline() override;
    /// BOOTLOADER_RUNS, BOOTLOADER_NOT_RUNNING, or 1 when the status could not be read.
    int isInBootloader() override;
    /// A command the device only acknowledges.
    int setDeviceData(quint8 index, QByteArrayView data) override;
    /// A request with answer: answerLength gives the expected length and returns the received
    /// one.
    int setDeviceData(E2180Command index, QByteArrayView data, QByteArray &answer,
                      int &answerLength) override;
    int readActStatus() override;
    int getProtocollType(int &type) override;
    /// Sends COMM_DEBUGDATA_LENGTH bytes with the measurement exchange; answerLength becomes
    /// COMM_DEBUGDATA_LENGTH in any case. 1 for data of another length or a null answer.
    int setMeasureData(QByteArrayView data, QByteArray *answer, int &answerLength) override;
    QString getErrorText(unsigned int code) override;
    /// Appends the device's error entries.
    int getErrorList(QList<NSTypeDef::sErrorNum> *list) override;
    virtual int getWduParam();
    virtual int setWduParam();
    int getWduInfos() override;
    int getDeviceNumber() override;
    int getHardwareConfig() override;
    sDeviceIdentity getDeviceIdentity() override;
    int getWduCtrlSrc() override;
    int setWduCtrlSrc() override;
    /// Writes and stores all eight motor sets, then selects the active one again.
    virtual int setMotorParam();
    int writeMotorDataToDevice(int motorSet) override;
    int saveMotorDataInDevice() override;
    virtual int getMotorParam();
    virtual int setPassword();
    virtual int getPassword();
    /// Reads the whole parameter set, reporting to the main window.
    virtual int getAllDataFromDev();
    /// Sends the whole parameter set, reporting to the main window.
    virtual int setAllDataToDev();
    /// Loads the S-record file into the device through its boot loader, reporting to the main
    /// window. 1 and no exchange when the file is missing or any record fails its check; 1
    /// when a step failed. Ends with the link offline and the loop cyclic.
    int downLoadFirmware(const QString &file) override;
    /// As setMeasureData, with the debug exchange.
    int setDebugData(QByteArrayView data, QByteArray *answer, int &answerLength) override;

    /// Installs the protocol class of the protocol type and the logic code of the connected
    /// device's article number (its id 5). 0 when a protocol-1 or -2 class was installed;
    /// 1 when the class was already installed, or for an unknown type (the plain protocol).
    int switchProtocol(int protocolType);
    /// The mode that holds outside exclusive operations. Switching away from the cyclic mode
    /// waits up to MODE_SWITCH_TIMEOUT for the exchange under way.
    void setCommMode(NSComm::EUpdateMode mode);
    /// The mode set last; exclusive operations under way pause the loop without changing it.
    NSComm::EUpdateMode getCommMode() const;
    /// Reloads the texts in the language; LANGUAGE_OF_OPTIONS: the option file's.
    int changeTexte(EGLanguage language);
    /// Probes the device with the device information in the exclusive mode.
    bool isDeviceOnline();
    /// Asks to switch a running converter off: CONVERTER_GO_ON, CONVERTER_CANCELLED, or
    /// CONVERTER_STILL_ON when it was still on after the wait.
    int askForConverterState() override;
    /// The calls in one exclusive mode, which the operations they call join.
    int runExclusive(const std::function<int()> &calls) override;
    /// Whether an operation holds the exclusive mode, waiting for the loop's read or running.
    bool exclusiveTaken() const;
    /// How many operations of other threads wait for their turn.
    int exclusiveWaiting() const;
    /// Until the next exclusive section has ended, or ANNOUNCED_HOLD on the program's clock,
    /// the loop starts no status read.
    void announceExclusive() override;

    /// The installed protocol object; a copy keeps it alive through a replacement.
    std::shared_ptr<CqvnProtocolBase> getProtocol() const;

    /// Set from the thread that downloads, before it does.
    void setDownloadPauses(const sDownloadPauses &pauses);

    /// Where the device operations report; borrowed, may be null (nothing is reported).
    void setMainWindow(CMainWindowReports *reports);
    /// The boxes that this thread and the supervising thread ask for.
    CqvnCommBoxQueue &messageBoxes();
    /// Whether the protocol type is one a protocol class exists for.
    static bool isKnownProtocolType(int protocolType);

protected:
    /// The loop's status read, once it has decided on it.
    virtual int _readActStatus();
    /// Seam: the mode of each round that does not idle, once the loop has decided on it; a
    /// cyclic round's status read counts as under way from here. The loop idles from its
    /// start, so a derived class is complete before the first call.
    virtual void _roundDecided(NSComm::EUpdateMode mode);
    /// Seam: an operation of the calling thread asks for the exclusive mode, before it waits.
    virtual void _exclusiveAsked();

private:
    enum class EProtocolClass
    {
        Base,
        Protocol1,
        Protocol2,
        Protocol2V1,
        Protocol2V1_800523,
        Protocol2V1_826400,
        Protocol2V2,
    };

    void _execute();
    void _round();
    /// Waits the duration, less when the mode changes or the loop is to end.
    void _pause(std::chrono::milliseconds duration);
    /// The mode of this round; a status read decided on counts as under way from here.
    NSComm::EUpdateMode _decideRound();
    /// The mode the loop follows now: exclusive while a section runs or is announced. Under
    /// m_modeLock.
    NSComm::EUpdateMode _loopMode() const;
    void _endStatusRead();
    int _isDevOnline() const;
    /// Waits for the loop's status read decided on, then for the exchange on the line.
    void _waitForLinkIdle();
    [[nodiscard]] bool _enterExclusive(std::chrono::milliseconds wait, ETurn turn);
    void _leaveExclusive();
    /// Under m_modeLock: an operation holds the exclusive mode or waits for its turn.
    bool _othersWait() const;
    /// Under m_modeLock: with no section under way, the first in line holds the exclusive
    /// mode from now on, so no status read comes between two turns. Notify afterwards.
    void _grantNext();

    std::shared_ptr<CqvnProtocolBase> _protocol() const;
    static EProtocolClass _protocolClassFor(int protocolType, int logicCode);
    std::unique_ptr<CqvnProtocolBase> _createProtocol(EProtocolClass protocolClass) const;

    /// A protocol operation in the exclusive mode; 1 without protocol object.
    template <typename Operation>
    int _wrapped(Operation operation);
    /// A link request in the exclusive mode.
    template <typename Request>
    int _wrappedLink(Request request);
    int _exchange11(E2180Command index, QByteArrayView data, QByteArray *answer,
                    int &answerLength);
    /// The connected device's identity into the data set, as a whole read ends.
    void _storeDeviceIdentity();
    /// Reports and refuses a whole-set operation while offline or with the converter on.
    bool _refusesWholeSet();
    /// The steps in one exclusive operation, each while the ones before succeeded; a
    /// progress step follows every step position.
    int _runSteps(const QList<std::function<int()>> &steps, int progress,
                  std::chrono::milliseconds pauseAfterStep);
    /// The download once the file is read, in the exclusive mode: boot loader, records,
    /// new firmware, and the finish that leaves the link offline.
    int _downLoadRecords(const QList<QByteArray> &records, int startBaud);
    /// Takes a device in normal firmware into its boot loader; 0 when it runs.
    int _enterBootLoader(int startBaud);
    bool _bootLoaderActive() const;
    void _report(int textIndex, EStateStatusBar state, bool clearLater);
    void _progress(int amount);
    void _progressInit(int maximum, bool showText);
    QString _text(const QString &section, int index, const QString &fallback) const;

    CqvnAdvComm *const m_link;                  // borrowed: the manager owns it
    CCustomData *const m_data;                  // borrowed: the main window owns it
    std::atomic<CMainWindowReports *> m_reports{nullptr};   // borrowed
    std::unique_ptr<CqvnCommBoxQueue> m_boxes;
    sDownloadPauses m_downloadPauses;           // used by the downloading thread only

    mutable std::mutex m_textLock;
    std::unique_ptr<CTextFile> m_texts;         // null after a failed load

    mutable std::mutex m_protocolLock;          // guards the two members below
    std::shared_ptr<CqvnProtocolBase> m_protocol;   // users keep their copy alive
    EProtocolClass m_protocolClass = EProtocolClass::Base;

    mutable std::mutex m_modeLock;              // guards the members below
    std::condition_variable m_modeChanged;
    NSComm::EUpdateMode m_mode = NSComm::E_UPDATE_IDLE;
    struct sAsk
    {
        quint64 ticket = 0;
        std::thread::id thread;
        ETurn turn = ETurn::Operation;
    };
    std::thread::id m_exclusiveOwner;           // the thread whose operations run
    int m_exclusiveDepth = 0;                   // its nesting depth
    quint64 m_grantedTicket = 0;                // the ask its outermost section answers
    ETurn m_grantedTurn = ETurn::Operation;     // and whose it is
    bool m_roundStepEnded = false;              // the supervision may ask for its next step
    std::deque<sAsk> m_exclusiveQueue;          // operations waiting, in the order they asked
    std::deque<sAsk> m_afterRead;               // supervision steps, until the read has ended
    quint64 m_nextTicket = 1;
    bool m_statusReadDecided = false;           // the loop's status read, decided to its end
    std::chrono::milliseconds m_announcedUntil{0};  // on the program's clock; 0: none
    bool m_terminated = false;

    std::thread m_thread;                       // started when the object is complete
};
