#pragma once

#include "NSafeFile.h"

#include <cerrno>

// While it lives, the folder sync after each whole write's rename fails, as on a file system
// that cannot sync a folder: the new file is in place, but a power loss may bring back the old.
class CDirectorySyncFault
{
public:
    explicit CDirectorySyncFault(int errorCode = EIO)
    {
        NSafeFile::injectDirectorySyncError(errorCode);
    }
    ~CDirectorySyncFault() { NSafeFile::injectDirectorySyncError(0); }
    CDirectorySyncFault(const CDirectorySyncFault &) = delete;
    CDirectorySyncFault &operator=(const CDirectorySyncFault &) = delete;
};
