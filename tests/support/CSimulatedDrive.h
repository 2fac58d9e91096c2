#pragma once

#include "NDevSimTest.h"

#include "CDevSim.h"
#include "sDevSimConfig.h"
#include "sDevSimRequest.h"
#include "sDevSimState.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

// A simulated drive on the master side of a pseudo-terminal, from start() to stop(): the
// program opens portName() like any port. sim() reaches the simulator for faults and state
// changes; the readers give what the drive holds and what it was asked.
class CSimulatedDrive
{
public:
    /// A drive playing the state; a fatal failure when its terminal cannot be opened.
    void start(const sDevSimState &state,
               const sDevSimConfig &config = NDevSimTest::fastConfig())
    {
        m_sim = std::make_unique<CDevSim>(config, state);
        QString error;
        ASSERT_TRUE(m_sim->start(&error)) << error.toStdString();
    }
    /// A drive of the article's type in its start-up state.
    void start(const QString &article, const sDevSimConfig &config = NDevSimTest::fastConfig())
    {
        start(NDevSimTest::stateOf(article), config);
    }
    /// Ends the drive and closes its terminal.
    void stop() { m_sim.reset(); }
    bool isStarted() const { return m_sim != nullptr; }

    QString portName() const { return m_sim->slavePath(); }
    CDevSim &sim() { return *m_sim; }
    const CDevSim &sim() const { return *m_sim; }

    sDevSimState state() const { return m_sim->state(); }
    /// The parameter block as index 40 writes it.
    QByteArray parameterBlock() const { return state().parameterBlock; }
    QByteArray motorSet(int set) const { return state().motorSets[set]; }

    /// The accepted requests, oldest first.
    QList<sDevSimRequest> requestLog() const { return m_sim->requestLog(); }
    /// The telegrams of the index that arrived, accepted or refused.
    int requestsOf(quint8 index) const { return m_sim->counters().telegramsPerIndex[index]; }

private:
    std::unique_ptr<CDevSim> m_sim;
};
