#pragma once

#include "CqvnProtocolBase.h"
#include "qvncomm_export.h"

#include <array>

// Devices of protocol type 2: status, parameter block, control source, password block, error
// list and baud rate. Reads no motor sets; the variant classes add them.
class QVNCOMM_EXPORT CqvnProtocol2 : public CqvnProtocolBase
{
public:
    static constexpr int STATUS_LENGTH = 37;
    static constexpr int PARAMETER_READ_LENGTH = 61;
    static constexpr int PARAMETER_WRITE_LENGTH = 60;
    static constexpr int PASSWORD_READ_LENGTH = 15;
    static constexpr int PASSWORD_WRITE_LENGTH = 14;
    static constexpr int ERROR_LIST_LENGTH = 61;
    static constexpr int BAUD_RATE_LENGTH = 3;
    static constexpr int MOTOR_SET_LENGTH = 86;
    static constexpr int MOTOR_WORDS = 34;          ///< motor-data ids 0 to 33; 34 is the name

    CqvnProtocol2(CqvnAdvComm *link, CCustomData *data);
    ~CqvnProtocol2() override;

    int setBoudRate(int &baud) override;
    int readActStatus() override;
    int getWduParam() override;
    int setWduParam() override;
    int getWduCtrlSrc() override;
    int setWduCtrlSrc() override;
    int getProtocollType() override;
    int setPassword() override;
    int getPassword() override;
    int getErrorList(QList<NSTypeDef::sErrorNum> *list) override;

protected:
    /// How one motor-data word is read and written: the stored value is the word, taken as
    /// signed or unsigned, times multiply / divide.
    struct sMotorWordCoding
    {
        bool isSigned = true;
        EDataType type = E_DATATYPE_S32;
        int multiply = 1;
        int divide = 1;
    };
    using MotorCoding = std::array<sMotorWordCoding, MOTOR_WORDS>;

    /// The motor coding of the first variant, which the others change in a few ids.
    static MotorCoding _v1Coding();
    /// Reads the eight motor sets with the coding; 144 when a set could not be read.
    [[nodiscard]] int _readMotorSets(const MotorCoding &coding);
    [[nodiscard]] int _writeMotorSet(int motorSet, const MotorCoding &coding);
    /// The status read; fullAnswer tells whether a full status answer was stored (not the
    /// boot-loader status).
    [[nodiscard]] int _readActStatus(bool &fullAnswer);

private:
    void _storeStatus(const QByteArray &answer);
};
