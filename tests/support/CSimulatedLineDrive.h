#pragma once

#include "CSimulatedLine.h"
#include "NDevSimTest.h"

#include "CqvnCustomComm.h"

#include "NClock.h"

#include "CDevSimDrive.h"
#include "sDevSimConfig.h"
#include "sDevSimState.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>

// A drive on a simulated line (CSimulatedLine) and the program's link on its other end, opened
// at 19200 Bd, from start() on: both in the test's thread, on the manual clock the fixture
// installs, so a case that judges a wait of the link or a timer of the drive is exact.
class CSimulatedLineDrive
{
public:
    static constexpr const char *PORT = "/dev/simulated-line";

    /// A drive playing the state; a fatal failure when the link cannot open the line.
    void start(const sDevSimState &state,
               const sDevSimConfig &config = NDevSimTest::fastConfig())
    {
        m_link.reset();
        auto line = std::make_unique<CSimulatedLine>(m_clock, config, state);
        m_line = line.get();
        m_link = std::make_unique<CqvnCustomComm>(std::move(line));
        ASSERT_EQ(m_link->openCOMPort(QString::fromLatin1(PORT)), 0);
    }
    /// A drive of the article's type in its start-up state.
    void start(const QString &article, const sDevSimConfig &config = NDevSimTest::fastConfig())
    {
        start(NDevSimTest::stateOf(article), config);
    }

    CqvnCustomComm &link() { return *m_link; }
    CSimulatedLine &line() { return *m_line; }
    CDevSimDrive &drive() { return m_line->drive(); }
    CManualClock &clock() { return m_clock; }
    /// The drive's state changed at the line's time; false when the drive cannot play it.
    template <typename Change>
    [[nodiscard]] bool modifyState(Change change)
    {
        sDevSimState state = drive().state();
        change(state);
        return drive().setState(state, m_line->now());
    }

private:
    CManualClock m_clock;
    CSimulatedLine *m_line = nullptr;           // owned by the link
    std::unique_ptr<CqvnCustomComm> m_link;
};
