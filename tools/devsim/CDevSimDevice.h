#pragma once

#include "sDevSimConfig.h"
#include "sDevSimReply.h"
#include "sDevSimState.h"

#include <QByteArray>

#include <random>

// The device behind the wire: its command table and what each command does to its state.
// Knows nothing of bytes on a line, counters or faults; not thread-safe.
class CDevSimDevice
{
public:
    static constexpr quint32 STATUS_CONVERTER_ON = 1u << 2;
    static constexpr quint32 STATUS_RUNNING = 1u << 8;
    static constexpr quint32 STATUS_ERROR = 1u << 15;
    static constexpr quint32 STATUS_UNLOCK_WANTED = 1u << 17;
    static constexpr quint32 STATUS_SPEED_NEGATIVE = 1u << 21;
    static constexpr quint32 STATUS_BOOT_LOADER = 1u << 22;

    CDevSimDevice(const sDevSimConfig &config, const sDevSimState &state);

    /// Checks the data length for the protocol and state and executes the command. A
    /// parameter-block or motor-set write while locked (protocol 1) is refused.
    sDevSimReply handle(quint8 index, const QByteArray &data);

    /// Starts the firmware as after power-on: normal firmware at 19200 Bd, converter off, no
    /// speed reference, a protocol-1 drive asking for its unlock code; what it stored stays.
    void powerOn();

    const sDevSimState &state() const { return m_state; }
    sDevSimState &state() { return m_state; }
    /// 1 or 2: the telegram lengths the device uses.
    int protocol() const;
    /// The status word as sent: bit 17 from the lock, never bit 22.
    quint32 wireStatusWord() const;

private:
    [[nodiscard]] bool _lengthFits(quint8 index, int dataLength) const;
    sDevSimReply _execute(quint8 index, const QByteArray &data);
    [[nodiscard]] bool _writeBlocked() const;
    static sDevSimReply _lockedWriteReply();       ///< NAK, marked as refused while locked
    sDevSimReply _guardedWriteStored() const;
    void _selectMotorSet(int set);
    sDevSimReply _writeMotorSet(const QByteArray &data);
    sDevSimReply _writeParameterBlock(const QByteArray &data);
    void _unlock(const QByteArray &code);
    void _takeProductionData(const QByteArray &data);
    sDevSimReply _takeFirmwareRecord(const QByteArray &data);
    sDevSimReply _changeBaudRate(const QByteArray &data);
    QByteArray _deviceInformation() const;
    QByteArray _deviceNumber() const;
    QByteArray _errorList() const;
    QByteArray _passwordBlock() const;
    QByteArray _status();
    void _moveActualValues();
    int _noise(int spread);

    sDevSimConfig m_config;
    sDevSimState m_state;
    std::mt19937 m_random;          ///< for the actual values only, so faults do not shift them
};
