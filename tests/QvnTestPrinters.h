/*
 * Gives GoogleTest readable output for Qt strings, byte arrays and string lists through PrintTo
 * overloads, which the framework looks up when it prints the values of a failed assertion. The
 * overload for CEditValue is compiled only where its header can be found, so test programs without
 * that class still build.
 */
#pragma once

// Readable Qt values in test failure messages; included into every test source.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray &bytes, std::ostream *out)
{
    *out << "bytes(" << bytes.toHex(' ').toStdString() << ')';
}

inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{';
    // Index 0 gets no separator, so two entries print as {"a", "b"}.
    for (qsizetype i = 0; i < list.size(); ++i)
        *out << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *out << '}';
}

#if __has_include("CEditValue.h")
#include "CEditValue.h"

inline void PrintTo(const CEditValue &value, std::ostream *out)
{
    if (value.type() == CEditValue::TYPE_TEXT)
        *out << "text \"" << value.getText().toStdString() << '"';
    else if (value.type() == CEditValue::TYPE_DOUBLE)
        *out << "double " << value.getDouble();
    else
        *out << "integer type " << int(value.type()) << ": " << value.getInt();
}
#endif
