/*
 * Reads a file into a local buffer in two steps: up to the size reported after opening, then in
 * chunks until the end of the file. Failures go through fail(), which empties the caller's buffer;
 * only a complete read is moved into it.
 */
#include "NLimitedRead.h"

#include <QFile>

#include <array>
#include <utility>

namespace
{
using NLimitedRead::EResult;

constexpr qsizetype TAIL_CHUNK_BYTES = 4096;    ///< a read past the file's size, at a time

EResult fail(EResult result, const QString &reason, QByteArray &bytes, QString *errorText)
{
    bytes.clear();
    if (errorText != nullptr)
        *errorText = reason;
    return result;
}
} // namespace

EResult NLimitedRead::readWhole(const QString &path, qint64 limit, QByteArray &bytes,
                                QString *errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(EResult::CannotOpen, file.errorString(), bytes, errorText);
    const auto tooLarge = [&bytes, errorText, limit]() {
        return fail(EResult::TooLarge, QStringLiteral("larger than %1 bytes").arg(limit), bytes,
                    errorText);
    };
    const qint64 size = file.size();
    if (size > limit)
        return tooLarge();

    // The size has passed the limit check, which bounds this allocation. The memory starts
    // uninitialized, so the truncation after the loop must drop what no read filled.
    QByteArray read(qsizetype(size), Qt::Uninitialized);
    qsizetype got = 0;
    // One read may deliver less than asked for.
    while (got < read.size()) {
        const qint64 count = file.read(read.data() + got, read.size() - got);
        if (count < 0)
            return fail(EResult::CannotRead, file.errorString(), bytes, errorText);
        if (count == 0)
            break;                              // shorter now than when it was opened
        got += qsizetype(count);
    }
    read.truncate(got);
    // on to the end: a file that grew since it was opened, or one that tells no size
    std::array<char, TAIL_CHUNK_BYTES> chunk;
    for (;;) {
        const qint64 count = file.read(chunk.data(), qint64(chunk.size()));
        if (count < 0)
            return fail(EResult::CannotRead, file.errorString(), bytes, errorText);
        if (count == 0)
            break;
        // Checked before appending, so the buffer stays within the limit: with limit 10 and 8
        // bytes read, 2 more are accepted and 3 are too large.
        if (read.size() + count > limit)
            return tooLarge();
        read.append(chunk.data(), qsizetype(count));
    }
    bytes = std::move(read);
    return EResult::Read;
}
