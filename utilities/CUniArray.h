#pragma once

#include "CIDataArray.h"
#include "EDataType.h"
#include "torvibase_export.h"

#include <memory>
#include <vector>

// An array of vectors made by CVectorFactory. For a type without a vector every entry is null
// and every access is refused.
class TORVIBASE_EXPORT CUniArray final : public CIDataArray
{
public:
    CUniArray(quint16 vectors, quint16 vectorSize, EDataType type);
    ~CUniArray() override;
    CUniArray(const CUniArray &) = delete;
    CUniArray &operator=(const CUniArray &) = delete;

    quint16 getVectorSize() const override { return m_vectorSize; }
    quint16 getArraySize() const override { return m_vectors; }
    [[nodiscard]] bool getValue(quint16 vectorIndex, quint16 index,
                                qint32 *value) const override;
    [[nodiscard]] bool getValue(quint16 vectorIndex, quint16 index,
                                QString *value) const override;
    bool setValue(quint16 vectorIndex, quint16 index, const qint32 *value) override;
    bool setValue(quint16 vectorIndex, quint16 index, const QString *value) override;
    bool getVector(quint16 vectorIndex, CIDataVector *&vector) const override;

private:
    CIDataVector *_getVector(quint16 index) const;
    void _deleteArray();

    quint16 m_vectors = 0;
    quint16 m_vectorSize = 0;
    std::vector<std::unique_ptr<CIDataVector>> m_list;     // owned, in index order
};
