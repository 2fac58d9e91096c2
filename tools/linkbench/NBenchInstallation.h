#pragma once

#include <QString>

// A temporary installation for the rows that run the program's own start-up: the build's
// texts, trees and catalogue, and an option file naming the drive's port and the maximum
// rate. The program runs from it (its KQ_Exe) once installed.
namespace NBenchInstallation
{
/// Into the directory `base`; false after the reason was printed.
bool install(const QString &base, const QString &port, int maximumBaud);
} // namespace NBenchInstallation
