/*
 * Splits an article number at fixed character positions and joins the parts back with or without
 * dots. The fields stay text and are not tested for digits; a caller that needs numbers converts
 * them itself. Parsing fills the fields as it goes, and compare() parses its argument the same way
 * before matching field by field.
 */
#include "CArticleNum.h"

#include "CStringUtil.h"
#include "FctResult.h"

namespace
{
// Character positions from 0: group 0-2, '.', series 4-5, '.', type 7-8, variant 9-10,
// letter 11, suffix 12.
constexpr int MINIMUM_LENGTH = 10;
constexpr int GROUP_LENGTH = 3;
constexpr int GROUP_DOT = 3;
constexpr int SERIES_START = 4;
constexpr int SERIES_DOT = 6;
constexpr int TYPE_START = 7;
constexpr int VARIANT_START = 9;
constexpr int FIELD_LENGTH = 2;
constexpr int LETTER_POSITION = 11;
constexpr int SUFFIX_POSITION = 12;

bool isVoltClassLetter(QChar c)
{
    return c == u'A' || c == u'B' || c == u'X' || c == u'Y';
}
} // namespace

CArticleNum::CArticleNum(const QString &text)
{
    if (!text.isEmpty())
        setArtStr(text);
}

CArticleNum::~CArticleNum() = default;

int CArticleNum::setArtStr(const QString &text)
{
    // Ten characters are enough: the variant then has one character, and letter and suffix are
    // empty. In 047.80.5023A7 the dots stand at 3 and 6, the variant 23 at 9, A at 11 and 7 at 12.
    if (text.size() < MINIMUM_LENGTH || text.at(GROUP_DOT) != u'.')
        return 1;
    m_group = CStringUtil::trim(text.mid(0, GROUP_LENGTH));
    if (text.at(SERIES_DOT) != u'.')
        return 1;
    m_series = CStringUtil::trim(text.mid(SERIES_START, FIELD_LENGTH));
    m_type = CStringUtil::trim(text.mid(TYPE_START, FIELD_LENGTH));
    m_variant = CStringUtil::trim(text.mid(VARIANT_START, FIELD_LENGTH));
    // Any other character here leaves the letter empty, yet the suffix is still taken from
    // position 12.
    m_letter = text.size() > LETTER_POSITION && isVoltClassLetter(text.at(LETTER_POSITION))
                   ? QString(text.at(LETTER_POSITION))
                   : QString();
    m_suffix = text.size() > SUFFIX_POSITION ? CStringUtil::trim(text.mid(SUFFIX_POSITION, 1))
                                             : QString();
    return 0;
}

CArticleNum &CArticleNum::operator=(const QString &text)
{
    setArtStr(text);
    return *this;
}

QString CArticleNum::getArtStr() const
{
    const QString joined = getDotArticle();
    // A default object joins to 0.0.0000, eight characters, and so yields the empty text.
    return joined.size() < MINIMUM_LENGTH ? QString() : joined;
}

CArticleNum::operator QString() const
{
    return getArtStr();
}

QString CArticleNum::getDotArticle() const
{
    return m_group + u'.' + m_series + u'.' + m_type + m_variant + m_letter + m_suffix;
}

QString CArticleNum::getNoDotArticle() const
{
    return m_group + m_series + m_type + m_variant + m_letter + m_suffix;
}

int CArticleNum::compare(const QString &other) const
{
    const CArticleNum number(other);
    // The suffix is left out, so 047.80.5023A7 equals 047.80.5023A9.
    const bool equal = m_group == number.m_group && m_series == number.m_series
                       && m_type == number.m_type && m_variant == number.m_variant
                       && m_letter == number.m_letter;
    return equal ? FCT_EQUAL : FCT_NOT_EQUAL;
}
