#pragma once

#include "torvibase_export.h"

#include <QString>
#include <QtGlobal>

// A vector of a fixed number of values of one kind. Values pass through typed pointers: a
// vector refuses a pointer to the other kind, an index not below its size and a null pointer.
class TORVIBASE_EXPORT CIDataVector
{
public:
    static constexpr quint16 MAX_SIZE = 16383;    ///< a larger size is cut to this

    virtual ~CIDataVector();

    virtual quint16 getSize() const = 0;
    [[nodiscard]] virtual bool getValue(quint16 index, qint32 *value) const = 0;
    [[nodiscard]] virtual bool getValue(quint16 index, QString *value) const = 0;
    virtual bool setValue(quint16 index, const qint32 *value) = 0;
    virtual bool setValue(quint16 index, const QString *value) = 0;

protected:
    static quint16 limitedSize(quint16 size) { return qMin(size, MAX_SIZE); }
};
