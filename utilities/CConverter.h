#pragma once

#include "FctResult.h"
#include "torvibase_export.h"

#include <QString>

// Text to number and number to text with a chainable result: a conversion given a previous
// result other than FCT_OK does nothing and passes that result on.
class TORVIBASE_EXPORT CConverter
{
public:
    CConverter() = default;
    virtual ~CConverter();

    /// Decimal point '.', surrounding blanks allowed.
    [[nodiscard]] static FctResult strToNumeric(const QString &text, double &value,
                                                FctResult previous = FCT_OK);
    /// 32-bit decimal, or hexadecimal after '$' or '0x'.
    [[nodiscard]] static FctResult strToNumeric(const QString &text, int &value,
                                                FctResult previous = FCT_OK);
    /// C's strtoul with automatic base; the whole text must be used (an empty text gives 0).
    [[nodiscard]] static FctResult strToNumeric(const QString &text, unsigned &value,
                                                FctResult previous = FCT_OK);
    /// The integer conversion; the low 16 or 8 bits are stored without a range test.
    [[nodiscard]] static FctResult strToNumeric(const QString &text, short &value,
                                                FctResult previous = FCT_OK);
    [[nodiscard]] static FctResult strToNumeric(const QString &text, unsigned short &value,
                                                FctResult previous = FCT_OK);
    [[nodiscard]] static FctResult strToNumeric(const QString &text, char &value,
                                                FctResult previous = FCT_OK);
    [[nodiscard]] static FctResult strToNumeric(const QString &text, signed char &value,
                                                FctResult previous = FCT_OK);
    [[nodiscard]] static FctResult strToNumeric(const QString &text, unsigned char &value,
                                                FctResult previous = FCT_OK);
    /// The first length bytes as a text, trimmed of blanks and control characters.
    [[nodiscard]] static FctResult strToNumeric(const char *buffer, int length, double &value,
                                                FctResult previous = FCT_OK);
    [[nodiscard]] static FctResult strToNumeric(const unsigned char *buffer, int length,
                                                double &value, FctResult previous = FCT_OK);

    /// Fixed-point text with the given decimals (0 to 18) and at most 15 significant digits.
    static FctResult f64ToString(double value, int decimals, QString &text);
    static QString f64ToString(double value, int decimals);
    static FctResult numericToStr(unsigned value, QString &text);
    /// The value of one hexadecimal digit (either case); -1 for any other character.
    [[nodiscard]] static int hexDigitValue(char digit);
};
