#pragma once

// The facts of a bug report that the machine knows: the distribution's name and version and the
// CPU architecture the process really runs on, the first preferred language. The rest (versions,
// access rights, counts) comes from the caller.

#include "shell/BugReport.h"

namespace BugReportFacts {

struct Known
{
    QString appVersion;
    QString build;
    QString calendarAccess = QStringLiteral("unknown");
    QString remindersAccess = QStringLiteral("unknown");
    bool accessibility = false;
    int planItems = 0;
    int routines = 0;
};

// Empty versions and an empty language list read "?".
BugReport::Facts collect(const Known &known);

} // namespace BugReportFacts
