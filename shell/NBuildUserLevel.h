#pragma once

#include "EUserLevel.h"

// The user level the program is built for (the build setting QVN_USER_LEVEL). Its unit is not
// part of the shell library: each program links the one compiled at its level, so a test
// program can run the main window at another level than the build's.
namespace NBuildUserLevel
{
/// 9 for the users' program, 10 or 11 for the service program.
EUserLevel level();
} // namespace NBuildUserLevel
