#pragma once

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

// While it lives, the address space of this process may grow by at most the given bytes
// (RLIMIT_AS): a larger allocation fails, as on a machine out of memory. Meant for the child
// of a death test, since any allocation of the process counts. isActive() is false where the
// limit cannot be set; isAvailable() says so beforehand (never under a sanitizer, whose
// shadow memory takes far more address space than any limit could allow).
class CAddressSpaceLimit
{
public:
    explicit CAddressSpaceLimit(rlim_t growth)
    {
        const rlim_t used = usedBytes();
        if (!isAvailable() || used == 0 || getrlimit(RLIMIT_AS, &m_previous) != 0)
            return;
        rlimit limited = m_previous;
        limited.rlim_cur = used + growth;
        if (m_previous.rlim_max != RLIM_INFINITY && limited.rlim_cur > m_previous.rlim_max)
            return;
        m_active = setrlimit(RLIMIT_AS, &limited) == 0;
    }
    ~CAddressSpaceLimit()
    {
        if (m_active)
            (void)setrlimit(RLIMIT_AS, &m_previous);
    }
    CAddressSpaceLimit(const CAddressSpaceLimit &) = delete;
    CAddressSpaceLimit &operator=(const CAddressSpaceLimit &) = delete;

    bool isActive() const { return m_active; }

    static bool isAvailable()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        return false;
#else
        return usedBytes() != 0;
#endif
    }

private:
    /// The address space in use now ("VmSize"); 0 when it cannot be read.
    static rlim_t usedBytes()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:")) {
                bool ok = false;
                const qulonglong kilobytes =
                    line.mid(7).trimmed().chopped(2).trimmed().toULongLong(&ok);
                return ok ? rlim_t(kilobytes) * 1024 : 0;
            }
        }
        return 0;
    }

    rlimit m_previous{};
    bool m_active = false;
};
