#pragma once

#include "torvibase_export.h"

#include <QString>

#include <memory>

class CIniFile;
class QWidget;

// The position, size and state of a main window, kept as "left;top;width;height;state" in
// section "Common", key "MainForm" of an INI file. State: 0 normal, 1 minimized, 2 maximized.
class TORVIBASE_EXPORT CWindowPos
{
public:
    static constexpr const char *SECTION_COMMON = "Common";
    static constexpr const char *KEY_MAIN_FORM = "MainForm";
    static constexpr int STATE_NORMAL = 0;
    static constexpr int STATE_MINIMIZED = 1;
    static constexpr int STATE_MAXIMIZED = 2;
    static constexpr int DEFAULT_WIDTH = 1024;
    static constexpr int DEFAULT_HEIGHT = 768;

    explicit CWindowPos(const QString &iniFileName);
    ~CWindowPos();

    CWindowPos(const CWindowPos &) = delete;
    CWindowPos &operator=(const CWindowPos &) = delete;

    /// Restores the window; false (window untouched) without a window or a stored value.
    /// A stored size of 0 or a position off every screen gives the default size centred on
    /// the primary screen.
    bool getPosFormFile(QWidget *form);
    /// Stores the window's current values; false without a window or when the write fails.
    bool setPosToFile(QWidget *form);

private:
    std::unique_ptr<CIniFile> m_iniFile;
};
