#pragma once

// How a device type codes the words of its motor sets; the simulator needs it only for its
// default motor sets.
enum class EDevSimCoding
{
    Protocol1,      ///< 51-byte sets
    V1,             ///< 21800518, 21817299 and plain protocol-2 devices
    V1_800523,
    V1_826400,
    V2,             ///< 21817300, series-81 motor table
};
