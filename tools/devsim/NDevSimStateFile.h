#pragma once

#include "sDevSimState.h"

#include <QByteArray>
#include <QString>

// The device state as a readable JSON file: blocks as hexadecimal text, texts as they are.
// The device's baud rate is not kept: a device starts at 19200.
namespace NDevSimStateFile
{
QByteArray toJson(const sDevSimState &state);
/// Fields the text leaves out keep their values in *state; a text naming another article or
/// protocol type starts from that type's defaults. *state changes only on success.
[[nodiscard]] bool fromJson(const QByteArray &json, sDevSimState *state,
                            QString *errorText = nullptr);
/// Written whole through a temporary file.
[[nodiscard]] bool save(const QString &path, const sDevSimState &state,
                        QString *errorText = nullptr);
[[nodiscard]] bool load(const QString &path, sDevSimState *state, QString *errorText = nullptr);
} // namespace NDevSimStateFile
