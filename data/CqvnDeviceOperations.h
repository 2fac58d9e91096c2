#pragma once

#include "E2180Command.h"
#include "sDeviceIdentity.h"
#include "sErrorNum.h"
#include "qvndata_export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

// The device as the pages see it: the operations they call, each run in the caller's thread
// with the link held for its exchanges. The polling thread implements it; tests give pages a
// fake that runs no thread.
class QVNDATA_EXPORT CqvnDeviceOperations
{
public:
    /// Results of isDevOnline and isInBootloader.
    static constexpr int DEV_ONLINE = 3;
    static constexpr int DEV_OFFLINE = 4;
    static constexpr int BOOTLOADER_RUNS = 3;
    static constexpr int BOOTLOADER_NOT_RUNNING = 4;
    /// Results besides 0 and 1.
    static constexpr int RESULT_DEVICE_NUMBER = 142;
    static constexpr int RESULT_HARDWARE_CONFIG = 143;
    /// Results of askForConverterState.
    static constexpr int CONVERTER_GO_ON = 1;
    static constexpr int CONVERTER_CANCELLED = 2;
    static constexpr int CONVERTER_STILL_ON = 3;
    /// The length of the measurement and debug exchanges, both ways.
    static constexpr int COMM_DEBUGDATA_LENGTH = 11;

    virtual ~CqvnDeviceOperations() = default;

    /// DEV_ONLINE or DEV_OFFLINE; no exchange.
    virtual int isDevOnline() = 0;
    /// BOOTLOADER_RUNS, BOOTLOADER_NOT_RUNNING, or 1 when the status could not be read.
    virtual int isInBootloader() = 0;
    /// A command the device only acknowledges.
    virtual int setDeviceData(quint8 index, QByteArrayView data) = 0;
    /// A request with answer: answerLength gives the expected length and returns the received
    /// one.
    virtual int setDeviceData(E2180Command index, QByteArrayView data, QByteArray &answer,
                              int &answerLength) = 0;
    virtual int readActStatus() = 0;
    virtual int getProtocollType(int &type) = 0;
    /// Sends COMM_DEBUGDATA_LENGTH bytes with the measurement exchange; answerLength becomes
    /// COMM_DEBUGDATA_LENGTH in any case. 1 for data of another length or a null answer.
    virtual int setMeasureData(QByteArrayView data, QByteArray *answer, int &answerLength) = 0;
    virtual QString getErrorText(unsigned int code) = 0;
    /// Appends the device's error entries.
    virtual int getErrorList(QList<NSTypeDef::sErrorNum> *list) = 0;
    /// The three reads fill the identity of the connected device, not the data set.
    virtual int getWduInfos() = 0;
    virtual int getDeviceNumber() = 0;
    virtual int getHardwareConfig() = 0;
    /// The connected device as its latest reads found it; no exchange.
    virtual sDeviceIdentity getDeviceIdentity() = 0;
    virtual int getWduCtrlSrc() = 0;
    virtual int setWduCtrlSrc() = 0;
    virtual int writeMotorDataToDevice(int motorSet) = 0;
    virtual int saveMotorDataInDevice() = 0;
    /// Loads the S-record file into the device through its boot loader, reporting to the main
    /// window; 1 when it failed.
    virtual int downLoadFirmware(const QString &file) = 0;
    /// As setMeasureData, with the debug exchange.
    virtual int setDebugData(QByteArrayView data, QByteArray *answer, int &answerLength) = 0;
    /// Asks to switch a running converter off: CONVERTER_GO_ON, CONVERTER_CANCELLED, or
    /// CONVERTER_STILL_ON when it was still on after the wait.
    virtual int askForConverterState() = 0;
    /// The calls as one section that holds the link: nothing else goes on the line between
    /// their exchanges. The calls' result, or 1 when the link could not be taken.
    virtual int runExclusive(const std::function<int()> &calls) = 0;
    /// Tells that such a section follows soon (a read after a paint): until it has run, for a
    /// bounded time, no status exchange starts, so the one on the line ends meanwhile. No
    /// exchange, no wait.
    virtual void announceExclusive() = 0;
};
