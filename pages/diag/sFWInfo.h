#pragma once

#include <QList>
#include <QString>

namespace NSTypeDef
{
// The data an ".s3" firmware file carries in its [Info] section. The print codes are held
// as values: the record owns nothing to free.
struct sFWInfo
{
    QList<int> printCodes;      ///< the print codes the file is meant for
    QString pcbNumber;
    double version = 0.0;
    QString name;
    QString status;
    QString date;
};
} // namespace NSTypeDef
