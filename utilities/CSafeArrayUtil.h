#pragma once

#include "torvibase_export.h"

#include <QByteArray>

#include <memory>

class CSafeArray;

// Copies bytes between a one-dimensional CSafeArray and a byte buffer.
class TORVIBASE_EXPORT CSafeArrayUtil
{
public:
    /// False for a null array, one without exactly one dimension or one of more than
    /// CSafeArray::MAX_BYTES bytes (buffer untouched), and when its data cannot be locked
    /// (buffer then holds as many zero bytes as the array has elements).
    [[nodiscard]] static bool convertSafeArrayToCharArray(CSafeArray *array, QByteArray &buffer);
    /// A new array with lower bound 0 holding the bytes; false (array null) when it cannot be
    /// created or its data cannot be locked.
    [[nodiscard]] static bool convertCharArrayToSafeArray(const QByteArray &data,
                                                          std::unique_ptr<CSafeArray> &array);
    /// True for an array with one dimension of exactly length elements.
    static bool checkSafeArraySize(const CSafeArray *array, int length);
};
