#pragma once

// The plan sources of the day as the navigation column lists them, and the digest of one source
// that its information popover shows.

#include "model/DaySettings.h"
#include "model/Enums.h"
#include "model/PlanItem.h"

#include <QList>

struct SourceSummary
{
    int count = 0; // today's items from the source
    QList<PlanItem> items; // the first three of them by start; equal starts keep the plan's order
    bool isExternal = false; // pulled from outside the application

    static SourceSummary make(ItemSource source, const QList<PlanItem> &items);

    friend bool operator==(const SourceSummary &, const SourceSummary &) = default;
};

namespace DaySources {

// Only the two system sources can be switched off, each by its own setting.
bool isOff(ItemSource source, const DaySettings &settings);

// The sources of the plan's items plus every switched-off source, once each, ordered by raw value
// so the list keeps its order whatever the plan's order.
QList<ItemSource> listed(const QList<PlanItem> &planItems, const DaySettings &settings);

} // namespace DaySources
