#pragma once

#include "EDataType.h"
#include "torvibase_export.h"

#include <QtGlobal>

#include <memory>

class CIDataVector;

// Makes the vector of an element type: 32-bit integers or strings.
class TORVIBASE_EXPORT CVectorFactory
{
public:
    /// Null for a type that has no vector.
    static std::unique_ptr<CIDataVector> createVector(quint16 size, EDataType type);
};
