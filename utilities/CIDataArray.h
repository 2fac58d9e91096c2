#pragma once

#include "torvibase_export.h"

#include <QString>
#include <QtGlobal>

class CIDataVector;

// A fixed number of vectors of one size and kind, addressed by vector and element index.
class TORVIBASE_EXPORT CIDataArray
{
public:
    static constexpr quint16 MAX_VECTORS = 16383;    ///< a larger number is cut to this

    virtual ~CIDataArray();

    virtual quint16 getVectorSize() const = 0;
    virtual quint16 getArraySize() const = 0;
    [[nodiscard]] virtual bool getValue(quint16 vectorIndex, quint16 index,
                                        qint32 *value) const = 0;
    [[nodiscard]] virtual bool getValue(quint16 vectorIndex, quint16 index,
                                        QString *value) const = 0;
    virtual bool setValue(quint16 vectorIndex, quint16 index, const qint32 *value) = 0;
    virtual bool setValue(quint16 vectorIndex, quint16 index, const QString *value) = 0;
    /// Hands out the vector (null when there is none), which the array keeps owning.
    virtual bool getVector(quint16 vectorIndex, CIDataVector *&vector) const = 0;
};
