#pragma once

#include <chrono>
#include <optional>

// Paces the repaints of a display that an operation updates step by step without an event
// loop: one at most every INTERVAL on the program's clock, the final step always.
class CRepaintPace
{
public:
    static constexpr std::chrono::milliseconds INTERVAL{50};

    /// The display was just painted: the next steps within INTERVAL wait.
    void painted();
    /// True when the step should paint now, and then counted as painted; final: the step
    /// that completes the run.
    bool due(bool final);

private:
    std::optional<std::chrono::milliseconds> m_lastPaint;   // none: the first step paints
};
