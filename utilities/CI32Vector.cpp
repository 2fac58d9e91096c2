/*
 * Stores the integers of a fixed-size vector and checks the index and pointer on each access; the
 * text overloads always refuse.
 */
#include "CI32Vector.h"

CI32Vector::CI32Vector(quint16 size)
    : m_size(limitedSize(size))
{
    _initVector();
}

void CI32Vector::_initVector()
{
    m_values.assign(m_size, 0);
}

bool CI32Vector::getValue(quint16 index, qint32 *value) const
{
    // A refused read leaves the caller's value as it was.
    if (index >= m_size || value == nullptr)
        return false;
    *value = m_values[index];
    return true;
}

bool CI32Vector::getValue(quint16, QString *) const
{
    return false;
}

bool CI32Vector::setValue(quint16 index, const qint32 *value)
{
    if (index >= m_size || value == nullptr)
        return false;
    m_values[index] = *value;
    return true;
}

bool CI32Vector::setValue(quint16, const QString *)
{
    return false;
}
