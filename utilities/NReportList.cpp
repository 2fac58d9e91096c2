/*
 * Guards texts that could be mistaken for layout when a line is built, and restores them when it
 * is shown. The builders go through needsGuard and guarded, and shownText reverses the replacement
 * in one pass.
 */
#include "NReportList.h"

#include "CStringUtil.h"

#include <algorithm>
#include <array>

namespace
{
bool isGuardCharacter(QChar character)
{
    // Relies on the four guard constants lying next to each other, GUARD_OPEN lowest and
    // GUARDED_LESS highest.
    return character.unicode() >= NReportList::GUARD_OPEN
           && character.unicode() <= NReportList::GUARDED_LESS;
}

bool needsGuard(const QString &text)
{
    using namespace NReportList;
    if (text.contains(u'=') || text.contains(CELL_DELIMITER)
        || std::any_of(text.cbegin(), text.cend(), isGuardCharacter))
        return true;
    static constexpr std::array MARKERS{TITLE_0, TITLE_1,     TITLE_2,    TITLE_3, TABLE_0,
                                        TABLE_1, TABLE_START, TABLE_BODY, PUR_HTML};
    // Trimmed for the comparison only: " title_0 " is guarded, and its blanks are kept.
    const QString trimmed = CStringUtil::trim(text);
    return std::any_of(MARKERS.cbegin(), MARKERS.cend(), [&trimmed](QLatin1String marker) {
        return trimmed.compare(marker, Qt::CaseInsensitive) == 0;
    });
}

QString guarded(const QString &text)
{
    using namespace NReportList;
    QString result;
    // Replacements are one for one, so only the two enclosing characters add length: "a=b" becomes
    // five characters.
    result.reserve(text.size() + 2);
    result += QChar(GUARD_OPEN);
    for (const QChar character : text) {
        if (character == u'=')
            result += QChar(GUARDED_EQUALS);
        else if (character == u'<')
            result += QChar(GUARDED_LESS);
        else if (isGuardCharacter(character))
            result += QChar(QChar::ReplacementCharacter);
        else
            result += character;
    }
    result += QChar(GUARD_CLOSE);
    return result;
}
} // namespace

// A second pass would turn the guard characters of the first into replacement characters, and the
// original '=' or '<' would be lost.
QString NReportList::lineText(const QString &text)
{
    return needsGuard(text) ? guarded(text) : text;
}

QString NReportList::rowLine(const QString &label, const QString &value)
{
    return lineText(label) + u'=' + lineText(value);
}

QString NReportList::markerLine(const QString &name, QLatin1String marker)
{
    return (marker == PUR_HTML ? guarded(name) : lineText(name)) + u'=' + marker;
}

QString NReportList::shownText(const QString &text,
                               const std::function<QString(const QString &)> &guardedPiece)
{
    // Without guard characters there is no piece to restore, and guardedPiece is not called.
    if (!std::any_of(text.cbegin(), text.cend(), isGuardCharacter))
        return text;
    QString result;
    QString piece;
    bool inPiece = false;
    // The callback gets the whole piece with '=' and '<' already restored, so it can escape them.
    const auto endPiece = [&]() {
        result += guardedPiece ? guardedPiece(piece) : piece;
        piece.clear();
        inPiece = false;
    };
    for (const QChar character : text) {
        if (character.unicode() == GUARD_OPEN) {
            // Pieces do not nest: a second opening character ends the current piece and starts
            // another.
            if (inPiece)
                endPiece();
            inPiece = true;
        } else if (!inPiece) {
            // a stray guard character never turns into markup
            result += isGuardCharacter(character) ? QChar(QChar::ReplacementCharacter)
                                                  : character;
        } else if (character.unicode() == GUARD_CLOSE) {
            endPiece();
        } else if (character.unicode() == GUARDED_EQUALS) {
            piece += u'=';
        } else if (character.unicode() == GUARDED_LESS) {
            piece += u'<';
        } else {
            piece += character;
        }
    }
    // A piece whose closing character is missing is still shown, up to the end of the text.
    if (inPiece)
        endPiece();
    return result;
}
