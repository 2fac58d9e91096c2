#pragma once

#include "EDevSimFault.h"
#include "sDevSimSetup.h"

#include <QString>
#include <QStringList>

#include <optional>

// The command line of the devsim program.
namespace NDevSimCommandLine
{
enum class EResult
{
    Run,
    Help,       ///< the message holds the help text
    Failed,     ///< the message holds the reason
};

/// arguments[0] is the program name.
[[nodiscard]] EResult parse(const QStringList &arguments, sDevSimSetup *setup, QString *message);
/// Names as the command line spells them, e.g. "wrong-counter".
QString faultName(EDevSimFault fault);
std::optional<EDevSimFault> faultFromName(const QString &name);
/// "NAME[,count=N][,rate=R][,ms=M]".
[[nodiscard]] bool parseFault(const QString &text, EDevSimFault *fault, sDevSimFault *setting,
                              QString *errorText);
} // namespace NDevSimCommandLine
