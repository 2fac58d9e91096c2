/*
 * Builds arrays through two factories, which refuse an empty list of bounds, and lends out their
 * bytes under a count that lockData raises and unlockData lowers.
 */
#include "CSafeArray.h"

CSafeArray::CSafeArray(const QList<sBound> &bounds)
    : m_bounds(bounds)
{
}

std::unique_ptr<CSafeArray> CSafeArray::create(const QList<sBound> &bounds)
{
    if (bounds.isEmpty())
        return nullptr;
    qint64 bytes = 1;
    for (const sBound &dimension : bounds) {
        // Before each step bytes is at most 2^31 - 1 and elements at most 2^32 - 1, so the product
        // fits a qint64.
        bytes *= qint64(dimension.elements);       // stays far below overflow: checked each step
        if (bytes > MAX_BYTES)
            return nullptr;
    }
    std::unique_ptr<CSafeArray> array(new CSafeArray(bounds));
    array->m_data = QByteArray(qsizetype(bytes), '\0');
    // Set even for 0 bytes: an empty array can be locked, a mere descriptor cannot.
    array->m_hasData = true;
    return array;
}

std::unique_ptr<CSafeArray> CSafeArray::createDescriptor(const QList<sBound> &bounds)
{
    if (bounds.isEmpty())
        return nullptr;
    return std::unique_ptr<CSafeArray>(new CSafeArray(bounds));
}

bool CSafeArray::bound(int dimension, sBound &value) const
{
    if (dimension < 1 || dimension > dimensions())
        return false;
    value = m_bounds[dimension - 1];
    return true;
}

bool CSafeArray::lockData(quint8 *&data)
{
    if (!m_hasData)
        return false;
    ++m_locks;
    data = reinterpret_cast<quint8 *>(m_data.data());
    return true;
}

bool CSafeArray::unlockData()
{
    if (m_locks == 0)
        return false;
    --m_locks;
    return true;
}
