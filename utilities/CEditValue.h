#pragma once

#include <QString>
#include <QtGlobal>

#include <bit>
#include <cstdint>

// A typed value: an 8-, 16- or 32-bit integer, a double or a text of at most 254 characters.
// The number keeps its eight bytes as they were set: an integer fills the low four (the high
// four are 0), a double all eight; reading it as the other kind gives those bytes, never a
// conversion.
class CEditValue
{
public:
    enum EType : quint8
    {
        TYPE_INT8 = 0,
        TYPE_INT16 = 1,
        TYPE_INT32 = 2,
        TYPE_DOUBLE = 3,
        TYPE_TEXT = 4,
    };
    static constexpr int MAX_TEXT_LENGTH = 254;

    CEditValue() : CEditValue(0.0) {}
    CEditValue(char value) : m_bits(_fromInt(qint8(value))), m_type(TYPE_INT8) {}
    CEditValue(qint8 value) : m_bits(_fromInt(value)), m_type(TYPE_INT8) {}
    CEditValue(short value) : m_bits(_fromInt(value)), m_type(TYPE_INT16) {}
    CEditValue(int value) : m_bits(_fromInt(value)), m_type(TYPE_INT32) {}
    CEditValue(double value) : m_bits(std::bit_cast<quint64>(value)), m_type(TYPE_DOUBLE) {}
    CEditValue(const QString &text)
        : m_text(text.left(MAX_TEXT_LENGTH)), m_hasText(true), m_type(TYPE_TEXT) {}
    CEditValue(const char *text) : CEditValue(QString::fromUtf8(text)) {}

    EType type() const { return EType(m_type); }
    bool hasText() const { return m_hasText; }

    /// The low four number bytes as a signed 32-bit integer, whatever the type.
    qint32 getInt() const { return qint32(quint32(m_bits & 0xFFFFFFFFu)); }
    /// All eight number bytes as a double, whatever the type.
    double getDouble() const { return std::bit_cast<double>(m_bits); }
    /// The value as a number: the double, or the integer of an integer type; 0 for a text.
    double getNumber() const
    {
        switch (m_type) {
        case TYPE_DOUBLE:
            return getDouble();
        case TYPE_TEXT:
            return 0.0;
        default:
            return double(getInt());
        }
    }
    /// The text; empty when the value holds none.
    QString getText() const { return m_hasText ? m_text : QString(); }

    bool operator==(const CEditValue &other) const
    {
        return m_type == other.m_type && m_bits == other.m_bits && m_hasText == other.m_hasText
               && m_text == other.m_text;
    }

private:
    static quint64 _fromInt(qint32 value) { return quint64(quint32(value)); }

    quint64 m_bits = 0;
    QString m_text;
    bool m_hasText = false;
    quint8 m_type = TYPE_DOUBLE;
};
