#pragma once

#include "torvibase_export.h"

#include <QString>
#include <QStringList>

#include <functional>

// The store of a recent-file history: newest first, of limited length.
class TORVIBASE_EXPORT CBaseHistory
{
public:
    virtual ~CBaseHistory();

    /// Puts the file at the top of the history.
    virtual int setLatestFile(const QString &file) = 0;
    [[nodiscard]] virtual bool getFileByIndex(quint8 index, QString &file) const = 0;
    /// The base fills nothing and returns false.
    virtual bool getHistoryList(QStringList *list) const;

protected:
    using ReadEntry = std::function<bool(int position, QString &file)>;
    using WriteEntry = std::function<bool(int position, const QString &file)>;

    /// "File" + position in decimal.
    static QString _entryName(int position);
    /// The numbered form (positions 1, the newest, to maximum): moves the file to position 1,
    /// or shifts every entry down by one and drops the last. 1 when writing position 1 fails.
    static int _setLatestNumbered(const QString &file, quint8 maximum, const ReadEntry &read,
                                  const WriteEntry &write);
};
