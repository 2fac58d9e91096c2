/*
 * Keeps a numbered list of recent files, newest first, through read and write callbacks, so the
 * storage itself stays with the caller.
 */
#include "CBaseHistory.h"

namespace
{
const QString ENTRY_PREFIX = QStringLiteral("File");
constexpr int NEWEST_POSITION = 1;
} // namespace

CBaseHistory::~CBaseHistory() = default;

bool CBaseHistory::getHistoryList(QStringList *) const
{
    return false;
}

QString CBaseHistory::_entryName(int position)
{
    return ENTRY_PREFIX + QString::number(position);
}

int CBaseHistory::_setLatestNumbered(const QString &file, quint8 maximum,
                                     const ReadEntry &read, const WriteEntry &write)
{
    int found = 0;
    for (int position = NEWEST_POSITION; position <= maximum && found == 0; ++position) {
        QString entry;
        if (read(position, entry) && entry == file)
            found = position;
    }
    // A file not found drops the oldest entry; a found one is overwritten by the shift.
    const int shift = found == 0 ? int(maximum) : found;
    // Runs from the oldest position up to the newest, so each entry is read before it is
    // overwritten. With the file found at 3, entry 2 goes to 3 and 1 to 2; position 4 and beyond
    // stay.
    for (int position = shift; position > NEWEST_POSITION; --position) {
        QString entry;
        if (read(position - 1, entry))
            (void)write(position, entry);
    }
    return write(NEWEST_POSITION, file) ? 0 : 1;
}
