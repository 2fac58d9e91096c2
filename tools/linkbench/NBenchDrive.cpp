/*
 * Builds the simulator from the row's configuration and the type's default state, and passes
 * ownership to the caller only once it has started.
 */
#include "NBenchDrive.h"

#include "CDevSim.h"
#include "NDevSimTypes.h"

#include <QString>

#include <cstdio>

std::unique_ptr<CDevSim> NBenchDrive::start(const sDevSimConfig &config, const sDevSimType &type)
{
    auto sim = std::make_unique<CDevSim>(config, NDevSimTypes::defaultState(type));
    QString error;
    if (!sim->start(&error)) {
        std::fprintf(stderr, "devsim: %s\n", qPrintable(error));
        return nullptr;
    }
    return sim;
}
