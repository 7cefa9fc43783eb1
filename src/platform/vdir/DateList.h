#pragma once

// The values of the EXDATE or RDATE lines of an event, read from the file's text. libical keeps
// only the first 500 values of such a list, so a series that leaves out more days than that (a
// daily standup with years of holidays excluded in one line) would come back on days it left.

#include "vdir/IcsText.h"
#include "vdir/ZoneCache.h"

#include <QByteArray>
#include <QList>

#include <libical/ical.h>

namespace DateList {

// Every value of the component's `name` lines: dates, times (in the zone their TZID names) and
// the starts of periods, in the order the file writes them. Values that are no time are left out.
QList<icaltimetype> times(const IcsText::Component &component, const QByteArray &name, ZoneCache &zones);

} // namespace DateList
