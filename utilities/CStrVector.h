/*
 * Declares the string form of CIDataVector, whose integer accessors exist only to fulfil the
 * interface and return false.
 */
#pragma once

#include "CIDataVector.h"
#include "torvibase_export.h"

#include <QStringList>

// A vector of strings, all empty after construction.
class TORVIBASE_EXPORT CStrVector final : public CIDataVector
{
public:
    explicit CStrVector(quint16 size);

    quint16 getSize() const override { return m_size; }
    [[nodiscard]] bool getValue(quint16 index, qint32 *value) const override;
    [[nodiscard]] bool getValue(quint16 index, QString *value) const override;
    bool setValue(quint16 index, const qint32 *value) override;
    bool setValue(quint16 index, const QString *value) override;

private:
    void _initVector();

    // Fixed by the constructor and equal to the length of m_values from then on.
    quint16 m_size = 0;
    QStringList m_values;
};
