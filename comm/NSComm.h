#pragma once

#include <QtGlobal>

namespace NSComm
{
/// What the polling loop does each round.
enum EUpdateMode : quint8
{
    E_UPDATE_IDLE = 0,          ///< no exchange
    E_UPDATE_CYCLIC = 1,        ///< reads status and actual values
    E_UPDATE_EXCLUSIVE = 2,     ///< a device operation owns the link
};
} // namespace NSComm
