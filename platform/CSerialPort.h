#pragma once

#include "CBytePort.h"
#include "platform_export.h"

#include <atomic>
#include <chrono>

// A serial device through POSIX termios: opened exclusively, 8N1 raw, no flow control, DTR and
// RTS off, non-blocking with poll() for every wait. One exchange uses it at a time; lastError()
// may be read from any thread.
class PLATFORM_EXPORT CSerialPort final : public CBytePort
{
public:
    CSerialPort() = default;
    ~CSerialPort() override;
    CSerialPort(const CSerialPort &) = delete;
    CSerialPort &operator=(const CSerialPort &) = delete;

    /// Closes a port already open first. Refuses a path that is not a terminal (ENOTTY), one
    /// held by another port (EBUSY) and a rate not supported (EINVAL).
    [[nodiscard]] bool open(const QString &devicePath, int baud) override;
    bool isOpen() const override;
    bool close() override;

    /// Waits until the bytes written are sent, then applies the new rate.
    [[nodiscard]] bool setBaudRate(int baud) override;
    /// The rate of the open port; 0 while closed.
    int baudRate() const override;

    /// Gives up with ETIMEDOUT when the line takes 2 s more than the bytes' wire time.
    [[nodiscard]] bool write(QByteArrayView bytes) override;
    /// Reads no byte beyond count, so whatever follows stays for the next read. While bytes
    /// flow (also when the read before got one just now, with no write since) it takes what
    /// has come every tenth of the gap, or once their wire time has passed, instead of waking
    /// for each byte.
    QByteArray read(int count, std::chrono::milliseconds deadline,
                    std::chrono::milliseconds gap) override;

    /// Both succeed without doing anything while the port is closed.
    bool purgeInput() override;
    bool drainOutput() override;

    void cancelWaits() override;

    /// Kept until the next failure; a successful open clears it.
    int lastError() const override;
    QString lastErrorText() const override;

    static bool isSupportedBaudRate(int baud);

private:
    bool _fail(int errorCode);                  ///< records the error, returns false

    // atomic, so isOpen() and baudRate() may be asked from another thread
    std::atomic<int> m_fd = -1;
    std::atomic<int> m_baud = 0;
    std::atomic<int> m_lastError = 0;
    std::atomic<bool> m_cancelled = false;
    std::atomic<int> m_cancelEvent = -1;        ///< readable once the waits are cancelled
    /// Of the reads since the last write; tells a busy line.
    std::chrono::steady_clock::time_point m_lastByteAt;
};
