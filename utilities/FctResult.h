#pragma once

// The common result code.
enum FctResult : int
{
    FCT_OK = 0,
    FCT_FAILED = 1,
    FCT_CANCEL = 2,
    FCT_YES = 3,             ///< also "equal"
    FCT_NO = 4,              ///< also "not equal"
    FCT_EQUAL = FCT_YES,
    FCT_NOT_EQUAL = FCT_NO,
};
