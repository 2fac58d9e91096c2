#pragma once

#include <QList>
#include <QString>

/// One serial port that is present.
struct sComPort
{
    QString devicePath;                 ///< "/dev/ttyUSB0"
    QString description;                ///< empty when the system gives none
};

// Where the COM-port dialog learns which ports are present; tests give a fixed list.
class CComPortList
{
public:
    virtual ~CComPortList() = default;
    /// The present ports, in the system's order; empty when they cannot be listed.
    virtual QList<sComPort> presentPorts() const = 0;
};
