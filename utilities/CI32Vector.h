/*
 * Integer form of the data vector interface: the size is fixed at construction, integer access
 * works within it, and text access gives false.
 */
#pragma once

#include "CIDataVector.h"
#include "torvibase_export.h"

#include <vector>

// A vector of signed 32-bit integers, all 0 after construction.
class TORVIBASE_EXPORT CI32Vector final : public CIDataVector
{
public:
    explicit CI32Vector(quint16 size);

    quint16 getSize() const override { return m_size; }
    [[nodiscard]] bool getValue(quint16 index, qint32 *value) const override;
    [[nodiscard]] bool getValue(quint16 index, QString *value) const override;
    bool setValue(quint16 index, const qint32 *value) override;
    bool setValue(quint16 index, const QString *value) override;

private:
    void _initVector();

    // Equals the length of m_values, which the index checks rely on.
    quint16 m_size = 0;
    std::vector<qint32> m_values;
};
