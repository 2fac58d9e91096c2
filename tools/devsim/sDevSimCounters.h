#pragma once

#include <array>

// What the simulator received and sent since it started or its records were cleared.
struct sDevSimCounters
{
    std::array<int, 256> telegramsPerIndex{};   ///< well-framed telegrams, accepted or refused
    int telegramsAccepted = 0;
    int telegramsRefused = 0;       ///< answered with NAK (bad frame, unknown, wrong length)
    int telegramsUnanswered = 0;    ///< read while silent
    int acksReceived = 0;           ///< after an answer telegram
    int naksReceived = 0;           ///< after an answer telegram
    int answersSent = 0;            ///< answer telegrams, re-sends included
    int bytesReceived = 0;          ///< at the device's rate
    int bytesDropped = 0;           ///< arrived at another rate than the device's
    int bytesCut = 0;               ///< swallowed by a cut link
    int bytesWhileStarting = 0;     ///< arrived while the boot loader or firmware started
    int bytesIgnored = 0;           ///< no frame start (a length below 6 or above 127)
    int framesTimedOut = 0;         ///< partial frames dropped after a gap
    int bytesSent = 0;
    int bytesLost = 0;              ///< removed from the output by a fault
    int requestsLost = 0;           ///< request telegrams lost on their way to the device
    int baudChanges = 0;            ///< switches and reverts of the device's rate
};
