/*
 * Groups the plan's items by source: make() digests one source, while listed() collects the
 * sources themselves from the items and the settings.
 */
#include "dayview/SourceSummary.h"

#include "support/Json.h"

#include <algorithm>

SourceSummary SourceSummary::make(ItemSource source, const QList<PlanItem> &items)
{
    QList<PlanItem> kept;
    for (const PlanItem &item : items)
        if (item.source == source)
            kept.append(item);
    std::stable_sort(kept.begin(), kept.end(), [](const PlanItem &a, const PlanItem &b) { return a.start < b.start; });

    SourceSummary summary;
    // Counted before the cut below: five items give a count of 5 but three entries, and two items
    // give both.
    summary.count = int(kept.size());
    summary.items = kept.mid(0, 3);
    summary.isExternal = ::isExternal(source);
    return summary;
}

namespace DaySources {

bool isOff(ItemSource source, const DaySettings &settings)
{
    return (source == ItemSource::AppleCalendar && !settings.appleCalendarEnabled)
        || (source == ItemSource::AppleReminders && !settings.remindersEnabled);
}

QList<ItemSource> listed(const QList<PlanItem> &planItems, const DaySettings &settings)
{
    QList<ItemSource> sources;
    const auto add = [&sources](ItemSource source) {
        // Keeps a source single when several items share it, or when a switched-off source still
        // has items.
        if (!sources.contains(source))
            sources.append(source);
    };
    for (const PlanItem &item : planItems)
        add(item.source);
    // A switched-off source may have no items, so the loop above alone could miss it.
    if (!settings.appleCalendarEnabled)
        add(ItemSource::AppleCalendar);
    if (!settings.remindersEnabled)
        add(ItemSource::AppleReminders);
    std::stable_sort(sources.begin(), sources.end(),
        [](ItemSource a, ItemSource b) { return Json::rawValue(a) < Json::rawValue(b); });
    return sources;
}

} // namespace DaySources
