#pragma once

#include <initializer_list>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the calling thread keeps to the modes of files and folders even when the test
// runs as root: it gives up, for this thread alone, the capabilities that read and write past a
// mode, and takes them back at the end.
class CFileModesHonoured
{
public:
    CFileModesHonoured()
    {
        m_saved = syscall(SYS_capget, &m_header, m_before) == 0;
        if (!m_saved)
            return;
        __user_cap_data_struct reduced[CAP_WORDS];
        for (int word = 0; word < CAP_WORDS; ++word)
            reduced[word] = m_before[word];
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        (void)syscall(SYS_capset, &m_header, reduced);
    }
    ~CFileModesHonoured()
    {
        if (m_saved)
            (void)syscall(SYS_capset, &m_header, m_before);
    }
    CFileModesHonoured(const CFileModesHonoured &) = delete;
    CFileModesHonoured &operator=(const CFileModesHonoured &) = delete;

private:
    static constexpr int CAP_WORDS = 2;            // of _LINUX_CAPABILITY_VERSION_3

    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_before[CAP_WORDS]{};
    bool m_saved = false;
};
