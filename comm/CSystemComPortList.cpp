/*
 * Lists the serial ports Qt finds, pairing each one's device path with its description.
 */
#include "CSystemComPortList.h"

#include <QSerialPortInfo>

QList<sComPort> CSystemComPortList::presentPorts() const
{
    QList<sComPort> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        ports.append({info.systemLocation(), info.description()});
    return ports;
}
