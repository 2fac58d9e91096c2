#pragma once

#include "CAdvData.h"
#include "NSMD_UNI.h"
#include "qvndata_export.h"

#include <optional>

// The data set the program works with: motor data by universal id, checks of the digital
// input and output functions, and the motor-data copy between device types.
class QVNDATA_EXPORT CCustomData : public CAdvData
{
public:
    explicit CCustomData(EUserLevel &level);
    ~CCustomData() override;

    /// 1 for an id outside 1 to 16 or one the protocol type has no place for.
    int setUniData(NSMD_UNI::EMotorData id, const CEditValue &value, int set);
    /// The integer 0 for an id without a place.
    [[nodiscard]] CEditValue getUniData(NSMD_UNI::EMotorData id, int set) const;

    /// 1 when no digital input has the emergency-stop function its device type needs.
    [[nodiscard]] int checkDigInSafetyConf() const;
    /// 1 when the function of input index (0 to 7; a negative index: any input) conflicts.
    [[nodiscard]] int checkDigInConf(int index) const;
    /// 1 when the function of output index (0 to 7; a negative index: any output) conflicts.
    [[nodiscard]] int checkDigOutConf(int index) const;

    /// The motor data of all eight sets from source into dest, converted where their
    /// protocol types differ. 1 for a null pointer.
    static int copyData(CCustomData *dest, const CCustomData *source);
    /// The variant parameters and bit field of protocol 1 into protocol 2.
    static int copy1V0To2V1(CCustomData *dest, const CCustomData *source);
    static int copy2V1To1V0(CCustomData *dest, const CCustomData *source);

private:
    /// The motor-data id a universal id reaches under this data set's protocol type.
    std::optional<CMotorData> _motorDataId(NSMD_UNI::EMotorData id) const;
    int _checkDigInConf(int index) const;
    int _checkDigOutConf(int index) const;
};
