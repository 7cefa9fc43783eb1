#pragma once

// The plain-text description of an installation that a bug report carries: versions, system,
// language, access rights and the size of the plan. It names no titles, notes or keys.

#include <QString>

struct DaySettings;

namespace BugReport {

struct Facts
{
    QString appVersion; // "?" when unknown
    QString build; // "?" when unknown
    QString system; // the distribution's name and version
    QString architecture; // the CPU architecture the process runs on
    QString language; // the first preferred language, "?" when none
    QString calendarAccess; // "notDetermined", "restricted", "denied", "full", "writeOnly" or "unknown"
    QString remindersAccess; // the same for to-do lists
    bool accessibility = false; // whether windows of other applications may be moved
    int planItems = 0;
    int routines = 0;
    friend bool operator==(const Facts &, const Facts &) = default;
};

// Nine "label: value" lines joined by line feeds, without a line feed at the end.
QString summary(const Facts &facts);

// The summary, an empty line, "[settings]" and eighteen lines of the user's settings, ending with
// one line feed. The blocked applications are only counted, never named.
QString file(const Facts &facts, const DaySettings &settings);

} // namespace BugReport
