#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

// One entry of the device's error list; protocol 1 reports only the number.
struct sDevSimError
{
    qint16 number = 0;
    qint16 value1 = 0;
    qint16 value2 = 0;

    bool operator==(const sDevSimError &) const = default;
};

// The values the device reports in its status answer besides the status word.
struct sDevSimActualValues
{
    qint16 current = 0;             ///< 0.01 A
    quint16 voltage = 0;
    quint16 i2t = 0;
    quint16 temperature = 0;        ///< heat sink; protocol 1 sends the low byte
    int speed = 0;                  ///< rpm, magnitude; sent in units of 10 rpm
    std::array<quint16, 6> values{};    ///< protocol 2 bytes 17-28; protocol 1 sends [0]
    quint16 value14 = 0;            ///< protocol 2 bytes 31-32

    bool operator==(const sDevSimActualValues &) const = default;
};

// Everything the simulated device holds. Texts hold one character per wire byte.
struct sDevSimState
{
    static constexpr int MOTOR_SETS = 8;
    static constexpr int ERROR_ENTRIES = 10;

    // Identity: device information (55) and article number (62).
    QString article;                ///< e.g. "047.80.3115A", at most 14 characters
    int protocolType = 2;           ///< reported; 0 and 1 give protocol-1 telegram lengths
    quint8 printCode = 0;
    quint8 cpuVersion = 3;
    qint16 softwareVersion = 0x012C;
    int softwareYear = 2011;
    int softwareMonth = 3;
    int softwareDay = 12;
    QString softwareName;           ///< at most 2 characters
    QString softwareType;           ///< at most 2 characters
    QString softwareIdent;          ///< at most 6 characters

    // Device number (62) and hardware configuration (56).
    QString serialNumber;           ///< at most 12 characters
    QString productionDate;         ///< at most 10 characters, e.g. "05.08.2010"
    QString hardwareVersion;        ///< at most 16 characters
    QString epromId;                ///< at most 4 characters
    QString hardwareConfig;         ///< at most 60 characters

    // Settings the program reads and writes.
    QByteArray parameterBlock;      ///< in the form index 40 writes: 60 bytes (P2) or 9 (P1)
    std::array<QByteArray, MOTOR_SETS> motorSets;   ///< as index 39 answers: 86 or 51 bytes
    int activeMotorSet = 0;         ///< selected by index 27, read by index 39
    quint8 passwordFlags = 0;       ///< bit 0 know-how protection, bit 1 read protection
    QString password;               ///< at most 8 characters
    std::array<sDevSimError, ERROR_ENTRIES> errors{};

    // Run state. Status bit 17 is sent from locked, bit 22 from bootLoader.
    quint32 statusWord = 0;         ///< bit 2 converter on, 8 running, 15 error, 21 sign
    int speedReference = 0;         ///< rpm
    qint16 pendingError = 0;
    sDevSimActualValues actual;
    bool locked = false;            ///< protocol 1: asks for the unlock code
    bool bootLoader = false;
    bool firmwarePrepared = false;  ///< index 76 came in this boot-loader session
    /// Index 78 data since the last 76, in the order of their addresses' first arrival; a
    /// record to an address already written replaces it.
    QList<QByteArray> firmwareRecords;
    QByteArray measurementData;     ///< last index 71 data
    QByteArray debugData;           ///< last index 73 data
    int baudRate = 19200;           ///< the device's own rate

    bool operator==(const sDevSimState &) const = default;
};
