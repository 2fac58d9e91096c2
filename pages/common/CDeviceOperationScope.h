#pragma once

#include "qvnpageparts_export.h"

// Marks a device operation as running while it lives, for the whole process: the main window
// holds one around reading, sending, the check before sending and the firmware download, and
// a page around each device call of its own. Scopes nest. The pages' refresh timers and
// device calls ask isRunning() first, so nothing of theirs runs inside another operation.
class QVNPAGEPARTS_EXPORT CDeviceOperationScope
{
public:
    CDeviceOperationScope();
    ~CDeviceOperationScope();
    CDeviceOperationScope(const CDeviceOperationScope &) = delete;
    CDeviceOperationScope &operator=(const CDeviceOperationScope &) = delete;

    [[nodiscard]] static bool isRunning();
};
