#pragma once

#include "TBaseChartFrm.h"

#include <QPointer>
#include <QString>

// One entry of the graph list: its chart frame, its index and its name.
struct sGraph
{
    sGraph() = default;
    sGraph(const sGraph &) = delete;
    sGraph &operator=(const sGraph &) = delete;
    ~sGraph() { delete frame; }        // the entry owns its frame; the guard notices a gone pane

    QPointer<TBaseChartFrm> frame;
    int index = 0;
    QString name;
};
