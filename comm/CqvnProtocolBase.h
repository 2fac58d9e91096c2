#pragma once

#include "EDataType.h"
#include "sErrorNum.h"
#include "qvncomm_export.h"

#include "NSDataConst.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <mutex>

class CCustomData;
class CEditValue;
class CqvnAdvComm;

// The root of the protocol classes: the device operations the polling thread calls. A plain
// object stands for a device whose protocol is not known: it sends nothing except for the
// device information, the online probe and the boot-loader status, which every protocol shares.
class QVNCOMM_EXPORT CqvnProtocolBase
{
public:
    static constexpr double SQRT3 = 1.732050808;
    static constexpr int CURRENT_AVARAGE_VALUES = 10;
    static constexpr int COMM_ACTVALUE_BOOT_LENGTH = 5;     ///< status answer in the boot loader
    static constexpr int COMM_WDUINFO_BOOT_LENGTH = 5;
    static constexpr int COMM_WDUINFO_LENGTH = 21;

    /// Result codes of the operations besides 0 (done) and 1 (failed, or no protocol).
    static constexpr int RESULT_DEVICE_INFO = 140;
    static constexpr int RESULT_PARAMETER_BLOCK = 141;
    static constexpr int RESULT_MOTOR_SET = 144;

    /// The latest current samples, for the running mean.
    struct sCurrAvgData
    {
        std::array<qint32, CURRENT_AVARAGE_VALUES> values{};
        qint32 index = 0;
    };

    /// Both are borrowed and must outlive the object.
    CqvnProtocolBase(CqvnAdvComm *link, CCustomData *data);
    virtual ~CqvnProtocolBase();
    CqvnProtocolBase(const CqvnProtocolBase &) = delete;
    CqvnProtocolBase &operator=(const CqvnProtocolBase &) = delete;

    /// Stores a wire word of motor set motorSet scaled by factor, typed by type (6 to 12).
    /// 1 for any other type.
    virtual int setU16ToData(CMotorData id, quint16 raw, double factor, EDataType type,
                             unsigned int motorSet);
    /// Agrees a baud rate with the device, which may change baud.
    [[nodiscard]] virtual int setBoudRate(int &baud);
    /// Status word and actual values into the run-time values.
    [[nodiscard]] virtual int readActStatus();
    [[nodiscard]] virtual int getWduParam();
    [[nodiscard]] virtual int setWduParam();
    /// Device information into the link's record of the connected device (ids 11 to 19);
    /// 140 when it cannot be read.
    [[nodiscard]] virtual int getWduInfos();
    [[nodiscard]] virtual int getWduCtrlSrc();
    [[nodiscard]] virtual int setWduCtrlSrc();
    /// All eight motor sets; 144 when a set could not be read.
    [[nodiscard]] virtual int getMotorParam();
    [[nodiscard]] virtual int writeMotorDataToDevice(int motorSet);
    /// Probes with the device information; nothing is stored.
    [[nodiscard]] virtual bool isDeviceOnline();
    /// -1 for no protocol, 1 or 2.
    [[nodiscard]] virtual int getProtocollType();
    [[nodiscard]] virtual int setPassword();
    [[nodiscard]] virtual int getPassword();
    /// Appends the device's error entries; the list belongs to the caller.
    [[nodiscard]] virtual int getErrorList(QList<NSTypeDef::sErrorNum> *list);
    /// The short status of the boot loader; leaves the link marked offline.
    [[nodiscard]] virtual int readActBootloaderStatus();

protected:
    /// Run-time values 19 to 31 from the bits of the status word.
    void setSoftwareStatus(quint32 statusWord);
    /// Adds a current sample (0.01 A) to the running mean in run-time value 1.
    void getCurrentAvgValue(qint16 sample);

    /// A request with answer; answer holds exactly length bytes on success.
    [[nodiscard]] int _request(quint8 command, int length, QByteArray &answer,
                               const QByteArray &data = QByteArray());
    /// A request the device only acknowledges.
    [[nodiscard]] int _send(quint8 command, const QByteArray &data = QByteArray());
    [[nodiscard]] bool _bootLoaderRunning() const;

    // Wire words are big-endian.
    static quint16 _u16At(const QByteArray &bytes, int offset);
    static qint16 _s16At(const QByteArray &bytes, int offset);
    static void _put16(QByteArray &bytes, int offset, qint64 value);
    /// The text of a field, up to its first zero byte.
    static QString _textAt(const QByteArray &bytes, int offset, int length);
    /// The text cut to length bytes, zero-padded.
    static void _putText(QByteArray &bytes, int offset, int length, const QString &text);
    /// A product truncated toward zero into 32 bits; a product that is a hair below an
    /// integer through binary rounding counts as that integer.
    static qint32 _truncate(double product);
    /// The number of a value as an integer, a double truncated toward zero.
    static qint32 _integerOf(const CEditValue &value);

    CqvnAdvComm *const m_link;          // borrowed
    CCustomData *const m_data;          // borrowed, used through CAdvData

private:
    std::mutex m_currAvgLock;           // the unlock may read the status from another thread
    std::unique_ptr<sCurrAvgData> m_currAvg;   // owned, created by the first sample
};
