#include "NDisplayWidth.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <iterator>

namespace
{
struct sRange
{
    char32_t first;
    char32_t last;
};

// The wide and full-width blocks of the East Asian scripts, in order.
constexpr sRange WIDE_RANGES[] = {
    {0x1100, 0x115F},       // Hangul leading consonants
    {0x2E80, 0x303E},       // CJK radicals, Kangxi radicals, CJK symbols and punctuation
    {0x3041, 0x33FF},       // Hiragana, Katakana, Bopomofo, Hangul compatibility, CJK letters
    {0x3400, 0x4DBF},       // CJK unified ideographs, extension A
    {0x4E00, 0x9FFF},       // CJK unified ideographs
    {0xA000, 0xA4CF},       // Yi
    {0xA960, 0xA97F},       // Hangul leading consonants, extended
    {0xAC00, 0xD7A3},       // Hangul syllables
    {0xF900, 0xFAFF},       // CJK compatibility ideographs
    {0xFE10, 0xFE19},       // vertical forms
    {0xFE30, 0xFE6F},       // CJK compatibility and small forms
    {0xFF00, 0xFF60},       // full-width forms
    {0xFFE0, 0xFFE6},       // full-width signs
    {0x1F300, 0x1F64F},     // pictographs and emoticons
    {0x1F900, 0x1F9FF},     // supplemental pictographs
    {0x20000, 0x2FFFD},     // CJK extensions B to F, compatibility supplement
    {0x30000, 0x3FFFD},     // CJK extension G and later
};

bool isWide(char32_t character)
{
    const auto after = std::upper_bound(
        std::begin(WIDE_RANGES), std::end(WIDE_RANGES), character,
        [](char32_t value, const sRange &range) { return value < range.first; });
    return after != std::begin(WIDE_RANGES) && character <= std::prev(after)->last;
}
} // namespace

namespace NDisplayWidth
{
int columnsOf(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
        return 0;
    default:
        break;
    }
    if (character >= 0x1160 && character <= 0x11FF)
        return 0;                                   // Hangul vowels and finals join the syllable
    return isWide(character) ? 2 : 1;
}

int columnsOf(const QString &text)
{
    int columns = 0;
    for (const char32_t character : text.toUcs4())
        columns += columnsOf(character);
    return columns;
}

QString padded(const QString &text, int columns)
{
    const int missing = columns - columnsOf(text);
    return missing > 0 ? text + QString(missing, u' ') : text;
}
} // namespace NDisplayWidth
