#pragma once

#include "qvnparamforms_export.h"

class CCustomData;

// Which terminals the digital inputs and outputs lie on. Types 71 and 72 of series 80 share a
// logic code, and so one page, but type 72 wires its inputs and outputs to other terminals;
// a page asks anew on every show, since the article may change while the page lives.
namespace NTerminalLayout
{
/// The stored article is a series-80 type-72 one; false without a data set.
QVNPARAMFORMS_EXPORT bool hasType72Terminals(const CCustomData *data);
} // namespace NTerminalLayout
