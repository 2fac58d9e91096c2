#pragma once

#include <QByteArray>

// The device's reaction to one request telegram.
struct sDevSimReply
{
    bool accepted = false;      ///< ACK; else NAK
    bool hasAnswer = false;     ///< an answer telegram follows the ACK
    QByteArray answer;          ///< its payload
    int baudAfterAck = 0;       ///< index 80: the rate once the answer is acknowledged
    bool refusedLocked = false; ///< NAK for a write the protocol-1 lock guards
    bool storedGuarded = false; ///< a write the protocol-1 lock guards was stored
};
