/*
 * Creates all vectors up front and passes each read or write on to the one its index names. Each
 * access goes through _getVector, which gives null both for an index out of range and for an entry
 * the factory left empty, so one null check covers both.
 */
#include "CUniArray.h"

#include "CIDataVector.h"
#include "CVectorFactory.h"

// Larger requests are cut to the two maxima without an error, and the size getters report the cut
// values.
CUniArray::CUniArray(quint16 vectors, quint16 vectorSize, EDataType type)
    : m_vectors(qMin(vectors, MAX_VECTORS))
    , m_vectorSize(qMin(vectorSize, CIDataVector::MAX_SIZE))
{
    m_list.reserve(m_vectors);
    for (quint16 index = 0; index < m_vectors; ++index)
        m_list.push_back(CVectorFactory::createVector(m_vectorSize, type));
}

CUniArray::~CUniArray()
{
    _deleteArray();
}

void CUniArray::_deleteArray()
{
    while (!m_list.empty())
        m_list.pop_back();
}

CIDataVector *CUniArray::_getVector(quint16 index) const
{
    return index < m_list.size() ? m_list[index].get() : nullptr;
}

bool CUniArray::getValue(quint16 vectorIndex, quint16 index, qint32 *value) const
{
    const CIDataVector *vector = _getVector(vectorIndex);
    return vector != nullptr && vector->getValue(index, value);
}

bool CUniArray::getValue(quint16 vectorIndex, quint16 index, QString *value) const
{
    const CIDataVector *vector = _getVector(vectorIndex);
    return vector != nullptr && vector->getValue(index, value);
}

bool CUniArray::setValue(quint16 vectorIndex, quint16 index, const qint32 *value)
{
    CIDataVector *vector = _getVector(vectorIndex);
    return vector != nullptr && vector->setValue(index, value);
}

bool CUniArray::setValue(quint16 vectorIndex, quint16 index, const QString *value)
{
    CIDataVector *vector = _getVector(vectorIndex);
    return vector != nullptr && vector->setValue(index, value);
}

// On failure the caller's pointer is overwritten with null. The array keeps ownership of the
// vector.
bool CUniArray::getVector(quint16 vectorIndex, CIDataVector *&vector) const
{
    vector = _getVector(vectorIndex);
    return vector != nullptr;
}
