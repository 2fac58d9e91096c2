#include "CDeviceOperationScope.h"

#include <atomic>

namespace
{
std::atomic<int> runningScopes{0};          // one count per process: this library is shared
} // namespace

CDeviceOperationScope::CDeviceOperationScope()
{
    ++runningScopes;
}

CDeviceOperationScope::~CDeviceOperationScope()
{
    --runningScopes;
}

bool CDeviceOperationScope::isRunning()
{
    return runningScopes.load() > 0;
}
