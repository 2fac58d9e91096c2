#pragma once

#include <QtGlobal>

/// The user level, one byte.
using EUserLevel = quint8;
