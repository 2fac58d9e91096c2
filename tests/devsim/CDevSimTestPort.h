#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// The program's end of the simulator's line, in plain POSIX (raw 8N1, like the real link),
// so the simulator tests depend on none of the program's libraries.
class CDevSimTestPort
{
public:
    CDevSimTestPort() = default;
    ~CDevSimTestPort();
    CDevSimTestPort(const CDevSimTestPort &) = delete;
    CDevSimTestPort &operator=(const CDevSimTestPort &) = delete;

    [[nodiscard]] bool open(const QString &path, int baud);
    /// Opens without touching the line settings, as a program that never sets them.
    [[nodiscard]] bool openAsItIs(const QString &path);
    [[nodiscard]] bool setBaudRate(int baud);
    /// Raw 8 data bits without parity, with the rate and 1 or 2 stop bits.
    [[nodiscard]] bool setLine(int baud, int stopBits);
    void close();

    [[nodiscard]] bool write(const QByteArray &bytes);
    /// Up to count bytes; returns early once they came, else at the deadline.
    QByteArray read(int count, std::chrono::milliseconds deadline);
    /// Everything that arrives until the line stays silent for quiet.
    QByteArray readUntilQuiet(std::chrono::milliseconds quiet);

private:
    int m_fd = -1;
};
