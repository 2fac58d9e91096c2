#pragma once

#include "CAdvDataFile.h"
#include "qvndata_export.h"

// The item lists of the data and motor files; the same for every device type.
class QVNDATA_EXPORT CCustomDataFile : public CAdvDataFile
{
public:
    CCustomDataFile(CCustomData *data, const QString &fileName);
    ~CCustomDataFile() override;

    int _getBasicDeviceList(WduFileList *list, bool full) override;
    int _getMotorParamList(MotorFileList *list, int set) override;
    int _getWduParamList(WduFileList *list) override;
    int getWduParamFromFile() override;
};
