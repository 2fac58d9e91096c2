#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Device texts on the wire: one Windows-1252 byte per character, '?' for what it cannot hold.
namespace NDevSimText
{
QByteArray encode(const QString &text);
/// The characters up to the first zero byte.
QString decode(QByteArrayView bytes);
/// The text cut to length bytes and padded with zero bytes to it.
QByteArray field(const QString &text, int length);
} // namespace NDevSimText
