#pragma once

#include <QByteArray>

// One request telegram the simulator accepted (acknowledged).
struct sDevSimRequest
{
    quint8 index = 0;
    quint8 counter = 0;
    QByteArray data;        ///< the bytes after the index, without the checksum
    int baudRate = 0;       ///< the device's rate when it arrived

    bool operator==(const sDevSimRequest &) const = default;
};
