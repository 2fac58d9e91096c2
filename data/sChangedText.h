#pragma once

#include <QList>
#include <QString>

/// A text that a file could not hold as it stood and that was written changed.
struct sChangedText
{
    static constexpr int DEVICE_PARAMETER = -1;         ///< motorSet of a device parameter

    int motorSet = DEVICE_PARAMETER;    ///< 0 to 7 for a motor value
    QString original;
    QString written;
};

using ChangedTexts = QList<sChangedText>;
