/*
 * Holds a fixed number of strings behind checked indexes; the integer overloads refuse every call,
 * and a refused call changes neither the vector nor the caller's value.
 */
#include "CStrVector.h"

CStrVector::CStrVector(quint16 size)
    : m_size(limitedSize(size))
{
    _initVector();
}

void CStrVector::_initVector()
{
    // The accessors check an index against m_size alone, so the list must get exactly that many
    // entries here.
    m_values.reserve(m_size);
    for (quint16 index = 0; index < m_size; ++index)
        m_values.append(QString());
}

bool CStrVector::getValue(quint16, qint32 *) const
{
    return false;
}

bool CStrVector::getValue(quint16 index, QString *value) const
{
    if (index >= m_size || value == nullptr)
        return false;
    *value = m_values[index];
    return true;
}

bool CStrVector::setValue(quint16, const qint32 *)
{
    return false;
}

bool CStrVector::setValue(quint16 index, const QString *value)
{
    if (index >= m_size || value == nullptr)
        return false;
    m_values[index] = *value;
    return true;
}
