/*
 * Passes each call on to a real serial port and keeps a copy of the writes that succeeded, so a
 * test can look at the bytes that were sent. The list is guarded by a mutex, so one thread can
 * read or clear it while another writes.
 */
#pragma once

#include "CBytePort.h"
#include "CSerialPort.h"

#include <QList>

#include <mutex>

// The system's serial port, keeping every write it has passed on, in order.
class CRecordingSerialPort : public CBytePort
{
public:
    bool open(const QString &devicePath, int baud) override
    {
        return m_port.open(devicePath, baud);
    }
    bool isOpen() const override { return m_port.isOpen(); }
    bool close() override { return m_port.close(); }
    bool setBaudRate(int baud) override { return m_port.setBaudRate(baud); }
    int baudRate() const override { return m_port.baudRate(); }

    bool write(QByteArrayView bytes) override
    {
        // A failed write is not recorded. The port is called before the lock is taken, so a slow
        // write does not hold up written().
        if (!m_port.write(bytes))
            return false;
        const std::scoped_lock lock(m_lock);
        // The view's memory belongs to the caller, so the bytes are copied.
        m_written.append(bytes.toByteArray());
        return true;
    }
    QByteArray read(int count, std::chrono::milliseconds deadline,
                    std::chrono::milliseconds gap) override
    {
        return m_port.read(count, deadline, gap);
    }

    bool purgeInput() override { return m_port.purgeInput(); }
    bool drainOutput() override { return m_port.drainOutput(); }
    int lastError() const override { return m_port.lastError(); }
    QString lastErrorText() const override { return m_port.lastErrorText(); }

    QList<QByteArray> written() const
    {
        const std::scoped_lock lock(m_lock);
        // Returns a copy, which stays unchanged while further writes are added.
        return m_written;
    }
    void clearWritten()
    {
        const std::scoped_lock lock(m_lock);
        m_written.clear();
    }

private:
    CSerialPort m_port;
    mutable std::mutex m_lock;
    QList<QByteArray> m_written;
};
