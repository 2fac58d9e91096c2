#pragma once

#include "platform_export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>

// A byte-moving serial port; it knows nothing of telegrams. CSerialPort is the real one,
// tests may use a fake.
class PLATFORM_EXPORT CBytePort
{
public:
    virtual ~CBytePort() = default;

    /// Opens a device path exclusively and sets it to 8N1 raw at the baud rate.
    [[nodiscard]] virtual bool open(const QString &devicePath, int baud) = 0;
    virtual bool isOpen() const = 0;
    /// False when closing failed; a port that was not open closes successfully.
    virtual bool close() = 0;

    /// 19200, 38400, 57600 or 115200.
    [[nodiscard]] virtual bool setBaudRate(int baud) = 0;
    virtual int baudRate() const = 0;

    /// Writes every byte or fails.
    [[nodiscard]] virtual bool write(QByteArrayView bytes) = 0;
    /// Up to count bytes: waits for the first until the deadline, then collects until the
    /// count, the deadline, or a gap of silence between two bytes.
    virtual QByteArray read(int count, std::chrono::milliseconds deadline,
                            std::chrono::milliseconds gap) = 0;

    /// Discards what was received and not read yet.
    virtual bool purgeInput() = 0;
    /// Waits until everything written has been sent.
    virtual bool drainOutput() = 0;

    /// From any thread: a wait under way and every later one end at once, as if their
    /// deadline had come. The program ends.
    virtual void cancelWaits() {}

    /// The system's error number and text of the last failure (0 and empty when none).
    virtual int lastError() const = 0;
    virtual QString lastErrorText() const = 0;
};
