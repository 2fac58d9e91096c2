#pragma once

// The shared data-type codes. Protocols use the codes 6 to 12 to say how a 16-bit wire word
// is read and stored; the typed vectors hold 32-bit integers (11) or strings (14).
enum EDataType : int
{
    E_DATATYPE_U8 = 6,          ///< wire word unsigned, stored as an 8-bit value
    E_DATATYPE_S8 = 7,          ///< wire word signed, stored as an 8-bit value
    E_DATATYPE_U16 = 8,
    E_DATATYPE_S16 = 9,
    E_DATATYPE_U32 = 10,        ///< wire word unsigned, stored as a 32-bit integer
    E_DATATYPE_S32 = 11,
    E_DATATYPE_DOUBLE = 12,     ///< wire word signed, stored as a double
    E_DATATYPE_STRING = 14,
};
