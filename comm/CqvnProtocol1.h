#pragma once

#include "CqvnProtocolBase.h"
#include "qvncomm_export.h"

#include <chrono>

// Devices of protocol type 0 or 1, the older generation: status, parameter block, control
// source, motor sets and error list. Before each write the device's status is read; a locked
// device gets the unlock code of the option file ([Comm] UnlockCode).
class QVNCOMM_EXPORT CqvnProtocol1 : public CqvnProtocolBase
{
public:
    static constexpr int STATUS_LENGTH = 21;
    static constexpr int PARAMETER_READ_LENGTH = 10;
    static constexpr int PARAMETER_WRITE_LENGTH = 9;
    static constexpr int MOTOR_SET_LENGTH = 51;
    static constexpr int ERROR_LIST_LENGTH = 21;
    static constexpr int UNLOCK_CODE_LENGTH = 4;
    static constexpr std::chrono::milliseconds UNLOCK_POLL_INTERVAL{100};
    static constexpr std::chrono::milliseconds UNLOCK_TIMEOUT{10000};

    CqvnProtocol1(CqvnAdvComm *link, CCustomData *data);
    ~CqvnProtocol1() override;

    int readActStatus() override;
    int getWduParam() override;
    int setWduParam() override;
    int getWduCtrlSrc() override;
    int setWduCtrlSrc() override;
    int getMotorParam() override;
    int writeMotorDataToDevice(int motorSet) override;
    int getProtocollType() override;
    /// The unlock: reads the status; sends the code when the device asks for it and waits
    /// until it is unlocked.
    int setPassword() override;
    int getErrorList(QList<NSTypeDef::sErrorNum> *list) override;

private:
    [[nodiscard]] bool _unlockRequested() const;    ///< as the last status read gave it
    /// Sends the code and waits until the device reports itself unlocked.
    int _unlock();
    /// A write the lock guards: unlocked first; refused while locked, unlocked and sent again
    /// once.
    int _sendUnlocked(quint8 command, const QByteArray &data);
    QByteArray _parameterWriteBlock() const;
    QByteArray _motorWriteBlock(int motorSet) const;
    void _storeMotorSet(int motorSet, const QByteArray &answer);
};
