/*
 * Gives the protocol classes their common ground: requests over the link, conversion between bytes
 * and stored values, device information and the boot-loader status. Operations that depend on the
 * protocol have defaults here that do not contact the device. The boot-loader flag in the run-time
 * data steers the flow, since it decides which answer length is expected. The current average is
 * the one state kept here under a lock.
 */
#include "CqvnProtocolBase.h"

#include "CqvnAdvComm.h"
#include "E2180Command.h"

#include "CCustomData.h"

#include "NCodePage1252.h"

#include <cmath>
#include <limits>

namespace
{
// The answer holds the years since 1900, so 105 means 2005.
constexpr int YEAR_BASE = 1900;
constexpr double CURRENT_UNIT_A = 0.01;
/// Binary rounding leaves a scaled value at most this far below the integer it stands for.
constexpr double TRUNCATION_TOLERANCE = 1e-6;

// Device-information answer.
constexpr int INFO_CPU_VERSION = 1;
constexpr int INFO_PROTOCOL = 2;
constexpr int INFO_PRINT_CODE = 3;
constexpr int INFO_SW_VERSION = 5;
constexpr int INFO_YEAR = 7;
constexpr int INFO_MONTH = 9;
constexpr int INFO_DAY = 10;
constexpr int INFO_SW_NAME = 11;
constexpr int INFO_SW_TYPE = 13;
constexpr int INFO_SW_IDENT = 15;
constexpr int SHORT_TEXT_LENGTH = 2;
constexpr int IDENT_LENGTH = 6;

// In a type 2 status answer this is the place of bit 22 of the status word.
constexpr int BOOT_FLAG_BYTE = 2;
constexpr int BOOT_FLAG_BIT = 6;

// Run-time values set from the status word, and the bit of each.
struct sStatusBit
{
    ERunTimeData id;
    int bit;
    // When true, the stored value is 1 while the bit is 0.
    bool inverted;
};
constexpr sStatusBit STATUS_BITS[] = {
    {ERunTimeData(19), 22, false}, {ERunTimeData(20), 21, false}, {ERunTimeData(21), 17, false},
    {ERunTimeData(22), 16, false}, {ERunTimeData(23), 15, false}, {ERunTimeData(24), 13, false},
    {ERunTimeData(25), 12, false}, {ERunTimeData(26), 9, true},   {ERunTimeData(27), 8, false},
    {ERunTimeData(28), 5, false},  {ERunTimeData(29), 4, false},  {ERunTimeData(30), 2, false},
    {ERunTimeData(31), 1, false},
};
} // namespace

CqvnProtocolBase::CqvnProtocolBase(CqvnAdvComm *link, CCustomData *data)
    : m_link(link)
    , m_data(data)
{
}

CqvnProtocolBase::~CqvnProtocolBase() = default;

// Scales a raw word and stores it in the form the type asks for. Whole-number types drop the
// fraction, doubles keep it, and an unknown type returns 1 with nothing stored.
int CqvnProtocolBase::setU16ToData(CMotorData id, quint16 raw, double factor, EDataType type,
                                   unsigned int motorSet)
{
    const bool isUnsigned = type == E_DATATYPE_U8 || type == E_DATATYPE_U16
                            || type == E_DATATYPE_U32;
    // The sign has to be settled before scaling: 0xFFFF counts as 65535 for an unsigned type and
    // as -1 for the others.
    const double product = (isUnsigned ? double(raw) : double(qint16(raw))) * factor;
    CEditValue value;
    switch (type) {
    case E_DATATYPE_U8:
    case E_DATATYPE_S8:
        value = CEditValue(qint8(_truncate(product)));
        break;
    case E_DATATYPE_U16:
    case E_DATATYPE_S16:
        value = CEditValue(short(_truncate(product)));
        break;
    case E_DATATYPE_U32:
    case E_DATATYPE_S32:
        value = CEditValue(int(_truncate(product)));
        break;
    case E_DATATYPE_DOUBLE:
        value = CEditValue(product);
        break;
    default:
        return 1;
    }
    (void)m_data->setData(id, value, int(motorSet));
    return 0;
}

int CqvnProtocolBase::setBoudRate(int &baud)
{
    Q_UNUSED(baud);
    return 1;
}

int CqvnProtocolBase::readActStatus()
{
    return 1;
}

// Reports success without asking the device, whereas the defaults of readActStatus and
// getMotorParam report failure.
int CqvnProtocolBase::getWduParam()
{
    return 0;
}

int CqvnProtocolBase::setWduParam()
{
    return 0;
}

// Reads the identity of the device into the link's connected device. The expected length depends
// on the stored boot-loader flag, so that flag must be current before the call.
int CqvnProtocolBase::getWduInfos()
{
    if (m_link == nullptr)
        return RESULT_DEVICE_INFO;
    const int length = _bootLoaderRunning() ? COMM_WDUINFO_BOOT_LENGTH : COMM_WDUINFO_LENGTH;
    QByteArray answer;
    if (_request(CMD_DEVICE_INFO, length, answer) != 0) {
        // Marks the codes as unknown with -1, so that those of a device connected earlier do not
        // linger.
        m_link->connectedDevice().update([](sDeviceIdentity &device) {
            device.setValue(E_WDU_CPU_VERSION, CEditValue(-1));
            device.setValue(E_WDU_PRINTCODE, CEditValue(-1));
            device.setValue(E_WDU_POWERCODE, CEditValue(-1));
        });
        return RESULT_DEVICE_INFO;
    }
    // Padding lets the fixed offsets below stay within bounds; fields a short answer lacks read as
    // 0 or as empty text. The last field ends at byte 20, so the padded length must be at least
    // 21.
    answer = answer.leftJustified(COMM_WDUINFO_LENGTH, '\0');   // the boot loader's is short
    const QString date = QStringLiteral("%1.%2.%3")
                             .arg(int(quint8(answer[INFO_DAY])))
                             .arg(int(quint8(answer[INFO_MONTH])))
                             .arg(YEAR_BASE + _s16At(answer, INFO_YEAR));
    m_link->connectedDevice().update([&answer, &date](sDeviceIdentity &device) {
        device.setValue(E_WDU_CPU_VERSION, CEditValue(qint8(answer[INFO_CPU_VERSION])));
        device.setValue(E_WDU_PROTOCOLL, CEditValue(qint8(answer[INFO_PROTOCOL])));
        device.setValue(E_WDU_PRINTCODE, CEditValue(qint8(answer[INFO_PRINT_CODE])));
        device.setValue(E_WDU_SW_VERSION, CEditValue(short(_s16At(answer, INFO_SW_VERSION))));
        device.setValue(E_WDU_SW_DATE, CEditValue(date));
        device.setValue(E_WDU_SW_NAME,
                        CEditValue(_textAt(answer, INFO_SW_NAME, SHORT_TEXT_LENGTH)));
        device.setValue(E_WDU_SW_TYPE,
                        CEditValue(_textAt(answer, INFO_SW_TYPE, SHORT_TEXT_LENGTH)));
        device.setValue(E_WDU_SW_IDENT,
                        CEditValue(_textAt(answer, INFO_SW_IDENT, IDENT_LENGTH).trimmed()));
    });
    return 0;
}

int CqvnProtocolBase::getWduCtrlSrc()
{
    return 0;
}

int CqvnProtocolBase::setWduCtrlSrc()
{
    return 0;
}

int CqvnProtocolBase::getMotorParam()
{
    return 1;
}

int CqvnProtocolBase::writeMotorDataToDevice(int motorSet)
{
    Q_UNUSED(motorSet);
    return 0;
}

// Asks for the device information and drops the content; an answer of the wrong length counts as
// offline.
bool CqvnProtocolBase::isDeviceOnline()
{
    const int length = _bootLoaderRunning() ? COMM_WDUINFO_BOOT_LENGTH : COMM_WDUINFO_LENGTH;
    QByteArray scratch;
    return _request(CMD_DEVICE_INFO, length, scratch) == 0;
}

int CqvnProtocolBase::getProtocollType()
{
    return -1;
}

int CqvnProtocolBase::setPassword()
{
    return 0;
}

int CqvnProtocolBase::getPassword()
{
    return 0;
}

int CqvnProtocolBase::getErrorList(QList<NSTypeDef::sErrorNum> *list)
{
    Q_UNUSED(list);
    return 0;
}

// Reads the short status and stores whether the boot loader runs. The link is marked offline in
// each case, so a result of 0 means that the device answered, not that it is online.
int CqvnProtocolBase::readActBootloaderStatus()
{
    if (m_link == nullptr)
        return 1;
    m_link->setOnlineState(false);
    QByteArray answer;
    if (_request(CMD_STATUS, COMM_ACTVALUE_BOOT_LENGTH, answer) != 0)
        return 1;
    // Stored before getWduInfos is called, because that method picks its answer length by this
    // flag.
    const bool bootLoader = (quint8(answer[BOOT_FLAG_BYTE]) >> BOOT_FLAG_BIT) & 1;
    (void)m_data->setRntData(E_RNT_BOOT_LOADER, CEditValue(bootLoader ? 1 : 0));
    (void)getWduInfos();
    m_link->setOnlineState(false);
    return 0;
}

void CqvnProtocolBase::setSoftwareStatus(quint32 statusWord)
{
    for (const sStatusBit &entry : STATUS_BITS) {
        const bool set = ((statusWord >> entry.bit) & 1u) != 0;
        (void)m_data->setRntData(entry.id, CEditValue(set != entry.inverted ? 1 : 0));
    }
}

// Keeps the latest raw samples in a ring and stores their mean in amperes. The divisor is the ring
// size, not the number of samples taken so far.
void CqvnProtocolBase::getCurrentAvgValue(qint16 sample)
{
    double sum = 0.0;
    {
        // Guards the creation, the index and the values of the ring; the result is stored after
        // the lock is released.
        const std::scoped_lock lock(m_currAvgLock);
        if (!m_currAvg)
            m_currAvg = std::make_unique<sCurrAvgData>();
        // The index may stand one past the end after the last increment, so it is wrapped before
        // it is used.
        if (m_currAvg->index >= CURRENT_AVARAGE_VALUES)
            m_currAvg->index = 0;
        m_currAvg->values[m_currAvg->index] = sample;
        ++m_currAvg->index;
        for (const qint32 value : m_currAvg->values)
            sum += value;
    }
    (void)m_data->setRntData(E_RNT_CURRENT_MEAN,
                             CEditValue(sum * CURRENT_UNIT_A / CURRENT_AVARAGE_VALUES));
}

// Gets an answer of exactly the given length, sending data along when there is some. The callers
// index the answer at fixed offsets and depend on this length check. On failure the result is 1
// and answer is left as it was.
int CqvnProtocolBase::_request(quint8 command, int length, QByteArray &answer,
                               const QByteArray &data)
{
    if (m_link == nullptr)
        return 1;
    QByteArray payload;
    int answerLength = length;
    const int result = data.isEmpty()
                           ? m_link->getDevData(command, payload, answerLength)
                           : m_link->setDevData(E2180Command(command), data, payload,
                                                answerLength);
    if (result != 0 || payload.size() != length)
        return 1;
    answer = payload;
    return 0;
}

int CqvnProtocolBase::_send(quint8 command, const QByteArray &data)
{
    if (m_link == nullptr)
        return 1;
    return m_link->setDevData(command, data);
}

// Tells the last stored state and does not ask the device.
bool CqvnProtocolBase::_bootLoaderRunning() const
{
    return m_data->getRntData(E_RNT_BOOT_LOADER).getInt() == 1;
}

// High byte first: 01 F4 gives 500. The quint8 casts keep bytes from 0x80 up from being
// sign-extended; offset + 1 must lie within the bytes.
quint16 CqvnProtocolBase::_u16At(const QByteArray &bytes, int offset)
{
    return quint16((quint8(bytes[offset]) << 8) | quint8(bytes[offset + 1]));
}

qint16 CqvnProtocolBase::_s16At(const QByteArray &bytes, int offset)
{
    return qint16(_u16At(bytes, offset));
}

// Writes the low 16 bits, high byte first, and drops the rest: -2 becomes FF FE, which _s16At
// reads back as -2.
void CqvnProtocolBase::_put16(QByteArray &bytes, int offset, qint64 value)
{
    bytes[offset] = char((value >> 8) & 0xFF);
    bytes[offset + 1] = char(value & 0xFF);
}

QString CqvnProtocolBase::_textAt(const QByteArray &bytes, int offset, int length)
{
    QByteArrayView field = QByteArrayView(bytes).sliced(offset, length);
    // A text that fills its field has no zero byte and is taken in full.
    const qsizetype end = field.indexOf('\0');
    if (end >= 0)
        field = field.first(end);
    return NCodePage1252::decode(field);
}

void CqvnProtocolBase::_putText(QByteArray &bytes, int offset, int length, const QString &text)
{
    // Cutting and padding after the encoding keep the field at exactly length bytes, so the fields
    // behind it do not move.
    const QByteArray encoded = NCodePage1252::encode(text).left(length);
    bytes.replace(offset, length, encoded.leftJustified(length, '\0'));
}

// Drops the fraction toward zero, but forgives rounding errors: 0.29 * 100 comes out just below 29
// and still gives 29, while 2.5 gives 2.
qint32 CqvnProtocolBase::_truncate(double product)
{
    if (std::isnan(product))
        return 0;
    // The nudge points away from zero, so negative values behave like positive ones.
    const double nudged = product + (product < 0 ? -TRUNCATION_TOLERANCE : TRUNCATION_TOLERANCE);
    const double truncated = std::trunc(nudged);
    // Limited before the cast, because converting a double outside the target range is undefined
    // in C++; infinities end here too.
    if (truncated >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (truncated <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(truncated);
}

// Gives any stored value an integer form for the wire: doubles lose their fraction and texts count
// as 0.
qint32 CqvnProtocolBase::_integerOf(const CEditValue &value)
{
    switch (value.type()) {
    case CEditValue::TYPE_DOUBLE:
        return _truncate(value.getDouble());
    case CEditValue::TYPE_TEXT:
        return 0;
    default:
        return value.getInt();
    }
}
