/*
 * Moves whole buffers into and out of arrays, holding the data lock only around the memcpy and
 * pairing it with an unlock before returning.
 */
#include "CSafeArrayUtil.h"

#include "CSafeArray.h"

#include <cstring>

bool CSafeArrayUtil::convertSafeArrayToCharArray(CSafeArray *array, QByteArray &buffer)
{
    CSafeArray::sBound bound;
    if (array == nullptr || array->dimensions() != 1 || !array->bound(1, bound))
        return false;
    if (qint64(bound.elements) > CSafeArray::MAX_BYTES)
        return false;
    buffer = QByteArray(qsizetype(bound.elements), '\0');
    quint8 *data = nullptr;
    if (!array->lockData(data))
        return false;
    if (!buffer.isEmpty())
        std::memcpy(buffer.data(), data, size_t(buffer.size()));
    array->unlockData();
    return true;
}

bool CSafeArrayUtil::convertCharArrayToSafeArray(const QByteArray &data,
                                                 std::unique_ptr<CSafeArray> &array)
{
    // Drops the caller's former array first, so every failure path leaves the pointer null.
    array.reset();
    if (data.size() > CSafeArray::MAX_BYTES)
        return false;
    // Empty data gives a dimension of 0 elements, which can still be locked, so the call succeeds.
    array = CSafeArray::create({CSafeArray::sBound{0, quint32(data.size())}});
    if (!array)
        return false;
    quint8 *bytes = nullptr;
    if (!array->lockData(bytes)) {
        array.reset();
        return false;
    }
    if (!data.isEmpty())
        std::memcpy(bytes, data.constData(), size_t(data.size()));
    array->unlockData();
    return true;
}

bool CSafeArrayUtil::checkSafeArraySize(const CSafeArray *array, int length)
{
    CSafeArray::sBound bound;
    // The sign test has to come before the cast, which would turn -1 into 4294967295.
    return array != nullptr && array->dimensions() == 1 && array->bound(1, bound) && length >= 0
           && bound.elements == quint32(length);
}
