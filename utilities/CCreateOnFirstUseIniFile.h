#pragma once

#include "torvibase_export.h"

#include <QString>

#include <memory>
#include <mutex>

class CIniFile;

// An INI file in the INI directory whose file object is made on first use. The object reads
// the file anew on every access, so it never holds a stale copy.
class TORVIBASE_EXPORT CCreateOnFirstUseIniFile
{
public:
    explicit CCreateOnFirstUseIniFile(const QString &fileName);
    ~CCreateOnFirstUseIniFile();
    CCreateOnFirstUseIniFile(const CCreateOnFirstUseIniFile &) = delete;
    CCreateOnFirstUseIniFile &operator=(const CCreateOnFirstUseIniFile &) = delete;

    /// The file object, made on the first call. A new one is made should the installation
    /// directory move (as a test's installation does); one handed out stays valid.
    std::shared_ptr<const CIniFile> iniFile();

private:
    QString m_fileName;
    std::mutex m_lock;
    std::shared_ptr<const CIniFile> m_iniFile;     // null until first use; guarded by m_lock
};
