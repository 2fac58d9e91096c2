/*
 * Chooses the vector class by the element type code; the caller owns the result and must check for
 * null.
 */
#include "CVectorFactory.h"

#include "CI32Vector.h"
#include "CStrVector.h"

std::unique_ptr<CIDataVector> CVectorFactory::createVector(quint16 size, EDataType type)
{
    switch (type) {
    case E_DATATYPE_S32:
        return std::make_unique<CI32Vector>(size);
    case E_DATATYPE_STRING:
        return std::make_unique<CStrVector>(size);
    default:
        return nullptr;
    }
}
