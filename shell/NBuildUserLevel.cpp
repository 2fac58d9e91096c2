/*
 * Turns the build setting into a function; a missing or out-of-range level stops the compilation.
 */
#include "NBuildUserLevel.h"

#ifndef QVN_USER_LEVEL
#error "QVN_USER_LEVEL is set by the build (qvn_user_level_library)"
#endif
static_assert(QVN_USER_LEVEL >= 9 && QVN_USER_LEVEL <= 11,
              "the program is built for user level 9, 10 or 11");

EUserLevel NBuildUserLevel::level()
{
    return QVN_USER_LEVEL;
}
