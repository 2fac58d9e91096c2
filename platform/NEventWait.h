#pragma once

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <thread>

namespace NEventWait
{
/// Processes the thread's events until the condition holds; false when the timeout passed
/// first. For waiters on the GUI thread, whose queued events must go on meanwhile.
inline bool untilProcessingEvents(const std::function<bool()> &condition,
                                  std::chrono::milliseconds timeout)
{
    using namespace std::chrono_literals;
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}
} // namespace NEventWait
