#pragma once

#include "qvndata_export.h"

#include <QString>

// An article number such as 047.80.5023A7, split into group, series, type, variant, letter
// (volt class) and suffix.
class QVNDATA_EXPORT CArticleNum
{
public:
    /// Length without letter and suffix.
    static constexpr int ARTICLENUM_LENGTH = 11;

    CArticleNum() = default;
    explicit CArticleNum(const QString &text);
    CArticleNum(const CArticleNum &) = default;
    CArticleNum &operator=(const CArticleNum &) = default;
    virtual ~CArticleNum();

    /// 0 when parsed, 1 when the text is no article number; a failure after the group
    /// leaves the new group in place.
    int setArtStr(const QString &text);
    CArticleNum &operator=(const QString &text);

    /// The dotted form, or the empty text when it is shorter than 10 characters.
    QString getArtStr() const;
    operator QString() const;
    QString getDotArticle() const;
    QString getNoDotArticle() const;
    /// FCT_EQUAL when group, series, type, variant and letter match those of other.
    [[nodiscard]] int compare(const QString &other) const;

    QString getGroup() const { return m_group; }
    QString getSeries() const { return m_series; }
    QString getType() const { return m_type; }
    QString getVariant() const { return m_variant; }
    QString getLetter() const { return m_letter; }
    QString getSuffix() const { return m_suffix; }

    /// Fields as they are, for an article composed from its parts.
    void setGroup(const QString &group) { m_group = group; }
    void setSeries(const QString &series) { m_series = series; }
    void setType(const QString &type) { m_type = type; }
    void setVariant(const QString &variant) { m_variant = variant; }
    void setLetter(const QString &letter) { m_letter = letter; }
    void setSuffix(const QString &suffix) { m_suffix = suffix; }

private:
    QString m_group = QStringLiteral("0");
    QString m_series = QStringLiteral("0");
    QString m_type = QStringLiteral("0");
    QString m_variant = QStringLiteral("0");
    QString m_letter = QStringLiteral("0");
    QString m_suffix = QStringLiteral("0");
};
