/*
 * Offers static helpers that keep no state between calls. Version data takes one path:
 * Get_File_Info compares the file with the running program, packs the build's constants into four
 * fields and has fileInfoFromVersion unpack them, with the date coded by buildDateField and
 * decoded by buildDateText. The file functions open an existing file through CLockedFile, which
 * holds its lock for as long as the object lives.
 */
#include "TKQTools.h"

#include "NExecutable.h"
#include "NSafeFile.h"
#include "NVersion.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr quint16 DAY_MASK = 0x3F;
constexpr quint16 MONTH_MASK = 0x0F;
constexpr int MONTH_SHIFT = 6;
constexpr int YEAR_SHIFT = 10;
constexpr unsigned YEAR_SPAN = 64;
constexpr qint64 READ_CHUNK = qint64(1) << 30;     // below the kernel's limit of one read

/// Blanks and control characters (everything up to ' ') off both ends.
QString trimBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) <= u' ')
        ++start;
    while (end > start && text.at(end - 1) <= u' ')
        --end;
    return text.mid(start, end - start);
}

// An existing file opened for reading under an exclusive lock, closed with the object.
class CLockedFile
{
public:
    explicit CLockedFile(const QString &fileName)
    {
        const QByteArray path = QFile::encodeName(fileName);
        m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        // LOCK_NB makes a file locked elsewhere fail at once instead of waiting. The descriptor is
        // then given up, so isOpen covers both kinds of failure.
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~CLockedFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    CLockedFile(const CLockedFile &) = delete;
    CLockedFile &operator=(const CLockedFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }

    /// The size of a regular file, -1 for anything else.
    qint64 size() const
    {
        struct stat status {};
        // Asks the open descriptor, not the path, so the answer belongs to the locked file even if
        // the name now leads to another one.
        if (m_fd < 0 || ::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode))
            return -1;
        return qint64(status.st_size);
    }

private:
    int m_fd = -1;
};
} // namespace

TKQTools::TKQTools(QObject *owner)
    : QObject(owner)
{
}

bool TKQTools::Get_File_Info(const QString &fileName, int &major, int &minor, int &build,
                             QString &date)
{
    // only the running program carries a version: the one compiled into this build
    const QString module = QFileInfo(fileName).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist and resolves symbolic links, so a
    // link to the running program matches too.
    if (module.isEmpty() || module != QFileInfo(NExecutable::filePath()).canonicalFilePath())
        return false;
    const std::array<quint16, 4> version = {
        quint16(NVersion::MAJOR), quint16(NVersion::MINOR),
        buildDateField(NVersion::BUILD_YEAR, NVersion::BUILD_MONTH, NVersion::BUILD_DAY),
        quint16(NVersion::BUILD)};
    fileInfoFromVersion(version, major, minor, build, date);
    return true;
}

void TKQTools::fileInfoFromVersion(const std::array<quint16, 4> &version, int &major,
                                   int &minor, int &build, QString &date)
{
    major = version[0];
    minor = version[1];
    build = version[3];
    date = buildDateText(version[2]);
}

QString TKQTools::buildDateText(quint16 coded)
{
    // For 23889 the masks and shifts give day 17, month 5 and year 2000 + 23, shown as 17.05.2023.
    const int day = coded & DAY_MASK;
    const int month = (coded >> MONTH_SHIFT) & MONTH_MASK;
    const int year = BUILD_DATE_BASE_YEAR + (coded >> YEAR_SHIFT);
    return QStringLiteral("%1.%2.%3")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(year, 4, 10, QLatin1Char('0'));
}

quint16 TKQTools::buildDateField(unsigned year, unsigned month, unsigned day)
{
    const unsigned years = year >= unsigned(BUILD_DATE_BASE_YEAR)
            && year < unsigned(BUILD_DATE_BASE_YEAR) + YEAR_SPAN
        ? year - unsigned(BUILD_DATE_BASE_YEAR)
        : 0;
    // 17 May 2023 gives 23 * 1024 + 5 * 64 + 17 = 23889. The masks keep an oversized month or day
    // out of the neighbouring bits.
    return quint16((years << YEAR_SHIFT) | ((month & MONTH_MASK) << MONTH_SHIFT)
                   | (day & DAY_MASK));
}

QString TKQTools::BSTRToAnsiString(const std::u16string &text)
{
    // Without a null character find gives npos, the largest value, so min falls back to the whole
    // length.
    const std::u16string::size_type end = std::min(text.find(u'\0'), text.size());
    const QString converted = QString::fromUtf16(text.data(), qsizetype(end));
    for (qsizetype i = 0; i < converted.size(); ++i) {
        const QChar character = converted.at(i);
        // A high surrogate followed by a low one is a valid pair and is skipped as a whole; a
        // surrogate without its partner empties the result.
        if (character.isHighSurrogate() && i + 1 < converted.size()
            && converted.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (character.isSurrogate())
            return QString();          // a text the conversion cannot take
    }
    return converted;
}

std::u16string TKQTools::AnsiStringToBSTR(const QString &text)
{
    return text.toStdU16String();
}

bool TKQTools::String_To_StringList(const QString &text, const QString &delimiters,
                                    QStringList *list)
{
    if (!list)
        return false;
    list->clear();
    QStringList pieces;
    QString rest = text;
    // Cuts from the right end, so each piece goes in front of the earlier ones. With the
    // delimiters ',' and ';' the text ',a;b,' yields an empty piece, then 'b', then 'a', and the
    // list reads 'a', 'b', ''. The loop ends at an empty rest, which is why a leading delimiter
    // adds nothing.
    while (!rest.isEmpty()) {
        qsizetype last = rest.size() - 1;
        while (last >= 0 && !delimiters.contains(rest.at(last)))
            --last;
        pieces.prepend(trimBlanks(rest.mid(last + 1)));
        rest = last < 0 ? QString() : rest.left(last);
    }
    list->append(pieces);
    return true;
}

double TKQTools::Crunch_And_Round_Real(double value, quint16 digits, bool roundUp)
{
    if (!std::isfinite(value))
        return value;
    double x = value;
    // With one digit, 1.27 becomes 1.32 here, scales to 13.2 and is cut to 1.3; without roundUp it
    // is cut to 1.2.
    if (roundUp)
        x += 5.0 * std::pow(10.0, -(double(digits) + 1.0));
    // in double throughout: the same result wherever a 32-bit integer would hold the scaled
    // value, and no overflow where it would not
    const double scale = std::pow(10.0, double(digits));
    const double scaled = x * scale;
    if (!std::isfinite(scale) || !std::isfinite(scaled))
        return x;
    return std::trunc(scaled) / scale;
}

bool TKQTools::GetFileSize(const QString &fileName, qint64 &size)
{
    const CLockedFile file(fileName);
    const qint64 fileSize = file.size();
    if (fileSize < 0)
        return false;
    size = fileSize;
    return true;
}

bool TKQTools::LoadDataFromFile(const QString &fileName, QByteArray &buffer, qint64 count)
{
    if (count < 0)
        return false;
    const CLockedFile file(fileName);
    const qint64 fileSize = file.size();
    if (fileSize < 0)
        return false;
    try {
        QByteArray bytes(qsizetype(std::min(count, fileSize)), Qt::Uninitialized);
        qint64 done = 0;
        while (done < bytes.size()) {
            const qint64 chunk = std::min<qint64>(bytes.size() - done, READ_CHUNK);
            const ssize_t got = ::read(file.fd(), bytes.data() + done, size_t(chunk));
            // A signal interrupted the read before a byte arrived, so it is tried again.
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return false;
            if (got == 0)
                break;                 // the file became shorter meanwhile
            done += got;
        }
        bytes.truncate(qsizetype(done));
        // Assigned only after the last read, so a failure leaves the caller's buffer as it was.
        buffer = bytes;
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

bool TKQTools::SaveDataToFile(const QString &fileName, const QByteArray &buffer, qint64 count)
{
    if (count < 0 || count > buffer.size())
        return false;
    // an existing file that another program holds locked is not replaced
    std::optional<CLockedFile> existing;
    if (QFileInfo::exists(fileName)) {
        existing.emplace(fileName);
        if (!existing->isOpen())
            return false;
    }
    // fromRawData wraps the caller's bytes without copying them, which holds because buffer
    // outlives the call.
    return bool(NSafeFile::writeWhole(
        fileName, QByteArray::fromRawData(buffer.constData(), qsizetype(count))));
}
