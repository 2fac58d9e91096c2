#pragma once

#include "torvibase_export.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <limits>
#include <memory>

// A byte array of one or more dimensions, each with its own lower bound, standing in for the
// system's automation array. Its bytes are reached between lockData() and unlockData().
class TORVIBASE_EXPORT CSafeArray
{
public:
    struct sBound
    {
        qint32 lowerBound = 0;
        quint32 elements = 0;
    };

    /// The most bytes one array holds.
    static constexpr qint64 MAX_BYTES = std::numeric_limits<qint32>::max();

    /// Bounds and zeroed bytes; null without a dimension or for more than MAX_BYTES bytes.
    static std::unique_ptr<CSafeArray> create(const QList<sBound> &bounds);
    /// Bounds without bytes, so its data cannot be locked; null without a dimension.
    static std::unique_ptr<CSafeArray> createDescriptor(const QList<sBound> &bounds);

    int dimensions() const { return int(m_bounds.size()); }
    /// The bounds of a dimension counted from 1; false for one the array does not have.
    bool bound(int dimension, sBound &value) const;

    /// Every successful lock needs one unlock; false when the array holds no bytes.
    [[nodiscard]] bool lockData(quint8 *&data);
    /// False when the data is not locked.
    bool unlockData();
    int lockCount() const { return m_locks; }

private:
    explicit CSafeArray(const QList<sBound> &bounds);

    QList<sBound> m_bounds;
    QByteArray m_data;
    bool m_hasData = false;
    int m_locks = 0;
};
