#pragma once

#include <QString>

/// A section of the parameter report that could not be written, and why; both for the user.
struct sReportFailure
{
    QString section;
    QString reason;
};
